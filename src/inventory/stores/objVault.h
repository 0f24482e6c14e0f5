#pragma once

#include <cstdint>
#include <vector>

#include "inventory/storage.h"
#include "objects/placed/parStructure.h"

// The vault: a built chest of two by two cells that keeps a few stacks beside the bag, six slots or nine
// with the architecture skill, each any count of one item. What it holds counts as the player's own:
// costs are paid from it and picked-up items of a kind it keeps go straight in. Using it opens the
// storage screen. Broken, it drops everything it held after its own materials.
class objVault : public parStructure, public StorageOwner {
 public:
  bool IsVault() const override { return true; }

  void OnCreate() override;
  void OnHit() override;
  void OnUse() override;
  // 3: its storage screen closed.
  void OnUserEvent(int number) override;
  void OnDestroy() override;
  void OnDraw() override;

  TILLWICK_FIELDS(objVault, parStructure, maxSlots)
};

// The network ids of the vaults that the partner of a two-player game has open; the session fills it
// from the partner's reports, and a vault listed here does not open.
std::vector<std::uint32_t>& NormalRepositoryUsedUUID();
