/*
 * Answers the JSON messages that pages send. Bridge::handle checks size, JSON shape, token,
 * command name and permission, in that order, before it reads an argument or touches a window.
 * Args then turns the arguments into typed values or an error text, and WindowOps carries out the
 * window commands. A failure at any of these steps becomes a refused reply whose text the page
 * sees.
 */
#include "bridge.hpp"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include <boost/json.hpp>

#include "url.hpp"

namespace json = boost::json;

namespace tavelune::shell {
namespace {

BridgeReply refused(std::string text) { return {false, std::move(text)}; }
BridgeReply value(const json::value& v) { return {true, json::serialize(v)}; }
// A command without a result still has to send valid JSON, because the payload of a successful
// reply is read as JSON.
BridgeReply nothing() { return {true, "null"}; }
BridgeReply fromResult(const Result<void>& r) { return r ? nothing() : refused(r.error()); }

/// `"key"`, as the errors a page sees name an option.
std::string quoted(std::string_view key) {
  std::string text = "\"";
  text.append(key);
  text += '"';
  return text;
}

// Size and position are left out of this summary; window.list callers get them through the
// separate inner size and outer position commands.
json::object describe(const WindowInfo& w) {
  return {{"label", w.label},     {"title", w.title},           {"visible", w.visible},
          {"focused", w.focused}, {"fullscreen", w.fullscreen}, {"decorated", w.decorated}};
}

/// The arguments of one command: typed look-ups with the error a page sees.
class Args {
 public:
  explicit Args(const json::object& o) : o_(o) {}

  // Fails on the first key outside `known`, so a misspelt option is reported to the page instead
  // of being silently ignored.
  Result<void> only(std::initializer_list<std::string_view> known) const {
    for (const auto& [key, _] : o_) {
      if (std::find(known.begin(), known.end(), std::string_view(key)) == known.end()) {
        return fail("unknown option " + quoted(key));
      }
    }
    return {};
  }
  bool has(std::string_view key) const { return o_.contains(key); }

  Result<std::string> string(std::string_view key, std::size_t maxLength) const {
    const auto* v = o_.if_contains(key);
    if (v == nullptr || !v->is_string()) return fail(quoted(key) + " must be a string");
    // The length is counted in bytes of UTF-8, so a title in a non-Latin script reaches the limit
    // with fewer characters.
    if (v->as_string().size() > maxLength) return fail(quoted(key) + " is too long");
    return std::string(v->as_string());
  }
  Result<bool> boolean(std::string_view key) const {
    const auto* v = o_.if_contains(key);
    if (v == nullptr || !v->is_bool()) return fail(quoted(key) + " must be true or false");
    return v->as_bool();
  }
  // The parser may store a number as signed, unsigned or floating point, so all three are brought
  // to double first. With a range of 1 to 16384, 800 and 800.0 both give 800, while 800.5, 0 and
  // 16385 are refused.
  Result<int> integer(std::string_view key, int low, int high) const {
    const auto* v = o_.if_contains(key);
    double n = 0;
    if (v != nullptr && v->is_int64())
      n = static_cast<double>(v->as_int64());
    else if (v != nullptr && v->is_uint64())
      n = static_cast<double>(v->as_uint64());
    else if (v != nullptr && v->is_double())
      n = v->as_double();
    else
      return fail(quoted(key) + " must be a number");
    // This must come before the cast below: converting a double that does not fit in an int is
    // undefined behaviour.
    if (!std::isfinite(n) || n != std::floor(n) || n < low || n > high) {
      return fail(quoted(key) + " must be a whole number from " + std::to_string(low) + " to " +
                  std::to_string(high));
    }
    return static_cast<int>(n);
  }

