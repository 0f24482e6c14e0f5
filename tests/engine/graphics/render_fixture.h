#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>

#include "engine/graphics/draw.h"
#include "engine/graphics/renderer.h"
#include "engine/graphics/sprite.h"

// A headless GL renderer, and one atlas page whose pixels the tests paint themselves.
class RenderTest : public ::testing::Test {
 protected:
  static constexpr int kPage = 0;

  void SetUp() override {
    if (!StartHeadlessRenderer(64, 64)) GTEST_SKIP() << "no headless GL context on this machine";
    // The draw state lasts across frames and restarts by design, so each test starts from the standard.
    SetColor(colors::kWhite);
    SetAlpha(1);
    SetBlendMode(BlendMode::Normal);
    SetColorWriteMask(true, true, true, true);
    SetFlatColor(std::nullopt);
    SetClip(std::nullopt);
    SetHAlign(HAlign::Left);
    SetVAlign(VAlign::Top);
    SetFont({});
    // The sizes are the renderer's own and outlive it; a test that changes them leaves them changed.
    SetApplicationSurfaceSize(64, 64);
    SetGuiSize(64, 64);
    SetView(0, 0, 64, 64, 0);
    page = Image{64, 64, std::vector<std::uint8_t>(64 * 64 * 4, 0)};
  }
  void TearDown() override { StopRenderer(); }

  void Paint(int x, int y, int width, int height, Color color, int alpha = 255) {
    for (int row = y; row < y + height; ++row) {
      for (int column = x; column < x + width; ++column) {
        std::uint8_t* p = &page.rgba[(row * page.width + column) * 4];
        p[0] = color.r, p[1] = color.g, p[2] = color.b, p[3] = static_cast<std::uint8_t>(alpha);
      }
    }
  }
  void UsePage() { SetAtlasPageImage(kPage, page); }

  // A sprite whose one frame is the page rectangle given, untrimmed.
  static SpriteId Sprite(const char* name, int x, int y, int width, int height, int originX = 0,
                         int originY = 0) {
    SpriteInfo info{.name = name, .width = width, .height = height, .originX = originX, .originY = originY};
    info.frames.push_back({kPage, x, y, width, height, 0, 0});
    return AddSprite(info);
  }

  // A sprite of `count` 4 x 4 frames side by side along the page's top row, tile sets' way.
  static SpriteId TileStrip(const char* name, int count) {
    SpriteInfo info{.name = name, .width = 4, .height = 4};
    for (int i = 0; i < count; ++i) info.frames.push_back({kPage, i * 4, 0, 4, 4});
    return AddSprite(info);
  }

  // A cleared surface that later draws go to.
  static SurfaceId Canvas(int width, int height, Color clear = colors::kBlack, double alpha = 1) {
    const SurfaceId surface = CreateSurface(width, height);
    PushTarget(surface);
    ClearTarget(clear, alpha);
    return surface;
  }

  static std::uint32_t Rgba(Color color, int alpha = 255) {
    return color.Number() | static_cast<std::uint32_t>(alpha) << 24;
  }

  Image page;
};
