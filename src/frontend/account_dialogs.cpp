/*
 * Runs the on-screen part of signing out of the account, and shows a random tip. The account
 * button opens a dialog that asks first, starts the sign-out and then polls the platform each step
 * until it is done. If the player turns out to be signed out in the game room, SignedOutNoticeStep
 * opens a notice that can only be confirmed. Both dialogs fade out through kill and opacity and
 * destroy themselves, and their OnDestroy leads back to the login room, for the first one only
 * after a completed sign-out.
 */
#include "frontend/account_dialogs.h"

#include <string>
#include <string_view>

#include "assets/art/ui.h"
#include "assets/sound/effects.h"
#include "core/localization.h"
#include "engine/audio/audio.h"
#include "engine/base/log.h"
#include "engine/graphics/draw.h"
#include "engine/graphics/sprite.h"
#include "engine/graphics/text_outline.h"
#include "engine/runtime/kind.h"
#include "engine/runtime/random.h"
#include "engine/runtime/room.h"
#include "engine/runtime/world.h"
#include "frontend/account_taps.h"
#include "menus/objMobileGameOptionBtnContrl.h"
#include "menus/objPlayerMenu.h"
#include "platform/account.h"
#include "save/game_config.h"
#include "save/load/game_save.h"
#include "ui/draw_state.h"
#include "world/world_control.h"

TILLWICK_KIND(objRellamUserBtn, {.depth = -1});
TILLWICK_KIND(objZeploLogoutDialog, {.depth = -2});
TILLWICK_KIND(objZeploUserCenterControl, {});
TILLWICK_KIND(objZeploLogoutAlarmDialog, {.depth = -1});
TILLWICK_KIND(objTipsControl, {});

namespace {

// The account's pictures are drawn four times their size; their buttons then lie under the fixed areas.
constexpr double kArtScale = 4;
constexpr std::string_view kLoginRoom = "rmZeploLogin";
// Tips are numbered from 0, so the texts run from uiTip0 to uiTip4. The random value stays below 5
// and is cut to a whole number: 4.999 gives 4. A further tip needs both a text and a higher count.
constexpr int kTips = 5;

// A name that FindKind does not know counts as not present.
bool KindExists(std::string_view name) {
  const KindId kind = FindKind(name);
  return kind && TheWorld().Any(kind);
}

// The area is centred on the point where OnGui draws the picture, so the offsets 120 and 60 must
// change in both places. On a 1280 by 720 screen, a 20 by 10 picture covers x 1120 to 1200 and y
// 640 to 680.
TapArea ButtonArea() {
  const SpriteInfo& picture = GetSprite(sprRellamUserBtn);
  const double x = GuiWidth() - 120.0;
  const double y = GuiHeight() - 60.0;
  const double w = picture.width * kArtScale;
  const double h = picture.height * kArtScale;
  return {x - w / 2, y - h / 2, x + w / 2, y + h / 2};
}

void BackToLogin() {
  // The island's button bar stays with the island.
  DestroyGameOptionBar();
  initZeploSDKStatus();
  AudioStopAll();
  RoomGoto(kLoginRoom);
}

// Ends with DrawReset, so callers set the font again before they draw the button labels.
void DrawWords(double cx, double cy, std::string_view message) {
  SetFont(GetMainFont());
  SetHAlign(HAlign::Center);
  SetVAlign(VAlign::Middle);
  SetColor(Color::Hex(0x4f2f34));
  DrawTextExtTransformed(cx, cy - 56, message, 28, 560, 1.2, 1.2, 0);
  DrawReset();
}

}  // namespace

// --- The account button -----------------------------------------------------------------------------

void objRellamUserBtn::OnStep() {
  // While one of these is open the button takes no taps. The list includes the sign-out dialog
  // itself, so a second one cannot be opened over the first.
  for (std::string_view name :
       {"uiSaveSelect", "uiModeSelect", "uiMutiCreateRoom", "uiMutiJoinRoom", "uiMutiSaveSelect",
        "uiMutiGameModeSelect", "obj8AgePlusDialog", "objMobileSettingMenuContrl", "objSaveDataDelDialog",
        "objZeploLogoutDialog", "objNetRoomNotFound"}) {
    if (KindExists(name)) return;
  }
  if (!visible || !TappedIn(ButtonArea())) return;
  Create<objZeploLogoutDialog>(0, 0, depth - 1);
  PlayTapSound(sndUiSelect);
}

void objRellamUserBtn::OnGui() {
  if (!visible) return;
  DrawSpriteExt(sprRellamUserBtn, 0, GuiWidth() - 120.0, GuiHeight() - 60.0, kArtScale, kArtScale, 0,
                colors::kWhite, 1);
}

// --- The sign-out dialog ----------------------------------------------------------------------------

