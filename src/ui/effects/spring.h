#pragma once

class Instance;

// The springy entrance that pop-ups, hearts and the fairy share: at `anim` steps of `steps`, both
// scales grow from 0 to `size` and the turn settles from `startAngle` to upright, overshooting and
// wobbling on the way (at once without bouncy animations).
void SpringIn(Instance& self, double anim, double steps, double size, double startAngle);
