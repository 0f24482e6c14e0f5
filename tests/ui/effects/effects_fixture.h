#pragma once

#include <gtest/gtest.h>

#include <functional>

#include "app/game_host.h"
#include "core/game_options.h"
#include "engine/graphics/renderer.h"
#include "engine/graphics/sprite.h"
#include "engine/runtime/random.h"
#include "objects/objects_fixture.h"
#include "ui/draw_state.h"
#include "ui/effects/effect_switches.h"
#include "ui/effects/glow_orders.h"

// A world with the baked sprites and fonts, a renderer that draws nothing but measures text, bouncy
// animations on, both hidden switches off and no glow orders.
class EffectsTest : public ObjectsTest {
 protected:
  void SetUp() override {
    ObjectsTest::SetUp();
    const auto assets = FindAssetsFolder();
    ASSERT_FALSE(assets.empty());
    ASSERT_TRUE(LoadSpriteBank(assets.string())) << "effects animate over their sprites' frames";
    StartNullRenderer(1280, 720);
    BuildGameFonts();
    saved_ = GameOptions();
    GameOptions().bouncyAnimations = true;
    EffectSwitches() = {};
    GlowOrders().clear();
    SetRandomSeed(11);
  }
  void TearDown() override {
    GameOptions() = saved_;
    EffectSwitches() = {};
    GlowOrders().clear();
    StopRenderer();
    ObjectsTest::TearDown();
  }
  // Runs frames until `gone` holds, and returns in which frame it first did; 0 when it never did
  // within `limit`.
  int FramesUntil(const std::function<bool()>& gone, int limit = 400) {
    for (int frame = 1; frame <= limit; ++frame) {
      world().RunFrame();
      if (gone()) return frame;
    }
    return 0;
  }
  template <class T>
  int Count() {
    return world().Count(KindOf<T>());
  }

 private:
  Options saved_;
};
