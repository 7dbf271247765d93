// A value or an error text: what every fallible shell operation returns.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace tavelune::shell {

struct Error {
  std::string message;
};

template <class T>
class [[nodiscard]] Result {
 public:
  Result(T value) : state_(std::move(value)) {}      // NOLINT(google-explicit-constructor)
  Result(Error error) : state_(std::move(error)) {}  // NOLINT(google-explicit-constructor)

  // Index 0 is the T alternative, so true means a value is held.
  explicit operator bool() const { return state_.index() == 0; }
  T& value() & { return std::get<0>(state_); }
  const T& value() const& { return std::get<0>(state_); }
  // Lets a temporary Result hand its value over by move.
  T&& value() && { return std::get<0>(std::move(state_)); }
  T& operator*() & { return value(); }
  const T& operator*() const& { return value(); }
  T* operator->() { return &value(); }
  const T* operator->() const { return &value(); }
  // Call on a failed result: std::get throws std::bad_variant_access when a value is held.
  const std::string& error() const { return std::get<1>(state_).message; }

 private:
  std::variant<T, Error> state_;
};

template <>
class [[nodiscard]] Result<void> {
 public:
  Result() = default;
  Result(Error error) : error_(std::move(error)) {}  // NOLINT(google-explicit-constructor)

  explicit operator bool() const { return !error_; }
  // Valid after a failure only, as there is no check here: dereferencing an empty optional is
  // undefined.
  const std::string& error() const { return error_->message; }

 private:
  std::optional<Error> error_;
};

// Gives an Error, which converts to whatever Result the calling function returns.
inline Error fail(std::string message) { return Error{std::move(message)}; }

}  // namespace tavelune::shell