 private:
  // Held by reference, so the JSON object must outlive this one. In Bridge::handle it lives in
  // `parsed` or in the static empty object.
  const json::object& o_;
};

// Returns a copy of the entry as it was at the time of the call; later changes to the window do
// not show in it.
std::optional<WindowInfo> findWindow(WindowOps& windows, const std::string& label) {
  for (auto& w : windows.list()) {
    if (w.label == label) return w;
  }
  return std::nullopt;
}

// Builds the description of a new window from page input, stopping at the first bad option.
// "label" and "url" are required; any other option left out keeps the default that WindowSpec
// gives it.
Result<WindowSpec> windowSpec(const Args& args, WindowOps& windows) {
  if (auto r =
          args.only({"label", "url", "title", "width", "height", "decorations", "backgroundColor"});
      !r) {
    return fail(r.error());
  }
  WindowSpec spec;
  auto label = args.string("label", Bridge::kMaxLabelLength);
  if (!label) return fail(label.error());
  if (!validWindowLabel(*label))
    return fail("\"label\" may hold only letters, digits, \"-\", \"_\", \":\" and \"/\"");
  // Labels are how the other commands find their window, so a second window with the same one
  // would be unreachable through findWindow, which returns the first match.
  if (findWindow(windows, *label))
    return fail("a window labelled \"" + *label + "\" already exists");
  spec.label = *label;

  auto url = args.string("url", 8192);
  if (!url) return fail(url.error());
  const auto parts = parseUrl(*url);
  if (!parts || parts->host.empty() ||
      (parts->scheme != "http" && parts->scheme != "https" && parts->scheme != kAssetScheme)) {
    return fail("\"url\" must be an absolute http, https or " + std::string(kAssetScheme) +
                " address");
  }
  spec.url = *url;

  if (args.has("title")) {
    auto title = args.string("title", Bridge::kMaxTitleLength);
    if (!title) return fail(title.error());
    spec.title = *title;
  }
  if (args.has("width")) {
    auto width = args.integer("width", 1, Bridge::kMaxWindowSide);
    if (!width) return fail(width.error());
    spec.innerSize.width = *width;
  }
  if (args.has("height")) {
    auto height = args.integer("height", 1, Bridge::kMaxWindowSide);
    if (!height) return fail(height.error());
    spec.innerSize.height = *height;
  }
  if (args.has("decorations")) {
    auto decorations = args.boolean("decorations");
    if (!decorations) return fail(decorations.error());
    spec.decorations = *decorations;
  }
  if (args.has("backgroundColor")) {
    auto text = args.string("backgroundColor", 9);
    // Nine characters is the length of "#RRGGBBAA", the longest form. A value of the wrong type,
    // an overlong one and a malformed colour all end in the same error.
    auto color = text ? parseColor(*text) : std::nullopt;
    if (!color) return fail("\"backgroundColor\" must be written #RRGGBB or #RRGGBBAA");
    spec.backgroundColor = color;
  }
  return spec;
}

const char* themeName(Theme theme) {
  switch (theme) {
    case Theme::Dark:
      return "dark";
    case Theme::Light:
      return "light";
    case Theme::System:
      break;
  }
  return "system";
}

}  // namespace

bool validWindowLabel(std::string_view label) {
  if (label.empty() || label.size() > Bridge::kMaxLabelLength) return false;
  return std::all_of(label.begin(), label.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '_' || c == ':' || c == '/';
  });
}

// Whole origins are compared, not leading text, so the path of the page plays no part. The early
// return keeps an address without an origin from matching a development address that has none
// either.
bool Bridge::isOwnContent(std::string_view pageUrl) const {
  const std::string origin = originOf(pageUrl);
  if (origin.empty()) return false;
  if (origin == kAssetOrigin) return true;
  return !config_.devUrl.empty() && origin == originOf(config_.devUrl);
}

