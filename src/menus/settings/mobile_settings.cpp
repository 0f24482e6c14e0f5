/*
 * Draws and runs a full-screen touch settings screen: a column of six tabs, a main area with the
 * chosen tab's rows, and buttons to close it or leave the game. OnCreate works out a layout that
 * both the drawing and the hit tests read, so a position moved in a draw method must move in the
 * matching check method too. OnStep turns a fresh touch into a tab change, an option change, a
 * slider drag or an alarm, and OnAlarm carries out the delayed part. Options change in place at
 * once; volumes reach the audio groups when a drag ends, and the config is saved on destruction.
 */
#include "menus/settings/mobile_settings.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <string>

#include "app/edition.h"
#include "assets/art/ui.h"
#include "assets/sound/effects.h"
#include "core/game_options.h"
#include "core/localization.h"
#include "engine/audio/audio.h"
#include "engine/base/format.h"
#include "engine/base/log.h"
#include "engine/graphics/draw.h"
#include "engine/graphics/sprite.h"
#include "engine/graphics/text_outline.h"
#include "engine/input/input.h"
#include "engine/runtime/kind.h"
#include "engine/runtime/random.h"
#include "engine/runtime/room.h"
#include "engine/runtime/world.h"
#include "input/logical_input.h"
#include "net/session/roles.h"
#include "platform/account.h"
#include "player/objPlayer.h"
#include "save/game_config.h"
#include "save/load/game_save.h"
#include "ui/common_dialog.h"
#include "ui/draw_state.h"
#include "world/notices.h"
#include "world/world_control.h"

TILLWICK_KIND(objMobileSettingMenuContrl, {.parent = "objAnimEase"});

namespace {

// Alarm indices. OnAlarm hands each index to objAnimEase before its own switch, so a new value
// must not clash with one the parent class uses.
enum Alarm { kClose = 2, kOpenEditor = 3, kQuickSave = 4, kLeave = 5, kLeaveSession = 6 };

// Has to equal the number of rows in kTabRows, because the loops in OnStep and OnGui index that
// table up to this bound.
constexpr int kTabs = 6;
// Not a tab but the slot just below the last one: TabY(6) gives the height of the leave button,
// which is drawn and can be tapped only when inGame is set.
constexpr int kBackToTitle = 6;
constexpr Color kBarFill{102, 123, 225};
constexpr double kLabelScale = 1.3;
// The tab icons are drawn at their own size (a quarter of the size the column's layout was drawn for).
constexpr double kIconScale = 1;

// One row of the tab column. The row's index is the value kept in currSelectBtn and used by the
// switches in OnStep and OnGui, so reordering the table means reordering those cases.
struct Tab {
  const char* label;
  // Frame of sprSettingNormalBtnIcon. It need not equal the row index: the sixth tab uses frame 6,
  // since frame 5 is the close button's.
  int icon;
  // Name under which the press animation is started in OnStep and read back in OnGui. "settings.7"
  // and "settings.8" are taken by the leave and close buttons.
  const char* anim;
};
constexpr Tab kTabRows[] = {
    {"uiSettingMenuGame", 0, "settings.1"},    {"uiSettingMenuSound", 1, "settings.2"},
    {"uiSettingMenuDisplay", 2, "settings.3"}, {"uiSettingMenuScreen", 3, "settings.4"},
    {"uiSettingMenuKeys", 4, "settings.5"},    {"uiSettingAccount", 6, "settings.6"},
};
constexpr int kBackIcon = 7;
constexpr int kCloseIcon = 5;

// The account tab's buttons, in the order they stand.
struct AccountButton {
  const char* label;
  // Frame of SprAccountBtnIcon; a negative value means the button has no icon.
  int icon;
  double labelScale;
  // Serves both as the animation name and as the key clickSDKMenu looks up, so it must be unique
  // across the two button tables and differ from kRecordAction.
  const char* action;
  void (*call)();
};
constexpr AccountButton kAccountButtons[] = {
    {"uiSettingMenuGameOptUserCenter", 0, 1.3, "userCenter", openZeploSDKUserCenter},
    {"uiSettingMenuGameOptUnregisterBtnText", 1, 1.3, "userExit", AccountCancellation},
};
constexpr AccountButton kPrivacyButtons[] = {
    {"uiSettingMenuGameOptAgrementContent", -1, 1.3, "agrement", getAgreementURL},
    {"uiSettingMenuGameOptPrivacyContent", -1, 1.3, "privacyContent", getPrivacyURL},
    {"uiSettingMenuGameOptPrivacySummary", -1, 1.04, "privacySummary", getPrivacyAbstractURL},
    {"uiSettingMenuGameOptUserDataShare", -1, 1.04, "userDataShare", getThirdPartyShareAgreementURL},
    {"uiSettingMenuGameOptUserDataCollect", -1, 1.04, "userDataCollect", getUserDataPresentationURL},
};
// Stands in neither button table, so clickSDKMenu finds no row for it and goes on to its own
// branch at the end.
constexpr const char* kRecordAction = "registrationRecord";

double SpriteW(SpriteId sprite) { return GetSprite(sprite).width; }
double SpriteH(SpriteId sprite) { return GetSprite(sprite).height; }

double Pitch() { return CosmeticRange(0.9, 1.1); }

// Here x and y are the centre of the box, while the nine-slice drawing calls take the top-left
// corner. The edges count as inside: a box 100 wide centred on 200 takes 150 through 250.
bool InBox(double px, double py, double x, double y, double width, double height) {
  return std::abs(px - x) <= width / 2 && std::abs(py - y) <= height / 2;
}

// Leaves the horizontal alignment at Center whatever was asked for, so a left- or right-aligned
// label does not affect the text drawn after it. The vertical alignment stays Middle.
void Label(double x, double y, std::string_view text, double scale, HAlign align) {
  SetHAlign(align);
  SetVAlign(VAlign::Middle);
  DrawTextOutlineColor(x, y, text, scale, scale, colors::kBlack, colors::kWhite);
  SetHAlign(HAlign::Center);
}

// The edition's registration line and where it leads; without a text the line is not shown.
std::string RecordText() { return EditionText("registrationRecordText").value_or(""); }

}  // namespace

