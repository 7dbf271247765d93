// What is on air, as other software reads it (GET /api/now): a small record derived from the
// kept LiveState, with a stable shape of its own, so that captioning screens, stream text sources
// and follow pages need neither the whole state nor its inner vocabulary. Pure: no sockets.
#pragma once

#include <boost/json.hpp>

#include <cstdint>
#include <string>

namespace tavelune::feed {

namespace json = boost::json;

// Raised only when a field changes meaning or goes away; new fields may appear without it.
inline constexpr std::int64_t kNowRecordVersion = 1;

// The record for `state`, the kept state (null before any state exists). Fields of the wrong type
// in the state count as absent: the state comes from a page, the record goes to other programs.
json::object now_record(const json::object* state);

// The lines on air, one per line of text, for tools that read a text address: empty while
// nothing is on air, and while the screens are veiled (blackout, logo), as the stream shows
// nothing then.
std::string now_text(const json::object& record);

}  // namespace tavelune::feed
