/*
 * Holds the one listener for mod events, passes fired events to it, and keeps the flag tested by
 * firing sites in step with it.
 */
#include "mods/mod_events.h"

namespace {

ModEventListener& Listener() {
  static ModEventListener listener;
  return listener;
}

}  // namespace

namespace mod_events {

void Deliver(std::string_view name, std::initializer_list<ModEventValue> values) {
  if (Listener()) Listener()(name, std::vector<ModEventValue>(values));
}

void Deliver(std::string_view name, const std::vector<ModEventValue>& values) {
  if (Listener()) Listener()(name, values);
}

}  // namespace mod_events

void SetModEventListener(ModEventListener listener) {
  Listener() = std::move(listener);
  // An empty std::function converts to false, so clearing the listener also stops firings.
  mod_events::listening = static_cast<bool>(Listener());
}
