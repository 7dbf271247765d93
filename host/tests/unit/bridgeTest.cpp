/*
 * Sends JSON messages to shell::Bridge and checks both the reply and what reached the window
 * layer. The fixture joins the bridge to the host's own configuration and to an in-memory
 * WindowOps, so no display is needed. send() builds a message from a caller, a command and raw
 * JSON arguments; the reply carries ok and a payload, which is JSON text on success and an error
 * sentence on refusal. Several refusal tests also check that the fake's records stayed empty or
 * did not grow. gtest builds a new fixture for each test, so windows and records do not carry
 * over.
 */
#include "shell/bridge.hpp"

#include <gtest/gtest.h>

#include "app/hostConfig.hpp"

using namespace tavelune;

namespace {

/// Windows kept in a list; every operation is recorded.
shell::WindowInfo window(std::string label, std::string title) {
  shell::WindowInfo info;
  info.label = std::move(label);
  info.title = std::move(title);
  return info;
}

// Starts with one window, "main". Only create() changes the list: close, hide and the others just
// leave a record, so a test that needs another label to exist pushes it into the list itself.
class FakeWindows : public shell::WindowOps {
 public:
  std::vector<shell::WindowInfo> windows{window("main", "TaveluneLive")};
  std::vector<std::string> calls;
  // Full specs, because calls keeps only the label and could not show how the options were parsed.
  std::vector<shell::WindowSpec> created;

  std::vector<shell::WindowInfo> list() override { return windows; }
  // Fixed, so the answer to window.theme is known in advance.
  shell::Theme theme() override { return shell::Theme::Dark; }
  shell::Result<void> create(const shell::WindowSpec& spec) override {
    created.push_back(spec);
    windows.push_back(window(spec.label, spec.title));
    return record("create " + spec.label);
  }
  shell::Result<void> focus(const std::string& l) override { return record("focus " + l); }
  shell::Result<void> setFullscreen(const std::string& l, bool on) override {
    // For example "fullscreen output-main on".
    return record("fullscreen " + l + (on ? " on" : " off"));
  }
  shell::Result<void> show(const std::string& l) override { return record("show " + l); }
  shell::Result<void> close(const std::string& l) override { return record("close " + l); }
  shell::Result<void> hide(const std::string& l) override { return record("hide " + l); }
  // The new title is dropped from the record; only the label can be checked.
  shell::Result<void> setTitle(const std::string& l, const std::string&) override {
    return record("title " + l);
  }
  shell::Result<void> setSize(const std::string& l, shell::Size) override {
    return record("size " + l);
  }

 private:
  // Reports success whatever the label is, so a failed reply in these tests was decided by the
  // bridge and not by the fake.
  shell::Result<void> record(std::string call) {
    calls.push_back(std::move(call));
    return {};
  }
};

class BridgeTest : public ::testing::Test {
 protected:
  shell::AppConfig config = host::hostConfig();
  FakeWindows windows;
  // Built from the two members above. Members are initialised in declaration order, so this one
  // must stay below them.
  shell::Bridge bridge{config, windows};
  // The values are the window's label, the address of the page it shows and its token. Tests
  // change one of them at a time to see which one causes a refusal.
  shell::BridgeCaller main{"main", "tavelune://localhost/index.html", "secret"};
  shell::BridgeCaller output{"output-main", "http://127.0.0.1:8080/output/main", "other"};

  // args is pasted in as raw JSON, which lets a test send a wrong type such as 3. An empty token
  // means the caller's own, so an empty one cannot be sent this way. Nothing is escaped: command
  // and token must not hold quotes or backslashes.
  shell::BridgeReply send(const shell::BridgeCaller& caller, const std::string& command,
                          const std::string& args = "{}", const std::string& token = "") {
    return bridge.handle(caller, R"({"token":")" + (token.empty() ? caller.token : token) +
                                     R"(","command":")" + command + R"(","args":)" + args + "}");
  }
};

TEST_F(BridgeTest, MainListsItsWindows) {
  auto reply = send(main, "window.list");
  ASSERT_TRUE(reply.ok) << reply.payload;
  // A search for the fragment, so the test does not depend on the other fields or their order.
  EXPECT_NE(reply.payload.find(R"("label":"main")"), std::string::npos) << reply.payload;
}

