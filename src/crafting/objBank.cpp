#include "crafting/objBank.h"

#include <algorithm>
#include <cmath>

#include "assets/art/items.h"
#include "assets/art/structures.h"
#include "assets/sound/effects.h"
#include "content/content_registry.h"
#include "content/structure.h"
#include "core/easing.h"
#include "core/game_state.h"
#include "core/sound_throttle.h"
#include "engine/audio/audio.h"
#include "engine/graphics/draw.h"
#include "engine/runtime/random.h"
#include "engine/runtime/world.h"
#include "inventory/drop_item.h"
#include "objects/placed/parStructure.h"
#include "objects/player_find.h"
#include "player/feats.h"
#include "player/objPlayer.h"
#include "player/skills.h"
#include "ui/box_draw.h"
#include "ui/draw_state.h"
#include "ui/effects/objSmallWhiteCircle.h"
#include "ui/number_text.h"

TILLWICK_KIND(objBank, {.parent = "parStructure", .sprite = sprBank});

namespace {

constexpr double kTickFrames = 20;
constexpr double kBuilderBoost = 8;
constexpr int kLabelAlarm = 1;
constexpr double kSeeThroughAlpha = 0.5;
constexpr double kSeeThroughStep = 0.08;
constexpr int kBankerFeat = 95;
constexpr double kBankerCoins = 1000000;
// The ring that pops in front of the bank as a coin is minted.
constexpr double kCoinRingScale = 12;

}  // namespace

void objBank::OnCreate() {
  parStructure::OnCreate();
  hitSounds = {sndHitRock1, sndHitRock2};
  assignDroid = true;
  hp = hpMax = BuildingHitPoints();
  selectionSize = 2;
  crafted = true;
  facing = 1;
  usable = false;
  structure = ToId(Structure::Bank);
  crafting = {kNoItem, 0};
  craftingTimer = 0;
  craftingTimerVisual = 0;
  imageSpeed = 0;
  RefreshLabel();
  // After the parent's spawn notice: a count a load restored is shown from the second frame on.
  SetAlarm(kLabelAlarm, 1);
}

void objBank::OnAlarm(int index) {
  parStructure::OnAlarm(index);
  if (index == kLabelAlarm) RefreshLabel();
}

void objBank::RefreshLabel() { craftingText = "x" + NumDisplay(std::max(crafting[1], 0)); }

void objBank::OnMachineTick() {
  const bool boosted = builderScroll > 0;
  if (boosted) builderScroll -= kTickFrames;
  if (freeze <= 0) craftingTimer += (efficiency + kBuilderBoost * boosted + droidEfficiency) * kTickFrames;
  if (craftingTimer < kCoinFrames) return;
  TheGame().bankCoins += 1;
  // The banker's feat follows every coin the banks have made, a million in all.
  if (!FeatDone(kBankerFeat)) FeatSet(kBankerFeat, std::min(100.0, 100 * TheGame().bankCoins / kBankerCoins));
  crafting[1] = std::max(crafting[1], 0) + 1;
  // What runs past the coin is not carried over.
  craftingTimer = 0;
  craftingTimerVisual = 0;
  RefreshLabel();
  animTime = 0;
  flash = 5;
  RingSpawn(x, y, depth - selectionSize * 16, kCoinRingScale);
}

void objBank::OnStep() {
  // The prompt offers itself only while coins wait, and a bank never carries the thunder rod's charge.
  usable = crafting[1] > 0;
  electrified = false;
  parStructure::OnStep();
  if (!Exists()) return;
  craftingTimerVisual += efficiency + (builderScroll > 0 ? kBuilderBoost : 0) + droidEfficiency;
  // A bank mends itself once it has not been hit for a while, without the repair skill.
  if (regenDelay <= 0 && hp < hpMax) hp = std::min(hpMax, hp + hpMax / 100);
  const objPlayer* player = LocalPlayer();
  const bool behind =
      player && player->x >= x - 14 && player->x <= x + 14 && player->y >= y - 32 && player->y <= y - 13;
  alpha = Approach(alpha, behind ? kSeeThroughAlpha : 1, kSeeThroughStep);
}

void objBank::OnHit() { HitAndKnock(); }

void objBank::OnUse() {
  if (crafting[1] <= 0) return;
  if (objPlayer* player = LocalPlayer()) {
    player->h = 0;
    player->v = 0;
  }
  SoundPlay(sndUseStructure, {.pitch = CosmeticRange(0.9, 1.1)});
  // The coins are the player's own doing: they fall on both machines of a two-player game.
  DropItem(*this, Item::Coin, crafting[1], {.forced = true});
  crafting[1] = 0;
  RefreshLabel();
}

void objBank::OnDestroy() {
  const int stored = crafting[1];
  // The store is no job: the parent must not refund it as one.
  crafting = {kNoItem, 0};
  parStructure::OnDestroy();
  if (stored > 0) DropItem(*this, Item::Coin, stored);
}

// The body with the common layers, then the coin clock: a pie of the progress to the next coin over a
// soft disc, the coin and the count.
void objBank::OnDraw() {
  parObject::OnDraw();
  const double progress = std::clamp(craftingTimerVisual / kCoinFrames, 0.0, 1.0);
  SetColor(colors::kBlack);
  SetAlpha(0.4 * alpha);
  DrawCircle(x, y - 2, 7);
  DrawReset();
  const Color hue = Color::Hsv(progress * 100, 240, 255);
  DrawSector(x, y - 2, progress, 1, hue, 6, alpha);
  DrawReset();
  if (const ItemRecord* coin = GameItem(ToId(Item::Coin))) {
    DrawSpriteExt(coin->sprite, 0, x, y - 2, 0.6, 0.6, 0, colors::kWhite, alpha);
  }
  DrawClockCount(x, y, craftingText, alpha);
  DrawReset();
}
