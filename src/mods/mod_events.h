#pragma once

#include <functional>
#include <initializer_list>
#include <string_view>
#include <vector>

// Named game events passed to mods ("OnStructureInteract", "OnResourceSpawn"...). A mod sees only the
// values, in order; the labels name them for the reader. An instance travels as its id.
struct ModEventValue {
  std::string_view label;
  double value = 0;
};

using ModEventListener = std::function<void(std::string_view name, const std::vector<ModEventValue>& values)>;

// Fires `name` to every loaded mod; with none loaded it does nothing.
void ModEventFire(std::string_view name, std::initializer_list<ModEventValue> values);
// The same for a list made at run time, such as the ground items of one drop.
void ModEventFire(std::string_view name, const std::vector<ModEventValue>& values);
// The mod system listens here while mods are loaded, and stops with an empty listener.
void SetModEventListener(ModEventListener listener);
