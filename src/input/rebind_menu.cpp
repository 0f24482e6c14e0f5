/*
 * Runs the key-binding table as a menu with two modes, told apart by actionActive: browsing, and
 * waiting for a new code. The step handles fading, capture, closing, page switching, reset and pad
 * navigation. Pointer presses and the start of a capture are handled in the GUI pass instead, just
 * before the table is drawn, against the same cell rectangles that the drawing uses. Both sides
 * share the selected row and slot, and moveInputCd and pointerSpent_ keep one press from being
 * used twice. A captured code is stored at once, so closing the menu has nothing to save.
 */
#include "input/rebind_menu.h"

#include <algorithm>
#include <cmath>

#include "assets/art/glyphs.h"
#include "assets/art/ui.h"
#include "assets/sound/effects.h"
#include "core/easing.h"
#include "core/game_options.h"
#include "core/localization.h"
#include "core/platform.h"
#include "engine/graphics/draw.h"
#include "engine/graphics/sprite.h"
#include "engine/graphics/text_outline.h"
#include "engine/input/input.h"
#include "engine/input/vk.h"
#include "engine/runtime/clock.h"
#include "engine/runtime/kind.h"
#include "engine/runtime/random.h"
#include "engine/runtime/world.h"
#include "input/binding_capture.h"
#include "input/glyphs.h"
#include "ui/box_draw.h"
#include "ui/draw_state.h"
#include "world/world_control.h"

TILLWICK_KIND(objRebindMenu, {.parent = "parMenu"});

namespace {

constexpr double kRowHeight = 58;
constexpr double kColumnWidth = 250;
constexpr double kTableTop = 130;
constexpr int kCooldown = 8;
// Glyphs are drawn at a height in pixels, whatever the size of the sheet they come from.
constexpr double kGlyphHeight = 40;
constexpr double kHeaderGlyphHeight = 32;
constexpr double kResetGlyphHeight = 48;

// Scale that brings a sheet to the wanted height: a sheet 64 px high drawn at 40 gets 0.625. A
// sheet with no height gets 1 instead of a division by zero.
double GlyphScale(SpriteId sheet, double height) {
  const double own = GetSprite(sheet).height;
  return own > 0 ? height / own : 1;
}
constexpr int kResetKeyFrame = 21;
constexpr int kResetPadFrame = 16;
constexpr int kDodgeStickFrame = 6;

// Labels and inputs are parallel arrays indexed by row, so a change of order must be made in both.
// Dodge has to stay at index 4, because kDodgeRow names that row. An entry left out would still
// compile and leave a null label.
constexpr const char* kLabels[objRebindMenu::kRows] = {"configUp",     "configRight",      "configDown",
                                                       "configLeft",   "configDodge",      "configInteract",
                                                       "configAttack", "configToggleMenu", "configMisc"};
constexpr LogicalInput kRowInputs[objRebindMenu::kRows] = {
    LogicalInput::Up,       LogicalInput::Right, LogicalInput::Down, LogicalInput::Left, LogicalInput::Space,
    LogicalInput::Interact, LogicalInput::X,     LogicalInput::Menu, LogicalInput::Y};

double Pitch() { return CosmeticRange(0.85, 1.15); }
double NowSeconds() { return Clock().Milliseconds() / 1000.0; }

// A platform not listed here gets the pad page alone.
bool PageSwitching(Platform platform) {
  return platform == Platform::Windows || platform == Platform::Linux || platform == Platform::MacOs ||
         platform == Platform::Uwp;
}

bool OnPadConsole(Platform platform) { return IsConsole(platform); }

bool HasKeyGlyph(int code) { return std::find(kKeyMatch.begin(), kKeyMatch.end(), code) != kKeyMatch.end(); }
bool HasPadGlyph(int code) {
  return std::find(kButtonMatch.begin(), kButtonMatch.end(), code) != kButtonMatch.end();
}

// One filled slot is enough for an action to count as bound.
bool BothUnbound(const BindingPair& pair) { return pair[0] == kUnbound && pair[1] == kUnbound; }

// The kit's slate panel darkened, so that white glyphs and silhouettes stand out on it.
constexpr Color kDeepSlate{96, 104, 140};

// A column title standing on the table's top edge.
void DrawTitle(double x, double bottom, std::string_view text, double alpha) {
  SetVAlign(VAlign::Bottom);
  DrawTextOutline(x, bottom, text, colors::kWhite, alpha, 1, 1, 0);
  SetVAlign(VAlign::Middle);
}

}  // namespace

