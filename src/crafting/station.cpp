#include "crafting/station.h"

#include "assets/art/structures.h"
#include "assets/sound/effects.h"
#include "content/content_registry.h"
#include "content/structure.h"
#include "core/sound_throttle.h"
#include "crafting/crafting_menu.h"
#include "engine/audio/audio.h"
#include "engine/graphics/draw.h"
#include "engine/graphics/sprite.h"
#include "engine/runtime/random.h"
#include "input/glyphs.h"
#include "objects/player_find.h"
#include "player/objPlayer.h"
#include "player/skills.h"
#include "ui/box_draw.h"
#include "ui/draw_state.h"

TILLWICK_KIND(objFurnace, {.parent = "parStructure", .sprite = sprFurnace});
TILLWICK_KIND(objForge, {.parent = "parStructure", .sprite = sprForge});

namespace {

constexpr double kHitPointsPerDamage = 10;
constexpr double kRestFrame = 0;
constexpr double kFirstWorkingFrame = 1;
constexpr double kRingRise = 10;
constexpr double kPromptRise = 16;
constexpr double kPromptScale = 0.5;
constexpr Color kRingStart{255, 214, 90};
constexpr Color kRingEnd{140, 236, 100};

}  // namespace

void CraftingStation::OnCreate() {
  parStructure::OnCreate();
  const Look look = StationLook();
  facing = 1;
  crafted = true;
  usable = true;
  assignDroid = true;
  selectionSize = look.size;
  craftSnd = look.craftSound;
  workingSound_ = look.workingSound;
  sprite_ = look.sprite;
  nuclearSprite_ = look.nuclearSprite ? look.nuclearSprite : look.sprite;
  neutralSprite_ = look.neutralSprite ? look.neutralSprite : look.sprite;
  hitSounds_[0] = look.hitSounds[0];
  hitSounds_[1] = look.hitSounds[1];
  lightRadius = look.light;
  hp = hpMax = kHitPointsPerDamage * PlayerDamage() * (HasSkill(Skill::Architecture) ? 2 : 1);
  structure = look.structure;
  SetSprite(look.sprite);
  imageIndex = kRestFrame;
  imageSpeed = 0;
  // Recomputed now that the station knows what it is, so its own add-ons count from the start.
  OnPlaced();
}

void CraftingStation::OnStep() {
  parStructure::OnStep();
  if (!Exists()) return;
  // The machinery glows only while a cell feeds a running job; the rest of the time it stands dark.
  if (isNuclear) {
    SetSprite(JobRuns() && fuelTimer > 0 ? nuclearSprite_ : neutralSprite_);
  } else {
    SetSprite(sprite_);
  }
  if (HasJob()) {
    if (imageIndex < kFirstWorkingFrame) imageIndex = kFirstWorkingFrame;
    imageSpeed = 1;
  } else {
    imageIndex = kRestFrame;
    imageSpeed = 0;
  }
}

void CraftingStation::OnHit() {
  parStructure::OnHit();
  PlaySoundBalanced(hitSounds_[IRandom(2)]);
}

// The rest frame is not part of the working loop.
void CraftingStation::OnAnimationEnd() {
  if (!HasJob()) return;
  imageIndex = kFirstWorkingFrame;
  if (workingSound_) PlaySoundBalanced(workingSound_);
}

// The player stops where it stands and the station's crafting menu opens.
void CraftingStation::OnUse() {
  if (objPlayer* player = LocalPlayer()) {
    player->h = 0;
    player->v = 0;
  }
  SoundPlay(sndUseStructure, {.pitch = RandomRange(0.9, 1.1)});
  CreateCraftingMenu(*this);
}

void CraftingStation::OnDraw() {
  const SpriteId body = Sprite();
  if (!body) return;
  const SpriteInfo& info = GetSprite(body);
  DrawSpriteExt(body, imageIndex, x, y, xscale * facing, yscale, 0, blend, alpha);
  if (flash > 0) {
    SetFlatColor(colors::kWhite);
    DrawSpriteExt(body, imageIndex, x, y, xscale * facing, yscale, 0, colors::kWhite,
                  std::min(1.0, flash / 5));
    SetFlatColor(std::nullopt);
  }
  const double top = y - info.originY;
  if (HasJob()) {
    // Measured against the time of what was chosen: a transmutation's gems share its time.
    const double time = craftingTime.value_or(0);
    const double part = time > 0 ? std::clamp(craftingTimerVisual / time, 0.0, 1.0) : 0;
    const double ringY = top - kRingRise;
    SetColor(colors::kBlack);
    SetAlpha(0.6);
    DrawCircle(x, ringY, 10);
    SetColor(colors::kWhite);
    SetAlpha(0.8);
    DrawCircle(x, ringY, 10, true);
    DrawReset();
    DrawTimerFast(x, ringY, MergeColor(kRingStart, kRingEnd, part), part * 360);
    if (const ItemRecord* made = GameItem(crafting[0])) {
      if (made->sprite) DrawSpriteExt(made->sprite, 0, x, ringY, 0.6, 0.6, 0, colors::kWhite, 1);
    }
    SetFont(GetMainFont());
    SetHAlign(HAlign::Left);
    SetVAlign(VAlign::Middle);
    const std::string count = infiniteCraft ? std::string("\u221E") : "x" + std::to_string(crafting[1]);
    DrawTextTransformed(x + 12, ringY, count, 0.4, 0.4, 0);
    DrawReset();
  }
  if (usePrompt[9] > 0) {
    const int frame = GlyphFind(LogicalInput::Interact);
    if (frame >= 0) {
      // Centred over the station, and over the pie while one shows.
      const SpriteInfo& glyph = GetSprite(Glyph());
      const double sx = usePrompt[4] * kPromptScale;
      const double sy = usePrompt[5] * kPromptScale;
      const double above = top - (HasJob() ? kRingRise + 12 : 0) - kPromptRise * usePrompt[9];
      DrawSpriteExt(Glyph(), frame, x - (glyph.width / 2.0 - glyph.originX) * sx,
                    above - (glyph.height - glyph.originY) * sy, sx, sy, 0, colors::kWhite, usePrompt[9]);
    }
  }
}

CraftingStation::Look objFurnace::StationLook() const {
  return {.structure = ToId(Structure::Furnace),
          .size = 2,
          .sprite = sprFurnace,
          .nuclearSprite = sprNuclearFurnace,
          .neutralSprite = sprNuclearFurnaceNeutral,
          .craftSound = sndCraftFurnace,
          .workingSound = sndFurnaceWorking,
          .hitSounds = {sndHitRock1, sndHitRock2},
          .light = 0.4};
}

CraftingStation::Look objForge::StationLook() const {
  return {.structure = ToId(Structure::Forge),
          .size = 2,
          .sprite = sprForge,
          .nuclearSprite = sprNuclearForge,
          .neutralSprite = sprNuclearForgeNeutral,
          .craftSound = sndCraftForge,
          .workingSound = sndForgeWorking,
          .hitSounds = {sndHitRock1, sndHitRock2}};
}
