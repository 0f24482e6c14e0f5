#include "mods/mod_events.h"

namespace {

ModEventListener& Listener() {
  static ModEventListener listener;
  return listener;
}

}  // namespace

void ModEventFire(std::string_view name, std::initializer_list<ModEventValue> values) {
  if (!Listener()) return;
  Listener()(name, std::vector<ModEventValue>(values));
}

void ModEventFire(std::string_view name, const std::vector<ModEventValue>& values) {
  if (!Listener()) return;
  Listener()(name, values);
}

void SetModEventListener(ModEventListener listener) { Listener() = std::move(listener); }
