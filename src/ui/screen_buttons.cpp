/*
 * Runs the exit and build buttons from tap to bounce to removal. A tap found in the begin step
 * sets `pressed` and restarts `anim`; the step then moves the scale along, and the GUI pass draws
 * the button at that scale. The owner is linked only after creation, and the step removes a button
 * whose owner is gone. The free functions at the end work on all exit buttons in the world at
 * once.
 */
#include "ui/screen_buttons.h"

#include <cmath>

#include "assets/art/ui.h"
#include "core/easing.h"
#include "core/game_options.h"
#include "engine/graphics/draw.h"
#include "engine/graphics/sprite.h"
#include "engine/input/input.h"
#include "engine/runtime/kind.h"
#include "engine/runtime/world.h"
#include "menus/info_panel.h"
#include "player/objPlayer.h"

TILLWICK_KIND(objExitButton, {.sprite = sprExit});
TILLWICK_KIND(objBuildButton, {.sprite = sprBuild});

namespace {

constexpr double kTapMargin = 3;
constexpr double kRestScale = 3;
constexpr double kGrownScale = 4;
constexpr double kAnimEnd = 100;
constexpr double kBounceFrames = 60;

// The kind is looked up by name; if none is found, no transition counts as running.
bool AnyTransition() {
  const KindId transition = FindKind("objTransition");
  return transition && TheWorld().Any(transition);
}

}  // namespace

void ScreenButton::OnCreate() {
  pressed = false;
  kill = false;
  anim = 0;
  introAnim = true;
  xscale = yscale = scale;
}

// A sprite 16 wide with its origin at 8, placed at x 100 with scale 3, takes taps from 73 to 127,
// edges included. The box uses the live `scale`, so it grows and shrinks with the bounce.
bool ScreenButton::TapAreaContains(double guiX, double guiY) const {
  const SpriteInfo& info = GetSprite(Sprite());
  const double left = x - info.originX * scale - kTapMargin;
  const double top = y - info.originY * scale - kTapMargin;
  const double right = x + (info.width - info.originX) * scale + kTapMargin;
  const double bottom = y + (info.height - info.originY) * scale + kTapMargin;
  return guiX >= left && guiX <= right && guiY >= top && guiY <= bottom;
}

bool ScreenButton::TappedThisFrame() const {
  const Input* devices = ThePlayerWorld().devices;
  if (!devices) return false;
  for (int finger : {0, 1}) {
    if (!devices->TouchPressed(finger)) continue;
    const Vec2 at = devices->TouchGui(finger);
    if (TapAreaContains(at.x, at.y)) return true;
  }
  return false;
}

void ScreenButton::OnStep() {
  if (kill) {
    // Cleared on every step of the fade, so a late tap does not stay set for the owner to act on
    // again.
    pressed = false;
    if (Instance* boss = owner.Get()) {
      alpha = boss->alpha;
    } else {
      DestroyInstance(*this);
      return;
    }
  }
  // A tap before the count reaches 100 finds `introAnim` still set, so it replays the growth from
  // 3 to 4 instead of shrinking the button.
  if (anim < kAnimEnd) {
    anim += 1;
    scale = introAnim ? ElasticEaseOutShortcut(kRestScale, kGrownScale, anim, kBounceFrames)
                      : ElasticEaseOutShortcut(kGrownScale, kRestScale, anim, kBounceFrames);
  }
  // The opening ends in the step that completes it, so a tap from then on shrinks the button.
  if (anim >= kAnimEnd) introAnim = false;
  xscale = yscale = scale;
  if (!owner.Get()) DestroyInstance(*this);
}

void ScreenButton::OnGuiEnd() {
  if (Hidden()) return;
  DrawSpriteExt(Sprite(), imageIndex, x, y, scale, scale, 0, colors::kWhite, alpha);
}

void objExitButton::OnCreate() {
  // Set before the base call, which copies `scale` into both instance scales.
  scale = kRestScale;
  ScreenButton::OnCreate();
  bNoDraw = false;
}

void objExitButton::OnBeginStep() {
  if (bNoDraw || AnyTransition()) return;
  if (TappedThisFrame()) {
    pressed = true;
    anim = 0;
  }
}

void objExitButton::OnStep() {
  if (bNoDraw) return;
  ScreenButton::OnStep();
}

void objBuildButton::OnCreate() {
  scale = kGrownScale;
  ScreenButton::OnCreate();
}

void objBuildButton::OnBeginStep() {
  if (GameOptions().inputMethod != InputMethod::Touch) return;
  if (TappedThisFrame()) {
    pressed = true;
    anim = 0;
  }
}

Ref<objExitButton> CreateExitButton(Instance& owner, double guiX, double guiY) {
  // A screen coming up over play slides the side panel shut.
  InfoPanelClose();
  Ref<objExitButton> button = Create<objExitButton>(guiX, guiY, 0);
  button->owner = Ref<Instance>(owner);
  return button;
}

Ref<objBuildButton> CreateBuildButton(Instance& owner, double guiX, double guiY) {
  Ref<objBuildButton> button = Create<objBuildButton>(std::round(guiX), guiY, 0);
  button->owner = Ref<Instance>(owner);
  return button;
}

void ReleaseExitButtons(const Instance* owner) {
  // Every button loses its press, but only those of `owner` are unlinked. A null `owner` matches
  // only buttons that have none, so it just clears presses.
  TheWorld().ForEach<objExitButton>([&](objExitButton& button) {
    button.pressed = false;
    if (button.owner.Get() == owner) button.owner = {};
  });
}

bool ExitButtonExists() {
  bool any = false;
  TheWorld().ForEach<objExitButton>(
      [&](objExitButton& button) { any = any || (!button.kill && !button.bNoDraw); });
  return any;
}

bool ExitButtonPressed() {
  bool pressed = false;
  TheWorld().ForEach<objExitButton>([&](objExitButton& button) { pressed = pressed || button.pressed; });
  return pressed;
}
