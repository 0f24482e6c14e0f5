/*
 * Makes, moves and draws small fading particles, singly or in a list that their owner keeps.
 * DustEntityAdd and DustMote append records, DustEntityStep advances them and closes the gaps left
 * by finished ones, and DustEntityDraw paints the rest. In both list passes a mirrored record is
 * first refreshed from its mirror.
 */
#include "ui/effects/dust_record.h"

#include <algorithm>
#include <span>
#include <utility>

#include "assets/art/effects.h"
#include "engine/base/math.h"
#include "engine/graphics/draw.h"
#include "engine/runtime/random.h"

DustRecord MakeDustRecord(double x, double y) { return MakeDustRecord(x, y, Rng()); }

DustRecord MakeDustRecord(double x, double y, RandomSource& rng) {
  DustRecord record;
  record.x = x;
  record.y = y;
  record.speed = rng.Real(0.35);
  record.direction = rng.Real(360);
  record.targetScale = rng.Range(0.25, 0.75);
  record.frameSpeed = rng.Range(0.35, 0.65);
  static constexpr double kTurns[] = {-1.0, 1.0};
  record.spin = rng.Range(10, 30) * rng.Choose(std::span<const double>(kTurns));
  record.sprite = sprDust;
  return record;
}

void AdvanceDust(DustRecord& record) {
  // Growth overshoots the target by up to one step; that is the little pop at the start.
  if (record.xscale < record.targetScale) record.xscale += 0.1;
  if (record.yscale < record.targetScale) record.yscale += 0.1;
  record.frame += record.frameSpeed;
  record.alpha -= record.fade;
  record.angle += record.spin;
  record.x += LengthDirX(record.speed, record.direction);
  record.y += LengthDirY(record.speed, record.direction);
}

void DrawDust(const DustRecord& record, SpriteId sprite) {
  DrawSpriteExt(sprite, record.frame, record.x, record.y, record.xscale, record.yscale, record.angle,
                record.color, record.alpha);
}

// The reference points into the vector, so use it before the list next grows or is stepped.
DustRecord& DustEntityAdd(DustList& list, double x, double y) {
  return list.emplace_back(MakeDustRecord(x, y));
}

void DustMote(DustList& list, double x, double y, const MoteLook& look) {
  DustRecord& mote = DustEntityAdd(list, x, y);
  mote.sprite = sprParticle;
  mote.color = look.color;
  mote.speed = look.speed;
  mote.direction = look.direction;
  mote.fade = look.fade;
  mote.targetScale = look.targetScale;
}

void DustEntityStep(DustList& list) {
  // Survivors are packed to the front in order: with A, B, C and B faded, C moves into slot 1 and
  // the list shrinks to 2.
  std::size_t kept = 0;
  for (DustRecord& record : list) {
    if (record.mirror && !record.mirror->Pull(record)) continue;
    AdvanceDust(record);
    // A record that fades out is dropped before Push, so its copy misses this last step.
    if (record.alpha <= 0) continue;
    if (record.mirror) record.mirror->Push(record);
    if (&list[kept] != &record) list[kept] = std::move(record);
    ++kept;
  }
  list.resize(kept);
}

void DustEntityDraw(const DustList& list) {
  for (const DustRecord& record : list) {
    if (!record.mirror) {
      DrawDust(record, record.sprite);
      continue;
    }
    // Pull writes into its argument, so it gets a copy and the list stays unchanged. A failed Pull
    // skips the drawing; dropping is left to DustEntityStep.
    DustRecord shown = record;
    if (record.mirror->Pull(shown)) DrawDust(shown, shown.sprite);
  }
}
