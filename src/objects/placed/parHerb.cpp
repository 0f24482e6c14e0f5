#include "objects/placed/parHerb.h"

#include <algorithm>
#include <cmath>

#include "assets/art/ui.h"
#include "assets/sound/effects.h"
#include "content/gear.h"
#include "core/easing.h"
#include "engine/audio/audio.h"
#include "engine/graphics/draw.h"
#include "engine/graphics/sprite.h"
#include "engine/runtime/queries.h"
#include "engine/runtime/random.h"
#include "engine/runtime/world.h"
#include "inventory/drop_item.h"
#include "net/session/objNetManager.h"
#include "net/session/roles.h"
#include "objects/kill_bonus.h"
#include "objects/player_find.h"
#include "objects/rewards.h"
#include "objects/solid_grid.h"
#include "objects/world_flags.h"
#include "player/objPlayer.h"
#include "player/progress_queries.h"
#include "player/selection.h"
#include "ui/effects/objCircle.h"
#include "ui/effects/objDissolveKill.h"
#include "ui/effects/objSmallWhiteCircle.h"
#include "world/dirt.h"
#include "world/instance_registry.h"
#include "world/world_control.h"

TILLWICK_KIND(parHerb, {.parent = "parZOZavObject"});

namespace {

constexpr double kFirstRipeFrame = 2;
constexpr double kFlashFrames = 8;
constexpr double kGatheringBonus = 0.25;
constexpr double kForagingFactor = 1.5;
constexpr double kGreedyCoinChance = 75;
constexpr double kSwaySpeed = 0.1;
// How far the top dips for each pixel it leans.
constexpr double kSwayDip = 0.05;
constexpr Color kPoisonGreen = Color::FromNumber(32768);

// A green bubble rising off a poisoned plant; plants only show their poison.
void PoisonBubble(const parHerb& plant) {
  Ref<objSmallWhiteCircle> bubble =
      SingleCircleSpawn(plant.x + RandomRange(-6, 6), plant.y + RandomRange(-6, 4), plant.depth);
  bubble->SetMotion(90 + RandomRange(-60, 60), RandomRange(0.2, 0.6));
  bubble->colorOne = kPoisonGreen;
  bubble->maxScale = RandomRange(3, 6);
}

}  // namespace

void parHerb::OnCreate() {
  parZOZavObject::OnCreate();
  hp = hpMax = 1;
  hpWhite = 0;
  xp = 1;
  grows = false;
  growthRate = growthTimer = 0;
  imageSpeed = 0;
  imageIndex = double(IRandom(std::max(ImageNumber(), 1) - 1));
  facing = Choose({-1.0, 1.0});
  flash = kFlashFrames;
  TrueInstanceInit(*this);
  if (!TheWorldFlags().loading) SolidInit(*this);
  // Soil with a plant on it does not crumble.
  if (const int soil = DirtAt(x, y); soil != kNoDirt) DirtHoldDespawn(soil);
}

bool parHerb::Harvestable() const { return !(grows && imageIndex < kFirstRipeFrame); }

void parHerb::OnHit() {
  if (!visible || !Harvestable()) return;
  if (WorldControl* control = TheWorldControl()) control->shake = Choose({-0.2, 0.2});
  flash = kFlashFrames;
  hpWhite = hp;
  hp -= PlayerDamage();
  // The obliterator takes a ripe plant whoever swung.
  if (HasGear(Item::Obliterator)) hp = 0;
  checkAndSetInstanceDamage(*this, hp, PlayerDamage(), -1);
  CircleSpawnPreset(*this);
  if (HasBuff(Buff::Greedy) && Random(100) < kGreedyCoinChance) {
    DropItem(*this, Item::Coin, 1, {.collectAtOnce = killedByPlayer <= 0 && HasSkill(Skill::Automation)});
    SoundPlay(sndCoinSpawn, {.pitch = CosmeticRange(0.9, 1.1)});
  }
}

void parHerb::OnBeginStep() { DustEntityStep(dustParticles); }

