#pragma once

#include "content/item_ids.h"

class Instance;

// Experience and drops, the two rewards of a destroyed thing. Both take the instance that earned them:
// in a two-player game only the machine of the player who made the kill produces them.

// The side of the player that experience reaches. The player sets itself here while it exists.
class XpReceiver {
 public:
  virtual ~XpReceiver() = default;
  // False at the level cap: nothing is gained, not even a pop-up.
  virtual bool TakesXp() const = 0;
  // The product of the player's book, skill, glasses and buff factors.
  virtual double XpFactor() const = 0;
  // Adds the whole amount to what the player will turn into levels, and shows it.
  virtual void AddXpToGain(int amount) = 0;
};
void SetXpReceiver(XpReceiver* receiver);

// Gives the local player `xp`, multiplied and rounded to a whole number. `force` skips the two-player
// gate, for experience that no kill earned (crafting, selling, building).
void GainXp(Instance& caller, double xp, bool force = false);

// The number of ground items of `item` lying in the room.
int DropCount(Item item);
