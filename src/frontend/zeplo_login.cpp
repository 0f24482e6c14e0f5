#include "frontend/zeplo_login.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "assets/art/ui.h"
#include "assets/sound/effects.h"
#include "core/game_options.h"
#include "core/localization.h"
#include "engine/graphics/draw.h"
#include "engine/graphics/text_outline.h"
#include "engine/runtime/clock.h"
#include "engine/runtime/kind.h"
#include "engine/runtime/world.h"
#include "frontend/account_taps.h"
#include "frontend/age_rating.h"
#include "frontend/transition.h"
#include "input/logical_input.h"
#include "platform/account.h"
#include "ui/common_dialog.h"
#include "ui/draw_state.h"

TILLWICK_KIND(objZeploLoginBtnSet, {});

namespace {

// The picture is drawn four times its size; its controls then lie under the fixed areas.
constexpr double kArtScale = 4;

struct Areas {
  TapArea signIn, checkbox, agreement, privacy, badge, record;

  const TapArea& Of(int control) const {
    switch (control) {
      case objZeploLoginBtnSet::SignIn: return signIn;
      case objZeploLoginBtnSet::Checkbox: return checkbox;
      case objZeploLoginBtnSet::Agreement: return agreement;
      case objZeploLoginBtnSet::Privacy: return privacy;
      case objZeploLoginBtnSet::Badge: return badge;
      default: return record;
    }
  }
};

Areas AreasAbout(double cx, double cy) {
  return {.signIn = {cx - 232, cy + 66, cx + 230, cy + 145},
          .checkbox = {cx - 398, cy + 161, cx - 349, cy + 208},
          .agreement = {cx + 24, cy + 174, cx + 162, cy + 200},
          .privacy = {cx + 206, cy + 174, cx + 349, cy + 199},
          .badge = {cx - 477, cy + 265, cx - 419, cy + 337},
          .record = {cx + 45, cy + 311, cx + 191, cy + 324}};
}

bool Ticked() { return GameOptions().agreementAccepted; }

// The agreement line reads as one sentence over its fixed areas: the words run from the box up to the
// first link, grown or shrunk within bounds to fill that room, and "and" stands between the two links.
void DrawAgreementLine(double cx, double y) {
  constexpr double kWordsLeft = -340;
  constexpr double kAgreementCentre = 93;
  constexpr double kPrivacyCentre = 277;
  // Between the two links' areas.
  constexpr double kAndCentre = 184;
  constexpr double kGap = 10;
  const std::string words = Localize("uiZeploAgree");
  const std::string agreement = Localize("uiZeploUserAgreement");
  const double room = kAgreementCentre - TextWidth(agreement) / 2 - kGap - kWordsLeft;
  const double measured = TextWidth(words);
  const double scale = measured > 0 ? std::clamp(room / measured, 0.8, 1.4) : 1;
  SetHAlign(HAlign::Left);
  DrawTextOutline(cx + kWordsLeft, y, words, colors::kWhite, 1, scale, scale, 0);
  SetHAlign(HAlign::Center);
  const Color link = Color::Hex(0x8fe3e8);
  DrawTextOutline(cx + kAgreementCentre, y, agreement, link, 1, 1, 1, 0);
  DrawTextOutline(cx + kAndCentre, y, Localize("uiZeploAnd"), colors::kWhite, 1, 1, 1, 0);
  DrawTextOutline(cx + kPrivacyCentre, y, Localize("uiZeploPrivacy"), link, 1, 1, 1, 0);
}

}  // namespace

void objZeploLoginBtnSet::OnCreate() {
  cx = GuiWidth() / 2.0;
  cy = GuiHeight() / 2.0;
  bCanRoomGoToNext = false;
  // A player who ticked before goes straight for the sign-in.
  padSelected = Ticked() ? SignIn : Checkbox;
}

void objZeploLoginBtnSet::Activate(int control) {
  switch (control) {
    case SignIn:
      if (Ticked()) {
        if (isZeploSDKInitialized()) {
          zeplosdkLoginWithPolicyByType();
          PlayTapSound(sndUiSelect);
        }
      } else {
        // Opened once this step is over, so that the tap that asked for it is not also its OK.
        askForTick = true;
      }
      break;
    case Badge:
      Create<obj8AgePlusDialog>(0, 0, depth - 1);
      PlayTapSound(sndUiSelect);
      break;
    case Record:
      OpenEditionPage("registrationRecordUrl");
      PlayTapSound(sndUiSelect);
      break;
    case Checkbox:
      GameOptions().agreementAccepted = !GameOptions().agreementAccepted;
      PlayTapSound(sndUiSelect);
      break;
    case Privacy:
      PlayTapSound(sndUiSelect);
      getPrivacyURL();
      break;
    case Agreement:
      PlayTapSound(sndUiSelect);
      getAgreementURL();
      break;
    default: break;
  }
}

