#pragma once

class parEnemy;
class Instance;

// The pieces that the enemies which decide for themselves share: who they engage, when they may
// strike, how they drift about and how their velocity follows what they want.

// Whether this machine takes the enemies' decisions: offline, or the host of a two-player game.
bool OwningMachine();
// The nearest player character whose box lies within `range` pixels of the enemy's box (any distance
// when `anyDistance`), or nullptr.
Instance* EngagedPlayer(const parEnemy& self, double range, bool anyDistance = false);
// Whether the world lets an attack start now: the player awake, no cutscene and, unless
// `ignoreMenus`, no menu open. The enemy's own conditions (engaged, frozen, cooldown) are its own.
bool AttackAllowed(bool ignoreMenus = false);
// Hurts the local player when the enemy's shape touches it and it is not blinking; true when it landed.
bool HurtTouchedPlayer(parEnemy& self, double dmg);
// Whether two boxes touch or lie within two pixels of each other.
bool Touching(const Instance& self, const Instance& other);
// A random drift speed in [low, high] times -factor, 0 or factor, for one axis.
double DriftSpeed(double low, double high, double factor);