// Allows one settings screen at a time: returns false and creates nothing if one exists, and true
// once it has asked for a new one.
bool OpenMobileSettings(const Instance& opener, bool inGame) {
  bool open = false;
  TheWorld().ForEach<objMobileSettingMenuContrl>([&](objMobileSettingMenuContrl&) { open = true; });
  if (open) return false;
  // Created with the flag already set, as the in-game opener sets it before the first step.
  Ref<objMobileSettingMenuContrl> screen = Create<objMobileSettingMenuContrl>(0, 0, opener.depth - 1);
  // The flag is assigned after Create returns, so OnCreate cannot depend on it. That is why the
  // quick-save alarm is set in either case and tests inGame when it fires.
  if (objMobileSettingMenuContrl* made = screen.Get()) made->inGame = inGame;
  return true;
}

void objMobileSettingMenuContrl::OnCreate() {
  objAnimEase::OnCreate();
  // A full-screen panel: the HUD of the world controller never draws over it.
  if (const WorldControl* world = TheWorldControl()) depth = std::min(depth, world->depth - 1);
  // The column and the main panel share an edge. With a 1280 wide GUI, frameW is 1152, mainW 864
  // and mainX 754, so the panel starts at 322; columnW is 258 and columnX 193, so the column runs
  // from 64 to 322. The 30 taken from both mainX and columnW keeps them touching, so change the
  // two together.
  Layout& l = layout_;
  l.w = GuiWidth();
  l.h = GuiHeight();
  // TextHeight measures with the current font, so the font has to be set before the row sizes are
  // derived from it.
  SetFont(GetMainFont());
  l.textH = TextHeight(Localize("uiSettingMenuMainAreaToast"));
  // Row height, checkbox and knob sizes all scale with textH. If the localized string measured
  // zero, the checkboxes and knobs would shrink to nothing and could not be hit.
  if (l.textH <= 0) l.textH = TextHeight("A");
  l.frameW = 0.9 * l.w;
  l.frameH = 0.9 * l.h;
  l.mainW = 0.75 * l.frameW;
  l.mainH = 0.9 * l.frameH;
  l.mainX = l.w / 2 + 0.125 * l.frameW - 30;
  l.mainY = l.h / 2;
  l.columnW = 0.25 * l.frameW - 30;
  l.columnX = l.w / 2 - l.frameW / 2 + l.columnW / 2;
  const double ax = 0.7 * l.columnW / SpriteW(sprSettingNormalBtn);
  // The tab's height scale follows 0.8 of its width scale but stops at 0.8: a width scale of 0.5
  // gives 0.4, while 1.5 would give 1.2 and is held at 0.8.
  const double ay = std::min(0.8 * ax, 0.8);
  l.tabW = 0.7 * l.columnW;
  l.tabH = SpriteH(sprSettingNormalBtn) * ay;
  // The close button's hit area is the close frame of the tab sprite scaled to 0.8 of the column.
  l.closeW = 0.8 * l.columnW;
  l.closeH = SpriteH(sprSettingNormalBtn) * l.closeW / SpriteW(sprSettingNormalBtn);
  l.closeY = l.mainY + l.mainH / 2 - l.closeH / 2;
  l.rowW = 0.9 * l.mainW;
  l.rowH = 2 * l.textH + 10;
  l.labelX = l.mainX - l.rowW / 2 + 35;
  l.rightX = l.mainX + l.rowW / 2 - 35;
  // Centre of the first single-height row. Its top edge lies half a row plus 15 below the panel's
  // top, the same place where SoundRowY puts the top of its first double-height row.
  l.firstRowY = l.mainY - l.mainH / 2 + l.rowH + 15;
  l.checkboxScale = 1.3 * l.textH / SpriteH(sprSettingCheckbox);
  l.knobScale = 1.3 * l.textH / SpriteH(sprSettingScrollIcon);
  l.barThickness = 0.55 * SpriteH(sprSettingScrollIcon) * l.knobScale;
  // Half a second after opening during play, the player's state is kept.
  SetAlarm(kQuickSave, 30);
}