BridgeReply Bridge::handle(const BridgeCaller& caller, std::string_view message) {
  // Tested before parsing, so an oversized message costs no parsing work. Exactly 65536 bytes is
  // still accepted.
  if (message.size() > kMaxMessageBytes) return refused("message too large");
  json::error_code ec;
  json::value parsed = json::parse(message, ec);
  if (ec || !parsed.is_object()) return refused("malformed message");
  const auto& m = parsed.as_object();

  const auto* token = m.if_contains("token");
  // A caller with an empty token is refused outright; otherwise a message carrying "" as its token
  // would match it.
  if (caller.token.empty() || token == nullptr || !token->is_string() ||
      token->as_string() != caller.token) {
    return refused("messages are accepted only from the window's own top-level page");
  }
  const auto* name = m.if_contains("command");
  if (name == nullptr || !name->is_string()) return refused("malformed message: no command");
  const auto command = commandByName(std::string_view(name->as_string()));
  if (!command) return refused("unknown command \"" + std::string(name->as_string()) + "\"");

  // The grant is looked up for the calling window and the page it shows now, not for the window
  // that "label" may name further down.
  if (auto allowed =
          config_.permissions.check(caller.window, isOwnContent(caller.pageUrl), *command);
      !allowed) {
    return refused(allowed.error());
  }

  // Static because Args keeps a reference to it. A missing "args" and an explicit null both end up
  // here, so commands without options need not send any.
  static const json::object kNoArgs;
  const json::value* rawArgs = m.if_contains("args");
  if (rawArgs != nullptr && !rawArgs->is_object() && !rawArgs->is_null())
    return refused("\"args\" must be an object");
  const Args args(rawArgs != nullptr && rawArgs->is_object() ? rawArgs->as_object() : kNoArgs);

  // Most commands act on one window: the one named by "label", or the caller's.
  std::string label = caller.window;
  // For window creation "label" names the window to be made, and windowSpec validates it there.
  if (args.has("label") && *command != Command::WindowCreate) {
    auto named = args.string("label", kMaxLabelLength);
    if (!named) return refused(named.error());
    label = *named;
  }
  auto target = [&]() -> Result<WindowInfo> {
    auto w = findWindow(windows_, label);
    if (!w) return fail("no window labelled \"" + label + "\"");
    return *w;
  };
  // Runs `reply` only when the labelled window is in the current list, so a stale or mistyped
  // label gives an error text and the window operation is not called.
  auto withTarget = [&](auto&& reply) -> BridgeReply {
    auto w = target();
    if (!w) return refused(w.error());
    return reply(*w);
  };
  auto check = [&](std::initializer_list<std::string_view> known) { return args.only(known); };

  using enum Command;
  switch (*command) {
    case AppName:
      return value(json::value(config_.identity.productName));
    case AppVersion:
      return value(json::value(config_.identity.version));
    case WindowList: {
      json::array list;
      for (const auto& w : windows_.list()) list.push_back(describe(w));
      return value(list);
    }
    case WindowTitle:
      return withTarget([](const WindowInfo& w) { return value(json::value(w.title)); });
    case WindowInnerSize:
      return withTarget([](const WindowInfo& w) {
        return value(json::object{{"width", w.innerSize.width}, {"height", w.innerSize.height}});
      });
    case WindowOuterPosition:
      return withTarget([](const WindowInfo& w) {
        return value(json::object{{"x", w.x}, {"y", w.y}});
      });
    // The theme is asked of the shell as a whole, so a "label" makes no difference to the answer.
    case WindowTheme:
      return value(json::value(themeName(windows_.theme())));
    case WindowCreate: {
      auto spec = windowSpec(args, windows_);
      if (!spec) return refused(spec.error());
      return fromResult(windows_.create(*spec));
    }
    case WindowFocus:
      if (auto r = check({"label"}); !r) return refused(r.error());
      return withTarget([&](const WindowInfo& w) { return fromResult(windows_.focus(w.label)); });
    case WindowSetFullscreen: {
      if (auto r = check({"label", "fullscreen"}); !r) return refused(r.error());
      // The argument is read before the window is looked up, so a bad value is reported even when
      // the label is unknown too.
      auto on = args.boolean("fullscreen");
      if (!on) return refused(on.error());
      return withTarget(
          [&](const WindowInfo& w) { return fromResult(windows_.setFullscreen(w.label, *on)); });
    }
    case WindowShow:
      if (auto r = check({"label"}); !r) return refused(r.error());
      return withTarget([&](const WindowInfo& w) { return fromResult(windows_.show(w.label)); });
    case WindowClose:
      return withTarget([&](const WindowInfo& w) { return fromResult(windows_.close(w.label)); });
    case WindowHide:
      return withTarget([&](const WindowInfo& w) { return fromResult(windows_.hide(w.label)); });
    case WindowSetTitle: {
      auto title = args.string("title", kMaxTitleLength);
      if (!title) return refused(title.error());
      return withTarget(
          [&](const WindowInfo& w) { return fromResult(windows_.setTitle(w.label, *title)); });
    }
    case WindowSetSize: {
      // Both sides are required here, unlike at creation, where either may be left out. When both
      // are bad, the page hears about the width.
      auto width = args.integer("width", 1, kMaxWindowSide);
      auto height = args.integer("height", 1, kMaxWindowSide);
      if (!width) return refused(width.error());
      if (!height) return refused(height.error());
      return withTarget([&](const WindowInfo& w) {
        return fromResult(windows_.setSize(w.label, {*width, *height}));
      });
    }
    // Named one by one instead of under a default, so that a compiler warning can point out a new
    // command that has no case. Reaching these still ends in the refusal below.
    case ProcessOpen:
    case ProcessExecute:
    case ProcessSpawn:
    case ProcessKill:
    case ProcessWriteStdin:
      break;  // refused by the permission check above; no page ever reaches the launcher
  }
  return refused(std::string(commandInfo(*command).name) + " is not available to pages");
}

}  // namespace tavelune::shell
