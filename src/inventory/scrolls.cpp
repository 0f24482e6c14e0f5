/*
 * Casts the scrolls and the repair kit round the local player. UseScroll settles whatever could
 * refuse the cast, spends the scroll, leaves an objScrollRunes and then branches on the item for
 * the effect. Area effects gather their targets with Near, which returns a finished list, so a
 * target can be destroyed without upsetting the walk over the world. The runes then animate and
 * remove themselves with no further help.
 */
#include "inventory/scrolls.h"

#include <optional>
#include <vector>

#include "assets/art/effects.h"
#include "assets/sound/effects.h"
#include "combat/livestock.h"
#include "combat/objFireball.h"
#include "content/content_registry.h"
#include "content/item_ids.h"
#include "content/structure.h"
#include "core/box_gap.h"
#include "core/easing.h"
#include "engine/audio/audio.h"
#include "engine/graphics/draw.h"
#include "engine/runtime/kind.h"
#include "engine/runtime/queries.h"
#include "engine/runtime/random.h"
#include "engine/runtime/world.h"
#include "inventory/food.h"
#include "objects/creatures/parEnemy.h"
#include "objects/placed/parHerb.h"
#include "objects/placed/parObject.h"
#include "objects/placed/parSpecialObject.h"
#include "objects/placed/parStructure.h"
#include "objects/player_find.h"
#include "objects/rewards.h"
#include "player/objPlayer.h"
#include "resources/objBigResSpawner.h"
#include "resources/objStarfallSpawner.h"
#include "ui/effects/objDissolveKill.h"
#include "world/game_world.h"
#include "world/world_control.h"

TILLWICK_KIND(objScrollRunes, {.sprite = sprScrollRunes});

namespace {

// Reaches are measured from the player's box to the other's box, not between centres, so a large
// structure counts as soon as its nearest edge is close enough.
constexpr double kScrollReach = 192;
constexpr double kRepairReach = 128;
constexpr double kBuilderBoost = 60 * 60;
constexpr int kFirstModStructure = 92;
constexpr int kFireballs = 45;
constexpr int kStarTries = 1000;
constexpr Color kRepairTint{0, 255, 0};

Color RuneTint(Item scroll) {
  switch (scroll) {
    case Item::SageScroll: return Color::FromNumber(16711680);
    case Item::BuilderScroll: return Color::FromNumber(255);
    case Item::DruidScroll: return Color::FromNumber(32768);
    case Item::WizardScroll:
    case Item::MinerScroll: return Color::FromNumber(16711935);
    case Item::DemonScroll: return Color::FromNumber(255);
    case Item::StarScroll: return Color::FromNumber(65535);
    default: return colors::kWhite;
  }
}

double GapTo(const Instance& player, const Instance& other) {
  return BoxGap(player.BoundingBox(), other.BoundingBox());
}

// Everything of `kind` whose box lies within `reach` of the player's.
template <class T>
std::vector<T*> Near(const Instance& player, double reach) {
  // The list is complete before the caller acts on it. Creating or destroying instances inside
  // ForEach would change the set being walked.
  std::vector<T*> found;
  TheWorld().ForEach<T>([&](T& thing) {
    if (GapTo(player, thing) <= reach) found.push_back(&thing);
  });
  return found;
}

// The machines a builder's scroll speeds: mod structures always; of the game's own, only the working
// kinds that are built rather than placed, and never bridges, vaults or braziers.
bool TakesBuilderBoost(const parStructure& structure) {
  const std::string_view name = structure.KindName();
  // The three names are tested before the number, so they are turned down whatever structure id
  // they carry.
  if (name == "objBridge" || name == "objVault" || name == "objBrazier") return false;
  if (structure.structure >= kFirstModStructure) return true;
  const ContentRegistry* content = GameContent();
  // Without a registry or a record for the id the answer is no. Ids from kFirstModStructure up
  // never get this far and need no record.
  const StructureRecord* record = content ? StructureGet(*content, structure.structure) : nullptr;
  return record && record->type == StructureType::Base && !record->placeable;
}

// The order matters: noDrops is set before the destruction so that the thing leaves no loot, and
// the dissolve and the position are taken while it still exists. If the chosen animal's kind is
// not found, the thing vanishes with nothing in its place.
void TurnIntoLivestock(GameObject& thing) {
  thing.noDrops = true;
  DissolveKill(thing);
  const double atX = thing.x;
  const double atY = thing.y;
  DestroyInstance(thing);
  if (const KindId animal = FindKind(Choose({"objCow", "objSheep", "objChicken"}))) {
    TheWorld().Create(animal, atX, atY);
  }
}

// Turns objects, herbs and four kinds of enemy into livestock. All the targets are collected
// before the first is turned, so an animal made by this cast cannot become a target of it.
// Structures, special objects and the two giant beets are spared.
void Wizardry(const objPlayer& player) {
  std::vector<GameObject*> turned;
  for (parObject* object : Near<parObject>(player, kScrollReach)) {
    const std::string_view name = object->KindName();
    if (name == "objGiantBeet" || name == "objGiantBeetSmaller") continue;
    if (object->Is<parSpecialObject>() || object->Is<parStructure>()) continue;
    turned.push_back(object);
  }
  for (parHerb* herb : Near<parHerb>(player, kScrollReach)) turned.push_back(herb);
  for (parEnemy* enemy : Near<parEnemy>(player, kScrollReach)) {
    const std::string_view name = enemy->KindName();
    // Enemies are picked by exact kind name, so a new kind of enemy is left alone until it is
    // named here.
    if (name == "objBoar" || name == "objSlime" || name == "objSkeleton" || name == "objDemon") {
      turned.push_back(enemy);
    }
  }
  for (GameObject* thing : turned) TurnIntoLivestock(*thing);
}

// A dry point near the player for the star scroll's star; none when a thousand draws all fall in the
// sea, as far out on the water they would.
std::optional<Vec2> StarLanding(const objPlayer& player) {
  const GameWorld& island = TheGameWorld();
  for (int tries = 0; tries < kStarTries; ++tries) {
    // Each axis is drawn on its own, up to 128 pixels either way, so the star may land as far as
    // about 181 pixels off, at a corner of the square.
    const double atX = player.x - double(IRandomRange(-128, 128));
    const double atY = player.y - double(IRandomRange(-128, 128));
    if (!island.terrain.WaterCollision(atX, atY)) return Vec2{atX, atY};
  }
  return std::nullopt;
}

}  // namespace

