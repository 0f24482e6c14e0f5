/*
 * Bakes small sprite topics written as text into atlas pages and a bank file, then reads them back
 * with the engine's loader, so that writer and reader are held to the same format. Topic parses
 * and bakes one source; NumberSprites then gives out ids across all topics, and WriteAtlas needs
 * those numbers. LoadSpriteBank fills a registry shared by FindSprite, GetSprite and the page
 * functions, so it has to run before they are asked.
 */
#include "atlas.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/graphics/sprite.h"
#include "source_error.h"

namespace {

class AtlasTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The test name keeps tests apart that run at the same time in separate processes. The folder
    // is cleared but not created: the strip test creates it itself, and the bank tests hand
    // WriteAtlas a path that does not exist yet.
    folder_ = std::filesystem::temp_directory_path() /
              ("tillwick-atlas-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(folder_);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  static BakedTopic Topic(const std::string& name, const std::string& text) {
    static const Palette palette = Palette::Parse("k 000000\nr ff0000\ng 00ff00\n", "p.txt");
    TopicSource source;
    // The made-up file name is what a SourceError reports later, as b.sprite in the test of
    // doubled names.
    ParseSpriteText(text, name + ".sprite", palette, source);
    return BakeTopic(name, source);
  }

  std::filesystem::path folder_;
};

