#include "player/cosmetic_look.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <vector>

#include "app/game_host.h"
#include "assets/art/cosmetics.h"
#include "assets/art/player.h"
#include "content/content_registry.h"
#include "content/item_ids.h"
#include "content/shipped_english.h"
#include "core/localization.h"
#include "engine/graphics/draw.h"
#include "engine/graphics/renderer.h"
#include "engine/graphics/sprite.h"
#include "engine/io/files.h"
#include "engine/io/temp_folder.h"
#include "inventory/holdings.h"
#include "menus/objMobileCosmeticItemMenu.h"
#include "net/session/player_state.h"
#include "player/feats.h"
#include "player/player_aids.h"
#include "player/player_fixture.h"
#include "save/load/save_state.h"

namespace {

// The player in a world whose registry holds the game's cosmetics with their English names.
class CosmeticLook : public PlayerTest {
 protected:
  void SetUp() override {
    PlayerTest::SetUp();
    ASSERT_TRUE(OpenShippedEnglish(data_.Path()));
    BuildCosmetics(registry_);
    SetGameContent(&registry_);
    ResetFeats();
  }
  void TearDown() override {
    ResetFeats();
    SetGameContent(nullptr);
    PlayerTest::TearDown();
  }

  TempFolder data_;
  ContentRegistry registry_;
};

int Front(const ContentRegistry& registry, Cosmetic cosmetic) {
  return CosmeticGet(registry, ToId(cosmetic))->idle;
}

}  // namespace

TEST_F(CosmeticLook, ABodyHasItsOwnDrawingForEveryPoseAndView) {
  const int wolf = Front(registry_, Cosmetic::Wolf);
  std::set<int> sprites;
  for (const FigurePose pose : {FigurePose::Idle, FigurePose::Walk, FigurePose::Swing}) {
    for (const FigureView view : {FigureView::Down, FigureView::Up, FigureView::Right, FigureView::Left}) {
      const SpriteId sprite = BodyPoseSprite(wolf, wolf, pose, view);
      EXPECT_TRUE(sprites.insert(sprite.index).second);
      EXPECT_EQ(BodyView(sprite), view);
    }
  }
  EXPECT_TRUE(sprites.insert(BodyPoseSprite(wolf, wolf, FigurePose::Roll, FigureView::Up).index).second);
  // The islander's own drawings are the basic body's, and a body the tables lack (a mod's) shows its
  // own sprites in every view.
  EXPECT_EQ(BodyPoseSprite(Front(registry_, Cosmetic::BasicBody), -4, FigurePose::Walk, FigureView::Up),
            sprPlayerWalkUp);
  EXPECT_EQ(BodyPoseSprite(7, 8, FigurePose::Walk, FigureView::Right), SpriteId{8});
  EXPECT_EQ(BodyPoseSprite(7, 8, FigurePose::Swing, FigureView::Right), SpriteId{7});
  EXPECT_TRUE(BodyFacesAway(sprPlayerIdleUp));
  EXPECT_FALSE(BodyFacesAway(sprPlayerRoll));
}

TEST_F(CosmeticLook, PiecesFollowTheViewAndTheHeadsBreath) {
  EXPECT_EQ(LayerView(Front(registry_, Cosmetic::Crown), FigureView::Up), sprWearCrownUp);
  EXPECT_EQ(LayerView(Front(registry_, Cosmetic::Crown), FigureView::Right), sprWearCrownRight);
  EXPECT_EQ(LayerView(Front(registry_, Cosmetic::Crown), FigureView::Left), sprWearCrownLeft);
  EXPECT_EQ(LayerView(Front(registry_, Cosmetic::Monocle), FigureView::Left), sprWearMonocleLeft);
  // A mask is not seen from behind.
  EXPECT_FALSE(LayerView(Front(registry_, Cosmetic::Monocle), FigureView::Up));
  struct Case {
    SpriteId body;
    double frame;
    bool head;
    int expected;
  };
  const Case cases[] = {
      {sprPlayerIdleDown, 0, true, 0},  {sprPlayerIdleDown, 1, true, 1},   {sprPlayerIdleDown, 1, false, 0},
      {sprPlayerWalkRight, 0, true, 1}, {sprPlayerWalkRight, 1, false, 0}, {sprPlayerWalkUp, 2.5, false, 1},
      {sprPlayerSwingUp, 0, true, 0},   {sprPlayerRoll, 0, true, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.body.index) + " frame " + std::to_string(c.frame));
    EXPECT_EQ(LayerFrame(c.body, c.frame, c.head), c.expected);
  }
}

