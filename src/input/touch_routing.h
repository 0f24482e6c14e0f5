#pragma once

#include "core/options.h"
#include "engine/input/input.h"
#include "engine/runtime/reflection.h"
#include "input/input_update.h"
#include "ui/effects/dust_record.h"

// In touch mode the first two fingers drive the on-screen controls of the touch layout: the movement
// stick, the action button (an aim stick while a bow or rod is held), the dash button and the two
// context buttons, which take taps only while the HUD shows them. Each new touch is given to one
// control; the controls then become logical-input states and a right-stick vector for dodging and
// aiming. A mask rectangle, set by the toolbar, keeps taps on the toolbar away from the controls.

// The widths and heights of the control images, in GUI pixels at size 1; the hit areas scale them and
// the first-run layout is worked out from them.
struct TouchArt {
  double stickWidth = 0;
  double stickHeight = 0;
  double actionWidth = 0;
  // The round face behind the action button.
  double buttonWidth = 0;
  double dashWidth = 0;
  double glyphWidth = 0;
  double glyphHeight = 0;
};

// The sizes of the shipped images, read from the sprite registry.
TouchArt TouchArtFromSprites();

// The routing state of the touch HUD, which reads it to draw the controls where the fingers are.
struct TouchController {
  int deviceL = -1;  // finger driving the stick, -1 none
  double tapLX = 0, tapLY = 0;
  double actualTapLX = 0, actualTapLY = 0;
  int deviceR = -1;  // finger driving the aim, -1 none
  double tapRX = 0, tapRY = 0;
  double actualTapRX = 0, actualTapRY = 0;
  double joyRX = 0, joyRY = 0;
  double tapX = 0, tapY = 0;
  // World objects ask for interact X or Y in their draw events, every frame it should stay.
  bool showInteract = false;
  bool showY = false;
  // The fade of interact X and Y, 0 to 1 in quarters.
  double opacityInteract = 0;
  double opacityY = 0;
  // The HUD drew interact X, or interact Y, in its last draw, and so it may be pressed.
  bool pressableInteract = false;
  bool pressableY = false;
  // Where the floating stick rests between drags; below -5000 until first placed.
  double dyTapX = -10000, dyTapY = -10000;
  TouchArt art;
  // The fading sparks behind the stick and aim fingers, and where those fingers were last step.
  DustList dustParticles;
  double prevTapLX = 0, prevTapLY = 0, prevTapRX = 0, prevTapRY = 0;

  // Locks of the fixed stick and of the action button: 1 or 2 while finger 0 or 1 that began on
  // them is down, -1 none.
  int movementLock = -1;
  int actionLock = -1;
  // Frames before the second finger may tap interact X again.
  int tempInputCount = 0;
  // The toolbar's area in GUI pixels.
  double maskX = 0, maskY = 0, maskW = 0, maskH = 0;

  TILLWICK_FIELDS(TouchController, NoFields, deviceL, tapLX, tapLY, actualTapLX, actualTapLY, deviceR, tapRX,
                  tapRY, actualTapRX, actualTapRY, joyRX, joyRY, tapX, tapY, showInteract, showY,
                  opacityInteract, opacityY, pressableInteract, pressableY, dyTapX, dyTapY, prevTapLX,
                  prevTapLY, prevTapRX, prevTapRY)
};

TouchController& Mobile();
// The controller's start: every field at rest and the image sizes read from the loaded sprites.
void TouchControllerCreate();

void Input_UpdateTouchMask(double x, double y, double w, double h);
// Finger 0 went down this frame inside the mask.
bool Input_CheckTouchMask(const Input& devices);

// Where one control's hit area sits in the active preset; a preset outside 1 to 3 puts every control
// at the GUI origin with no size.
struct TouchArea {
  double x = 0, y = 0;
  // The radius of a round control; the half side of the square context buttons.
  double reach = 0;
};
TouchArea TouchHitArea(const Options& options, TouchControl control, const TouchArt& art);

// The touch branch of the input update.
void TouchInputUpdate(Input& devices, const InputFrameFacts& facts);
