/*
 * Checks how structures get into the world: through the placement ghost, through the build menu
 * that opens it, and through toolbar items that act on the player's current selection with no
 * ghost at all. Most cases open a ghost, run world frames until a press counts, and then read
 * shared state back: the furnaces standing, the player's item counts, the price scaling in the
 * registry and the feats. Options, UI input and the game world are global, so the fixture restores
 * or resets them around each case. Cases that change the net role or the session put those back
 * themselves, before an assertion can return early.
 */
#include <gtest/gtest.h>

#include "app/game_host.h"
#include "crafting/build_menu.h"
#include "crafting/pinned_recipe.h"
#include "crafting/placement_ghost.h"
#include "crafting/station.h"
#include "crafting_fixture.h"
#include "enemies/objSpikes.h"
#include "engine/graphics/renderer.h"
#include "engine/runtime/world.h"
#include "input/logical_input.h"
#include "inventory/place_item.h"
#include "net/session/objNetManager.h"
#include "net/session/roles.h"
#include "net/session/session_globals.h"
#include "objects/solid_grid.h"
#include "player/feats.h"
#include "resources/objBush.h"
#include "ui/screen_buttons.h"
#include "ui/ui_input.h"
#include "world/game_world.h"
#include "world/terrain.h"
#include "world/world_camera.h"

namespace {

// Side of one grid cell in world units. Aim points are built as cell * kCell + 4 so that they fall
// inside a cell and not on its border: cell 10 gives 164, between 160 and 176.
constexpr double kCell = 16;

// Land of the shipped sprites' boxes round the player at (40, 40), water beyond x = 320; touch play,
// so that the test presses the ghost's build button where a finger would.
class PlacementTest : public CraftingTest {
 protected:
  void SetUp() override {
    CraftingTest::SetUp();
    // A fatal assertion ends SetUp, and gtest then skips the test body, so no case runs against
    // structures that have no boxes.
    const auto assets = FindAssetsFolder();
    ASSERT_FALSE(assets.empty());
    ASSERT_TRUE(LoadSpriteBank(assets.string())) << "the structures' boxes decide what blocks";
    StartNullRenderer(1280, 720);
    SetGuiSize(1280, 720);
    // Copied before the input method changes, so TearDown can put the whole set back and a case
    // may switch to a pad or the mouse freely.
    saved_ = GameOptions();
    GameOptions().inputMethod = InputMethod::Touch;
    TheUiInput() = {};
    ResetGameWorld();
    // No view yet: a view left from an earlier game would hold the ghost inside it.
    TheCameraRect() = {};
    // Tiles go down at 0, 16 and so on up to 304 on both axes, a square of 20 by 20 cells. A
    // two-cell footprint starting at 304 therefore reaches 336 and hangs over the edge.
    for (double x = 0; x < 320; x += kCell)
      for (double y = 0; y < 320; y += kCell) {
        Terrain& terrain = TheGameWorld().terrain;
        terrain.AddTile(x, y, kFullTile, terrain.lands.GetBiome(x, y));
      }
    for (Item item : {Item::Stone, Item::IronIngot, Item::Brick, Item::Torch}) AddItem(item, 1);
  }
  // Puts back what this fixture changed before the base class takes down what it built first.
  void TearDown() override {
    GameOptions() = saved_;
    TheUiInput() = {};
    ResetGameWorld();
    CraftingTest::TearDown();
  }

  // Sets the position directly, so a case needs no pointer or pad movement. With an item the ghost
  // places from that item; without one it charges the structure's price. The result is a bare
  // reference that does not keep the ghost alive, so a case that asks whether the ghost closed
  // holds a Ref beside it.
  objNewBuilding& Open(Structure structure, double x, double y, std::optional<int> item = {}) {
    Ref<objNewBuilding> ghost = OpenPlacementGhost(*LocalPlayer(), ToId(structure), item);
    ghost->x = x;
    ghost->y = y;
    return *ghost.Get();
  }
  static void Frames(int count) {
    for (int i = 0; i < count; ++i) TheWorld().RunFrame();
  }
  // Waits out the build lock, then taps the build button once.
  static void TapBuild() {
    Frames(20);
    // Sets the flag on the button itself; the single frame after it lets the press take effect.
    // With no build button in the world the loop does nothing and the call is only a wait.
    TheWorld().ForEach<objBuildButton>([](objBuildButton& button) { button.pressed = true; });
    Frames(1);
  }
  // Compares the exact kind, so an instance of a derived kind is not counted, and leaves out
  // instances that no longer exist.
  static int Count(KindId kind) {
    int n = 0;
    TheWorld().ForEachInstance(
        [&](Instance& instance) { n += instance.Kind() == kind && instance.Exists(); });
    return n;
  }
  // Filters on the structure as well as the class, because an objFurnace can stand for something
  // else: the machinery case turns one into a vault and then into a nuclear furnace. The pointers
  // are collected first, so a caller may destroy the furnaces while looping over the result.
  static std::vector<parStructure*> Furnaces() {
    std::vector<parStructure*> found;
    TheWorld().ForEach<objFurnace>([&](objFurnace& furnace) {
      if (furnace.structure == ToId(Structure::Furnace)) found.push_back(&furnace);
    });
    return found;
  }
  // The factor on a structure's price, kept in the registry and so shared by all copies of that
  // structure. 1 means the base price.
  double Scaling(Structure structure) { return StructureGet(registry_, ToId(structure))->scaling; }

