/*
 * Spawns the sparks and smoke of something burning. FireEffect rolls separately for the two, so a
 * step may give both, one or neither. It keeps no state between steps; what it spawns lives on as
 * instances of its own.
 */
#include "ui/effects/fire_effect.h"

#include "engine/graphics/sprite.h"
#include "engine/runtime/random.h"
#include "engine/runtime/world.h"
#include "objects/game_object.h"
#include "ui/effects/objSmallWhiteCircle.h"
#include "ui/effects/objSmoke.h"

namespace {

constexpr double kSparkChance = 0.5;
constexpr double kSmokeChance = 0.12;

}  // namespace

void FireEffect(const Instance& caller, Color colorOne, Color colorTwo) {
  if (Random(1) < kSparkChance) {
    const SpriteInfo* sprite = caller.Sprite() ? &GetSprite(caller.Sprite()) : nullptr;
    const auto* thing = dynamic_cast<const GameObject*>(&caller);
    const double xscale = thing ? thing->xscale : caller.xscale.Get();
    const double yscale = thing ? thing->yscale : caller.yscale.Get();
    // A mirrored sprite has a negative scale, hence the absolute value. Without a sprite the size
    // is 0 and the spark starts at the caller's position.
    const double width = sprite ? sprite->width * std::abs(xscale) : 0;
    const double height = sprite ? sprite->height * std::abs(yscale) : 0;
    // Stays within the middle two thirds: a width of 24 gives 8 pixels either way.
    const double sparkX = caller.x + RandomRange(-width / 3, width / 3);
    const double sparkY = caller.y + RandomRange(-height / 3, height / 3);
    Ref<objSmallWhiteCircle> spark = SingleCircleSpawn(sparkX, sparkY, caller.depth);
    spark->SetMotion(90 + RandomRange(-30, 30), RandomRange(0.2, 0.6));
    spark->colorOne = colorOne;
    spark->colorTwo = colorTwo;
    spark->glowing = true;
    spark->maxScale = RandomRange(4, 8);
    spark->fadeAmount = 600;
  }
  if (Random(1) < kSmokeChance) {
    // One depth further back than the caller, so the smoke lies behind it.
    Ref<objSmoke> puff = Create<objSmoke>(caller.x + RandomRange(-4, 4), caller.y, caller.depth + 1);
    puff->maxScale = 0.4;
  }
}