// The tap handlers write into GameOptions() without saving, so this is where a closing screen
// keeps the changes, whichever way it is destroyed.
void objMobileSettingMenuContrl::OnDestroy() {
  SaveGameConfig();
  // Closed during play, the settings keep the game's state too.
  if (LocalPlayer()) SaveGameOptions();
}

double objMobileSettingMenuContrl::TabY(int k) const {
  const Layout& l = layout_;
  return l.mainY - l.mainH / 2 + l.tabH / 2 + k * (l.tabH + 15);
}

double objMobileSettingMenuContrl::GameRowY(int row) const {
  const Layout& l = layout_;
  static constexpr double kSteps[] = {0, 1, 2.5};
  return l.firstRowY + kSteps[row] * l.rowH + (row == 0 ? 0 : row == 1 ? 20 : 40);
}

double objMobileSettingMenuContrl::SoundRowY(int row) const {
  const Layout& l = layout_;
  const double first = l.mainY - l.mainH / 2 + 1.5 * l.rowH + 15;
  return row == 0 ? first : first + 2 * l.rowH + 20;
}

// True while the layout editor or a common dialog is up. OnStep then returns before the parent's
// step, so taps meant for what lies on top do not reach the settings. The editor's kind is looked
// up by name and may not be found, in which case only the dialog counts.
bool objMobileSettingMenuContrl::Paused() const {
  const KindId editor = FindKind("objCustomEditControl");
  return (editor && TheWorld().Any(editor)) || CommonDialogOpen();
}

// Used by both the drawing and the tap check of the keys tab, so the row cannot be tapped while it
// is hidden.
bool objMobileSettingMenuContrl::CustomLayoutRowShown() const {
  // The layout editor only works over the island, where the touch controls stand.
  return CurrentRoomName() == "rmGame" && FindKind("objCustomEditControl");
}

void objMobileSettingMenuContrl::OnStep() {
  if (Paused()) return;
  objAnimEase::OnStep();
  Input* devices = WorldDevices();
  if (!devices) return;
  const bool down0 = devices->TouchDown(0);
  const bool down1 = devices->TouchDown(1);
  // A held knob takes the fingers until both are up; no tap counts meanwhile.
  if (mainAreaGameOpt_ZoomScrollStartChange || mainAreaSoundOpt_SoundScrollStartChange ||
      mainAreaSoundOpt_MusicScrollStartChange) {
    if (!down0 && !down1) {
      EndDrag();
    } else {
      // Finger 0 leads whenever it is down, otherwise finger 1 does. Lifting one of two fingers
      // therefore does not end the drag; the knob follows the one that remains.
      const double fingerX = devices->TouchGui(down0 ? 0 : 1).x;
      if (mainAreaGameOpt_ZoomScrollStartChange) {
        checkHoldGameOption(fingerX);
      } else {
        checkHoldSoundOption(fingerX);
      }
    }
    // Also taken in the step that ends the drag, so that step handles neither the Menu input nor a
    // new tap.
    return;
  }
  // Escape, or B on a pad, closes the screen as its close button does.
  if (InputCheckPressed(LogicalInput::Menu) && Alarm(kClose) <= 0) PressClose();
  const bool pressed0 = devices->TouchPressed(0);
  if (!pressed0 && !devices->TouchPressed(1)) return;
  const Vec2 point = devices->TouchGui(pressed0 ? 0 : 1);
  const Layout& l = layout_;
  if (inGame && InBox(point.x, point.y, l.columnX, TabY(kBackToTitle), l.tabW, l.tabH)) {
    SoundPlay(sndMenuClose, {.pitch = Pitch()});
    StartAnimEase("settings.7", 0.8, 1, 50, Ease::ElasticOut);
    // One of two dialogs is opened by OnAlarm, depending on isNotConnect().
    SetAlarm(isNotConnect() ? kLeave : kLeaveSession, 1);
  }
  // The sideways reach matches the button as drawn at rest: 0.442 of closeW, itself 0.8 of the
  // column, is about 0.354 of the column, against half of tabW, which is 0.35. The vertical offset
  // is the one OnGui sets for wide windows.
  if (std::abs(point.x - l.columnX) <= 0.442 * l.closeW &&
      std::abs(point.y - (l.closeY + btnBackOffsetY)) <= l.closeH / 2) {
    PressClose();
  }
  for (int k = 0; k < kTabs; ++k) {
    // The selected tab is skipped, so tapping it again neither plays the sound nor restarts its
    // animation.
    if (k == currSelectBtn || !InBox(point.x, point.y, l.columnX, TabY(k), l.tabW, l.tabH)) continue;
    SoundPlay(sndUiSelect, {.pitch = Pitch()});
    currSelectBtn = k;
    StartAnimEase(kTabRows[k].anim, 0.8, 1, 50, Ease::ElasticOut);
  }
  // Runs with the new tab in the same step as a tab change. That does not toggle a checkbox or
  // grab a knob there, because the tab buttons lie in the column and those controls lie in the
  // main panel to its right.
  switch (currSelectBtn) {
    case 0: checkGameOptionMenu(point.x, point.y); break;
    case 1: checkSoundOptionMenu(point.x, point.y); break;
    case 2: checkDisplayOptionMenu(point.x, point.y); break;
    case 3: checkScreenOptionMenu(point.x, point.y); break;
    case 4: checkKeysOptionMenu(point.x, point.y); break;
    case 5: checkSDKMenu(point.x, point.y); break;
    default: break;
  }
}