  Options saved_;
};

// The price is 10 stone times the scaling, taken to the nearest whole number. The scaling grows by
// 1.15 per furnace: 10, then 11.5 which becomes 12, then 13.225 which becomes 13.
TEST_F(PlacementTest, EachFurnaceCostsMoreAndTheGhostStaysOnlyWhileTheNextIsPaid) {
  struct Case {
    int stone;
    std::vector<int> paid;  // what each furnace took, in order
    int left;
  };
  const Case cases[] = {
      {20, {10}, 10},      // the second would cost 12
      {22, {10, 12}, 0},   // the third would cost 13
      {35, {10, 12}, 13},  // 13 is enough for the third, which the test does not build
  };
  for (const Case& c : cases) {
    // The rows share one world and one registry, so each begins by removing the last row's
    // furnaces, setting the price back to its base and emptying the bag of stone.
    for (parStructure* furnace : Furnaces()) DestroyInstance(*furnace, false);
    StructureEdit(registry_, ToId(Structure::Furnace))->scaling = 1;
    RemoveItem(ToId(Item::Stone), ItemCount(ToId(Item::Stone)));
    GainItem(ToId(Item::Stone), c.stone);
    objNewBuilding& ghost = Open(Structure::Furnace, 160, 160);
    // The Ref turns null once the ghost is destroyed, which the plain reference cannot show.
    const Ref<objNewBuilding> ghostRef(ghost);
    TapBuild();
    if (c.paid.size() > 1) {
      // Three cells to the right, clear of the first furnace, whose two cells run from 160 to 192.
      ghost.x = 208;
      TapBuild();
    }
    const std::vector<parStructure*> built = Furnaces();
    ASSERT_EQ(built.size(), c.paid.size()) << c.stone;
    for (std::size_t i = 0; i < built.size(); ++i) {
      // myMaterials records what was really paid, so the second furnace must hold 12 and not the
      // base price of 10.
      EXPECT_EQ(built[i]->myMaterials, (std::vector<RecipeRow>{{ToId(Item::Stone), c.paid[i]}})) << c.stone;
    }
    EXPECT_EQ(ItemCount(ToId(Item::Stone)), c.left);
    Frames(10);
    // One threshold serves all rows. After two furnaces the next costs 13, and the row that built
    // one has 10 left, which is short of its 12 as well.
    EXPECT_EQ(ghostRef.Get() != nullptr, c.left >= 13) << c.stone;
    if (objNewBuilding* still = ghostRef.Get()) DestroyInstance(*still, false);
  }
  EXPECT_NEAR(Scaling(Structure::Furnace), 1.15 * 1.15, 1e-9);
}

TEST_F(PlacementTest, TheGhostIsGreyOverWaterThePlayerAndOtherStructures) {
  objNewBuilding& ghost = Open(Structure::Furnace, 160, 160);
  Frames(2);
  // A structure's position is the middle of its footprint, while BlockedAt takes the top left
  // corner. The forge at 208 thus covers 192 to 224, and a ghost at 224 only touches it.
  Create<objForge>(208, 208);
  struct Case {
    double x, y;
    bool blocked;
  };
  const Case cases[] = {
      {160, 160, false}, {304, 160, true},   // half on the sea
      {32, 32, true},                        // over the player
      {192, 192, true},  {224, 160, false},  // over the forge, and just clear of it
  };
  // BlockedAt answers for the position passed in, so the ghost stays where it was opened while the
  // cases are tried.
  for (const Case& c : cases) EXPECT_EQ(ghost.BlockedAt(c.x, c.y), c.blocked) << c.x << ", " << c.y;
}

// A refused attempt has to leave everything as it was: no furnace, the remaining 5 stone still in
// the bag and the scaling still at 1.
TEST_F(PlacementTest, ThePriceIsCheckedAgainAtEveryAttempt) {
  GainItem(ToId(Item::Stone), 10);
  objNewBuilding& ghost = Open(Structure::Furnace, 160, 160);
  // The stone goes elsewhere between opening the ghost and the tap.
  RemoveItem(ToId(Item::Stone), 5);
  TapBuild();
  EXPECT_TRUE(Furnaces().empty());
  EXPECT_EQ(ItemCount(ToId(Item::Stone)), 5);
  EXPECT_FALSE(ghost.kill) << "a refusal leaves the ghost open";
  EXPECT_DOUBLE_EQ(Scaling(Structure::Furnace), 1);
}

TEST_F(PlacementTest, DemolishingGivesBackWhatWasPaidUnderTheBuildersBuff) {
  GainItem(ToId(Item::Stone), 20);
  // The buff halves the price, so 20 stone less 5 leaves 15.
  builder_ = true;
  Open(Structure::Furnace, 160, 160);
  TapBuild();
  ASSERT_EQ(Furnaces().size(), 1u);
  EXPECT_EQ(ItemCount(ToId(Item::Stone)), 15);
  // Turned off before demolishing, so that the amount paid (5) and the current price (10) differ
  // and the refund shows which of the two it follows.
  builder_ = false;
  drops_.clear();
  // Destroyed with the default arguments, since the clean-up form with false is not the one meant
  // to hand out a refund.
  DestroyInstance(*Furnaces().front());
  EXPECT_EQ(drops_, (std::vector<Drop>{{Item::Stone, 5, false}})) << "not today's price of 10";
}

TEST_F(PlacementTest, FromAnItemEachCopyTakesOneItemAndNoPrice) {
  // Feats are global and keep their progress between cases, so they start from zero wherever an
  // exact value is compared.
  ResetFeats();
  // Enough for two furnaces at 10 and 12 stone, so a charge made by mistake would go through and
  // show in the count.
  GainItem(ToId(Item::Stone), 30);
  GainItem(ToId(Item::Torch), 2);
  objNewBuilding& ghost = Open(Structure::Furnace, 160, 160, ToId(Item::Torch));
  const Ref<objNewBuilding> ghostRef(ghost);
  TapBuild();
  ghost.x = 208;
  TapBuild();
  EXPECT_EQ(Furnaces().size(), 2u);
  EXPECT_EQ(ItemCount(ToId(Item::Torch)), 0);
  EXPECT_EQ(ItemCount(ToId(Item::Stone)), 30);
  // No stone was paid, so no rows are recorded on the furnace.
  for (parStructure* furnace : Furnaces()) EXPECT_TRUE(furnace->myMaterials.empty());
  EXPECT_NEAR(Scaling(Structure::Furnace), 1.15 * 1.15, 1e-9) << "placing from items raises the price too";
  EXPECT_DOUBLE_EQ(Feats().progress[29], 10) << "each building advances the builder's feats";
  EXPECT_DOUBLE_EQ(Feats().progress[46], 1);
  Frames(10);
  EXPECT_EQ(ghostRef.Get(), nullptr) << "the last item closes the ghost";
}

TEST_F(PlacementTest, ABridgeOverWaterAdvancesNoFeatAndKeepsItsPrice) {
  ResetFeats();
  GainItem(ToId(Item::Wood), 8);
  // Beyond the land's edge at 320. Water blocks a furnace but is where a bridge may stand.
  objNewBuilding& ghost = Open(Structure::Bridge, 336, 160);
  TapBuild();
  ASSERT_FALSE(ghost.blocked);
  // The 8 wood pay for two bridges at 4 each. After the first, the ghost can still afford the next
  // and is there to be read.
  EXPECT_EQ(ItemCount(ToId(Item::Wood)), 4);
  EXPECT_DOUBLE_EQ(Scaling(Structure::Bridge), 1);
  EXPECT_DOUBLE_EQ(Feats().progress[29], 0);
  EXPECT_DOUBLE_EQ(Feats().progress[46], 0);
}

TEST_F(PlacementTest, AGuestsStructureIsAnnouncedToTheHostOnce) {
  objNetManager& manager = EnsureNetManager();
  SetNetRole(NetRole::Client);
  // A guest may build only while this is set; the toolbar case further down tries both values.
  TheSession().ClientCanBuilding = true;
  GainItem(ToId(Item::Stone), 10);
  Open(Structure::Furnace, 160, 160);
  TapBuild();
  // The results are copied out before the role and session are reset, and asserted only
  // afterwards. A failing ASSERT returns at once and would otherwise leave later cases running as
  // a client.
  const std::vector<parStructure*> built = Furnaces();
  const std::size_t announced = manager.zozavUpdateSpecialList.size();
  SetNetRole(NetRole::NotConnected);
  TheSession() = {};
  ASSERT_EQ(built.size(), 1u);
  EXPECT_EQ(announced, 1u) << "each announcement makes the host build one more copy";
}

TEST_F(PlacementTest, TheMenuListsEachCategoryAndHidesLockedStructures) {
  uiBuild& menu = *Create<uiBuild>(0, 0, -1).Get();
  const std::size_t sizes[] = {9, 9, 5, 5};
  for (int c = 0; c < 4; ++c) {
    // The event is sent to the menu with the button as its argument, so the outcome does not
    // depend on where the button is drawn. The frames after it let the list finish opening.
    UIFireManagerEvent(&menu, "onClick", menu.categoryButtons[c]);
    Frames(25);
    ASSERT_EQ(menu.state, "listOpen") << c;
    EXPECT_EQ(menu.itemButtonList.size(), sizes[c]) << c;
    for (uiNode* button : menu.itemButtonList) {
      const StructureRecord* record = StructureGet(registry_, menu.StructureOf(button));
      // A locked structure keeps its place in the list and in the count; only its button stops
      // responding.
      EXPECT_EQ(button->interactable, record->unlocked) << record->name;
    }
    // The same category button works as a toggle, so a second click closes the list it opened.
    UIFireManagerEvent(&menu, "onClick", menu.categoryButtons[c]);
    Frames(25);
    EXPECT_EQ(menu.state, "listClosed") << c;
  }
  // Single-island games take the bridge off the farming list.
  StructureEdit(registry_, ToId(Structure::Bridge))->buildMenu.reset();
  // The list is built anew at each opening, so a registry edit made while it was closed takes
  // effect: nine entries become eight.
  UIFireManagerEvent(&menu, "onClick", menu.categoryButtons[1]);
  Frames(25);
  EXPECT_EQ(menu.itemButtonList.size(), 8u);
  EXPECT_EQ(menu.StructureOf(menu.itemButtonList.front()), ToId(Structure::FishTrap));
}

TEST_F(PlacementTest, TheMenuOpensTheGhostOnlyForWhatThePlayerCanPayAndComesBack) {
  uiBuild& menu = *Create<uiBuild>(0, 0, -1).Get();
  UIFireManagerEvent(&menu, "onClick", menu.categoryButtons[0]);
  Frames(25);
  uiNode* furnace = menu.itemButtonList.front();
  // The first tap shows the price, the second buys.
  UIFireManagerEvent(&menu, "onClick", furnace);
  EXPECT_EQ(menu.itemButtonHovered, furnace);
  UIFireManagerEvent(&menu, "onClick", furnace);
  // The second tap checks the price before opening anything, and a refusal leaves the list open
  // for another try.
  EXPECT_FALSE(PlacementGhostOpen()) << "no stone, no ghost";
  EXPECT_EQ(menu.state, "listOpen");

  GainItem(ToId(Item::Stone), 10);
  UIFireManagerEvent(&menu, "onClick", furnace);
  ASSERT_TRUE(PlacementGhostOpen());
  EXPECT_EQ(menu.state, "building");
  // Drawn over whatever stands at the far end of the island, whose depth is -y.
  TheWorld().ForEach<objNewBuilding>([](objNewBuilding& ghost) { EXPECT_LT(ghost.depth, -84 * 16); });
  // A press beside the menu while the ghost is open is no request to close.
  UIFireManagerEvent(&menu, "onClose", menu.categoryButtons[0]);
  Frames(15);
  EXPECT_TRUE(menu.Exists());

  // Stands for the player giving up the placement. One frame is enough for the menu to notice that
  // the ghost is gone and to allow closing again.
  TheWorld().ForEach<objNewBuilding>([](objNewBuilding& ghost) { DestroyInstance(ghost); });
  Frames(1);
  EXPECT_EQ(menu.state, "listOpen");
  EXPECT_TRUE(menu.isCanClose);
  UIFireManagerEvent(&menu, "onClose", menu.categoryButtons[0]);
  Frames(40);
  // Counted in the world, because the menu has been destroyed by now and its reference can no
  // longer be read.
  EXPECT_EQ(Count(KindOf<uiBuild>()), 0);
}

TEST_F(PlacementTest, TheMenusPinShowsTheStructuresPriceBesidePlayAndTakesItAway) {
  uiBuild& menu = *Create<uiBuild>(0, 0, -1).Get();
  UIFireManagerEvent(&menu, "onClick", menu.categoryButtons[0]);
  Frames(25);
  uiNode* furnace = menu.itemButtonList.front();
  // The first tap selects the furnace and so decides which structure the pin button acts on.
  UIFireManagerEvent(&menu, "onClick", furnace);
  UIFireManagerEvent(&menu, "onClick", menu.descPinButton);
  EXPECT_TRUE(IsPinned(ToId(Structure::Furnace), "structure"));
  EXPECT_EQ(menu.descPinButton->str, Localize("uiUnpin"));
  const uiPinnedRecipe* panel = ThePinnedRecipe();
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->formulaSelected, ToId(Structure::Furnace));
  EXPECT_FALSE(panel->formulaTextList.empty());

