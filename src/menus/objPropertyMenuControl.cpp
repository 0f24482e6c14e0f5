/*
 * Runs and draws a full-screen page with two levels, told apart by equipEleSelect: below zero the
 * main page with the wardrobe, the categories, Skills, Feats and the counters, otherwise the gear
 * of one category, where a tapped item can be inspected. OnStep moves the animations and acts on
 * input, and OnGui draws. Both call Measure for their boxes, so what is seen is what can be
 * tapped. Cell taps go the other way: drawing the gear panel is given slotSelected and
 * slotTouchOnce by address, and OnStep reads them later. Opening a window or closing the page goes
 * through an alarm.
 */
#include "menus/objPropertyMenuControl.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "assets/art/items.h"
#include "assets/art/ui.h"
#include "assets/sound/effects.h"
#include "content/content_registry.h"
#include "core/easing.h"
#include "core/game_state.h"
#include "core/localization.h"
#include "engine/audio/audio.h"
#include "engine/base/format.h"
#include "engine/graphics/draw.h"
#include "engine/graphics/sprite.h"
#include "engine/graphics/text_outline.h"
#include "engine/input/input.h"
#include "engine/runtime/clock.h"
#include "engine/runtime/kind.h"
#include "engine/runtime/random.h"
#include "engine/runtime/room.h"
#include "engine/runtime/world.h"
#include "frontend/game_mode.h"
#include "input/logical_input.h"
#include "menus/objMobileCosmeticItemMenu.h"
#include "net/session/roles.h"
#include "platform/display_area.h"
#include "player/cosmetic_look.h"
#include "player/feats.h"
#include "player/feats_room.h"
#include "player/feats_window.h"
#include "player/objPlayer.h"
#include "player/skill_room.h"
#include "player/skill_window.h"
#include "player/skills.h"
#include "save/load/game_save.h"
#include "ui/box_draw.h"
#include "ui/draw_state.h"
#include "ui/screen_buttons.h"
#include "world/current_lands.h"
#include "world/world_control.h"

TILLWICK_KIND(objPropertyMenuControl, {});

namespace {

// These totals divide the counts for the progress bars. The counter texts spell 46 and 49 out
// again in DrawMainPage, so a changed total has to be changed in both places.
constexpr int kTreasureChests = 46;
constexpr int kLands = 49;
constexpr int kSkillsShown = 64;
constexpr int kFeatsShown = 103;
// The lower edge of the second counter in DrawMainPage: its row starts at 160 - 8 = 152, is 41
// high and carries a bar of 8, so 152 + 41 + 8 = 201. Moving the counters means moving this too,
// or the panels run into them.
constexpr double kRowsBottom = 201;

// The box frame of each category's inspect view.
constexpr int kInspectFrame[4] = {0, 1, 3, 2};
// Indexed by category, like equipEleSelect, the category boxes of Layout and the frames of the
// button and icon sprites. The order has to stay the same in all of them.
const char* const kCategoryKey[4] = {"uiPropertyBtn_0", "uiPropertyBtn_1", "uiPropertyBtn_2",
                                     "uiPropertyBtn_3"};

void PlayVaried(SoundId sound) { SoundPlay(sound, {.pitch = CosmeticRange(0.9, 1.1)}); }
double Seconds() { return Clock().Milliseconds() / 1000; }
double SpriteW(SpriteId sprite) { return GetSprite(sprite).width; }
double SpriteH(SpriteId sprite) { return GetSprite(sprite).height; }

// Sets the font and alignment itself and resets the draw state at the end, so nothing a caller set
// before it can be counted on afterwards.
void Text(double x, double y, std::string_view text, double scale, Color color, double alpha, HAlign h,
          VAlign v = VAlign::Middle) {
  SetFont(GetMainFont());
  SetHAlign(h);
  SetVAlign(v);
  DrawTextOutline(x, y, text, color, alpha, scale, scale, 0);
  DrawReset();
}

// A label shrunk to `width` when it would not fit.
void FittedText(double x, double y, std::string_view text, double scale, double width, double alpha = 1) {
  // The font has to be set before measuring, since the width is taken in the current font. A text
  // 300 wide at scale 1.5 in a space of 200 is drawn at 1.5 * 200 / 300 = 1. The test for a
  // natural width above zero keeps an empty text from dividing by zero when the space is negative.
  SetFont(GetMainFont());
  const double natural = TextWidth(text) * scale;
  Text(x, y, text, natural > width && natural > 0 ? scale * width / natural : scale, colors::kWhite, alpha,
       HAlign::Center);
}

objPropertyMenuControl::Box Centred(double cx, double cy, double w, double h) {
  return {cx - w / 2, cy - h / 2, cx + w / 2, cy + h / 2};
}

// The gear position that a panel button stands for: positions are the buttons' own numbers.
int ItemAt(const objPlayer* player, int position) {
  // A position that stands for no gear gives the same answer as an empty slot, so OnStep needs one
  // test for both.
  const std::optional<Gear> gear = GearOfButton(position);
  return gear ? GearCurrent(player, *gear) : kNoGear;
}

}  // namespace

