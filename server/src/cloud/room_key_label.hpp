// The label the remote and view keys are derived under. The web client derives the same keys
// (web/shell/roomKeyLabel.ts holds the same text), so both must change together, and changing it
// changes the keys of every room.
#pragma once

#include <string_view>

namespace tavelune::cloud {

inline constexpr std::string_view kRoomKeyLabel = "tavelunelive-room-key";

}  // namespace tavelune::cloud