void objMobileSettingMenuContrl::PressClose() {
  SoundPlay(sndMenuClose, {.pitch = Pitch()});
  // The delay lets the press animation and sound start before the screen is destroyed. The same
  // ten steps are used before the layout editor opens.
  SetAlarm(kClose, 10);
  StartAnimEase("settings.8", 0.8, 1, 50, Ease::ElasticOut);
}

// Called once both fingers are up. The volume checks must come before the flags are cleared, since
// the flags tell which group was being dragged.
void objMobileSettingMenuContrl::EndDrag() {
  // The effects and music groups take the new volume only when the knob is let go.
  if (mainAreaSoundOpt_SoundScrollStartChange) {
    AudioGroupSetGain(AudioGroup::Effects, GameOptions().soundVolume);
  }
  if (mainAreaSoundOpt_MusicScrollStartChange) {
    AudioGroupSetGain(AudioGroup::Music, GameOptions().musicVolume);
  }
  mainAreaGameOpt_ZoomScrollStartChange = false;
  mainAreaSoundOpt_SoundScrollStartChange = false;
  mainAreaSoundOpt_MusicScrollStartChange = false;
  SoundPlay(sndDialogue, {.pitch = Pitch()});
}

void objMobileSettingMenuContrl::OnAlarm(int index) {
  objAnimEase::OnAlarm(index);
  switch (index) {
    case kClose: DestroyInstance(*this); break;
    case kQuickSave:
      if (inGame && LocalPlayer()) SaveGameOptions();
      break;
    case kOpenEditor:
      // Nothing is created if the kind is not registered or an editor already exists, so there is
      // at most one editor from here.
      if (const KindId editor = FindKind("objCustomEditControl"); editor && !TheWorld().Any(editor)) {
        TheWorld().Create(editor, 0, 0, -1);
      }
      break;
    case kLeave: {
      // The hook may be unset, hence the test. When set, it runs before the dialog is created.
      if (TheCommonDialogExits().exitRoom) TheCommonDialogExits().exitRoom();
      // The dialog gets a depth one lower than the settings, so that it stands in front of them.
      // CommonDialogOpen() then makes Paused() hold this screen still.
      Ref<objCommonDialog> dialog = Create<objCommonDialog>(0, 0, depth - 1);
      if (objCommonDialog* made = dialog.Get()) {
        made->btnType = 2;
        made->dialogText = Localize("uiSettingMenuBackMessage");
      }
      break;
    }
    case kLeaveSession: {
      Ref<objCommonDialog> dialog = Create<objCommonDialog>(0, 0, depth - 1);
      if (objCommonDialog* made = dialog.Get()) {
        made->btnType = 3;
        made->dialogText = Localize("uiCommonDialogNetTitle");
        made->btnOkText = Localize("uiCommonDialogNetBack");
      }
      break;
    }
    default: break;
  }
}

