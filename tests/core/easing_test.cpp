/*
 * Checks the small numeric helpers, the easing curves and the switch that turns bouncy animations
 * off. The switch lives in the shared game options, so tests set it through BouncySwitch, whose
 * destructor restores it even when a test leaves early.
 */
#include "core/easing.h"

#include <gtest/gtest.h>

#include "core/game_options.h"

namespace {

// Sets the bouncy-animations switch for one test and puts it back.
class BouncySwitch {
 public:
  // The old value is saved in the initializer, before the body overwrites it.
  explicit BouncySwitch(bool on) : saved_(GameOptions().bouncyAnimations) {
    GameOptions().bouncyAnimations = on;
  }
  ~BouncySwitch() { GameOptions().bouncyAnimations = saved_; }

 private:
  bool saved_;
};

}  // namespace

TEST(Easing, ValuesApproachHopAndWrap) {
  EXPECT_EQ(Approach(5, 3, 4), 3);
  EXPECT_EQ(Approach(3, 3, 1), 3);
  EXPECT_EQ(Approach(0, 10, 4), 4);
  // A plain step of 5% would give 0.99962; being this close, the value snaps to the target, so an
  // approach does end.
  EXPECT_EQ(SmoothApproach(0.9996, 1, 0.05), 1);
  EXPECT_DOUBLE_EQ(SmoothApproach(0, 1, 0.05), 0.05);
  EXPECT_DOUBLE_EQ(Wave(0, 1, 5, 0, 10), 0.5);
  // The period is 5, so 10 is two whole turns and sits at the middle, and 11.25 is a quarter turn
  // further, at the peak.
  EXPECT_DOUBLE_EQ(Wave(0, 1, 5, 0, 11.25), 1);
  EXPECT_DOUBLE_EQ(Bias(0.8, 0.5), 0.8);
  EXPECT_DOUBLE_EQ(Bias(0.5, 0.3), 0.3);
  const double arc[][2] = {{0, 0}, {0.25, 25.6}, {0.5, 32}, {0.75, 25.6}, {1, 0}};
  for (const auto& [t, height] : arc) EXPECT_NEAR(Arc(0, 32, 0, t, 0.8), height, 1e-9) << t;
  const double wraps[][4] = {{-1, 0, 43, 42}, {43, 0, 43, 0}, {5.5, 10, 0, 5.5}, {-0.5, 0, 4, 3.5}};
  for (const auto& [value, a, b, wrapped] : wraps) EXPECT_EQ(Wrap(value, a, b), wrapped) << value;
  // A zero vector has no direction, so it gets a fixed one, pointing right, instead of a division
  // by zero.
  EXPECT_EQ(Normalize(0, 0).x, 1);
  EXPECT_EQ(Normalize(0, -5).y, -1);
  EXPECT_EQ(ClampMagnitude(3, 4, 10).y, 4);
  EXPECT_DOUBLE_EQ(ClampMagnitude(3, 4, 2.5).x, 1.5);
  EXPECT_DOUBLE_EQ(ClampMagnitude(3, 4, 2.5).y, 2);
}

TEST(Easing, EveryCurveEndsExactlyAndKnownPointsHold) {
  for (int curve = 0; curve <= 30; ++curve) {
    EXPECT_EQ(Easing(-0.2, static_cast<Ease>(curve)), 0) << curve;
    EXPECT_EQ(Easing(1.3, static_cast<Ease>(curve)), 1) << curve;
    EXPECT_NEAR(Easing(0.999999, static_cast<Ease>(curve)), 1, 1e-2) << curve;
    EXPECT_NEAR(Easing(0.000001, static_cast<Ease>(curve)), 0, 1e-2) << curve;
  }
  EXPECT_DOUBLE_EQ(Easing(0.5, Ease::ExpoOut), 31.0 / 32);
  EXPECT_NEAR(Easing(0.5, Ease::BackInOut), 0.5, 1e-12);
  EXPECT_LT(Easing(0.25, Ease::BackIn), 0);
  // The second bounce gives 121/16 * (1/2 - 6/11)^2 + 3/4 = 1/64 + 48/64.
  EXPECT_DOUBLE_EQ(Easing(0.5, Ease::BounceOut), 49.0 / 64);
}

TEST(Easing, TheBouncySwitchDecidesWhetherAnimationsRun) {
  {
    BouncySwitch off(false);
    EXPECT_EQ(EaseBetweenValues(0.9, 1, 30, 60, Ease::ElasticOut), 1);
    // The last argument makes the animation run even with the switch off.
    EXPECT_NE(EaseBetweenValues(0.9, 1, 30, 60, Ease::ElasticOut, true), 1);
    EXPECT_EQ(ElasticEaseOutShortcut(0, 1.5, 30, 60), 1.5);
  }
  BouncySwitch on(true);
  EXPECT_EQ(ElasticEaseOutShortcut(0, 1.5, 0, 60), 0);
  EXPECT_DOUBLE_EQ(ElasticEaseOutShortcut(0, 1.5, 30, 60), 1.5 * 65 / 64);
  EXPECT_EQ(EaseBetweenValues(2, 4, -5, 60, Ease::CubicIn), 2);
  EXPECT_EQ(EaseBetweenValues(2, 4, 60, 60, Ease::CubicIn), 4);
}