  Frames(20);
  UIFireManagerEvent(&menu, "onClick", menu.descPinButton);
  EXPECT_FALSE(IsPinned(ToId(Structure::Furnace), "structure"));
  EXPECT_EQ(menu.descPinButton->str, Localize("uiPin"));
  // The panel pointer from before is read again on purpose: unpinning empties the panel and does
  // not remove it.
  EXPECT_EQ(panel->formulaSelected, kNoItem);
  EXPECT_TRUE(panel->formulaTextList.empty());
}

// A structure straight from the toolbar, aimed with a pad at cell (10, 10): a footprint of two stands at
// (176, 176) and needs cells 10 and 11 free on both axes, dry ground and no creature.
TEST_F(PlacementTest, AToolbarItemPlacesItsStructureOnlyOnAFreeDryCell) {
  GameOptions().inputMethod = InputMethod::Gamepad1;
  // Registers a made-up item under the bed's index whose structure is the furnace, which is what
  // UsePlaceableItem goes by.
  ItemCreate(
      registry_,
      {.index = ToId(Item::Bed), .name = std::string("kiln kit"), .structure = ToId(Structure::Furnace)});
  objPlayer& player = *LocalPlayer();
  // Aims inside the given cell and marks the selection as a free cell. The second entry of
  // selectionData says what is selected; the first carries an instance id when that is a
  // structure.
  const auto aimAt = [&](double cellX, double cellY) {
    player.hitScanX = cellX * kCell + 4;
    player.hitScanY = cellY * kCell + 4;
    player.selectionData = {-4, objPlayer::kSelFreeCell};
  };
  aimAt(10, 10);
  // Cell (11, 11) is the far corner of the footprint, so this is refused only if all four cells
  // are checked and not just the one aimed at.
  WorldSolidGrid().Set(11, 11, player.Id());
  EXPECT_FALSE(UsePlaceableItem(ToId(Item::Bed))) << "a taken cell";
  // Freed again, so that each refusal below has a single cause.
  WorldSolidGrid().Set(11, 11, kFreeCell);
  // Column 19 is the last one on land, from 304 to 320. The footprint also needs column 20, which
  // is water.
  aimAt(19, 10);
  EXPECT_FALSE(UsePlaceableItem(ToId(Item::Bed))) << "the sea";
  // Cells 2 and 3 cover 32 to 64 on both axes, which takes in the player at (40, 40).
  aimAt(2, 2);
  EXPECT_FALSE(UsePlaceableItem(ToId(Item::Bed))) << "on the player";
  EXPECT_TRUE(Furnaces().empty()) << "a refused structure leaves nothing behind";
  aimAt(10, 10);
  // The cell itself is dry and free, so the refusal comes from the selection alone.
  player.selectionData[1] = objPlayer::kSelWater;
  EXPECT_FALSE(UsePlaceableItem(ToId(Item::Bed))) << "the selection is water";
  aimAt(10, 10);
  ASSERT_TRUE(UsePlaceableItem(ToId(Item::Bed)));
  ASSERT_EQ(Furnaces().size(), 1u);
  // Cell 10 starts at 160, and half of a two-cell footprint is 16, which puts the middle at 176.
  EXPECT_EQ(Furnaces().front()->x, 176);
  EXPECT_EQ(Furnaces().front()->y, 176);
  EXPECT_TRUE(Furnaces().front()->myMaterials.empty());
  EXPECT_DOUBLE_EQ(Scaling(Structure::Furnace), 1) << "no build-menu price rise";
}

