/*
 * Turns a finger's touch-down on a GUI sprite into a flag that the button's owner reads. The base
 * class tests taps in the begin step, runs the spring and follows the owner's life in the step,
 * and draws in the GUI end pass. The two kinds add their sprite, their starting scale and the
 * conditions under which taps count. The spring writes the same scale that the hit test reads, so
 * the tap area swells and shrinks with the picture.
 */
#include "input/onscreen_buttons.h"

#include <cmath>

#include "assets/art/ui.h"
#include "core/easing.h"
#include "core/game_options.h"
#include "engine/graphics/draw.h"
#include "engine/graphics/sprite.h"
#include "engine/input/input.h"
#include "engine/runtime/kind.h"
#include "engine/runtime/world.h"
#include "world/world_control.h"

TILLWICK_KIND(objExitButton, {});
TILLWICK_KIND(objBuildButton, {});

namespace {

constexpr double kTapMargin = 3;
constexpr double kSpringFrames = 60;
constexpr double kAnimEnd = 100;

// The kind is looked up by name at run time; a name that finds no kind counts as no instance.
bool KindExists(const char* name) {
  const KindId kind = FindKind(name);
  return kind && TheWorld().Any(kind);
}

}  // namespace

// With a box from 0 to 15, an origin of 8, scale 3 and x at 100, the area runs from 100 - 24 - 3 =
// 73 to 100 + 24 + 3 = 127. The + 1 is there because the box's right and bottom name the last
// pixel inside it.
bool objOnScreenButton::Contains(double guiX, double guiY) const {
  const SpriteInfo& art = GetSprite(Sprite());
  const double sx = std::abs(xscale.Get());
  const double sy = std::abs(yscale.Get());
  const double left = x + (art.box.left - art.originX) * sx - kTapMargin;
  const double right = x + (art.box.right + 1 - art.originX) * sx + kTapMargin;
  const double top = y + (art.box.top - art.originY) * sy - kTapMargin;
  const double bottom = y + (art.box.bottom + 1 - art.originY) * sy + kTapMargin;
  return guiX >= left && guiX <= right && guiY >= top && guiY <= bottom;
}

void objOnScreenButton::OnBeginStep() {
  if (!TakesTaps()) return;
  const Input* devices = WorldDevices();
  if (!devices) return;
  // Each finger is judged by where it itself came down.
  bool tapped = false;
  for (int finger : {0, 1}) {
    if (!devices->TouchPressed(finger)) continue;
    const Vec2 at = devices->TouchGui(finger);
    if (Contains(at.x, at.y)) tapped = true;
  }
  if (!tapped) return;
  pressed = true;
  anim = 0;
}

void objOnScreenButton::OnStep() {
  if (kill) {
    // Cleared on each closing step, so a tap noted in the begin step does not last.
    pressed = false;
    if (Instance* boss = owner.Get()) {
      alpha = boss->alpha;
    } else {
      DestroyInstance(*this);
      // Nothing below may run for a button already destroyed, least of all the second destroy at
      // the end.
      return;
    }
  }
  if (anim < kAnimEnd) {
    anim += 1;
    const double scale = introAnim ? ElasticEaseOutShortcut(3, 4, anim, kSpringFrames)
                                   : ElasticEaseOutShortcut(4, 3, anim, kSpringFrames);
    xscale = scale;
    yscale = scale;
  }
  // A tap during the first run sets the count back to 0 with introAnim still true, so the
  // growing-in curve plays again; the other curve takes over once the count has reached 100.
  if (anim >= kAnimEnd) introAnim = false;
  if (!owner) DestroyInstance(*this);
}

void objOnScreenButton::OnGuiEnd() {
  if (Hidden()) return;
  DrawSpriteExt(Sprite(), imageIndex, x, y, xscale, yscale, 0, colors::kWhite, alpha);
}

void objExitButton::OnCreate() {
  SetSprite(sprExit);
  xscale = 3;
  yscale = 3;
  // The phone's side panel slides away so that it does not sit under the button.
  if (const KindId panel = FindKind("objNewInfoPanel")) {
    TheWorld().ForEach(panel, [](Instance& found) {
      // A panel without this field, or whose value is not a bool, counts as closed and is left
      // alone.
      const FieldSlot open = FindField(found, "isOpen");
      if (open && open.GetBool().value_or(false)) found.SetAlarm(1, 1);
    });
  }
}

void objExitButton::OnStep() {
  // Covered by another screen: not even its owner's going removes it until it shows again.
  if (bNoDraw) return;
  objOnScreenButton::OnStep();
}

bool objExitButton::TakesTaps() const {
  // With the mouse as finger 0 a click works as well as a tap.
  return !bNoDraw && !KindExists("objTransition");
}

void objBuildButton::OnCreate() {
  SetSprite(sprBuild);
  xscale = 4;
  yscale = 4;
}

bool objBuildButton::TakesTaps() const { return GameOptions().inputMethod == InputMethod::Touch; }

objExitButton& CreateExitButton(Instance& owner, double x, double y) {
  objExitButton& button = *Create<objExitButton>(x, y, 0);
  // The owner has to be set before the button's first step, which destroys a button without one.
  button.owner = Ref<Instance>(owner);
  return button;
}

void CreateBuildButton(Instance& owner, double x, double y) {
  objBuildButton& button = *Create<objBuildButton>(std::round(x), y, 0);
  button.owner = Ref<Instance>(owner);
}

bool ExitButtonPressed() {
  bool pressed = false;
  // Reads the flags without clearing them, so asking twice in a frame gives the same answer.
  TheWorld().ForEach<objExitButton>([&](objExitButton& button) { pressed = pressed || button.pressed; });
  return pressed;
}
