#include "content/save_id.h"

#include <gtest/gtest.h>

#include "mods/mod_scope.h"

namespace {

// Only the letters of the source and the name stay, so a name keeps its SaveID through renumbering,
// spacing and punctuation; the source is the game's, or the mod whose code is running.
TEST(SaveIds, AreTheLettersOfTheSourceAndTheName) {
  EXPECT_EQ(SaveIdConstruct("main"), "Tillwick.main");
  EXPECT_EQ(SaveIdConstruct("Iron Sword 2"), "Tillwick.IronSword");
  EXPECT_EQ(SaveIdConstruct("Gold bar 1"), SaveIdConstruct("Gold, bar!"));
  EXPECT_EQ(SaveIdConstruct("1234"), "Tillwick.");
  EXPECT_EQ(SaveIdConstruct("Crème brûlée"), "Tillwick.Crmebrle");
  {
    ModCallScope running("abc 9");
    EXPECT_EQ(SaveIdConstruct("iron sword 2"), "abc.ironsword");
  }
  EXPECT_EQ(SaveIdConstruct("iron sword 2"), "Tillwick.ironsword");
}

}  // namespace