// Facing left the islander shows its own left drawings, lit from the same side as the others, rather
// than the right ones turned about; which side it shows follows the way it faces on screen. From the
// front or the back it is not turned about at all, but for the swing's arm on the tool's side.
TEST_F(CosmeticLook, AFigureTurnedLeftShowsItsLeftDrawings) {
  objPlayer& player = Player(100, 100);
  // The pointer to the player's left turns it left; walking left looks along the side.
  Frame({InputEvent::MouseMove(10, 100), InputEvent::Key('A', true)});
  Frames(3);
  EXPECT_EQ(player.facing, -1);
  EXPECT_EQ(player.Sprite(), sprPlayerWalkLeft);
  Frame({InputEvent::Key('A', false)});
  Frames(12);
  ASSERT_EQ(player.h, 0);
  EXPECT_EQ(player.Sprite(), sprPlayerIdleLeft);
  // The partner is sent the left drawings, which it draws turned as the player faces.
  const PlayerState sent = PlayerStateOf(player);
  EXPECT_EQ(sent.sprites[0], sprPlayerIdleLeft.index);
  EXPECT_EQ(sent.sprites[1], sprPlayerWalkLeft.index);
  EXPECT_EQ(sent.facing, -1);
  // Still looking along the side, the pointer on its right turns it right again.
  Frame({InputEvent::MouseMove(470, 100)});
  Frames(2);
  EXPECT_EQ(player.facing, 1);
  EXPECT_EQ(player.Sprite(), sprPlayerIdleRight);

  struct Case {
    SpriteId body;
    double xscale;
    SpriteId drawn;
    double drawnScale;
  };
  const SpriteId mods{7};
  const Case cases[] = {
      {sprPlayerWalkRight, -2, sprPlayerWalkLeft, 2},
      {sprPlayerSwingRight, -1, sprPlayerSwingLeft, 1},
      {sprPlayerIdleLeft, 1, sprPlayerIdleRight, 1},
      {sprPlayerIdleLeft, -3, sprPlayerIdleLeft, 3},
      {sprPlayerIdleDown, -1, sprPlayerIdleDown, 1},
      {sprPlayerWalkUp, -2, sprPlayerWalkUp, 2},
      {sprPlayerSwingDown, -1, sprPlayerSwingDown, -1},
      {sprPlayerRoll, -1, sprPlayerRoll, -1},
      {mods, -1, mods, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.body.index) + " at " + std::to_string(c.xscale));
    const BodyDrawing drawn = FacingBody(c.body, c.xscale);
    EXPECT_EQ(drawn.sprite, c.drawn);
    EXPECT_EQ(drawn.xscale, c.drawnScale);
  }
  EXPECT_EQ(BodyPoseSprite(-4, -4, FigurePose::Swing, FigureView::Left), sprPlayerSwingLeft);
}

