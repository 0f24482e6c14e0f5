#include "inventory/scrolls.h"

#include <gtest/gtest.h>

#include "../crafting/crafting_fixture.h"
#include "engine/runtime/world.h"
#include "resources/objStarfallSpawner.h"
#include "world/game_world.h"

namespace {

using ScrollsTest = CraftingTest;

// The star scroll's star falls on dry land near the player; with nothing but sea around, the scroll is
// kept rather than the search going on for ever.
TEST_F(ScrollsTest, TheStarScrollWantsDryLandAndIsKeptWithoutIt) {
  Terrain& terrain = TheGameWorld().terrain;
  terrain.inGameRoom = true;  // no floor anywhere: all sea
  EXPECT_FALSE(UseScroll(ToId(Item::StarScroll)));
  EXPECT_EQ(TheWorld().Count(KindOf<objStarfallSpawner>()), 0);
  terrain.inGameRoom = false;  // nothing counts as water off the island
  EXPECT_TRUE(UseScroll(ToId(Item::StarScroll)));
  EXPECT_EQ(TheWorld().Count(KindOf<objStarfallSpawner>()), 1);
}

}  // namespace