// A spike trap put down from the toolbar away from the graveyard is the player's trap: it stays.
TEST_F(PlacementTest, AToolbarSpikeTrapIsThePlayersOwnAndStays) {
  ItemCreate(registry_, {.index = ToId(Item::SpikeTrap),
                         .name = std::string("spike trap"),
                         .structure = ToId(Structure::SpikeTrap)});
  objPlayer& player = *LocalPlayer();
  player.hitScanX = 10 * kCell + 4;
  player.hitScanY = 10 * kCell + 4;
  player.selectionData = {-4, objPlayer::kSelFreeCell};
  // Makes sure of the premise, so that a changed land map fails here and not as a puzzling trap
  // type below.
  ASSERT_NE(TheGameWorld().terrain.lands.GetBiome(player.hitScanX, player.hitScanY), Biome::Graveyard);
  ASSERT_TRUE(UsePlaceableItem(ToId(Item::SpikeTrap)));
  // Run before counting, so that a trap that removes itself in its first frames would be missed by
  // the count.
  Frames(2);
  ASSERT_EQ(Count(KindOf<objSpikes>()), 1);
  EXPECT_EQ(dynamic_cast<objSpikes*>(TheWorld().Nth(KindOf<objSpikes>(), 0))->spikeType, objSpikes::kPlaced);
}

