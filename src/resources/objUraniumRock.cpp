/*
 * Hands MineralNode one table of traits and plays a chime from the AfterBreakSound hook, its pitch
 * drawn between 0.9 and 1.1 so that repeated breaks vary.
 */
#include "resources/objUraniumRock.h"

#include "assets/art/resources.h"
#include "assets/sound/effects.h"
#include "engine/audio/audio.h"
#include "engine/runtime/random.h"

TILLWICK_KIND(objUraniumRock, {.parent = "parNatural", .sprite = sprUraniumRock});

const MineralTraits& objUraniumRock::Traits() const {
  static const MineralTraits traits{
      .hp = {25, 30}, .item = Item::Uranium, .main = {4, 6}, .directStone = true, .animated = true};
  return traits;
}

void objUraniumRock::AfterBreakSound() { SoundPlay(sndGemDrop, {.pitch = CosmeticRange(0.9, 1.1)}); }
