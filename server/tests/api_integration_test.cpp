// /api/info, /api/state and the control requests over HTTP.
#include "support/fixture.hpp"

#include <sstream>
#include <thread>

namespace tavelune::testing {
namespace {

using namespace std::chrono_literals;

class Api : public ServerTest {};

TEST_F(Api, InfoGivesThePortAndNoAddressWhenListeningOnLoopbackOnly) {
  const auto answer = get("/api/info");
  ASSERT_EQ(answer.status, 200u);
  const auto info = json::parse(answer.body).as_object();
  EXPECT_EQ(info.at("port"), port());
  // The field must be present and empty, not left out: at() throws on a missing key.
  EXPECT_EQ(info.at("addresses"), json::array{});
}

// The start-up line is the reference. Its loopback address is taken off, and what remains must
// equal the list in /api/info, order included. On a machine with no other address both lists are
// empty and the last loop checks nothing.
TEST_F(Api, OnEveryInterfaceInfoGivesTheAddressesOfTheStartUpLine) {
  restart({"--bind", "0.0.0.0"});
  // "listening on port P: http://127.0.0.1:P/ http://<address>:P/ ..."
  std::vector<std::string> listed;
  std::istringstream words(server_->startup_line());
  const std::string prefix = "http://";
  const std::string suffix = ":" + std::to_string(port()) + "/";
  for (std::string word; words >> word;) {
    // Both ends must match, which skips the other words of the line. With port 8080 the prefix is
    // 7 characters and the suffix 6, so a word of 22 leaves the 9 of 127.0.0.1.
    if (word.starts_with(prefix) && word.ends_with(suffix))
      listed.push_back(word.substr(prefix.size(), word.size() - prefix.size() - suffix.size()));
  }
  // front() and erase() below are undefined on an empty vector, so the test must stop here.
  ASSERT_FALSE(listed.empty()) << server_->startup_line();
  EXPECT_EQ(listed.front(), "127.0.0.1");
  listed.erase(listed.begin());

  const auto info = json::parse(get("/api/info").body).as_object();
  ASSERT_TRUE(info.at("addresses").is_array());
  std::vector<std::string> addresses;
  for (const auto& address : info.at("addresses").as_array()) {
    ASSERT_TRUE(address.is_string());
    addresses.emplace_back(address.as_string());
  }
  EXPECT_EQ(addresses, listed);
  for (const auto& address : addresses) {
    EXPECT_FALSE(address.starts_with("127.")) << address;
    // Written as a link's host: an IPv6 address in brackets, never a link-local one.
    if (address.find(':') != std::string::npos) {
      EXPECT_TRUE(address.front() == '[' && address.back() == ']') << address;
      EXPECT_FALSE(address.starts_with("[fe80:")) << address;
    }
  }
  EXPECT_EQ(json::parse(get("/api/info").body), json::value(info));  // stable order
}

TEST_F(Api, ControlRequestsReachTheControlRoomAsCommands) {
  auto control = client("control");
  // The path counts slides from 1 and the command from 0, so goto/2 becomes index 1, and goto/0,
  // tried further down, names no slide.
  const std::pair<const char*, const char*> cases[] = {
      {"/api/slide/next", R"({"type":"next"})"},
      {"/api/slide/goto/2", R"({"type":"goto","index":1})"},
      {"/api/dual-look", R"({"type":"dualLook"})"},
      {"/api/timer/stop", R"({"type":"timer","action":"stop"})"},
  };
  for (const auto& [path, expected] : cases) {
    const auto answer = post(path, "", {{"content-type", "application/json"}});
    EXPECT_EQ(answer.status, 200u) << path;
    EXPECT_EQ(json::parse(answer.body).at("handledBy"), "control") << path;
    const auto command = control->next_of_type("command");
    ASSERT_TRUE(command) << path;
    EXPECT_EQ(command->at("command"), json::parse(expected)) << path;
  }
  EXPECT_EQ(post("/api/blackout", R"({"on":"maybe"})").status, 400u);
  EXPECT_EQ(post("/api/slide/goto/0").status, 400u);
  EXPECT_EQ(get("/api/slide/next").status, 405u);
  // The loop has already read its four commands, so one arriving now could only come from the
  // three refused requests.
  EXPECT_FALSE(control->next_of_type("command", 300ms));
}

TEST_F(Api, AShownPassageIsAnsweredByTheControlRoomWithItsMessage) {
  auto control = client("control");
  // The control room answers the first passage, refuses the second, and never answers the third.
  std::thread answering([&control] {
    // The first two requests wait for the control room's reply, so it has to come from another
    // thread. Copying answerId from the command ties each reply to its request.
    for (const bool ok : {true, false}) {
      const auto command = control->next_of_type("command");
      if (!command) return;
      json::object answer{
          {"type", "commandAnswer"}, {"answerId", command->at("answerId")}, {"ok", ok}};
      if (!ok) answer["error"] = "Référence non reconnue : « Xyz 3:16 »";
      control->send_json(answer);
    }
  });
  const auto shown = post("/api/bible/show", R"({"reference":"Jn 3:16","version":"LSG"})");
  const auto refused = post("/api/bible/show", R"({"reference":"Xyz 3:16"})");
  // Joined before the third request, which must find nobody answering, and before the test can
  // end: destroying a joinable std::thread terminates the program.
  answering.join();
  EXPECT_EQ(shown.status, 200u);
  EXPECT_EQ(json::parse(shown.body),
            json::parse(R"({"command":{"type":"bible","reference":"Jn 3:16","version":"LSG"},)"
                        R"("ok":true,"handledBy":"control"})"));
  EXPECT_EQ(refused.status, 422u);
  EXPECT_EQ(json::parse(refused.body).at("ok"), false);
  EXPECT_EQ(json::parse(refused.body).at("error"), "Référence non reconnue : « Xyz 3:16 »");

  // Silence is not a refusal: the status stays 200, and confirmed is false because no control room
  // said how it went.
  const auto unanswered = post("/api/bible/show", R"({"reference":"Jn 3:16"})");
  EXPECT_EQ(unanswered.status, 200u);
  EXPECT_EQ(json::parse(unanswered.body).at("confirmed"), false);
  // The other requests are answered at once, as before.
  EXPECT_EQ(post("/api/slide/next").status, 200u);
}

// The server can apply a stage message to the state by itself and send it to the output page.
// Moving to the next slide takes a control room, so it gets 503 and, as the last check shows, no
// state goes out.
TEST_F(Api, WithoutAControlRoomSimpleRequestsActAndOthersAreRefused) {
  auto output = client("output");
  const auto answer = post("/api/stage/message", R"({"message":"Pause"})");
  EXPECT_EQ(answer.status, 200u);
  EXPECT_EQ(json::parse(answer.body).at("handledBy"), "server");
  const auto state = output->next_of_type("state");
  ASSERT_TRUE(state);
  EXPECT_EQ(state->at("state").at("stage").at("message"), "Pause");
  EXPECT_EQ(json::parse(get("/api/state").body).at("stage").at("message"), "Pause");

  const auto next = post("/api/slide/next");
  EXPECT_EQ(next.status, 503u);
  EXPECT_EQ(json::parse(next.body).at("ok"), false);
  EXPECT_FALSE(output->next_of_type("state", 300ms));
}

TEST_F(Api, OversizedJsonBodiesAreRefused) {
  const auto answer =
      post("/api/stage/message", "{\"message\":\"" + std::string(200'000, 'x') + "\"}");
  EXPECT_EQ(answer.status, 413u);
  EXPECT_EQ(get("/api/info").status, 200u);
}

}  // namespace
}  // namespace tavelune::testing