TEST_F(PlacementTest, AGuestsToolbarStructureNeedsTheHostsLeaveAndIsAnnouncedOnce) {
  ItemCreate(
      registry_,
      {.index = ToId(Item::Bed), .name = std::string("kiln kit"), .structure = ToId(Structure::Furnace)});
  objPlayer& player = *LocalPlayer();
  player.hitScanX = 10 * kCell + 4;
  player.hitScanY = 10 * kCell + 4;
  player.selectionData = {-4, objPlayer::kSelFreeCell};
  objNetManager& manager = EnsureNetManager();
  SetNetRole(NetRole::Client);
  TheSession().ClientCanBuilding = false;
  // The two calls differ only in the host's leave, so that alone explains why the first fails and
  // the second succeeds.
  const bool refused = !UsePlaceableItem(ToId(Item::Bed));
  const std::size_t builtWithout = Furnaces().size();
  TheSession().ClientCanBuilding = true;
  const bool placed = UsePlaceableItem(ToId(Item::Bed));
  // Read after both attempts, so an announcement sent by the refused one would raise the count to
  // 2.
  const std::size_t announced = manager.zozavUpdateSpecialList.size();
  SetNetRole(NetRole::NotConnected);
  TheSession() = {};
  EXPECT_TRUE(refused);
  EXPECT_EQ(builtWithout, 0u);
  EXPECT_TRUE(placed);
  EXPECT_EQ(Furnaces().size(), 1u);
  EXPECT_EQ(announced, 1u) << "the host builds the guest's structure from this announcement";
}

