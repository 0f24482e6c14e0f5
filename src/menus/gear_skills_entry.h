#pragma once

#include "engine/base/math.h"

class objPlayerMenu;

// The Skills entry of the player menu's Gear tab: a button under the tab bar with the unspent points.
// Activating it on the island (a click on it, or Interact while it is the selected entry) leaves for
// the skill room; while playing together it explains itself and closes the menu instead. The Feats
// entry beside it leaves for the feats room in the same way.

struct EntryBox {
  double left = 0;
  double top = 0;
  double right = 0;
  double bottom = 0;
  bool Contains(Vec2 p) const { return p.x >= left && p.x <= right && p.y >= top && p.y <= bottom; }
};
// The button's box on the screen, in GUI pixels.
EntryBox GearSkillsEntryBox(const objPlayerMenu& menu);
// The step's activation; the menu calls it while its Gear tab is shown.
void GearSkillsEntryStep(objPlayerMenu& menu);
void DrawGearSkillsEntry(const objPlayerMenu& menu);
// The Feats button, to the right of the Skills one; only a click opens it.
EntryBox GearFeatsEntryBox(const objPlayerMenu& menu);
