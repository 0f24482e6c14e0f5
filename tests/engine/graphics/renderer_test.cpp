#include <cstdio>
#include <filesystem>

#include "engine/base/log.h"
#include "engine/graphics/render_fixture.h"
#include "engine/graphics/sprite_image.h"

namespace {

struct BlendCase {
  const char* name;
  BlendMode mode;
  Color destination;
  Color source;
  double alpha;
  Color expected;
};

TEST_F(RenderTest, BlendModesMixAsNamed) {
  const BlendCase cases[] = {
      {"normal mixes by alpha", BlendMode::Normal, {0, 0, 200}, {200, 0, 0}, 0.5, {100, 0, 100}},
      {"add adds the weighted source", BlendMode::Add, {100, 100, 100}, {100, 200, 0}, 0.5, {150, 200, 100}},
      {"subtract takes it away", BlendMode::Subtract, {100, 100, 100}, {100, 200, 0}, 0.5, {50, 0, 100}},
      {"max keeps the lighter", BlendMode::Max, {100, 50, 200}, {150, 20, 10}, 1, {150, 50, 200}},
      {"multiply scales the destination",
       BlendMode::Multiply,
       {200, 100, 50},
       {128, 255, 0},
       1,
       {100, 100, 0}},
      {"copy writes alpha too", BlendMode::Copy, {10, 10, 10}, {50, 60, 70}, 0.2, {50, 60, 70}},
  };
  for (const BlendCase& c : cases) {
    const SurfaceId surface = Canvas(4, 4, c.destination);
    SetBlendMode(c.mode);
    SetColor(c.source);
    SetAlpha(c.alpha);
    DrawRectangle(0, 0, 3, 3);
    PopTarget();
    SetBlendMode(BlendMode::Normal);
    const std::uint32_t pixel = SurfaceGetPixel(surface, 1, 1);
    const Color got = Color::FromNumber(pixel & 0xffffff);
    EXPECT_NEAR(got.r, c.expected.r, 1) << c.name;
    EXPECT_NEAR(got.g, c.expected.g, 1) << c.name;
    EXPECT_NEAR(got.b, c.expected.b, 1) << c.name;
    if (c.mode == BlendMode::Copy) {
      EXPECT_NEAR(pixel >> 24, 51, 1) << c.name;
    }
  }
}

TEST_F(RenderTest, ClipAndChannelMaskLimitWhatIsWritten) {
  const SurfaceId surface = Canvas(16, 16);
  SetClip(Box{4, 2, 7, 9});
  SetColor(colors::kWhite);
  DrawRectangle(0, 0, 15, 15);
  SetClip(std::nullopt);
  SetColorWriteMask(false, true, false, false);
  SetColor(colors::kLime);
  DrawRectangle(12, 12, 15, 15);
  SetColorWriteMask(true, true, true, true);
  PopTarget();
  EXPECT_EQ(SurfaceGetPixel(surface, 4, 2), Rgba(colors::kWhite));
  EXPECT_EQ(SurfaceGetPixel(surface, 7, 9), Rgba(colors::kWhite));
  EXPECT_EQ(SurfaceGetPixel(surface, 3, 2), Rgba(colors::kBlack));
  EXPECT_EQ(SurfaceGetPixel(surface, 8, 5), Rgba(colors::kBlack));
  EXPECT_EQ(SurfaceGetPixel(surface, 4, 10), Rgba(colors::kBlack));
  EXPECT_EQ(SurfaceGetPixel(surface, 13, 13), Rgba(colors::kLime));
}

TEST_F(RenderTest, RectanglesIncludeBothCornersAndOutlinesOnlyTheEdge) {
  const SurfaceId surface = Canvas(16, 16);
  DrawRectangle(2, 2, 5, 5);
  DrawRectangle(8, 8, 12, 12, true);
  PopTarget();
  EXPECT_EQ(SurfaceGetPixel(surface, 5, 5), Rgba(colors::kWhite));
  EXPECT_EQ(SurfaceGetPixel(surface, 6, 5), Rgba(colors::kBlack));
  EXPECT_EQ(SurfaceGetPixel(surface, 8, 10), Rgba(colors::kWhite));
  EXPECT_EQ(SurfaceGetPixel(surface, 12, 12), Rgba(colors::kWhite));
  EXPECT_EQ(SurfaceGetPixel(surface, 10, 10), Rgba(colors::kBlack));
  EXPECT_EQ(SurfaceGetPixel(surface, 13, 12), Rgba(colors::kBlack));
}

TEST_F(RenderTest, NineSliceKeepsBordersAndStretchesTheMiddle) {
  // A 6x6 panel: a 2-pixel red border around a blue middle.
  Paint(0, 0, 6, 6, colors::kRed);
  Paint(2, 2, 2, 2, colors::kBlue);
  UsePage();
  SpriteInfo info{.name = "panel", .width = 6, .height = 6};
  info.frames.push_back({kPage, 0, 0, 6, 6});
  info.sliceLeft = info.sliceTop = info.sliceRight = info.sliceBottom = 2;
  const SpriteId panel = AddSprite(info);
  const SurfaceId surface = Canvas(32, 32);
  DrawSpriteNineSlice(panel, 0, 1, 1, 20, 12);
  // Smaller than its borders: they share the room.
  DrawSpriteNineSlice(panel, 0, 24, 24, 2, 2);
  PopTarget();
  EXPECT_EQ(SurfaceGetPixel(surface, 2, 2), Rgba(colors::kRed));
  EXPECT_EQ(SurfaceGetPixel(surface, 3, 3), Rgba(colors::kBlue));
  EXPECT_EQ(SurfaceGetPixel(surface, 18, 10), Rgba(colors::kBlue));
  EXPECT_EQ(SurfaceGetPixel(surface, 19, 10), Rgba(colors::kRed));
  EXPECT_EQ(SurfaceGetPixel(surface, 20, 12), Rgba(colors::kRed));
  EXPECT_EQ(SurfaceGetPixel(surface, 21, 12), Rgba(colors::kBlack));
  EXPECT_EQ(SurfaceGetPixel(surface, 25, 25), Rgba(colors::kRed));
  EXPECT_EQ(SurfaceGetPixel(surface, 26, 26), Rgba(colors::kBlack));
}

TEST_F(RenderTest, TilingRepeatsFromTheAnchorAndStopsAtTheEdge) {
  Paint(0, 0, 4, 4, colors::kBlue);
  Paint(0, 0, 1, 1, colors::kYellow);
  UsePage();
  const SpriteId tile = Sprite("tile", 0, 0, 4, 4, 2, 2);
  const SurfaceId surface = Canvas(16, 16);
  DrawSpriteTiled(tile, 0, 1, 1, 10, 6);
  PopTarget();
  for (const int x : {1, 5, 9}) EXPECT_EQ(SurfaceGetPixel(surface, x, 5), Rgba(colors::kYellow)) << x;
  EXPECT_EQ(SurfaceGetPixel(surface, 10, 6), Rgba(colors::kBlue));
  EXPECT_EQ(SurfaceGetPixel(surface, 11, 6), Rgba(colors::kBlack));
  EXPECT_EQ(SurfaceGetPixel(surface, 10, 7), Rgba(colors::kBlack));

  // A rectangle of a billion pixels each way visits only the copies in sight.
  const SurfaceId floor = Canvas(16, 16);
  DrawSpriteTiled(tile, 0, -1e9, -1e9, 2e9, 2e9);
  PopTarget();
  EXPECT_EQ(SurfaceGetPixel(floor, 0, 0), Rgba(colors::kYellow));
  EXPECT_EQ(SurfaceGetPixel(floor, 15, 15), Rgba(colors::kBlue));
}

TEST_F(RenderTest, SpritesTurnAboutTheirOriginMirrorAndGoFlat) {
  // A 4x2 bar, red on its left half, green on its right.
  Paint(0, 0, 2, 2, colors::kRed);
  Paint(2, 0, 2, 2, colors::kLime);
  Paint(8, 0, 4, 4, colors::kRed, 0);
  Paint(9, 1, 2, 2, colors::kBlue);
  UsePage();
  const SpriteId bar = Sprite("bar", 0, 0, 4, 2);
  const SpriteId dot = Sprite("dot", 8, 0, 4, 4);
  const SurfaceId surface = Canvas(16, 16);
  DrawSpriteExt(bar, 0, 8, 8, 1, 1, 90, colors::kWhite, 1);   // now points up from (8, 8)
  DrawSpriteExt(bar, 0, 8, 12, -1, 1, 0, colors::kWhite, 1);  // mirrored to the left of x 8
  SetFlatColor(colors::kYellow);
  DrawSprite(dot, 0, 0, 0);
  SetFlatColor(std::nullopt);
  PopTarget();
  EXPECT_EQ(SurfaceGetPixel(surface, 8, 7), Rgba(colors::kRed));
  EXPECT_EQ(SurfaceGetPixel(surface, 8, 4), Rgba(colors::kLime));
  EXPECT_EQ(SurfaceGetPixel(surface, 7, 12), Rgba(colors::kRed));
  EXPECT_EQ(SurfaceGetPixel(surface, 4, 12), Rgba(colors::kLime));
  EXPECT_EQ(SurfaceGetPixel(surface, 1, 1), Rgba(colors::kYellow));
  EXPECT_EQ(SurfaceGetPixel(surface, 0, 0), Rgba(colors::kBlack));
}

TEST_F(RenderTest, TrimmedFramesKeepTheirPlace) {
  // A 6x6 sprite whose only solid pixels, cut out to a 2x2 frame, sit at (3, 1).
  Paint(0, 0, 2, 2, colors::kAqua);
  UsePage();
  SpriteInfo info{.name = "trimmed", .width = 6, .height = 6, .originX = 3, .originY = 3};
  info.frames.push_back({kPage, 0, 0, 2, 2, 3, 1});
  const SpriteId sprite = AddSprite(info);
  const SurfaceId surface = Canvas(16, 16);
  DrawSprite(sprite, 0, 5, 5);
  DrawSpriteStretched(sprite, 0, 0, 10, 12, 6);  // twice as wide
  DrawSpritePart(sprite, 0, 4, 0, 2, 6, 12, 0);  // the right column of the solid part
  PopTarget();
  EXPECT_EQ(SurfaceGetPixel(surface, 5, 3), Rgba(colors::kAqua));
  EXPECT_EQ(SurfaceGetPixel(surface, 6, 4), Rgba(colors::kAqua));
  EXPECT_EQ(SurfaceGetPixel(surface, 4, 3), Rgba(colors::kBlack));
  EXPECT_EQ(SurfaceGetPixel(surface, 6, 11), Rgba(colors::kAqua));
  EXPECT_EQ(SurfaceGetPixel(surface, 9, 12), Rgba(colors::kAqua));
  EXPECT_EQ(SurfaceGetPixel(surface, 5, 11), Rgba(colors::kBlack));
  EXPECT_EQ(SurfaceGetPixel(surface, 12, 1), Rgba(colors::kAqua));
  EXPECT_EQ(SurfaceGetPixel(surface, 13, 1), Rgba(colors::kBlack));

  // Corners given for the whole sprite, twice its size: the solid part lands at (6, 2)-(10, 6).
  const SurfaceId corners = Canvas(16, 16);
  DrawSpriteCorners(sprite, 0, {{{0, 0}}, {{12, 0}}, {{12, 12}}, {{0, 12}}});
  PopTarget();
  EXPECT_EQ(SurfaceGetPixel(corners, 6, 2), Rgba(colors::kAqua));
  EXPECT_EQ(SurfaceGetPixel(corners, 9, 5), Rgba(colors::kAqua));
  EXPECT_EQ(SurfaceGetPixel(corners, 5, 2), Rgba(colors::kBlack));
  EXPECT_EQ(SurfaceGetPixel(corners, 10, 5), Rgba(colors::kBlack));
}

TEST_F(RenderTest, TilemapsDrawTheirCellsAndSkipEmptyOnes) {
  Paint(4, 0, 4, 4, colors::kRed);
  Paint(8, 0, 4, 4, colors::kLime);
  UsePage();
  const TilesetId tileset = AddTileset({"ground", 4, 4, TileStrip("tiles", 3)});
  const std::uint16_t cells[] = {1, 0, 2, 2, 1, 0};
  const SurfaceId surface = Canvas(16, 16);
  DrawTiles(tileset, cells, 3, 2, 2);
  PopTarget();
  EXPECT_EQ(SurfaceGetPixel(surface, 2, 2), Rgba(colors::kRed));
  EXPECT_EQ(SurfaceGetPixel(surface, 7, 2), Rgba(colors::kBlack));
  EXPECT_EQ(SurfaceGetPixel(surface, 11, 5), Rgba(colors::kLime));
  EXPECT_EQ(SurfaceGetPixel(surface, 3, 7), Rgba(colors::kLime));
  EXPECT_EQ(SurfaceGetPixel(surface, 11, 7), Rgba(colors::kBlack));
}

TEST_F(RenderTest, OpaqueTilesHideTheCopiesOfABackgroundUnderThem) {
  Paint(4, 0, 8, 4, colors::kRed);
  Paint(11, 3, 1, 1, colors::kRed, 0);
  Paint(0, 4, 4, 4, colors::kBlue);
  UsePage();
  const SpriteId tiles = TileStrip("tiles", 3);
  const TilesetId tileset = AddTileset({"ground", 4, 4, tiles});
  const SpriteId sea = Sprite("sea", 0, 4, 4, 4);
  SpriteInfo trimmed{.name = "trimmed", .width = 5, .height = 4};
  trimmed.frames.push_back({kPage, 4, 0, 4, 4});
  EXPECT_TRUE(SpriteFrameOpaque(tiles, 1));
  EXPECT_FALSE(SpriteFrameOpaque(tiles, 2)) << "one clear pixel";
  EXPECT_FALSE(SpriteFrameOpaque(AddSprite(trimmed), 0)) << "a trimmed margin is clear";

  // Row 0: opaque, one clear pixel, empty, opaque; row 1 opaque throughout.
  const std::uint16_t cells[] = {1, 2, 0, 1, 1, 1, 1, 1};
  const auto draw = [&](bool hiding) {
    const SurfaceId surface = Canvas(16, 16);
    TileCover cover;
    if (hiding) {
      cover.Add(tileset, cells, 4, 0, 0);
      // A map off the grid of the first hides nothing.
      const std::uint16_t shifted[] = {1, 1, 1, 1};
      cover.Add(tileset, shifted, 4, 2, 8);
      struct Case {
        double left, top, right, bottom;
        bool hidden;
      };
      for (const Case c : {Case{0, 0, 4, 4, true}, Case{0, 0, 8, 4, false}, Case{12, 0, 16, 8, true},
                           Case{8, 0, 12, 4, false}, Case{0, 8, 4, 12, false}, Case{-8, 4, 4, 8, true}}) {
        EXPECT_EQ(cover.Hides(c.left, c.top, c.right, c.bottom), c.hidden) << c.left << " " << c.top;
      }
    }
    DrawSpriteTiled(sea, 0, 0, 0, 16, 16, colors::kWhite, 1, &cover);
    DrawTiles(tileset, cells, 4, 0, 0);
    PopTarget();
    return surface;
  };
  const SurfaceId hidden = draw(true);
  const SurfaceId whole = draw(false);
  EXPECT_EQ(SurfaceGetPixel(hidden, 7, 3), Rgba(colors::kBlue)) << "the sea shows through the clear pixel";
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x)
      ASSERT_EQ(SurfaceGetPixel(hidden, x, y), SurfaceGetPixel(whole, x, y)) << x << "," << y;
  }
}