int RebindPadFrame(int code) {
  // An empty slot is answered before the lookup, so it shows its own picture instead of nothing.
  if (code == kUnbound) return kPadUnboundFrame;
  return GlyphFrameForCode(code, false);
}

// The row is clamped, not rejected: kNoRow (-4) would give row 0, which is Up. Callers that pass
// actionActive must therefore know that a capture is running.
LogicalInput objRebindMenu::RowInput(int row) { return kRowInputs[std::clamp(row, 0, kRows - 1)]; }

void objRebindMenu::OnCreate() {
  alpha = 0;
  const Platform platform = GameInput().platform;
  gamepadOnly = !PageSwitching(platform);
  inputMode =
      GameOptions().inputMethod == InputMethod::KeyboardMouse && !gamepadOnly ? "keyboard" : "gamepad";
  // These are the end values of the fade in StepPageIcons. The counters start at 100, so the icons
  // open at rest, without a fade.
  keyboardAlpha = KeyboardPage() ? 1 : 0.25;
  gamepadAlpha = KeyboardPage() ? 0.25 : 1;
}

void objRebindMenu::OnDestroy() {
  // The reset sound loops, so it would play on if the menu went while the reset was still held.
  if (resetVoice_) VoiceStop(resetVoice_);
}

// Row positions and heights are multiplied by the opacity, so the table unfolds downwards as it
// fades in. On a GUI 1280 wide, slot 0 spans 515 to 765 and slot 1 spans 765 to 1015. Row 2 spans
// 246 to 304 at full opacity and 188 to 217 at half. Hit tests and drawing both come here, so a
// press matches what is on screen.
objRebindMenu::Cell objRebindMenu::CellOf(int row, int slot) const {
  const double a = alpha;
  const double left = GuiWidth() / 2.0 - kColumnWidth / 2 + kColumnWidth * slot;
  const double top = kTableTop + kRowHeight * row * a;
  return {left, top, left + kColumnWidth, top + kRowHeight * a};
}

void objRebindMenu::OnStep() {
  // Closing takes about ten steps and opening thirteen. The rest of the step still runs during
  // either fade.
  if (kill) {
    alpha = Approach(alpha, 0, 0.1);
    if (alpha <= 0) {
      DestroyInstance(*this);
      return;
    }
  } else {
    alpha = Approach(alpha, 1, 0.08);
  }
  // A capture shuts out the handling below, so a key that would close the menu, switch the page or
  // start a reset is here just a candidate for binding.
  if (Capturing()) {
    StepCapture();
    // A capture that has just ended ends the step; one still waiting lets the icons animate first.
    if (Capturing()) StepPageIcons();
    return;
  }
  StepPageIcons();
  RequestClose();
  // Without this guard a pad-only platform could reach the keyboard page.
  if (!gamepadOnly && (InputCheckPressed(LogicalInput::LB) || InputCheckPressed(LogicalInput::RB))) {
    SwitchPage();
  }
  StepReset();
  StepNavigation();
}

void objRebindMenu::StepCapture() {
  Input* devices = WorldDevices();
  if (!devices) return;
  const int code = InputDetect(*devices);
  // Nothing has been detected yet, so the capture goes on waiting.
  if (code == kUnbound) return;
  // A code without a picture on the shown page is not stored, since the table could not show it.
  // It still ends the capture, and the old binding stays.
  const bool fits = KeyboardPage() ? HasKeyGlyph(code) : HasPadGlyph(code);
  if (fits) {
    InputReassign(RowInput(actionActive), slotActive, code, inputMode);
    // The click that was bound is spent: it selects nothing and interacts with nothing this frame.
    GameInput().mouseLeftPressed = false;
    pointerSpent_ = true;
    actionAnim[actionActive] = 0;
  }
  actionActive = kNoRow;
  // With a pad, the button just bound may still be down; the wait keeps it from moving the
  // selection at once.
  moveInputCd = kCooldown;
}

