#include "inventory/item_use.h"

#include "content/content_registry.h"
#include "engine/base/log.h"
#include "mods/mod_scope.h"

namespace {

struct ItemUseState {
  const ContentRegistry* registry = nullptr;
  ModItemUse modRunner;
};

ItemUseState& State() {
  static ItemUseState state;
  return state;
}

}  // namespace

void SetItemUseRegistry(const ContentRegistry* registry) { State().registry = registry; }

void SetModItemUse(ModItemUse runner) { State().modRunner = std::move(runner); }

bool UseItem(int item) {
  ItemUseState& state = State();
  if (!state.registry) return false;
  const ItemRecord* record = ItemGet(*state.registry, item);
  if (!record || record->onUse.Empty()) return false;
  const ScriptRef<ItemUseFunction>& use = record->onUse;
  if (!use.IsMod()) return use.game(item);
  if (!state.modRunner) {
    LogWarning("item {} is used by {} of mod {}, which is not loaded", item, use.modFunction, use.modOwner);
    return false;
  }
  ModCallScope scope(use.modOwner);
  return state.modRunner(use.modOwner, use.modFunction, item);
}