TEST_F(AtlasTest, TheBankRoundTripsThroughTheEngineLoader) {
  const std::vector<BakedTopic> topics = {Topic("resources", R"(
sprite sprRock origin 2 3
fps 4
mask precise
.....
.rr..
.rgk.
frame
.....
.....
...k.
sprite sprPieces
size 2 2
rect 0 0 2 2 g
frame
rect 0 0 2 2 r
frame
rect 0 0 1 1 k
frame
rect 1 1 1 1 k
frame
rect 0 0 2 1 r
tileset tsMoss blob16 sprPieces
)"),
                                          Topic("ui", R"(
sprite sprPanel
slice 1 1 1 1
mask diamond
kkk
krk
kkk
)")};
  // All topics share one range of ids, so sprPanel gets 0 although its topic comes second.
  const AtlasNumbers numbers = NumberSprites(topics);
  // Sorted names: sprPanel, sprPieces, sprRock, tsMossTiles.
  EXPECT_EQ(numbers.sprites.at("sprPanel"), 0);
  EXPECT_EQ(numbers.sprites.at("tsMossTiles"), 3);
  // The world's pictures on a page of their own, the screens' on the next.
  EXPECT_EQ(WriteAtlas(topics, numbers, folder_.string()), 2);

  ASSERT_TRUE(LoadSpriteBank(folder_.string()));
  EXPECT_EQ(SpriteCount(), 4);
  EXPECT_EQ(AtlasPageCount(), 2);
  EXPECT_EQ(AtlasPagePath(0), (folder_ / "atlas-0.png").string());
  EXPECT_EQ(GetSprite(FindSprite("sprRock")).frames[0].page, 0);
  EXPECT_EQ(GetSprite(FindSprite("tsMossTiles")).frames[1].page, 0);
  EXPECT_EQ(GetSprite(FindSprite("sprPanel")).frames[0].page, 1);
  // Each page has a white texel ringed by white for shapes.
  for (int p = 0; p < 2; ++p) {
    // The white texel sits at 1,1, so with its ring it fills columns and rows 0 to 2. The ring
    // keeps texture filtering at the texel's edge from mixing in another colour.
    ASSERT_EQ(AtlasPageWhite(p), std::pair(1, 1));
    const Image pixels = LoadPng(AtlasPagePath(p));
    for (int y = 0; y < 3; ++y) {
      for (int x = 0; x < 3; ++x) EXPECT_EQ(pixels.At(x, y), (Pixel{255, 255, 255, 255})) << x << "," << y;
    }
  }

  const SpriteInfo& rock = GetSprite(FindSprite("sprRock"));
  EXPECT_EQ(FindSprite("sprRock").index, 2);
  EXPECT_EQ(rock.width, 5);
  EXPECT_EQ(rock.height, 3);
  EXPECT_EQ(rock.originX, 2);
  EXPECT_EQ(rock.framesPerSecond, 4);
  EXPECT_EQ(rock.shape, MaskShape::Precise);
  // The opaque pixels of frame 0 span columns 1 to 3 and rows 1 to 2. The one pixel of frame 1, at
  // column 3 of row 2, lies within that, so it does not widen the box.
  EXPECT_EQ(rock.box, (Box{1, 1, 3, 2}));
  ASSERT_EQ(rock.FrameCount(), 2);
  EXPECT_EQ(rock.frames[0].width, 3);  // trimmed
  EXPECT_EQ(rock.frames[0].offsetX, 1);
  EXPECT_EQ(rock.frames[1].offsetY, 2);
  // One byte for each pixel of the untrimmed 5 by 3 sprite, row by row: 00000, 01100, 01110.
  // Trimming the picture does not shrink the mask.
  const std::vector<std::uint8_t> mask = {0, 0, 0, 0, 0, 0, 1, 1, 0, 0, 0, 1, 1, 1, 0};
  EXPECT_EQ(rock.mask, mask);

  // The trimmed frame sits on the page pixel for pixel.
  const Image page = LoadPng(AtlasPagePath(0));
  // The frame's x and y locate its trimmed part on the page, which starts at column 1, row 1 of
  // the sprite. Trimmed pixel 2,1 is thus sprite pixel 3,2, the k, and trimmed pixel 2,0 is sprite
  // pixel 3,1, a transparent dot.
  const SpriteFrame& frame = rock.frames[0];
  EXPECT_EQ(page.At(frame.x, frame.y), (Pixel{255, 0, 0, 255}));
  EXPECT_EQ(page.At(frame.x + 2, frame.y + 1), (Pixel{0, 0, 0, 255}));
  EXPECT_EQ(page.At(frame.x + 2, frame.y).a, 0);

  const SpriteInfo& panel = GetSprite(FindSprite("sprPanel"));
  EXPECT_EQ(panel.shape, MaskShape::Diamond);
  // Only the shape is kept for a diamond; the bytes belong to the precise mask.
  EXPECT_TRUE(panel.mask.empty());
  EXPECT_EQ(panel.sliceLeft + panel.sliceTop + panel.sliceRight + panel.sliceBottom, 4);

  const TilesetInfo& moss = GetTileset(FindTileset("tsMoss"));
  EXPECT_EQ(moss.autotile, AutotileKind::Blob16);
  EXPECT_EQ(moss.tileWidth, 2);
  EXPECT_EQ(moss.tiles, FindSprite("tsMossTiles"));
  // The empty tile 0 plus the 16 tiles of the blob16 layout.
  EXPECT_EQ(GetSprite(moss.tiles).FrameCount(), 17);
  EXPECT_EQ(GetSprite(moss.tiles).frames[0].width, 0);  // tile 0 is empty

  // The generated numbers agree with the bank.
  const std::string numbersText = TopicNumbers("assets/art/resources", topics[0], numbers);
  EXPECT_NE(numbersText.find("const SpriteId sprRock{2};"), std::string::npos);
  EXPECT_NE(numbersText.find("const TilesetId tsMoss{0};"), std::string::npos);
  // The header declares the id without a value, which stands only in the numbers text.
  EXPECT_NE(TopicHeader("assets/art/resources", topics[0]).find("extern const TilesetId tsMoss;"),
            std::string::npos);
}

TEST_F(AtlasTest, APngStripStandsInForDrawnFrames) {
  std::filesystem::create_directories(folder_);
  // Six columns in three frames make each frame 2 by 2. Strip pixel 5,1 therefore lands in frame 2
  // at 1,1, and its alpha of 128 must survive.
  Image strip(6, 2);
  strip.At(0, 0) = {255, 0, 0, 255};
  strip.At(5, 1) = {0, 255, 0, 128};
  SavePng(strip, (folder_ / "strip.png").string());
  const Palette palette = Palette::Parse("k 000000\n", "p.txt");
  TopicSource topic;
  // This file is never written; its path only tells the parser in which folder to look for
  // strip.png.
  const std::string file = (folder_ / "a.sprite").string();
  ParseSpriteText("sprite sprStrip origin 1 1\nimage strip.png frames 3\noutline k\n", file, palette, topic);
  const SpriteSource& sprite = topic.sprites[0];
  EXPECT_EQ(sprite.width, 2);
  EXPECT_EQ(sprite.height, 2);
  ASSERT_EQ(sprite.FrameCount(), 3);
  EXPECT_EQ(sprite.frames[0].At(0, 0), (Pixel{255, 0, 0, 255}));
  EXPECT_EQ(sprite.frames[0].At(1, 0), (Pixel{0, 0, 0, 255}));  // edits reach every frame of the strip
  EXPECT_EQ(sprite.frames[2].At(1, 1), (Pixel{0, 255, 0, 128}));
  // Six columns cannot be split evenly into four frames.
  EXPECT_THROW(ParseSpriteText("sprite sprOdd\nimage strip.png frames 4\n", file, palette, topic),
               SourceError);
}

TEST_F(AtlasTest, ANameInTwoTopicsIsAFault) {
  const std::vector<BakedTopic> topics = {Topic("a", "sprite sprRock\nr\n"),
                                          Topic("b", "\nsprite sprRock\nr\n")};
  try {
    NumberSprites(topics);
    ADD_FAILURE() << "no fault found";
  } catch (const SourceError& error) {
    EXPECT_EQ(error.File(), "b.sprite");
    EXPECT_EQ(error.Line(), 2);
    EXPECT_NE(std::string(error.what()).find("defined already at a.sprite:1"), std::string::npos);
  }
}

TEST_F(AtlasTest, ADamagedBankLeavesTheRegistryEmpty) {
  const std::vector<BakedTopic> topics = {Topic("a", "sprite sprRock\nmask precise\nrr\n")};
  WriteAtlas(topics, NumberSprites(topics), folder_.string());
  const auto bank = folder_ / kBankFile;
  // The block closes the reading stream before the bank is rewritten below.
  std::string text;
  {
    std::ifstream in(bank);
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  // A good load first fills the registry, so the zero counts after the first breakage show that a
  // failed load also drops what was there before.
  ASSERT_TRUE(LoadSpriteBank(folder_.string()));
  // Three of the texts differ from the good bank in one place. The replace counts on finding
  // "frame 0", seven characters long; if the bank format lost that text, find would return npos
  // and replace would throw.
  const std::string breakages[] = {
      text.substr(0, text.size() - 3),                                // the mask cut short
      text + "page ../../etc/passwd\n",                               // a page outside the folder
      std::string(text).replace(text.find("frame 0"), 7, "frame 9"),  // a frame on no page
      "tillwick sprites 9\n",
  };
  for (const std::string& broken : breakages) {
    SCOPED_TRACE(broken);
    std::ofstream(bank, std::ios::trunc) << broken;
    EXPECT_FALSE(LoadSpriteBank(folder_.string()));
    EXPECT_EQ(SpriteCount(), 0);
    EXPECT_EQ(AtlasPageCount(), 0);
  }
  std::filesystem::remove(bank);
  EXPECT_FALSE(LoadSpriteBank(folder_.string()));
}

}  // namespace