void objMobileSettingMenuContrl::OnGui() {
  const KindId editor = FindKind("objCustomEditControl");
  // Only the editor hides the settings. Under a common dialog they are still drawn, though OnStep
  // ignores them.
  if (editor && TheWorld().Any(editor)) return;
  const Layout& l = layout_;
  if (inGame) {
    // Windows at least twice as wide as high move the close button down during play: 2400 by 1080
    // qualifies, 1920 by 1080 does not. The value is a member because OnStep needs it for the hit
    // test.
    if (Input* devices = WorldDevices();
        devices && devices->WindowHeight() > 0 && devices->WindowWidth() >= 2.0 * devices->WindowHeight()) {
      btnBackOffsetY = 25;
    }
  }
  DrawReset();
  SetColor(colors::kBlack);
  SetAlpha(0.8);
  DrawRectangle(0, 0, l.w, l.h);
  SetColor(colors::kWhite);
  SetAlpha(1);
  DrawSpriteNineSlice(sprNewMenuOptionBg, 0, l.w / 2 - l.frameW / 2, l.h / 2 - l.frameH / 2, l.frameW,
                      l.frameH);
  DrawSpriteNineSlice(sprNewMenuOptionMain, 0, l.mainX - l.mainW / 2, l.mainY - l.mainH / 2, l.mainW,
                      l.mainH);

  // The button and its contents shrink about the centre x, y by the press factor. The icon's left
  // edge stays 10 inside the button's resting edge, and the label is moved right by half an icon
  // so that it is centred in the space beside it.
  const auto drawTab = [&](int frame, double x, double y, double press, int icon, std::string_view label) {
    const double width = l.tabW * press;
    const double height = l.tabH * press;
    DrawSpriteNineSlice(sprSettingNormalBtn, frame, x - width / 2, y - height / 2, width, height);
    DrawSpriteExt(sprSettingNormalBtnIcon, icon,
                  x - l.tabW / 2 + 10 + SpriteW(sprSettingNormalBtnIcon) / 2 * press, y, kIconScale * press,
                  kIconScale * press, 0, colors::kWhite, 1);
    Label(x + SpriteW(sprSettingNormalBtnIcon) / 2, y, Localize(label), kLabelScale * press, HAlign::Center);
  };
  for (int k = 0; k < kTabs; ++k) {
    const bool selected = k == currSelectBtn;
    // The offset depends on whether the tab is selected. The hit test has no need of the selected
    // tab's shift, since OnStep skips that tab.
    drawTab(selected ? 1 : 0, l.columnX + GetTabBtnOffsetX(selected), TabY(k),
            GetAnimEase(kTabRows[k].anim, 1), kTabRows[k].icon, kTabRows[k].label);
  }
  if (inGame) {
    drawTab(2, l.columnX, TabY(kBackToTitle), GetAnimEase("settings.7", 1), kBackIcon, "uiSettingMenuBack");
  }
  // The close button sits at the foot of the column and shrinks toward its right while pressed.
  const double f = 0.9 * GetAnimEase("settings.8", 1);
  const double closeX = l.columnX + SpriteW(sprSettingNormalBtn) * (1 - f) / 2;
  const double closeY = l.closeY + btnBackOffsetY * f;
  const double closeW = l.tabW * f / 0.9;
  const double closeH = l.closeH * f;
  DrawSpriteNineSlice(sprSettingNormalBtn, 3, closeX - closeW / 2, closeY - closeH / 2, closeW, closeH);
  DrawSpriteExt(sprSettingNormalBtnIcon, kCloseIcon,
                closeX - closeW / 2 + 10 + SpriteW(sprSettingNormalBtnIcon) / 2 * f, closeY, kIconScale * f,
                kIconScale * f, 0, colors::kWhite, 1);
  Label(closeX + SpriteW(sprSettingNormalBtnIcon) / 2, closeY, Localize("uiBack"), kLabelScale * f,
        HAlign::Center);

  switch (currSelectBtn) {
    case 0: drawGameOptionMenu(); break;
    case 1: drawSoundOptionMenu(); break;
    case 2: drawDisplayOptionMenu(); break;
    case 3: drawScreenOptionMenu(); break;
    case 4: drawKeysOptionMenu(); break;
    case 5: drawSDKMenu(); break;
    default: break;
  }
  DrawReset();
}

// --- Row widgets -----------------------------------------------------------------------------------------

void objMobileSettingMenuContrl::drawMainAreaChkBoxEle(double y, std::string_view label, bool ticked) {
  const Layout& l = layout_;
  DrawSpriteNineSlice(sprNewMenuOptionEleBg, 0, l.mainX - l.rowW / 2, y - l.rowH / 2, l.rowW, l.rowH);
  Label(l.labelX, y, label, kLabelScale, HAlign::Left);
  const double size = SpriteW(sprSettingCheckbox) * l.checkboxScale;
  DrawSpriteStretched(sprSettingCheckbox, ticked ? 1 : 0, l.rightX - 130 - size / 2, y - size / 2, size,
                      size);
}

// Here y is the centre of a row of double height: the label and percentage sit in the upper half
// and the bar at BarY(y). The fraction is clamped, so an option out of range still draws its knob
// on the bar.
void objMobileSettingMenuContrl::drawMainAreaScrollBarEle(double y, std::string_view label, double fraction) {
  const Layout& l = layout_;
  const double f = std::clamp(fraction, 0.0, 1.0);
  const double length = l.rightX - l.labelX;
  DrawSpriteNineSlice(sprNewMenuOptionEleBg, 0, l.mainX - l.rowW / 2, y - l.rowH, l.rowW, 2 * l.rowH);
  Label(l.labelX, y - l.rowH / 2, label, kLabelScale, HAlign::Left);
  // The tiny addition undoes floating-point loss before rounding down: 100 * 0.29 comes out just
  // under 29 and would otherwise be shown as 28%.
  Label(l.rightX, y - l.rowH / 2, Format("{}%", static_cast<int>(std::floor(100 * f + 1e-9))), kLabelScale,
        HAlign::Right);
  const double yb = BarY(y);
  const double half = l.barThickness / 2;
  SetColor(colors::kBlack);
  DrawRectangle(l.labelX, yb - half, l.rightX, yb + half);
  SetColor(colors::kWhite);
  DrawRectangle(l.labelX, yb - half, l.rightX, yb + half, true);
  SetColor(kBarFill);
  // The fill stays one pixel inside the outline. With a length of 400 and f of 0.25 it ends at
  // rightX - 301, which is labelX + 99. At f = 0 it would end left of its own start, so it is left
  // out.
  if (f > 0) DrawRectangle(l.labelX + 1, yb - half + 1, l.rightX - 1 - length * (1 - f), yb + half - 1);
  SetColor(colors::kWhite);
  DrawSpriteExt(sprSettingScrollIcon, 0, l.labelX + length * f, yb, l.knobScale, l.knobScale, 0,
                colors::kWhite, 1);
}

