/*
 * Shows a single name banner that lives by its alarm and fades once that has run out. The step
 * turns a capped frame count into the opening scale, the drop from above the screen and, for the
 * void, the figure's walk and the chest. Drawing only reads those fields. Positions are kept in a
 * layout of 480 by 270 and are multiplied by one unit when drawn, so the step never needs to know
 * the size of the screen.
 */
#include "enemies/objDungeonIntro.h"

#include <algorithm>
#include <cmath>

#include "assets/art/player.h"
#include "assets/art/resources.h"
#include "core/easing.h"
#include "core/game_options.h"
#include "core/game_state.h"
#include "engine/graphics/draw.h"
#include "engine/graphics/sprite.h"
#include "engine/runtime/clock.h"
#include "engine/runtime/kind.h"
#include "engine/runtime/world.h"
#include "ui/draw_state.h"
#include "ui/speech_text.h"
#include "world/world_control.h"

TILLWICK_KIND(objDungeonIntro, {});

namespace {

constexpr double kLifeFrames = 480;
constexpr double kOpenFrames = 72;
constexpr double kFullScale = 3;
constexpr double kRestY = 128;
constexpr double kLayoutWidth = 480;
constexpr double kLayoutHeight = 270;
// The large font against the banner's lettering, at the full opening.
constexpr double kTextScale = 0.5;

}  // namespace

double NameBannerUnit(double guiWidth, double guiHeight) {
  // The smaller ratio wins: a GUI of 960 by 540 gives 2, and one of 1200 by 540 still gives 2,
  // limited by its height.
  return std::min(guiWidth / kLayoutWidth, guiHeight / kLayoutHeight);
}

void RemoveNameBanners() {
  TheWorld().ForEach<objDungeonIntro>([](objDungeonIntro& banner) { DestroyInstance(banner); });
}

void ShowNameBanner(const std::string& text) {
  RemoveNameBanners();
  // The text is set after creation, so OnCreate cannot rely on it; the same goes for any other
  // field the creator sets.
  if (Ref<objDungeonIntro> banner = Create<objDungeonIntro>(0, -32)) banner->txt = text;
}

void objDungeonIntro::OnCreate() {
  y = -32;
  alpha = 1;
  scale = 0;
  animTime = 0;
  voidCharacterSprite = sprPlayerIdleRight;
  const int modifier = TheGame().gameModifier - 1;
  // Wraps the modifier into 1 to 5: 1 gives 1, 5 gives 5 and 6 gives 1 again. The added 5 is for
  // negative values, whose remainder in C++ is negative: a modifier of 0 gives -1, then 4, then
  // level 5.
  voidLevel = ((modifier % 5) + 5) % 5 + 1;
  SetAlarm(0, kLifeFrames);
}

void objDungeonIntro::OnAlarm(int index) {
  if (index == 0) fading_ = true;
}

void objDungeonIntro::OnStep() {
  // Runs ahead of every return below, so the banner gives way to speech even while it is fading or
  // waiting. The change takes ten frames.
  shown = Approach(shown, TheWorld().Any(KindOf<objText>()) ? 0 : 1, 0.1);
  if (fading_) {
    alpha -= 0.05;
    if (alpha <= 0) {
      // Leave at once, since the lines below would go on changing a destroyed banner.
      DestroyInstance(*this);
      return;
    }
  }
  // On the void's first level the hint to clear the level speaks first, in the same place: the banner
  // comes in once the hint has gone, with its whole life still ahead.
  if (isVoid) {
    const KindId hint = FindKind("objVoidStart");
    if (hint && TheWorld().Any(hint)) {
      // The frame put back makes up for the one the alarm counts off, so the life stands still
      // while the hint is there.
      SetAlarm(0, Alarm(0) + 1);
      return;
    }
  }
  // It waits for the screen to fade in, though its life runs from its creation.
  if (const WorldControl* control = TheWorldControl(); control && control->fadeIn > 0) return;
  // The cap of 100 lies beyond both the 72 frames of the opening and the 75 at which the figure
  // may walk, so both stay settled.
  animTime = std::min(animTime + 1, 100.0);
  scale = GameOptions().bouncyAnimations
              ? ElasticEaseOutShortcut(0, kFullScale, std::min(animTime, kOpenFrames), kOpenFrames)
              : kFullScale;
  // The drop goes at the pace of the opening: at scale 0 it does not move, and at the full 3 the
  // 160 pixels from -32 to 128 take 54 frames.
  y = Approach(y, kRestY, std::abs(scale));
  if (!isVoid) return;
  // The figure starts at the previous level's square and walks to the present one. At level 3 on
  // the 120 pixel track it waits at 30, then goes 2 pixels a frame and reaches 60 after 15 frames.
  // At level 1 both ends are 0 and it stands still.
  const double target = std::max(0.0, (voidLevel - 2) / 4.0);
  const double reached = (voidLevel - 1) / 4.0;
  // The figure's offset is in the banner's own layout.
  const double width = kLayoutWidth / 4.0;
  if (animTime < 75) {
    voidCharacter = target * width;
    voidCharacterSprite = sprPlayerIdleRight;
  } else if (voidCharacter < reached * width) {
    voidCharacter = std::min(voidCharacter + 2, reached * width);
    voidCharacterSprite = sprPlayerWalkRight;
  } else {
    voidCharacterSprite = sprPlayerIdleRight;
    // Counts on without limit once the figure has arrived; the drawing holds it to a frame the
    // chest has.
    if (voidLevel == 5) voidAnimation += 1;
  }
}

