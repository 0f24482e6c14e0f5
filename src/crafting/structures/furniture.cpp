/*
 * Gives each piece of furniture its shared life as a structure: creation, blows and what drops at
 * the end. Furniture runs that course and asks the leaf's Describe for the facts, once at creation
 * and again at destruction. The flower pot, torch and brazier run the shared creation first and
 * then set their own picture, light and hit points over it. The brazier also updates its glow each
 * end step, and its draw reads the result.
 */
#include "crafting/structures/furniture.h"

#include "assets/art/structures.h"
#include "assets/sound/effects.h"
#include "content/structure.h"
#include "core/easing.h"
#include "core/sound_throttle.h"
#include "engine/graphics/draw.h"
#include "engine/graphics/sprite.h"
#include "engine/runtime/clock.h"
#include "engine/runtime/random.h"
#include "inventory/drop_item.h"
#include "objects/placed/parStructure.h"
#include "objects/player_find.h"
#include "player/skills.h"

TILLWICK_KIND(objBench, {.parent = "parStructure", .sprite = sprBench});
TILLWICK_KIND(objThrone, {.parent = "parStructure", .sprite = sprThrone});
TILLWICK_KIND(objFairyStatue, {.parent = "parStructure", .sprite = sprFairyStatue});
TILLWICK_KIND(objBeetStatue, {.parent = "parStructure", .sprite = sprBeetStatue});
TILLWICK_KIND(objFlowerPot, {.parent = "parStructure", .sprite = sprFlowerPot});
TILLWICK_KIND(objTorch, {.parent = "parStructure", .sprite = sprTorch});
TILLWICK_KIND(objBrazier, {.parent = "parStructure", .sprite = sprBrazier});

namespace {

const std::array<SoundId, 2> kWood{sndHitWood1, sndHitWood2};
const std::array<SoundId, 2> kRock{sndHitRock1, sndHitRock2};
const Color kYellow{255, 255, 0};
const Color kOrange{255, 160, 64};

// Hit points set by the player's damage when it is placed: so many blows, twice as many with
// Architecture.
void LastFor(GameObject& self, double blows) { self.hp = self.hpMax = BuildingHitPoints(blows); }

}  // namespace

void Furniture::OnCreate() {
  parStructure::OnCreate();
  // Describe is pure virtual, so it can be asked here but not from Furniture's constructor, where
  // the leaf's override is not yet in reach.
  const Traits traits = Describe();
  structure = ToId(traits.id);
  hitSounds = traits.hitSounds;
  selectionSize = traits.selection;
  crafted = true;
}

void Furniture::OnHit() { HitAndKnock(); }

void Furniture::OnDestroy() {
  parStructure::OnDestroy();
  if (const std::optional<Item> item = Describe().item) DropItem(*this, *item, 1);
}

Furniture::Traits objBench::Describe() const { return {Structure::Bench, Item::Bench, 2, kWood}; }
Furniture::Traits objThrone::Describe() const { return {Structure::Throne, Item::Throne, 2, kWood}; }
Furniture::Traits objFairyStatue::Describe() const {
  return {Structure::FairyStatue, Item::FairyStatue, 1, kWood};
}
Furniture::Traits objBeetStatue::Describe() const {
  return {Structure::BeetStatue, Item::BeetStatue, 1, kWood};
}
Furniture::Traits objFlowerPot::Describe() const { return {Structure::FlowerPot, Item::FlowerPot, 1, kWood}; }
Furniture::Traits objTorch::Describe() const { return {Structure::Torch, Item::Torch, 1, kWood}; }
// Built, not placed: the structure parent gives its price back, so there is no item.
Furniture::Traits objBrazier::Describe() const { return {Structure::Brazier, std::nullopt, 1, kRock}; }

void objFlowerPot::OnCreate() {
  Furniture::OnCreate();
  imageSpeed = 0;
  // With no sprite or no frames the count is taken as 1, which keeps the bound of the draw at 0
  // instead of -1.
  const int frames = Sprite() ? GetSprite(Sprite()).FrameCount() : 1;
  imageIndex = IRandom(std::max(1, frames) - 1);
}

void objTorch::OnCreate() {
  Furniture::OnCreate();
  lightRadius = 0.5;
  // Comes after the shared creation so that these hit points replace whatever was set there.
  LastFor(*this, 3);
}

void objBrazier::OnCreate() {
  Furniture::OnCreate();
  lightRadius = 0.7;
  glow = 1;
  color = kYellow;
  LastFor(*this, 5);
}

void objBrazier::OnEndStep() {
  // Mixed from the glow of the step before: 0.5 gives a blend of 0.3 towards orange, 1 gives 0.6,
  // so it never turns fully orange.
  color = MergeColor(kYellow, kOrange, glow * 0.6);
  glow = Wave(0.5, 1, 3, 0, Clock().Milliseconds() / 1000);
}

void objBrazier::OnDraw() {
  Furniture::OnDraw();
  SetBlendMode(BlendMode::Add);
  // Size and opacity follow the glow together: at 0.5 the halo has scale 0.25 and alpha 0.2, at 1
  // it has 0.5 and 0.4. The random offset of up to a pixel each way makes it flicker.
  DrawSpriteExt(sprGlow, 0, x + RandomRange(-1, 1), y + floatY - 6 + RandomRange(-1, 1), 0.5 * glow,
                0.5 * glow, 0, color, 0.4 * glow);
  // The blend mode outlasts this call; left on Add, whatever is drawn next would be added to the
  // picture too.
  SetBlendMode(BlendMode::Normal);
}