// Uses the same centre, 130 left of rightX, and the same size as drawMainAreaChkBoxEle. Only the
// box takes the tap, not the label or the rest of the row.
bool objMobileSettingMenuContrl::InCheckbox(double px, double py, double rowY) const {
  const double size = SpriteW(sprSettingCheckbox) * layout_.checkboxScale;
  return InBox(px, py, layout_.rightX - 130, rowY, size, size);
}

// Only the knob starts a drag; a tap elsewhere on the bar does nothing. The fraction must be the
// one the row is drawn with, or the hit area would part from the visible knob.
bool objMobileSettingMenuContrl::InKnob(double px, double py, double rowY, double fraction) const {
  const double size = SpriteW(sprSettingScrollIcon) * layout_.knobScale;
  const double length = layout_.rightX - layout_.labelX;
  return InBox(px, py, layout_.labelX + length * std::clamp(fraction, 0.0, 1.0), BarY(rowY), size, size);
}

// The inverse of the knob's placement: the finger's position between labelX and rightX as 0 to 1,
// held at the ends when it goes past them. A bar without length gives 0 instead of dividing by
// zero.
double objMobileSettingMenuContrl::SliderFraction(double fingerX) const {
  const double length = layout_.rightX - layout_.labelX;
  return length > 0 ? std::clamp((fingerX - layout_.labelX) / length, 0.0, 1.0) : 0;
}

void objMobileSettingMenuContrl::TapCheckbox(bool& flag) {
  flag = !flag;
  SoundPlay(sndDialogue, {.pitch = Pitch()});
}

// --- The option tabs -------------------------------------------------------------------------------------

void objMobileSettingMenuContrl::drawGameOptionMenu() {
  const Options& options = GameOptions();
  drawMainAreaChkBoxEle(GameRowY(0), Localize("uiSettingMenuMainAreaToast"),
                        options.toastNotifications == ToastMode::Yes);
  drawMainAreaChkBoxEle(GameRowY(1), Localize("configWeather"), options.weather);
  drawMainAreaScrollBarEle(GameRowY(2), Localize("uiSettingMenuMainAreaZoom"), options.zoom / 100);
}

// Zoom is stored as 0 to 100 and the sliders work in 0 to 1, hence the division by 100 here and in
// the drawing.
void objMobileSettingMenuContrl::checkGameOptionMenu(double px, double py) {
  Options& options = GameOptions();
  if (InCheckbox(px, py, GameRowY(0))) {
    // "new only", which only the other settings page sets, shows clear and becomes "yes".
    options.toastNotifications =
        options.toastNotifications == ToastMode::Yes ? ToastMode::No : ToastMode::Yes;
    ClearToasts();
    SoundPlay(sndDialogue, {.pitch = Pitch()});
  } else if (InCheckbox(px, py, GameRowY(1))) {
    TapCheckbox(options.weather);
  } else if (InKnob(px, py, GameRowY(2), options.zoom / 100)) {
    mainAreaGameOpt_ZoomScrollStartChange = true;
    SoundPlay(sndDialogue, {.pitch = Pitch()});
  }
}

// Called in each step of a drag. A fraction of 0.6 gives 2.4, rounded to 2, so zoom becomes 50;
// 0.63 gives 2.52, rounded to 3, so it becomes 75. The knob is drawn from the stored value and
// therefore jumps between steps.
void objMobileSettingMenuContrl::checkHoldGameOption(double fingerX) {
  // The camera knows only the five steps; the nearest one to the finger is taken.
  GameOptions().zoom = std::round(SliderFraction(fingerX) * 4) * 25;
}

void objMobileSettingMenuContrl::drawSoundOptionMenu() {
  const Options& options = GameOptions();
  drawMainAreaScrollBarEle(SoundRowY(0), Localize("uiSettingMenuMainAreaMusic"), options.musicVolume);
  drawMainAreaScrollBarEle(SoundRowY(1), Localize("uiSettingMenuMainAreaSound"), options.soundVolume);
}

void objMobileSettingMenuContrl::checkSoundOptionMenu(double px, double py) {
  const Options& options = GameOptions();
  if (InKnob(px, py, SoundRowY(0), options.musicVolume)) {
    mainAreaSoundOpt_MusicScrollStartChange = true;
    SoundPlay(sndDialogue, {.pitch = Pitch()});
  } else if (InKnob(px, py, SoundRowY(1), options.soundVolume)) {
    mainAreaSoundOpt_SoundScrollStartChange = true;
    SoundPlay(sndDialogue, {.pitch = Pitch()});
  }
}

// Changes the stored volume, and with it the knob and percentage, while the finger moves. A drag
// belongs to a single slider, because checkSoundOptionMenu sets at most one of the two flags.
void objMobileSettingMenuContrl::checkHoldSoundOption(double fingerX) {
  const double f = SliderFraction(fingerX);
  if (mainAreaSoundOpt_MusicScrollStartChange) {
    GameOptions().musicVolume = f;
  } else {
    GameOptions().soundVolume = f;
  }
}

