#pragma once

#include "engine/base/math.h"
#include "input/logical_input.h"

// What the cursors that put things on the ground share: the placement ghost and the planting cursor
// fade in to a set opacity and out once told to go, bounce when they appear or refuse, and step a
// cell at a time while a direction is held.

// Fades alpha by 0.1 a frame up to `shown`, or down once `kill` is set; counts `anim` to 100 and
// bounces `scale` from 0.5 to 1 over 60 of those frames. False once a killed cursor has faded out.
bool CellCursorFade(bool kill, double& alpha, double shown, double& anim, double& scale);

// The move of a held direction: 16 pixels (several combine), after which the cursor waits 6 frames,
// so it steps once every seven frames while held. Nothing while it waits.
template <class Counter>
Vec2 CellCursorStep(Counter& moveInputCd) {
  if (moveInputCd > 0) {
    moveInputCd -= 1;
    return {};
  }
  const bool left = InputCheckDown(LogicalInput::Left), right = InputCheckDown(LogicalInput::Right);
  const bool up = InputCheckDown(LogicalInput::Up), down = InputCheckDown(LogicalInput::Down);
  if (left || right || up || down) moveInputCd = 6;
  return {16.0 * (int(right) - int(left)), 16.0 * (int(down) - int(up))};
}
