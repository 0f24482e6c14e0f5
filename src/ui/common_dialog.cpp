#include "ui/common_dialog.h"

#include <algorithm>

#include "assets/art/ui.h"
#include "assets/sound/effects.h"
#include "core/localization.h"
#include "engine/audio/audio.h"
#include "engine/base/log.h"
#include "engine/graphics/draw.h"
#include "engine/graphics/text_outline.h"
#include "engine/runtime/kind.h"
#include "engine/runtime/random.h"
#include "engine/runtime/world.h"
#include "input/glyphs.h"
#include "input/logical_input.h"
#include "ui/box_draw.h"
#include "ui/draw_state.h"
#include "ui/ui_input.h"

TILLWICK_KIND(objCommonDialog, {.parent = "objAnimEase"});

namespace {

constexpr double kPanelWidth = 640;
constexpr double kPanelHeight = 400;
constexpr double kButtonWidth = 180;
constexpr double kButtonHeight = 90;
// The dark wood of the kit's frames.
constexpr Color kDivider{128, 73, 58};
constexpr double kTitlePlateHeight = 72;

enum Alarm { kClose = 0, kSaveAndReturn = 1, kForceLeave = 2, kExitRoom = 3 };

// The death screen covers a dialog: while it shows, the dialog neither draws nor takes clicks, though
// a way out already under way goes on.
bool DeathScreenShown() {
  const KindId death = FindKind("objPlayerDeath");
  return death && TheWorld().Any(death);
}

bool InsideButton(Vec2 p, double x, double y) {
  return p.x >= x - kButtonWidth / 2 && p.x <= x + kButtonWidth / 2 && p.y >= y - kButtonHeight / 2 &&
         p.y <= y + kButtonHeight / 2;
}

// The menu kit's boxes (sprTextBox): the parchment panel, the wooden plate of a title, and the buttons.
enum KitBox { kParchment = 0, kGreenButton = 2, kWoodenButton = 3 };

void DrawButton(int frame, double x, double y, double scale, const std::string& label) {
  const double w = kButtonWidth * scale;
  const double h = kButtonHeight * scale;
  DrawBox(sprTextBox, frame, x - w / 2, y - h / 2, x + w / 2, y + h / 2, 1);
  DrawTextOutlineColor(x, y - 2 * scale, label, 1.6 * scale, 1.6 * scale, colors::kBlack, colors::kWhite);
}

}  // namespace

CommonDialogExits& TheCommonDialogExits() {
  static CommonDialogExits exits;
  return exits;
}

bool CommonDialogOpen() {
  bool open = false;
  TheWorld().ForEach<objCommonDialog>([&](objCommonDialog&) { open = true; });
  return open;
}

void objCommonDialog::OnCreate() {
  dialogTitle = Localize("uiSysMsg");
  btnOkText = Localize("uiOk");
  btnCancelText = Localize("uiCancel");
  bgX_ = GuiWidth() / 2.0;
  bgY_ = GuiHeight() / 2.0;
  SetFont(GetMainFont());
  // Measured from the text as it is at creation, before the opener fills it in, as the layout always was.
  const double h = TextHeight(dialogText);
  titleY_ = bgY_ - kPanelHeight / 2 + 1.35 * h + 76;
  dividerY_ = titleY_ + 1.35 * h + 25;
  buttonY_ = bgY_ + 125;
  okX_ = bgX_ + (isFlipYesAndNo ? 144 : -144);
  cancelX_ = bgX_ + (isFlipYesAndNo ? -144 : 144);
}

void objCommonDialog::OnStep() {
  objAnimEase::OnStep();
  if (DeathScreenShown()) return;
  const UiInput& input = TheUiInput();
  // A pad has no pointer: its Interact takes OK and its Menu input Cancel (or OK when it stands alone),
  // from the step after the box opened, so that the press that opened it does not also answer it.
  const bool padTurn = OnGamepad() && padArmed_;
  padArmed_ = true;
  const bool padOk = padTurn && InputCheckPressed(LogicalInput::Interact);
  const bool padCancel = padTurn && !padOk && InputCheckPressed(LogicalInput::Menu);
  // Once OK has begun saving and leaving, further clicks would restart or cut short that chain.
  if ((!input.pointerPressed && !padOk && !padCancel) || leaving_) return;
  const bool single = btnType == 0;
  auto click = [&](bool ok) {
    SoundPlay(sndUiSelect, {.pitch = CosmeticRange(0.9, 1.1)});
    (ok ? isOkClicked : isCancelClicked) = true;
    StartAnimEase(ok ? "com.dialog.yes" : "com.dialog.no", 0.8, 1, 50, Ease::ElasticOut);
  };
  const bool pointerOk = input.pointerPressed && InsideButton(input.pointer, single ? bgX_ : okX_, buttonY_);
  if (pointerOk || padOk || (single && padCancel)) {
    click(true);
    const bool leaves = btnType == 2 || btnType == 3;
    SetAlarm(btnType == 3 ? kForceLeave : leaves ? kSaveAndReturn : kClose, 10);
    leaving_ = leaves;
    // Answered: the same step takes no second button.
    return;
  }
  if (!single && ((input.pointerPressed && InsideButton(input.pointer, cancelX_, buttonY_)) || padCancel)) {
    click(false);
    SetAlarm(kClose, 10);
  }
}

