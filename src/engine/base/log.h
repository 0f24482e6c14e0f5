#pragma once

#include <functional>
#include <utility>

#include "engine/base/format.h"

enum class LogLevel { Debug, Warning, Error };

// Warnings and errors go to standard error; debug lines do too when TILLWICK_DEBUG is set.
void Log(LogLevel level, std::string_view line);

// While it lives, a listener is shown every later line, of any level, as well.
class LogListener {
 public:
  LogListener() = default;
  explicit LogListener(int id) : id_(id) {}
  LogListener(LogListener&& other) noexcept : id_(std::exchange(other.id_, 0)) {}
  LogListener& operator=(LogListener&& other) noexcept;
  ~LogListener();

 private:
  int id_ = 0;
};

[[nodiscard]] LogListener AddLogListener(std::function<void(LogLevel, std::string_view)> listener);

template <class... Arguments>
void LogDebug(std::string_view pattern, const Arguments&... arguments) {
  Log(LogLevel::Debug, Format(pattern, arguments...));
}

template <class... Arguments>
void LogWarning(std::string_view pattern, const Arguments&... arguments) {
  Log(LogLevel::Warning, Format(pattern, arguments...));
}

// For faults of the game itself, such as a missing text. One of these fails a drive script.
template <class... Arguments>
void LogError(std::string_view pattern, const Arguments&... arguments) {
  Log(LogLevel::Error, Format(pattern, arguments...));
}
