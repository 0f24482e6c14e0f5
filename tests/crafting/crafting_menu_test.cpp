/*
 * Opens the crafting menu on a real furnace, without a window, and checks what its buttons do to
 * the station, the inventory and the pinned recipe. Two plain tests cover the arithmetic of
 * amounts and scrolling; the others share a fixture that registers two recipes, creates the
 * furnace and steps the world by hand. Most clicks are fired straight at a node and act at once,
 * while greying out and closing happen in the menu's own step, so those checks come after some
 * frames. Input, options and the pin are global, so the fixture sets them before each test and
 * resets them afterwards.
 */
#include "crafting/crafting_menu.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/game_state.h"
#include "crafting/crafting_job.h"
#include "crafting/pinned_recipe.h"
#include "crafting/station.h"
#include "crafting_fixture.h"
#include "engine/graphics/draw.h"
#include "engine/graphics/renderer.h"
#include "frontend/menu_state.h"
#include "ui/ui_input.h"

namespace {

// An amount is either -1 for endless or at least one. Half of 7 rounds down to 3, but half of 1 or
// 0 still gives 1, and so does Max when nothing can be paid. From -1 either arrow leads back to 1
// instead of counting on from there.
TEST(CraftingQuantity, EachControlChoosesWithinWhatCanBePaid) {
  constexpr double kEndless = std::numeric_limits<double>::infinity();
  struct Case {
    QuantityControl control;
    int quantity;
    // A double, because the payable amount may be infinite. The cap of 9999 has to apply before
    // the conversion to int, which C++ leaves undefined for infinity.
    double max;
    int chosen;
  };
  const Case cases[] = {
      {QuantityControl::Half, 1, 7, 3},          {QuantityControl::Max, 1, 7, 7},
      {QuantityControl::Half, 1, 1, 1},          {QuantityControl::Half, 1, 0, 1},
      {QuantityControl::Max, 1, 0, 1},           {QuantityControl::Right, 7, 7, 7},
      {QuantityControl::Right, 3, 7, 4},         {QuantityControl::Left, 1, 7, 1},
      {QuantityControl::Left, 5, 7, 4},          {QuantityControl::Right, -1, 7, 1},
      {QuantityControl::Left, -1, 7, 1},         {QuantityControl::Infinite, 4, 7, -1},
      {QuantityControl::Max, 1, kEndless, 9999},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ChooseQuantity(c.control, c.quantity, c.max), c.chosen)
        << static_cast<int>(c.control) << " from " << c.quantity << " with max " << c.max;
  }
}

TEST(CraftingScroll, AListShorterThanTheScreenStaysAtRest) {
  // Ten recipes on a 540-pixel screen: 610 pixels of list, so it may rise to 540 - 610 - 20.
  EXPECT_EQ(ClampScroll(-200, -90), -90);
  // Upwards the list stops at 80, its resting offset, so 120 is pulled back.
  EXPECT_EQ(ClampScroll(120, -90), 80);
  EXPECT_EQ(ClampScroll(-40, -90), -40);
  // Three recipes: the lowest offset lies below the resting one, and the list does not move.
  EXPECT_EQ(ClampScroll(40, 345), 80);
  // Here the lower bound of 345 lies above the upper one of 80. std::clamp does not allow such a
  // range, so the resting offset has to win explicitly.
  EXPECT_EQ(ClampScroll(400, 345), 80);
}

