/*
 * Wraps libpq calls so that a statement either yields an owned result or throws. Parameters carry
 * their own bytes, a null marker and a format flag; the executor lays them out in the parallel
 * arrays libpq expects. Results come back in text form, and the readers convert each cell from
 * there.
 */
#include "cloud/pg_session.hpp"

#include <libpq-fe.h>

#include <cstdlib>

namespace tavelune::cloud::pg {

namespace {

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::string first_line(const char* message) {
  std::string text = message ? message : "";
  if (const auto end = text.find('\n'); end != std::string::npos) text.resize(end);
  return text.empty() ? "unknown error" : text;
}

Param text(std::string_view value) { return {std::string(value), false}; }
Param integer(std::int64_t value) { return {std::to_string(value), false}; }
// Sent in binary format because a digest may hold zero bytes, which would end a text parameter
// early.
Param bytes(const KeyDigest& digest) {
  return {std::string(reinterpret_cast<const char*>(digest.data()), digest.size()), true};
}
Param maybe_text(const std::optional<std::string>& value) { return value ? text(*value) : Param{}; }

Result::Result(pg_result* result) : result_(result, &PQclear) {}

int Result::rows() const { return PQntuples(result_.get()); }

bool Result::is_null(int row, int column) const {
  return PQgetisnull(result_.get(), row, column) != 0;
}

std::string Result::text(int row, int column) const {
  return std::string(PQgetvalue(result_.get(), row, column),
                     static_cast<std::size_t>(PQgetlength(result_.get(), row, column)));
}

// libpq gives an empty string for NULL, on which stoll throws, so a column that may be NULL needs
// is_null() first.
std::int64_t Result::integer(int row, int column) const {
  return std::stoll(PQgetvalue(result_.get(), row, column));
}

KeyDigest Result::digest(int row, int column) const {
  KeyDigest out{};
  const std::string hex = text(row, column);
  // A digest takes 66 characters: "\x" and 64 hex digits, where "a7" becomes 10 * 16 + 7 = 167.
  // Any other shape, NULL included, yields an all-zero digest instead of an exception.
  if (hex.size() != 2 + 2 * out.size() || !hex.starts_with("\\x")) return out;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const int high = hex_digit(hex[2 + 2 * i]);
    const int low = hex_digit(hex[3 + 2 * i]);
    if (high < 0 || low < 0) return KeyDigest{};
    out[i] = static_cast<std::uint8_t>(high * 16 + low);
  }
  return out;
}

// For statements that report no row count libpq returns an empty string, which atoi turns into 0.
int Result::changed() const { return std::atoi(PQcmdTuples(result_.get())); }

Result Session::exec(const char* sql, const std::vector<Param>& params) {
  std::vector<const char*> values;
  std::vector<int> lengths;
  std::vector<int> formats;
  for (const auto& param : params) {
    // These pointers refer into `params`, which outlives the call; nothing is copied.
    values.push_back(param.value ? param.value->data() : nullptr);
    lengths.push_back(param.value ? static_cast<int>(param.value->size()) : 0);
    formats.push_back(param.binary ? 1 : 0);
  }
  // Without parameters, the simple protocol: a migration step holds several statements.
  Result result(params.empty() ? PQexec(conn_, sql)
                               : PQexecParams(conn_, sql, static_cast<int>(params.size()), nullptr,
                                              values.data(), lengths.data(), formats.data(), 0));
  const auto status = PQresultStatus(result.raw());
  if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) return result;
  // The connection is checked before the statement's own error, so that callers can tell a broken
  // link, worth a reconnection, from a statement the server rejected.
  if (PQstatus(conn_) != CONNECTION_OK) throw ConnectionLost(first_line(PQerrorMessage(conn_)));
  throw std::runtime_error(first_line(PQresultErrorMessage(result.raw())));
}

}  // namespace tavelune::cloud::pg