// A stack of tile maps drawn together gives the pixels of its maps drawn one by one, though its opaque
// ground comes from pictures of its blocks kept between frames: after any change of a cell, of a map's
// tile set or of the atlas page, the next frame shows it.
TEST_F(RenderTest, TileMapStacksGiveTheirMapsPixelsAndFollowEveryChange) {
  Paint(4, 0, 4, 4, colors::kRed);
  Paint(8, 0, 4, 4, colors::kLime);
  Paint(11, 3, 1, 1, colors::kLime, 0);
  Paint(12, 0, 2, 2, colors::kBlue, 128);
  Paint(16, 0, 4, 4, colors::kYellow);
  UsePage();
  // 1 and 4 opaque, 2 with one clear texel, 3 a see-through detail in a corner.
  const TilesetId ground = AddTileset({"ground", 4, 4, TileStrip("tiles", 5)});
  // The same tiles, numbered the other way round.
  SpriteInfo reversed{.name = "reversed", .width = 4, .height = 4};
  for (int i = 0; i < 5; ++i) reversed.frames.push_back({kPage, i ? (5 - i) * 4 : 0, 0, 4, 4});
  const TilesetId other = AddTileset({"other", 4, 4, AddSprite(reversed)});
  // Wider than a block of cells (48 of these) and ending inside the second; the view, four times
  // magnified, shows the last columns of the first block and the first of the second.
  constexpr int kColumns = 60, kRows = 3;
  std::vector<std::uint16_t> floor(kColumns * kRows), detail(kColumns * kRows);
  for (int i = 0; i < kColumns * kRows; ++i) {
    floor[i] = i % 7 == 3 ? 0 : i % 5 == 1 ? 2 : 1;
    detail[i] = i % 3 == 0 ? 3 : 0;
  }
  TilesetId detailTiles = ground;
  const auto picture = [&](bool stacked) {
    BeginFrame();
    SetView(180, 0, 16, 16, 0);
    ClearTarget(colors::kBlack, 1);
    if (stacked) {
      const TileMapView maps[] = {{ground, floor, kColumns, 0, 0}, {detailTiles, detail, kColumns, 0, 0}};
      DrawTileMaps(maps);
    } else {
      DrawTiles(ground, floor, kColumns, 0, 0);
      DrawTiles(detailTiles, detail, kColumns, 0, 0);
    }
    EndFrame();
    return ReadFrame().rgba;
  };
  const auto drawn = picture(false);
  const int surfaces = HeldByRenderer().surfaces;
  EXPECT_TRUE(picture(true) == drawn);
  EXPECT_EQ(HeldByRenderer().surfaces, surfaces + 1) << "the blocks' pictures share one surface";

  struct Change {
    const char* name;
    std::vector<std::uint16_t>& map;
    int column, row, tile;
  };
  const Change changes[] = {
      {"an opaque cell emptied", floor, 46, 0, 0},     {"an empty cell filled", floor, 45, 0, 4},
      {"a holey tile made opaque", floor, 47, 1, 1},   {"a detail laid on opaque ground", detail, 48, 1, 3},
      {"the detail taken up again", detail, 48, 1, 0}, {"a cell of the second block", floor, 48, 2, 4},
  };
  for (const Change& change : changes) {
    change.map[change.row * kColumns + change.column] = static_cast<std::uint16_t>(change.tile);
    EXPECT_TRUE(picture(true) == picture(false)) << change.name;
  }
  detailTiles = other;
  EXPECT_TRUE(picture(true) == picture(false)) << "a map drawn with another tile set";
  Paint(4, 0, 4, 4, colors::kAqua);
  UsePage();
  const auto repainted = picture(true);
  EXPECT_TRUE(repainted == picture(false)) << "the atlas page given anew";
  EXPECT_EQ(repainted[(20 * 64 + 40) * 4 + 2], colors::kAqua.b) << "the floor at (47, 1) shows the new page";
}

