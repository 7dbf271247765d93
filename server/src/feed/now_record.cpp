/*
 * Derives from the kept state the small record that other programs read, and from that record the
 * plain text of the lines on air. now_record builds the parts with one helper each; now_text works
 * on the finished record, not on the state, so both forms agree. The helpers read through small
 * accessors that accept a null parent and treat a missing or wrongly typed field as absent, so
 * lookups chain without checks in between.
 */
#include "feed/now_record.hpp"

#include <array>
#include <optional>
#include <string_view>
#include <utility>

namespace tavelune::feed {

namespace {

// The French label of each section, for slides whose own label is empty (as the stage display
// shows them).
constexpr std::array<std::pair<std::string_view, std::string_view>, 11> kSectionLabels{{
    {"verse", "Couplet"},
    {"chorus", "Refrain"},
    {"prechorus", "Pré-refrain"},
    {"bridge", "Pont"},
    {"tag", "Tag"},
    {"intro", "Intro"},
    {"outro", "Final"},
    {"scripture", "Verset"},
    {"announcement", "Annonce"},
    {"countdown", "Compte à rebours"},
    {"blank", "Vide"},
}};

// A null parent gives null, so calls can nest: the lookup of "timer" in "stage" is null when
// either level is missing or is no object. The pointer points into the parent and holds only while
// that stays alive and unchanged.
const json::object* object_at(const json::object* parent, std::string_view key) {
  if (!parent) return nullptr;
  const auto* value = parent->if_contains(key);
  return value && value->is_object() ? &value->get_object() : nullptr;
}

// An empty string comes back as an empty view, not as nullopt, so callers that treat both alike
// test for it. The view borrows the parent's characters.
std::optional<std::string_view> text_at(const json::object* parent, std::string_view key) {
  if (!parent) return std::nullopt;
  const auto* value = parent->if_contains(key);
  if (!value || !value->is_string()) return std::nullopt;
  return std::string_view(value->get_string());
}

// A present, non-empty text, else JSON null.
json::value text_or_null(const json::object* parent, std::string_view key) {
  const auto text = text_at(parent, key);
  if (!text || text->empty()) return nullptr;
  return json::string(*text);
}

// Beyond this a number is no whole number a page can write exactly (JavaScript's safe integers),
// and sums of two such times stay far within 64 bits.
constexpr std::int64_t kMaxWholeNumber = 9'000'000'000'000'000;

std::optional<std::int64_t> integer_at(const json::object* parent, std::string_view key) {
  if (!parent) return std::nullopt;
  const auto* value = parent->if_contains(key);
  if (!value) return std::nullopt;
  std::optional<std::int64_t> whole;
  if (value->is_int64()) whole = value->get_int64();
  if (value->is_uint64() && value->get_uint64() <= kMaxWholeNumber)
    whole = static_cast<std::int64_t>(value->get_uint64());
  // Pages write numbers as JavaScript does: a whole number may arrive as a double.
  if (value->is_double()) {
    // The range is checked before the cast, because converting a double that does not fit is
    // undefined. NaN fails both comparisons and stays absent; a fraction is cut toward zero, so
    // 12.9 gives 12.
    const double d = value->get_double();
    if (d >= -static_cast<double>(kMaxWholeNumber) && d <= static_cast<double>(kMaxWholeNumber))
      whole = static_cast<std::int64_t>(d);
  }
  // The int64 branch took its value unchecked, so the bounds are applied here.
  if (!whole || *whole < -kMaxWholeNumber || *whole > kMaxWholeNumber) return std::nullopt;
  return whole;
}

bool flag_at(const json::object* parent, std::string_view key) {
  if (!parent) return false;
  const auto* value = parent->if_contains(key);
  return value && value->is_bool() && value->get_bool();
}

// Entries that are not strings are dropped and empty strings kept. next_record and now_text rely
// on this when they call get_string on each element.
json::array lines_of(const json::object* text) {
  json::array lines;
  if (!text) return lines;
  const auto* value = text->if_contains("lines");
  if (!value || !value->is_array()) return lines;
  for (const auto& line : value->get_array())
    if (line.is_string()) lines.push_back(line);
  return lines;
}

json::object text_record(const json::object* text) {
  return json::object{{"lines", lines_of(text)},
                      {"reference", text_or_null(text, "reference")},
                      {"version", text_or_null(text, "version")}};
}

// Tries the slide's own label, then its section's, and ends with an empty string, not null, for an
// unknown section. An empty label with section "chorus" gives "Refrain".
json::value slide_label(const json::object* slide) {
  if (const auto label = text_at(slide, "label"); label && !label->empty())
    return json::string(*label);
  if (const auto section = text_at(slide, "section"))
    for (const auto& [name, label] : kSectionLabels)
      if (name == *section) return json::string(label);
  return json::string();
}

// The main text's fields are lifted to the top level of the slide, where now_text looks for
// "lines"; the secondary text stays a nested object or null. A slide without text still gets an
// empty "lines" array.
json::object slide_record(const json::object& slide) {
  const auto* text = object_at(&slide, "text");
  const auto* secondary = object_at(&slide, "secondary");
  json::object record{{"kind", text_or_null(&slide, "kind")},
                      {"section", text_or_null(&slide, "section")},
                      {"label", slide_label(&slide)},
                      {"title", text_or_null(&slide, "title")}};
  json::object main = text_record(text);
  record["lines"] = std::move(main["lines"]);
  record["reference"] = std::move(main["reference"]);
  record["version"] = std::move(main["version"]);
  record["secondary"] = secondary ? json::value(text_record(secondary)) : json::value(nullptr);
  return record;
}

json::value next_record(const json::object* next) {
  if (!next) return nullptr;
  json::value first_line = nullptr;
  // Blank lines are passed over: "" followed by "Amen" gives "Amen". If no line has text,
  // firstLine stays null.
  for (const auto& line : lines_of(object_at(next, "text")))
    if (!line.get_string().empty()) {
      first_line = line;
      break;
    }
  return json::object{{"label", slide_label(next)}, {"firstLine", std::move(first_line)}};
}

json::object timer_record(const json::object* timer) {
  const auto started_at = integer_at(timer, "startedAt");
  // A timer counts as running only with a usable start, so a reader that sees running as true
  // finds a number in startedAt.
  const bool running = flag_at(timer, "running") && started_at.has_value();
  return json::object{{"running", running},
                      {"startedAt", running ? json::value(*started_at) : json::value(nullptr)},
                      {"elapsedMs", integer_at(timer, "elapsedMs").value_or(0)}};
}

// "HH:MM" on a 24-hour clock, as a countdown to a time of day holds it.
bool is_clock_time(std::string_view text) {
  const auto digit = [&](std::size_t at) { return text[at] >= '0' && text[at] <= '9'; };
  // The length is tested first, since digit indexes the text unchecked.
  if (text.size() != 5 || text[2] != ':' || !digit(0) || !digit(1) || !digit(3) || !digit(4))
    return false;
  const int hours = (text[0] - '0') * 10 + (text[1] - '0');
  // "23:59" passes; "24:00" fails on the hours and "12:60" on the tens digit of the minutes.
  return hours < 24 && text[3] < '6';
}

json::value countdown_record(const json::object* program, const json::object& state) {
  // A null program or an absent kind gives an empty optional, which differs from "countdown", so
  // program is not null past this line.
  if (text_at(program, "kind") != "countdown") return nullptr;
  const std::int64_t started_at = integer_at(&state, "programAt").value_or(0);
  // A countdown to a time of day ends by each reader's own clock and time zone, which the relay
  // does not know: it gives the time, not a length or an end.
  if (const auto until = text_at(program, "countdownUntil"); until && is_clock_time(*until))
    return json::object{{"seconds", nullptr},
                        {"startedAt", started_at},
                        {"endsAt", nullptr},
                        {"until", json::string(*until)}};
  const auto seconds = integer_at(program, "countdownSec");
  if (!seconds || *seconds <= 0) return nullptr;
  // With programAt 1000 and countdownSec 300 the end is 301000. Even at the bounds integer_at
  // allows, 9e15 * 1000 + 9e15 stays below the 64-bit maximum of about 9.22e18.
  return json::object{{"seconds", *seconds},
                      {"startedAt", started_at},
                      {"endsAt", started_at + *seconds * 1000},
                      {"until", nullptr}};
}

// Who wrote the song, where the state carries it: on the live item, or on the slide.
json::value credits_record(const json::object* item, const json::object* program) {
  // The first credits object found is used whole: fields missing from the item's are not filled in
  // from the slide's.
  const auto* credits = object_at(item, "credits");
  if (!credits) credits = object_at(program, "credits");
  if (!credits) return nullptr;
  json::array authors;
  if (const auto* list = credits->if_contains("authors"); list && list->is_array())
    for (const auto& author : list->get_array()) {
      std::optional<std::string_view> name;
      if (author.is_string()) name = std::string_view(author.get_string());
      if (author.is_object()) name = text_at(&author.get_object(), "name");
      if (name && !name->empty()) authors.emplace_back(*name);
    }
  json::value ccli = text_or_null(credits, "ccli");
  // A number is turned into text, so readers get ccli as a string or null, whichever way the state
  // holds it.
  if (const auto number = integer_at(credits, "ccli"); number && ccli.is_null())
    ccli = json::string(std::to_string(*number));
  json::value copyright = text_or_null(credits, "copyright");
  if (authors.empty() && ccli.is_null() && copyright.is_null()) return nullptr;
  return json::object{
      {"authors", std::move(authors)}, {"copyright", std::move(copyright)}, {"ccli", ccli}};
}

}  // namespace

// With a null state the lookups all give null: item, slide, next, countdown and credits are null,
// both flags false and the timer stopped at 0.
json::object now_record(const json::object* state) {
  const auto* program = object_at(state, "program");
  const auto* item = object_at(state, "item");
  json::value item_record = nullptr;
  // The item is on air only while one of its slides is; after "clear" the state keeps it for
  // the remotes' lists, but nothing is shown.
  if (program) {
    json::value kind = text_or_null(item, "kind");
    if (kind.is_null()) kind = text_or_null(program, "kind");
    item_record = json::object{{"title", item ? text_or_null(item, "title") : json::value(nullptr)},
                               {"kind", std::move(kind)}};
  }
  return json::object{
      {"version", kNowRecordVersion},
      {"item", std::move(item_record)},
      {"slide", program ? json::value(slide_record(*program)) : json::value(nullptr)},
      {"next", program ? next_record(object_at(state, "next")) : json::value(nullptr)},
      {"blackout", flag_at(state, "blackout")},
      {"logo", flag_at(state, "logo")},
      {"timer", timer_record(object_at(object_at(state, "stage"), "timer"))},
      {"countdown", state ? countdown_record(program, *state) : json::value(nullptr)},
      {"credits", program ? credits_record(item, program) : json::value(nullptr)},
  };
}

std::string now_text(const json::object& record) {
  if (flag_at(&record, "blackout") || flag_at(&record, "logo")) return {};
  std::string text;
  for (const auto& line : lines_of(object_at(&record, "slide"))) {
    // The separator goes in only once there is text: "A" and "B" become two lines with no newline
    // at the end, and empty lines before the first text add nothing.
    if (!text.empty()) text += '\n';
    text += line.get_string();
  }
  return text;
}

}  // namespace tavelune::feed
