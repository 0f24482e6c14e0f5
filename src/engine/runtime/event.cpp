/*
 * Turns an event into the readable name at its enum position; a value outside the table gets the
 * plain word "event" instead of reading past the end.
 */
#include "engine/runtime/event.h"

#include <array>

std::string_view EventName(Event event) {
  // Entries stand in enum order: Event::Alarm has value 5, so it reads the sixth name, "alarm".
  // Event::Count is 22 and falls through to "event".
  static constexpr std::array<std::string_view, static_cast<int>(Event::Count)> kNames = {
      "create",     "destroy",    "clean-up", "async",     "begin step", "alarm",
      "input",      "step",       "path end", "collision", "end step",   "animation end",
      "draw begin", "draw",       "draw end", "post-draw", "GUI begin",  "GUI",
      "GUI end",    "room start", "room end", "user event"};
  const int index = static_cast<int>(event);
  return index >= 0 && index < static_cast<int>(kNames.size()) ? kNames[index] : "event";
}