TEST_F(RenderTest, RunsOfOnePageAreOneDrawCall) {
  Paint(0, 0, 4, 4, colors::kRed);
  UsePage();
  SetAtlasPageImage(1, page);
  const SpriteId first = Sprite("first", 0, 0, 4, 4);
  SpriteInfo other{.name = "second", .width = 4, .height = 4};
  other.frames.push_back({1, 0, 0, 4, 4});
  const SpriteId second = AddSprite(other);
  BeginFrame();
  for (int i = 0; i < 200; ++i) DrawSprite(first, 0, i % 60, i / 60);
  BeginGui();
  EXPECT_EQ(DrawCallCount(), 2);  // the sprites, then the application surface into the window
  BeginFrame();
  for (int i = 0; i < 10; ++i) DrawSprite(i % 2 ? first : second, 0, i, 0);
  SetBlendMode(BlendMode::Add);
  DrawSprite(first, 0, 0, 0);
  SetBlendMode(BlendMode::Normal);
  BeginGui();
  EXPECT_EQ(DrawCallCount(), 12);
  EndFrame();
}

// One crowded frame swells the batches and the vertex buffer; once the frames after it need far less,
// the storage goes back within a few seconds, and what the usual frame needs is kept.
TEST_F(RenderTest, StorageThatACrowdedFrameSwelledGoesBack) {
  Paint(0, 0, 4, 4, colors::kRed);
  UsePage();
  const SpriteId sprite = Sprite("dot", 0, 0, 4, 4);
  const auto frame = [&](int sprites) {
    BeginFrame();
    for (int i = 0; i < sprites; ++i) DrawSprite(sprite, 0, i % 60, (i / 60) % 60);
    BeginGui();
    EndFrame();
  };
  frame(100);
  const double usual = HeldByRenderer().vertexMegabytes;
  frame(100000);
  const double crowded = HeldByRenderer().vertexMegabytes;
  EXPECT_GT(crowded, usual + 10);
  for (int i = 0; i < 600; ++i) frame(100);
  EXPECT_LE(HeldByRenderer().vertexMegabytes, usual + 0.01);
}

