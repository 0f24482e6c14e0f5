/*
 * Copies the look of a vanishing thing into a new instance that fades and removes itself, so the
 * ghost needs nothing from the thing afterwards.
 */
#include "ui/effects/objDissolveKill.h"

#include "core/easing.h"
#include "engine/graphics/draw.h"
#include "engine/runtime/world.h"
#include "objects/game_object.h"

TILLWICK_KIND(objDissolveKill, {});

// Holds the ghost on the frame copied from the thing.
void objDissolveKill::OnCreate() { imageSpeed = 0; }

void objDissolveKill::OnStep() {
  // Tested before fading: from alpha 1 the 14th step reaches 0 and the 15th removes the ghost.
  if (alpha <= 0) {
    DestroyInstance(*this);
    return;
  }
  alpha = Approach(alpha, 0, 0.075);
  depth = -y;
}

void objDissolveKill::OnDraw() {
  if (!Sprite()) return;
  SetFlatColor(colors::kWhite);
  DrawSpriteExt(Sprite(), imageIndex, x, y, xscale * facing, yscale, angle, colors::kWhite, alpha);
  // The flat colour is drawing state and would whiten later sprites if left on.
  SetFlatColor(std::nullopt);
}

void DissolveKill(const GameObject& thing) {
  if (!thing.Sprite()) return;
  Ref<objDissolveKill> ghost = Create<objDissolveKill>(thing.x, thing.y + thing.floatY, -thing.y);
  ghost->SetSprite(thing.Sprite());
  ghost->imageIndex = thing.imageIndex;
  ghost->facing = thing.facing;
  ghost->angle = thing.angle.Get();
}

void DissolveKill(const Instance& shot) {
  if (!shot.Sprite()) return;
  Ref<objDissolveKill> ghost = Create<objDissolveKill>(shot.x, shot.y, -shot.y);
  ghost->SetSprite(shot.Sprite());
  ghost->imageIndex = shot.imageIndex;
  ghost->angle = shot.angle.Get();
}
