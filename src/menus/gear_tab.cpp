// The Gear tab of the player menu: the treasure and land counters, the Skills and Feats buttons, the
// four gear panels and the inspection view of a gear item.

#include <algorithm>
#include <cmath>

#include "assets/art/items.h"
#include "assets/art/ui.h"
#include "assets/sound/effects.h"
#include "content/content_registry.h"
#include "content/item.h"
#include "core/easing.h"
#include "core/game_options.h"
#include "core/game_state.h"
#include "core/localization.h"
#include "engine/audio/audio.h"
#include "engine/base/format.h"
#include "engine/base/log.h"
#include "engine/graphics/draw.h"
#include "engine/graphics/text_outline.h"
#include "engine/runtime/clock.h"
#include "engine/runtime/kind.h"
#include "engine/runtime/random.h"
#include "engine/runtime/room.h"
#include "engine/runtime/world.h"
#include "frontend/game_mode.h"
#include "input/logical_input.h"
#include "menus/gear_panels.h"
#include "menus/objPlayerMenu.h"
#include "net/session/roles.h"
#include "platform/display_area.h"
#include "player/feats.h"
#include "player/feats_room.h"
#include "player/objPlayer.h"
#include "player/skill_room.h"
#include "player/skills.h"
#include "save/load/game_save.h"
#include "ui/box_draw.h"
#include "ui/draw_message.h"
#include "ui/draw_state.h"
#include "ui/ui_input.h"
#include "world/current_lands.h"
#include "world/world_control.h"

namespace {

// These totals are the denominators of the counters and their bars. The bars clamp their fraction
// to 0 to 1, but the texts print the raw count, so a total that lags behind the content shows as a
// count above it.
constexpr int kTreasureChests = 46;
constexpr int kLands = 49;
constexpr int kSkillCountShown = 64;
constexpr int kFeatCountShown = 103;

void PlayVaried(SoundId sound) { SoundPlay(sound, {.pitch = CosmeticRange(0.9, 1.1)}); }
bool KeyboardMouse() { return GameOptions().inputMethod == InputMethod::KeyboardMouse; }
double Seconds() { return Clock().Milliseconds() / 1000; }

// The sprite font has no capitals, so every text of the tab is the main font's, outlined; the places
// still follow the language's style.
void DrawStyled(double x, double y, std::string_view text, double scale, double alpha, Color color) {
  SetFont(GetMainFont());
  DrawTextOutline(x, y, text, color, alpha, scale, scale, 0);
}

}  // namespace

// DrawGearTab asks this to pick the colour and box sprite of Skills and Feats and to decide
// whether a click on them counts. A missing world control or player does not block leaving.
bool objPlayerMenu::CanLeaveForSkills() const {
  if (CurrentRoomName() != "rmGame" || IsVoidZone()) return false;
  const WorldControl* control = TheWorldControl();
  if (control && control->sleeping) return false;
  // A rider keeps the Interact input, but the boxes are drawn disabled and a click does nothing.
  const objPlayer* player = LocalPlayer();
  return !(player && player->onMinecart.Get());
}

void objPlayerMenu::OpenSkillsOrFeats(std::string_view room) {
  // Both rooms have their own way in: they save first and refuse a game that could not be kept.
  const bool entered = room == "rmSkillGrid" ? OpenSkillRoom() : OpenFeatsRoom();
  if (!entered) kill = true;
}

// Advances the tab's animations by one step. The inspection view is driven by three values: alpha
// fades it, gearInspectAnim counts steps since it opened, and gearInspectScale is derived from
// that count.
void objPlayerMenu::GearAnimationStep() {
  if (tabSelected == kGear) {
    cursorAnim = Wave(1, 1.8, 1, 0, Seconds());
    StepGearButtons(gearButton, slotSelected, GameOptions().bouncyAnimations);
    gearInspectAlpha = Approach(gearInspectAlpha, gearInspect != kNoGear ? 1 : 0, 0.1);
    gearInspectAnim = std::min(gearInspectAnim + 1, 100.0);
    // The count runs on to 100 but the easing input stops at 60, so the scale rests at its final
    // value once the opening is over.
    gearInspectScale = ElasticEaseOutShortcut(0, 1, std::min(gearInspectAnim, 60.0), 60);
  } else {
    // Leaving the tab drops the inspected item, so coming back does not reopen it. The alpha still
    // runs down by 0.1 a step, from 1 to 0 in about ten steps.
    gearInspect = kNoGear;
    gearInspectAlpha = std::max(gearInspectAlpha - 0.1, 0.0);
  }
}

