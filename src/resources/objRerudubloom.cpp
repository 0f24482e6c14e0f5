/*
 * Adds light, a drawn glow and drifting embers to a field plant. The base runs first at creation
 * and end step but last in drawing, so the glow lies beneath the flower.
 */
#include "resources/objRerudubloom.h"

#include "assets/art/effects.h"
#include "assets/art/resources.h"
#include "assets/art/structures.h"
#include "engine/graphics/draw.h"
#include "engine/runtime/random.h"

namespace {

constexpr double kEmberChance = 12;
constexpr Color kEmberGlow{255, 160, 64};

}  // namespace

TILLWICK_KIND(objRerudubloom, {.parent = "parHerb", .sprite = sprRerudubloom});

const Harvest& objRerudubloom::Yield() const {
  static const Harvest harvest{.item = Item::Rerudubloom};
  return harvest;
}

void objRerudubloom::OnCreate() {
  FieldPlant::OnCreate();
  lightRadius = 0.2;
}

void objRerudubloom::OnEndStep() {
  FieldPlant::OnEndStep();
  // Draws from 0 to 100 below 12 go on, so about one frame in eight sheds an ember.
  if (CosmeticRange(0, 100) >= kEmberChance) return;
  DustRecord& ember = DustEntityAdd(dustParticles, x, y - 4);
  ember.sprite = sprParticle;
  ember.color = kEmberGlow;
  ember.speed = CosmeticRange(0.3, 0.6);
  // Embers leave at 60 to 120 degrees.
  ember.direction = 90 + CosmeticRange(-30, 30);
  ember.fade = 0.025;
  ember.targetScale = CosmeticRange(0.1, 0.2);
}

// A warm glow under the flower.
void objRerudubloom::OnDraw() {
  DrawSpriteExt(sprGlow, 0, x, y - 4, 0.25, 0.25, 0, kEmberGlow, 0.25);
  FieldPlant::OnDraw();
}
