/*
 * Keeps one record of the mod whose code is running; each ModCallScope moves the previous record
 * into itself and its destructor puts it back, so scopes must end in reverse order.
 */
#include "mods/mod_scope.h"

namespace {

struct RunningMod {
  bool inside = false;
  std::string id;
};

RunningMod& Running() {
  static RunningMod running;
  return running;
}

}  // namespace

bool InsideMod() { return Running().inside; }

std::string_view RunningModId() {
  // The view points into the shared record, so it holds only until a scope opens or closes.
  return Running().inside ? std::string_view(Running().id) : std::string_view();
}

ModCallScope::ModCallScope(std::string modId)
    : previous_(std::move(Running().id)), wasInside_(Running().inside) {
  Running().id = std::move(modId);
  Running().inside = true;
}

ModCallScope::~ModCallScope() {
  Running().id = std::move(previous_);
  Running().inside = wasInside_;
}
