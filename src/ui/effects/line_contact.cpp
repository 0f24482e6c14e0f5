/*
 * Finds where a line first touches an instance of a kind or a raised barrier. CollisionLinePoint
 * asks MetOn once for the whole line and, if something is there, keeps halving the stretch that
 * holds the nearest contact. The answer is the last thing met and the far end of the stretch it
 * was met on.
 */
#include "ui/effects/line_contact.h"

#include <algorithm>
#include <cmath>

#include "engine/base/math.h"
#include "engine/runtime/instance.h"
#include "engine/runtime/queries.h"

namespace {

bool Lowered(const Instance& barrier) { return barrier.imageIndex >= barrier.ImageNumber() - 1; }

Instance* MetOn(double x1, double y1, double x2, double y2, KindId kind, bool precise,
                const Instance* notMe) {
  // `kind` is asked first, so it wins over a barrier on the same stretch.
  if (Instance* met = CollisionLine(x1, y1, x2, y2, kind, precise, notMe)) return met;
  const KindId barrierKind = FindKind("objElectricBarrier");
  if (!barrierKind) return nullptr;
  Instance* barrier = CollisionLine(x1, y1, x2, y2, barrierKind, precise, notMe);
  return barrier && !Lowered(*barrier) ? barrier : nullptr;
}

}  // namespace

LineContact CollisionLinePoint(double x1, double y1, double x2, double y2, KindId kind, bool precise,
                               const Instance* notMe) {
  LineContact contact{MetOn(x1, y1, x2, y2, kind, precise, notMe), x2, y2};
  if (!contact.instance) return contact;
  // Enough halvings to bring the last interval under half a pixel; a line of no length is its own end.
  const double length = PointDistance(x1, y1, x2, y2);
  // Length 100 gives 8 halvings, and 100 / 256 is about 0.39 pixels. Very short lines would give a
  // negative count, hence the floor of 0.
  const int halvings = length > 0 ? std::max(0, int(std::ceil(std::log2(length))) + 1) : 0;
  double near = 0;
  double far = 1;
  for (int i = 0; i < halvings; ++i) {
    const double middle = (near + far) / 2;
    const double fromX = Lerp(x1, x2, near);
    const double fromY = Lerp(y1, y2, near);
    const double toX = Lerp(x1, x2, middle);
    const double toY = Lerp(y1, y2, middle);
    // The line up to `near` has tested clear, so a half without contact moves the search beyond
    // `middle`.
    if (Instance* met = MetOn(fromX, fromY, toX, toY, kind, precise, notMe)) {
      contact = {met, toX, toY};
      far = middle;
    } else {
      near = middle;
    }
  }
  return contact;
}