void objMobileSettingMenuContrl::drawDisplayOptionMenu() {
  const Options& options = GameOptions();
  drawMainAreaChkBoxEle(ListRowY(0), Localize("uiSettingMenuMainAreaCameraPan"), options.cameraPan);
  drawMainAreaChkBoxEle(ListRowY(1), Localize("uiSettingMenuMainAreaBounce"), options.bouncyAnimations);
}

void objMobileSettingMenuContrl::checkDisplayOptionMenu(double px, double py) {
  Options& options = GameOptions();
  if (InCheckbox(px, py, ListRowY(0))) {
    TapCheckbox(options.cameraPan);
  } else if (InCheckbox(px, py, ListRowY(1))) {
    TapCheckbox(options.bouncyAnimations);
  }
}

void objMobileSettingMenuContrl::drawScreenOptionMenu() {
  const Options& options = GameOptions();
  drawMainAreaChkBoxEle(ListRowY(0), Localize("uiSettingMenuMainAreaScreenFlash"), options.screenFlash);
  drawMainAreaChkBoxEle(ListRowY(1), Localize("uiSettingMenuMainAreaFloat"), options.floatAnimations);
  drawMainAreaChkBoxEle(ListRowY(2), Localize("uiSettingMenuMainAreaXP"), options.xpPopups);
  drawMainAreaChkBoxEle(ListRowY(3), Localize("uiSettingMenuMainAreaScreenShake"), options.screenShake);
  drawMainAreaChkBoxEle(ListRowY(4), Localize("uiSettingMenuMainAreaAOE"), options.showAoe == AoeMode::Yes);
}

void objMobileSettingMenuContrl::checkScreenOptionMenu(double px, double py) {
  Options& options = GameOptions();
  // In the order of the first four rows of drawScreenOptionMenu; a row moved there must move here
  // too. The fifth is handled apart because showAoe is an enum and not a bool.
  bool* const flags[] = {&options.screenFlash, &options.floatAnimations, &options.xpPopups,
                         &options.screenShake};
  for (int row = 0; row < 4; ++row) {
    if (InCheckbox(px, py, ListRowY(row))) return TapCheckbox(*flags[row]);
  }
  if (InCheckbox(px, py, ListRowY(4))) {
    // "build only" shows clear and becomes "yes".
    options.showAoe = options.showAoe == AoeMode::Yes ? AoeMode::No : AoeMode::Yes;
    SoundPlay(sndDialogue, {.pitch = Pitch()});
  }
}

void objMobileSettingMenuContrl::drawKeysOptionMenu() {
  const Layout& l = layout_;
  drawMainAreaChkBoxEle(ListRowY(0), Localize("uiSettingMenuMainAreaFixed"), GameOptions().touchStickFixed);
  if (!CustomLayoutRowShown()) return;
  const double y = ListRowY(1);
  DrawSpriteNineSlice(sprNewMenuOptionEleBg, 0, l.mainX - l.rowW / 2, y - l.rowH / 2, l.rowW, l.rowH);
  Label(l.labelX, y, Localize("uiSettingMenuMainAreaCustom"), kLabelScale, HAlign::Left);
  const double width = SpriteW(sprSettingCustomEditBtn) * 0.6;
  const double height = SpriteH(sprSettingCustomEditBtn) * 0.6;
  DrawSpriteNineSlice(sprSettingCustomEditBtn, 0, l.rightX - 130 - width / 2, y - height / 2, width, height);
  Label(l.rightX - 130, y, Localize("uiMobileSettingCustomEidt"), 1, HAlign::Center);
}

void objMobileSettingMenuContrl::checkKeysOptionMenu(double px, double py) {
  if (InCheckbox(px, py, ListRowY(0))) return TapCheckbox(GameOptions().touchStickFixed);
  if (!CustomLayoutRowShown()) return;
  const double width = SpriteW(sprSettingCustomEditBtn) * 0.6;
  const double height = SpriteH(sprSettingCustomEditBtn) * 0.6;
  if (InBox(px, py, layout_.rightX - 130, ListRowY(1), width, height)) {
    SoundPlay(sndMenuOpen, {.pitch = Pitch()});
    // Opened through the alarm, not at once; tapping again before it fires only restarts the
    // count.
    SetAlarm(kOpenEditor, 10);
  }
}

// --- The account tab -------------------------------------------------------------------------------------

void objMobileSettingMenuContrl::drawBtn(int iconFrame, double x, double y, double width, double height,
                                         double press, double labelScale, std::string_view labelKey) {
  DrawSpriteNineSlice(sprCustomEditMenuBtn, 3, x - width * press / 2, y - height * press / 2, width * press,
                      height * press);
  if (iconFrame >= 0) {
    // Scales the icon to the button sprite's own height, not to the height this button is drawn
    // at.
    const double scale = press * SpriteH(sprCustomEditMenuBtn) / SpriteH(SprAccountBtnIcon);
    DrawSpriteExt(SprAccountBtnIcon, iconFrame, x - width / 6, y, scale, scale, 0, colors::kWhite, 1);
  }
  // A label longer than its button (in some languages) is shrunk to fit inside it.
  const std::string label = Localize(labelKey);
  // The width below is measured in the current font, so this has to come first.
  SetFont(GetMainFont());
  const double natural = TextWidth(label) * labelScale;
  const double room = width - 12;
  // For a button 100 wide the room is 88. A label 110 wide at scale 1.3 needs 143, so the scale
  // becomes 1.3 * 88 / 143 = 0.8. The press factor is applied afterwards and so shrinks the label
  // along with the button.
  const double scale = natural > room && natural > 0 ? labelScale * room / natural : labelScale;
  Label(x, y, label, scale * press, HAlign::Center);
}

