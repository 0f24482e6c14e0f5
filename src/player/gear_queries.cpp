#include "player/gear_queries.h"

#include <array>
#include <span>
#include <utility>

#include "content/item_ids.h"
#include "inventory/toolbar.h"
#include "player/objPlayer.h"
#include "player/progress_queries.h"

namespace {

struct Ladder {
  Gear category;
  std::span<const Item> items;
};

constexpr Item kPickaxes[] = {Item::BasicPickaxe, Item::SlimePickaxe,   Item::GoldenPickaxe,
                              Item::SkullPickaxe, Item::CrystalPickaxe, Item::DemonPickaxe,
                              Item::VoidPickaxe,  Item::CosmicPickaxe,  Item::NuclearPickaxe};
constexpr Item kShovels[] = {Item::BasicShovel, Item::WaterShovel, Item::NomadShovel, Item::RoyalShovel,
                             Item::RoboticShovel};
constexpr Item kSwords[] = {Item::SlimeSword, Item::GoldenSword, Item::SkullSword,  Item::CrystalSword,
                            Item::DemonSword, Item::VoidSword,   Item::CosmicSword, Item::NuclearSword};
constexpr Item kBows[] = {Item::SlimeBow, Item::GoldenBow, Item::SkullBow,  Item::CrystalBow,
                          Item::DemonBow, Item::VoidBow,   Item::CosmicBow, Item::NuclearBow};
constexpr Item kThunderRods[] = {Item::ThunderRod, Item::StormRod};
constexpr Item kIceRods[] = {Item::IceRod, Item::BlizzardRod};
constexpr Item kFireRods[] = {Item::FireRod, Item::MeteorRod};
constexpr Item kNecroRods[] = {Item::NecroRod, Item::DeathRod};
constexpr Item kAmulets[] = {Item::SlimeAmulet, Item::GoldenAmulet, Item::SkullAmulet,  Item::CrystalAmulet,
                             Item::DemonAmulet, Item::VoidAmulet,   Item::CosmicAmulet, Item::NuclearAmulet};
constexpr Item kBoots[] = {Item::SlimeBoots, Item::GoldenBoots, Item::SkullBoots,  Item::CrystalBoots,
                           Item::DemonBoots, Item::VoidBoots,   Item::CosmicBoots, Item::NuclearBoots};
constexpr Item kGloves[] = {Item::SlimeGloves, Item::GoldenGloves, Item::SkullGloves,  Item::CrystalGloves,
                            Item::DemonGloves, Item::VoidGloves,   Item::CosmicGloves, Item::NuclearGloves};
constexpr Item kBooks[] = {Item::MoldyBook,      Item::SlimyTome, Item::Necronomicon, Item::GlacialScriptures,
                           Item::HellfireGlyphs, Item::VoidGuide, Item::MagnumOpus,   Item::NuclearCodex};
constexpr Item kBackpacks[] = {Item::BasicBackpack, Item::SmallBackpack, Item::MediumBackpack,
                               Item::BigBackpack,   Item::HugeBackpack,  Item::TycoonBackpack};
constexpr Item kWallets[] = {Item::BasicWallet, Item::SlimeWallet,   Item::GoldenWallet,
                             Item::SkullWallet, Item::CrystalWallet, Item::DemonWallet,
                             Item::VoidWallet,  Item::CosmicWallet,  Item::NuclearWallet};

constexpr std::array<Ladder, 14> kLadders{{
    {Gear::Pickaxe, kPickaxes},
    {Gear::Shovel, kShovels},
    {Gear::Sword, kSwords},
    {Gear::Bow, kBows},
    {Gear::ThunderRod, kThunderRods},
    {Gear::IceRod, kIceRods},
    {Gear::FireRod, kFireRods},
    {Gear::NecroRod, kNecroRods},
    {Gear::Amulet, kAmulets},
    {Gear::Boots, kBoots},
    {Gear::Gloves, kGloves},
    {Gear::Book, kBooks},
    {Gear::Backpack, kBackpacks},
    {Gear::Wallet, kWallets},
}};

// The ladder an item stands on and its rung there.
std::optional<std::pair<const Ladder*, int>> Rung(int item) {
  for (const Ladder& ladder : kLadders) {
    for (std::size_t i = 0; i < ladder.items.size(); ++i) {
      if (ToId(ladder.items[i]) == item) return std::pair{&ladder, static_cast<int>(i) + 1};
    }
  }
  return std::nullopt;
}

bool Laddered(int category) {
  for (const Ladder& ladder : kLadders) {
    if (ToId(ladder.category) == category) return true;
  }
  return false;
}

int Current(Gear category) {
  const objPlayer* player = LocalPlayer();
  return player ? player->WornGear(ToId(category)) : kNoItem;
}

// The current item of the category passes when it is `item` or better, and, for tools, is in hand.
bool AtLeast(Gear category, int item, bool inHand) {
  const int current = Current(category);
  if (current < 0 || current < item) return false;
  return !inHand || ToolSelected() == current;
}

constexpr std::pair<Item, double> kAmuletPercent[] = {
    {Item::SlimeAmulet, 25},  {Item::GoldenAmulet, 50}, {Item::SkullAmulet, 75},   {Item::CrystalAmulet, 100},
    {Item::DemonAmulet, 125}, {Item::VoidAmulet, 150},  {Item::CosmicAmulet, 175}, {Item::NuclearAmulet, 200},
};

// The game's own answers to the progress questions, from the local player.
class PlayerProgress final : public ProgressSource {
 public:
  bool HasBuff(Buff buff) const override {
    const objPlayer* player = LocalPlayer();
    if (!player) return false;
    const int id = static_cast<int>(buff);
    if (player->HasBuff(id)) return true;
    // Three buffs have a stronger twin that counts as them too, never the other way round.
    if (buff == Buff::Lucky) return player->HasBuff(static_cast<int>(Buff::Hoarder));
    if (buff == Buff::Crafting) return player->HasBuff(static_cast<int>(Buff::Industrious));
    if (buff == Buff::Wise) return player->HasBuff(static_cast<int>(Buff::Scholar));
    return false;
  }
  bool HasGear(Item item) const override { return HasGearItem(ToId(item)); }
  double AmuletCalculate(double count) const override { return AmuletBonus(count); }
};

}  // namespace