// Works from the GUI size and the sprite sizes alone and changes no state, so it can be called
// anew wherever boxes are needed and follows a resized screen at once.
objPropertyMenuControl::Layout objPropertyMenuControl::Measure(double gw, double gh) {
  Layout l;
  const double buttonsTop = 0.9 * gh - 70;
  // The two panels stand between the counters at the top left and the Skills and Feats buttons.
  const double room = buttonsTop - kRowsBottom - 8;
  // Panels shrink on a low screen but are never enlarged. With a GUI height of 720 the buttons
  // start at 578, which leaves 578 - 201 - 8 = 369 pixels; a list panel 500 high would get the
  // scale 0.738. The wardrobe panel takes the same scale, though it is the list's height that
  // decides it.
  l.panelScale = std::min(1.0, room / SpriteH(sprMobilePropertyBtnListBg));
  const double s = l.panelScale;
  const double cy = (kRowsBottom + buttonsTop) / 2;
  const double listW = SpriteW(sprMobilePropertyBtnListBg) * s;
  // With its centre 0.8 of its width from the middle, the list panel leaves 0.3 of that width free
  // between the screen's middle and its left edge.
  l.listPanel = Centred(gw / 2 + 0.8 * listW, cy, listW, SpriteH(sprMobilePropertyBtnListBg) * s);
  l.wardrobePanel = Centred(gw / 2 - 0.8 * listW, cy, SpriteW(sprMobileBigTreeWardrobeBg) * s,
                            SpriteH(sprMobileBigTreeWardrobeBg) * s);
  // The 338 here and the offsets below are distances from the panel's top edge in unscaled sprite
  // pixels. Multiplying them by the panel scale keeps the buttons on their places in the
  // background.
  l.wardrobeButton = Centred((l.wardrobePanel.x1 + l.wardrobePanel.x2) / 2, l.wardrobePanel.y1 + 338 * s,
                             SpriteW(sprOpenWardrobeBtn) * s, SpriteH(sprOpenWardrobeBtn) * s);
  const double offsets[4] = {68, 161, 254, 348};
  const double bw = SpriteW(sprPropertyBtn) * s;
  const double bh = SpriteH(sprPropertyBtn) * s;
  for (int i = 0; i < 4; ++i)
    l.category[i] = Centred((l.listPanel.x1 + l.listPanel.x2) / 2, l.listPanel.y1 + offsets[i] * s, bw, bh);
  // The two boxes come out 150 wide and mirrored about the middle: Skills from 175 to 25 left of
  // it, Feats from 25 to 175 right of it. DrawMainPage draws progress bars of the same 150 under
  // them.
  const double skillsX = gw / 2 - 150;
  const double featsX = gw / 2 + 150;
  l.skills = {skillsX - 25, 0.9 * gh - 70, skillsX + 125, 0.9 * gh - 5};
  l.feats = {featsX - 125, 0.9 * gh - 70, featsX + 25, 0.9 * gh - 5};
  const double ew = std::min(gw - 60, 1400.0);
  // Puts the lower edge at 0.9 * gh - 50, which is 50 above the centre of the back button. At a
  // height of 1080 the background runs from 100 to 922 and the button is centred on 972.
  const double eh = 0.9 * gh - 40 - 110;
  l.equip = {gw / 2 - ew / 2, 100, gw / 2 + ew / 2, 100 + eh};
  l.back = Centred(gw / 2, 0.9 * gh, SpriteW(sprMainMenuBack2) * 2, SpriteH(sprMainMenuBack2) * 2);
  // On a category page the buttons stand in a column at the left of the equipment background.
  const double sideW = bw * 0.7;
  // The 0.7 comes on top of the panel scale already in bw and bh, so the side column shrinks with
  // the screen as well. DrawCategoryPage works its sprite scale back from the box width.
  const double sideH = bh * 0.7;
  for (int i = 0; i < 4; ++i)
    l.categorySide[i] =
        Centred(l.equip.x1 + 20 + sideW / 2, l.equip.y1 + 30 + sideH / 2 + i * (sideH + 14), sideW, sideH);
  return l;
}