TEST_F(PlacementTest, NuclearMachineryUpgradesAStationOnce) {
  objPlayer& player = *LocalPlayer();
  objForge& forge = *Create<objForge>(160, 160).Get();
  objFurnace& furnace = *Create<objFurnace>(208, 160).Get();
  // The machinery takes its target from the selection: the station's id together with the mark for
  // a structure.
  player.selectionData = {forge.Id(), objPlayer::kSelStructure};
  ASSERT_TRUE(UseNuclearMachinery(ToId(Item::NuclearMachinery)));
  EXPECT_EQ(forge.structure, ToId(Structure::NuclearForge));
  EXPECT_TRUE(forge.isNuclear);
  EXPECT_FALSE(UseNuclearMachinery(ToId(Item::NuclearMachinery))) << "already nuclear";
  player.selectionData = {furnace.Id(), objPlayer::kSelStructure};
  // The object is still an objFurnace. Only its structure changes, which shows that the nuclear
  // form is looked up by structure and not by class.
  furnace.structure = ToId(Structure::Vault);
  EXPECT_FALSE(UseNuclearMachinery(ToId(Item::NuclearMachinery))) << "a vault has no nuclear form";
  furnace.structure = ToId(Structure::Furnace);
  EXPECT_TRUE(UseNuclearMachinery(ToId(Item::NuclearMachinery)));
  EXPECT_EQ(furnace.structure, ToId(Structure::NuclearFurnace));
  player.selectionData = {-4, objPlayer::kSelNothing};
  EXPECT_FALSE(UseNuclearMachinery(ToId(Item::NuclearMachinery)));
}

