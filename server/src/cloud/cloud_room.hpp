// One cloud room while it is loaded: its relay room, its name and generation, and the digests its
// keys are checked against; and what each key grants.
#pragma once

#include "cloud/keys.hpp"
#include "cloud/room_store.hpp"
#include "feed/now_feed.hpp"
#include "relay/relay_host.hpp"
#include "relay/room.hpp"

#include <boost/beast/http/status.hpp>

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace tavelune::cloud {

// What a request or a page needs its key to grant. Each key grants its own level and the ones
// below: control > command (the remote key) > view.
enum class Right { view, command, control };

// A refused request: its status and message.
struct Refusal {
  boost::beast::http::status status;
  std::string message;
};

// Whether a key of `role` grants `needed`.
bool grants(KeyRole role, Right needed);
// What a page's hello needs its key to grant.
Right right_for(relay::Role role);

class CloudRoom;
using CloudRoomPtr = std::shared_ptr<CloudRoom>;

// One room while it is loaded: the relay room and what the checks of its keys need.
class CloudRoom {
 public:
  CloudRoom(const RoomRecord& record, relay::RelayHost& host);

  const std::string& id() const { return id_; }
  const std::shared_ptr<relay::Room>& room() const { return room_; }
  // What is on air, for other software (the view key's /now routes).
  const std::shared_ptr<feed::NowFeed>& feed() const { return feed_; }
  relay::RelayHost& host() const { return host_; }

  // Which of this room's current keys `key` is, compared in constant time; nothing for none.
  std::optional<KeyRole> role_of(std::string_view key) const;
  std::string name() const;
  std::uint64_t gen() const;
  void touch(std::int64_t now_ms);

 private:
  friend class CloudService;

  const std::string id_;
  relay::RelayHost& host_;
  std::shared_ptr<relay::Room> room_;
  std::shared_ptr<feed::NowFeed> feed_;

  mutable std::mutex mutex_;  // the fields below
  std::string name_;
  std::uint64_t gen_ = 0;
  KeyDigest control_{};
  KeyDigest remote_{};
  KeyDigest view_{};
  std::int64_t used_at_ = 0;
  std::int64_t saved_used_at_ = 0;
  std::uint64_t saved_state_version_ = 0;

  std::mutex rotation_mutex_;  // one rotation at a time, without holding up key checks
};

}  // namespace tavelune::cloud
