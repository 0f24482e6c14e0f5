#pragma once

#include "engine/input/input.h"

// Whether the phone's on-screen keyboard is showing, and whether the player confirmed or deleted on
// it. Screens that take text show and hide the keyboard themselves and read these.

bool VirtualKeyboardOn();
// Follows a "virtual keyboard status" message: showing while its status is "showing" or "visible".
// Other messages, and status messages without a status, change nothing.
void vk_update_status(const SystemMessage& message);
void vk_clear_status();
// Enter went down, or the last typed character ends a line; a typed confirm is reported once.
bool vk_is_commit(Input& devices);
// The last typed character was Backspace; reported once.
bool vk_is_delete(Input& devices);
