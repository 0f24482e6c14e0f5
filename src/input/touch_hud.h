#pragma once

#include "engine/input/input.h"
#include "input/input_update.h"

// The touch controls as the player sees them, drawn in the GUI layer from the active preset of the
// touch layout: the movement stick, the action button (an aim stick while a bow or rod is held), the
// dash button, and the two prompt buttons that world objects ask for frame by frame. The prompt buttons
// fade in and out over four frames, and a tap counts on them only in frames after they were drawn.

// The frame of sprStickNew: 0 at rest, then 1 to 8 for right, up-right, up and on counterclockwise,
// each sector 45 degrees wide around its direction.
int StickFrame(bool held, double direction);

// The GUI draw: fades and draws interact X and Y in touch mode while the player can act.
void TouchHudDrawPrompts(const InputFrameFacts& facts);
// The GUI draw end, on top: the stick, the action button and the dash button.
void TouchHudDrawControls(const Input& devices, const InputFrameFacts& facts);