// On screen a figure turned left is its left drawings the right way round, not the right ones mirrored.
TEST_F(CosmeticLook, AFigureTurnedLeftIsDrawnFromItsLeftDrawings) {
  const std::filesystem::path assets = FindAssetsFolder();
  if (assets.empty() || !LoadSpriteBank(assets.string())) GTEST_SKIP() << "no baked assets";
  if (!StartHeadlessRenderer(32, 32)) GTEST_SKIP() << "no headless GL context on this machine";
  const auto picture = [](auto draw) {
    const SurfaceId canvas = CreateSurface(32, 32);
    PushTarget(canvas);
    ClearTarget(colors::kBlack, 1);
    draw();
    PopTarget();
    std::vector<std::uint32_t> pixels;
    for (int y = 0; y < 32; ++y) {
      for (int x = 0; x < 32; ++x) pixels.push_back(SurfaceGetPixel(canvas, x, y));
    }
    FreeSurface(canvas);
    return pixels;
  };
  const auto figure =
      picture([] { DrawFigure({.body = sprPlayerWalkRight, .frame = 1, .x = 16, .y = 24, .xscale = -1}); });
  const auto left = picture([] { DrawSpriteExt(sprPlayerWalkLeft, 1, 16, 24, 1, 1, 0, colors::kWhite, 1); });
  const auto mirrored =
      picture([] { DrawSpriteExt(sprPlayerWalkRight, 1, 16, 24, -1, 1, 0, colors::kWhite, 1); });
  EXPECT_EQ(figure, left);
  EXPECT_NE(figure, mirrored);
  // Dressed, the pack, the body and the hat are each their left drawing.
  const SpriteId wolfRight =
      BodyPoseSprite(Front(registry_, Cosmetic::Wolf), -4, FigurePose::Idle, FigureView::Right);
  const SpriteId wolfLeft =
      BodyPoseSprite(Front(registry_, Cosmetic::Wolf), -4, FigurePose::Idle, FigureView::Left);
  const auto dressed = picture([&] {
    DrawFigure({.body = wolfRight,
                .hat = {Front(registry_, Cosmetic::Crown), -4},
                .back = {Front(registry_, Cosmetic::BasicBackpack), -4},
                .x = 16,
                .y = 24,
                .xscale = -1});
  });
  const auto pieces = picture([&] {
    DrawSpriteExt(sprWearBasicBackpackLeft, 0, 16, 24, 1, 1, 0, colors::kWhite, 1);
    DrawSpriteExt(wolfLeft, 0, 16, 24, 1, 1, 0, colors::kWhite, 1);
    DrawSpriteExt(sprWearCrownLeft, 0, 16, 24, 1, 1, 0, colors::kWhite, 1);
  });
  EXPECT_EQ(dressed, pieces);
  StopRenderer();
}

TEST_F(CosmeticLook, TheWornPiecesBecomeThePlayersLookAndItsSave) {
  objPlayer& player = Player(100, 100);
  CosmeticSet(0, ToId(Cosmetic::Crown));
  CosmeticSet(1, ToId(Cosmetic::Wolf));
  CosmeticSet(3, ToId(Cosmetic::AngelWings));
  CosmeticSet(4, ToId(Cosmetic::Monocle));
  Frames(2);
  EXPECT_EQ(player.sprHatIdle, sprWearCrownDown.index);
  EXPECT_EQ(player.sprIdle, Front(registry_, Cosmetic::Wolf));
  EXPECT_EQ(player.Sprite(),
            BodyPoseSprite(player.sprIdle, player.sprWalk, FigurePose::Idle, FigureView::Down));
  EXPECT_EQ(player.sprBackIdle, sprWearBasicBackpackDown.index);

  GlobalSaveState saved = GatherGlobalState();
  ASSERT_TRUE(saved.player);
  EXPECT_EQ(saved.player->cosmetics,
            (std::vector<std::string>{"Tillwick.Crown", "Tillwick.Wolf", "Tillwick.BasicBackpack",
                                      "Tillwick.AngelWings"}));
  player.cosmetic = {0, 63, 82, 93};
  // A SaveID that this game does not know (a mod taken away) leaves that piece as it is.
  saved.player->cosmetics[2] = "somemod.jetpack";
  ApplyGlobalState(saved);
  EXPECT_EQ(player.cosmetic, (std::array<int, 4>{3, 66, 82, 96}));
}

