#pragma once

#include "engine/input/input.h"
#include "engine/runtime/instance.h"
#include "engine/runtime/kind.h"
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

// The sparks behind the stick and aim fingers: at most one new spark a finger a step, once it has moved
// more than 10 pixels along either axis.
void TouchSparksAdd();

// The persistent touch controller, made once at start-up: it draws the controls above, trails the
// sparks, shows the shared chest's button and keeps the phone's button bar visible while the player
// can act. Its routing state is Mobile().
class mobile : public Instance {
 public:
  void OnBeginStep() override;
  void OnStep() override;
  void OnDraw() override {}
  void OnGui() override;
  void OnGuiEnd() override;
};

// Makes the controller unless it stands already.
void TouchHudCreate();