bool UseScroll(int item) {
  objPlayer* player = LocalPlayer();
  if (!player) return false;
  const Item scroll = Item(item);
  // With no land in reach for its star the star scroll stays in the bag.
  const std::optional<Vec2> star = scroll == Item::StarScroll ? StarLanding(*player) : std::nullopt;
  if (scroll == Item::StarScroll && !star) return false;
  // The last point at which the cast can be refused. Beyond it the scroll is spent and the answer
  // is true, even if the effect finds nothing in reach.
  if (!UseConsume(item)) return false;
  if (Ref<objScrollRunes> runes = Create<objScrollRunes>(player->x, player->y, player->depth + 1)) {
    runes->tint = RuneTint(scroll);
  }
  switch (scroll) {
    // Grants 5 to 15 percent of the current cap: with an xpCap of 200, between 10 and 30.
    case Item::SageScroll: GainXp(*player, player->xpCap * RandomRange(5, 15) / 100, true); break;
    case Item::BuilderScroll:
      for (parStructure* structure : Near<parStructure>(*player, kScrollReach)) {
        if (TakesBuilderBoost(*structure)) structure->builderScroll = kBuilderBoost;
      }
      break;
    case Item::DruidScroll:
    case Item::MinerScroll: {
      // Rounds down to the corner of the land the player stands on, so the spawner gets the same
      // spot from anywhere on that land. floor also rounds negative coordinates down, where a cast
      // to int would round them towards zero.
      const double landX = std::floor(player->x / kLandSize) * kLandSize;
      const double landY = std::floor(player->y / kLandSize) * kLandSize;
      if (Ref<objBigResSpawner> spawner = Create<objBigResSpawner>(landX, landY)) {
        spawner->type = scroll == Item::DruidScroll ? objBigResSpawner::kPlants : objBigResSpawner::kRocks;
      }
      break;
    }
    case Item::WizardScroll: Wizardry(*player); break;
    case Item::DemonScroll:
      for (int i = 0; i < kFireballs; ++i) {
        if (Ref<objFireball> fireball = Create<objFireball>(player->x, player->y)) {
          fireball->owner = Ref<Instance>(*player);
          // 45 fireballs over 360 degrees are 8 degrees apart, running 0, 8, 16 and on to 352, so
          // the ring closes without a doubled shot.
          fireball->fireDirection = i * 360.0 / kFireballs;
        }
      }
      break;
    // The star is certain to hold a point here, because a star scroll without one was refused
    // before it was spent.
    case Item::StarScroll: Create<objStarfallSpawner>(star->x, star->y); break;
    default: break;
  }
  return true;
}

// Unlike UseScroll, this does not call UseConsume; it only reports success, and does so even when
// no structure is in reach.
bool UseRepairKit(int) {
  SoundPlay(sndDroidActivate, {.pitch = CosmeticRange(0.5, 0.75)});
  const objPlayer* player = LocalPlayer();
  if (!player) return true;
  for (parStructure* structure : Near<parStructure>(*player, kRepairReach)) {
    structure->hp = structure->hpMax;
    structure->animTime = 0;
    structure->flash = 8;
    structure->blend = kRepairTint;
  }
  return true;
}

// The ring starts at scale zero for OnStep to spring open, and the screen overlay is set to white
// at a quarter strength for the flash.
void objScrollRunes::OnCreate() {
  SoundPlay(sndScrollUse, {.pitch = CosmeticRange(0.9, 1.1)});
  counter = 0;
  xscale = yscale = 0;
  if (WorldControl* control = TheWorldControl()) {
    control->overlayAlpha = 0.25;
    control->overlayColor = 0xFFFFFF;
  }
}

void objScrollRunes::OnStep() {
  // From full alpha, 0.05 a step ends the ring after about twenty steps. The spring below is set
  // for 60, so only its opening third is seen.
  alpha -= 0.05;
  if (alpha <= 0) {
    DestroyInstance(*this);
    return;
  }
  counter = std::min(counter + 1, 100.0);
  xscale = yscale = ElasticEaseOutShortcut(0, 0.85, counter, 60);
  angle += 5;
}

void objScrollRunes::OnDraw() {
  // Additive blending makes the runes glow over what lies beneath. It has to be put back
  // afterwards, or whatever is drawn next would be added too.
  SetBlendMode(BlendMode::Add);
  DrawSpriteExt(sprScrollRunes, 0, x, y, xscale, yscale, angle, tint, alpha);
  SetBlendMode(BlendMode::Normal);
}
