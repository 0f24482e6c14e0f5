#pragma once

#include <functional>
#include <initializer_list>
#include <span>
#include <string_view>
#include <vector>

// Named game events passed to mods ("OnStructureInteract", "OnResourceSpawn"...). A mod sees only the
// values, in order; the labels name them for the reader. An instance travels as its id. The handlers
// run as the instance whose event fired it (World::ActingInstance).
struct ModEventValue {
  enum class Type { Number, Text, Map, Array };
  std::string_view label;
  double value = 0;
  std::string_view text;
  std::span<const double> numbers;
  Type type = Type::Number;

  ModEventValue(std::string_view label, double value) : label(label), value(value) {}
  ModEventValue(std::string_view label, std::string_view text) : label(label), text(text), type(Type::Text) {}
  // An array of numbers, such as the ids of the ground items of one drop.
  ModEventValue(std::string_view label, std::span<const double> numbers)
      : label(label), numbers(numbers), type(Type::Array) {}
  // A map of the interpreter's container store, lent to the handlers for the time of the firing.
  static ModEventValue Map(std::string_view label, double handle) {
    ModEventValue map(label, handle);
    map.type = Type::Map;
    return map;
  }
};

// The payload of an HTTP or networking result for the world controller: a map of the interpreter's
// container store, which the mods' handlers may read while the event runs.
struct ModAsyncResult {
  double map = -1;
};

using ModEventListener = std::function<void(std::string_view name, const std::vector<ModEventValue>& values)>;

namespace mod_events {
// Whether the mod system listens: the one flag that every firing reads inline.
inline bool listening = false;
void Deliver(std::string_view name, std::initializer_list<ModEventValue> values);
void Deliver(std::string_view name, const std::vector<ModEventValue>& values);
}  // namespace mod_events

// Whether a firing would reach the mod system; a site that gathers its values first (the ground items
// of a drop) asks this before it gathers them.
inline bool ModEventsListening() { return mod_events::listening; }
// Fires `name` to every mod that listens to it. With no mod active it costs one test of one flag, in
// line at the firing site, and the values are never made.
inline void ModEventFire(std::string_view name, std::initializer_list<ModEventValue> values) {
  if (mod_events::listening) [[unlikely]]
    mod_events::Deliver(name, values);
}
// The same for a list made at run time.
inline void ModEventFire(std::string_view name, const std::vector<ModEventValue>& values) {
  if (mod_events::listening) [[unlikely]]
    mod_events::Deliver(name, values);
}
// "OnEntityInteract", as every usable creature fires it before its use: the text "entity", then the
// creature.
inline void ModEventFireEntityInteract(double instance) {
  ModEventFire("OnEntityInteract", {{"type", std::string_view("entity")}, {"inst", instance}});
}
// The mod system listens here while any mod is active, and stops with an empty listener.
void SetModEventListener(ModEventListener listener);