const ProgressSource& PlayerProgressSource() {
  static const PlayerProgress source;
  return source;
}

std::optional<int> GetGearProgress(int item, int category) {
  if (const auto rung = Rung(item)) return rung->second;
  if (item < 0 && Laddered(category)) return 1;
  return std::nullopt;
}

std::optional<int> GetAccessoryProgress(int item, int category) {
  if (const auto rung = Rung(item)) {
    const Gear ladder = rung->first->category;
    if (ladder == Gear::Book || ladder == Gear::Amulet || ladder == Gear::Gloves || ladder == Gear::Boots) {
      return rung->second;
    }
    // The basic backpack and wallet count as none; the rest one rung lower.
    if ((ladder == Gear::Backpack || ladder == Gear::Wallet) && rung->second > 1) return rung->second - 1;
  }
  for (const Gear accessory :
       {Gear::Book, Gear::Amulet, Gear::Backpack, Gear::Wallet, Gear::Gloves, Gear::Boots}) {
    if (ToId(accessory) == category) return 1;
  }
  return std::nullopt;
}

bool HasGearItem(int item) {
  if (const auto rung = Rung(item)) {
    switch (rung->first->category) {
      case Gear::Pickaxe: return AtLeast(Gear::Pickaxe, item, true);
      case Gear::Shovel: return AtLeast(Gear::Shovel, item, true);
      case Gear::Bow: return AtLeast(Gear::Bow, item, true);
      // Each sword's rule belongs to that sword alone.
      case Gear::Sword: return Current(Gear::Sword) == item && ToolSelected() == item;
      default: return false;
    }
  }
  if (item == ToId(Item::Obliterator)) return AtLeast(Gear::Obliterator, item, true);
  if (item == ToId(Item::FishNet)) return AtLeast(Gear::FishNet, item, false);
  if (item == ToId(Item::MerchantMedallion)) return AtLeast(Gear::MerchantMedallion, item, false);
  if (item == ToId(Item::LunarMedallion)) return AtLeast(Gear::LunarMedallion, item, false);
  return false;
}

double AmuletBonus(double count) {
  const int amulet = Current(Gear::Amulet);
  for (const auto& [item, percent] : kAmuletPercent) {
    if (ToId(item) == amulet) return count + count * percent / 100;
  }
  return count;
}