void objPropertyMenuControl::OnCreate() {
  // Minus one stands for no category, which is the main page, and for no slot. For touchCD it
  // means ready, since taps are taken while it is below zero.
  equipEleSelect = -1;
  slotSelected = -1;
  slotTouchOnce = false;
  touchCD = -1;
  gearInspect = kNoGear;
  CaptureGearButtons(gearButton, LocalPlayer());
  for (GearButton& button : gearButton) {
    button.popScale = 1;
    button.labelAlpha = 0;
  }
  // The way out that a mouse finds: the exit button above the counters, clear of the experience bar.
  exitButton = CreateExitButton(*this, ExitButtonLeftX(), 60);
}

// Goes back one level at a time: first out of the inspect view, then from the category to the main
// page, and from there out of the page altogether. startClose keeps a second call from setting the
// close alarm again.
void objPropertyMenuControl::GoBack() {
  touchCD = 10;
  PlayVaried(sndMenuClose);
  if (gearInspect != kNoGear) {
    EndInspect();
  } else if (equipEleSelect >= 0) {
    equipEleSelect = -1;
  } else if (!startClose) {
    SetAlarm(kCloseAlarm, 10);
    startClose = true;
    if (objExitButton* exit = exitButton.Get()) exit->kill = true;
  }
}

// Covers the Skills and Feats windows as well as the wardrobe. While one of them exists OnStep
// stops early and OnGui draws nothing, so this page neither shows through nor reacts to taps meant
// for them.
bool objPropertyMenuControl::WardrobeOpen() const {
  if (TheWorld().Any(KindOf<objMobileCosmeticItemMenu>()) ||
      TheWorld().Any(KindOf<objSkillGridWindowsControl>()))
    return true;
  return TheWorld().Any(KindOf<objFeatsWindowsControl>());
}

// Clears the item first, so the inspect view is gone while the panel travels. The slide starts
// from where the panel stands now, rest plus offset, and therefore does not jump.
void objPropertyMenuControl::EndInspect() {
  gearInspect = kNoGear;
  slotSelected = -1;
  const double rest = GearEquipPosX(Measure(GuiWidth(), GuiHeight()));
  StartSlide(rest + gearInspectDetails_offsetX, rest);
}

// Takes GUI positions, while gearInspectDetails_offsetX is measured from the rest position. The
// distance keeps its sign and is negative for a slide to the left.
void objPropertyMenuControl::StartSlide(double from, double to) {
  gearInspectDetails_startMove = true;
  gearInspectDetails_startTime = Clock().Milliseconds();
  gearInspectDetails_startX = from;
  gearInspectDetails_targetX = to;
  gearInspectDetails_moveDistance = to - from;
}

// The slide runs 0.35 s on the clock, easing in and out.
void objPropertyMenuControl::StepSlide() {
  const double rest = GearEquipPosX(Measure(GuiWidth(), GuiHeight()));
  if (gearInspectDetails_startMove) {
    const double t = (Clock().Milliseconds() - gearInspectDetails_startTime) / 1000;
    // The target is the default, so the first step at or past 0.35 s lands exactly on it, however
    // long the last frame took, and ends the slide.
    double at = gearInspectDetails_targetX;
    if (t < 0.35) {
      // Here u runs from 0 to 2, one unit for each half. Sliding from 1500 to 500, d is -1000: at
      // u = 0.5 the panel is at 1375, at u = 1 the second half takes over at 1000, and at u = 1.5
      // it is at 625. Both halves meet in the middle, so there is no jump.
      double u = t / 0.175;
      const double d = gearInspectDetails_moveDistance;
      if (u < 1) {
        at = d / 2 * u * u + gearInspectDetails_startX;
      } else {
        u -= 1;
        at = -d / 2 * (u * (u - 2) - 1) + gearInspectDetails_startX;
      }
    } else {
      gearInspectDetails_startMove = false;
    }
    gearInspectDetails_offsetX = at - rest;
  }
  // Tells how near the panel is to its rest place: 1 at rest, 0 fully aside. An offset of -125 in
  // a slide of 1000 gives 0.875. A distance of zero counts as at rest instead of being divided by.
  // DrawCategoryPage fades the side buttons by this value and waits for 0 before it shows the
  // inspect view.
  const double distance = std::abs(gearInspectDetails_moveDistance);
  gearInspectDetails_alpha =
      distance > 0 ? std::clamp(1 - std::abs(gearInspectDetails_offsetX) / distance, 0.0, 1.0) : 1;
}

