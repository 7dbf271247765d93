/*
 * Runs a table of HTTP paths and bodies through the control request parser and checks what each
 * one becomes. The parser is called directly, so no server or socket is involved. Each row passes
 * once through the same test body: the verdict is compared first, and it decides which further
 * check applies. Rows share no state, so their order does not matter.
 */
#include "api/control_requests.hpp"

#include <gtest/gtest.h>

namespace tavelune::api {
namespace {

using Verdict = ControlRequest::Verdict;

// Rows fill these fields by position, so a field inserted in the middle shifts the values of each
// existing row.
struct RequestCase {
  const char* path;
  const char* body;
  Verdict verdict;
  const char* command_json;  // the Command as the control room receives it, for accepted ones
};

// Has no state of its own; it only hands the test its row through GetParam().
class ControlRequests : public ::testing::TestWithParam<RequestCase> {};

TEST_P(ControlRequests, BecomeTheCommandOfThatMeaning) {
  const auto& c = GetParam();
  const auto parsed = parse_control_request(c.path, c.body);
  // Fatal on purpose: after a wrong verdict, the checks below would judge a command or an error
  // that the parser never meant to give.
  ASSERT_EQ(parsed.verdict, c.verdict) << c.path << " " << c.body << " " << parsed.error;
  if (c.verdict == Verdict::command) {
    // Compares JSON values, not text, so key order and spacing are free, but an extra or absent
    // key fails. A bare blackout must therefore serialise without "on".
    EXPECT_EQ(boost::json::value(live::to_json(parsed.command)), boost::json::parse(c.command_json))
        << c.path;
  }
  if (c.verdict == Verdict::bad_request) {
    // Only the presence of an explanation is required, so its wording can change freely.
    EXPECT_FALSE(parsed.error.empty());
  }
}

// Slide numbers in paths count from 1 and the command's index from 0: goto/12 gives index 11, and
// goto/0 is refused. Types are strict: "on" must be a boolean and "minutes" a number, so "20" in
// quotes fails. An unknown timer action is a bad request, while an unknown slide action is not a
// control path at all.
INSTANTIATE_TEST_SUITE_P(
    Table, ControlRequests,
    ::testing::Values(
        RequestCase{"/api/slide/next", "", Verdict::command, R"({"type":"next"})"},
        RequestCase{"/api/slide/prev", "{}", Verdict::command, R"({"type":"prev"})"},
        RequestCase{"/api/slide/goto/1", "", Verdict::command, R"({"type":"goto","index":0})"},
        RequestCase{"/api/slide/goto/12", "", Verdict::command, R"({"type":"goto","index":11})"},
        RequestCase{"/api/slide/goto/0", "", Verdict::bad_request, ""},
        RequestCase{"/api/slide/goto/-1", "", Verdict::bad_request, ""},
        RequestCase{"/api/slide/goto/x", "", Verdict::bad_request, ""},
        RequestCase{"/api/slide/goto/", "", Verdict::bad_request, ""},
        RequestCase{"/api/clear", " \n", Verdict::command, R"({"type":"clear"})"},
        RequestCase{"/api/blackout", "", Verdict::command, R"({"type":"blackout"})"},
        RequestCase{"/api/blackout", R"({"on":true})", Verdict::command,
                    R"({"type":"blackout","on":true})"},
        RequestCase{"/api/blackout", R"({"on":"on"})", Verdict::bad_request, ""},
        RequestCase{"/api/logo", R"({"on":false})", Verdict::command,
                    R"({"type":"logo","on":false})"},
        RequestCase{"/api/dual-look", "", Verdict::command, R"({"type":"dualLook"})"},
        RequestCase{"/api/bible/show", R"({"reference":"Jn 3:16","version":"LSG"})",
                    Verdict::command, R"({"type":"bible","reference":"Jn 3:16","version":"LSG"})"},
        RequestCase{"/api/bible/show", R"({"reference":"Ps 23"})", Verdict::command,
                    R"({"type":"bible","reference":"Ps 23"})"},
        RequestCase{"/api/bible/show", R"({"reference":" "})", Verdict::bad_request, ""},
        RequestCase{"/api/bible/show", "", Verdict::bad_request, ""},
        RequestCase{"/api/stage/message", R"({"message":"Plus que 5 min"})", Verdict::command,
                    R"({"type":"stageMessage","message":"Plus que 5 min"})"},
        RequestCase{"/api/stage/message", R"({"message":null})", Verdict::bad_request, ""},
        RequestCase{"/api/stage/message", "not json", Verdict::bad_request, ""},
        RequestCase{"/api/stage/message", "[1]", Verdict::bad_request, ""},
        RequestCase{"/api/stage/speaker", R"({"minutes":20})", Verdict::command,
                    R"({"type":"speakerLength","minutes":20})"},
        RequestCase{"/api/stage/speaker", R"({"minutes":"20"})", Verdict::bad_request, ""},
        RequestCase{"/api/stage/speaker", "", Verdict::bad_request, ""},
        RequestCase{"/api/timer/start", "", Verdict::command,
                    R"({"type":"timer","action":"start"})"},
        RequestCase{"/api/timer/reset", "", Verdict::command,
                    R"({"type":"timer","action":"reset"})"},
        RequestCase{"/api/timer/pause", "", Verdict::bad_request, ""},
        RequestCase{"/api/slide/last", "", Verdict::not_a_control_path, ""},
        RequestCase{"/api/state", "", Verdict::not_a_control_path, ""}));

}  // namespace
}  // namespace tavelune::api