// Handles the use of the selected button first, then the direction inputs. A pointer click arrives
// here through useInput, which DrawGearTab sets together with slotSelected.
void objPlayerMenu::GearTabStep() {
  const WorldControl* control = TheWorldControl();
  const bool busy = control && (control->cutscene || control->sleeping);
  // Clamped because it indexes gearButton; slotSelected itself is left as it was.
  const int selected = std::clamp(slotSelected, 0, kGearButtons - 1);
  // Buttons 0 and 1 carry no item, so they are judged by the room instead. A gear button counts
  // only if its category had an item when the buttons were captured.
  const bool usable = selected <= 1 ? CurrentRoomName() == "rmGame" : gearButton[selected].item != kNoGear;
  if ((InputCheckPressed(LogicalInput::Interact) || useInput) && !busy && usable) {
    gearButton[selected].popTimer = 0;
    // In the void Skills and Feats only pop.
    if (selected <= 1) {
      if (!IsVoidZone()) OpenSkillsOrFeats(selected == 0 ? "rmSkillGrid" : "rmFeats");
    } else if (gearInspect == gearButton[selected].item) {
      gearInspect = kNoGear;
    } else {
      PlayVaried(sndUiSelect);
      gearInspect = gearButton[selected].item;
      // Restarts the elastic opening, also when the view switches straight from one item to
      // another.
      gearInspectAnim = 0;
      // The button is kept beside the item because GearInspectText needs both, and the selection
      // may change while the view is up.
      gearInspectIndex = selected;
    }
  }

  // Directions are ignored while an item is inspected, and in keyboard and mouse mode, where
  // hovering selects instead.
  if (gearInspect != kNoGear || KeyboardMouse()) return;
  const std::pair<LogicalInput, GearStep> steps[] = {{LogicalInput::Right, GearStep::Right},
                                                     {LogicalInput::Left, GearStep::Left},
                                                     {LogicalInput::Up, GearStep::Up},
                                                     {LogicalInput::Down, GearStep::Down}};
  // The four directions share one cooldown, so at most one step is taken per pass. With Right and
  // Up both held, Right comes first in the list, sets moveInputCd to 10, and Up is skipped. Inputs
  // are read as held, so a held direction repeats whenever the cooldown has run out.
  for (const auto& [input, step] : steps) {
    if (!InputCheckDown(input) || moveInputCd > 0) continue;
    moveInputCd = 10;
    slotSelected = GearNeighbour(slotSelected, step);
    // The neighbour is used as an index unchecked, so GearNeighbour must return 0 to 42.
    gearButton[slotSelected].popTimer = 0;
    SoundPlay(sndDialogue, {.pitch = CosmeticRange(0.9, 1.1)});
  }
}