// A frame that draws a whole island draws mostly off the target: only what reaches the target is kept,
// so such a frame swells no storage, and a sprite over the edge still shows its part.
TEST_F(RenderTest, DrawsWhollyOffTheTargetAreNotKept) {
  Paint(0, 0, 4, 4, colors::kRed);
  UsePage();
  const SpriteId sprite = Sprite("dot", 0, 0, 4, 4);
  BeginFrame();
  DrawSprite(sprite, 0, 0, 0);
  BeginGui();
  EndFrame();
  const double usual = HeldByRenderer().vertexMegabytes;
  BeginFrame();
  for (int i = 0; i < 100000; ++i) {
    const int side = i % 4, step = i / 4 % 200;
    DrawSprite(sprite, 0,
               side == 0   ? -4 - step
               : side == 1 ? 64 + step
                           : step - 100,
               side == 2   ? -4 - step
               : side == 3 ? 64 + step
                           : step - 100);
  }
  DrawSprite(sprite, 0, 62, -2);
  // A shape over the edge keeps what reaches the target: a band of squares across its left edge.
  std::vector<Vertex> band;
  for (int x = -40; x < 8; x += 4) {
    for (const auto& [dx, dy] : {std::pair{0, 0}, {4, 0}, {4, 4}, {0, 0}, {4, 4}, {0, 4}}) {
      band.push_back({.x = double(x + dx), .y = double(20 + dy), .color = colors::kBlue});
    }
  }
  DrawPrimitive(Primitive::Triangles, band);
  BeginGui();
  EndFrame();
  EXPECT_LE(HeldByRenderer().vertexMegabytes, usual + 0.01);
  EXPECT_EQ(DrawCallCount(), 3);  // the sprites, the band, then the picture into the window
  EXPECT_EQ(SurfaceGetPixel(ApplicationSurface(), 63, 1), 0xff0000ffu);
  EXPECT_EQ(SurfaceGetPixel(ApplicationSurface(), 61, 1) >> 24, 0u);
  for (int x = 0; x < 8; ++x) EXPECT_EQ(SurfaceGetPixel(ApplicationSurface(), x, 22), 0xffff0000u) << x;
  EXPECT_EQ(SurfaceGetPixel(ApplicationSurface(), 8, 22) >> 24, 0u);
}