void parHerb::OnStep() {
  // A client's copy waits for the host's word on its death.
  if (isClient() && hp < 1) hp = 1;
  if (hpMax > 0 && hp < 0.95 * hpMax) hpWhite = Approach(hpWhite, 0, hpMax / 50);
  if (hp <= 0) {
    DestroyInstance(*this);
    return;
  }
  if (flash > 0) flash -= 1;
  Sway();
  depth = -y + 1;
}

// Now and then the top sways, swinging back with half the reach each time; never while the player
// stands in the plant.
void parHerb::Sway() {
  swayTimer -= 1;
  const objPlayer* player = LocalPlayer();
  const bool trodden = player && PlaceMeeting(*this, x, y, player->Kind());
  if (swayTimer <= 0 && xVar <= 0 && !trodden) {
    swayTimer = CosmeticRange(5, 30);
    const double reach = CosmeticRange(0.5, 2);
    xset = reach;
    yset = kSwayDip * reach;
  }
  if (xVar == xset) xset *= -0.5;
}

void parHerb::OnEndStep() {
  xVar = Approach(xVar, xset, kSwaySpeed);
  yVar = Approach(yVar, yset, kSwaySpeed);
  blend = MergeColor(blend, colors::kWhite, 0.05);
  if (poison > 0) PoisonBubble(*this);
}

void parHerb::OnDraw() {
  const objPlayer* player = LocalPlayer();
  const SpriteId sprite = Sprite();
  if (!player || !sprite) return;
  DustEntityDraw(dustParticles);
  // The cursor over the plant aimed at, when the tool in hand does something to it: water for a crop
  // still growing, the pickaxe or the obliterator for one that is ripe or never grows.
  if (GetSelectionData(0) == Id()) {
    const int held = player->HeldItem();
    const int pickaxe = static_cast<int>(Gear::Pickaxe);
    const bool striking =
        held != kNoItem &&
        (held == ToId(Item::Obliterator) ||
         (pickaxe < static_cast<int>(player->gearCurrent.size()) && held == player->gearCurrent[pickaxe]));
    const bool watering = held == ToId(Item::BottledWater);
    if ((watering && !Harvestable()) || (striking && Harvestable()))
      DrawSprite(sprCursor1x1, player->imageIndex, x, y);
  }
  // The plant bends from its foot: the bottom corners stay, the top ones follow the sway.
  // A young plant may be drawn smaller; it shrinks towards its origin.
  const SpriteInfo& info = GetSprite(sprite);
  const double left = x - info.originX * xscale;
  const double right = left + info.width * xscale;
  const double top = y - info.originY * yscale;
  const double bottom = top + info.height * yscale;
  const auto shape = [&](Color color, double shown) {
    const Corner corners[4] = {{{left + xVar, top + yVar}, color, shown},
                               {{right + xVar, top + yVar}, color, shown},
                               {{right, bottom}, color, shown},
                               {{left, bottom}, color, shown}};
    DrawSpriteCorners(sprite, imageIndex, corners);
  };
  shape(blend, alpha);
  if (flash > 0) {
    SetFlatColor(colors::kWhite);
    shape(colors::kWhite, flash / 5);
    SetFlatColor(std::nullopt);
  }
}

// Full experience for the player's harvest, half rounded up for any other death; a gatherer gets a
// quarter more on top, rounded up.
void parHerb::OnDestroy() {
  parZOZavObject::OnDestroy();
  if (noDrops) return;
  // A plant gives way softly: a short buzz, a little punch of zoom and no shake.
  PadRumble(1, 1);
  if (WorldControl* control = TheWorldControl()) control->hitZoom = -0.05;
  DissolveKill(*this);
  if (xp > 0) {
    const double earned = HasBuff(Buff::Foraging) ? xp * kForagingFactor : xp;
    const double bonus = HasSkill(Skill::Gathering) ? std::ceil(earned * kGatheringBonus) : 0;
    GainXp(*this, killedByPlayer > 0 ? earned + bonus : std::ceil((earned + bonus) / 2));
  }
  if (killedByPlayer > 0) KillBonuses(*this, true);
}

void parHerb::OnCleanUp() {
  SolidClean(*this);
  TrueInstanceCleanup(*this);
  // The soil it leaves starts its two minutes again, unless something is planted there first.
  if (const int soil = DirtAt(x, y); soil != kNoDirt) DirtStartDespawn(soil);
}