// Draws the tab from back to front and also takes the pointer: the hit tests sit beside the
// drawing because they use the same coordinates. Without this call, clicks and hovering would not
// reach slotSelected or useInput.
void objPlayerMenu::DrawGearTab() {
  // Vertical places are multiplied by both s and a, so the content slides in as the menu opens.
  // With an iconScale of 2 and full opacity s is 1 and the counters start at 160; at opacity 0.5
  // they start at 80.
  const double s = tab[kGear].iconScale / 2;
  const double a = opacity;
  // The left edge of the counters, clear of a cut-out at the left of the display.
  const double m = SafeInsetLeftGui();
  const double centre = GuiWidth() / 2.0;
  const double middle = GuiHeight() / 2.0;
  const bool western = IsFontWestern();
  const std::string separator = GetFont() == FontId{} ? "\uff0f" : "/";
  const UiInput& input = TheUiInput();

  // 1 and 2. The treasure and land counters down the left edge.
  const auto counter = [&](double y, SpriteId icon, const std::string& text, double fraction) {
    SetColor(colors::kBlack);
    SetAlpha(a / 2);
    DrawRoundRectangle(m - 4, y - 20, m + 335, y + 21, 8);
    DrawReset();
    // The flag stands on its foot, so it is set lower to sit in the panel.
    const bool flag = icon == sprPurchaseLand;
    DrawSpriteExt(icon, 0, m + 25, flag ? y + 16 : y, flag ? 1.5 : 2, flag ? 1.5 : 2, 0, colors::kWhite, a);
    SetHAlign(HAlign::Left);
    SetVAlign(VAlign::Middle);
    DrawStyled(western ? m + 75 : m + 70, y, text, 1, a, colors::kWhite);
    // Frame 0 is the full-width track and frame 1 the fill over it: 23 of 46 chests fill 167.5 of
    // the 335 pixels.
    DrawSpriteStretched(sprGearBars2, 0, m, y + 21, 335, 8, colors::kWhite, a);
    DrawSpriteStretched(sprGearBars2, 1, m, y + 21, std::clamp(fraction, 0.0, 1.0) * 335, 8, colors::kWhite,
                        a);
  };
  const std::string gap = western ? " " : "  ";
  const int chests = TheGame().treasureChestsOpened;
  const double y0 = 160 * s * a;
  counter(
      y0, sprTreasureFound,
      Localize("uiTreasureFound") + gap + Format("{}", chests) + separator + Format("{}", kTreasureChests),
      chests / static_cast<double>(kTreasureChests));
  const int lands = GetLandsOwned();
  const std::string landText = IsSingleIsland() ? Localize("uiLandsOwned") + gap + "1/1"
                                                : Localize("uiLandsOwned") + gap + Format("{}", lands) +
                                                      separator + Format("{}", kLands);
  counter(y0 + 60, sprPurchaseLand, landText, lands / static_cast<double>(kLands));

  // 3 to 6. Skills and Feats.
  const bool canLeave = CanLeaveForSkills();
  const Color ink = canLeave ? colors::kWhite : Color{128, 128, 128};
  // The line between box and bar: the box spans y1 - 70 to y1 - 5, the bar starts at y1 and the
  // count stands 35 below it.
  const double y1 = 210 * s * a;
  struct Big {
    int button;
    double left, right;
    int boxFrame;
    // The frame of the empty bar; the next frame is its fill, so Skills uses 0 and 1 and Feats 2
    // and 3.
    int barFrame;
    double fraction;
    std::string count;
    double countX;
    double iconX;
    const char* label;
  };
  const int learned = Skills().learnedSkills;
  const int feats = Feats().completedFeats;
  const Big bigs[] = {
      {0, centre - 175, centre - 25, 3, 0, learned / static_cast<double>(kSkillCountShown),
       Format("{}/{}", learned, kSkillCountShown), centre - 90, centre - 160, "uiSkills"},
      {1, centre + 25, centre + 175, 2, 2, feats / static_cast<double>(kFeatCountShown),
       Format("{}/{}", feats, kFeatCountShown), centre + 115, centre + 50, "uiFeats"},
  };
  const bool attention = GetPlayerSkillPoints() > 0 && CurrentRoomName() == "rmGame";
  for (const Big& big : bigs) {
    const GearButton& record = gearButton[big.button];
    const SpriteId box = canLeave ? sprTextBox : sprTextBoxDisabled;
    DrawBoxExt(box, big.boxFrame, big.left, y1 - 70, big.right, y1 - 5, a, ink);
    DrawSpriteStretched(sprGearBars, big.barFrame, big.left, y1, 150, 15, ink, a);
    DrawSpriteStretched(sprGearBars, big.barFrame + 1, big.left, y1, std::clamp(big.fraction, 0.0, 1.0) * 150,
                        15, ink, a);
    SetHAlign(HAlign::Center);
    SetVAlign(VAlign::Middle);
    DrawStyled(big.countX, y1 + 35, big.count, 1, a, ink);
    DrawReset();
    // A popScale of 0, the value before any pop step has run, is drawn as 1 so that the icon and
    // label do not vanish.
    const double pop = record.popScale > 0 ? record.popScale : 1;
    DrawSpriteExt(sprGearIcons, big.button, big.iconX, y1 - 45, 2 * 2 * pop, 2 * 2 * pop, 0, ink, a);
    SetHAlign(HAlign::Left);
    DrawStyled(big.iconX + 30, y1 - 40, Localize(big.label), 1.25 * pop, a, ink);
    if (big.button == 0 && attention) {
      // While the flat colour is set, the box and icon are drawn a second time over themselves as
      // a tint of at most half the tab's opacity, for an attentionAnim up to 1. It must be cleared
      // before the text and the next button, or they would be tinted too.
      SetFlatColor(attentionColor);
      const double flash = a * attentionAnim / 2;
      DrawBoxExt(box, big.boxFrame, big.left, y1 - 70, big.right, y1 - 5, flash, colors::kWhite);
      DrawSpriteExt(sprGearIcons, 0, big.iconX, y1 - 45, 4 * pop, 4 * pop, 0, colors::kWhite, flash);
      SetFlatColor(std::nullopt);
      SetFont(GetMainFont());
      DrawTextOutline(big.right - 12, y1 - 58, "!", attentionColor, a, (2 + 2 * attentionAnim) / 3,
                      (2 + 2 * attentionAnim) / 3, attentionAngle);
    }
    DrawReset();

    // 6. The pointer on the two boxes: a single tap selects and uses.
    if (KeyboardMouse() || input.pointerPressed) {
      const Vec2 p = input.pointer;
      if (p.x >= big.left && p.x <= big.right && p.y >= y1 - 70 && p.y <= y1 - 5) {
        // Only a change of selection restarts the pop and plays the sound; otherwise a resting
        // pointer would do so every frame.
        if (slotSelected != big.button) {
          slotSelected = big.button;
          gearButton[big.button].popTimer = 0;
          SoundPlay(sndDialogue, {.pitch = CosmeticRange(0.9, 1.1)});
        }
        // Assigned rather than only set, so hovering without a press clears an earlier request.
        // GearTabStep acts on it for the button selected just above.
        useInput = input.pointerPressed && canLeave;
      }
    }
    if (slotSelected == big.button && GameOptions().inputMethod != InputMethod::Touch) {
      const double grow = 15 * cursorAnim;
      DrawBox(sprLandCursor, 0, big.left - grow, y1 - 70 - grow, big.right + grow, y1 - 5 + grow, a);
    }
  }

  // 7. The panels, their texts last.
  GearPanelContext context{.buttons = &gearButton,
                           .slotSelected = &slotSelected,
                           .useInput = &useInput,
                           .player = LocalPlayer(),
                           .registry = GameContent(),
                           .opacity = a,
                           .iconScale = s,
                           .cursorAnim = cursorAnim,
                           .keyboardMouse = KeyboardMouse(),
                           .pointer = input.pointer,
                           .pressed = input.pointerPressed};
  // All four panels append to this one list.
  std::vector<GearLabel> labels;
  const double W = GuiWidth();
  const double H = GuiHeight();
  DrawGearLine(context, 0, W / 2, (H / 2 - 10 * a) * s, labels);
  DrawGearLine(context, 1, W / 2 - 380, (H / 2 + 100 * a) * s, labels);
  DrawGearLine(context, 3, W / 2 - 30, (H / 2 + 100 * a) * s, labels);
  DrawGearLine(context, 2, W / 2 + 320, (H / 2 + 100 * a) * s, labels);
  DrawGearLabels(labels);

  // 8. The inspection view.
  if (gearInspectAlpha <= 0) return;
  SetColor(colors::kBlack);
  SetAlpha(gearInspectAlpha / 1.25);
  // A band across the full width that opens from the middle line, reaching 300 pixels up and down
  // at scale 1.
  DrawRectangle(0, middle - 300 * gearInspectScale, W, middle + 300 * gearInspectScale);
  DrawReset();
  // Closing clears gearInspect at once while the alpha still fades, so the band lingers for a few
  // frames without icon or text.
  if (gearInspect == kNoGear || !GameContent()) return;
  const ItemRecord* record = ItemGet(*GameContent(), gearInspect);
  if (!record) return;
  const double k = gearInspectScale;
  // The icon grows from 3 to 6 times its size as k goes from 0 to 1, and its centre moves from 16
  // to 48 above the middle. The text below moves the other way, from 32 to 104.
  DrawSpriteExt(record->sprite, 0, centre, middle - 16 - 32 * k, 3 + 3 * k, 3 + 3 * k, 0, colors::kWhite,
                a * gearInspectAlpha);
  const std::string text =
      GearInspectText(*GameContent(), gearInspectIndex, gearInspect, LocalPlayer(), western);
  SetHAlign(HAlign::Center);
  SetVAlign(VAlign::Top);
  SetFont(GetMainFont());
  DrawTextOutlineExt(centre, middle + 32 + 72 * k, text, colors::kWhite, gearInspectAlpha, -1, 700, k, k, 0);
  DrawReset();
}
