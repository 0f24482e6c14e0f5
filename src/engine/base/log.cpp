/*
 * Writes lines to standard error and passes every one, hidden debug lines included, to the
 * listeners in the order they were added. A LogListener owns its entry through the id and removes
 * it when destroyed.
 */
#include "engine/base/log.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

struct Listening {
  int id = 0;
  std::function<void(LogLevel, std::string_view)> listener;
};

// Built on first use, so it exists even for logging during static initialisation.
std::vector<Listening>& Listeners() {
  static std::vector<Listening> listeners;
  return listeners;
}

void RemoveListener(int id) {
  auto& listeners = Listeners();
  std::erase_if(listeners, [id](const Listening& listening) { return listening.id == id; });
}

}  // namespace

void Log(LogLevel level, std::string_view line) {
  static const bool showDebug = std::getenv("TILLWICK_DEBUG") != nullptr;
  // Indexed by LogLevel, so the order must match the enumeration.
  static constexpr const char* kPrefixes[] = {"", "warning: ", "error: "};
  if (level != LogLevel::Debug || showDebug) {
    std::fprintf(stderr, "%s%.*s\n", kPrefixes[static_cast<int>(level)], static_cast<int>(line.size()),
                 line.data());
  }
  // A copy, so that a listener may stop listening while it is told.
  const std::vector<Listening> listeners = Listeners();
  for (const auto& listening : listeners) listening.listener(level, line);
}

LogListener AddLogListener(std::function<void(LogLevel, std::string_view)> listener) {
  static int lastId = 0;
  // Ids start at 1, as 0 marks a handle that owns nothing.
  Listeners().push_back({++lastId, std::move(listener)});
  return LogListener(lastId);
}

LogListener& LogListener::operator=(LogListener&& other) noexcept {
  if (this != &other) {
    if (id_) RemoveListener(id_);
    // Zeroing the source keeps its destructor from removing the entry just taken over.
    id_ = std::exchange(other.id_, 0);
  }
  return *this;
}

LogListener::~LogListener() {
  if (id_) RemoveListener(id_);
}
