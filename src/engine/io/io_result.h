#pragma once

#include <optional>
#include <string>
#include <utility>

// The outcome of a file, data or buffer operation: either it worked, or it says in plain words why not.
// Failures are values, never exceptions, so that a mod or a save can go on and tell the player.
struct IoStatus {
  std::string error;

  static IoStatus Fail(std::string text) { return {text.empty() ? "failed" : std::move(text)}; }
  bool Ok() const { return error.empty(); }
  explicit operator bool() const { return Ok(); }
};

// A value, or the reason there is none.
template <class T>
struct IoResult {
  std::optional<T> value;
  std::string error;

  IoResult() = default;
  IoResult(T result) : value(std::move(result)) {}
  static IoResult Fail(std::string text) {
    IoResult result;
    result.error = std::move(text);
    if (result.error.empty()) result.error = "failed";
    return result;
  }
  bool Ok() const { return value.has_value(); }
  explicit operator bool() const { return Ok(); }
  T& operator*() { return *value; }
  const T& operator*() const { return *value; }
  T* operator->() { return &*value; }
  const T* operator->() const { return &*value; }
};
