/*
 * Fades by 0.05 a step and removes itself at 0, about 20 steps from full.
 */
#include "ui/effects/objLightUpSfx.h"

#include "assets/art/effects.h"
#include "core/easing.h"
#include "engine/runtime/world.h"

TILLWICK_KIND(objLightUpSfx, {.sprite = sprLightUpSfx});

void objLightUpSfx::OnStep() {
  alpha = Approach(alpha, 0, 0.05);
  if (alpha <= 0) DestroyInstance(*this);
}
