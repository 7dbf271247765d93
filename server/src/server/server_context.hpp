// What every HTTP session needs to answer: the folders, the room (or the cloud's rooms), the
// limits, the port.
#pragma once

#include "backup/library_backups.hpp"
#include "cloud/cloud_service.hpp"
#include "feed/now_feed.hpp"
#include "http/origin_policy.hpp"
#include "media/media_store.hpp"
#include "relay/relay_host.hpp"
#include "relay/room.hpp"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tavelune::server {

struct ServerContext {
  std::optional<std::filesystem::path> static_root;  // canonical; none: no web client served
  bool static_missing = false;             // --static was given but not found: pages answer 503
  std::optional<media::MediaStore> media;  // none without --data
  std::shared_ptr<backup::LibraryBackups> library_backups;  // none without --data
  std::shared_ptr<relay::Room> room;
  std::shared_ptr<relay::RelayHost> relay;  // where /ws connections go
  std::shared_ptr<feed::NowFeed> now_feed;  // what is on air, for other software
  std::uint64_t max_upload_bytes = 0;
  http::OriginSettings origins;
  unsigned short port = 0;
  // The addresses other machines can reach this server at, for /api/info.
  std::function<std::vector<std::string>()> addresses;
  // The cloud mode: many rooms with keys instead of `room` and `media` (which are then none).
  std::shared_ptr<cloud::CloudService> cloud;
  bool trust_proxy = false;  // X-Forwarded-For names the client (behind our own proxy)
};

}  // namespace tavelune::server