// A surface knows the cells drawn on since it was last cleared whole, so that what is laid over
// another surface need cover only those; a clear of part of it or through some channels counts as drawing.
TEST_F(RenderTest, ASurfaceKnowsThePartsDrawnSinceItsLastClear) {
  using Parts = std::vector<Box>;
  const SurfaceId surface = Canvas(100, 70);
  EXPECT_EQ(SurfaceDrawnParts(surface), Parts{});
  SetColor(colors::kWhite);
  DrawRectangle(40, 40, 45, 45);
  DrawRectangle(36, 2, 60, 4);    // the same column of cells, a row above: one part
  DrawRectangle(97, 66, 98, 68);  // the last cells are cut short at the surface's edge
  PopTarget();
  EXPECT_EQ(SurfaceDrawnParts(surface), (Parts{{32, 0, 63, 63}, {96, 64, 99, 69}}));
  EXPECT_EQ(SurfaceGetPixel(surface, 70, 20), Rgba(colors::kBlack));

  PushTarget(surface);
  ClearTarget(colors::kBlack, 1);
  SetClip(Box{0, 40, 10, 50});
  ClearTarget(colors::kRed, 1);
  SetClip(std::nullopt);
  PopTarget();
  EXPECT_EQ(SurfaceDrawnParts(surface), (Parts{{0, 32, 31, 63}}));

  PushTarget(surface);
  SetColorWriteMask(true, true, true, false);
  ClearTarget(colors::kBlack, 1);
  SetColorWriteMask(true, true, true, true);
  PopTarget();
  EXPECT_EQ(SurfaceDrawnParts(surface), (Parts{{0, 0, 99, 69}}));
  EXPECT_EQ(SurfaceDrawnParts(CreateSurface(8, 8)), Parts{});
}

// Smooth sampling blends neighbouring texels wherever a pixel falls between them, and gives each
// texel as it is where the picture lies texel for pixel at whole pixels.
TEST_F(RenderTest, SmoothSamplingBlendsOnlyBetweenTexels) {
  const SurfaceId stripes = Canvas(2, 1);
  SetColor(colors::kWhite);
  DrawRectangle(1, 0, 1, 0);
  PopTarget();
  struct Case {
    const char* name;
    double x, scale;
    int pixel;
    std::uint32_t first, red;  // the red of pixel 0 and of the pixel named, within one
  };
  for (const Case& c : {Case{"texel for pixel", 0, 1, 1, 0, 255}, Case{"half a pixel on", 0.5, 1, 1, 0, 128},
                        Case{"stretched", 0, 4, 2, 0, 32}}) {
    const SurfaceId canvas = Canvas(8, 1);
    SetTextureFilter(true);
    DrawSurfaceExt(stripes, c.x, 0, c.scale, 1, 0, colors::kWhite, 1);
    SetTextureFilter(false);
    PopTarget();
    EXPECT_NEAR(SurfaceGetPixel(canvas, 0, 0) & 0xff, c.first, 1) << c.name;
    EXPECT_NEAR(SurfaceGetPixel(canvas, c.pixel, 0) & 0xff, c.red, 1) << c.name;
  }
}

// Draws that nothing drawn in between overlaps join an earlier batch of their page and blend, so pages
// and glows taking turns over a picture cost a few draw calls; what overlaps keeps its order, so the
// picture is the one drawn a call at a time.
TEST_F(RenderTest, DrawsApartShareBatchesAcrossPagesAndBlends) {
  Paint(0, 0, 4, 4, colors::kRed, 200);
  UsePage();
  Image other = page;
  for (std::size_t i = 0; i < other.rgba.size(); i += 4) other.rgba[i + 1] = 180;
  SetAtlasPageImage(1, other);
  const SpriteId first = Sprite("first", 0, 0, 4, 4);
  SpriteInfo info{.name = "second", .width = 4, .height = 4};
  info.frames.push_back({1, 0, 0, 4, 4});
  const SpriteId second = AddSprite(info);
  ASSERT_TRUE(StartHeadlessRenderer(256, 256));
  SetApplicationSurfaceSize(256, 256);
  SetGuiSize(256, 256);
  const auto scene = [&](bool callByCall) {
    const auto next = [&] {
      if (callByCall) SetClip(std::nullopt);
    };
    BeginFrame();
    ClearTarget(colors::kTeal, 1);
    SetView(0, 0, 256, 256, 0);
    for (int group = 0; group < 5; ++group) {
      const double x = 40.0 * group;
      DrawSprite(first, 0, x, 8), next();
      DrawSprite(second, 0, x, 40), next();
      SetBlendMode(BlendMode::Add);
      DrawSpriteExt(first, 0, x + 2, 10, 1, 1, 0, colors::kWhite, 0.5), next();
      SetBlendMode(BlendMode::Normal);
      DrawSprite(second, 0, x + 1, 9), next();
    }
    BeginGui();
    const int calls = DrawCallCount();
    EndFrame();
    return std::pair{calls, ReadFrame()};
  };
  const auto [calls, grouped] = scene(false);
  const auto [oneByOne, inTurn] = scene(true);
  EXPECT_EQ(oneByOne, 21);
  // Both pages, the glows, the sprites over the glows, then the frame into the window.
  EXPECT_EQ(calls, 5);
  EXPECT_NE(inTurn.Pixel(43, 10), Rgba(colors::kTeal));
  EXPECT_EQ(grouped.rgba, inTurn.rgba);
}

// Frames opaque in every texel, drawn at full alpha with the normal blend, go without blending; what
// they leave on the target is what blending them would. A frame with a clear texel, or one whose turned
// or mirrored edges reach the clear texels beside it on the page, stays blended.
TEST_F(RenderTest, OpaqueFramesDrawnUnblendedLeaveTheBlendedPixels) {
  Paint(0, 0, 4, 4, colors::kRed);
  Paint(8, 0, 4, 4, colors::kBlue);
  Paint(11, 3, 1, 1, colors::kBlue, 0);
  UsePage();
  const SpriteId solid = Sprite("solid", 0, 0, 4, 4);
  const SpriteId holed = Sprite("holed", 8, 0, 4, 4);
  const auto scene = [&](bool blendedByShader) {
    BeginFrame();
    ClearTarget(colors::kTeal, 1);
    SetView(0, 0, 64, 64, 0);
    // A shader of the caller's keeps every draw blended, with the plain sprite shader's sums.
    if (blendedByShader) SetShader(FindShader("plain"));
    for (int row = 0; row < 3; ++row) {
      for (int column = 0; column < 4; ++column) DrawSprite(solid, 0, 2 + 4 * column, 2 + 4 * row);
    }
    DrawSpriteExt(solid, 0, 30.5, 2.5, -1, 1, 0, colors::kWhite, 1);
    DrawSpriteExt(solid, 0, 30.5, 10.5, 1, -1, 0, colors::kWhite, 1);
    DrawSpriteExt(solid, 0, 44, 10, 2.5, 1.75, 30, colors::kWhite, 1);
    DrawSpriteExt(solid, 0, 4.25, 30.5, 3.5, 2, 0, colors::kWhite, 1);
    DrawSpriteExt(solid, 0, 24, 30, 2, 2, 0, colors::kWhite, 0.5);
    DrawSpriteExt(holed, 0, 40, 30, 3, 3, 0, colors::kWhite, 1);
    ResetShader();
    BeginGui();
    EndFrame();
    return ReadFrame();
  };
  const Image blended = scene(true);
  const Image drawn = scene(false);
  EXPECT_EQ(drawn.Pixel(44, 34), Rgba(colors::kBlue));
  EXPECT_EQ(drawn.Pixel(50, 40), Rgba(colors::kTeal));  // the holed frame's clear texel
  EXPECT_EQ(drawn.rgba, blended.rgba);
}

