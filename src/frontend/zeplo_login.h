#pragma once

#include "engine/runtime/instance.h"
#include "engine/runtime/reflection.h"

// The sign-in screen of the publisher account, in the login room `rmZeploLogin`: the player ticks the
// agreement and signs in through the account kit, then the title opens. The desktops pass the room at
// its first step. One picture holds the whole screen; its controls are fixed areas about the GUI centre.
// A pad works it too, as a console player has nothing else: the directions step a highlight along the
// controls, Interact takes the one highlighted and also puts away the notice or the age card it opened.
class objZeploLoginBtnSet : public Instance {
 public:
  // The controls in the order the pad steps through them.
  enum Control { SignIn, Checkbox, Agreement, Privacy, Badge, Record, ControlCount };
  double cx = 0;
  double cy = 0;
  // Set once the screen has started to leave for the title.
  bool bCanRoomGoToNext = false;
  // A sign-in tap without the tick asks for it.
  bool askForTick = false;
  // The control that the pad's highlight stands on.
  int padSelected = Checkbox;

  void OnCreate() override;
  void OnStep() override;
  void OnEndStep() override;
  void OnGui() override;

  TILLWICK_FIELDS(objZeploLoginBtnSet, Instance, cx, cy, bCanRoomGoToNext, askForTick, padSelected)

 private:
  void Activate(int control);
  void PadClosesAgeCard();
};
