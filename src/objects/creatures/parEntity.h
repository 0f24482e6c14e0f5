#pragma once

#include <string_view>
#include <vector>

#include "engine/runtime/ref.h"
#include "objects/parZOZavObject.h"
#include "ui/effects/dust_record.h"

// Every creature that moves in the world: the player, enemies, critters, livestock, companions and the
// island's people. Children set the velocity `h`, `v` in their steps; the end step here turns it into
// motion one whole pixel at a time, each pixel tested against solids, with a one-pixel side step at
// corners so that a creature slides round the edge of a wall. It also thaws, flashes and settles the
// creature's look, and destroys it once its hit points are gone.
class parEntity : public parZOZavObject {
 public:
  enum class Axis { Horizontal, Vertical };

  // Velocity in pixels a frame; the end step zeroes an axis that runs into something.
  double h = 0;
  double v = 0;
  // For children that integrate their own velocity. The top speed is just above 1 on purpose: it
  // moves two pixels a frame.
  double accel = 0.15;
  double fric = 0.15;
  double maxSpd = 1.005;
  // The child moves itself; the end step moves nothing.
  bool movementOverride = false;
  // Cleared while following a path, which moves the creature instead.
  bool collisionEnabled = true;
  // The minecart this creature rides, if any.
  Ref<Instance> onMinecart;
  // While set, the drawn rotation returns to 0.
  bool rotate = true;
  double hpLast = 0;
  double atkSpd = 0;
  bool disappear = false;
  bool talking = false;
  double useOffset = 0;
  // The creature's own motes of dust: footfalls, glitter.
  DustList dustParticles;

  void OnCreate() override;
  // Moves the dust and shows a number for hit points lost since the last look.
  void OnBeginStep() override;
  // A creature that dies with its loot still shows the number of the last blow.
  void OnDestroy() override;
  void OnCleanUp() override;
  void OnEndStep() override;
  // The dust, then the sprite mirrored by `facing`, with its electric double and its white hit flash.
  void OnDraw() override;
  // The cursor round the creature while the local player aims at it, in step with the player's frames.
  // Creatures that draw themselves in their own way call it before their body.
  void DrawSelectionCursor() const;
  void OnCollision(Instance& other) override;

  // Whether the creature's box placed at (x, y) is blocked: by a gate or the like that decides alone,
  // else by any solid it does not already stand in, unless the first object there lets creatures by,
  // else by water under (x, y). `horizontal` and `lookAhead` say which way the step goes, so that a
  // bridge one look-ahead further lets a creature onto the water under its end.
  bool EntityCollision(double x, double y, bool horizontal = true, double lookAhead = 0) const;
  // Whether this creature and another shove each other apart when they overlap.
  virtual bool PushesApart() const;
  // A green bubble rising off the creature while it is poisoned.
  void PoisonBubble() const;
  // Bosses only slow down when frozen; everything else stands still.
  virtual bool FreezeOnlySlows() const { return false; }
  // Whether the creature bobs on a bridge even with the floating animations switched off.
  virtual bool BobsOnBridgesAlways() const { return false; }

  TILLWICK_FIELDS(parEntity, parZOZavObject, h, v, accel, fric, maxSpd, movementOverride, collisionEnabled,
                  onMinecart, rotate, hpLast, atkSpd, disappear, talking, useOffset)

 private:
  // Set at the first begin step: children and loaders set the hit points after the parent's creation,
  // and a number for that would be a blow nobody struck.
  bool hpSettled_ = false;

  void SettleLook();
  void BobOnBridge();
  void Thaw();
  void Move();
  void MoveAxis(Axis axis);
};

// How far ahead a blocked creature looks for a way round, in pixels.
inline constexpr double kEntityLookAhead = 8;

// The first instance of `kind` (or a descendant) that `self` would overlap at (x, y), passing over
// those whose kind or direct parent is one of `excluded`, unless they are of `kind` exactly.
Instance* EntityPlace(const Instance& self, double x, double y, KindId kind,
                      const std::vector<KindId>& excluded);
// The same for the rectangle from (x1, y1) to (x2, y2), never `self`.
Instance* EntityRectangle(const Instance& self, double x1, double y1, double x2, double y2, KindId kind,
                          const std::vector<KindId>& excluded);
