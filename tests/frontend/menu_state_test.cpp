/*
 * Checks what counts as an open menu: a uiManager unless its isMenu is off, or a parMenu, and a
 * destroyed one stops counting at once.
 */
#include "frontend/menu_state.h"

#include <gtest/gtest.h>

#include "engine/runtime/world.h"
#include "ui/par_menu.h"
#include "ui/ui_manager.h"

namespace {

class MenuState : public ::testing::Test {
 protected:
  // The answer depends on the whole world, so no instance may be left over between tests.
  void SetUp() override { ResetWorld(); }
  void TearDown() override { ResetWorld(); }
};

TEST_F(MenuState, NoMenuWithOnlyAHudPanelAndOneWithAnyMenu) {
  EXPECT_FALSE(IsMenuOpen());
  auto panel = Create<uiManager>(0, 0, 0);
  panel->isMenu = false;
  EXPECT_FALSE(IsMenuOpen()) << "a HUD panel alone is no menu";
  auto menu = Create<uiManager>(0, 0, 0);
  EXPECT_TRUE(IsMenuOpen());
  DestroyInstance(*menu);
  EXPECT_FALSE(IsMenuOpen());
  Create<parMenu>(0, 0, 0);
  EXPECT_TRUE(IsMenuOpen());
}

}  // namespace