// The first upgrade earns its feat at once; the row of nuclear buildings counts them all, culled ones
// too, a hundred making it whole.
TEST_F(PlacementTest, NuclearMachineryEarnsItsFeats) {
  ResetFeats();
  objPlayer& player = *LocalPlayer();
  objForge& forge = *Create<objForge>(160, 160).Get();
  objFurnace& furnace = *Create<objFurnace>(208, 160).Get();
  furnace.isNuclear = true;
  // A deactivated furnace is still counted: together with the forge upgraded below it makes 2.
  TheWorld().Deactivate(furnace);
  player.selectionData = {forge.Id(), objPlayer::kSelStructure};
  ASSERT_TRUE(UseNuclearMachinery(ToId(Item::NuclearMachinery)));
  EXPECT_DOUBLE_EQ(Feats().progress[101], 100);
  EXPECT_DOUBLE_EQ(Feats().progress[102], 2);

  ResetFeats();
  // Three rows of 40, created directly and already nuclear, which takes the number of nuclear
  // buildings past a hundred before the last upgrade.
  for (int i = 0; i < 120; ++i) Create<objFurnace>(32 + 16 * (i % 40), 400 + 16 * (i / 40))->isNuclear = true;
  objForge& last = *Create<objForge>(160, 260).Get();
  player.selectionData = {last.Id(), objPlayer::kSelStructure};
  // Progress was just reset, so reaching 100 in one go shows that an upgrade counts the buildings
  // afresh and does not add one to the old value.
  ASSERT_TRUE(UseNuclearMachinery(ToId(Item::NuclearMachinery)));
  EXPECT_DOUBLE_EQ(Feats().progress[102], 100) << "capped at a hundred buildings";
  ResetFeats();
}

TEST_F(PlacementTest, AStructureBuiltOverAPlantClearsItWithoutDrops) {
  const Ref<objBush> under = Create<objBush>(176, 180);
  const Ref<objBush> beside = Create<objBush>(240, 180);
  drops_.clear();
  // Creating the furnace is enough to clear the plant, with no ghost and no frame run. Its box
  // round (176, 176) takes in the bush at (176, 180) but not the one at (240, 180).
  Create<objFurnace>(176, 176);
  EXPECT_EQ(under.Get(), nullptr);
  EXPECT_NE(beside.Get(), nullptr);
  EXPECT_TRUE(drops_.empty());
}

// With a pad a held direction steps the ghost a cell at once and then every seventh step; the
// footprint never leaves the view.
TEST_F(PlacementTest, APadStepsTheGhostCellByCellInsideTheView) {
  GameOptions().inputMethod = InputMethod::Gamepad1;
  TheCameraRect() = {.left = 0, .top = 0, .right = 240, .bottom = 240};
  objNewBuilding& ghost = Open(Structure::Furnace, 160, 160);
  Frames(2);
  Status(LogicalInput::Right)[0] = InputState::Held;
  Status(LogicalInput::Down)[0] = InputState::Held;
  std::vector<double> xs;
  // Fifteen frames are just enough for three steps, which fall on indices 0, 7 and 14.
  for (int step = 0; step < 15; ++step) {
    Frames(1);
    xs.push_back(ghost.x);
  }
  Status(LogicalInput::Right)[0] = InputState::Idle;
  Status(LogicalInput::Down)[0] = InputState::Idle;
  TheCameraRect() = {};
  // 176 at once, 192 seven steps later, then the right edge: 240 less the two cells of the footprint.
  EXPECT_EQ(xs.front(), 176);
  EXPECT_EQ(xs[6], 176);
  EXPECT_EQ(xs[7], 192);
  EXPECT_EQ(xs[14], 208);
  EXPECT_EQ(ghost.y, 208) << "both directions held step diagonally";
}

