/*
 * Turns the destruction of a dig spot into its reward. DigUpSpotAt destroys the first spot found
 * under a point, and OnDestroy then branches on puzzle: a plain spot drops sand and the item from
 * DigSpotSecondItem, while a puzzle spot checks whether it was the last one left. Creation and
 * clean-up enter and remove the spot in the instance registry that this check walks.
 */
#include "resources/objDigSpot.h"

#include <cmath>
#include <vector>

#include "assets/art/resources.h"
#include "assets/sound/effects.h"
#include "engine/audio/audio.h"
#include "engine/runtime/queries.h"
#include "engine/runtime/random.h"
#include "engine/runtime/world.h"
#include "frontend/game_mode.h"
#include "inventory/drop_item.h"
#include "net/session/roles.h"
#include "objects/creatures/parEntity.h"
#include "objects/player_find.h"
#include "player/feats.h"
#include "player/progress_queries.h"
#include "resources/objTreasureChest.h"
#include "resources/yield.h"
#include "world/current_lands.h"
#include "world/instance_registry.h"

TILLWICK_KIND(objDigSpot, {.sprite = sprDigSpot});

namespace {

constexpr double kBehind = 12;

Item PickOf(std::initializer_list<Item> items) { return Choose(items); }

}  // namespace

Vec2 PuzzleChestPlace(double x, double y) {
  // The chest's place depends only on the land, not on the cell dug: three quarters across it and
  // 34 pixels below its top edge.
  return {std::floor(x / kLandSize) * kLandSize + kLandSize * 0.75,
          std::floor(y / kLandSize) * kLandSize + 34};
}

int DigSpotSecondItem(const DigLootFacts& facts, bool* relicRolled) {
  Item item = PickOf({Item::Bone, Item::Bone, Item::Coin, Item::Arrow});
  // A gem replaces the first pick at 10 percent, 20 with the lucky buff, 40 with prospecting and
  // 50 with both.
  if (Chance(10 + (facts.lucky ? 10 : 0) + (facts.prospecting ? 30 : 0)))
    item = PickOf({Item::Emerald, Item::Ruby, Item::Amethyst, Item::Topaz});
  if (relicRolled) *relicRolled = false;
  // The void has its own relic, at 10 or 15 percent, and returns before the biome relics, so
  // relicRolled stays false there.
  if (facts.voidZone) {
    if (Chance(10 + (facts.prospecting ? 5 : 0))) item = Item::OnyxRelic;
    return ToId(item);
  }
  if (!Chance(1 + (facts.prospecting ? 1 : 0))) return ToId(item);
  if (relicRolled) *relicRolled = true;
  if (facts.singleIsland)
    return ToId(PickOf({Item::Fossil, Item::Sphynx, Item::Kapala, Item::FrozenRelic, Item::DinoEgg}));
  if (facts.landsOwned < 4) return ToId(item);
  switch (static_cast<Biome>(facts.biome)) {
    case Biome::Grass: return ToId(Item::Fossil);
    case Biome::Desert: return ToId(Item::Sphynx);
    case Biome::Graveyard: return ToId(Item::Kapala);
    case Biome::Snow: return ToId(Item::FrozenRelic);
    case Biome::Volcano: return ToId(Item::DinoEgg);
    default: return ToId(item);
  }
}

bool DigUpSpotAt(double x, double y) {
  std::vector<Instance*> spots;
  CollisionPointList(x, y, KindOf<objDigSpot>(), false, nullptr, spots, false);
  if (spots.empty()) return false;
  DestroyInstance(*spots.front());
  return true;
}

void objDigSpot::OnCreate() {
  TrueInstanceInit(*this);
  imageSpeed = 0;
  imageIndex = static_cast<double>(IRandom(1));
  depth = -y + kBehind;
}

void objDigSpot::OnStep() {
  visible = !puzzle;
  depth = -y + kBehind;
}

void objDigSpot::OnDestroy() {
  if (puzzle) {
    CheckPuzzle();
  } else {
    DropLoot();
  }
}

void objDigSpot::OnCleanUp() { TrueInstanceCleanup(*this); }

void objDigSpot::DropLoot() {
  // One count, a roll of 1 or 2 run through the yield chain and rounded, serves both the sand and
  // the second item; at zero nothing drops and the feats stay untouched.
  const double count = std::round(YieldCount(*this, static_cast<double>(IRandomRange(1, 2))));
  const int n = static_cast<int>(count);
  if (n <= 0) return;
  DropOptions options;
  if (const parEntity* player = PlayerFind(0)) options.landing = Vec2{player->x, player->y};
  const DigLootFacts facts{.lucky = HasBuff(Buff::Lucky),
                           .prospecting = HasSkill(Skill::Prospecting),
                           .voidZone = IsVoidZone(),
                           .singleIsland = IsSingleIsland(),
                           .landsOwned = GetLandsOwned(),
                           .biome = static_cast<int>(GetBiome(x, y))};
  bool rare = false;
  const int second = DigSpotSecondItem(facts, &rare);
  DropItem(*this, Item::Sand, n, options);
  DropItem(*this, static_cast<Item>(second), n, options);
  // The digging feats: fifty dug spots, and one rare find.
  FeatAdd(44, 2);
  if (rare) FeatSet(25, 100);
}

void objDigSpot::CheckPuzzle() {
  const KindId kind = KindOf<objDigSpot>();
  const int count = TrueInstanceNumber(kind);
  for (int i = 0; i < count; ++i) {
    auto* other = dynamic_cast<objDigSpot*>(TrueInstanceFind(kind, i));
    // This spot may still be in the registry while OnDestroy runs, so it is skipped; another
    // puzzle spot left in the ground ends the check.
    if (other && other != this && other->puzzle) return;
  }
  // A connected client that is not the host makes no chest, yet still plays the sound and the
  // camera kick.
  if (isNotConnect() || isHost()) {
    const Vec2 place = PuzzleChestPlace(x, y);
    Create<objTreasureChest>(place.x, place.y);
  }
  SoundPlay(sndSecretFound);
  CameraKick(1, -0.15, 0.35);
}