void objCommonDialog::OnAlarm(int index) {
  CommonDialogExits& exits = TheCommonDialogExits();
  switch (index) {
    case kClose: DestroyInstance(*this); break;
    case kSaveAndReturn:
      DestroyInstance(*this);
      if (exits.saveAndReturn) {
        exits.saveAndReturn(x, y, depth);
      } else {
        LogError("the dialog cannot save and return to the title: nothing is connected to do it");
      }
      break;
    case kForceLeave:
      if (exits.forceToLeave) exits.forceToLeave();
      SetAlarm(kExitRoom, 10);
      break;
    case kExitRoom:
      if (exits.exitRoom) exits.exitRoom();
      SetAlarm(kSaveAndReturn, 10);
      break;
    default: break;
  }
}

void objCommonDialog::OnGui() {
  if (DeathScreenShown()) return;
  SetColor(colors::kBlack);
  SetAlpha(0.8);
  DrawRectangle(0, 0, GuiWidth(), GuiHeight());
  SetColor(colors::kWhite);
  SetHAlign(HAlign::Center);
  SetVAlign(VAlign::Middle);
  DrawBox(sprTextBox, kParchment, bgX_ - kPanelWidth / 2, bgY_ - kPanelHeight / 2, bgX_ + kPanelWidth / 2,
          bgY_ + kPanelHeight / 2, 1);
  SetAlpha(0.8);
  // The title on a wooden plate, as the other menus carry theirs.
  SetFont(GetMainFont());
  const double plateWidth = std::clamp(TextWidth(dialogTitle) * 2.7 + 64, 280.0, kPanelWidth - 48);
  DrawBox(sprTextBox, kWoodenButton, bgX_ - plateWidth / 2, titleY_ - kTitlePlateHeight / 2,
          bgX_ + plateWidth / 2, titleY_ + kTitlePlateHeight / 2, 1);
  SetAlpha(0.8);
  DrawTextOutlineColor(bgX_, titleY_, dialogTitle, 2.7, 2.7, colors::kBlack, colors::kWhite);
  SetColor(kDivider);
  DrawRectangle(bgX_ - 256, dividerY_, bgX_ + 256, dividerY_ + 3);
  SetColor(colors::kWhite);
  // The text keeps between the divider and the buttons: a long one is set smaller rather than over them.
  const double gapTop = dividerY_ + 3 + 6;
  const double gapBottom = buttonY_ - kButtonHeight / 2 - 6;
  // A line wider than the panel breaks at its spaces; a text still too tall is set smaller.
  double bodyScale = 1.6;
  double wrap = (kPanelWidth - 48) / bodyScale;
  double textHeight = TextHeight(dialogText, -1, wrap);
  if (textHeight > 0 && textHeight * bodyScale > gapBottom - gapTop) {
    bodyScale = (gapBottom - gapTop) / textHeight;
    wrap = (kPanelWidth - 48) / bodyScale;
    textHeight = TextHeight(dialogText, -1, wrap);
  }
  const double half = textHeight * bodyScale / 2;
  const double bodyY = bgY_ - half < gapTop || bgY_ + half > gapBottom ? (gapTop + gapBottom) / 2 : bgY_;
  DrawTextOutlineExt(bgX_, bodyY, dialogText, colors::kWhite, 1, -1, wrap, bodyScale, bodyScale, 0);
  SetAlpha(0.8);
  const double yes = GetAnimEase("com.dialog.yes", 1);
  const double no = GetAnimEase("com.dialog.no", 1);
  if (btnType == 0) {
    DrawButton(kGreenButton, bgX_, buttonY_, yes, btnOkText);
  } else {
    DrawButton(kGreenButton, okX_, buttonY_, yes, btnOkText);
    DrawButton(kWoodenButton, cancelX_, buttonY_, no, btnCancelText);
  }
  if (OnGamepad()) {
    // The pad's buttons for OK and Cancel, inside the left end of each.
    const auto glyph = [](LogicalInput input, double x, double y) {
      if (const int frame = GlyphFind(input); frame >= 0)
        DrawSpriteExt(Glyph(), frame, x - kButtonWidth / 2 + 24, y - 2, 2, 2, 0, colors::kWhite, 1);
    };
    glyph(LogicalInput::Interact, btnType == 0 ? bgX_ : okX_, buttonY_);
    if (btnType != 0) glyph(LogicalInput::Menu, cancelX_, buttonY_);
  }
  DrawReset();
}