void objPropertyMenuControl::OnStep() {
  // 1.
  bInDungeons = CurrentRoomName() != "rmGame" || IsVoidZone();
  // Counted before the early returns below, so the wait also runs out under an open window or
  // during a slide. Set to 10, it drops below zero on the eleventh step after, and that step is
  // the first to take a tap again.
  touchCD = std::max(touchCD - 1, -1.0);
  // 2. Waits under the wardrobe and the windows.
  if (WardrobeOpen()) return;
  // 3.
  const double now = Seconds();
  attentionAnim = Wave(0, 1, 1, 0, now);
  attentionAngle = Wave(-10, 10, 1, 0, now);
  fireHeadAnim += 0.25;
  // The value climbs by quarters to 9 and then starts over, a cycle of 37 steps.
  if (fireHeadAnim > 9) fireHeadAnim = 0;
  const objPlayer* player = LocalPlayer();
  const WorldControl* control = TheWorldControl();
  // Stricter than bInDungeons: sleeping or riding a minecart also bars Skills and Feats, while the
  // wardrobe button looks at bInDungeons alone.
  canNotLeave = CurrentRoomName() != "rmGame" || (control && control->sleeping) || IsVoidZone() ||
                (player && player->onMinecart.Get());
  // 4. While the panel slides nothing else is taken.
  StepSlide();
  if (gearInspectDetails_startMove) return;
  // 9.
  if (equipEleSelect >= 0) {
    cursorAnim = Wave(1, 1.8, 1, 0, now);
    gearInspectAlpha = Approach(gearInspectAlpha, gearInspect != kNoGear ? 1 : 0, 0.1);
    // The count starts from zero whenever another item is chosen, which replays the pop. The scale
    // uses its first 60 steps and holds from there.
    gearInspectAnim = std::min(gearInspectAnim + 1, 100.0);
    gearInspectScale = ElasticEaseOutShortcut(0, 1, std::min(gearInspectAnim, 60.0), 60);
  } else {
    gearInspect = kNoGear;
    gearInspectAlpha = Approach(gearInspectAlpha, 0, 0.1);
  }
  // 11. A tapped cell with an item is shown large; one without waits for nothing.
  const bool busy = control && (control->cutscene || control->sleeping);
  // slotSelected and slotTouchOnce are filled in through the pointers given to DrawGearLineNew.
  // This method clears the flag only once all the conditions hold, and the wait it then sets also
  // keeps the tap code further down from acting in the same step.
  if (slotTouchOnce && touchCD < 0 && !busy && slotSelected >= 0 && ItemAt(player, slotSelected) != kNoGear) {
    slotTouchOnce = false;
    touchCD = 10;
    const int item = ItemAt(player, slotSelected);
    if (item != gearInspect) {
      PlayVaried(sndUiSelect);
      // The panel slides aside only for the first item. Going from one inspected item to another
      // swaps the view while the panel stays put. The target mirrors the rest place: on a GUI 2000
      // wide, a rest at 1500 gives 500.
      if (gearInspect == kNoGear) {
        const double rest = GearEquipPosX(Measure(GuiWidth(), GuiHeight()));
        StartSlide(rest, GuiWidth() - rest);
      }
      gearInspect = item;
      gearInspectAnim = 0;
      gearInspectIndex = slotSelected;
    }
  }

  // The exit button's press, or the Menu input it stands for.
  objExitButton* exit = exitButton.Get();
  const bool exitPressed = exit && exit->pressed;
  // Cleared whether or not the press can act now, so one that falls within the wait is dropped
  // instead of closing something later.
  if (exit) exit->pressed = false;
  if ((exitPressed || InputCheckPressed(LogicalInput::Menu)) && touchCD < 0) {
    GoBack();
    return;
  }

  const Input* devices = WorldDevices();
  // From here on each branch that takes the tap returns, so one tap does one thing and the order
  // of the tests decides which.
  if (!devices || !devices->TouchPressed(0) || touchCD >= 0) return;
  const Vec2 at = devices->TouchGui(0);
  // A tap on the exit button is the button's, taken above in the next step.
  if (exit && exit->TapAreaContains(at.x, at.y)) return;
  const Layout l = Measure(GuiWidth(), GuiHeight());
  const bool mainPage = equipEleSelect < 0;
  const bool inspecting = gearInspect != kNoGear;
  // 5. The wardrobe.
  if (mainPage && !inspecting && l.wardrobeButton.Holds(at.x, at.y)) {
    if (bInDungeons) return;
    touchCD = 10;
    PlayVaried(sndMenuOpen);
    SetAlarm(kWardrobeAlarm, 10);
    return;
  }
  // 6 and 7. Skills and Feats.
  for (const bool feats : {false, true}) {
    const Box& box = feats ? l.feats : l.skills;
    if (!mainPage || inspecting || !box.Holds(at.x, at.y)) continue;
    // A barred button still swallows the tap. Without this return the tap would go on to the tests
    // below and could count as one outside the panels, which closes the page.
    if (canNotLeave) return;
    touchCD = 10;
    // The game is saved at the tap, before the alarm opens the room or the window.
    SaveGame();
    SetAlarm(feats ? kFeatsAlarm : kSkillsAlarm, 10);
    PlayVaried(sndUiSelectFinal);
    return;
  }
  // 8. The categories, where they stand on this page.
  if (!inspecting) {
    for (int i = 0; i < 4; ++i) {
      // The same four categories have different boxes on the two pages. Testing the wrong set
      // would react to buttons that are not drawn.
      const Box& box = mainPage ? l.category[i] : l.categorySide[i];
      if (!box.Holds(at.x, at.y)) continue;
      equipEleSelect = i;
      // The slot number belongs to the category being left, so it must not carry over to the new
      // one.
      slotSelected = -1;
      touchCD = 10;
      PlayVaried(sndUiSelectFinal);
      return;
    }
  }
  // 10. Back.
  if (!mainPage && l.back.Holds(at.x, at.y)) {
    if (inspecting) {
      EndInspect();
    } else {
      equipEleSelect = -1;
    }
    touchCD = 10;
    PlayVaried(sndMenuClose);
    return;
  }
  // 12. Elsewhere.
  if (!mainPage) {
    // Taps on the background are left to the gear panel, which gets the press while it is drawn. A
    // tap beside it goes back one level.
    if (l.equip.Holds(at.x, at.y)) return;
    PlayVaried(sndMenuClose);
    if (inspecting) {
      EndInspect();
      touchCD = 10;
    } else {
      equipEleSelect = -1;
    }
    return;
  }
  if (startClose) return;
  // A tap between the buttons of a panel does nothing; the page closes for taps beyond both
  // panels.
  if (l.wardrobePanel.Holds(at.x, at.y) || l.listPanel.Holds(at.x, at.y)) return;
  SetAlarm(kCloseAlarm, 10);
  startClose = true;
  PlayVaried(sndMenuClose);
}

