/*
 * Routes the numbered user events to their handlers, applies the default burn and poison ticks,
 * and draws things and shots. DrawGameObject supplies the thing's own sprite, frame and floated
 * position to DrawGameObjectAt, which callers with a pose of their own enter directly. Things and
 * shots alike get extra copies laid over the base sprite, and each copy puts back the normal blend
 * mode or clears the flat colour so that later drawing is unaffected.
 */
#include "objects/game_object.h"

#include "core/easing.h"
#include "engine/graphics/draw.h"
#include "engine/runtime/clock.h"
#include "engine/runtime/random.h"
#include "ui/number_text.h"

void GameObject::OnUserEvent(int number) {
  switch (number) {
    case kHit: OnHit(); break;
    case kUse: OnUse(); break;
    case kPlaced: OnPlaced(); break;
    default: break;
  }
}

// A burn of 100 is spent in five ticks and costs 2 hit points in all.
void GameObject::OnBurnTick() {
  burn -= 20;
  hp -= 0.4;
}

// Poison bites harder than fire: 100 frames of it cost 3 hit points.
void GameObject::OnPoisonTick() {
  poison -= 20;
  hp -= 0.6;
}

void DrawGameObject(const GameObject& thing) {
  const SpriteId sprite = thing.Sprite();
  if (!sprite) return;
  DrawGameObjectAt(thing, sprite, thing.imageIndex, thing.x, thing.y + thing.floatY);
}

void DrawShot(SpriteId sprite, double x, double y, double xscale, double yscale, double angle, Color glow,
              double alpha, double flash) {
  DrawSpriteExt(sprite, 0, x, y, xscale, yscale, angle, colors::kWhite, alpha);
  SetBlendMode(BlendMode::Add);
  DrawSpriteExt(sprite, 0, x + RandomRange(-2, 2), y + RandomRange(-2, 2), xscale, yscale, angle, glow,
                alpha / 3);
  SetBlendMode(BlendMode::Normal);
  if (flash > 0) {
    SetFlatColor(colors::kWhite);
    DrawSpriteExt(sprite, 0, x, y, xscale, yscale, angle, colors::kWhite, flash / 15);
    SetFlatColor(std::nullopt);
  }
}

Color RainbowBlend() {
  const double phase = Wave(0, 1, 5, 0, Clock().Milliseconds() / 1000);
  return MergeColorRainbow(Color{252, 69, 73}, Color{255, 111, 71}, phase);
}

void DrawGameObjectAt(const GameObject& thing, SpriteId sprite, double frame, double x, double y) {
  // Facing carries the mirror, so a squash of 1.2 with facing -1 draws at -1.2.
  const double xscale = thing.xscale * thing.facing;
  const double angle = thing.angle;
  DrawSpriteExt(sprite, frame, x, y, xscale, thing.yscale, angle, thing.blend, thing.alpha);
  if (thing.electrified) {
    SetBlendMode(BlendMode::Add);
    DrawSpriteExt(sprite, frame, x + RandomRange(-2, 2), y + RandomRange(-2, 2), xscale, thing.yscale, angle,
                  Color{0, 255, 255}, thing.alpha / 2);
    SetBlendMode(BlendMode::Normal);
  }
  // A flash of 5 covers the sprite in opaque white, and 1 leaves a fifth of that.
  if (thing.flash > 0) {
    SetFlatColor(colors::kWhite);
    DrawSpriteExt(sprite, frame, x, y, xscale, thing.yscale, angle, colors::kWhite, thing.flash / 5);
    SetFlatColor(std::nullopt);
  }
}
