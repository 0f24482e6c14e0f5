/*
 * Runs four landmarks that the player uses or passes: an obelisk that grants its biome's buff, an
 * altar and a shrine that open a choice of two boons, and a pond that breeds fairies. Step
 * handlers refresh whether a landmark can be used, and the use handlers test the condition again
 * before they act. The shrine alone has a cooldown, which its machine tick counts down while it
 * also drives the crystal that OnDraw shows.
 */
#include "resources/landmarks.h"

#include <algorithm>
#include <cmath>

#include "assets/art/creatures.h"
#include "assets/art/effects.h"
#include "assets/sound/effects.h"
#include "combat/gear_held.h"
#include "content/skill_ids.h"
#include "content/structure.h"
#include "core/easing.h"
#include "core/sound_throttle.h"
#include "engine/audio/audio.h"
#include "engine/graphics/draw.h"
#include "engine/runtime/clock.h"
#include "engine/runtime/random.h"
#include "engine/runtime/world.h"
#include "frontend/game_mode.h"
#include "objects/creatures/critters.h"
#include "objects/placed/parStructure.h"
#include "objects/player_find.h"
#include "player/buffs.h"
#include "player/objChooseBoon.h"
#include "player/objPlayer.h"
#include "player/progress_queries.h"
#include "player/skills.h"
#include "save/game_config.h"
#include "ui/draw_state.h"
#include "ui/effects/objCircle.h"
#include "ui/effects/objDust.h"
#include "ui/number_text.h"
#include "world/current_lands.h"
#include "world/instance_registry.h"
#include "world/world_control.h"

TILLWICK_KIND(objObelisk, {.parent = "parObject"});
TILLWICK_KIND(objBloodAltar, {.parent = "parObject", .sprite = sprBloodAltar});
TILLWICK_KIND(objFairyPond, {.parent = "parObject", .sprite = sprFairyPond});
TILLWICK_KIND(objShrine, {.parent = "parStructure", .sprite = sprShrine});

namespace {

constexpr Color kCyan = Color::FromNumber(16776960);
constexpr Color kGreen = Color::FromNumber(65280);
// In frames: 300 seconds at 60 a second, or five minutes.
constexpr double kPondFairyFrames = 300 * 60;
constexpr int kPondFairies = 4;
// 162000 frames, or 45 minutes at the plain rate of one frame of cooldown per frame.
constexpr double kShrineCooldown = 2700 * 60;

void StopPlayer() {
  if (objPlayer* player = LocalPlayer()) player->h = player->v = 0;
}

// The blow that a landmark shrugs off: sound, shake, squash, flash and a ring; the obliterator ends it.
void Shrug(parObject& self, SoundId a, SoundId b) {
  PlaySoundBalanced(CosmeticRange(0, 1) < 0.5 ? a : b);
  if (WorldControl* control = TheWorldControl()) control->shake = Choose({-0.2, 0.2});
  self.animTime = 0;
  self.flash = 8;
  CircleSpawnPreset(self);
  if (HoldsGear(Item::Obliterator)) DestroyInstance(self);
}

}  // namespace

// One running buff out of the five blocks every obelisk, not just the one that gave it.
bool ObeliskBuffRunning() {
  for (const Buff buff : {Buff::Foraging, Buff::Lumberjacking, Buff::Mining, Buff::Crafting, Buff::Combat}) {
    if (HasBuff(buff)) return true;
  }
  return false;
}

// --- Obelisk -------------------------------------------------------------------------------------------

void objObelisk::OnCreate() {
  parObject::OnCreate();
  selectionSize = 2;
  lightRadius = 0.4;
  imageSpeed = 0;
  canAttack = false;
}

void objObelisk::OnBeginStep() {
  // The sprite doubles as the mark that the biome has been read. In a biome without a case it
  // stays unset, so the test runs again each step and OnDraw draws nothing.
  if (Sprite()) return;
  switch (GetBiome(x, y)) {
    case Biome::Grass: SetSprite(sprObeliskForaging), buff = 8, useColor = kCyan; break;
    case Biome::Desert: SetSprite(sprObeliskMining), buff = 10, useColor = kCyan; break;
    case Biome::Graveyard: SetSprite(sprObeliskLumberjacking), buff = 9, useColor = kCyan; break;
    case Biome::Snow: SetSprite(sprObeliskCrafting), buff = 11, useColor = kGreen; break;
    case Biome::Volcano: SetSprite(sprObeliskCombat), buff = 12, useColor = kCyan; break;
    default: break;
  }
  imageSpeed = 0;
  imageIndex = 0;
}