bool objMobileSettingMenuContrl::checkBtn(double px, double py, double x, double y, double width,
                                          double height) {
  return InBox(px, py, x, y, width, height);
}

void objMobileSettingMenuContrl::drawSDKMenu() {
  const Layout& l = layout_;
  const double y0 = l.firstRowY;
  const double wide = l.rowW - 64;
  // The account buttons are left out during play, and checkSDKMenu tests the same flag so that
  // their place does not react.
  if (!inGame) {
    Label(l.labelX + 32, y0 - 40, Localize("uiSettingAccount"), kLabelScale, HAlign::Left);
    DrawSpriteNineSlice(sprNewMenuOptionEleBg, 0, l.mainX - l.rowW / 2,
                        y0 + 16 + 0.65 * l.rowH - 1.3 * l.rowH, l.rowW, 2.6 * l.rowH);
    for (int i = 0; i < 2; ++i) {
      const AccountButton& button = kAccountButtons[i];
      drawBtn(button.icon, l.mainX, y0 + 22 + 64 * i, wide, l.rowH, GetAnimEase(button.action, 1),
              button.labelScale, button.label);
    }
  }
  const double yp = PrivacyY();
  Label(l.labelX + 32, yp - 20, Localize("uiSettingMenuGameOptPrivacyBtnText"), kLabelScale, HAlign::Left);
  DrawSpriteNineSlice(sprNewMenuOptionEleBg, 0, l.mainX - l.rowW / 2, yp + l.rowH / 2 + 32 - l.rowH, l.rowW,
                      2 * l.rowH);
  const double w5 = wide / 5;
  for (int j = 0; j < 5; ++j) {
    const AccountButton& button = kPrivacyButtons[j];
    // Places the five buttons evenly about mainX: with wide at 500, w5 is 100, the centres lie at
    // -200, -100, 0, 100 and 200, and each button is 92 wide with a gap of 8.
    drawBtn(-1, l.mainX + (j - 2) * w5, yp + 42, w5 - 8, l.rowH, GetAnimEase(button.action, 1),
            button.labelScale, button.label);
  }
  if (const std::string record = RecordText(); !record.empty()) {
    Label(l.mainX, yp + 94, record, 1.04 * GetAnimEase(kRecordAction, 1), HAlign::Center);
  }
}

// Repeats the positions of drawSDKMenu, so the spacing numbers 22, 64, 42 and 94 have to agree in
// both.
void objMobileSettingMenuContrl::checkSDKMenu(double px, double py) {
  const Layout& l = layout_;
  const double y0 = l.firstRowY;
  const double wide = l.rowW - 64;
  if (!inGame) {
    for (int i = 0; i < 2; ++i) {
      if (checkBtn(px, py, l.mainX, y0 + 22 + 64 * i, wide, l.rowH)) clickSDKMenu(kAccountButtons[i].action);
    }
  }
  const double yp = PrivacyY();
  const double w5 = wide / 5;
  for (int j = 0; j < 5; ++j) {
    if (checkBtn(px, py, l.mainX + (j - 2) * w5, yp + 42, w5 - 8, l.rowH))
      clickSDKMenu(kPrivacyButtons[j].action);
  }
  if (const std::string record = RecordText(); !record.empty()) {
    // This runs in the step, not while drawing, so the font is set here to measure the line as it
    // is drawn. The factor 1.04 is the line's scale at rest.
    SetFont(GetMainFont());
    if (checkBtn(px, py, l.mainX, yp + 94, TextWidth(record) * 1.04, TextHeight(record) * 1.04)) {
      clickSDKMenu(kRecordAction);
    }
  }
}

// Gives the sound and press animation for the id first, then runs the matching button's function
// and returns. The two tables differ in length, so they are walked as spans.
void objMobileSettingMenuContrl::clickSDKMenu(std::string_view actionId) {
  SoundPlay(sndDialogue, {.pitch = Pitch()});
  StartAnimEase(actionId, 0.8, 1, 50, Ease::ElasticOut);
  LogDebug("click=>{}", actionId);
  for (const auto& rows :
       {std::span<const AccountButton>(kAccountButtons), std::span<const AccountButton>(kPrivacyButtons)}) {
    for (const AccountButton& button : rows) {
      // Compares the text, not the pointers, because actionId is a string_view.
      if (button.action == actionId) return button.call();
    }
  }
  if (actionId == kRecordAction) OpenEditionPage("registrationRecordUrl");
}
