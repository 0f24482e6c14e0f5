/*
 * Fills a market stall with priced offers when it is created and again each time the shared
 * restock clock runs out. Both go through the restock event, which shuffles the candidate ids,
 * takes as many from the front as the skill allows and works out each stock from its price. The
 * clock is a single number in the game state, so the stalls renew together, though each draws its
 * own offers. The screen lowers an offer's count as units are bought, and the stall's next step
 * removes an item that has sold out.
 */
#include "inventory/stores/objMarket.h"

#include <algorithm>
#include <cmath>

#include "assets/art/structures.h"
#include "assets/sound/effects.h"
#include "content/content_registry.h"
#include "content/structure.h"
#include "core/easing.h"
#include "core/game_state.h"
#include "core/localization.h"
#include "core/sound_throttle.h"
#include "engine/audio/audio.h"
#include "engine/runtime/random.h"
#include "engine/runtime/world.h"
#include "frontend/game_mode.h"
#include "inventory/stores/market_screen.h"
#include "objects/placed/parStructure.h"
#include "objects/player_find.h"
#include "player/objPlayer.h"
#include "player/progress_queries.h"
#include "player/skills.h"
#include "ui/effects/objDodgeSfx.h"
#include "world/instance_registry.h"
#include "world/world_control.h"

TILLWICK_KIND(objMarket, {.parent = "parStructure", .sprite = sprMarket});

namespace {

constexpr double kSeeThroughAlpha = 0.5;
constexpr double kSeeThroughStep = 0.08;
constexpr Color kRestockYellow{255, 255, 0};

constexpr Item kNeverOffered[] = {
    Item::Coin,           Item::CoalAlt,      Item::SteelAlt,  Item::Transmutation,   Item::CosmicSteel,
    Item::VoidSteel,      Item::VoidRose,     Item::KrakenEye, Item::VoidPortal,      Item::StarFragment,
    Item::SpiritOrb,      Item::LegendaryGem, Item::Heart,     Item::StaminaVessel,   Item::SigilFlame,
    Item::SigilDestroyer, Item::SigilStar,    Item::OnyxRelic, Item::NuclearFuelCell, Item::NuclearMachinery,
    Item::AtomicBomb,     Item::SigilToxic,   Item::Signpost};
// Relics and rare fish belong to the islands' secrets; a single island has no such places.
constexpr Item kRelics[] = {Item::Fossil,      Item::Sphynx,  Item::Kapala,     Item::FrozenRelic,
                            Item::DinoEgg,     Item::Anchor,  Item::SunkenAnkh, Item::SkeletonFish,
                            Item::FrozenSquid, Item::LavaEel, Item::GoldenEgg};
// An item with a higher id is never a candidate, whatever its record says.
constexpr int kLastOfferable = 318;

template <std::size_t N>
bool Listed(const Item (&list)[N], int item) {
  return std::ranges::any_of(list, [&](Item listed) { return ToId(listed) == item; });
}

}  // namespace

std::vector<int> MarketCandidates(bool singleIsland) {
  std::vector<int> candidates;
  for (int item = 0; item <= kLastOfferable; ++item) {
    // Ids without a record are gaps in the table and are passed over.
    const ItemRecord* record = GameItem(item);
    if (!record || record->type == ItemType::Gear || Listed(kNeverOffered, item)) continue;
    if (!singleIsland && Listed(kRelics, item)) continue;
    if (singleIsland && item == ToId(Item::Landfill)) continue;
    candidates.push_back(item);
  }
  return candidates;
}

// An item worth 7 at factor 2 costs 14, or with the bargain skill 14 - 2.1 = 11.9, rounded up to
// 12. A worth of 0 comes out as price 0, which MarketStock tests for.
int MarketPrice(double value, double factor, bool bargain) {
  double price = value * factor;
  if (bargain) price -= price * 15 / 100;
  // A price a hair above a whole coin from rounding (2.2 x 100 less 15 %) is that coin.
  return static_cast<int>(std::ceil(price - 1e-5));
}

// A mod may make an item worth nothing; such an offer is free and comes as a single unit.
int MarketStock(int price) { return price > 0 ? static_cast<int>(std::ceil(300.0 / price)) : 1; }

