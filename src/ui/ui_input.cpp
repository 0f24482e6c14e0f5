/*
 * Gathers the pointer, wheel, typed text and keys of the chosen input method into one UiInput
 * record, and holds the shared record and the content registry pointer that menus read.
 */
#include "ui/ui_input.h"

#include "core/game_options.h"
#include "core/options.h"
#include "engine/input/input.h"
#include "engine/input/vk.h"

namespace {

// Borrowed, not owned: the registry must outlive its use by the menus, or be replaced through
// SetUiContent first.
const ContentRegistry* content = nullptr;

}  // namespace

UiInput& TheUiInput() {
  static UiInput input;
  return input;
}

UiInput UiInputFromDevices(Input& devices) {
  UiInput input;
  if (GameOptions().inputMethod == InputMethod::Touch) {
    input.pointer = devices.TouchGui(0);
    input.pointerPressed = devices.TouchPressed(0);
    input.pointerHeld = devices.TouchDown(0);
    input.pointerReleased = devices.TouchReleased(0);
  } else {
    input.pointer = devices.MouseGui();
    input.pointerPressed = devices.MousePressed(mouse::kLeft);
    input.pointerHeld = devices.MouseDown(mouse::kLeft);
    input.pointerReleased = devices.MouseReleased(mouse::kLeft);
    input.wheelUp = devices.WheelUp();
    input.wheelDown = devices.WheelDown();
  }
  input.typed = devices.TypedText();
  // The text was copied out above, so clearing it here keeps a second call from delivering the
  // same characters twice.
  devices.SetTypedText({});
  input.backspacePressed = devices.KeyPressed(vk::kBackspace);
  input.enterPressed = devices.KeyPressed(vk::kEnter);
  input.escapePressed = devices.KeyPressed(vk::kEscape);
  return input;
}

void SetUiContent(const ContentRegistry* registry) { content = registry; }

const ContentRegistry* UiContent() { return content; }