void objObelisk::OnStep() {
  // Set before the parent's step, so that the parent works with this frame's value.
  usable = buff >= 0 && !ObeliskBuffRunning();
  parObject::OnStep();
}

void objObelisk::OnHit() { Shrug(*this, sndHitRock1, sndHitRock2); }

void objObelisk::OnUse() {
  if (buff < 0 || ObeliskBuffRunning()) return;
  StopPlayer();
  SoundPlay(sndPushPillarDown, {.pitch = CosmeticRange(0.9, 1.1)});
  // Starts the animation, which loops until OnAnimationEnd finds the buff over.
  imageSpeed = 1;
  blend = useColor;
  if (WorldControl* control = TheWorldControl()) {
    control->shake = Choose({-1.0, 1.0});
    control->hitZoom = -0.15;
    control->overlayColor = static_cast<int>(useColor.Number());
    control->overlayAlpha = 0.4;
    PadRumble(1, 1);
  }
  if (Ref<objCircle> ring = CircleSpawn(x + RandomRange(-6, 6), y - 16, depth - 1, 64)) {
    for (CircleRecord& record : ring->ar) {
      record.speed = RandomRange(0.3, 0.6);
      record.direction = 90 + RandomRange(-60, 60);
      record.maxSize = RandomRange(3, 6);
      // Two of the three equally likely values take the obelisk's colour, the third gives white.
      record.colorOne = IRandomRange(0, 2) < 2 ? useColor : colors::kWhite;
    }
  }
  if (Ref<objDust> dust = DustSpawn(x, y - 16, depth - 1, 64)) {
    dust->SetSprite(sprParticle);
    for (DustRecord& mote : dust->ar) {
      mote.speed = RandomRange(0.3, 0.6);
      mote.direction = RandomRange(0, 360);
      mote.targetScale = RandomRange(0.2, 0.6);
      mote.fade = 0.035;
      mote.color = IRandomRange(0, 2) < 2 ? useColor : colors::kWhite;
    }
  }
  AnnounceNewBuff(buff);
}

void objObelisk::OnAnimationEnd() {
  // While the announcement is on screen the buff may not be running yet, so the animation is left
  // alone.
  if (TheWorld().Any(KindOf<objNewBuff>())) return;
  if (!BuffRunning(buff)) {
    imageSpeed = 0;
    imageIndex = 0;
  }
}

void objObelisk::OnDraw() {
  if (!Sprite()) return;
  parObject::OnDraw();
}

// --- Blood altar ---------------------------------------------------------------------------------------

void objBloodAltar::OnCreate() {
  parObject::OnCreate();
  selectionSize = 2;
  usable = true;
  canAttack = false;
}

void objBloodAltar::OnStep() {
  const objPlayer* player = LocalPlayer();
  // Using the altar takes a maximum of more than 1 hit point, and the button follows that from
  // step to step.
  usable = player && player->hpMax > 1;
  parObject::OnStep();
}

void objBloodAltar::OnHit() { Shrug(*this, sndHitWood1, sndHitWood2); }

void objBloodAltar::OnUse() {
  objPlayer* player = LocalPlayer();
  if (!player || player->hpMax <= 1) return;
  StopPlayer();
  SoundPlay(sndUseStructure, {.pitch = CosmeticRange(0.9, 1.1)});
  const std::array<int, 2> offers = DrawAltarOffers(player->level >= player->levelMax);
  OpenBoonChoice(x, y, offers[0], offers[1]);
}

// --- Fairy pond ----------------------------------------------------------------------------------------

void objFairyPond::OnCreate() {
  parObject::OnCreate();
  selectionSize = 4;
  canAttack = false;
  SetAlarm(0, kPondFairyFrames);
}

void objFairyPond::OnAlarm(int index) {
  parObject::OnAlarm(index);
  if (index != 0) return;
  // Set again before the count is looked at, so a pond that finds enough fairies still checks five
  // minutes later.
  SetAlarm(0, kPondFairyFrames);
  // The count covers all the fairies in the registry, so several ponds share the limit of four.
  if (TrueInstanceNumber(KindOf<objFairy>()) < kPondFairies) Create<objFairy>(x, y, depth - 1);
}