void objDungeonIntro::OnGui() {
  DrawReset();
  const double opacity = alpha * shown;
  // The banner is laid out on a GUI 480 pixels wide, then scaled to this one.
  const double unit = NameBannerUnit(GuiWidth(), GuiHeight());
  const double s = scale;
  const double centre = GuiWidth() / 2.0;
  const auto at = [&](double layoutY) { return layoutY * unit; };
  SetColor(colors::kBlack);
  SetAlpha(opacity * 0.5);
  // The void's band reaches further down to hold the track and the level. At rest, with y at 128
  // and a scale of 3, it runs from 80 to 216 in the layout.
  DrawRectangle(0, at(y - 16 * s), GuiWidth(), at(y + 16 + (isVoid ? 24 * s : 0)));
  SetAlpha(opacity);
  SetFont(GetMainFontLarge());
  SetHAlign(HAlign::Center);
  SetVAlign(VAlign::Bottom);
  SetColor(colors::kWhite);
  const double textScale = s / kFullScale * kTextScale * unit;
  DrawTextTransformed(centre + 9 * (s / kFullScale) * unit, at(y + 20), txt, textScale, textScale, 0);
  if (isVoid) {
    const double width = kLayoutWidth / 4.0 * unit * (s / kFullScale);
    const double left = centre - width / 2;
    const double trackY = at(y + 50);
    DrawRectangle(left, trackY - 2.5 * unit, left + width, trackY + 2.5 * unit);
    for (int step = 0; step <= 4; ++step) {
      const double square = left + width * step / 4.0;
      DrawRectangle(square - 4 * unit, trackY - 4 * unit, square + 4 * unit, trackY + 4 * unit);
    }
    SetFont(GetMainFont());
    SetVAlign(VAlign::Middle);
    const double numberScale = 1.25 * (s / kFullScale) * unit * kTextScale;
    DrawTextTransformed(centre + 9 * unit, at(y + 70), std::to_string(voidLevel) + "/5", numberScale,
                        numberScale, 0);
    SpriteId chest = FindSprite("sprTreasureChestVoid");
    if (!chest) chest = sprTreasureChest;
    const int frames = std::max(1, GetSprite(chest).FrameCount());
    // The chest stops at frame 6, or at its last frame if the sprite has fewer.
    DrawSpriteExt(chest, std::min({voidAnimation, 6.0, frames - 1.0}), left + width, trackY, 1.25 * unit,
                  1.25 * unit, 0, colors::kWhite, opacity);
    const double frame = std::floor(Clock().Milliseconds() / 75);
    // The figure's offset takes the same opening factor as the track's width, so it keeps to its
    // place on the track while the banner springs open.
    DrawSpriteExt(voidCharacterSprite, frame, left + voidCharacter * (s / kFullScale) * unit, trackY,
                  2 * unit, 2 * unit, 0, colors::kWhite, opacity);
  }
  DrawReset();
}
