/*
 * Draws menus, a dialog and speech bubbles with a headless renderer, checks pixels of the finished
 * picture and saves it as a PNG beside the assets folder. The fixture swaps the null renderer of
 * UiTest for a real one and skips the test where the assets or a GL context are missing. Each test
 * builds its scene, runs frames until it has settled and then reads the frame back. The workbench
 * and the bubble are drawn once in english and once in chinese, one language for each text style.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "app/game_host.h"
#include "assets/art/items.h"
#include "assets/art/player.h"
#include "content/content_registry.h"
#include "content/item.h"
#include "engine/graphics/renderer.h"
#include "engine/graphics/sprite.h"
#include "engine/runtime/kind.h"
#include "engine/runtime/painter.h"
#include "ui/common_dialog.h"
#include "ui/draw_state.h"
#include "ui/speech_text.h"
#include "ui_fixture.h"

namespace {

using J = UiJustify;

// A workbench the way a menu builds one: a dimmed screen, a panel with a title, a grid of materials,
// a search field, a tick box and three buttons, one of them not available.
void BuildWorkbench(tstMenu& menu) {
  uiNode* canvas = UIAddRectNode(menu, {.name = "canvas"}, 640, 360, Color{20, 14, 28});
  canvas->alpha = 0.7;
  uiNode* panel = UIAddBoxNode(menu,
                               {.parent = canvas,
                                .name = "panel",
                                .depthOffset = -1,
                                .horzJustify = J::Center,
                                .vertJustify = J::Center},
                               0, 300, 230);
  uiNode* banner = UIAddBoxNode(
      menu, {.parent = panel, .depthOffset = -2, .horzJustify = J::Center, .vertOffset = -12}, 3, 150, 32);
  UIAddTextNode(menu,
                {.parent = banner, .depthOffset = -1, .horzJustify = J::Center, .vertJustify = J::Center},
                "Workbench", std::nullopt, 24);
  // Eight columns, two rows and 14 usable slots of size 30, so the grid is 240 wide and 60 high.
  // The loop below fills seven slots and leaves the other seven empty.
  uiNode* grid = UIAddItemGridNode(menu,
                                   {.parent = panel,
                                    .name = "uiInventoryItemGrid",
                                    .depthOffset = -2,
                                    .horzJustify = J::Center,
                                    .vertOffset = 34},
                                   8, 2, 14, std::nullopt, 30.0);
  const int counts[] = {12, 3, 40, 1, 7, 99, 5};
  for (int i = 0; i < 7; ++i) {
    grid->slots[i].item = static_cast<Item>(i);
    grid->slots[i].count = counts[i];
  }
  // Set by hand because the test keeps the pointer off the GUI: third column, first row.
  grid->slotHovered = {2, 0};
  uiNode* field = UIAddTextboxNode(
      menu,
      {.parent = panel, .name = "search", .depthOffset = -2, .horzJustify = J::Center, .vertOffset = 104},
      240, 26, "ingot", 1, 1, 6);
  field->textScaleX = field->textScaleY = 0.5;
  uiNode* tick = UIAddCheckboxNode(
      menu, {.parent = panel, .name = "all", .depthOffset = -2, .horzOffset = 40, .vertOffset = 140},
      "Craft all", 1, 1);
  tick->imageIndex = 1;
  UIAddButtonNode(menu,
                  {.parent = panel,
                   .name = "craft",
                   .depthOffset = -2,
                   .vertJustify = J::End,
                   .horzOffset = 22,
                   .vertOffset = -16},
                  80, 30, "Craft", 1, 1, 2);
  uiNode* upgrade = UIAddButtonNode(menu,
                                    {.parent = panel,
                                     .name = "upgrade",
                                     .depthOffset = -2,
                                     .horzJustify = J::Center,
                                     .vertJustify = J::End,
                                     .vertOffset = -16},
                                    80, 30, "Upgrade", 1, 1, 3);
  upgrade->interactable = false;
  UIAddButtonNode(menu,
                  {.parent = panel,
                   .name = "close",
                   .depthOffset = -2,
                   .horzJustify = J::End,
                   .vertJustify = J::End,
                   .horzOffset = -22,
                   .vertOffset = -16},
                  80, 30, "Close", 1, 1, 5);
  // The panel opens with a zoom, so a picture taken on the first frame would not show it at its
  // full size.
  UINodePresetZoomIn(*panel);
}

class SampleMenuTest : public UiTest {
 protected:
  // The base SetUp has to come first: it resets the world and starts the null renderer that the
  // headless one then replaces. GTEST_SKIP leaves SetUp at once and the test body does not run,
  // but TearDown still does, so the calls there have to cope with a fixture that is only partly
  // set up.
  void SetUp() override {
    UiTest::SetUp();
    const std::filesystem::path assets = FindAssetsFolder();
    if (assets.empty() || !LoadSpriteBank(assets.string()))
      GTEST_SKIP() << "no baked assets beside the tests";
    if (!StartHeadlessRenderer(1280, 720)) GTEST_SKIP() << "no headless GL context on this machine";
    // Half the size of the frame, so one GUI unit covers two pixels each way.
    SetGuiSize(640, 360);
    TheWorld().SetPainter(&ScreenPainter());
    BuildGameFonts();
  }
  void TearDown() override {
    TheWorld().SetPainter(nullptr);
    // The registry is a local of the test body and has ended by now, so the pointer to it must not
    // stay set.
    SetUiContent(nullptr);
    StopRenderer();
    UiTest::TearDown();
  }
};

TEST_F(SampleMenuTest, AWorkbenchMenuDrawsItsPanelTextAndIcons) {
  ContentRegistry registry;
  const SpriteId icons[] = {sprItemGoldenAmulet, sprItemSlimeAmulet, sprItemSkullAmulet, sprItemCrystalAmulet,
                            sprItemDemonAmulet,  sprItemVoidAmulet,  sprItemCosmicAmulet};
  // The index has to match the Item values 0 to 6 that BuildWorkbench puts in its slots, or the
  // grid would ask for items the registry does not hold.
  for (int i = 0; i < 7; ++i) ItemCreate(registry, {.index = i, .sprite = icons[i]});
  SetUiContent(&registry);
  for (const char* language : {"english", "chinese"}) {
    // Clears away the menu of the language before, which would otherwise be drawn together with
    // the new one.
    ResetWorld();
    TheWorld().SetPainter(&ScreenPainter());
    GameOptions().language = language;
    tstMenu& menu = NewMenu();
    BuildWorkbench(menu);
    // Twenty frames give the opening zoom time to play out.
    for (int frame = 0; frame < 20; ++frame) Frame(PointerAt(-50, -50));
    const Image shot = ReadFrame();
    ASSERT_EQ(shot.width, 1280);
    const std::filesystem::path file =
        FindAssetsFolder().parent_path() / ("ui-sample-" + std::string(language) + ".png");
    EXPECT_TRUE(SaveImagePng(shot, file.string()));
    // The panel's parchment shows in the middle of the screen.
    const std::uint32_t middle = shot.Pixel(640, 400);
    // The mask keeps the three colour bytes, so a black pixel counts as zero whatever its top byte
    // holds.
    EXPECT_NE(middle & 0xFFFFFF, 0u) << language;
  }
}

TEST_F(SampleMenuTest, TheCommonDialogDrawsOverTheScreen) {
  // Replaces the half-size GUI of SetUp, so here one GUI unit is one pixel.
  SetGuiSize(1280, 720);
  GameOptions().language = "english";
  objCommonDialog& dialog = *Create<objCommonDialog>(0, 0, -1);
  dialog.btnType = 1;
  dialog.dialogTitle = "Delete save";
  dialog.dialogText = "This save will be gone for good.";
  dialog.btnOkText = "Delete";
  dialog.btnCancelText = "Keep";
  for (int frame = 0; frame < 3; ++frame) Frame(PointerAt(-50, -50));
  const Image shot = ReadFrame();
  EXPECT_TRUE(SaveImagePng(shot, (FindAssetsFolder().parent_path() / "ui-sample-dialog.png").string()));
  EXPECT_NE(shot.Pixel(640, 300) & 0xFFFFFF, 0u);
}

class tstSampleSpeaker : public Instance {};
TILLWICK_KIND(tstSampleSpeaker, {.sprite = sprPlayerIdleDown});

// A grey ground under the whole room, so the bubble's shade shows against it.
class tstSampleGround : public Instance {
 public:
  void OnDraw() override {
    SetColor(Color{128, 128, 128});
    DrawRectangle(-5000, -5000, 5000, 5000);
    // Without this the grey could carry over to whatever is drawn next.
    DrawReset();
  }
};
TILLWICK_KIND(tstSampleGround, {});

// The smallest box around the points added. It starts inside out, with left and top beyond any
// pixel and right and bottom at -1, so the first point sets all four sides: Add(5, 7) gives 5, 7,
// 5, 7.
struct Box {
  int left = 1 << 20, top = 1 << 20, right = -1, bottom = -1;
  void Add(int x, int y) {
    left = std::min(left, x), top = std::min(top, y), right = std::max(right, x),
    bottom = std::max(bottom, y);
  }
  // Pixel columns start at 0, so right stays negative only while nothing has been added.
  bool Empty() const { return right < 0; }
};

// Both text styles: the bubble's shade takes in every letter of the line, with a little room to spare,
// and is not much wider than the line, so it was measured in the font the line is drawn in.
TEST_F(SampleMenuTest, ASpeechBubbleFitsItsLine) {
  for (const char* language : {"english", "chinese"}) {
    SCOPED_TRACE(language);
    ResetWorld();
    TheWorld().SetPainter(&ScreenPainter());
    GameOptions().language = language;
    // The high depth puts the ground behind the bubble, which sits at -99.
    Create<tstSampleGround>(0, 0, 1000);
    Ref<tstSampleSpeaker> speaker = Create<tstSampleSpeaker>(640, 400, 0);
    // The speaker only gives the bubble an owner; drawn, its sprite could add pixels to the counts
    // below.
    speaker->visible = false;
    Ref<objText> bubble = Create<objText>(640, 400, -99);
    bubble->dialogue[0] = "the tide brings shells at dawn";
    bubble->owner = Ref<Instance>(speaker);
    // Time for the bubble to fade in and for its 30 characters to type out.
    for (int frame = 0; frame < 80; ++frame) Frame(PointerAt(-50, -50));
    const Image shot = ReadFrame();
    EXPECT_TRUE(SaveImagePng(
        shot, (FindAssetsFolder().parent_path() / ("ui-sample-speech-" + std::string(language) + ".png"))
                  .string()));
    Box letters;
    Box shade;
    for (int y = 0; y < shot.height; ++y) {
      for (int x = 0; x < shot.width; ++x) {
        const std::uint32_t p = shot.Pixel(x, y);
        // Red is the lowest byte, then green, then blue.
        const int r = static_cast<int>(p & 0xFF), g = static_cast<int>(p >> 8 & 0xFF),
                  b = static_cast<int>(p >> 16 & 0xFF);
        // The bare ground, at 128, belongs to neither box: it is too dark for a letter and too
        // light for the shade, which comes to about 64.
        if (r > 200 && g > 200 && b > 200) letters.Add(x, y);
        // The shade darkens the grey ground to about half; the outlined style's ring is darker still.
        if (r > 30 && r < 90 && std::abs(r - g) < 8 && std::abs(r - b) < 8) shade.Add(x, y);
      }
    }
    ASSERT_FALSE(letters.Empty());
    ASSERT_FALSE(shade.Empty());
    EXPECT_LT(shade.left, letters.left);
    EXPECT_GT(shade.right, letters.right);
    EXPECT_LT(shade.top, letters.top);
    EXPECT_GT(shade.bottom, letters.bottom);
    // Both sides count together: letters from 100 to 400 in a shade from 90 to 410 leave 320 - 300
    // = 20 to spare.
    const int spare = (shade.right - shade.left) - (letters.right - letters.left);
    EXPECT_LT(spare, 40) << "the shade is far wider than its line";
  }
}

}  // namespace