void objFairyPond::OnStep() {
  if (flash > 0) flash -= 1;
  if (animTime < 100) {
    animTime += 1;
    // After animTime is reset, the width eases from 1.2 times the scale and the height from 0.8,
    // so the pond squashes and springs back.
    xscale = ElasticEaseOutShortcut(1.2 * scale, scale, animTime, 60);
    yscale = ElasticEaseOutShortcut(0.8 * scale, scale, animTime, 60);
  }
  blend = MergeColor(blend, colors::kWhite, 0.05);
  const objPlayer* player = LocalPlayer();
  // The area the pond's picture hides lies above its origin: for a pond at (100, 200), x from 71
  // to 127 and y from 125 to 169.
  const bool behind =
      player && player->x >= x - 29 && player->x <= x + 27 && player->y >= y - 75 && player->y <= y - 31;
  // With see-through buildings set, the pond stays half clear as the buildings do.
  alpha = TheGameConfig().switches.transparentBuildings != 0 ? 0.5 : Approach(alpha, behind ? 0.5 : 1, 0.08);
  // A pond further down the screen gets a smaller depth and is drawn over what stands behind it.
  depth = -y;
}

// --- Shrine --------------------------------------------------------------------------------------------

void objShrine::OnCreate() {
  parStructure::OnCreate();
  hp = hpMax = BuildingHitPoints();
  structure = ToId(Structure::Shrine);
  selectionSize = 2;
  lightRadius = 0.3;
  crafted = true;
  usable = true;
  cooldown = 0;
}

void objShrine::OnStep() {
  usable = cooldown <= 0;
  parStructure::OnStep();
}

void objShrine::OnHit() {
  parStructure::OnHit();
  PlaySoundBalanced(CosmeticRange(0, 1) < 0.5 ? sndHitRock1 : sndHitRock2);
}

void objShrine::OnUse() {
  if (cooldown > 0) return;
  StopPlayer();
  SoundPlay(sndUseStructure, {.pitch = CosmeticRange(0.9, 1.1)});
  // The skill halves the wait to 81000 frames. It starts when the choice opens, whichever boon is
  // taken.
  cooldown = HasSkill(Skill::Summoning) ? kShrineCooldown / 2 : kShrineCooldown;
  const std::array<int, 2> offers = DrawShrineOffers(GetLandsOwned() >= 49 || IsSingleIsland());
  OpenBoonChoice(x, y, offers[0], offers[1]);
}

void objShrine::OnMachineTick() {
  // Each tick stands for 20 frames. With efficiency 1, no droid and electricity, it takes off (1 +
  // 1) * 20 = 40, and a builder's boost adds 20 more while using up 20 of builderScroll. The last
  // tick can go below zero, which is why readiness is tested with <= 0.
  if (cooldown > 0) {
    const bool boosted = builderScroll > 0;
    if (boosted) builderScroll -= 20;
    cooldown -= (efficiency + droidEfficiency + (electrified ? 1 : 0) + (boosted ? 1 : 0)) * 20;
    crystalHover = Approach(crystalHover, 0, 1);
    crystalActive = false;
    // Winds the crystal up to frame 6 and holds it there, the point from which the next branch
    // runs it back.
    crystalAnim = std::min(6.0, crystalAnim + 0.5);
  } else if (!crystalActive) {
    // From 6 this takes twelve ticks to reach 0, and only then does the crystal switch to its
    // active sprite.
    crystalAnim -= 0.5;
    if (crystalAnim <= 0) crystalActive = true;
    crystalHover = Approach(crystalHover, 24, 1);
  } else {
    crystalAnim += 0.5;
    if (crystalAnim > 6) crystalAnim = 0;
    // Swings between 18 and 24 once every three seconds, timed by the clock and not by the ticks.
    crystalHover = 21 + 3 * std::sin(Clock().Milliseconds() / 1000 * 2 * kPi / 3);
  }
}

void objShrine::OnDraw() {
  parStructure::OnDraw();
  const SpriteId crystal = crystalActive ? sprShrineCrystalActive : sprShrineCrystalInactive;
  // A third of the hover becomes pixels: 24 lifts the crystal by 8.
  DrawSpriteExt(crystal, std::floor(crystalAnim), x, y - 16 - crystalHover / 3 + floatY, xscale, yscale, 0,
                blend, alpha);
  if (cooldown > 0) {
    SetFont(GetMainFont());
    SetColor(colors::kWhite);
    SetAlpha(alpha);
    // Frames become seconds, rounded up, so 90 frames show as 2 seconds and the text does not
    // reach zero while the shrine is still cooling.
    DrawTextTransformed(x + 5, y + 10, DrawTime(std::ceil(cooldown / 60)), 0.3, 0.3, 0);
    DrawReset();
  }
}
