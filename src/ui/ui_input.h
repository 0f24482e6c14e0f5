#pragma once

#include <string>

#include "engine/base/math.h"

class ContentRegistry;
class Input;

// What the menu toolkit reads of the player's input in one step: the primary pointer (the mouse, or the
// first finger in touch mode) in GUI pixels, the text typed since the last step, three keys of the text
// box, and the five logical inputs that move and confirm the gamepad selection.
struct UiInput {
  Vec2 pointer;
  bool pointerPressed = false;
  bool pointerHeld = false;
  bool pointerReleased = false;
  // The mouse wheel this step.
  bool wheelUp = false;
  bool wheelDown = false;
  // Taken by the first text box that reads it in a step.
  std::string typed;
  bool backspacePressed = false;
  bool enterPressed = false;
  bool escapePressed = false;
  // The logical inputs Up, Right, Down and Left (held) and Interact.
  bool up = false;
  bool right = false;
  bool down = false;
  bool left = false;
  bool interactPressed = false;
  bool interactHeld = false;
  bool interactReleased = false;
  // The handheld console, where the pointer counts as it does with a mouse.
  bool onSwitch = false;
};

// This step's input for every menu. The game fills it before the step; tests set it directly.
UiInput& TheUiInput();

// The pointer and typing from the devices, for the input method the player chose: mouse, or the first
// touch point in touch mode; takes the typed text out of the devices. The logical inputs are left for
// their owner to fill in.
UiInput UiInputFromDevices(Input& devices);

// The item records that item grids draw from. Without one, slots show their counts but no icons.
void SetUiContent(const ContentRegistry* registry);
const ContentRegistry* UiContent();