// Shapes and pies among the sprites of a page with a white texel go in the sprites' draw calls, and look
// as they do on a white texture of their own.
TEST_F(RenderTest, ShapesAndPiesJoinThePageTheyAreDrawnAmong) {
  Paint(0, 0, 4, 4, colors::kRed);
  Paint(61, 61, 3, 3, colors::kWhite);
  const int without = AddAtlasPage("painted");
  const int withWhite = AddAtlasPage("painted", std::pair{62, 62});
  // Shapes among the sprites of the page without one are drawn on a white texture of their own.
  ASSERT_FALSE(AtlasPageWhite(0));
  SetAtlasPageImage(withWhite, page);
  SetAtlasPageImage(without, page);
  const auto scene = [](int onPage) {
    SpriteInfo info{.name = "mark" + std::to_string(onPage), .width = 4, .height = 4};
    info.frames.push_back({onPage, 0, 0, 4, 4});
    const SpriteId mark = AddSprite(info);
    BeginFrame();
    ClearTarget(colors::kTeal, 1);
    SetView(0, 0, 64, 64, 0);
    for (int i = 0; i < 4; ++i) {
      DrawSprite(mark, 0, 4 + 14 * i, 4);
      SetColor(colors::kYellow);
      DrawRectangle(2 + 14 * i, 12, 9 + 14 * i, 14);
      DrawPie(7 + 14 * i, 24, 6, 90, -80.0 * (i + 1));
      SetAlpha(0.5);
      DrawCircle(7 + 14 * i, 40, 5);
      SetAlpha(1);
      SetColor(colors::kWhite);
    }
    // A silhouette, and a pie that keeps its look under the flat colour.
    SetFlatColor(colors::kLime);
    DrawSpriteExt(mark, 0, 40, 50, 2, 2, 0, colors::kWhite, 0.5);
    DrawPie(32, 54, 7, 0, 270);
    SetFlatColor(std::nullopt);
    BeginGui();
    const int calls = DrawCallCount();
    EndFrame();
    return std::pair{calls, ReadFrame()};
  };
  const auto [apart, alone] = scene(without);
  const auto [together, joined] = scene(withWhite);
  // The page's plain draws, its pies and silhouette for the full sprite shader, then the frame into the
  // window; without a white texel on the page the rounds take turns between the page and the white
  // texture, the pies apart from the plain shapes.
  EXPECT_EQ(together, 3);
  EXPECT_EQ(apart, 11);
  EXPECT_EQ(joined.rgba, alone.rgba);
}

// A plain sprite drawn over a silhouette can only join the silhouette's batch, and keeps its own colours
// there: the batch is then drawn by the full sprite shader, not the one for flat colours alone.
TEST_F(RenderTest, APlainSpriteInASilhouettesBatchKeepsItsColours) {
  Paint(0, 0, 4, 4, colors::kRed);
  Paint(1, 1, 2, 2, colors::kBlue);
  UsePage();
  const SpriteId mark = Sprite("mark", 0, 0, 4, 4);
  BeginFrame();
  const SurfaceId surface = Canvas(16, 16, colors::kTeal);
  SetFlatColor(colors::kLime);
  DrawSprite(mark, 0, 2, 2);
  SetFlatColor(std::nullopt);
  DrawSprite(mark, 0, 4, 4);
  PopTarget();
  EXPECT_EQ(DrawCallCount(), 1);
  EXPECT_EQ(SurfaceGetPixel(surface, 2, 2), Rgba(colors::kLime));
  EXPECT_EQ(SurfaceGetPixel(surface, 3, 3), Rgba(colors::kLime));
  EXPECT_EQ(SurfaceGetPixel(surface, 4, 4), Rgba(colors::kRed));
  EXPECT_EQ(SurfaceGetPixel(surface, 5, 5), Rgba(colors::kBlue));
  EXPECT_EQ(SurfaceGetPixel(surface, 7, 7), Rgba(colors::kRed));
  EXPECT_EQ(SurfaceGetPixel(surface, 8, 8), Rgba(colors::kTeal));
}

TEST_F(RenderTest, TheFrameKeepsItsAspectAndTheViewScalesAndTurns) {
  Paint(0, 0, 4, 4, colors::kRed);
  UsePage();
  const SpriteId square = Sprite("square", 0, 0, 4, 4);
  SetApplicationSurfaceSize(32, 16);
  SetGuiSize(32, 16);
  BeginFrame();
  ClearTarget(colors::kBlue, 1);
  SetView(0, 0, 16, 8, 0);  // half the room: everything twice as large
  DrawSprite(square, 0, 0, 0);
  BeginGui();
  SetColor(colors::kLime);
  DrawPoint(31, 15);
  SetColor(colors::kWhite);
  EndFrame();
  const Image frame = ReadFrame();
  ASSERT_EQ(frame.width, 64);
  // 32x16 scaled by 2 into 64x64 leaves bars of 16 rows above and below.
  EXPECT_EQ(frame.Pixel(10, 8), Rgba(colors::kBlack));
  EXPECT_EQ(frame.Pixel(15, 31), Rgba(colors::kRed));
  EXPECT_EQ(frame.Pixel(16, 31), Rgba(colors::kBlue));
  EXPECT_EQ(frame.Pixel(62, 46), Rgba(colors::kLime));
  EXPECT_EQ(frame.Pixel(62, 48), Rgba(colors::kBlack));

  BeginFrame();
  ClearTarget(colors::kBlue, 1);
  SetView(0, 0, 32, 16, 180);  // turned half round: the top-left corner shows at the bottom right
  DrawSprite(square, 0, 0, 0);
  EndFrame();  // with no GUI drawing at all
  EXPECT_EQ(ReadFrame().Pixel(60, 44), Rgba(colors::kRed));
}