// SwitchPage sets both counters to 0, which makes one icon brighten from 0.25 to 1 while the other
// dims the opposite way.
void objRebindMenu::StepPageIcons() {
  keyboardAnim = std::min(100.0, keyboardAnim + 1);
  gamepadAnim = std::min(100.0, gamepadAnim + 1);
  if (KeyboardPage()) {
    keyboardAlpha = EaseBetweenValues(0.25, 1, keyboardAnim, 8, Ease::CubicIn);
    gamepadAlpha = EaseBetweenValues(1, 0.25, gamepadAnim, 8, Ease::CubicIn);
  } else {
    keyboardAlpha = EaseBetweenValues(1, 0.25, keyboardAnim, 8, Ease::CubicIn);
    gamepadAlpha = EaseBetweenValues(0.25, 1, gamepadAnim, 8, Ease::CubicIn);
  }
  arrowAnim = Wave(0, 5, 1, 0, NowSeconds());
}

void objRebindMenu::RequestClose() {
  if (!InputCheckPressed(LogicalInput::Menu)) return;
  // Closing is granted first and withdrawn by any row that lacks a binding, so this must come
  // before the loop. The loop does not stop at the first such row: each one restarts its spring,
  // which shows the player what is missing.
  kill = true;
  // Both tables count whichever page is shown: an action left without any binding would be lost.
  for (int row = 0; row < kRows; ++row) {
    const LogicalInput input = RowInput(row);
    const bool keyboardLost = BothUnbound(KeyboardBinding(input));
    // The pad page cannot edit the dodge row, so an empty pad binding there must not hold the menu
    // open.
    const bool padLost = row != kDodgeRow && BothUnbound(GamepadBinding(input));
    if (keyboardLost || padLost) {
      actionAnim[row] = 0;
      kill = false;
    }
  }
}

void objRebindMenu::SwitchPage() {
  inputMode = KeyboardPage() ? "gamepad" : "keyboard";
  keyboardAnim = 0;
  gamepadAnim = 0;
}

void objRebindMenu::StepReset() {
  const Input* devices = WorldDevices();
  const bool held = devices && (devices->KeyDown(vk::kBackspace) ||
                                devices->PadDown(GameInput().gamepadIndex, pad::kStart));
  if (held) {
    // 1.5 / 0.0085 is 176.5, so the 177th held step reaches the goal. Letting go earlier drops the
    // progress to 0.
    reset = Approach(reset, kResetGoal, kResetRate);
    // The swing widens with the progress: 5 either way at 0.5 and 15 at the full 1.5. The pitch
    // below climbs from about 0.75 to 1.5 in the same way.
    resetAngle = Wave(-10 * reset, 10 * reset, 0.25, 0, NowSeconds());
    // Started only when it is not already sounding, otherwise each held step would begin another
    // loop.
    if (!VoicePlaying(resetVoice_)) resetVoice_ = SoundPlay(sndDeleteItemLoop, {.loop = true});
    VoiceSetPitch(resetVoice_, reset / 2 + 0.75);
    // The count is of whole steps of the rate, so that the same number of frames always resets.
    if (reset >= kResetGoal - 1e-9) {
      // If the key stays down the count begins again, and another reset needs a further 177 steps.
      reset = 0;
      resetAngle = 0;
      InputsReset(inputMode, true);
      if (WorldControl* world = TheWorldControl()) {
        world->overlayAlpha = 0.5;
        world->overlayColor = 0xFFFFFF;
      }
    }
  } else if (VoicePlaying(resetVoice_)) {
    VoiceStop(resetVoice_);
    resetVoice_ = {};
    SoundPlay(sndCancel, {.pitch = CosmeticRange(0.9, 1.1)});
    reset = 0;
    resetAngle = 0;
  } else {
    reset = 0;
    resetAngle = 0;
  }
}

void objRebindMenu::StepNavigation() {
  // With keyboard and mouse, cells are chosen by pointing in UpdateRows; the direction keys do not
  // move the selection.
  if (OnKeyboard()) return;
  // A held direction moves on every ninth step: eight steps count the wait down to 0 and the next
  // one acts.
  if (moveInputCd > 0) {
    --moveInputCd;
    return;
  }
  const auto move = [&](int direction) {
    // Adding kRows keeps the remainder from going negative: up from row 0 gives (0 - 1 + 9) % 9 =
    // 8.
    int row = (actionSelected + direction + kRows) % kRows;
    // Down from row 3 lands on the disabled row 4 and goes on to 5. One extra move is enough,
    // because no more than one row can be disabled.
    if (RowDisabled(row)) row = (row + direction + kRows) % kRows;
    actionSelected = row;
  };
  if (InputCheckDown(LogicalInput::Down)) {
    move(+1);
  } else if (InputCheckDown(LogicalInput::Up)) {
    move(-1);
  } else if (!OnPadConsole(GameInput().platform) &&
             (InputCheckDown(LogicalInput::Right) || InputCheckDown(LogicalInput::Left))) {
    slotActive = 1 - slotActive;
  } else {
    return;
  }
  moveInputCd = kCooldown;
  SoundPlay(sndUiScroll, {.pitch = Pitch()});
}