TEST_F(CosmeticLook, UnlocksAreStoredByPositionForTheGamesOwn) {
  CosmeticEdit(registry_, ToId(Cosmetic::TopHat))->unlocked = true;
  CosmeticCreate(registry_, {.name = "jetpack", .type = 2});
  GlobalSaveState saved = GatherGlobalState();
  ASSERT_EQ(saved.cosmeticUnlocks.size(), 123u);
  EXPECT_TRUE(saved.cosmeticUnlocks[ToId(Cosmetic::TopHat)]);
  EXPECT_FALSE(saved.cosmeticUnlocks[ToId(Cosmetic::PinkBow)]);
  ASSERT_EQ(saved.modCosmeticUnlocks.size(), 1u);
  EXPECT_TRUE(saved.modCosmeticUnlocks[0].unlocked);

  BuildCosmetics(registry_);
  ApplyGlobalState(saved);
  EXPECT_TRUE(CosmeticUnlockedNow(ToId(Cosmetic::TopHat)));
  EXPECT_FALSE(CosmeticUnlockedNow(ToId(Cosmetic::PinkBow)));
  // Getting the pink bow itself makes its cosmetic available; a backpack its tier's.
  UnlockCosmeticOfGear(ToId(Item::PinkBow));
  UnlockCosmeticOfGear(ToId(Item::HugeBackpack));
  EXPECT_TRUE(CosmeticUnlockedNow(ToId(Cosmetic::PinkBow)));
  EXPECT_TRUE(CosmeticUnlockedNow(ToId(Cosmetic::HugeBackpack)));
}

TEST_F(CosmeticLook, TheWardrobeListsWhatIsAvailableAndDrawsFromIt) {
  objPlayer& player = Player(100, 100);
  auto& wardrobe = Place<objMobileCosmeticItemMenu>(0, 0);
  EXPECT_EQ(wardrobe.heads, (std::vector<int>{0}));
  EXPECT_EQ(wardrobe.bodies, (std::vector<int>{63}));
  EXPECT_EQ(wardrobe.backpacks, (std::vector<int>{82, 92}));
  EXPECT_EQ(wardrobe.wings, (std::vector<int>{93}));
  DestroyInstance(wardrobe);

  // An achieved feat lists its cosmetic from the next opening on, in id order.
  Feats().unlocked[2] = true;
  Feats().unlocked[26] = true;
  auto& again = Place<objMobileCosmeticItemMenu>(0, 0);
  EXPECT_EQ(again.heads, (std::vector<int>{0, 3}));
  EXPECT_EQ(again.bodies, (std::vector<int>{63, 66}));
  std::set<int> heads;
  std::set<int> backs;
  for (int draw = 0; draw < 60; ++draw) {
    again.OnAlarm(objMobileCosmeticItemMenu::kRandomAlarm);
    heads.insert(player.cosmetic[0]);
    backs.insert(player.cosmetic[2]);
    EXPECT_EQ(player.cosmetic[3], 93);
  }
  EXPECT_EQ(heads, (std::set<int>{0, 3}));
  EXPECT_EQ(backs, (std::set<int>{82, 92}));
  // A pick is worn at the next step, in the category shown.
  again.currBtnSelected = 1;
  again.selectItem = 66;
  Frame();
  EXPECT_EQ(player.cosmetic[1], 66);
  EXPECT_EQ(again.selectItem, -4);
}

// A running buff now and then tints the body with its colour, a hurt player blinks red while it cannot
// be hurt again, and the partner of a two-player game draws the glows in the colour drawn here.
TEST_F(CosmeticLook, BuffsAndHurtTintTheBodyAndThePartnerSeesTheGlowsColour) {
  objPlayer& player = Player(100, 100);
  player.buff[buffs::kLucky] = 600;
  Frame();
  EXPECT_EQ(player.blend.g, 255);
  EXPECT_LT(player.blend.r, 40) << "lucky green";
  DrawPlayerGlows(player, player.y);
  const PlayerState state = PlayerStateOf(player);
  EXPECT_EQ(state.buffColor, 65280);
  EXPECT_GT(state.buffAlpha, 0);
  EXPECT_DOUBLE_EQ(state.buffAlpha, player.buffAlpha[buffs::kLucky] / 2) << "the lucky glow's share";

  player.buff[buffs::kLucky] = 0;
  player.invulFrames = 60;
  Frame();
  EXPECT_EQ(player.blend.r, 255);
  EXPECT_LT(player.blend.g, 40) << "red while invulnerable";
  player.invulFrames = 0;
  for (int i = 0; i < 120; ++i) Frame();
  EXPECT_GT(player.blend.g, 240) << "back to white once it can be hurt";
}
