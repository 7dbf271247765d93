// Statements on a libpq connection, shared by the room store and the bus between instances:
// parameters bound (never spliced into the text), results read by row and column.
#pragma once

#include "cloud/keys.hpp"

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

struct pg_conn;
struct pg_result;

namespace tavelune::cloud::pg {

// The connection broke during a statement.
class ConnectionLost : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The first line of a libpq message (they end with a line break, details follow).
std::string first_line(const char* message);

struct Param {
  std::optional<std::string> value;  // nothing: NULL
  bool binary = false;
};

Param text(std::string_view value);
Param integer(std::int64_t value);
Param bytes(const KeyDigest& digest);
Param maybe_text(const std::optional<std::string>& value);

class Result {
 public:
  explicit Result(pg_result* result);

  int rows() const;
  bool is_null(int row, int column) const;
  std::string text(int row, int column) const;
  std::int64_t integer(int row, int column) const;
  // A BYTEA column in its text form, "\x" and hex digits.
  KeyDigest digest(int row, int column) const;
  pg_result* raw() const { return result_.get(); }
  // The rows an INSERT, UPDATE or DELETE changed.
  int changed() const;

 private:
  std::unique_ptr<pg_result, void (*)(pg_result*)> result_;
};

class Session {
 public:
  explicit Session(pg_conn* conn) : conn_(conn) {}

  // Throws ConnectionLost when the connection broke, std::runtime_error for any other failure.
  Result exec(const char* sql, const std::vector<Param>& params = {});
  pg_conn* connection() const { return conn_; }

 private:
  pg_conn* conn_;
};

}  // namespace tavelune::cloud::pg
