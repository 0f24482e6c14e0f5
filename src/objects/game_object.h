#pragma once

#include <array>
#include <optional>

#include "engine/base/color.h"
#include "engine/runtime/instance.h"

// What every thing of the island world shares, whatever branch of the kind tree it sits on: the
// hit points and experience that hitters and the loop read, the status counters, the look that lights,
// water and drawing read, and the interaction flags. Kinds reach these fields of strangers without
// knowing their class. It is a C++ base only: no kind is named after it.
//
// The hit protocol is three numbered user events, named here: 0 the hit, 1 the use, 2 the placement
// (re)computation after building. Hitters of every sort only ever run the target's OnHit.
class GameObject : public Instance {
 public:
  enum UserEvent { kHit = 0, kUse = 1, kPlaced = 2 };

  virtual void OnHit() {}
  virtual void OnUse() {}
  virtual void OnPlaced() {}
  void OnUserEvent(int number) override;

  // False for things that stay at 0 hit points and decide themselves what a hit means.
  virtual bool DiesOfHitPoints() const { return true; }
  // One status tick of burning or poisoning, 20 frames' worth; kinds that burn or sicken their own way
  // replace it.
  virtual void OnBurnTick();
  virtual void OnPoisonTick();
  // Kinds that poison neither hurts nor shows on (the giant beets); their count stays as it was set.
  virtual bool ShrugsOffPoison() const { return false; }
  // Whether a creature can walk into this, when this decides it alone whatever else stands there (an
  // open or shut gate); nothing when the ordinary rules apply.
  virtual std::optional<bool> PassableFor(const Instance& mover) const {
    (void)mover;
    return std::nullopt;
  }

  // Health and reward.
  double hp = 10;
  double hpMax = 10;
  // The recently lost hit points, drawn as a white trail in the health bar.
  double hpWhite = 0;
  double xp = 0;
  double dmg = 0;
  // Frames left of the player-kill window; above 0, the player caused the hit or the death.
  double killedByPlayer = 0;
  double regenDelay = 0;
  bool noDrops = false;

  // Timed statuses, in frames.
  double burn = 0;
  double poison = 0;
  double freeze = 0;
  double rainbow = 0;
  double hitByWatcher = 0;
  bool electrified = false;

  // Look. The drawn mirror is `facing`. These xscale and yscale are the drawn squash, which eases back
  // to `scale`; they hide the instance's own scale on purpose, so that a wobble never moves the mask.
  double scale = 1;
  double xscale = 1;
  double yscale = 1;
  double facing = 1;
  double flash = 0;
  double floatY = 0;
  double lightRadius = 0.1;
  Color dye = colors::kWhite;

  // Interaction.
  bool usable = false;
  double selectionSize = 1;
  bool capturable = false;
  bool isBug = false;
  bool targetedByDroid = false;
  // Culling (world/instance_registry.h): false while culled, true while a culled one is woken until
  // the next frame seam, never culled at all, and the cull-grid cell of its stash record (-1 none).
  bool active = true;
  bool tempActive = false;
  bool antiCull = false;
  int stashCell = -1;
  // The use prompt: [4] x scale, [5] y scale, [9] visibility 0 to 1, [10] frames shown.
  std::array<double, 11> usePrompt{};
  bool playedPromptSnd = false;

  // The cells last marked in the solid grid: first column and row, and their exclusive bounds.
  int solidX1 = 0;
  int solidY1 = 0;
  int solidX2 = 0;
  int solidY2 = 0;

  TILLWICK_FIELDS(GameObject, Instance, hp, hpMax, hpWhite, xp, dmg, killedByPlayer, regenDelay, noDrops,
                  burn, poison, freeze, rainbow, hitByWatcher, electrified, scale, xscale, yscale, facing,
                  flash, floatY, lightRadius, usable, selectionSize, capturable, isBug, targetedByDroid,
                  active, tempActive, antiCull, usePrompt, playedPromptSnd, solidX1, solidY1, solidX2,
                  solidY2)
};

// The tint of a thing under a rainbow: red to orange and back, once every five seconds.
Color RainbowBlend();

// How a thing of the world is seen: its sprite at its float with its squash, facing, tint and
// opacity, a jittering cyan double while it is electrified, and the white flash of a fresh blow.
void DrawGameObject(const GameObject& thing);
// The same with the sprite, frame and place chosen by the caller: a hop's height, a pose of its own.
void DrawGameObjectAt(const GameObject& thing, SpriteId sprite, double frame, double x, double y);
// A shot in flight: its sprite, a copy in `glow` jittered by up to 2 pixels and added over it at a third
// of the opacity, and while `flash` is above 0 a white copy at flash / 15.
void DrawShot(SpriteId sprite, double x, double y, double xscale, double yscale, double angle, Color glow,
              double alpha, double flash);
