#include "enemies/objDungeonIntro.h"

#include <algorithm>

#include "core/easing.h"
#include "engine/graphics/draw.h"
#include "engine/runtime/world.h"
#include "ui/draw_state.h"

TILLWICK_KIND(objDungeonIntro, {});

namespace {

constexpr double kSpringFrames = 40;
constexpr double kHoldFrames = 210;
constexpr double kFadeFrames = 40;
// The large main font at its own size.
constexpr double kTextScale = 1;

}  // namespace

void ShowNameBanner(const std::string& text) {
  TheWorld().ForEach<objDungeonIntro>([](objDungeonIntro& old) { DestroyInstance(old); });
  if (Ref<objDungeonIntro> banner = Create<objDungeonIntro>(0, 0)) banner->txt = text;
}

void objDungeonIntro::OnStep() {
  life += 1;
  if (life >= kHoldFrames + kFadeFrames) DestroyInstance(*this);
}

void objDungeonIntro::OnGui() {
  DrawReset();
  SetFont(GetMainFontLarge());
  const double spring = ElasticEaseOutShortcut(0, 1, std::min(life, kSpringFrames), kSpringFrames);
  const double fade = std::clamp((kHoldFrames + kFadeFrames - life) / kFadeFrames, 0.0, 1.0);
  const double scale = kTextScale * spring;
  const double atX = GuiWidth() / 2.0;
  const double atY = GuiHeight() * 0.2;
  SetAlpha(fade);
  SetColor(colors::kBlack);
  for (const auto& [ox, oy] :
       {std::pair{-2, 0}, {2, 0}, {0, -2}, {0, 2}, {-2, -2}, {2, 2}, {-2, 2}, {2, -2}}) {
    DrawTextTransformed(atX + ox, atY + oy, txt, scale, scale, 0);
  }
  SetColor(Color{255, 224, 96});
  DrawTextTransformed(atX, atY, txt, scale, scale, 0);
  DrawReset();
}
