/*
 * Walks the room's storage owners and keeps pointers to those that call themselves vaults.
 */
#include "inventory/storage.h"

#include "engine/runtime/world.h"

std::vector<StorageOwner*> Vaults() {
  std::vector<StorageOwner*> vaults;
  TheWorld().ForEachInstanceOf<StorageOwner>([&](StorageOwner& owner) {
    if (owner.IsVault()) vaults.push_back(&owner);
  });
  return vaults;
}
