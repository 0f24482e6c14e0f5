/*
 * Picks the reward of a big chest by walking a table of accessories against what the player wears.
 * Two lists come out of the walk: every accessory whose category is empty, and the part of them
 * whose condition holds this time. The choice is made from the second list with orbs mixed in, and
 * the first is the reserve when an orb can no longer be afforded. CurrentTreasureFacts reads the
 * world for the overload that takes no facts.
 */
#include "resources/treasure.h"

#include <cstddef>

#include "content/gear.h"
#include "content/item_ids.h"
#include "core/game_state.h"
#include "engine/runtime/kind.h"
#include "engine/runtime/random.h"
#include "player/objPlayer.h"
#include "resources/yield.h"
#include "world/current_lands.h"
#include "world/instance_registry.h"

namespace {

enum class Condition { Always, Percent75, Percent50, Bow, Grave50, Grave75, FishTrap75, Lands75 };

// The category decides whether the row is still wanted and the item is what gets handed out, so
// another item worn in the same category also rules the row out.
struct AccessoryRow {
  Gear category;
  Item item;
  Condition condition;
};

constexpr AccessoryRow kAccessories[] = {
    {Gear::Glasses, Item::Glasses, Condition::Always},
    {Gear::TopHat, Item::TopHat, Condition::Always},
    {Gear::Lantern, Item::Lantern, Condition::Always},
    {Gear::Shield, Item::Shield, Condition::Percent75},
    {Gear::Quiver, Item::Quiver, Condition::Bow},
    {Gear::VampireWings, Item::VampireWings, Condition::Percent50},
    {Gear::Halo, Item::Halo, Condition::Grave50},
    {Gear::SkeletonMask, Item::SkeletonMask, Condition::Grave75},
    {Gear::FishNet, Item::FishNet, Condition::FishTrap75},
    {Gear::LunarMedallion, Item::LunarMedallion, Condition::Lands75},
    {Gear::MerchantMedallion, Item::MerchantMedallion, Condition::Lands75},
};

// The quiver is offered to archers, and to everyone once the chests are running out.
constexpr int kQuiverWithoutBowFrom = 35;
constexpr int kMedallionLands = 12;
constexpr int kOrbsFrom = 3;
constexpr int kMostOrbs = 5;

// A negative id becomes a huge index in the cast and fails the bounds test like a category past
// the end of a short list: both read as not worn.
bool Worn(const TreasureFacts& facts, Gear category) {
  const auto index = static_cast<std::size_t>(ToId(category));
  return index < facts.gearCurrent.size() && facts.gearCurrent[index] != kNoItem;
}

bool Offered(const TreasureFacts& facts, Condition condition) {
  switch (condition) {
    case Condition::Always: return true;
    case Condition::Percent75: return Chance(75);
    case Condition::Percent50: return Chance(50);
    case Condition::Bow: return Worn(facts, Gear::Bow) || facts.chestsOpened >= kQuiverWithoutBowFrom;
    case Condition::Grave50: return facts.graveExists && Chance(50);
    case Condition::Grave75: return facts.graveExists && Chance(75);
    case Condition::FishTrap75: return facts.fishTrapExists && Chance(75);
    case Condition::Lands75: return facts.landsOwned >= kMedallionLands && Chance(75);
  }
  return false;
}

template <class T>
T PickOne(const std::vector<T>& pool) {
  // IRandom includes its upper bound, hence the size less one. The pool must not be empty.
  return pool[static_cast<std::size_t>(IRandom(static_cast<int>(pool.size()) - 1))];
}

}  // namespace

int GetRandomTreasure(const TreasureFacts& facts) {
  std::vector<int> draw;
  std::vector<int> safe;
  for (const AccessoryRow& row : kAccessories) {
    if (Worn(facts, row.category)) continue;
    // Listed before the condition is rolled, so a missing accessory counts here even when this
    // chest does not offer it.
    safe.push_back(ToId(row.item));
    if (Offered(facts, row.condition)) draw.push_back(ToId(row.item));
  }
  // From the third opened chest on, 0 to 5 orbs join the draw. With 5 accessories offered and 5
  // orbs added, an orb comes up half the time.
  if (facts.chestsOpened >= kOrbsFrom)
    draw.insert(draw.end(), static_cast<std::size_t>(IRandom(kMostOrbs)), ToId(Item::SpiritOrb));
  int choice = draw.empty() ? ToId(Item::SpiritOrb) : PickOne(draw);
  // Fewer chests left than accessories missing: an orb would leave one of them out of reach for good.
  const int chestsLeft = kBigChestsInGame - facts.chestsOpened;
  // With 40 chests opened 6 are left, so an orb is swapped when 7 accessories are missing and kept
  // when 6 are. The swap ignores the conditions: a halo can come without any grave.
  if (choice == ToId(Item::SpiritOrb) && !safe.empty() && static_cast<int>(safe.size()) > chestsLeft)
    choice = PickOne(safe);
  return choice;
}

TreasureFacts CurrentTreasureFacts() {
  TreasureFacts facts;
  // Without a local player the list stays empty and each category counts as free.
  if (const objPlayer* player = LocalPlayer()) facts.gearCurrent = player->gearCurrent;
  facts.chestsOpened = TheGame().treasureChestsOpened;
  const KindId grave = FindKind("objGrave");
  const KindId fishTrap = FindKind("objFishTrap");
  facts.graveExists = grave && TrueInstanceExists(grave);
  facts.fishTrapExists = fishTrap && TrueInstanceExists(fishTrap);
  facts.landsOwned = GetLandsOwned();
  return facts;
}

int GetRandomTreasure() { return GetRandomTreasure(CurrentTreasureFacts()); }
