// What a hostile client cannot make the relay hold: connections that trickle the bytes of a frame
// or of a request are held within one memory budget and dropped once their deadline passes, while
// honest pages keep being served.
#include "support/fixture.hpp"
#include "support/raw_ws.hpp"

namespace tavelune::testing {
namespace {

using namespace std::chrono_literals;

class Limits : public ServerTest {};

TEST_F(Limits, TricklingWebSocketClientsStayWithinTheBudgetAndAreDropped) {
  auto control = client("control");
  auto output = client("output");
  const long rss_before = server_->rss_kib();

  // Each says hello, then starts a 1 MiB frame and sends half of it at once: 300 of them would
  // hold 300 MiB or more.
  constexpr int kTricklers = 300;
  const std::string start = RawWs::hello("remote") + RawWs::frame_head(1000 * 1000);
  const std::string half(500 * 1000, 'x');
  std::vector<std::unique_ptr<RawWs>> tricklers;
  for (int i = 0; i < kTricklers; ++i) {
    tricklers.push_back(
        std::make_unique<RawWs>(port(), std::vector<std::pair<std::string, std::string>>{}, start));
    tricklers.back()->send(half);
  }
  const auto began = std::chrono::steady_clock::now();

  // Then a byte each now and then, which used to count as activity, while the show goes on.
  long rss_peak = 0;
  for (int round = 1; std::chrono::steady_clock::now() - began < 11s; ++round) {
    for (auto& trickler : tricklers) trickler->send("x");
    control->send_json(json::object{
        {"type", "state"}, {"state", json::object{{"updatedAt", round}, {"index", round}}}});
    const auto state = output->next_matching(
        [&](const json::value& m) {
          return m.at("type") == "state" && m.at("state").at("updatedAt") == round;
        },
        2s);
    ASSERT_TRUE(state) << "the reading page stopped getting states at round " << round;
    rss_peak = std::max(rss_peak, server_->rss_kib());
    std::this_thread::sleep_for(400ms);
  }

  int over_budget = 0;
  for (auto& trickler : tricklers) {
    if (trickler->close_code(0ms) == 1008) ++over_budget;
    EXPECT_TRUE(trickler->closed_by_server(3s)) << "a trickler outlived its deadline";
  }
  EXPECT_GT(over_budget, 0) << "the budget never refused anyone";
#if !defined(__SANITIZE_ADDRESS__)
  // (AddressSanitizer keeps freed memory in quarantine, so resident memory says nothing there.)
  EXPECT_LT(rss_peak - rss_before, 96 * 1024) << "KiB held by trickling clients";
#else
  (void)rss_peak;
  (void)rss_before;
#endif
  // And the relay still greets newcomers.
  auto late = client("remote");
  EXPECT_TRUE(late->welcome.at("state").is_object());
}

TEST_F(Limits, ARequestTrickledPastTheDeadlineIsDroppedButAnIdleConnectionIsNot) {
  const char* starts[] = {
      "GET /remote HTTP/1.1\r\nHost: x\r\n",  // the head never ends
      "POST /api/stage/message HTTP/1.1\r\nHost: x\r\nContent-Length: 400\r\n\r\n{\"m",
  };
  std::vector<std::unique_ptr<RawSocket>> tricklers;
  for (const char* start : starts) {
    tricklers.push_back(std::make_unique<RawSocket>(port()));
    tricklers.back()->send(start);
  }
  RawSocket idle(port());  // a keep-alive connection between two requests
  const auto began = std::chrono::steady_clock::now();
  while (std::chrono::steady_clock::now() - began < 12s) {
    for (auto& trickler : tricklers) trickler->send("a");
    std::this_thread::sleep_for(500ms);
  }
  for (std::size_t i = 0; i < tricklers.size(); ++i)
    EXPECT_TRUE(tricklers[i]->closed_by_server(1s)) << starts[i];
  EXPECT_FALSE(idle.closed_by_server(0ms));
  EXPECT_TRUE(idle.send("GET /api/info HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n"));
  EXPECT_TRUE(idle.closed_by_server(5s));
  EXPECT_TRUE(idle.input().starts_with("HTTP/1.1 200")) << idle.input();
}

}  // namespace
}  // namespace tavelune::testing