void objRebindMenu::Select(int row, int slot) {
  // Pressing the cell that is already selected gives no sound and no spring.
  if (row == actionSelected && slot == slotActive) return;
  actionSelected = row;
  slotActive = slot;
  SoundPlay(sndUiScroll, {.pitch = Pitch()});
  actionAnim[row] = 0;
}

void objRebindMenu::StartCapture(int row, int slot) {
  actionActive = row;
  slotActive = slot;
  // Whatever is down or typed now opened the capture; it is not the new binding.
  GameInput().startDetection = true;
}

// Selection and the start of a capture, row by row from the top, as the table is drawn.
void objRebindMenu::UpdateRows() {
  const Input* devices = WorldDevices();
  const Platform platform = GameInput().platform;
  const bool pointerPressed = devices && devices->TouchPressed(0) && !pointerSpent_;
  const Vec2 pointer = devices ? devices->TouchGui(0) : Vec2{};
  const bool secondaryByPointer = !OnPadConsole(platform);
  for (int row = 0; row < kRows; ++row) {
    // The springs advance before the checks below, so they keep moving for a disabled row and
    // during a capture.
    if (actionAnim[row] < 100) actionAnim[row] += 1;
    actionScale[row] = EaseBetweenValues(0.5, 1, actionAnim[row], 60, Ease::ElasticOut);
    // The capture state is read afresh for each row: once a row starts a capture, the rows below
    // it are skipped and cannot start another from the same press.
    if (RowDisabled(row) || Capturing()) continue;
    const bool onPrimary = pointerPressed && CellOf(row, 0).Contains(pointer.x, pointer.y);
    const bool onSecondary =
        pointerPressed && secondaryByPointer && CellOf(row, 1).Contains(pointer.x, pointer.y);
    // Selecting comes before the check on the selected row, so a single click both selects a cell
    // and starts its capture.
    if (onPrimary) Select(row, 0);
    if (onSecondary) Select(row, 1);
    if (row != actionSelected) continue;
    if (OnKeyboard()) {
      if (onPrimary) StartCapture(row, 0);
      if (onSecondary) StartCapture(row, 1);
    } else if (onPrimary || onSecondary) {
      // A press on a cell is the Interact press for that very cell, not for the row chosen before;
      // a tap on the Switch's screen needs no wait.
      const bool ready = moveInputCd == 0 || platform == Platform::Switch;
      if (ready && InteractPress()) StartCapture(row, onPrimary ? 0 : 1);
    } else if (InputCheckPressed(LogicalInput::Interact) && moveInputCd == 0) {
      // A press anywhere else starts nothing: on a phone every tap is an Interact press.
      StartCapture(row, slotActive);
    }
  }
  // Cleared at the end of the pass, so a click spent by a capture is ignored for one pass and the
  // next click counts again.
  pointerSpent_ = false;
}

// Platform goes before input method: Switch and PS4 keep their own pictures even with touch input.
// Callers use the same frame numbers whichever sheet comes back, so the sheets must share one
// frame order.
SpriteId objRebindMenu::PadSheet() const {
  switch (GameInput().platform) {
    case Platform::Switch: return sprGlyphsNintendoSwitch;
    case Platform::Ps4: return sprGlyphsPS4;
    default: break;
  }
  return GameOptions().inputMethod == InputMethod::Touch ? sprGlyphsMobileTouch : sprGlyphsXboxOne;
}

