/*
 * Shows a modal notice whose life runs through one flag: a press inside the OK area sets it, later
 * steps count the opacity down, and reaching zero destroys the instance. Destruction is what opens
 * the next screen, so the notice never creates it directly from the press.
 */
#include "frontend/net_room_not_found.h"

#include <cmath>

#include "assets/art/ui.h"
#include "assets/sound/effects.h"
#include "core/localization.h"
#include "engine/audio/audio.h"
#include "engine/graphics/draw.h"
#include "engine/graphics/text_outline.h"
#include "engine/input/input.h"
#include "engine/runtime/kind.h"
#include "engine/runtime/random.h"
#include "engine/runtime/world.h"
#include "frontend/lobby_look.h"
#include "frontend/muti_join_room.h"
#include "ui/draw_state.h"
#include "ui/ui_input.h"
#include "world/world_control.h"

TILLWICK_KIND(objNetRoomNotFound, {.depth = -1});

namespace {

// The picture is drawn four times its size; its OK button then covers the OK area.
constexpr double kArtScale = 4;

}  // namespace

bool objNetRoomNotFound::InOkArea(double px, double py) {
  const double cx = GuiWidth() / 2.0;
  const double cy = GuiHeight() / 2.0;
  // Edges count as inside. On a 1280 by 720 GUI the centre is (640, 360), so x runs from 490 to
  // 790 and y from 389 to 487.
  return px >= cx - 150 && px <= cx + 150 && py >= cy + 29 && py <= cy + 127;
}

void objNetRoomNotFound::OnCreate() {
  kill = false;
  imageAlpha = 1;
  xscale = yscale = 1;
}

void objNetRoomNotFound::OnStep() {
  if (kill) {
    imageAlpha -= 0.1;
    if (imageAlpha <= 0) DestroyInstance(*this);
    // Once closing, no press is read, so a second tap can neither restart the fade nor replay the
    // sound.
    return;
  }
  imageAlpha = std::min(1.0, imageAlpha + 0.08);
  bool pressed = false;
  const UiInput& input = TheUiInput();
  if (input.pointerPressed && InOkArea(input.pointer.x, input.pointer.y)) pressed = true;
  if (const Input* devices = WorldDevices(); devices && devices->TouchPressed(1)) {
    const Vec2 at = devices->TouchGui(1);
    if (InOkArea(at.x, at.y)) pressed = true;
  }
  if (!pressed) return;
  kill = true;
  if (!SoundPlaying(sndUiSelect)) SoundPlay(sndUiSelect, {.pitch = CosmeticRange(0.9, 1.1)});
}

void objNetRoomNotFound::OnGui() {
  SetColor(colors::kBlack);
  // Full opacity dims by 1/1.5, about 0.67; the clamp covers a fade that has stepped below zero.
  // Only this backdrop fades, as the art and words below are drawn at 1.
  SetAlpha(std::max(0.0, imageAlpha) / 1.5);
  DrawRectangle(0, 0, GuiWidth(), GuiHeight(), false);
  SetAlpha(1);
  SetColor(colors::kWhite);
  const double cx = GuiWidth() / 2.0;
  const double cy = GuiHeight() / 2.0;
  DrawSpriteExt(sprNetRoomNotFoundDialog, 0, cx, cy, kArtScale, kArtScale, 0, colors::kWhite, 1);
  // The words go over the art in the player's language: the message above, OK on the button.
  SetFont(GetMainFont());
  SetHAlign(HAlign::Center);
  SetVAlign(VAlign::Middle);
  DrawTextOutlineExt(cx, cy - 52, Localize("uiNetRoomNotFound"), colors::kWhite, 1, 24, 260, 1.4, 1.4, 0);
  DrawTextOutline(cx + 14, cy + 76, Localize("uiOk"), colors::kWhite, 1, 2, 2, 0);
  DrawReset();
}

void objNetRoomNotFound::OnDestroy() { Create<uiMutiJoinRoom>(0, 0, LobbyFrontDepth()); }
