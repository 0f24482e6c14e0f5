#pragma once

#include "objects/creatures/parEnemy.h"

// The kind of every boss. It adds no behaviour: the clock keeps the music while a boss lives, the
// thunder rod's beam bites bosses less, and a frozen boss only slows. Bosses whose body is built on
// another enemy's register under this kind all the same.
class parBoss : public parEnemy {
 public:
  bool FreezeOnlySlows() const override { return true; }
};