void objPropertyMenuControl::OnAlarm(int index) {
  switch (index) {
    case kWardrobeAlarm:
      // Checked again when the alarm fires, so that a second wardrobe menu is not created over one
      // that already exists.
      if (!TheWorld().Any(KindOf<objMobileCosmeticItemMenu>())) {
        const double worldDepth = TheWorldControl() ? TheWorldControl()->depth : 0;
        Create<objMobileCosmeticItemMenu>(0, 0, worldDepth - 1);
      }
      break;
    case kSkillsAlarm:
      if (isNotConnect()) {
        // The room's own way in saves first and refuses a game that could not be kept.
        bTransition = OpenSkillRoom();
      } else {
        OpenSkillWindow();
      }
      break;
    case kFeatsAlarm:
      // A session is never left for the room: its window opens over the game instead.
      if (isNotConnect()) {
        bTransition = OpenFeatsRoom();
      } else {
        OpenFeatsWindow();
      }
      break;
    case kCloseAlarm: DestroyInstance(*this); break;
    default: break;
  }
}

void objPropertyMenuControl::DrawXpBar() {
  const objPlayer* player = LocalPlayer();
  if (!player) return;
  const double gw = GuiWidth();
  const double w = SpriteW(sprXpBar);
  DrawSpriteExt(sprXpBar, 0, gw / 2 - w * 0.9 / 2, 45, 0.9, 1, 0, colors::kWhite, 1);
  // At least 1, so a cap of zero cannot divide the fill below by zero.
  const double cap = std::max(player->xpCap, 1.0);
  const auto fill = [&](int frame, double amount) {
    // An amount of 50 with a cap of 200 gives 0.25 * 720 + 4 = 184 pixels. The extra 4 leave a
    // thin strip at zero, and the full width of 724 is centred because drawing starts 362 left of
    // the middle.
    const double width = std::clamp(amount / cap, 0.0, 1.0) * 720 + 4;
    DrawSpritePart(sprXpBar, frame, 0, 0, static_cast<int>(width), 30, gw / 2 - 362, 50);
  };
  // Drawn first so that the second fill covers it. What stays visible is the part by which
  // xpToGain exceeds xp.
  fill(1, player->xpToGain);
  fill(2, player->xp);
  // With the default FontId the brackets and the slash are written in their full-width forms. The
  // counters choose their separator by the same test.
  const bool wide = GetFont() == FontId{};
  const std::string text =
      Format("{} {} {}{}{}{}{}", Localize("uiLevel"), player->level, wide ? "\uff08" : "(",
             std::lround(player->xp), wide ? "\uff0f" : "/", std::lround(cap), wide ? "\uff09" : ")");
  Text(gw / 2, 67, text, 1, colors::kWhite, 1, HAlign::Center);
}

