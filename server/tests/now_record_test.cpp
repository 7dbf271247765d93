// The record other software reads from /api/now: its whole shape pinned for typical states, and
// what it makes of fields a page got wrong.
#include "feed/now_record.hpp"

#include <gtest/gtest.h>

namespace tavelune::feed {
namespace {

json::object record_of(std::string_view state) {
  // json::parse throws on malformed text, so a typo in a test's state ends that test with an
  // exception and cannot be mistaken for the nullptr case.
  const auto parsed = json::parse(state).as_object();
  return now_record(&parsed);
}

// A song on air, with the next slide, credits on the live item and a running timer.
constexpr std::string_view kSongState = R"({
  "program": {"id": "s2", "kind": "song", "section": "chorus", "label": "",
              "text": {"lines": ["À toi la gloire", "Ô Ressuscité"]}},
  "next": {"id": "s3", "kind": "song", "section": "verse", "label": "Couplet 2",
           "text": {"lines": ["", "Vois-le paraître"]}},
  "programAt": 1767400000000, "blackout": false, "logo": false, "dualLook": true,
  "transition": "fade", "background": {"type": "preset", "id": "aurora"},
  "item": {"id": "i1", "title": "À toi la gloire", "slides": [],
           "credits": {"authors": [{"name": "Edmond Budry", "role": "words"}, {"name": ""}],
                       "copyright": "Domaine public", "ccli": 12345}},
  "index": 1,
  "stage": {"message": "", "timer": {"running": true, "startedAt": 1767400000500,
                                     "elapsedMs": 4000}},
  "brand": {"name": "TaveluneLive", "tagline": "Bienvenue"}, "updatedAt": 1767400001000})";

// Several values here are derived, not copied. The chorus has an empty label and gets "Refrain",
// while the label the next slide brings is kept. Its first line is blank, so firstLine is the
// second one. The author with an empty name is dropped, the numeric ccli becomes a string, and the
// item's kind comes from the program since the item has none.
TEST(NowRecord, PinsTheWholeShapeForASongOnAir) {
  // Compared as whole JSON values: key order does not matter, but an extra or missing key fails.
  // This is what keeps background, transition, brand and the like out of the record.
  EXPECT_EQ(json::value(record_of(kSongState)), json::parse(R"({
    "version": 1,
    "item": {"title": "À toi la gloire", "kind": "song"},
    "slide": {"kind": "song", "section": "chorus", "label": "Refrain", "title": null,
              "lines": ["À toi la gloire", "Ô Ressuscité"], "reference": null, "version": null,
              "secondary": null},
    "next": {"label": "Couplet 2", "firstLine": "Vois-le paraître"},
    "blackout": false, "logo": false,
    "timer": {"running": true, "startedAt": 1767400000500, "elapsedMs": 4000},
    "countdown": null,
    "credits": {"authors": ["Edmond Budry"], "copyright": "Domaine public", "ccli": "12345"}})"));
  // Lines are joined by a single newline, with none after the last.
  EXPECT_EQ(now_text(record_of(kSongState)), "À toi la gloire\nÔ Ressuscité");
}

// nullptr stands for a relay that has not received a state. Each key is still present, so a reader
// can look them up without testing for them first.
TEST(NowRecord, PinsTheWholeShapeBeforeAnyState) {
  const auto record = now_record(nullptr);
  EXPECT_EQ(json::value(record), json::parse(R"({
    "version": 1, "item": null, "slide": null, "next": null, "blackout": false, "logo": false,
    "timer": {"running": false, "startedAt": null, "elapsedMs": 0}, "countdown": null,
    "credits": null})"));
  EXPECT_EQ(now_text(record), "");
}

// The scripture's kind reaches the item in the same way as a song's, though the item itself only
// has a title. An explicit null for next and an item without credits both give null.
TEST(NowRecord, ScriptureCarriesItsReferenceAndSecondVersion) {
  const auto record = record_of(R"({
    "program": {"id": "v", "kind": "scripture", "section": "scripture", "label": "Jean 3:16",
                "text": {"lines": ["Car Dieu a tant aimé le monde…"], "reference": "Jean 3:16",
                         "version": "LSG"},
                "secondary": {"lines": ["For God so loved the world…"],
                              "reference": "John 3:16", "version": "KJV"},
                "dualLayout": "split"},
    "next": null, "item": {"id": "i", "title": "Lecture", "slides": []}, "index": 0})");
  const auto& slide = record.at("slide").as_object();
  EXPECT_EQ(slide.at("reference"), "Jean 3:16");
  EXPECT_EQ(slide.at("version"), "LSG");
  // Compared whole, so the second version carries its lines, reference and version and nothing
  // else.
  EXPECT_EQ(slide.at("secondary"), json::parse(R"({"lines": ["For God so loved the world…"],
                                                  "reference": "John 3:16", "version": "KJV"})"));
  EXPECT_EQ(record.at("item"), json::parse(R"({"title": "Lecture", "kind": "scripture"})"));
  EXPECT_TRUE(record.at("next").is_null());
  EXPECT_TRUE(record.at("credits").is_null());
}

