#pragma once

#include "engine/base/color.h"
#include "engine/runtime/instance.h"
#include "engine/runtime/reflection.h"

// The item uses that cast an effect round the player. A scroll spends itself on its effect: sage
// wisdom, a builder's boost to the machines about, a land filled with trees or with rocks, the
// wizard's turning of things into livestock, a ring of fireballs or a falling star. The repair kit
// mends every structure near the player, each with a green glow. A scroll leaves a flash and a ring of
// runes.

bool UseScroll(int item);
bool UseRepairKit(int item);

// The ring of runes that a scroll leaves: it springs out, turns and fades in a third of a second.
class objScrollRunes : public Instance {
 public:
  Color tint = colors::kWhite;
  double counter = 0;

  void OnCreate() override;
  void OnStep() override;
  void OnDraw() override;

  TILLWICK_FIELDS(objScrollRunes, Instance, counter)
};