// A press refused over a building, held a moment, does not wait out the lock and then build wherever
// the pad has since moved the ghost; a fresh press there does.
TEST_F(PlacementTest, APadPressRefusedOverABuildingIsNotSpentOnTheNextCell) {
  GameOptions().inputMethod = InputMethod::Gamepad1;
  TheCameraRect() = {.left = 0, .top = 0, .right = 320, .bottom = 320};
  GainItem(ToId(Item::Stone), 30);
  Create<objFurnace>(176, 176);
  objNewBuilding& ghost = Open(Structure::Furnace, 160, 160);
  // Long enough for the lock after opening to pass, so the press below is refused because of the
  // furnace and not because of the lock.
  Frames(20);
  ASSERT_TRUE(ghost.blocked);
  // Plays a press as a pad reports it: Pressed for one frame, Held for the rest, then Idle. The
  // count includes the first frame, so press(2) is one of each.
  const auto press = [](int frames) {
    Status(LogicalInput::Interact)[0] = InputState::Pressed;
    Frames(1);
    Status(LogicalInput::Interact)[0] = InputState::Held;
    Frames(frames - 1);
    Status(LogicalInput::Interact)[0] = InputState::Idle;
  };
  press(2);
  Status(LogicalInput::Right)[0] = InputState::Held;
  // Eight frames hold two steps, the first at once and the second on the eighth frame: 160 to 176
  // to 192, just clear of the furnace.
  Frames(8);
  Status(LogicalInput::Right)[0] = InputState::Idle;
  // Outlasts the lock, so a press that had been kept in store would have built by now.
  Frames(40);
  ASSERT_EQ(ghost.x, 192);
  EXPECT_FALSE(ghost.blocked);
  EXPECT_EQ(Furnaces().size(), 1u);
  EXPECT_EQ(ItemCount(ToId(Item::Stone)), 30);
  press(2);
  Frames(5);
  // The count includes the furnace created at the start, so 2 means that exactly one was built.
  EXPECT_EQ(Furnaces().size(), 2u);
}

// The pad walks the menu: Interact opens the highlighted category, which selects its first open
// structure and shows its price; Menu closes the list again.
TEST_F(PlacementTest, APadOpensAListSelectsItsFirstStructureAndMenuClosesIt) {
  GameOptions().inputMethod = InputMethod::Gamepad1;
  uiBuild& menu = *Create<uiBuild>(0, 0, -1).Get();
  Frames(2);
  ASSERT_EQ(menu.selectedNode, menu.categoryButtons[0]);
  UiInput press;
  press.interactPressed = true;
  // The press lasts a single frame and is then cleared; left set, it would go on acting on
  // whatever is selected next.
  TheUiInput() = press;
  Frames(1);
  TheUiInput() = {};
  Frames(25);
  ASSERT_EQ(menu.state, "listOpen");
  EXPECT_EQ(menu.StructureOf(menu.selectedNode), ToId(Structure::Furnace));
  EXPECT_EQ(menu.itemButtonHovered, menu.selectedNode);
  EXPECT_TRUE(menu.descBackplate->enabled);
  Status(LogicalInput::Menu)[0] = InputState::Pressed;
  Frames(1);
  Status(LogicalInput::Menu)[0] = InputState::Idle;
  Frames(25);
  EXPECT_EQ(menu.state, "listClosed");
  // The selection returns to the category button, since the list entry it was on is closed.
  EXPECT_EQ(menu.selectedNode, menu.categoryButtons[0]);
  EXPECT_TRUE(menu.Exists()) << "Menu with the list closed is the player menu's to handle";
}

// Under the mouse the list scrolls only to bring the hovered button's neighbour on screen, so the
// last structures of a long list can be reached and a resting pointer does not run the list away.
TEST_F(PlacementTest, TheMouseScrollsALongListOneNeighbourAtATime) {
  GameOptions().inputMethod = InputMethod::KeyboardMouse;
  // Opens every structure in the category, so that no button in the list is a locked one.
  for (int structure : registry_.structureCategory[0]) StructureEdit(registry_, structure)->unlocked = true;
  uiBuild& menu = *Create<uiBuild>(0, 0, -1).Get();
  UIFireManagerEvent(&menu, "onClick", menu.categoryButtons[0]);
  Frames(25);
  ASSERT_EQ(menu.itemButtonList.size(), 9u);
  // Each call starts from the offset the last one left, so the order of the checks matters. The
  // offset is 0 at the top and drops by 80 for each further button brought into view: -80 for the
  // eighth, -160 for the ninth.
  const auto hover = [&](int index) {
    UIFireManagerEvent(&menu, "onHover", menu.itemButtonList[index]);
    Frames(15);
    return menu.canvas->vertOffset;
  };
  EXPECT_NEAR(hover(2), 0, 1) << "its neighbours are on screen already";
  EXPECT_NEAR(hover(6), -80, 1) << "the eighth comes into view";
  EXPECT_NEAR(hover(7), -160, 1) << "and then the last";
  EXPECT_NEAR(hover(8), -160, 1) << "nothing lies beyond the last";
  EXPECT_NEAR(hover(0), -80, 1) << "back up until the category button above it shows";
  EXPECT_NEAR(menu.categoryButtons[0]->trueY, 10, 1);
}

}  // namespace