void objMarket::OnCreate() {
  parStructure::OnCreate();
  hitSounds = {sndHitWood1, sndHitWood2};
  // The slot's own default for lock is kNoItem, but here lock is a price, so empty offers are
  // written with 0.
  slot.fill({.item = kNoItem, .count = 0, .lock = 0});
  // Set after the parent's OnCreate, so these values replace whatever it left in the two fields.
  hp = hpMax = BuildingHitPoints();
  selectionSize = 4;
  usable = true;
  crafted = true;
  facing = 1;
  structure = ToId(Structure::Market);
  imageSpeed = 0;
  // A new stall takes the same path as a restock, so it has offers from the start without waiting
  // for the clock.
  OnUserEvent(kMarketRestockEvent);
}

void objMarket::OnUserEvent(int number) {
  if (number != kMarketRestockEvent) {
    parStructure::OnUserEvent(number);
    return;
  }
  std::vector<int> candidates = MarketCandidates(IsSingleIsland());
  // The whole list is shuffled and read from the front, so one stall never offers the same item
  // twice.
  Shuffle(candidates);
  // The skills are read at each restock, so one learned in between changes the stall only from the
  // next restock on.
  maxSlots = HasSkill(Skill::Supply) ? 6 : 3;
  const bool bargain = HasSkill(Skill::Bargain);
  for (int i = 0; i < kStorageSlots; ++i) {
    StorageSlot& offer = slot[static_cast<std::size_t>(i)];
    // The loop covers all nine slots, not just those in use, so nothing from an earlier restock is
    // left behind. The second test covers a list shorter than the slots.
    if (i >= maxSlots || i >= static_cast<int>(candidates.size())) {
      offer = {.item = kNoItem, .count = 0, .lock = 0};
      continue;
    }
    const int item = candidates[static_cast<std::size_t>(i)];
    const ItemRecord* record = GameItem(item);
    // The factor is drawn afresh for each offer and the stock follows from the result: at a price
    // of 40 it is 300 / 40 = 7.5, so 8 units.
    const int price = MarketPrice(record ? record->value : 0, RandomRange(1.8, 3), bargain);
    offer = {.item = item, .count = MarketStock(price), .lock = price};
  }
}

void objMarket::OnStep() {
  parStructure::OnStep();
  if (!Exists()) return;
  // A sold-out offer leaves the stall.
  for (StorageSlot& offer : Used()) {
    // Without an item the slot draws as empty and Buy refuses it until the next restock.
    if (offer.count <= 0) offer.item = kNoItem;
  }
  const objPlayer* player = LocalPlayer();
  // The player counts as behind the stall within a box reaching 38 up from its origin, 33 to the
  // left and 30 to the right.
  const bool behind =
      player && player->x >= x - 33 && player->x <= x + 30 && player->y >= y - 38 && player->y <= y;
  alpha = Approach(alpha, behind ? kSeeThroughAlpha : 1, kSeeThroughStep);
}

void objMarket::OnHit() { HitAndKnock(); }

void objMarket::OnUse() {
  if (objPlayer* player = LocalPlayer()) {
    // Clears the player's motion so that it does not carry on under the open screen.
    player->h = 0;
    player->v = 0;
  }
  SoundPlay(sndUseStructure, {.pitch = CosmeticRange(0.9, 1.1)});
  // Either player may trade at any market at any time: the offers are each machine's own.
  const WorldControl* control = TheWorldControl();
  Ref<objMarketInventory> screen = Create<objMarketInventory>(x, y, control ? control->depth - 1 : depth);
  // The screen reaches the offers through its owner; without one it would close itself on its
  // first step.
  if (screen) screen->owner = Ref<Instance>(*this);
}

void MarketRestockTick() {
  const KindId market = KindOf<objMarket>();
  const int markets = TrueInstanceNumber(market);
  // With no market standing the clock keeps its value and goes on from there once one is built.
  if (markets <= 0) return;
  double& restock = TheGame().marketRestock;
  if (restock > 0) {
    restock -= 1;
    if (HasSkill(Skill::Supply)) restock -= 0.5;
    // With both bonuses a tick takes off 1 + 0.5 + 0.3 = 1.8, so the full 36000 runs out in 20000
    // ticks. The value may end a little below zero, which the test above allows for.
    if (HasGear(Item::MerchantMedallion)) restock -= 0.3;
    return;
  }
  restock = kMarketRestockFrames;
  for (int i = 0; i < markets; ++i) {
    auto* stall = dynamic_cast<objMarket*>(TrueInstanceFind(market, i));
    if (!stall) continue;
    if (Ref<objDodgeSfx> text = Create<objDodgeSfx>(stall->x + 4, stall->y, stall->depth - 4)) {
      text->txt = Localize("effectRestock");
      text->blend = kRestockYellow;
    }
    stall->blend = kRestockYellow;
    stall->OnUserEvent(kMarketRestockEvent);
  }
}