// Frames nobody looks at leave the picture out, but what the game keeps on its own surfaces is drawn
// all the same, so that it is right in the next picture; reading the picture puts it back for good.
TEST_F(RenderTest, ALeftOutPictureStillDrawsTheGamesOwnSurfaces) {
  SetApplicationSurfaceSize(64, 64);
  SetGuiSize(64, 64);
  SetView(0, 0, 64, 64, 0);
  BeginFrame();
  ClearTarget(colors::kBlue, 1);
  EndFrame();

  SetPictureDrawing(false);
  BeginFrame();
  ClearTarget(colors::kRed, 1);
  const SurfaceId kept = Canvas(4, 4, colors::kLime);
  PopTarget();
  EndFrame();
  EXPECT_EQ(ReadFrame().Pixel(10, 10), Rgba(colors::kBlue));
  EXPECT_EQ(SurfaceGetPixel(kept, 1, 1), Rgba(colors::kLime));
  // A surface made afresh every frame is left out with the picture.
  const SurfaceId scratch = Canvas(4, 4, colors::kLime);
  PopTarget();
  SetSurfaceScratch(scratch);
  BeginFrame();
  PushTarget(scratch);
  ClearTarget(colors::kRed, 1);
  PopTarget();
  EndFrame();
  SetPictureDrawing(true);
  EXPECT_EQ(SurfaceGetPixel(scratch, 1, 1), Rgba(colors::kLime));

  BeginFrame();
  DrawSurface(kept, 0, 0);
  EndFrame();
  EXPECT_EQ(ReadFrame().Pixel(1, 1), Rgba(colors::kLime));

  SetPictureDrawing(false);
  BeginFrame();
  ClearTarget(colors::kRed, 1);
  EXPECT_EQ(DrawGetPixel(20, 20) & 0xffffff, colors::kBlue.Number());
  ClearTarget(colors::kRed, 1);
  EndFrame();
  EXPECT_EQ(ReadFrame().Pixel(20, 20), Rgba(colors::kRed));
  SetPictureDrawing(true);
}

TEST_F(RenderTest, SurfacesSaveAsPngAndReadBackTheSame) {
  const SurfaceId surface = Canvas(8, 4, colors::kBlack, 0);
  SetColor(colors::kOrange);
  SetAlpha(0.5);
  DrawRectangle(1, 1, 2, 2);
  SetAlpha(1);
  PopTarget();
  const std::string path = (std::filesystem::temp_directory_path() / "tillwick-surface-test.png").string();
  ASSERT_TRUE(SaveSurfacePng(surface, path));
  const std::optional<Image> loaded = LoadImageFile(path);
  std::remove(path.c_str());
  ASSERT_TRUE(loaded);
  EXPECT_EQ(loaded->width, 8);
  EXPECT_EQ(loaded->height, 4);
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 8; ++x)
      EXPECT_EQ(loaded->Pixel(x, y), SurfaceGetPixel(surface, x, y)) << x << "," << y;
  }
  EXPECT_EQ(loaded->Pixel(1, 1) >> 24, 128u);
  EXPECT_FALSE(SaveSurfacePng(surface, "/nonexistent-folder/picture.png"));
  EXPECT_FALSE(SaveSurfacePng(SurfaceId{99}, path));
}

TEST_F(RenderTest, PiesCoverTheirSectorOnly) {
  const SurfaceId surface = Canvas(32, 32);
  DrawPie(16, 16, 12, 0, 90);  // the upper-right quarter
  PopTarget();
  EXPECT_EQ(SurfaceGetPixel(surface, 22, 10), Rgba(colors::kWhite));
  EXPECT_EQ(SurfaceGetPixel(surface, 10, 10), Rgba(colors::kBlack));
  EXPECT_EQ(SurfaceGetPixel(surface, 22, 22), Rgba(colors::kBlack));
  EXPECT_EQ(SurfaceGetPixel(surface, 30, 2), Rgba(colors::kBlack));
}

TEST_F(RenderTest, ShadersTakeNamedUniformsAndAMissingOneDrawsNothing) {
  int errors = 0;
  const LogListener listening =
      AddLogListener([&](LogLevel level, std::string_view) { errors += level == LogLevel::Error; });
  for (const char* name : {"default", "flat", "sh_circlefill", "water"}) FindShader(name);
  EXPECT_EQ(errors, 0);
  const ShaderId flat = FindShader("flat");
  EXPECT_EQ(FindShader("flat"), flat);
  const SurfaceId surface = Canvas(8, 8);
  SetShader(flat);
  const float purple[] = {0.5f, 0, 0.5f};
  SetUniform("flatColor", purple);
  SetUniform("noSuchUniform", purple);
  DrawRectangle(0, 0, 3, 7);
  SetShader(FindShader("no-such-shader"));
  DrawRectangle(4, 0, 7, 7);
  ResetShader();
  PopTarget();
  EXPECT_EQ(SurfaceGetPixel(surface, 1, 1), Rgba({128, 0, 128}));
  EXPECT_EQ(SurfaceGetPixel(surface, 5, 1), Rgba(colors::kBlack));
  EXPECT_EQ(errors, 1);
}

}  // namespace

