#pragma once

#include <functional>

#include "engine/base/format.h"

enum class LogLevel { Debug, Warning, Error };

// Warnings and errors go to standard error; debug lines do too when TILLWICK_DEBUG is set.
void Log(LogLevel level, std::string_view line);

// Shows every later line, of any level, to `listener` as well.
void AddLogListener(std::function<void(LogLevel, std::string_view)> listener);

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
