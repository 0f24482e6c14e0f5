/*
 * Gathers the light that effects give off and paints it additively. GlowOrderCreate and
 * GlowOrderRemove edit one shared list, which DrawEffectGlows works through after the glows of
 * sparks, circles and flashes. All of these end in DrawGlow, with room positions shifted by the
 * origin to fit the surface.
 */
#include "ui/effects/glow_orders.h"

#include "engine/graphics/draw.h"
#include "engine/runtime/random.h"
#include "engine/runtime/world.h"
#include "objects/game_object.h"
#include "ui/effects/objCircle.h"
#include "ui/effects/objLightUpSfx.h"
#include "ui/effects/objSmallWhiteCircle.h"

namespace {

// A glow of scale 1 is 256 pixels across, as the light of the world reckons it.
constexpr double kGlowRadius = 128;
// With kGlowRadius this makes a radius of 12.8 pixels, less up to 5 percent of flicker.
constexpr double kSparkGlow = 0.1;

double Flicker() { return RandomRange(0.95, 1); }

}  // namespace

std::vector<GlowOrder>& GlowOrders() {
  static std::vector<GlowOrder> orders;
  return orders;
}

// Does not look for an earlier order, so a second call adds a second glow and needs its own
// GlowOrderRemove.
void GlowOrderCreate(Instance& instance, double scale, Color color) {
  GlowOrders().push_back({Ref<Instance>(instance), scale, color});
}

bool GlowOrderRemove(const Instance& instance) {
  std::vector<GlowOrder>& orders = GlowOrders();
  for (auto order = orders.begin(); order != orders.end(); ++order) {
    if (order->instance.Get() == &instance) {
      orders.erase(order);
      return true;
    }
  }
  return false;
}

void DrawGlow(double x, double y, double scale, Color color, double alpha) {
  // Blending and alpha are put back at the end, so the caller can go on drawing as before.
  const BlendMode before = GetBlendMode();
  const double alphaBefore = GetAlpha();
  SetBlendMode(BlendMode::Add);
  SetAlpha(alpha);
  DrawCircleColors(x, y, kGlowRadius * scale, color, colors::kBlack);
  SetAlpha(alphaBefore);
  SetBlendMode(before);
}

void DrawEffectGlows(double originX, double originY) {
  TheWorld().ForEach<objSmallWhiteCircle>([&](objSmallWhiteCircle& spark) {
    if (spark.glowing)
      DrawGlow(spark.x - originX, spark.y - originY, kSparkGlow * Flicker(), colors::kWhite, 1);
  });
  TheWorld().ForEach<objCircle>([&](objCircle& burst) {
    for (const CircleRecord& record : burst.ar) {
      if (record.glow)
        DrawGlow(record.x - originX, record.y - originY, kSparkGlow * Flicker(), colors::kWhite, 1);
    }
  });
  TheWorld().ForEach<objLightUpSfx>([&](objLightUpSfx& flash) {
    // `lightRadius` is used as a scale, not as pixels: 1 gives a radius of 128 before flicker.
    DrawGlow(flash.x - originX, flash.y - originY, flash.lightRadius * Flicker(), colors::kWhite,
             flash.alpha / 2);
  });
  // Has to come before the loop, which dereferences the instance of every order without a test.
  std::erase_if(GlowOrders(), [](const GlowOrder& order) { return !order.instance; });
  for (const GlowOrder& order : GlowOrders()) {
    Instance& instance = *order.instance;
    if (SpriteId sprite = instance.Sprite()) {
      // The silhouette has the shape the instance is seen in: a thing of the world is drawn with its
      // own squash and turned by its facing, not by the instance's scale.
      double xscale = instance.xscale, yscale = instance.yscale;
      if (const auto* thing = dynamic_cast<const GameObject*>(&instance)) {
        xscale = thing->xscale * thing->facing;
        yscale = thing->yscale;
      }
      SetFlatColor(colors::kWhite);
      DrawSpriteExt(sprite, instance.imageIndex, instance.x - originX, instance.y - originY, xscale, yscale,
                    instance.angle, colors::kWhite, instance.alpha);
      // Without this the flat white would carry over into later drawing.
      SetFlatColor(std::nullopt);
    }
    DrawGlow(instance.x - originX, instance.y - originY, order.scale * Flicker(), order.color,
             instance.alpha);
  }
}
