#pragma once

#include "engine/runtime/instance.h"
#include "engine/runtime/ref.h"
#include "engine/runtime/reflection.h"

// The two round buttons that screens put on the GUI layer for touch play: the exit button closes the
// screen (it counts like the Menu input), the build button confirms a placement. A button only notices
// the tap and bounces; its owner polls `pressed` in its own step, clears it once it has acted, and sets
// `kill` when it starts to fade, after which the button follows the owner's opacity. A button never
// outlives its owner: clearing `owner` drops it at its next step.
class ScreenButton : public Instance {
 public:
  Ref<Instance> owner;
  bool pressed = false;
  bool kill = false;
  double anim = 0;
  bool introAnim = true;
  double scale = 3;

  void OnCreate() override;
  void OnStep() override;
  void OnDraw() override {}
  void OnGuiEnd() override;

  // The sprite's box at the current scale, 3 pixels larger all round, in GUI pixels.
  bool TapAreaContains(double guiX, double guiY) const;

  TILLWICK_FIELDS(ScreenButton, Instance, pressed, kill, anim, introAnim, scale)

 protected:
  // A tap of the mouse or the first finger, or of the second finger, inside the tap area this frame.
  bool TappedThisFrame() const;
  virtual bool Hidden() const { return false; }
};

class objExitButton : public ScreenButton {
 public:
  // Hidden and inert while set.
  bool bNoDraw = false;

  void OnCreate() override;
  void OnBeginStep() override;
  void OnStep() override;

  TILLWICK_FIELDS(objExitButton, ScreenButton, bNoDraw)

 protected:
  bool Hidden() const override { return bNoDraw; }
};

// Takes taps only in touch mode: with a mouse or pad the placement has inputs of its own.
class objBuildButton : public ScreenButton {
 public:
  void OnCreate() override;
  void OnBeginStep() override;
};

// Put a button at a GUI position, owned by `owner`.
Ref<objExitButton> CreateExitButton(Instance& owner, double guiX, double guiY);
Ref<objBuildButton> CreateBuildButton(Instance& owner, double guiX, double guiY);

// Uses up every exit button's press, and lets the buttons of `owner` go: they lose their owner and so
// remove themselves. The others, such as the player menu's own, stay.
void ReleaseExitButtons(const Instance* owner);
// True while an exit button exists and is being pressed; the interact queries ignore the mouse then.
bool ExitButtonPressed();
// True while a screen shows an exit button: the side panel's handle rests then.
bool ExitButtonExists();