void objPropertyMenuControl::DrawMainPage(const Layout& l) {
  const objPlayer* player = LocalPlayer();
  const double s = l.panelScale;
  // The wardrobe panel with the player figure and its button.
  DrawSpriteExt(sprMobileBigTreeWardrobeBg, 0, l.wardrobePanel.x1, l.wardrobePanel.y1, s, s, 0,
                colors::kWhite, 1);
  if (player) {
    const double px = (l.wardrobePanel.x1 + l.wardrobePanel.x2) / 2;
    const double py = (l.wardrobePanel.y1 + l.wardrobePanel.y2) / 2 + 40 * s;
    DrawFigure(MenuFigure(*player, px, py, 7.5 * s));
    // This head is animated, so its current frame is drawn over the figure, at the same place and
    // scale.
    if (player->cosmetic[ToId(CosmeticType::Head)] == ToId(Cosmetic::FireHead))
      DrawSpriteExt(sprFireHeadSample, fireHeadAnim, px, py, 7.5 * s, 7.5 * s, 0, colors::kWhite, 1);
  }
  const Color grey{128, 128, 128};
  DrawSpriteExt(sprOpenWardrobeBtn, 1, l.wardrobeButton.x1, l.wardrobeButton.y1, s, s, 0,
                bInDungeons ? grey : colors::kWhite, 1);
  DrawSpriteExt(sprCosmeticItemBtnIcon, 0, l.wardrobeButton.x1 + 34 * s,
                (l.wardrobeButton.y1 + l.wardrobeButton.y2) / 2 - 4 * s, 1.6 * s, 1.6 * s, 0,
                bInDungeons ? grey : colors::kWhite, 1);
  Text((l.wardrobeButton.x1 + l.wardrobeButton.x2) / 2 + 16 * s,
       (l.wardrobeButton.y1 + l.wardrobeButton.y2) / 2 - 4 * s, Localize("uiOpenWardrobe"), 1.25 * s,
       bInDungeons ? grey : colors::kWhite, 1, HAlign::Center);
  // The list of categories.
  DrawSpriteExt(sprMobilePropertyBtnListBg, 0, l.listPanel.x1, l.listPanel.y1, s, s, 0, colors::kWhite, 1);
  for (int i = 0; i < 4; ++i) {
    const Box& b = l.category[i];
    DrawSpriteExt(sprPropertyBtnNoFont, i, b.x1, b.y1, s, s, 0, colors::kWhite, 1);
    DrawSpriteExt(sprPropertyBtnIcons, i, b.x1 + 40 * s, (b.y1 + b.y2) / 2 - 4 * s, 3 * s, 3 * s, 0,
                  colors::kWhite, 1);
    const double textX = b.x1 + 70 * s;
    FittedText((textX + b.x2) / 2, (b.y1 + b.y2) / 2 - 4 * s, Localize(kCategoryKey[i]), 1.5 * s,
               b.x2 - textX - 10);
  }

  // Skills and Feats.
  const Color ink = canNotLeave ? grey : colors::kWhite;
  const int learned = Skills().learnedSkills;
  const int feats = Feats().completedFeats;
  const bool attention = GetPlayerSkillPoints() > 0 && CurrentRoomName() == "rmGame";
  const Color attentionColor = MergeColor(Color{0, 255, 255}, Color{255, 255, 0}, attentionAnim);
  for (const bool isFeats : {false, true}) {
    const Box& b = isFeats ? l.feats : l.skills;
    const SpriteId box = canNotLeave ? sprTextBoxDisabled : sprTextBox;
    const int boxFrame = isFeats ? 2 : 3;
    DrawBoxExt(box, boxFrame, b.x1, b.y1, b.x2, b.y2, 1, ink);
    const double iconX = b.x1 + 22;
    DrawSpriteExt(sprGearIcons, isFeats ? 1 : 0, iconX, (b.y1 + b.y2) / 2, 2, 2, 0, ink, 1);
    Text(iconX + 24, (b.y1 + b.y2) / 2, Localize(isFeats ? "uiFeats" : "uiSkills"), 1.25, ink, 1,
         HAlign::Left);
    const int barFrame = isFeats ? 2 : 0;
    // The casts keep the division from being a whole-number one, which would give 0 until the
    // total is reached. With 16 of 64 skills the bar is filled for 0.25 * 150 = 37.5 pixels.
    const double fraction =
        isFeats ? feats / static_cast<double>(kFeatsShown) : learned / static_cast<double>(kSkillsShown);
    DrawSpriteStretched(sprGearBars, barFrame, b.x1, b.y2 + 6, 150, 15, ink, 1);
    DrawSpriteStretched(sprGearBars, barFrame + 1, b.x1, b.y2 + 6, std::clamp(fraction, 0.0, 1.0) * 150, 15,
                        ink, 1);
    Text((b.x1 + b.x2) / 2, b.y2 + 36,
         isFeats ? Format("{}/{}", feats, kFeatsShown) : Format("{}/{}", learned, kSkillsShown), 1, ink, 1,
         HAlign::Center);
    if (!isFeats) {
      if (attention) {
        // The box, bar and icon are drawn a second time in one flat colour, at an alpha of up to
        // 0.5, which makes them pulse. The flat colour has to be taken off again afterwards, or
        // what follows would be tinted too.
        SetFlatColor(attentionColor);
        const double flash = attentionAnim / 2;
        DrawBoxExt(box, boxFrame, b.x1, b.y1, b.x2, b.y2, flash, colors::kWhite);
        DrawSpriteStretched(sprGearBars, barFrame, b.x1, b.y2 + 6, 150, 15, colors::kWhite, flash);
        DrawSpriteExt(sprGearIcons, 0, iconX, (b.y1 + b.y2) / 2, 2, 2, 0, colors::kWhite, flash);
        SetFlatColor(std::nullopt);
      }
      SetFont(GetMainFont());
      SetHAlign(HAlign::Center);
      SetVAlign(VAlign::Middle);
      const double markScale = (2 + 2 * attentionAnim) / 2;
      DrawTextOutline(b.x2 - 10, b.y1 + 4, "!", attentionColor, 1, markScale, markScale, attentionAngle);
      DrawReset();
    }
  }

  // The counters of treasure and land, in the top left corner.
  const std::string separator = GetFont() == FontId{} ? "\uff0f" : "/";
  // 30 pixels in from the left edge, or from a cut-out there.
  const double m = SafeInsetLeftGui();
  const auto counter = [&](double y, SpriteId icon, const std::string& text, double fraction) {
    SetColor(colors::kBlack);
    SetAlpha(0.5);
    DrawRoundRectangle(m + 30, y, m + 30 + 339, y + 41, 8);
    DrawReset();
    const bool flag = icon == sprPurchaseLand;
    DrawSpriteExt(icon, 0, m + 55, flag ? y + 36 : y + 20, flag ? 1.5 : 2, flag ? 1.5 : 2, 0, colors::kWhite,
                  1);
    Text(m + 100, y + 18, text, 1, colors::kWhite, 1, HAlign::Left);
    DrawSpriteStretched(sprGearBars2, 0, m + 32, y + 41, 335, 8, colors::kWhite, 1);
    DrawSpriteStretched(sprGearBars2, 1, m + 32, y + 41, std::clamp(fraction, 0.0, 1.0) * 335, 8,
                        colors::kWhite, 1);
  };
  const int chests = TheGame().treasureChestsOpened;
  counter(100, sprTreasureFound, Localize("uiTreasureFound") + "  " + Format("{}", chests) + separator + "46",
          chests / static_cast<double>(kTreasureChests));
  const int lands = GetLandsOwned();
  // The first counter ends at 100 + 41 + 8 = 149, so starting at 152 leaves 3 pixels between the
  // two.
  counter(160 - 8, sprPurchaseLand, Localize("uiLandsOwned") + "  " + Format("{}", lands) + separator + "49",
          lands / static_cast<double>(kLands));
}

