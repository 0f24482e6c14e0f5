#include "inventory/tools.h"

#include "assets/sound/effects.h"
#include "combat/objSwordCollision.h"
#include "content/use_script.h"
#include "enemies/objSlimeKing.h"
#include "engine/audio/audio.h"
#include "engine/runtime/random.h"
#include "engine/runtime/world.h"
#include "objects/game_object.h"
#include "player/objPlayer.h"
#include "player/selection.h"

namespace {

// The mark lasts long enough for a target killed by this very hit to count as the player's kill.
constexpr double kPlayerMarkFrames = 60;
constexpr double kPickaxeEnergy = 0.35;

}  // namespace

void PlaySwing(double lowPitch, double highPitch) {
  const SoundId swings[] = {sndSwing1, sndSwing2, sndSwing3};
  SoundPlay(swings[IRandom(2)], {.pitch = RandomRange(lowPitch, highPitch)});
}

bool UsePickaxe(int) {
  PlaySwing(0.9, 1.1);
  objPlayer* player = LocalPlayer();
  auto* target = dynamic_cast<GameObject*>(TheWorld().Find(GetSelectionData(0)));
  if (player && target && target->Exists() && !target->capturable) {
    player->EnergyDmg(kPickaxeEnergy);
    target->killedByPlayer = kPlayerMarkFrames;
    target->OnHit();
  }
  return false;
}

void RegisterToolUses() {
  SetUseScriptFunction(UseScript::Pickaxe, UsePickaxe);
  SetUseScriptFunction(UseScript::Sword, UseSword);
  SetUseScriptFunction(UseScript::Sigil, UseSigil);
}
