#include "crafting/structures/objBed.h"

#include <cmath>

#include "assets/art/effects.h"
#include "assets/art/structures.h"
#include "assets/art/ui.h"
#include "assets/sound/effects.h"
#include "engine/graphics/draw.h"
#include "engine/runtime/clock.h"
#include "frontend/game_mode.h"
#include "mods/mod_events.h"
#include "objects/player_find.h"
#include "player/objPlayer.h"
#include "ui/draw_state.h"
#include "world/time_control.h"
#include "world/world_control.h"

TILLWICK_KIND(objBed, {.parent = "parStructure", .sprite = sprBed});

namespace {

// The world stops taking the player's actions, or gives them back, and the clock runs fast or not.
void SetSleeping(bool asleep) {
  if (WorldControl* control = TheWorldControl()) control->sleeping = asleep;
  if (TimeControl* clock = TheTimeControl(); clock && !asleep) clock->speedToDay = false;
}

}  // namespace

Furniture::Traits objBed::Describe() const {
  return {Structure::Bed, Item::Bed, 2, {sndHitWood1, sndHitWood2}};
}

void objBed::OnStep() {
  Furniture::OnStep();
  if (IsVoidZone()) {
    usable = false;
    return;
  }
  if (!using_) {
    usable = IsNight();
    return;
  }
  usable = false;
  objPlayer* player = LocalPlayer();
  const TimeControl* clock = TheTimeControl();
  if (clock && clock->speedToDay) {
    if (player) {
      player->x = x;
      player->y = y;
    }
    return;
  }
  // The day has begun: up, and back to where the player lay down.
  using_ = false;
  SetSleeping(false);
  if (player) {
    player->x = xOld;
    player->y = yOld;
  }
}

void objBed::OnUse() {
  if (!IsNight() || IsVoidZone() || using_) return;
  objPlayer* player = LocalPlayer();
  if (!player) return;
  using_ = true;
  if (TimeControl* clock = TheTimeControl()) clock->speedToDay = true;
  player->h = player->v = 0;
  xOld = player->x;
  yOld = player->y;
  SetSleeping(true);
  ModEventFire("OnSleep", {{"inst", static_cast<double>(Id())}});
}

void objBed::OnDestroy() {
  // Whoever slept in it wakes where the bed stood.
  if (using_) {
    using_ = false;
    SetSleeping(false);
  }
  Furniture::OnDestroy();
}

void objBed::OnDraw() {
  Furniture::OnDraw();
  // The sleeper is under the quilt; three z's drift up from the pillow.
  if (using_) {
    const double t = Clock().Milliseconds() / 1000 * 0.6;
    SetHAlign(HAlign::Center);
    SetVAlign(VAlign::Middle);
    for (int i = 0; i < 3; ++i) {
      const double phase = std::fmod(t + i / 3.0, 1.0);
      SetColor(colors::kWhite);
      SetAlpha(alpha * (phase < 0.8 ? 1 : (1 - phase) / 0.2));
      const double size = 0.5 + 0.4 * phase;
      DrawTextTransformed(x + 6 + 6 * phase, y - 16 - 22 * phase, "z", size, size, 0);
    }
    DrawReset();
  }
  if (IsVoidZone()) {
    DrawSpriteExt(sprUINone, 0, x, y - 8, xscale * 2 / 3, yscale * 2 / 3, 0, colors::kWhite, alpha);
  }
}