// A furnace that turns wood into coal and stone into bricks, with its menu on a 1280 x 720 screen.
class CraftingMenuTest : public CraftingTest {
 protected:
  void SetUp() override {
    CraftingTest::SetUp();
    StartNullRenderer(1280, 720);
    SetGuiSize(1280, 720);
    TheUiInput() = {};
    // Saved before the next line overwrites it, since the options outlive the test.
    savedMethod_ = GameOptions().inputMethod;
    GameOptions().inputMethod = InputMethod::KeyboardMouse;
    TheGame().pinnedRecipe = kNoItem;
    // The type belongs to the pin as much as the number does, because items and structures may
    // share numbers.
    TheGame().pinnedRecipeType = "item";
    AddItem(Item::Wood, 1);
    AddItem(Item::Stone, 1);
    // Two wood a piece is the price behind the numbers in the tests below: 14 wood pay for seven
    // coal, 5 wood for two.
    AddItem(Item::Coal, 3, {{ToId(Item::Wood), 2}});
    AddItem(Item::Brick, 10, {{ToId(Item::Stone), 2}});
    furnace_ = &*Create<objFurnace>(160, 160).Get();
  }
  // The base class goes last, because it takes away the game content and the world that its own
  // SetUp prepared.
  void TearDown() override {
    TheUiInput() = {};
    GameOptions().inputMethod = savedMethod_;
    TheGame().pinnedRecipe = kNoItem;
    StopRenderer();
    CraftingTest::TearDown();
  }

  // The tests still read the menu while `kill` is set, but no longer touch it once the 25 frames
  // of closing have run.
  uiCrafting& Open() {
    uiCrafting* menu = CreateCraftingMenu(*furnace_);
    EXPECT_NE(menu, nullptr);
    return *menu;
  }
  // Fires the event without moving a pointer and without looking at `interactable`, so a test can
  // also press a button that is greyed out. A failed ASSERT leaves only this helper, not the test
  // that called it.
  static void Click(uiCrafting& menu, std::string_view name) {
    uiNode* node = menu.Node(name);
    ASSERT_NE(node, nullptr) << name;
    UIFireManagerEvent(&menu, "onClick", node);
  }
  static void OpenRecipe(uiCrafting& menu, Item item) {
    uiNode* button = menu.RecipeButton(ToId(item));
    ASSERT_NE(button, nullptr);
    UIFireManagerEvent(&menu, "onClick", button);
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) world().RunFrame();
  }

  objFurnace* furnace_ = nullptr;
  InputMethod savedMethod_ = InputMethod::KeyboardMouse;
};

// The whole path from opening to paying: 14 wood at two a piece allow seven coal, and half of
// seven rounds down to three. Three coal cost six wood, which leaves eight.
TEST_F(CraftingMenuTest, FourteenWoodMakeSevenCoalAtMostAndHalfIsThree) {
  GainItem(ToId(Item::Wood), 14);
  uiCrafting& menu = Open();
  EXPECT_TRUE(IsMenuOpen());
  // The list has a button for each recipe of the furnace, although the fixture registers only four
  // items. The buttons without an item in the table exist but cannot be pressed.
  EXPECT_EQ(menu.itemButtonList.size(), 10u) << "the furnace's whole recipe list";
  EXPECT_FALSE(menu.RecipeButton(ToId(Item::Steel))->interactable) << "an item the table lacks stays hidden";
  // What cannot be paid is greyed out but can still be opened to see what is missing.
  const uiNode* brick = menu.RecipeButton(ToId(Item::Brick));
  EXPECT_TRUE(brick->interactable);
  // The tint sits on the button's last child node, which stays white for a recipe that can be
  // paid.
  EXPECT_EQ(brick->nodes.back()->color, Color::FromNumber(11250603));
  EXPECT_EQ(menu.RecipeButton(ToId(Item::Coal))->nodes.back()->color, colors::kWhite);
  OpenRecipe(menu, Item::Coal);
  EXPECT_EQ(menu.state, uiCrafting::State::Open);
  EXPECT_EQ(menu.itemSelected, ToId(Item::Coal));
  EXPECT_EQ(menu.quantitySelected, 1);
  Click(menu, "craftMaxButton");
  EXPECT_EQ(menu.quantitySelected, 7);
  EXPECT_EQ(menu.Node("craftButtonAmount")->str, "7");
  Click(menu, "craftHalfButton");
  EXPECT_EQ(menu.quantitySelected, 3);
  // The ingredient row asks for three units' worth.
  bool rowFound = false;
  // The row reads owned, separator, needed, and the needed part follows the chosen amount: 2 wood
  // times 3. All temporary nodes are searched, so the row's position does not matter.
  for (uiNode* node : menu.temporaryNodes) rowFound = rowFound || node->str == "14" + GetSeparator() + "6";
  EXPECT_TRUE(rowFound);

  Click(menu, "craftButton");
  // The job holds the item and the units still to make. The price of all three is taken at the
  // start.
  EXPECT_EQ(furnace_->crafting, (std::array<int, 2>{ToId(Item::Coal), 3}));
  EXPECT_EQ(ItemCount(ToId(Item::Wood)), 8);
  EXPECT_TRUE(menu.kill) << "crafting closes the menu";
  // `kill` is set at once, but the menu counts as open until its closing has run.
  Frames(25);
  EXPECT_FALSE(IsMenuOpen());
}

