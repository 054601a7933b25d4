#pragma once

#include <cassert>
#include <string>
#include <utility>
#include <variant>

namespace engine {

/// The error half of a Result: one human-readable line saying what is wrong,
/// naming the file where there is one.
struct Error {
  std::string message;
};

/// A value or an Error. Readers of outside data return it so that the caller
/// learns about a failure (and can say why) instead of getting a silent default;
/// dropping one unread is a compile error.
template <class T>
class [[nodiscard]] Result {
 public:
  Result(T value) : state_(std::move(value)) {}      // NOLINT: implicit by design
  Result(Error error) : state_(std::move(error)) {}  // NOLINT: implicit by design

  bool ok() const { return std::holds_alternative<T>(state_); }
  explicit operator bool() const { return ok(); }

  T& value() & {
    assert(ok());
    return std::get<T>(state_);
  }
  const T& value() const& {
    assert(ok());
    return std::get<T>(state_);
  }
  T&& value() && {
    assert(ok());
    return std::get<T>(std::move(state_));
  }
  T* operator->() { return &value(); }
  const T* operator->() const { return &value(); }
  T& operator*() & { return value(); }
  const T& operator*() const& { return value(); }

  /// The error text; empty when the result holds a value.
  const std::string& error() const {
    static const std::string none;
    return ok() ? none : std::get<Error>(state_).message;
  }

 private:
  std::variant<T, Error> state_;
};

/// Result of an operation that yields nothing but may fail.
struct Done {};
using Status = Result<Done>;

}  // namespace engine
