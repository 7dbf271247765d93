// The cloud room service: many rooms in one process, each a relay room of its own with its keys,
// its kept state and its media. Rooms are loaded from the store when first needed, live on one of
// the relay hosts (so each room's fan-out stays on one thread), are saved in the background and
// unloaded once idle; rooms unused for kUnusedLifetime are deleted with their files.
#pragma once

#include "backup/library_backups.hpp"
#include "cloud/cloud_room.hpp"
#include "cloud/creation_limit.hpp"
#include "cloud/keys.hpp"
#include "cloud/room_bus.hpp"
#include "cloud/room_files.hpp"
#include "cloud/room_store.hpp"
#include "media/media_store.hpp"
#include "relay/relay_host.hpp"
#include "relay/room.hpp"

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/http/status.hpp>
#include <boost/json.hpp>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <variant>
#include <vector>

namespace tavelune::cloud {

inline constexpr std::size_t kMaxRoomNameChars = 80;
inline constexpr std::int64_t kUnusedLifetimeMs = 180ll * 24 * 60 * 60 * 1000;
// Pages one room admits at once: a fan-out to more would take too long from the other rooms on
// its thread.
inline constexpr std::size_t kMaxPagesPerRoom = 500;
// How often kept states and use times are written (a crash loses at most this much of a kept
// state, which its control room publishes again when it reconnects; a stop loses nothing), and
// how often expired rooms are looked for.
inline constexpr std::chrono::milliseconds kSaveInterval{10'000};
// With a store shared by several instances: when one dies, its pages reconnect to another, which
// loads the room from the store; what it finds there is at most this old.
inline constexpr std::chrono::milliseconds kSharedSaveInterval{500};
inline constexpr std::chrono::minutes kExpirySweepInterval{60};
// A loaded room with no page and no request for this long is saved and unloaded.
inline constexpr std::int64_t kUnloadAfterIdleMs = 60 * 1000;
// A use time is written again only once it has moved by this much (a room is "unused" in days).
inline constexpr std::int64_t kUseResolutionMs = 60 * 1000;

class CloudService : public std::enable_shared_from_this<CloudService> {
 public:
  using Clock = std::function<std::int64_t()>;  // ms since the epoch

  // Opens the store under `data_dir` (rooms.sqlite3, rooms/<id>/media), deletes the rooms that
  // expired while the server was down, removes the folders of rooms the store no longer has and
  // the temporary files a crash left in the others.
  // With `store_address` (postgresql://…) the rooms are kept in that database instead.
  // Rooms are spread over `hosts`.
  static std::shared_ptr<CloudService> open(const std::filesystem::path& data_dir,
                                            std::vector<relay::RelayHost*> hosts, Clock clock,
                                            std::string& error,
                                            const std::string& store_address = {});
  CloudService(std::unique_ptr<RoomStore> store, std::filesystem::path data_dir,
               std::vector<relay::RelayHost*> hosts, Clock clock);
  ~CloudService();

  // The background thread that saves and sweeps, at a lower priority than the relay threads so that
  // writing thousands of kept states never delays a fan-out; stop() ends it and saves everything.
  void start();
  void stop();

  struct Created {
    std::string id;
    std::string name;
    std::string control_key;
    std::string remote_key;
    std::string view_key;
  };
  std::variant<Created, Refusal> create_room(std::string_view name, const std::string& client);

  // The room `id`, when `key` is one of its keys and grants `needed`: 404, 401 or 403 otherwise.
  std::variant<CloudRoomPtr, Refusal> open_room(std::string_view id,
                                                std::optional<std::string_view> key, Right needed);

  // Stores the cleaned name and returns it.
  std::variant<std::string, Refusal> rename(CloudRoom& room, std::string_view name);
  // Moves the room to its next generation, `control_key` being its verified control key (the new
  // keys are derived from it, so only their digests need storing), and ends every page that used
  // the old remote and view keys.
  struct Rotated {
    std::uint64_t gen = 0;
    std::string remote_key;
    std::string view_key;
  };
  std::variant<Rotated, Refusal> rotate(CloudRoom& room, std::string_view control_key);

  // An upload to room `id` ("/media" or "/library-backup"), refused before its body is read when
  // the key does not grant control, a media type is not accepted, or a declared length passes the
  // file or room limit. Both kinds count in the room's quota.
  UploadPlan plan_media_upload(std::string_view id, std::optional<std::string_view> key,
                               std::string_view content_type,
                               std::optional<std::uint64_t> content_length);
  UploadPlan plan_backup_upload(std::string_view id, std::optional<std::string_view> key,
                                std::optional<std::uint64_t> content_length);
  // The rooms' files and their quota.
  RoomFiles& files() { return files_; }
  const RoomFiles& files() const { return files_; }
  // What all rooms together may store (--max-storage); unlimited by default.
  void cap_storage(std::uint64_t bytes) { files_.cap_storage(bytes); }

  // A /ws connection for room `id` (a page of an unknown room is refused at its hello). The room
  // is loaded when the page says hello, not before: a socket that never says it holds nothing.
  void adopt(std::string_view id, boost::asio::ip::tcp::socket&& socket,
             std::string handshake_answer, std::string early_bytes, common::ClientSlot client);

  // The background steps, callable directly (tests).
  void save_and_unload();
  std::size_t sweep_expired();
  std::size_t loaded_rooms() const;

  static std::string clean_name(std::string_view name);

 private:
  CloudRoomPtr find_or_load(std::string_view id);
  CloudRoomPtr load_locked(const RoomRecord& record);
  relay::RelayHost& host_for(std::string_view id) const;
  void remove_orphan_folders();
  // With a store shared by instances: what the others say of the rooms loaded here.
  CloudRoomPtr loaded(std::string_view id) const;
  void on_bus_message(const std::string& id, const std::string& sender, BusKind kind,
                      std::string_view body);
  void send_kept_state(const std::string& id);
  void refresh_from_store(const std::string& id);
  void repeat(boost::asio::steady_timer& timer, std::chrono::milliseconds interval,
              std::function<void()> step, const char* what);

  std::unique_ptr<RoomStore> store_;
  std::shared_ptr<RoomBus> bus_;  // with a shared store only
  const std::filesystem::path data_dir_;
  const std::vector<relay::RelayHost*> hosts_;
  const Clock clock_;
  RoomFiles files_;
  // Where pages of unknown rooms wait for their refusal.
  std::shared_ptr<relay::Room> nowhere_;

  mutable std::mutex mutex_;  // rooms_; loading and deleting happen under it
  std::unordered_map<std::string, CloudRoomPtr> rooms_;

  boost::asio::io_context background_;
  boost::asio::steady_timer save_timer_;
  boost::asio::steady_timer sweep_timer_;
  std::thread background_thread_;
  bool stopped_ = false;
};

}  // namespace tavelune::cloud
