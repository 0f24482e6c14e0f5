/*
 * Runs a pick-one reward screen on the local player, from building the list of gifts to applying
 * the chosen one. OnCreate fills the options once, OnStep handles timing, fades, confirming and
 * stepping along the row, and OnGui both draws and reads the pointer. The two halves meet in a few
 * shared fields: a press seen while drawing sets setSeletedTap, which the next step turns into
 * Confirm. Confirm gives the gift at once and sets closing, after which input is ignored while the
 * screen fades and then destroys itself.
 */
#include "player/objSpiritOrbAllocation.h"

#include <algorithm>
#include <cmath>

#include "assets/art/ui.h"
#include "assets/sound/effects.h"
#include "core/easing.h"
#include "core/game_options.h"
#include "core/localization.h"
#include "engine/audio/audio.h"
#include "engine/graphics/draw.h"
#include "engine/graphics/text_outline.h"
#include "engine/input/input.h"
#include "engine/input/vk.h"
#include "engine/runtime/kind.h"
#include "engine/runtime/random.h"
#include "engine/runtime/world.h"
#include "input/logical_input.h"
#include "platform/switch_services.h"
#include "player/objChooseBoon.h"
#include "player/objPlayer.h"
#include "save/load/game_save.h"
#include "ui/draw_state.h"
#include "world/world_control.h"

TILLWICK_KIND(objSpiritOrbAllocation, {.depth = -10001});

namespace {

constexpr double kFrames = 60;
constexpr double kMostHearts = 18;
// Both caps are tested when the list is built, not when the gift is added: at 192 energy a vessel
// is still offered, and its 24 brings the maximum to exactly 216.
constexpr double kMostEnergy = 216;
constexpr double kVesselEnergy = 24;
constexpr double kStrength = 0.25;
// The row steps 200 px but shifts by 175 px an option, so it sits a little left of the middle.
constexpr double kOptionStep = 200;
constexpr double kRowShift = 175;
constexpr double kRowRaise = 30;
constexpr double kPointerReach = 50;
constexpr double kIconScale = 3;
constexpr double kGlowScale = 2.5;
constexpr double kBandHeight = 380;
constexpr double kTakenFlash = 30;
constexpr double kEdge = 32;

SpriteId GiftSprite(SpiritGift gift) {
  switch (gift) {
    case SpiritGift::Heart: return sprHeartContainer;
    case SpiritGift::Stamina: return sprStaminaVessel;
    case SpiritGift::Strength: return sprSword1;
    case SpiritGift::Level: return sprXPSpiritOrb;
  }
  return sprSword1;
}

std::string GiftText(SpiritGift gift) {
  // The key is built from the enum's number, so Heart reads statDesc0 and Level statDesc3.
  // Reordering SpiritGift would silently swap the texts.
  return Localize("statDesc" + std::to_string(static_cast<int>(gift)));
}

bool Near(Vec2 pointer, Vec2 centre) {
  return PointDistance(pointer.x, pointer.y, centre.x, centre.y) < kPointerReach;
}

// The input method that aims with the pointer alone.
bool PointerOnly() { return GameOptions().inputMethod == InputMethod::KeyboardMouse; }

}  // namespace

// Strength has no cap and goes in unconditionally, so the list has at least one entry for any
// player.
std::vector<SpiritGift> SpiritGiftsFor(const objPlayer& player) {
  std::vector<SpiritGift> gifts;
  if (player.hpMax < kMostHearts) gifts.push_back(SpiritGift::Heart);
  if (player.energyMax < kMostEnergy) gifts.push_back(SpiritGift::Stamina);
  gifts.push_back(SpiritGift::Strength);
  if (player.level < player.levelMax) gifts.push_back(SpiritGift::Level);
  return gifts;
}

void GiveSpiritGift(SpiritGift gift) {
  objPlayer* player = LocalPlayer();
  if (!player) return;
  switch (gift) {
    case SpiritGift::Heart:
      player->hpMax += 1;
      // Raising the maximum also heals in full, as the stamina gift refills energy below.
      player->hp = player->hpMax;
      break;
    case SpiritGift::Stamina:
      player->energyMax += kVesselEnergy;
      player->energy = player->energyMax;
      // A refill still on its way would otherwise pull the bar back to where the meal left it.
      player->eat = -1;
      break;
    case SpiritGift::Strength: player->wrath += kStrength; break;
    case SpiritGift::Level:
      // The level's experience already gathered stays; no level-up event goes to the mods.
      if (player->level < player->levelMax) GainBonusLevels(1);
      break;
  }
}

void OpenSpiritOrbAllocation() {
  if (!LocalPlayer()) return;
  Create<objSpiritOrbAllocation>(0, 0, -10001);
}

