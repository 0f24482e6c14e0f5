#pragma once

class GameObject;

// One status tick of a world object or creature: every timed status advances by the 20 frames of a
// scheduler period, burning and poison deal their damage, and a thing left without hit points is
// destroyed. Returns true when it destroyed the instance, so that a walk over a list can step back.
bool HandleObjectCooldowns(GameObject& self);
// Whether the tick does more than count its timers down: a fire or poison deals damage, or the thing
// dies. Only then does an instance asleep off screen need waking for it.
bool StatusTickActs(const GameObject& self);