TEST_F(BridgeTest, MainCreatesAnOutputWindowWithItsOptions) {
  auto reply = send(main, "window.create",
                    R"({"label":"output-main","url":"http://127.0.0.1:8080/output/main",
                        "title":"TaveluneLive — Projection plein écran","width":1280,"height":720,
                        "decorations":false,"backgroundColor":"#000000"})");
  ASSERT_TRUE(reply.ok) << reply.payload;
  // A command with nothing to return still answers with JSON text.
  EXPECT_EQ(reply.payload, "null");
  ASSERT_EQ(windows.created.size(), 1u);
  const auto& spec = windows.created[0];
  EXPECT_EQ(spec.label, "output-main");
  EXPECT_EQ(spec.url, "http://127.0.0.1:8080/output/main");
  EXPECT_EQ(spec.title, "TaveluneLive — Projection plein écran");
  EXPECT_EQ(spec.innerSize, (shell::Size{1280, 720}));
  EXPECT_FALSE(spec.decorations);
  // The six digits carry no alpha, and the parsed colour is opaque: 255.
  EXPECT_EQ(spec.backgroundColor, (shell::Rgba{0, 0, 0, 255}));
}

TEST_F(BridgeTest, CreatingALabelTwiceIsRefused) {
  // The address is well formed, so the label, already in the fake's list, is the only reason to
  // refuse.
  auto reply = send(main, "window.create", R"({"label":"main","url":"http://127.0.0.1:8080/"})");
  EXPECT_FALSE(reply.ok);
  EXPECT_EQ(reply.payload, "a window labelled \"main\" already exists");
}

// error is a fragment that the reply must contain, not the whole sentence.
struct BadCreate {
  const char* args;
  const char* error;
};

TEST_F(BridgeTest, CreateOptionsAreValidated) {
  // Each row breaks one rule and keeps the rest valid, so the expected error can't be hidden by
  // another: 0 is below the smallest width, 1.5 is not whole, and "no" is a string where a boolean
  // is needed.
  const BadCreate rows[] = {
      {R"({"url":"http://x/"})", "\"label\" must be a string"},
      {R"({"label":"a b","url":"http://x/"})", "\"label\" may hold only"},
      {R"({"label":"o","url":"file:///etc/passwd"})", "\"url\" must be an absolute http"},
      {R"({"label":"o","url":"/output/main"})", "\"url\" must be an absolute http"},
      {R"({"label":"o","url":"http://x/","width":0})", "\"width\" must be a whole number from 1"},
      {R"({"label":"o","url":"http://x/","height":1.5})", "\"height\" must be a whole number"},
      {R"({"label":"o","url":"http://x/","decorations":"no"})",
       "\"decorations\" must be true or false"},
      {R"({"label":"o","url":"http://x/","backgroundColor":"black"})",
       "\"backgroundColor\" must be written"},
      {R"({"label":"o","url":"http://x/","alwaysOnTop":true})", "unknown option \"alwaysOnTop\""},
  };
  for (const auto& row : rows) {
    auto reply = send(main, "window.create", row.args);
    EXPECT_FALSE(reply.ok) << row.args;
    EXPECT_NE(reply.payload.find(row.error), std::string::npos)
        << row.args << " → " << reply.payload;
  }
  // The fake lives through the whole loop, so this one check covers each row.
  EXPECT_TRUE(windows.created.empty());
}

TEST_F(BridgeTest, MainFocusesAWindow) {
  // Pushed straight into the list rather than through create(), so calls holds nothing but the
  // focus below.
  windows.windows.push_back(window("output-stage", "x"));
  auto reply = send(main, "window.focus", R"({"label":"output-stage"})");
  ASSERT_TRUE(reply.ok) << reply.payload;
  EXPECT_EQ(windows.calls, std::vector<std::string>{"focus output-stage"});
  // The fake would accept this label, so the refusal shows that the bridge looks it up in the list
  // first.
  auto missing = send(main, "window.focus", R"({"label":"output-chroma"})");
  EXPECT_FALSE(missing.ok);
  EXPECT_EQ(missing.payload, "no window labelled \"output-chroma\"");
}

TEST_F(BridgeTest, MainSwitchesFullScreenAndShowsAWindow) {
  windows.windows.push_back(window("output-main", "x"));
  EXPECT_TRUE(
      send(main, "window.setFullscreen", R"({"label":"output-main","fullscreen":true})").ok);
  EXPECT_TRUE(send(main, "window.show", R"({"label":"output-main"})").ok);
  EXPECT_EQ(windows.calls,
            (std::vector<std::string>{"fullscreen output-main on", "show output-main"}));
  // A missing value gets the same error as one of the wrong type.
  EXPECT_EQ(send(main, "window.setFullscreen", R"({"label":"output-main"})").payload,
            "\"fullscreen\" must be true or false");
  EXPECT_EQ(send(main, "window.show", R"({"label":"output-main","now":true})").payload,
            "unknown option \"now\"");
  // Still the two calls from above: the two bad messages were stopped before the window layer.
  EXPECT_EQ(windows.calls.size(), 2u);
}

TEST_F(BridgeTest, CommandsOutsideTheGrantAreRefusedForMainAndNothingHappens) {
  for (const char* command : {"window.close", "window.setSize", "window.setTitle", "window.hide"}) {
    // The same arguments go to all four commands, with no label, and the answer is still the
    // permission refusal rather than an argument error.
    auto reply = send(main, command, R"({"width":10,"height":10,"title":"x"})");
    EXPECT_FALSE(reply.ok) << command;
    EXPECT_EQ(reply.payload, std::string(command) + " is not allowed in window \"main\"");
  }
  EXPECT_TRUE(windows.calls.empty());
}

TEST_F(BridgeTest, ProcessCommandsAreRefused) {
  auto reply = send(main, "process.spawn", R"({"program":"sh"})");
  EXPECT_FALSE(reply.ok);
  EXPECT_EQ(reply.payload, "process.spawn is not available to pages");
}

TEST_F(BridgeTest, AnOutputWindowCanCallNothing) {
  // Walks the full command table, so a command added there later is covered without a change here.
  for (const auto& info : shell::allCommands()) {
    auto reply = send(output, std::string(info.name));
    EXPECT_FALSE(reply.ok) << info.name;
  }
  EXPECT_TRUE(windows.calls.empty());
  EXPECT_TRUE(windows.created.empty());
}

TEST_F(BridgeTest, MainShowingOutsideContentCanCallNothing) {
  // Label and token are those of main and only the address differs, so the refusal rests on the
  // page being shown.
  const shell::BridgeCaller navigated{"main", "http://127.0.0.1:8080/", "secret"};
  auto reply = send(navigated, "window.list");
  EXPECT_FALSE(reply.ok);
  EXPECT_EQ(reply.payload, "window.list is not allowed in window \"main\"");
}

TEST_F(BridgeTest, MessagesWithoutTheWindowsTokenAreRefused) {
  // The same command succeeds with the right token, so only the token can be the cause here.
  auto reply = send(main, "window.list", "{}", "guessed");
  EXPECT_FALSE(reply.ok);
  EXPECT_NE(reply.payload.find("top-level page"), std::string::npos);
}

TEST_F(BridgeTest, MalformedMessagesAreRefused) {
  EXPECT_EQ(bridge.handle(main, "not json").payload, "malformed message");
  // Valid JSON that is not an object is answered like text that is not JSON.
  EXPECT_EQ(bridge.handle(main, "[1,2]").payload, "malformed message");
  // The token is right but there is no command.
  EXPECT_FALSE(bridge.handle(main, R"({"token":"secret"})").ok);
  EXPECT_EQ(send(main, "window.explode").payload, "unknown command \"window.explode\"");
  EXPECT_EQ(send(main, "window.list", "3").payload, "\"args\" must be an object");
  // One byte over the limit. Spaces alone are not valid JSON either, so this answer shows that the
  // size is checked before parsing.
  EXPECT_EQ(bridge.handle(main, std::string(shell::Bridge::kMaxMessageBytes + 1, ' ')).payload,
            "message too large");
}

TEST_F(BridgeTest, ReadOnlyQueriesAnswer) {
  // Payloads are JSON text, so a string comes back with its quotes.
  EXPECT_EQ(send(main, "app.name").payload, "\"TaveluneLive\"");
  EXPECT_EQ(send(main, "app.version").payload, "\"0.1.1\"");
  EXPECT_EQ(send(main, "window.title").payload, "\"TaveluneLive\"");
  EXPECT_EQ(send(main, "window.theme").payload, "\"dark\"");
}

TEST_F(BridgeTest, DevelopmentServerCountsAsOwnContentOnlyInADevelopmentBuild) {
  EXPECT_TRUE(bridge.isOwnContent("tavelune://localhost/index.html"));
  // The scheme alone is not enough; the host must match too.
  EXPECT_FALSE(bridge.isOwnContent("tavelune://elsewhere/index.html"));
  EXPECT_FALSE(bridge.isOwnContent("http://127.0.0.1:8080/"));
  shell::AppConfig dev = host::hostConfig();
  // Set on a separate configuration, so the fixture's bridge keeps its own. The port counts as
  // well: 5173 is accepted and 8080 on the same host is not.
  dev.devUrl = "http://localhost:5173/";
  shell::Bridge devBridge{dev, windows};
  EXPECT_TRUE(devBridge.isOwnContent("http://localhost:5173/index.html"));
  EXPECT_FALSE(devBridge.isOwnContent("http://localhost:8080/"));
}

}  // namespace
