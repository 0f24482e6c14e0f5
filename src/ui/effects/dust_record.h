#pragma once

#include <memory>
#include <vector>

#include "engine/base/asset_ids.h"
#include "engine/base/color.h"

struct DustRecord;
class RandomSource;

// A record someone else holds a copy of, slot by slot (a mod's array): the copy is read back before the
// record steps or draws and written again after it steps, so that changes made to it take effect.
class DustMirror {
 public:
  virtual ~DustMirror() = default;
  // False when the copy no longer holds a whole record; the record is then dropped.
  virtual bool Pull(DustRecord& record) const = 0;
  virtual void Push(const DustRecord& record) = 0;
};

// A mote of dust, a spark or a puff: one small record that grows to its size, spins, drifts and fades.
// Bursts of them live in one dust object each; creatures, the player and plants keep their own in a
// list, so that walking dust costs no object at all. Callers change the fields after making one (sprite,
// colour, speed, fade, size).
struct DustRecord {
  double x = 0;
  double y = 0;
  // Pixels a step, in `direction` (degrees).
  double speed = 0;
  double direction = 0;
  // The scale it grows to, 0.1 a step, from 0.
  double targetScale = 0;
  double xscale = 0;
  double yscale = 0;
  // Frames a step; the drawn frame wraps round the sprite's frames.
  double frameSpeed = 0;
  double frame = 0;
  Color color = colors::kWhite;
  // Opacity lost a step.
  double fade = 0.05;
  double alpha = 1;
  // Degrees a step.
  double spin = 0;
  double angle = 0;
  // The drawing of records kept in a list; a dust object draws all of its records with its own sprite.
  SpriteId sprite;
  std::shared_ptr<DustMirror> mirror;
};

// A fresh record at (x, y) with a little random drift, size, pace and spin, drawn as sprDust.
DustRecord MakeDustRecord(double x, double y);
// The same, drawn from the given random source.
DustRecord MakeDustRecord(double x, double y, RandomSource& rng);
// One step of a record: it grows, animates, fades, spins and moves.
void AdvanceDust(DustRecord& record);
void DrawDust(const DustRecord& record, SpriteId sprite);

// The dust an instance keeps for itself.
using DustList = std::vector<DustRecord>;

// Appends a fresh record at (x, y) and returns it for the caller to adjust.
DustRecord& DustEntityAdd(DustList& list, double x, double y);
// How a coloured mote of light moves, fades and grows: what the player's looks and buffs shed.
struct MoteLook {
  Color color = colors::kWhite;
  double speed = 0;
  double direction = 90;
  double fade = 0.03;
  double targetScale = 0;
};
// Appends a mote of light at (x, y).
void DustMote(DustList& list, double x, double y, const MoteLook& look);
// Advances every record once and drops those that have faded out, and those whose mirror no longer
// holds a whole record.
void DustEntityStep(DustList& list);
// Draws the records in list order, each with its own sprite.
void DustEntityDraw(const DustList& list);
