#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/graphics/sprite.h"
#include "engine/runtime/world.h"

// A fresh world for every test, and sprites made on the spot.
class RuntimeTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetWorld(); }
  void TearDown() override { ResetWorld(); }
  World& world() { return TheWorld(); }
};

// A square sprite of `frames` frames whose collision box covers it all, origin at the top left.
inline SpriteId SquareSprite(const std::string& name, int size, int frames = 1, double framesPerSecond = 0) {
  if (SpriteId found = FindSprite(name)) return found;
  SpriteInfo info;
  info.name = name;
  info.width = size;
  info.height = size;
  info.framesPerSecond = framesPerSecond;
  info.frames.assign(frames, SpriteFrame{.width = size, .height = size});
  info.box = {0, 0, size - 1, size - 1};
  info.shape = MaskShape::Rectangle;
  return AddSprite(info);
}

// What one test's instances did, in order.
inline std::vector<std::string>& Journal() {
  static std::vector<std::string> journal;
  return journal;
}