// Taking four wood leaves ten, enough for five coal, while the panel still says seven. The click
// must compare the price with the inventory again, and on failure start no job, take nothing and
// keep the menu open.
TEST_F(CraftingMenuTest, ThePriceIsAskedAgainWhenTheCraftIsPressed) {
  GainItem(ToId(Item::Wood), 14);
  uiCrafting& menu = Open();
  OpenRecipe(menu, Item::Coal);
  Click(menu, "craftMaxButton");
  // The wood goes elsewhere while the panel still offers seven.
  RemoveItem(ToId(Item::Wood), 4);
  Click(menu, "craftButton");
  EXPECT_FALSE(furnace_->HasJob());
  EXPECT_EQ(ItemCount(ToId(Item::Wood)), 10);
  EXPECT_FALSE(menu.kill);
  // The next step greys the button out.
  Frames(1);
  EXPECT_FALSE(menu.Node("craftButton")->interactable);
  // Half brings the amount down to something ten wood can pay, and the next step enables the
  // button again.
  Click(menu, "craftHalfButton");
  Frames(1);
  EXPECT_TRUE(menu.Node("craftButton")->interactable);
}

// Five coal cost all ten wood up front. After 15 ticks one is finished, so stopping returns the
// wood of the other four: 4 times 2 is 8.
TEST_F(CraftingMenuTest, StoppingAJobRefundsTheRestAndTheMenuStaysOpen) {
  GainItem(ToId(Item::Wood), 10);
  ASSERT_TRUE(StartCraftingJob(*furnace_, ToId(Item::Coal), 5, false));
  for (int tick = 0; tick < 15; ++tick) CraftingTick();
  ASSERT_EQ(furnace_->crafting[1], 4);
  uiCrafting& menu = Open();
  Frames(1);
  ASSERT_TRUE(menu.Node("cancelCrafting")->interactable);
  // Forgets whatever the ticks dropped, so that only the refund is compared.
  drops_.clear();
  Click(menu, "cancelCrafting");
  EXPECT_EQ(drops_, (std::vector<Drop>{{Item::Wood, 8, true}}));
  EXPECT_FALSE(furnace_->HasJob());
  EXPECT_FALSE(menu.kill);
  Frames(1);
  EXPECT_FALSE(menu.Node("cancelCrafting")->interactable) << "nothing left to stop";
}

// An endless job is chosen as -1, yet the station is given one unit at a time: two of the six wood
// are paid, and `crafting[1]` is 1 while `infiniteCraft` carries the rest of the meaning.
TEST_F(CraftingMenuTest, AnEndlessJobPaysOneUnitAndTheArrowsReturnToOne) {
  GainItem(ToId(Item::Wood), 6);
  uiCrafting& menu = Open();
  OpenRecipe(menu, Item::Coal);
  Click(menu, "craftInfiniteButton");
  EXPECT_EQ(menu.quantitySelected, -1);
  Click(menu, "craftButtonArrowLeft");
  EXPECT_EQ(menu.quantitySelected, 1);
  Click(menu, "craftInfiniteButton");
  Click(menu, "craftButton");
  EXPECT_TRUE(furnace_->infiniteCraft);
  EXPECT_EQ(furnace_->crafting[1], 1);
  EXPECT_EQ(ItemCount(ToId(Item::Wood)), 4) << "one unit now, the rest while it runs";
}