void objZeploLoginBtnSet::PadClosesAgeCard() {
  // The card takes touches only; the pad's Interact or Menu puts it away.
  if (!InputCheckPressed(LogicalInput::Interact) && !InputCheckPressed(LogicalInput::Menu)) return;
  TheWorld().ForEach<obj8AgePlusDialog>([](obj8AgePlusDialog& card) {
    if (card.kill) return;
    card.kill = true;
    PlayTapSound(sndMenuClose);
  });
}

void objZeploLoginBtnSet::OnStep() {
  if (!bCanRoomGoToNext && (isZeploAccountLogin() || !AccountSignInRequired())) {
    TheWorld().ForEach<objTransition>([](objTransition& transition) { DestroyInstance(transition); });
    TransitionToRoom("rmMainMenu");
    bCanRoomGoToNext = true;
  }
  if (bCanRoomGoToNext) return;
  const bool pad = OnGamepad();
  if (pad) PadClosesAgeCard();
  // The tick notice answers the pad itself.
  if (TheWorld().Any(KindOf<obj8AgePlusDialog>()) || CommonDialogOpen()) return;
  // Each control stands alone, so that two fingers can work two of them in one step.
  const Areas areas = AreasAbout(cx, cy);
  for (const int control : {SignIn, Badge, Record, Checkbox, Privacy, Agreement}) {
    if (TappedIn(areas.Of(control))) Activate(control);
  }
  if (!pad || AccountSignInShowing()) return;
  if (InputCheckPressed(LogicalInput::Right) || InputCheckPressed(LogicalInput::Down)) {
    padSelected = (padSelected + 1) % ControlCount;
    PlayTapSound(sndDialogue);
  } else if (InputCheckPressed(LogicalInput::Left) || InputCheckPressed(LogicalInput::Up)) {
    padSelected = (padSelected + ControlCount - 1) % ControlCount;
    PlayTapSound(sndDialogue);
  }
  if (InputCheckPressed(LogicalInput::Interact)) Activate(padSelected);
}

void objZeploLoginBtnSet::OnEndStep() {
  if (!askForTick) return;
  askForTick = false;
  if (objCommonDialog* dialog = Create<objCommonDialog>(0, 0, depth - 1).Get()) {
    dialog->btnType = 0;
    dialog->dialogText = Localize("uiZeploYongHuYinSiCheck");
  }
}

void objZeploLoginBtnSet::OnGui() {
  SetColor(Color::Hex(0x1e3a6e));
  DrawRectangle(0, 0, GuiWidth(), GuiHeight(), false);
  DrawReset();
  DrawSpriteExt(sprZeploLoginBtnSet, Ticked() ? 2 : 1, cx, cy, kArtScale, kArtScale, 0, colors::kWhite, 1);
  DrawSpriteExt(sprTillwickLogo, 0, cx, cy - 250, 3, 3, 0, colors::kWhite, 1);
  SetFont(GetMainFont());
  SetHAlign(HAlign::Center);
  SetVAlign(VAlign::Middle);
  SetColor(Color::Hex(0x4f2f34));
  DrawTextTransformed(cx, cy - 150, Localize("uiZeploLoginTitle"), 1.6, 1.6, 0);
  DrawTextExt(cx, cy - 60, Localize("uiZeploLoginText"), 30, 640);
  DrawReset();
  SetFont(GetMainFont());
  DrawTextOutline(cx, cy + 104, Localize("uiZeploLogin"), colors::kWhite, 1, 1.6, 1.6, 0);
  DrawAgreementLine(cx, cy + 186);
  DrawTextOutline(cx + 118, cy + 314, Localize("uiZeploRecord"), colors::kWhite, 1, 0.8, 0.8, 0);
  DrawTextOutline(cx - 448, cy + 348, Localize("ui8AgePlusShort"), colors::kWhite, 1, 0.8, 0.8, 0);
  if (OnGamepad() && padSelected >= 0 && padSelected < ControlCount) {
    // The pad's highlight, breathing a little, just outside the control.
    const TapArea area = AreasAbout(cx, cy).Of(padSelected);
    const double grow = 7 + 2 * std::sin(static_cast<double>(Clock().Frames()) / 10);
    SetColor(Color::Hex(0xffe27a));
    for (int ring = 0; ring < 4; ++ring) {
      DrawRoundRectangle(area.left - grow - ring, area.top - grow - ring, area.right + grow + ring,
                         area.bottom + grow + ring, 8, true);
    }
    DrawReset();
  }
  // The account kit's own sign-in flow, over the screen until it is done.
  if (AccountSignInShowing()) {
    DimGui(1);
    SetFont(GetMainFont());
    DrawTextOutline(cx, cy, Localize("uiZeploSigningIn"), colors::kWhite, 1, 2, 2, 0);
  }
  DrawReset();
}
