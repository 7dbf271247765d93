// The script every web view runs at document start in its top-level page: it sets the host
// marker `window.__TAVELUNE_HOST__` and gives the page `invoke(command, args)`, which posts to
// the shell's message handler with the window's bridge token.
#pragma once

#include <string>
#include <string_view>

namespace tavelune::shell {

inline constexpr const char* kMessageHandlerName = "tavelune";
inline constexpr const char* kHostMarkerName = "__TAVELUNE_HOST__";

std::string hostMarkerScript(std::string_view token, std::string_view version);
/// 32 random hexadecimal digits.
std::string newBridgeToken();

}  // namespace tavelune::shell
