/*
 * Keeps one flag for the on-screen keyboard, set from status messages or cleared outright, and
 * reads confirm and delete out of the last typed character.
 */
#include "input/virtual_keyboard.h"

namespace {

bool keyboardOn = false;

}  // namespace

bool VirtualKeyboardOn() { return keyboardOn; }

void vk_update_status(const SystemMessage& message) {
  if (message.eventType != kVirtualKeyboardStatus || message.keyboardStatus.empty()) return;
  keyboardOn = message.keyboardStatus == "showing" || message.keyboardStatus == "visible";
}

void vk_clear_status() { keyboardOn = false; }

bool vk_is_commit(Input& devices) {
  if (devices.KeyPressed(vk::kEnter)) return true;
  const std::string& last = devices.LastCharacter();
  // Some keyboards send the escaped text of a line end instead of the character itself.
  if (last == "\n" || last == "\r" || last == "\\n" || last == "\\r") {
    // Emptying the character uses it up; otherwise the next call would report the same line end
    // again.
    devices.SetLastCharacter("");
    return true;
  }
  return false;
}

bool vk_is_delete(Input& devices) {
  if (devices.LastCharacter() != "\b") return false;
  devices.SetLastCharacter("");
  return true;
}