void objSpiritOrbAllocation::OnCreate() {
  const objPlayer* player = LocalPlayer();
  // Without a player the options stay empty, and the first step then removes the screen.
  if (!player) return;
  for (const SpiritGift gift : SpiritGiftsFor(*player))
    options.push_back({.gift = gift, .sprite = GiftSprite(gift), .text = GiftText(gift)});
  // Select, the wrap-around and the drawing loops all index options by this count, so it must
  // equal the list's size.
  maxOptions = static_cast<int>(options.size());
}

Vec2 objSpiritOrbAllocation::OptionCentre(int index) const {
  // With four options the offsets from the middle are -350, -150, 50 and 250.
  return {GuiWidth() / 2.0 + kOptionStep * index - maxOptions / 2.0 * kRowShift,
          GuiHeight() / 2.0 - kRowRaise};
}

void objSpiritOrbAllocation::Select(int index, double cooldown) {
  if (index < 0 || index >= maxOptions) return;
  // Set before the check for an unchanged index, so pressing the option already selected still
  // holds off further moves.
  moveCooldown = cooldown;
  if (index == selected) return;
  selected = index;
  // Restarting the counter replays the pop-in of the newly selected icon.
  options[static_cast<std::size_t>(index)].counter = 0;
  SoundPlay(sndDialogue, {.pitch = CosmeticRange(0.9, 1.1)});
}

void objSpiritOrbAllocation::Confirm() {
  setSeletedTap = false;
  // Both OnStep and OnGui stop taking input once this is set, which is what keeps the gift from
  // being given twice.
  closing = true;
  Option& option = options[static_cast<std::size_t>(selected)];
  option.flash = kTakenFlash;
  SoundPlay(sndItemGet2, {.pitch = CosmeticRange(0.9, 1.1)});
  GiveSpiritGift(option.gift);
}

void objSpiritOrbAllocation::OnStep() {
  if (options.empty()) {
    DestroyInstance(*this, false);
    return;
  }
  // Nothing else runs during the delay: no sound, no fade and no input, and OnGui draws nothing
  // either.
  if (delay > 0) {
    delay -= 1;
    return;
  }
  if (!soundPlayed) {
    soundPlayed = true;
    SoundPlay(sndNewBuff);
  }
  if (closing) {
    // From full alpha the fade takes about ten steps, while the taken option's flash drops only
    // from 30 to about 29, so its white copy vanishes with the screen.
    screenAlpha = std::max(0.0, screenAlpha - 0.1);
    if (screenAlpha <= 0) {
      DestroyInstance(*this);
      return;
    }
  } else {
    screenAlpha = std::min(1.0, screenAlpha + 0.1);
    panelCounter = std::min(100.0, panelCounter + 1);
    panelScale = ElasticEaseOutShortcut(0, 1, panelCounter, kFrames);
  }
  glowAngle += 0.75;
  moveCooldown = std::max(0.0, moveCooldown - 1);
  for (Option& option : options) {
    option.counter = std::min(100.0, option.counter + 1);
    if (option.flash > 0) option.flash = std::max(0.0, option.flash - 0.1);
    option.scale = ElasticEaseOutShortcut(0, 1, option.counter, kFrames);
  }
  if (closing) return;

  const InputMethod method = GameOptions().inputMethod;
  const Input* devices = WorldDevices();
  // A tap in the hands of a Switch takes the option it lands on once that one is selected; a tap on
  // another option only selects it, in the draw below.
  const bool handheldTap = IsSwitchHandheldMode() && moveCooldown <= 0 && devices &&
                           devices->TouchPressed(0) && Near(devices->MouseGui(), OptionCentre(selected));
  if ((InteractPress() && method != InputMethod::Touch) || InputCheckPressed(LogicalInput::X) ||
      handheldTap || setSeletedTap) {
    Confirm();
    return;
  }
  // Holding a direction moves once every ten steps, the cooldown passed to Select. Keyboard and
  // mouse play skips this, since hovering selects in OnGui.
  if (method != InputMethod::KeyboardMouse && moveCooldown <= 0) {
    if (InputCheckDown(LogicalInput::Right)) {
      Select((selected + 1) % maxOptions, 10);
    } else if (InputCheckDown(LogicalInput::Left)) {
      // Adding maxOptions - 1 steps left without going negative: from 0 of 4 it gives 3.
      Select((selected + maxOptions - 1) % maxOptions, 10);
    }
  }
}

