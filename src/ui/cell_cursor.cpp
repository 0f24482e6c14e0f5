/*
 * Advances a cursor's fade and bounce by one frame, in values the caller owns.
 */
#include "ui/cell_cursor.h"

#include <algorithm>

#include "core/easing.h"

namespace {

constexpr double kFadeStep = 0.1;
constexpr double kAnimEnd = 100;
constexpr double kPopFrames = 60;

}  // namespace

bool CellCursorFade(bool kill, double& alpha, double shown, double& anim, double& scale) {
  if (kill) {
    alpha -= kFadeStep;
    // Returns before the bounce, so anim and scale keep their last values.
    if (alpha <= 0) return false;
  } else {
    alpha = std::min(shown, alpha + kFadeStep);
  }
  anim = std::min(kAnimEnd, anim + 1);
  scale = ElasticEaseOutShortcut(0.5, 1, anim, kPopFrames);
  return true;
}
