#pragma once

#include <algorithm>
#include <array>
#include <optional>
#include <span>
#include <vector>

#include "content/item_ids.h"
#include "content/skill_ids.h"

class parEntity;

// What the local player carries and the parts of the player that items act on. The player kind
// owns a Holdings and implements ItemCarrier; the inventory reaches it through the local player, so the
// grid lives and dies with the player instance.

// An empty slot reads kNoItem, as the save and the mods see it.
inline constexpr int kInventorySlots = 40;
inline constexpr int kInventoryStartSize = 16;

struct InventorySlot {
  int item = kNoItem;
  int count = 0;
  friend bool operator==(const InventorySlot&, const InventorySlot&) = default;
};

// What the inventory keeps on the player that nothing else of the player reads: the grid and what the
// toolbar is derived from. The player holds one as a field.
struct CarriedItems {
  std::array<InventorySlot, kInventorySlots> inventory{};
  // The gear categories whose worn item leads the toolbar.
  std::vector<int> toolbarGearWhitelist;
  // While set, only forced rebuilds change the toolbar.
  bool toolbarLocked = false;
};

// The player's item state as the inventory sees it: references into the player's own fields, made
// afresh by each call of ItemCarrier::Carried.
struct Holdings {
  std::array<InventorySlot, kInventorySlots>& inventory;
  // Only slots 0 to inventorySize - 1 are ever read or written; the rest stay empty.
  int& inventorySize;
  // Coins are a counter, never a slot; a gain of n coins adds n x coinGain.
  double& coins;
  double& coinGain;
  // The derived toolbar (see toolbar.h) and the index of its selected entry.
  std::vector<int>& toolbar;
  std::vector<int>& toolbarGearWhitelist;
  bool& toolbarLocked;
  int& toolSelected;
  // Stamina. `eat` is the level a meal is still raising energy to; at most 0 while nothing is pending.
  double& energy;
  double& energyMax;
  double& eat;

  std::span<InventorySlot> Usable() const {
    return {inventory.data(), static_cast<std::size_t>(std::clamp(inventorySize, 0, kInventorySlots))};
  }
};

// The player's side of the inventory.
class ItemCarrier {
 public:
  virtual ~ItemCarrier() = default;
  virtual Holdings Carried() = 0;
  // The worn item of a gear category, kNoItem when nothing of it is worn.
  virtual int WornGear(int category) const = 0;
  // Whether the buff's timer runs; the stronger shrine buffs count for the potion buffs they contain.
  virtual bool HasBuff(int buff) const = 0;
  // Shows the announcement of a new buff; closing it starts the buff.
  virtual void AnnounceBuff(int buff) = 0;
  // The player's reaction to a changed toolbar selection: wraps it, plays the switch and tells the HUD.
  virtual void OnToolSwitch() = 0;
  // Makes `item` the worn item of its gear category; the item pop-up calls it.
  virtual void Wear(int category, int item) = 0;
  // Opens the screen where a spirit orb is spent.
  virtual void OpenSpiritOrbScreen() = 0;
};

// The local player as an item carrier; nullptr when there is no player or it carries nothing.
ItemCarrier* LocalCarrier();
// The local player's holdings; none without a player that carries items.
std::optional<Holdings> LocalHoldings();

// The buffs that items read or grant.
namespace buffs {
inline constexpr int kThunderbound = 0;
inline constexpr int kGlittery = 1;
inline constexpr int kLucky = 2;
inline constexpr int kWise = 3;
inline constexpr int kEnraged = 4;
inline constexpr int kGreedy = 5;
inline constexpr int kVenomous = 6;
inline constexpr int kDragonheart = 7;
inline constexpr int kHoarder = 13;
inline constexpr int kMerchant = 20;
}  // namespace buffs
