#include "inventory/storage.h"

#include "engine/runtime/world.h"

std::vector<StorageOwner*> Vaults() {
  std::vector<StorageOwner*> vaults;
  TheWorld().ForEachInstance([&](Instance& instance) {
    if (!instance.Exists()) return;
    if (auto* owner = dynamic_cast<StorageOwner*>(&instance); owner && owner->IsVault())
      vaults.push_back(owner);
  });
  return vaults;
}
