#include "inventory/storage.h"

#include "engine/runtime/world.h"
#include "inventory/stores/objVault.h"

std::vector<StorageOwner*> Vaults() {
  std::vector<StorageOwner*> vaults;
  // Only the vault's kind keeps items as a vault, so its list is walked rather than every instance.
  TheWorld().ForEachInstanceOf(KindOf<objVault>(), [&](Instance& instance) {
    if (auto* owner = dynamic_cast<StorageOwner*>(&instance); owner && owner->IsVault())
      vaults.push_back(owner);
  });
  return vaults;
}