void objSpiritOrbAllocation::OnGui() {
  if (delay > 0 || options.empty()) return;
  const double width = GuiWidth();
  const double height = GuiHeight();
  DrawReset();
  // The band across the middle opens with the panel.
  const double band = kBandHeight * panelScale;
  SetColor(colors::kBlack);
  SetAlpha(0.8 * screenAlpha);
  DrawRectangle(0, height / 2 - band / 2, width, height / 2 + band / 2);
  SetAlpha(0.45 * screenAlpha);
  DrawRectangle(0, 0, width, height);
  SetColor(colors::kWhite);
  SetHAlign(HAlign::Center);
  SetVAlign(VAlign::Middle);
  if (IsFontWestern()) {
    SetFont(Fonts().font);
    SetAlpha(screenAlpha);
    DrawTextTransformed(width / 2, 80, Localize("uiChooseBoon"), 2, 2, 0);
  } else {
    SetFont(GetMainFontLarge());
    DrawTextOutline(width / 2, 80, Localize("uiChooseBoon"), colors::kWhite, screenAlpha, 1, 1, 0);
  }

  // The pointer, read here as the screen is drawn: hovering selects with the mouse, a press on an option
  // selects it, and a press on the one already selected takes it on the next step.
  const Input* devices = WorldDevices();
  if (!closing && devices) {
    const Vec2 pointer = devices->MouseGui();
    // Centres are 200 apart and the reach is 50, so the pointer can be near one option at most.
    for (int i = 0; i < maxOptions; ++i) {
      if (!Near(pointer, OptionCentre(i))) continue;
      // Passing the current cooldown back leaves it unchanged, so hovering never delays other
      // input.
      if (PointerOnly() && i != selected) Select(i, moveCooldown);
      if (devices->MousePressed(mouse::kLeft)) {
        // Tested before the Select below, or a first tap would confirm at once. With keyboard and
        // mouse the hover above has already selected the option, so a single click takes it.
        if (i == selected) setSeletedTap = true;
        Select(i, 6);
      }
    }
  }

  for (int i = 0; i < maxOptions; ++i) {
    Option& option = options[static_cast<std::size_t>(i)];
    // This advances per draw, not per step. Closing sends it to 0 for every option, which also
    // fades the text below.
    option.glow = Approach(option.glow, i == selected && !closing ? 0.5 : 0, 0.1);
    const Vec2 at = OptionCentre(i);
    // A settled, selected option reaches 1 + 0.5, so its icon is drawn at 4.5 instead of 3.
    const double grow = option.scale + option.glow;
    SetBlendMode(BlendMode::Add);
    DrawSpriteExt(sprSkillGlow, 0, at.x, at.y, kGlowScale * grow, kGlowScale * grow, glowAngle,
                  colors::kWhite, (0.25 + option.glow) * screenAlpha);
    SetBlendMode(BlendMode::Normal);
    DrawSpriteExt(option.sprite, 0, at.x, at.y, kIconScale * grow, kIconScale * grow, 0, colors::kWhite,
                  screenAlpha);
    if (option.flash > 0) {
      SetFlatColor(colors::kWhite);
      DrawSpriteExt(option.sprite, 0, at.x, at.y, kIconScale * grow, kIconScale * grow, 0, colors::kWhite,
                    option.flash / kTakenFlash * screenAlpha);
      SetFlatColor(std::nullopt);
    }
    if (i != selected || option.glow <= 0) continue;
    // The name large, what it gives below it, under the selected option only.
    const std::size_t cut = option.text.find('\n');
    // Without a line break cut is npos, and the whole text becomes the name.
    const std::string name = option.text.substr(0, cut);
    const std::string said = cut == std::string::npos ? std::string() : option.text.substr(cut + 1);
    const double alpha = std::min(1.0, 2 * option.glow) * screenAlpha;
    SetFont(IsFontWestern() ? Fonts().font : GetMainFont());
    // The text is centred under its option but kept clear of the screen's edges.
    const double half = std::max(TextWidth(name) * 1.5, TextWidth(said)) / 2 + kEdge;
    // A 260-wide description gives half = 130 + 32 = 162, so on a 640-wide GUI the centre stays
    // within 162 to 478. Text too wide for that goes in the middle, because std::clamp needs its
    // lower bound not to exceed the upper.
    const double textX = half * 2 < width ? std::clamp(at.x, half, width - half) : width / 2;
    DrawTextOutline(textX, at.y + 95, name, colors::kWhite, alpha, 1.5, 1.5, 0);
    if (!said.empty()) DrawTextOutline(textX, at.y + 135, said, Color{210, 210, 220}, alpha, 1, 1, 0);
  }
  DrawReset();
}

void objSpiritOrbAllocation::OnDestroy() { SaveGameOptions(); }