// The end is worked out from the start in milliseconds and the length in seconds: 1767400000000 +
// 300 × 1000 = 1767400300000.
TEST(NowRecord, ACountdownTellsWhenItEnds) {
  const auto record = record_of(R"({
    "program": {"id": "c", "kind": "countdown", "section": "countdown", "label": "5:00",
                "title": "Le culte commence dans", "text": {"lines": []}, "countdownSec": 300},
    "programAt": 1767400000000})");
  EXPECT_EQ(record.at("countdown"), json::parse(R"({"seconds": 300, "startedAt": 1767400000000,
                            "endsAt": 1767400300000, "until": null})"));
  EXPECT_EQ(record.at("slide").at("title"), "Le culte commence dans");
  // The plain text is made of the slide's lines alone. This slide has a title and a label but no
  // lines, so the text is empty.
  EXPECT_EQ(now_text(record), "");

  // A length or start no page can write exactly counts as absent: its end would not fit 64 bits.
  EXPECT_TRUE(record_of(R"({"programAt": 0, "program": {"kind": "countdown",
                           "countdownSec": 9223372036854775807}})")
                  .at("countdown")
                  .is_null());
  // A lost length leaves no countdown at all, whereas a lost start falls back on 0, which gives an
  // end of 0 + 300 × 1000 = 300000.
  EXPECT_EQ(record_of(R"({"programAt": 9223372036854775807, "program": {"kind": "countdown",
                         "countdownSec": 300}})")
                .at("countdown"),
            json::parse(R"({"seconds": 300, "startedAt": 0, "endsAt": 300000, "until": null})"));

  // To a time of day: the time itself, since the end depends on the reader's clock; a time that
  // is not one falls back on the length.
  EXPECT_EQ(record_of(R"({"programAt": 5, "program": {"kind": "countdown", "countdownSec": 300,
                         "countdownUntil": "10:30"}})")
                .at("countdown"),
            json::parse(R"({"seconds": null, "startedAt": 5, "endsAt": null, "until": "10:30"})"));
  // Past the last hour, no leading zero, minutes above 59, a wrong separator, and empty: the hour
  // needs two digits from 00 to 23 and the minutes two from 00 to 59.
  for (const std::string bad : {"24:00", "9:30", "10:60", "10h30", ""}) {
    const std::string state =
        "{\"programAt\": 5, \"program\": {\"kind\": \"countdown\", "
        "\"countdownSec\": 300, \"countdownUntil\": \"" +
        bad + "\"}}";
    // Reading "until" needs countdown to be an object, so this also shows that the countdown
    // itself survives a bad time.
    EXPECT_EQ(record_of(state).at("countdown").at("until"), nullptr) << bad;
  }
}

// The record's item depends on the program and not on the state's item alone: with a null program
// it is null even though the state still names a title.
TEST(NowRecord, NothingIsOnAirOnceClearedAndTheVeilEmptiesTheText) {
  // "clear" keeps the item for the remotes' lists; nothing is shown.
  const auto cleared = record_of(R"({"program": null, "next": null, "index": -1,
    "item": {"id": "i", "title": "À toi la gloire", "slides": []}})");
  EXPECT_TRUE(cleared.at("item").is_null());
  EXPECT_TRUE(cleared.at("slide").is_null());

  // Each name is a key in the state and in the record alike, so one string serves to set the flag
  // and to read it back.
  for (const auto* veil : {"blackout", "logo"}) {
    // Parsed afresh on each pass, so the flag set for blackout is gone when logo is tried on its
    // own.
    auto state = json::parse(kSongState).as_object();
    state[veil] = true;
    const auto veiled = now_record(&state);
    EXPECT_EQ(veiled.at(veil), true) << veil;
    EXPECT_FALSE(veiled.at("slide").is_null()) << veil;  // readers decide what to show
    EXPECT_EQ(now_text(veiled), "") << veil;
  }
}

// A bad field costs only itself: the record keeps its full shape and the good values beside it.
TEST(NowRecord, FieldsOfTheWrongTypeCountAsAbsent) {
  const auto record = record_of(R"({
    "program": {"kind": 7, "section": "nope", "label": "", "title": ["x"],
                "text": {"lines": ["ok", 3, null, "fine"], "reference": 1},
                "secondary": "no", "credits": {"authors": "nobody"}},
    "next": {"text": "nothing"}, "item": [], "blackout": "yes",
    "stage": {"timer": {"running": true, "startedAt": "soon", "elapsedMs": 2.5e3}}})");
  // The number given as kind becomes null, and the lines keep their strings in order, without gaps
  // for the 3 and the null. An unknown section passes through as it is, but has no default label
  // to offer, so the label stays empty.
  EXPECT_EQ(record.at("slide"), json::parse(R"({"kind": null, "section": "nope", "label": "",
    "title": null, "lines": ["ok", "fine"], "reference": null, "version": null,
    "secondary": null})"));
  // With a program on air the item is an object even when the state's item is an array; only its
  // fields are null.
  EXPECT_EQ(record.at("item"), json::parse(R"({"title": null, "kind": null})"));
  // A next slide whose text is not an object still counts as a next slide, so it gives an object
  // with an empty label and not null.
  EXPECT_EQ(record.at("next"), json::parse(R"({"label": "", "firstLine": null})"));
  // Only a real boolean counts; a non-empty string is not taken as true.
  EXPECT_EQ(record.at("blackout"), false);
  // Running without a start is no running timer; a whole number written as a double is read.
  EXPECT_EQ(record.at("timer"),
            json::parse(R"({"running": false, "startedAt": null, "elapsedMs": 2500})"));
  // The program's credits object, whose authors is a string, gives the same null as having no
  // credits.
  EXPECT_TRUE(record.at("credits").is_null());
}

}  // namespace
}  // namespace tavelune::feed
