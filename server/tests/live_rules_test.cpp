/*
 * Checks how commands and timer actions change the live state. `parse_command` turns a JSON record
 * into a `Command`, `apply_without_control` changes the state in place and reports whether it
 * acted, and `apply_timer_action` returns a new timer. Part of the expected results come from JSON
 * tables in the test data folder, so editing a table changes what these tests demand. The current
 * time is passed in as a number throughout, so no result hangs on a real clock.
 */
#include "relay/live_rules.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace tavelune::live {
namespace {

// Expected values are parsed rather than compared as text, so spacing and the order of keys do not
// matter. Malformed text throws.
json::value J(std::string_view text) { return json::parse(text); }

// Tables the web client's tests read too, so that both sides apply the same rules.
json::object shared_table(const std::string& name) {
  // A file that cannot be opened leaves the text empty, and parsing that throws, so a missing
  // table fails the test instead of passing with no rows.
  std::ifstream file(std::string(TAVELUNE_TESTDATA_DIR) + "/" + name);
  std::stringstream text;
  text << file.rdbuf();
  return json::parse(text.str()).as_object();
}

json::array shared_command_cases() {
  return shared_table("command-cases.json").at("cases").as_array();
}

// An unknown action name is recorded as a failure and then read as `start`, so the remaining rows
// still run instead of an empty optional being read.
TimerAction action_of(const json::value& row) {
  const auto action = timer_action_from(row.at("action").as_string());
  EXPECT_TRUE(action) << row.at("action");
  return action.value_or(TimerAction::start);
}

TEST(LiveRules, ReadsEveryCommandAsTheSharedTableSays) {
  const auto cases = shared_command_cases();
  // A loop over an empty or badly shortened table would pass without checking anything.
  ASSERT_GT(cases.size(), 20u);
  for (const auto& entry : cases) {
    const auto& c = entry.as_object();
    SCOPED_TRACE(json::serialize(c.at("input")) + " (" + std::string(c.at("note").as_string()) +
                 ")");
    const auto parsed = parse_command(c.at("input"));
    // A null in the table means that the input must be refused, not that it parses to an empty
    // command.
    if (c.at("expected").is_null()) {
      EXPECT_FALSE(parsed);
    } else {
      ASSERT_TRUE(parsed);
      // The whole record is compared, so a field the parser added or lost fails too.
      EXPECT_EQ(json::value(to_json(*parsed)), c.at("expected"));
    }
  }
}

TEST(LiveRules, ClearEmptiesTheScreenButKeepsTheItem) {
  // Each field that `clear` resets first gets another value, so a command that left one alone
  // would be caught.
  auto state = default_live_state(1000);
  state["program"] = J(R"({"id":"a"})");
  state["next"] = J(R"({"id":"b"})");
  state["item"] = J(R"({"id":"song","title":"T","slides":[]})");
  state["index"] = 3;
  state["blackout"] = true;
  state["logo"] = true;
  ASSERT_TRUE(apply_without_control(state, *parse_command(J(R"({"type":"clear"})")), 2000));
  EXPECT_TRUE(state["program"].is_null());
  EXPECT_TRUE(state["next"].is_null());
  EXPECT_EQ(state["index"], -1);
  EXPECT_EQ(state["blackout"], false);
  EXPECT_EQ(state["logo"], false);
  EXPECT_EQ(state["item"], J(R"({"id":"song","title":"T","slides":[]})"));
  EXPECT_EQ(state["updatedAt"], 2000);
}

TEST(LiveRules, BlackoutAndLogoSetOrToggle) {
  auto state = default_live_state(1000);
  // Without `on` the command toggles: false to true, then back to false. With `on` given it sets,
  // which is why two `logo` commands in a row leave it true.
  const auto blackout = *parse_command(J(R"({"type":"blackout"})"));
  apply_without_control(state, blackout, 1001);
  EXPECT_EQ(state["blackout"], true);
  apply_without_control(state, blackout, 1002);
  EXPECT_EQ(state["blackout"], false);
  apply_without_control(state, *parse_command(J(R"({"type":"logo","on":true})")), 1003);
  apply_without_control(state, *parse_command(J(R"({"type":"logo","on":true})")), 1004);
  EXPECT_EQ(state["logo"], true);
}

TEST(LiveRules, StageMessageKeepsTheFirst280CodePointsAndTheTimer) {
  auto state = default_live_state(1000);
  // These numbers differ from the default timer's, so a stage rebuilt from defaults would show.
  state["stage"].as_object()["timer"] = J(R"({"running":true,"startedAt":5,"elapsedMs":7})");
  std::string long_text;
  // 300 characters of four bytes make 1,200 bytes, and the first 280 of them 1,120. A cut at 280
  // bytes would keep only 70.
  for (int i = 0; i < 300; ++i) long_text += "\xF0\x9F\x8E\xB5";  // U+1F3B5, four bytes each
  // Built by hand instead of through `parse_command`, so it is the applying step that must shorten
  // the text.
  Command command;
  command.type = CommandType::stage_message;
  command.message = long_text;
  apply_without_control(state, command, 1001);
  const auto& message = state["stage"].as_object()["message"].as_string();
  EXPECT_EQ(message.size(), 280u * 4);
  EXPECT_EQ(state["stage"].as_object()["timer"],
            J(R"({"running":true,"startedAt":5,"elapsedMs":7})"));
  // The é takes two bytes in UTF-8, so two characters are three bytes here; counting bytes would
  // split it. A text shorter than the limit comes back whole.
  EXPECT_EQ(first_chars("héllo", 2), "hé");
  EXPECT_EQ(first_chars("abc", 280), "abc");
}

TEST(LiveRules, DefaultStateIsTheSharedOne) {
  const auto table = shared_table("live-rules.json").at("defaultState").as_object();
  // The table brings its own `now`, since the default state depends on the time it is made.
  EXPECT_EQ(json::value(default_live_state(table.at("now").to_number<std::int64_t>())),
            table.at("state"));
}

TEST(LiveRules, TimerActionsFollowTheSharedTable) {
  const auto table = shared_table("live-rules.json");
  const auto& actions = table.at("timerActions").as_array();
  ASSERT_FALSE(actions.empty());
  for (const auto& entry : actions) {
    const auto& row = entry.as_object();
    SCOPED_TRACE(std::string(row.at("note").as_string()));
    const auto next = apply_timer_action(row.at("timer"), action_of(row),
                                         row.at("now").to_number<std::int64_t>());
    // A row marked `unchanged` expects its own input timer back; the presence of the key decides,
    // not its value.
    EXPECT_EQ(json::value(next), row.contains("unchanged") ? row.at("timer") : row.at("expected"));
  }
  for (const auto& entry : table.at("timerRuns").as_array()) {
    SCOPED_TRACE(std::string(entry.at("note").as_string()));
    // Each run starts from a stopped timer and feeds every result into the next step, so a mistake
    // in one step carries into those after it.
    json::value timer = J(R"({"running":false,"startedAt":null,"elapsedMs":0})");
    for (const auto& step : entry.at("steps").as_array()) {
      timer = apply_timer_action(timer, action_of(step), step.at("now").to_number<std::int64_t>());
      EXPECT_EQ(timer, step.at("expected")) << step.at("action");
    }
  }
}

TEST(LiveRules, SpeakerLengthFollowsTheSharedTableAndKeepsTheTimer) {
  const auto rows = shared_table("live-rules.json").at("speakerLengths").as_array();
  ASSERT_FALSE(rows.empty());
  const auto running = J(R"({"running":true,"startedAt":5,"elapsedMs":7})");
  for (const auto& entry : rows) {
    const auto& row = entry.as_object();
    SCOPED_TRACE(std::string(row.at("note").as_string()));
    auto state = default_live_state(1000);
    auto& stage = state["stage"].as_object();
    stage["timer"] = running;
    // Without this earlier length, a row that expects no length would pass even if the command
    // removed nothing.
    stage["speakerLengthMs"] = 60'000;  // an earlier length, replaced or removed
    json::object record{{"type", "speakerLength"}, {"minutes", row.at("minutes")}};
    const auto command = parse_command(record);
    ASSERT_TRUE(command);
    ASSERT_TRUE(applies_without_control(command->type));
    ASSERT_TRUE(apply_without_control(state, *command, 2000));
    // Looked up afresh instead of through `stage`, which would no longer be valid if the command
    // had replaced the stage object.
    const auto& after = state["stage"].as_object();
    // A null in the table means that the key must be gone, not present with a null value.
    if (row.at("expected").is_null())
      EXPECT_FALSE(after.contains("speakerLengthMs"));
    else
      EXPECT_EQ(after.at("speakerLengthMs"), row.at("expected"));
    EXPECT_EQ(after.at("timer"), running);
    EXPECT_EQ(state["updatedAt"], 2000);
  }
  // A state carried without a stage gets a whole one.
  json::object bare{{"updatedAt", 0}};
  // 10 minutes × 60,000 = 600,000 ms. The message and the stopped timer are filled in as well, so
  // a reader of the stage finds them there.
  apply_without_control(bare, *parse_command(J(R"({"type":"speakerLength","minutes":10})")), 3);
  EXPECT_EQ(bare["stage"], J(R"({"speakerLengthMs":600000,"message":"",)"
                             R"("timer":{"running":false,"startedAt":null,"elapsedMs":0}})"));
}

TEST(LiveRules, ATimerAStateNeverCarriedCountsAsStoppedAtZero) {
  // The timer passed in is null. Starting it at 5 gives the same result as starting a stopped one
  // with nothing elapsed.
  EXPECT_EQ(apply_timer_action(json::value{}, TimerAction::start, 5),
            J(R"({"running":true,"startedAt":5,"elapsedMs":0})"));
}

TEST(LiveRules, UpdatedAtNeverGoesBackwards) {
  auto state = default_live_state(0);
  // The stamp becomes the later of the old value and now: 5,000 leaves 9,000 standing, 12,000
  // replaces it. The command itself still applies in both cases.
  state["updatedAt"] = 9'000;  // the control room's clock ran ahead of ours
  apply_without_control(state, *parse_command(J(R"({"type":"blackout"})")), 5'000);
  EXPECT_EQ(state["updatedAt"], 9'000);
  apply_without_control(state, *parse_command(J(R"({"type":"blackout"})")), 12'000);
  EXPECT_EQ(state["updatedAt"], 12'000);
}

// A kept state is whatever a page sent: any number may stand where a time is expected.
TEST(LiveRules, ExtremeNumbersSaturateInsteadOfWrapping) {
  constexpr std::int64_t kNow = 1'000'000;
  struct TimerCase {
    const char* timer;
    TimerAction action;
    const char* expected;
  };
  // Stopping gives elapsed + (now - startedAt), held within the signed 64-bit range. In the fourth
  // case 1e300 first becomes 9223372036854775807; 1,000,000 less that is -9223372036853775807, and
  // adding 5 gives the -9223372036853775802 expected. An elapsed time that is not a number counts
  // as 0, so "soon" yields 1,000,000 - 999,000 = 1,000. The last case starts a timer, which leaves
  // its elapsed time exactly as it was sent, with no clamping.
  const TimerCase timers[] = {
      {R"({"running":true,"startedAt":-9.2e18,"elapsedMs":9.2e18})", TimerAction::stop,
       R"({"running":false,"startedAt":null,"elapsedMs":9223372036854775807})"},
      {R"({"running":true,"startedAt":-9223372036854775808,"elapsedMs":0})", TimerAction::stop,
       R"({"running":false,"startedAt":null,"elapsedMs":9223372036854775807})"},
      {R"({"running":true,"startedAt":9.2e18,"elapsedMs":-9.2e18})", TimerAction::stop,
       R"({"running":false,"startedAt":null,"elapsedMs":-9223372036854775808})"},
      {R"({"running":true,"startedAt":1e300,"elapsedMs":5})", TimerAction::stop,
       R"({"running":false,"startedAt":null,"elapsedMs":-9223372036853775802})"},
      {R"({"running":true,"startedAt":18446744073709551615,"elapsedMs":0})", TimerAction::stop,
       R"({"running":false,"startedAt":null,"elapsedMs":-9223372036853775807})"},
      {R"({"running":true,"startedAt":999000,"elapsedMs":"soon"})", TimerAction::stop,
       R"({"running":false,"startedAt":null,"elapsedMs":1000})"},
      {R"({"running":false,"startedAt":null,"elapsedMs":1e300})", TimerAction::start,
       R"({"running":true,"startedAt":1000000,"elapsedMs":1e300})"},
  };
  for (const auto& c : timers)
    EXPECT_EQ(json::value(apply_timer_action(J(c.timer), c.action, kNow)), J(c.expected))
        << c.timer;

  struct StampCase {
    const char* updated_at;
    const char* expected;
  };
  // A number ahead of now stays exactly as it was sent; one behind, or something that is no
  // number, becomes now. 1000000.5 leads by only half a millisecond, so comparing after dropping
  // the fraction would lose it.
  const StampCase stamps[] = {
      {"1e300", "1e300"},  // ahead of our clock, however far: kept as it is
      {"9223372036854775807", "9223372036854775807"},
      {"18446744073709551615", "18446744073709551615"},
      {"1000000.5", "1000000.5"},
      {"-1e300", "1000000"},
      {"-5", "1000000"},
      {"\"yesterday\"", "1000000"},
      {"null", "1000000"},
  };
  for (const auto& c : stamps) {
    auto state = default_live_state(0);
    state["updatedAt"] = J(c.updated_at);
    ASSERT_TRUE(apply_without_control(state, *parse_command(J(R"({"type":"blackout"})")), kNow));
    EXPECT_EQ(state["updatedAt"], J(c.expected)) << c.updated_at;
  }
}

TEST(LiveRules, OnlyTheSimpleCommandsAct) {
  // These are valid commands, so parsing must succeed; it is applying them here that must be
  // declined.
  for (const char* text :
       {R"({"type":"next"})", R"({"type":"prev"})", R"({"type":"goto","index":0})",
        R"({"type":"dualLook"})", R"({"type":"bible","reference":"Jn 3:16"})"}) {
    auto state = default_live_state(1);
    const auto before = state;
    const auto command = parse_command(J(text));
    ASSERT_TRUE(command) << text;
    EXPECT_FALSE(applies_without_control(command->type)) << text;
    // The time passed is 2 while the state was made at 1, so a declined command that still stamped
    // `updatedAt` would break the comparison that follows.
    EXPECT_FALSE(apply_without_control(state, *command, 2)) << text;
    EXPECT_EQ(state, before) << text;
  }
}

TEST(LiveRules, ToJsonRoundTrips) {
  // Optional fields must stay as given: `blackout` without `on` may not gain one, and `on` set to
  // false may not be dropped, since either would swap toggling and setting.
  for (const char* text : {R"({"type":"goto","index":4})", R"({"type":"logo","on":false})",
                           R"({"type":"blackout"})", R"({"type":"timer","action":"reset"})",
                           R"({"type":"bible","reference":"Ps 23","version":"LSG"})",
                           R"({"type":"stageMessage","message":"Plus que 5 min"})"}) {
    EXPECT_EQ(json::value(to_json(*parse_command(J(text)))), J(text));
  }
}

}  // namespace
}  // namespace tavelune::live