void objZeploLogoutDialog::OnStep() {
  // The fade does not end the step: until the dialog is gone, the checks below still run, so a
  // sign-out that completes during the fade is noticed.
  if (kill) {
    opacity -= 0.1;
    if (opacity <= 1e-9) {
      DestroyInstance(*this);
      return;
    }
  }
  if (bLogoutSuccess) return;
  if (isZeploAccountLogout()) {
    kill = true;
    // This flag makes OnDestroy go to the login room. After a cancel it stays false, and the
    // dialog just closes.
    bLogoutSuccess = true;
    return;
  }
  // Once the sign-out is under way, taps are ignored, so it can be neither cancelled nor started
  // twice.
  if (isZeploAccountLogoutStartLogout()) return;
  const double cx = GuiWidth() / 2.0;
  const double cy = GuiHeight() / 2.0;
  // Cancel is on the left and confirm on the right. Each area is 294 wide and centred 162 from the
  // middle, where OnGui draws the labels, so the two must be moved together.
  if (TappedIn({cx - 309, cy + 29, cx - 15, cy + 127})) {
    kill = true;
    PlayTapSound(sndCancel, true);
  } else if (TappedIn({cx + 15, cy + 29, cx + 309, cy + 127})) {
    // The dialog stays open after this call. It closes when a later step sees isZeploAccountLogout
    // answer true.
    zeplosdkLogout();
    PlayTapSound(sndUiSelect, true);
  }
}

void objZeploLogoutDialog::OnGui() {
  DimGui(opacity);
  const double cx = GuiWidth() / 2.0;
  const double cy = GuiHeight() / 2.0;
  DrawSpriteExt(sprLogoutDialog, 0, cx, cy, kArtScale, kArtScale, 0, colors::kWhite, 1);
  DrawWords(cx, cy,
            isZeploAccountLogoutStartLogout() ? Localize("uiZeploSigningOut") : Localize("uiZeploLogoutAsk"));
  SetFont(GetMainFont());
  DrawTextOutline(cx - 162, cy + 76, Localize("uiCancel"), colors::kWhite, 1, 1.6, 1.6, 0);
  DrawTextOutline(cx + 162, cy + 76, Localize("uiOk"), colors::kWhite, 1, 1.6, 1.6, 0);
  DrawReset();
}

void objZeploLogoutDialog::OnDestroy() {
  if (bLogoutSuccess) BackToLogin();
}

// --- The sign-out watch -----------------------------------------------------------------------------

void objZeploUserCenterControl::OnBeginStep() {
  if (isZeploAccountLogout()) BackToLogin();
}

// --- The signed-out notice --------------------------------------------------------------------------

void objZeploLogoutAlarmDialog::OnCreate() {
  kill = false;
  opacity = 1;
  // The account is gone, and the notice's only way out leaves the island: what the player has done
  // since the last save is kept now, before anything else can happen to it.
  if (CurrentRoomName() == "rmGame" && !KindExists("objDontSaveHere")) SaveGame();
}

void objZeploLogoutAlarmDialog::OnStep() {
  // The early return means that one tap is enough and later taps during the fade do nothing.
  if (kill) {
    opacity -= 0.1;
    // Ten steps of 0.1 from 1 do not land exactly on 0 in floating point, hence the small margin.
    if (opacity <= 1e-9) DestroyInstance(*this);
    return;
  }
  const double cx = GuiWidth() / 2.0;
  const double cy = GuiHeight() / 2.0;
  if (!TappedIn({cx - 150, cy + 29, cx + 150, cy + 127})) return;
  kill = true;
  PlayTapSound(sndUiSelect, true);
  // Open player menus are told to close as well, since the room is about to be left.
  TheWorld().ForEach<objPlayerMenu>([](objPlayerMenu& menu) { menu.kill = true; });
}

void objZeploLogoutAlarmDialog::OnGui() {
  DimGui(opacity);
  const double cx = GuiWidth() / 2.0;
  const double cy = GuiHeight() / 2.0;
  DrawSpriteExt(sprLogoutAlarmDialog, 0, cx, cy, kArtScale, kArtScale, 0, colors::kWhite, 1);
  DrawWords(cx, cy, Localize("uiZeploLogoutAlarm"));
  SetFont(GetMainFont());
  DrawTextOutline(cx, cy + 76, Localize("uiOk"), colors::kWhite, 1, 1.6, 1.6, 0);
  DrawReset();
}

void objZeploLogoutAlarmDialog::OnDestroy() {
  // A failed write is only logged: the player still has to reach the login room.
  if (const IoStatus written = SaveGameConfig(); !written)
    LogWarning("The settings were not kept: {}", written.error);
  BackToLogin();
}

bool SignedOutNoticeOpen() { return TheWorld().Any(KindOf<objZeploLogoutAlarmDialog>()); }

// Opens the notice at most once, and answers whether it is open, which includes one created in
// this very call.
bool SignedOutNoticeStep() {
  if (CurrentRoomName() == "rmGame" && AccountSignInRequired() && !isZeploAccountLogin() &&
      !SignedOutNoticeOpen()) {
    // In front of the world controller's HUD.
    const WorldControl* world = TheWorldControl();
    // Without a world controller, the notice falls back to depth -1.
    Create<objZeploLogoutAlarmDialog>(0, 0, world ? world->depth - 1 : -1);
  }
  return SignedOutNoticeOpen();
}

// --- Tips -------------------------------------------------------------------------------------------

void objTipsControl::OnCreate() { tip = static_cast<int>(CosmeticRange(0, kTips - 0.001)); }

void objTipsControl::OnGui() {
  DrawSpriteExt(sprTips, 0, x, y, kArtScale, kArtScale, 0, colors::kWhite, 1);
  SetFont(GetMainFont());
  SetHAlign(HAlign::Center);
  SetVAlign(VAlign::Middle);
  DrawTextOutline(x + 16, y, Localize("uiTip" + std::to_string(tip)), colors::kWhite, 1, 1, 1, 0);
  DrawReset();
}
