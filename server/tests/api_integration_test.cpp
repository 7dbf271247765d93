// /api/info, /api/state and the control requests over HTTP.
#include "support/fixture.hpp"

namespace tavelune::testing {
namespace {

using namespace std::chrono_literals;

class Api : public ServerTest {};

TEST_F(Api, InfoGivesThePortAndAddresses) {
  const auto answer = get("/api/info");
  ASSERT_EQ(answer.status, 200u);
  const auto info = json::parse(answer.body).as_object();
  EXPECT_EQ(info.at("port"), port());
  ASSERT_TRUE(info.at("addresses").is_array());
  for (const auto& address : info.at("addresses").as_array()) {
    ASSERT_TRUE(address.is_string());
    EXPECT_FALSE(address.as_string().starts_with("127.")) << address;
    EXPECT_EQ(std::string(address.as_string()).find(':'), std::string::npos) << address;
  }
  EXPECT_EQ(json::parse(get("/api/info").body), json::value(info));  // stable order
}

TEST_F(Api, ControlRequestsReachTheControlRoomAsCommands) {
  auto control = client("control");
  const std::pair<const char*, const char*> cases[] = {
      {"/api/slide/next", R"({"type":"next"})"},
      {"/api/slide/goto/2", R"({"type":"goto","index":1})"},
      {"/api/dual-look", R"({"type":"dualLook"})"},
      {"/api/bible/show", R"({"type":"bible","reference":"Jn 3:16","version":"LSG"})"},
      {"/api/timer/stop", R"({"type":"timer","action":"stop"})"},
  };
  for (const auto& [path, expected] : cases) {
    const std::string body =
        std::string(path) == "/api/bible/show" ? R"({"reference":"Jn 3:16","version":"LSG"})" : "";
    const auto answer = post(path, body, {{"content-type", "application/json"}});
    EXPECT_EQ(answer.status, 200u) << path;
    EXPECT_EQ(json::parse(answer.body).at("handledBy"), "control") << path;
    const auto command = control->next_of_type("command");
    ASSERT_TRUE(command) << path;
    EXPECT_EQ(command->at("command"), json::parse(expected)) << path;
  }
  EXPECT_EQ(post("/api/blackout", R"({"on":"maybe"})").status, 400u);
  EXPECT_EQ(post("/api/slide/goto/0").status, 400u);
  EXPECT_EQ(get("/api/slide/next").status, 405u);
  EXPECT_FALSE(control->next_of_type("command", 300ms));
}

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
