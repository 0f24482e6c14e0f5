/*
 * Steers a dot toward its target node for as long as a test supplied from outside says that node
 * is shown, and otherwise shrinks it until it is removed.
 */
#include "ui/effects/objLearnParticle.h"

#include "core/easing.h"
#include "engine/base/math.h"
#include "engine/graphics/draw.h"
#include "engine/runtime/random.h"
#include "engine/runtime/world.h"
#include "ui/draw_state.h"

TILLWICK_KIND(objLearnParticle, {});

namespace {

constexpr double kArrived = 4;
constexpr double kShrinkSteps = 30;

// Built on first use, so the test can be set at any time.
ShownSkillTest& ShownTest() {
  static ShownSkillTest test;
  return test;
}

}  // namespace

void SetShownSkillTest(ShownSkillTest test) { ShownTest() = std::move(test); }

void objLearnParticle::OnCreate() {
  xscale = 0;
  scale = RandomRange(0.15, 1);
}

void objLearnParticle::OnStep() {
  anim += 1;
  const Instance* node = target.Get();
  // The test is checked before the call because calling an empty std::function throws.
  if (node && ShownTest() && ShownTest()(*node)) {
    // Bigger dots take longer to grow: a scale of 0.5 takes 45 steps.
    xscale = ElasticEaseOutShortcut(0, scale, anim, 30 + 30 * scale);
    SetMotion(PointDirection(x, y, node->x, node->y), xscale * 5);
    if (PointDistance(x, y, node->x, node->y) < kArrived) alpha = Approach(alpha, 0, 0.15);
    return;
  }
  xscale = ElasticEaseOutShortcut(xscale, 0, anim, kShrinkSteps);
  if (xscale <= 0) DestroyInstance(*this);
}

void objLearnParticle::OnDraw() {
  SetColor(colors::kWhite);
  SetAlpha(alpha);
  DrawCircle(x, y, xscale * 16);
  DrawReset();
}
