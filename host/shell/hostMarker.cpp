#include "hostMarker.hpp"

#include <random>

namespace tavelune::shell {
namespace {

constexpr std::string_view kTemplate = R"JS((function () {
  "use strict";
  var handlers = window.webkit && window.webkit.messageHandlers;
  var channel = handlers && handlers["@HANDLER@"];
  var token = "@TOKEN@";
  function invoke(command, args) {
    if (typeof command !== "string") return Promise.reject(new TypeError("command must be a string"));
    if (!channel) return Promise.reject(new Error("the host bridge is not available"));
    return channel.postMessage({ token: token, command: command, args: args === undefined ? {} : args });
  }
  var host = Object.freeze({ version: "@VERSION@", invoke: invoke });
  Object.defineProperty(window, "@MARKER@", { value: host, enumerable: false, configurable: false, writable: false });
})();
)JS";

void replaceAll(std::string& text, std::string_view from, std::string_view to) {
  for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
}

/// Keeps only characters that cannot end or escape a JavaScript string literal.
std::string literalSafe(std::string_view text) {
  std::string out;
  for (char c : text) {
    if ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '.' ||
        c == '-' || c == '_' || c == '+') {
      out.push_back(c);
    }
  }
  return out;
}

}  // namespace

std::string hostMarkerScript(std::string_view token, std::string_view version) {
  std::string script(kTemplate);
  replaceAll(script, "@HANDLER@", kMessageHandlerName);
  replaceAll(script, "@MARKER@", kHostMarkerName);
  replaceAll(script, "@TOKEN@", literalSafe(token));
  replaceAll(script, "@VERSION@", literalSafe(version));
  return script;
}

std::string newBridgeToken() {
  std::random_device device;
  std::uniform_int_distribution<int> digit(0, 15);
  std::string token;
  for (int i = 0; i < 32; ++i) token.push_back("0123456789abcdef"[digit(device)]);
  return token;
}

}  // namespace tavelune::shell
