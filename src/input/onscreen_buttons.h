#pragma once

#include "engine/runtime/instance.h"
#include "engine/runtime/ref.h"
#include "engine/runtime/reflection.h"

// The two small touch buttons that screens put on the GUI layer: the exit button (close the screen)
// and the build button (confirm a placement). A button only notices the tap and springs; its owner
// polls `pressed` in its own step, acts, and clears it. A button goes as soon as its owner does, and
// while the owner closes (`kill` set) it fades with the owner and takes no taps.
class objOnScreenButton : public Instance {
 public:
  // The screen that made the button; empty, or gone, means the button removes itself.
  Ref<Instance> owner;
  bool pressed = false;
  bool kill = false;
  // Frames of the spring animation, 0 to 100; a tap starts it again.
  double anim = 0;
  // The button is still growing in for the first time.
  bool introAnim = true;

  void OnBeginStep() override;
  void OnStep() override;
  void OnDraw() override {}
  void OnGuiEnd() override;

  // The tap area: the sprite's box at the current scale, 3 px larger on every side.
  bool Contains(double guiX, double guiY) const;

  TILLWICK_FIELDS(objOnScreenButton, Instance, owner, pressed, kill, anim, introAnim)

 protected:
  virtual bool TakesTaps() const = 0;
  virtual bool Hidden() const { return false; }
};

class objExitButton : public objOnScreenButton {
 public:
  // Hidden and inert, for a screen that covers the button for a while.
  bool bNoDraw = false;

  void OnCreate() override;
  void OnStep() override;

  TILLWICK_FIELDS(objExitButton, objOnScreenButton, bNoDraw)

 protected:
  bool TakesTaps() const override;
  bool Hidden() const override { return bNoDraw; }
};

class objBuildButton : public objOnScreenButton {
 public:
  void OnCreate() override;

  TILLWICK_FIELDS(objBuildButton, objOnScreenButton)

 protected:
  bool TakesTaps() const override;
};

// Makes an exit button at the GUI position, owned by `owner`.
objExitButton& CreateExitButton(Instance& owner, double x, double y);
// Makes a build button at (x rounded to a whole pixel, y), owned by `owner`.
void CreateBuildButton(Instance& owner, double x, double y);

// Some exit button is being pressed: the touch routing and the interact queries step aside for it.
bool ExitButtonPressed();
