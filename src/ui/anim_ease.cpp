/*
 * Runs one named value on a step counter; readers compute the value from the counter, so reading
 * never advances it.
 */
#include "ui/anim_ease.h"

#include "engine/runtime/kind.h"

TILLWICK_KIND(objAnimEase, {});

double UpdateEaseInValue(double start, double end, double time, double duration, Ease curve) {
  // A zero duration counts as finished, which also avoids the division.
  return start + (end - start) * Easing(duration != 0 ? time / duration : 1, curve);
}

void objAnimEase::StartAnimEase(std::string_view id, double start, double end, double duration, Ease curve) {
  animEaseID = std::string(id);
  animEaseVS = start;
  animEaseVE = end;
  animEaseDuration = duration;
  animEaseMode = curve;
  animEaseTime = 0;
}

double objAnimEase::GetAnimEase(std::string_view id, double fallback) const {
  if (animEaseID.empty() || id != animEaseID) return fallback;
  return UpdateEaseInValue(animEaseVS, animEaseVE, animEaseTime, animEaseDuration, animEaseMode);
}

void objAnimEase::UpdateAnimEase() {
  // The 100th call after a start brings the time to 100; the 101st clears the name.
  if (animEaseTime >= 100) {
    animEaseID.clear();
  } else {
    animEaseTime += 1;
  }
}
