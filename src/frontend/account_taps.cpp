#include "frontend/account_taps.h"

#include <algorithm>

#include "engine/audio/audio.h"
#include "engine/graphics/draw.h"
#include "engine/input/input.h"
#include "engine/runtime/random.h"
#include "ui/draw_state.h"
#include "ui/ui_input.h"
#include "world/world_control.h"

// The first point as every menu of the frame sees it (the mouse where there is no touch screen), so that
// a dialog opened by a tap does not take the same tap; the second straight from the devices.
bool TappedIn(const TapArea& area, bool second) {
  const UiInput& ui = TheUiInput();
  if (ui.pointerPressed && area.Contains(ui.pointer.x, ui.pointer.y)) return true;
  const Input* devices = WorldDevices();
  if (!second || !devices || !devices->TouchPressed(1)) return false;
  const Vec2 at = devices->TouchGui(1);
  return area.Contains(at.x, at.y);
}

bool FirstTouchPressed(double& x, double& y) {
  const UiInput& ui = TheUiInput();
  if (!ui.pointerPressed) return false;
  x = ui.pointer.x;
  y = ui.pointer.y;
  return true;
}

void PlayTapSound(SoundId sound, bool once) {
  if (once && SoundPlaying(sound)) return;
  SoundPlay(sound, {.pitch = CosmeticRange(0.9, 1.1)});
}

void DimGui(double opacity) {
  SetColor(colors::kBlack);
  SetAlpha(std::max(0.0, opacity) / 1.5);
  DrawRectangle(0, 0, GuiWidth(), GuiHeight(), false);
  DrawReset();
}
