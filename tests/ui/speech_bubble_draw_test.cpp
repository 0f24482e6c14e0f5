/*
 * Draws one speech bubble to a small surface and checks that its dark shade reaches past the
 * letters on both sides. No frame loop runs: the test steps the bubble once, forces it fully
 * visible and typed out, and calls OnDraw itself. It then finds the outermost bright pixels and
 * looks just beyond them, in one language of each text style.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "app/game_host.h"
#include "core/game_options.h"
#include "engine/graphics/draw.h"
#include "engine/graphics/renderer.h"
#include "engine/graphics/sprite.h"
#include "engine/runtime/kind.h"
#include "engine/runtime/world.h"
#include "ui/draw_state.h"
#include "ui/speech_text.h"

namespace {

class tstTalker : public Instance {};
TILLWICK_KIND(tstTalker, {});

// The bubble is measured in the font its line is drawn in, in both text styles: the dark bubble reaches
// past the letters on either side, never stopping short of them.
TEST(SpeechBubbleDrawing, TheBubbleFitsItsLineInBothTextStyles) {
  ResetWorld();
  ASSERT_TRUE(LoadSpriteBank(FindAssetsFolder().string()));
  if (!StartHeadlessRenderer(320, 96)) GTEST_SKIP() << "no headless GL context on this machine";
  BuildGameFonts();
  // With no fixture to restore the options, the language is kept here and put back at the end.
  const std::string saved = GameOptions().language;
  for (const char* language : {"english", "german"}) {
    SCOPED_TRACE(language);
    GameOptions().language = language;
    Ref<tstTalker> talker = Create<tstTalker>(160, 70, 0);
    Ref<objText> bubble = Create<objText>(160, 70, -99);
    bubble->dialogue[0] = "Wise owls whisper WWW at midnight";
    bubble->owner = Ref<Instance>(talker);
    // The step has to come before the two values below, which overrule the fade and the typing it
    // has only just begun. The line has 33 characters, so a textSpd of 100 shows it whole.
    bubble->OnStep();
    bubble->alpha = 1;
    bubble->textSpd = 100;
    const SurfaceId surface = CreateSurface(320, 96);
    PushTarget(surface);
    // Mid grey is neither bright (over 200) nor dark (under 100), so bare ground cannot pass for a
    // letter or for the bubble.
    ClearTarget(Color{128, 128, 128}, 1);
    bubble->OnDraw();
    PopTarget();
    const auto pixel = [&](int x, int y) { return SurfaceGetPixel(surface, x, y); };
    const auto bright = [&](int x, int y) {
      const std::uint32_t p = pixel(x, y);
      return (p & 0xff) > 200 && (p >> 8 & 0xff) > 200 && (p >> 16 & 0xff) > 200;
    };
    const auto dark = [&](int x, int y) { return (pixel(x, y) & 0xff) < 100; };
    // The bounds start inside out, so if no bright pixel is found, right stays below left and the
    // check after the scan fails.
    int left = 320, right = -1, top = 96, bottom = -1;
    for (int y = 0; y < 96; ++y) {
      for (int x = 0; x < 320; ++x) {
        if (!bright(x, y)) continue;
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
    }
    ASSERT_GE(right, left) << "the line is drawn";
    const int middle = (top + bottom) / 2;
    // Looks two pixels out, at half the height of the letters, clear of any soft edge on the
    // letter itself.
    EXPECT_TRUE(dark(left - 2, middle)) << "the bubble starts before the first letter";
    EXPECT_TRUE(dark(right + 2, middle)) << "the bubble ends after the last letter";
    FreeSurface(surface);
    DestroyInstance(*bubble);
    DestroyInstance(*talker);
  }
  GameOptions().language = saved;
  StopRenderer();
  ResetWorld();
}

}  // namespace