namespace {

TEST_F(RenderTest, SpritesLoadFromImageFilesWithTheirBackgroundRemoved) {
  // Two frames of 3x2: magenta background, one white pixel in each.
  Image picture{6, 2, std::vector<std::uint8_t>(6 * 2 * 4, 255)};
  for (int i = 0; i < 12; ++i) {
    if (i != 0 && i != 4) picture.rgba[i * 4 + 1] = 0;
  }
  const std::string path = (std::filesystem::temp_directory_path() / "tillwick-strip-test.png").string();
  ASSERT_TRUE(SaveImagePng(picture, path));
  const SpriteId strip = LoadSpriteImage(path, 2, true, false, 1, 1);
  std::remove(path.c_str());
  ASSERT_TRUE(SpriteExists(strip));
  EXPECT_EQ(GetSprite(strip).FrameCount(), 2);
  EXPECT_EQ(GetSprite(strip).width, 3);
  EXPECT_FALSE(LoadSpriteImage("/nonexistent/picture.png", 1, false, false, 0, 0));

  const SurfaceId surface = Canvas(8, 8);
  DrawSprite(strip, 0, 2, 2);
  DrawSprite(strip, 1, 5, 5);
  EXPECT_EQ(GetTarget(), surface);
  EXPECT_EQ(DrawGetPixel(1, 1), Rgba(colors::kWhite));
  EXPECT_EQ(DrawGetPixel(2, 1), Rgba(colors::kBlack));
  EXPECT_EQ(DrawGetPixel(5, 4), Rgba(colors::kWhite));
  PopTarget();
  DeleteSprite(strip);
  EXPECT_FALSE(SpriteExists(strip));
}

TEST_F(RenderTest, HealthBarsFillFromTheirSideInAMixedColour) {
  const SurfaceId surface = Canvas(16, 8);
  DrawHealthBar(0, 0, 9, 1, 50, colors::kBlue, colors::kBlack, colors::kWhite, 0, true, false);
  DrawHealthBar(0, 4, 9, 5, 30, colors::kBlue, colors::kRed, colors::kRed, 1, false, false);
  PopTarget();
  EXPECT_EQ(SurfaceGetPixel(surface, 4, 0), Rgba(MergeColor(colors::kBlack, colors::kWhite, 0.5)));
  EXPECT_EQ(SurfaceGetPixel(surface, 5, 0), Rgba(colors::kBlue));
  EXPECT_EQ(SurfaceGetPixel(surface, 7, 5), Rgba(colors::kRed));
  EXPECT_EQ(SurfaceGetPixel(surface, 6, 5), Rgba(colors::kBlack));
}

}  // namespace

namespace {

TEST_F(RenderTest, ASurfaceBakedOnClearPixelsDrawsBackWithoutDarkEdges) {
  // Half-covered white pixels, as the edges of text baked into a clear surface are.
  const SurfaceId baked = Canvas(4, 4, colors::kBlack, 0);
  SetAlpha(0.5);
  DrawRectangle(0, 0, 3, 3);
  SetAlpha(1);
  PopTarget();
  const SurfaceId onWhite = Canvas(4, 4, colors::kWhite);
  DrawSurface(baked, 0, 0);
  PopTarget();
  const SurfaceId onBlack = Canvas(4, 4, colors::kBlack);
  DrawSurfaceExt(baked, 0, 0, 1, 1, 0, colors::kRed, 1);
  PopTarget();
  EXPECT_EQ(SurfaceGetPixel(onWhite, 1, 1), Rgba(colors::kWhite));
  EXPECT_NEAR(SurfaceGetPixel(onBlack, 1, 1) & 0xff, 128, 1);
  EXPECT_EQ(SurfaceGetPixel(onBlack, 1, 1) & 0xffff00, 0u);
}

}  // namespace

namespace {

// One scene of everything at once: sprites, shapes, text and a surface through a turned view.
Image DrawScene(SpriteId sprite) {
  BeginFrame();
  ClearTarget(colors::kTeal, 1);
  SetView(3.5, 2.25, 40, 30, 12);
  DrawSpriteExt(sprite, 0, 20, 14, 2.5, 1.5, 33, colors::kOrange, 0.8);
  SetColor(colors::kYellow);
  DrawCircle(10, 10, 6);
  DrawPie(30, 20, 7, 45, 200);
  SetColor(colors::kWhite);
  BeginGui();
  SetFont(MainFont(12));
  DrawTextTransformed(4, 40, "Tillwick 小岛", 1.2, 1, 10);
  EndFrame();
  return ReadFrame();
}

TEST_F(RenderTest, TheSameDrawingGivesTheSamePixels) {
  Paint(0, 0, 4, 4, colors::kPurple);
  Paint(1, 1, 2, 2, colors::kWhite, 128);
  UsePage();
  const SpriteId sprite = Sprite("mark", 0, 0, 4, 4, 2, 2);
  const Image first = DrawScene(sprite);
  StopRenderer();
  ASSERT_TRUE(StartHeadlessRenderer(64, 64));
  const Image second = DrawScene(sprite);
  EXPECT_EQ(first.rgba, second.rgba);
  // Only the text is drawn near white, and it survives the restart of the renderer.
  int white = 0;
  for (int y = 0; y < 64; ++y) {
    for (int x = 0; x < 64; ++x) {
      const Color pixel = Color::FromNumber(second.Pixel(x, y));
      white += pixel.r > 200 && pixel.b > 200;
    }
  }
  EXPECT_GT(white, 20);
}

}  // namespace

namespace {

TEST_F(RenderTest, AtlasPagesAreReadFromTheirFilesWhenFirstDrawn) {
  Image file{4, 4, std::vector<std::uint8_t>(4 * 4 * 4, 255)};
  for (int i = 0; i < 16; ++i) file.rgba[i * 4] = file.rgba[i * 4 + 2] = 0;
  const std::string path = (std::filesystem::temp_directory_path() / "tillwick-page-test.png").string();
  ASSERT_TRUE(SaveImagePng(file, path));
  SpriteInfo info{.name = "fromFile", .width = 4, .height = 4};
  info.frames.push_back({AddAtlasPage(path), 0, 0, 4, 4});
  const SpriteId sprite = AddSprite(info);
  const SurfaceId surface = Canvas(8, 8);
  DrawSprite(sprite, 0, 2, 2);
  PopTarget();
  std::remove(path.c_str());
  EXPECT_EQ(SurfaceGetPixel(surface, 5, 5), Rgba(colors::kLime));
  EXPECT_EQ(SurfaceGetPixel(surface, 1, 1), Rgba(colors::kBlack));
}

}  // namespace