void objRebindMenu::OnGui() {
  // Runs before any drawing, so the table already shows a selection made in this frame.
  UpdateRows();
  const double w = GuiWidth();
  const double h = GuiHeight();
  const double cx = w / 2;
  const double a = alpha;
  // Titles and the reset text are lifted by 10 px when the current font is not Fonts().font.
  const double s = GetFont() != Fonts().font ? 10 : 0;
  DrawReset();
  SetColor(colors::kBlack);
  SetAlpha(a / 1.5);
  DrawRectangle(0, 0, w, h);
  DrawReset();
  DrawHeader(a);

  DrawTitle(cx - kColumnWidth, 125 - s, Localize("configActions"), a);
  DrawTitle(cx, 125 - s, Localize("configPrimary"), a);
  DrawTitle(cx + kColumnWidth, 125 - s, Localize("configSecondary"), a);

  // Follows the same unfolding as CellOf: 130 + 9 * 58 + 5 = 657 at full opacity, 5 px below the
  // last row.
  const double bottom = kTableTop + (kRows * kRowHeight + 5) * a;
  DrawBoxExt(sprTextBox, 1, cx - 1.5 * kColumnWidth, kTableTop, cx - 0.5 * kColumnWidth, bottom, a,
             kDeepSlate);
  DrawBoxExt(sprTextBox, 1, cx - 0.5 * kColumnWidth, kTableTop, cx + 1.5 * kColumnWidth, bottom, a,
             kDeepSlate);
  SetColor(colors::kWhite);
  SetAlpha(a);
  DrawRectangle(cx + 0.5 * kColumnWidth - 1, kTableTop + 4, cx + 0.5 * kColumnWidth + 1, bottom - 4);
  DrawReset();
  for (int row = 0; row < kRows; ++row) DrawRow(row, a);

  const double resetGlyph = KeyboardPage() ? kResetKeyFrame : kResetPadFrame;
  const SpriteId resetSheet = KeyboardPage() ? sprGlyphsKeyboardNew : PadSheet();
  const double resetScale = GlyphScale(resetSheet, kResetGlyphHeight);
  DrawSpriteExt(resetSheet, resetGlyph, 50, h - 40, resetScale, resetScale, resetAngle, colors::kWhite, a);
  SetHAlign(HAlign::Left);
  DrawTextOutline(100, h - 40 - s, Localize("configDefault"), colors::kWhite, a, 1.3, 1.3, resetAngle);
  DrawReset();
}

void objRebindMenu::DrawHeader(double a) const {
  const double cx = GuiWidth() / 2.0;
  if (!gamepadOnly) {
    DrawBoxExt(sprTextBox, 1, cx - 120 * a, 15, cx + 120 * a, 100 * a, a, kDeepSlate);
    SetFlatColor(colors::kWhite);
    DrawSpriteExt(sprKeyboard, 0, cx - 60, 46 * a, a, a, 0, colors::kWhite, keyboardAlpha * a);
    DrawSpriteExt(sprController, 0, cx + 60, 46 * a, a, a, 0, colors::kWhite, gamepadAlpha * a);
    // Flat colour covers just the two device icons; it has to be off before the button glyphs,
    // which would otherwise turn into plain white shapes.
    SetFlatColor(std::nullopt);
    const SpriteId sheet = Glyph();
    const double headerScale = GlyphScale(sheet, kHeaderGlyphHeight);
    // The offset is added on the left and subtracted on the right, so both sides move towards the
    // middle together. The negative x scale below mirrors the arrow.
    DrawSpriteExt(sheet, GlyphFind(LogicalInput::LB), cx - 175 + arrowAnim, 50 * a, headerScale, headerScale,
                  0, colors::kWhite, a);
    DrawSpriteExt(sprArrow, 0, cx - 225 + arrowAnim, 50 * a, -2, 2, 0, colors::kWhite, a);
    DrawSpriteExt(sheet, GlyphFind(LogicalInput::RB), cx + 175 - arrowAnim, 50 * a, headerScale, headerScale,
                  0, colors::kWhite, a);
    DrawSpriteExt(sprArrow, 0, cx + 225 - arrowAnim, 50 * a, 2, 2, 0, colors::kWhite, a);
  } else {
    DrawBoxExt(sprTextBox, 1, cx - 60 * a, 15, cx + 60 * a, 100 * a, a, kDeepSlate);
    SetFlatColor(colors::kWhite);
    const SpriteId icon = GameInput().platform == Platform::Switch ? sprControllerGeneric : sprController;
    DrawSpriteExt(icon, 0, cx, 46 * a, a, a, 0, colors::kWhite, gamepadAlpha * a);
  }
  SetFlatColor(std::nullopt);
  DrawReset();
}

