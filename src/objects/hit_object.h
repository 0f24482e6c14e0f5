#pragma once

// Hitting things by id, as mods and other code that hold only an id do.

// Runs the hit of the instance with this id; nothing for an id that names no instance.
void HitObject(int id);
// Whether a hit means anything to the instance: world objects and enemies always, plants once they are
// ripe and while they can be seen, nothing else.
bool CanHit(int id);
