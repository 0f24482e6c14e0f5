#pragma once

#include <algorithm>
#include <array>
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

struct Holdings {
  // Only slots 0 to inventorySize - 1 are ever read or written; the rest stay empty.
  std::array<InventorySlot, kInventorySlots> inventory{};
  int inventorySize = kInventoryStartSize;
  std::span<InventorySlot> Usable() {
    return {inventory.data(), static_cast<std::size_t>(std::clamp(inventorySize, 0, kInventorySlots))};
  }
  // Coins are a counter, never a slot; a gain of n coins adds n x coinGain.
  double coins = 0;
  double coinGain = 1;

  // The derived toolbar and what it is derived from; see toolbar.h.
  std::vector<int> toolbar;
  std::vector<int> toolbarGearWhitelist;
  bool toolbarLocked = false;
  int toolSelected = 0;

  // Stamina. `eat` is the level a meal is still raising energy to; at most 0 while nothing is pending.
  double energy = 100;
  double energyMax = 100;
  double eat = -1;
};

// The player's side of the inventory.
class ItemCarrier {
 public:
  virtual ~ItemCarrier() = default;
  virtual Holdings& Carried() = 0;
  // The worn item of a gear category, kNoItem when nothing of it is worn.
  virtual int WornGear(int category) const = 0;
  virtual bool HasSkill(Skill skill) const = 0;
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
// The local player's holdings, or nullptr.
Holdings* LocalHoldings();
// The local player instance itself, for its position and hit points.
parEntity* LocalPlayer();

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
