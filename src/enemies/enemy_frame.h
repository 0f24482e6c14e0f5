#pragma once

#include <functional>

#include "engine/base/color.h"

class GameObject;
class parEnemy;
class parEntity;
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
// A drifting creature's velocity: toward (moveH, moveV) by its acceleration while `fricDelay` lasts,
// counting it down, and then back to rest by its friction.
void DriftVelocity(parEntity& self, double& fricDelay, double moveH, double moveV);
// What an enemy's shot may strike of what it touches: a world object that is no enemy, familiar or bug;
// nullptr for anything else.
GameObject* EnemyShotTarget(Instance& touched);

// --- The pieces shared by the night's and the dungeons' enemies -------------------------------------

// Whether an enemy that hands its attacks to the partner through an attack flag clears that flag
// itself before deciding: offline, and also as a host still alone in its room, whose flag no enemy
// state message will ever carry away (it would otherwise strike once and never again).
bool ClearsAttackFlagAlone();
// The fog cover of the dungeon room at a point, or nullptr: the islands have none.
Instance* DungeonRoomAt(double x, double y);
// Whether a dungeon room is still hidden from the player; no room is never hidden.
bool RoomOpaque(const Instance* room);
// Whether a bridge lies under the creature's feet.
bool OnBridge(const Instance& self);

// How an enemy's own end step shows its state: the bob (on bridges with the option, always as a wave
// with its period in seconds, or never), the sparks of electricity, the fire of burning (starting in
// `fireStart`), the poison bubbles, and whether frost stops it dead.
struct EnemyLook {
  enum class Bob { Bridge, BridgeAlways, Wave, None };
  Bob bob = Bob::Bridge;
  double wavePeriod = 1;
  bool zaps = true;
  // The height above the feet where the sparks of electricity start.
  double zapHeight = 0;
  Color zapColor{0, 255, 255};
  bool fire = true;
  Color fireStart{255, 255, 255};
  bool poison = true;
  bool freezeStops = true;
};
// The status part of an enemy's end step: flash, angle, squash and tint settle; the bob; the health
// trail, the cap at full health and death at none (on the owning machine); fire, poison, frost, dye.
// False when the enemy died here and nothing more of it may run.
bool EnemyStatusLook(parEnemy& self, const EnemyLook& look);
// A spark of electricity from about (x, y) that only shows, drawn behind `behind`.
void ElectricSpark(const Instance& behind, double x, double y, Color color);

// Whether the creature's box would be blocked with its origin at (x, y).
using BlockTest = std::function<bool(double x, double y)>;
// Whole-pixel motion, vertical first: ⌈|v|⌉ then ⌈|h|⌉ steps while the next pixel is free. At the
// first blocked step the places 8 pixels to either side are tried and the creature edges a pixel
// toward the one that is free (toward neither when both are); that velocity becomes 0.
void SlideMotion(parEntity& self, const BlockTest& blocked);
// The same pixel steps for the drifting casters; at a block the side tests run one after the other,
// each moving the creature a pixel when it passes. True when either axis was blocked.
bool DriftMotion(parEntity& self, const BlockTest& blocked);