TEST_F(CraftingMenuTest, ThePinTellsItemsFromStructuresOfTheSameNumber) {
  GainItem(ToId(Item::Wood), 5);
  // A structure that happens to carry coal's number is pinned from the build menu.
  PinRecipe(ToId(Item::Coal), "structure");
  uiCrafting& menu = Open();
  OpenRecipe(menu, Item::Coal);
  // The numbers match but the types differ, so the button must still offer to pin.
  EXPECT_EQ(menu.Node("craftPinButton")->str, Localize("uiPin"));
  Click(menu, "craftPinButton");
  EXPECT_TRUE(IsPinned(ToId(Item::Coal), "item"));
  EXPECT_EQ(menu.Node("craftPinButton")->str, Localize("uiUnpin"));

  // The panel shows owned and needed, and how often the recipe can be paid, but is no menu.
  uiPinnedRecipe* panel = nullptr;
  world().ForEach<uiPinnedRecipe>([&](uiPinnedRecipe& found) { panel = &found; });
  ASSERT_NE(panel, nullptr);
  EXPECT_FALSE(panel->isMenu);
  ASSERT_EQ(panel->formulaTextList.size(), 1u);
  EXPECT_EQ(panel->formulaTextList[0].text, "5" + GetSeparator() + "2");
  EXPECT_EQ(panel->formulaMaxText, Localize("uiCanCraft") + "2");
  // Six wood now pay for three. No frame runs in between, so the gain itself has to update the
  // panel.
  GainItem(ToId(Item::Wood), 1);
  EXPECT_EQ(panel->formulaMaxText, Localize("uiCanCraft") + "3") << "every gain refreshes the count";

  // Crafting the pinned item takes the pin away; the view stays until it is replaced.
  Click(menu, "craftButton");
  EXPECT_EQ(TheGame().pinnedRecipe, kNoItem);
  EXPECT_EQ(panel->formulaSelected, ToId(Item::Coal));
  Frames(25);
  EXPECT_FALSE(IsMenuOpen()) << "the pinned recipe alone is no menu";
}

TEST_F(CraftingMenuTest, TheMenuClosesByTheMenuKeyOneLayerAtATime) {
  GainItem(ToId(Item::Wood), 2);
  uiCrafting& menu = Open();
  OpenRecipe(menu, Item::Coal);
  // `state` describes the recipe panel, not the menu: it is Closed while `kill` is still false,
  // and the same button needs a second click to end the menu.
  Click(menu, "craftExit");
  EXPECT_EQ(menu.state, uiCrafting::State::Closed) << "the exit button first folds the recipe away";
  EXPECT_FALSE(menu.kill);
  Click(menu, "craftExit");
  EXPECT_TRUE(menu.kill);
}

TEST_F(CraftingMenuTest, ARealClickOpensTheRecipeUnderThePointer) {
  GainItem(ToId(Item::Wood), 2);
  uiCrafting& menu = Open();
  Frames(15);
  const uiNode* coal = menu.RecipeButton(ToId(Item::Coal));
  const Vec2 middle{(coal->bbox.left + coal->bbox.right) / 2, (coal->bbox.top + coal->bbox.bottom) / 2};
  // The pointer rests on the button for one frame before the press, and the press lasts a single
  // frame, so it counts as one click.
  TheUiInput().pointer = middle;
  Frames(1);
  TheUiInput().pointerPressed = true;
  Frames(1);
  TheUiInput().pointerPressed = false;
  EXPECT_EQ(menu.itemSelected, ToId(Item::Coal));
}