void objRebindMenu::DrawRow(int row, double a) const {
  const double cx = GuiWidth() / 2.0;
  const Cell primary = CellOf(row, 0);
  const double top = primary.top;
  const bool disabled = RowDisabled(row);
  // If dodge was selected when the page switched to the pad, it stays selected but shows no
  // highlight.
  if (row == actionSelected && !disabled) {
    const Cell cell = CellOf(row, slotActive);
    SetColor(Color{128, 128, 128});
    SetAlpha(a / 2);
    DrawRoundRectangle(cell.left + 2, cell.top + 1, cell.right - 2, cell.bottom - 1, 8);
    DrawReset();
  }
  const double scale = actionScale[row];
  const double labelAlpha = disabled ? a * 0.5 : a;
  DrawTextOutline(cx - kColumnWidth, top + (kRowHeight / 2) * a, Localize(kLabels[row]), colors::kWhite,
                  labelAlpha, scale, scale, 0);

  const LogicalInput input = RowInput(row);
  // The spring scale is multiplied by the sheet's own fitting scale, so label and glyphs bounce
  // together whatever the sheet's size.
  const double glyph = scale * GlyphScale(KeyboardPage() ? sprGlyphsKeyboardNew : PadSheet(), kGlyphHeight);
  const double middle = top + (kRowHeight / 2) * a;
  for (int slot = 0; slot < 2; ++slot) {
    const Cell cell = CellOf(row, slot);
    const double x = (cell.left + cell.right) / 2;
    if (KeyboardPage()) {
      const int frame = GlyphFrameForCode(KeyboardBinding(input)[slot], true);
      // A negative frame means that the code has no picture, and the cell stays empty.
      if (frame >= 0)
        DrawSpriteExt(sprGlyphsKeyboardNew, frame, x, middle, glyph, glyph, 0, colors::kWhite, a);
    } else if (disabled) {
      // The disabled row shows fixed pictures, the stick and an empty slot, whatever the binding
      // table holds for it.
      DrawSpriteExt(PadSheet(), slot == 0 ? kDodgeStickFrame : kPadUnboundFrame, x, middle, glyph, glyph, 0,
                    colors::kWhite, a * 0.5);
    } else {
      const int frame = RebindPadFrame(GamepadBinding(input)[slot]);
      if (frame >= 0) DrawSpriteExt(PadSheet(), frame, x, middle, glyph, glyph, 0, colors::kWhite, a);
    }
  }
  // The separator sits on a row's top edge; the first row has the panel's border there.
  if (row > 0) {
    SetColor(colors::kWhite);
    SetAlpha(0.25 * a);
    DrawRectangle(cx - 1.5 * kColumnWidth + 4, top - 1, cx - 0.5 * kColumnWidth - 4, top + 1);
    DrawRectangle(cx - 0.5 * kColumnWidth + 4, top - 1, cx + 1.5 * kColumnWidth - 4, top + 1);
    DrawReset();
  }
}

void objRebindMenu::OnGuiEnd() {
  if (!Capturing()) return;
  const double w = GuiWidth();
  const double h = GuiHeight();
  // The strip left bright is three columns wide, label included: 265 to 1015 on a GUI 1280 wide.
  const Cell labels{GuiWidth() / 2.0 - 1.5 * kColumnWidth, CellOf(actionActive, 0).top,
                    GuiWidth() / 2.0 + 1.5 * kColumnWidth, CellOf(actionActive, 0).bottom};
  // Everything but the captured row goes dark.
  SetColor(colors::kBlack);
  SetAlpha(0.8);
  // Four rectangles meet around the strip instead of overlapping, since a doubled area would come
  // out darker than 0.8.
  DrawRectangle(0, 0, w, labels.top);
  DrawRectangle(0, labels.bottom, w, h);
  DrawRectangle(0, labels.top, labels.left, labels.bottom);
  DrawRectangle(labels.right, labels.top, w, labels.bottom);
  // Marks which of the row's two slots will take the new code.
  const Cell cell = CellOf(actionActive, slotActive);
  SetColor(colors::kWhite);
  SetAlpha(0.5);
  DrawRoundRectangle(cell.left + 2, cell.top + 1, cell.right - 2, cell.bottom - 1, 8);
  DrawReset();
}
