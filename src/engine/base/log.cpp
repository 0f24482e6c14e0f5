#include "engine/base/log.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

std::vector<std::function<void(LogLevel, std::string_view)>>& Listeners() {
  static std::vector<std::function<void(LogLevel, std::string_view)>> listeners;
  return listeners;
}

}  // namespace

void Log(LogLevel level, std::string_view line) {
  static const bool showDebug = std::getenv("TILLWICK_DEBUG") != nullptr;
  static constexpr const char* kPrefixes[] = {"", "warning: ", "error: "};
  if (level != LogLevel::Debug || showDebug) {
    std::fprintf(stderr, "%s%.*s\n", kPrefixes[static_cast<int>(level)], static_cast<int>(line.size()),
                 line.data());
  }
  for (const auto& listener : Listeners()) listener(level, line);
}

void AddLogListener(std::function<void(LogLevel, std::string_view)> listener) {
  Listeners().push_back(std::move(listener));
}