TEST_F(CraftingMenuTest, AMenuWhoseStationIsGoneCloses) {
  uiCrafting& menu = Open();
  // Nothing tells the menu that its station is gone; it has to notice in its own step.
  DestroyInstance(*furnace_, false);
  Frames(1);
  EXPECT_TRUE(menu.kill);
}

}  // namespace

namespace {

// Both refused amounts are one cell short: adding a hundred with 99 in the bag, and removing ten
// with 9 in the furnace. Cells only change places, so furnace and bag hold 108 together
// throughout.
TEST_F(CraftingMenuTest, TheFuelPanelMovesOnlyTheCellsThatExist) {
  AddItem(Item::NuclearFuelCell, 50);
  furnace_->isNuclear = true;
  furnace_->fuelCells = 9;
  GainItem(ToId(Item::NuclearFuelCell), 99);
  GainItem(ToId(Item::Wood), 2);
  uiCrafting& menu = Open();
  Frames(1);
  struct Case {
    const char* button;
    bool usable;
  };
  const Case cases[] = {{"fuelAddOne", true},    {"fuelAddTen", true},     {"fuelAddHundred", false},
                        {"fuelRemoveOne", true}, {"fuelRemoveTen", false}, {"fuelRemoveHundred", false}};
  for (const Case& c : cases) EXPECT_EQ(menu.Node(c.button)->interactable, c.usable) << c.button;
  // The two wood would pay for coal, and cells are loaded, but a nuclear furnace offers recipes
  // only while a cell burns.
  EXPECT_FALSE(menu.RecipeButton(ToId(Item::Coal))->interactable) << "no recipe without running fuel";
  Click(menu, "fuelAddTen");
  EXPECT_EQ(furnace_->fuelCells, 19);
  EXPECT_EQ(ItemCount(ToId(Item::NuclearFuelCell)), 89);
  // Sent despite the greyed button, so the handler has to check the amount itself.
  Click(menu, "fuelRemoveHundred");
  EXPECT_EQ(furnace_->fuelCells, 19) << "a hundred are not there to take";
  Click(menu, "fuelRemoveOne");
  EXPECT_EQ(furnace_->fuelCells, 18);
  EXPECT_EQ(ItemCount(ToId(Item::NuclearFuelCell)), 90);
  // Once a cell burns, the recipes open up at the next check.
  CraftingTick();
  EXPECT_GT(furnace_->fuelTimer, 0);
  Frames(20);
  EXPECT_TRUE(menu.RecipeButton(ToId(Item::Coal))->interactable);
}

TEST_F(CraftingMenuTest, APadStepsRoundTheOpenRecipe) {
  GameOptions().inputMethod = InputMethod::Gamepad1;
  GainItem(ToId(Item::Wood), 4);
  uiCrafting& menu = Open();
  OpenRecipe(menu, Item::Coal);
  EXPECT_EQ(menu.selectedNode, menu.Node("craftButton"));
  // Waits twelve frames so that a press does not run into the one before, then holds the direction
  // for one frame. The member pointer picks which flag to set.
  auto press = [&](bool UiInput::*direction) {
    Frames(12);
    TheUiInput().*direction = true;
    Frames(1);
    TheUiInput().*direction = false;
  };
  press(&UiInput::down);
  EXPECT_EQ(menu.selectedNode, menu.Node("craftHalfButton"));
  press(&UiInput::right);
  EXPECT_EQ(menu.selectedNode, menu.Node("craftMaxButton"));
  press(&UiInput::down);
  EXPECT_EQ(menu.selectedNode, menu.Node("craftPinButton"));
  press(&UiInput::up);
  EXPECT_EQ(menu.selectedNode, menu.Node("craftMaxButton"));
  press(&UiInput::up);
  EXPECT_EQ(menu.selectedNode, menu.Node("craftButton"));
  // Four wood allow two coal, so the step from 1 to 2 stays within what can be paid.
  press(&UiInput::right);
  EXPECT_EQ(menu.quantitySelected, 2) << "right on the craft button steps the amount";
}

}  // namespace