// This is more than drawing: the press and the pointer go into the gear panel here, so a cell can
// be tapped only on frames in which this page is drawn.
void objPropertyMenuControl::DrawCategoryPage(const Layout& l) {
  const objPlayer* player = LocalPlayer();
  const bool inspecting = gearInspect != kNoGear;
  DrawSpriteNineSlice(sprEquipBg, inspecting ? 1 : 0, l.equip.x1, l.equip.y1, l.equip.x2 - l.equip.x1,
                      l.equip.y2 - l.equip.y1);
  DrawSpriteExt(sprMainMenuBack2, 0, (l.back.x1 + l.back.x2) / 2, (l.back.y1 + l.back.y2) / 2, 2, 2, 0,
                colors::kWhite, 1);
  Text((l.back.x1 + l.back.x2) / 2, (l.back.y1 + l.back.y2) / 2, Localize("uiCustomEidtBtnBack"), 1.25,
       colors::kWhite, 1, HAlign::Center);
  // The category buttons fade as the panel slides over them.
  const double buttonsAlpha = gearInspectDetails_alpha;
  for (int i = 0; i < 4; ++i) {
    const Box& b = l.categorySide[i];
    // Taken from the box width, so the sprite fills exactly the box that OnStep tests.
    const double k = (b.x2 - b.x1) / SpriteW(sprPropertyBtnNoFont);
    DrawSpriteExt(sprPropertyBtnNoFont, i, b.x1, b.y1, k, k, 0, colors::kWhite, buttonsAlpha);
    DrawSpriteExt(sprPropertyBtnIcons, i, b.x1 + 30 * k, (b.y1 + b.y2) / 2 - 3, 2, 2, 0, colors::kWhite,
                  buttonsAlpha);
    if (buttonsAlpha > 0) {
      // The labels fade with their buttons as the panel slides over them.
      FittedText((b.x1 + 50 * k + b.x2) / 2, (b.y1 + b.y2) / 2 - 3, Localize(kCategoryKey[i]), 1.1,
                 b.x2 - b.x1 - 60 * k, buttonsAlpha);
    }
    if (i == equipEleSelect && buttonsAlpha > 0) {
      DrawSpriteNineSlice(sprCursorScaleFix, 0, b.x1 - 4, b.y1 - 4, b.x2 - b.x1 + 8, b.y2 - b.y1 + 8,
                          colors::kWhite, buttonsAlpha);
    }
  }

  // The panel of the shown category, its cells tappable, at rest left of the background's right edge
  // and slid to the mirror place while an item is inspected.
  const int line = std::clamp(equipEleSelect, 0, 3);
  const double equipCentreY = (l.equip.y1 + l.equip.y2) / 2;
  const Input* devices = WorldDevices();
  GearLineNewContext context;
  // These point at members of this object, so the call changes them directly and OnStep finds the
  // result on its next run.
  context.slotSelected = &slotSelected;
  context.slotTouchOnce = &slotTouchOnce;
  context.touchCD = &touchCD;
  context.sliding = gearInspectDetails_startMove;
  context.cursorAnim = cursorAnim;
  context.player = player;
  context.registry = GameContent();
  // Without input devices the pointer is a default point, and pressed is then false, so that point
  // cannot count as a tap.
  context.pointer = devices ? devices->TouchGui(0) : Vec2{};
  context.pressed = devices && devices->TouchPressed(0);
  std::vector<GearLabel> labels;
  const double panelRight = DrawGearLineNew(context, line, GearEquipPosX(l) + gearInspectDetails_offsetX,
                                            equipCentreY - 180, 120, labels);
  // Labels are collected while the cells are drawn and put down afterwards, so no later cell
  // covers them.
  DrawGearLabels(labels);

  // The inspect view, once the panel is aside: the item large in a box of its category, its name
  // above, the text below, in the space right of the panel.
  if (!inspecting || !context.registry || gearInspectDetails_alpha > 0) return;
  const ItemRecord* record = ItemGet(*context.registry, gearInspect);
  if (!record) return;
  // Halfway between the panel's right edge, as returned by the drawing call, and the right edge of
  // the background, so the view stays centred in whatever space the panel leaves.
  const double cx = (panelRight + l.equip.x2) / 2;
  const double cy = equipCentreY - 27;
  const double a = gearInspectAlpha;
  // The clamp on line keeps this index within the four entries. The last two are swapped: category
  // 2 takes frame 3 and category 3 takes frame 2.
  const int frame = kInspectFrame[line];
  DrawBox(sprGearBox, frame, cx - 90, cy - 90, cx + 90, cy + 90, a);
  SetColor(colors::kBlack);
  SetAlpha(0.25 * a);
  DrawCircle(cx, cy, 60);
  DrawReset();
  if (record->sprite) DrawSpriteExt(record->sprite, 0, cx, cy, 5, 5, 0, colors::kWhite, a);
  const std::string text =
      GearInspectText(*context.registry, gearInspectIndex, gearInspect, player, IsFontWestern());
  // The first line is the name and the remainder the description. A text without a line break is
  // all name and leaves the description empty.
  const std::size_t cut = text.find('\n');
  const std::string name = cut == std::string::npos ? text : text.substr(0, cut);
  std::string rest = cut == std::string::npos ? std::string{} : text.substr(cut + 1);
  // Drops blank lines at the start, so "Name\n\nText" leaves "Text" right under the box. If
  // nothing but line breaks is left, the search finds no position and the whole string is erased.
  rest.erase(0, rest.find_first_not_of('\n'));
  // Keeps the text scale above zero at the start of the pop, when the eased scale may still be
  // nothing.
  const double k = std::max(gearInspectScale, 0.01);
  Text(cx, cy - 110, name, 1.5 * k, colors::kWhite, a, HAlign::Center);
  SetFont(GetMainFont());
  SetHAlign(HAlign::Center);
  SetVAlign(VAlign::Top);
  DrawTextOutlineExt(cx, cy + 104, rest, colors::kWhite, a, -1, 420, k, k, 0);
  DrawReset();
}

void objPropertyMenuControl::OnGui() {
  if (WardrobeOpen()) return;
  const double gw = GuiWidth();
  const double gh = GuiHeight();
  // The dark backing lies under both pages. The reset after it keeps its alpha of 0.8 from
  // carrying over into everything drawn next.
  SetColor(colors::kBlack);
  SetAlpha(0.8);
  DrawRectangle(0, 0, gw, gh);
  DrawReset();
  const Layout l = Measure(gw, gh);
  if (equipEleSelect >= 0) {
    DrawCategoryPage(l);
  } else {
    DrawMainPage(l);
  }
  DrawXpBar();
}
