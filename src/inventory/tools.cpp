#include "inventory/tools.h"

#include <cmath>

#include "assets/sound/effects.h"
#include "combat/objSwordCollision.h"
#include "content/use_script.h"
#include "core/game_options.h"
#include "enemies/boss_frame.h"
#include "engine/audio/audio.h"
#include "engine/runtime/random.h"
#include "engine/runtime/world.h"
#include "inventory/scrolls.h"
#include "objects/game_object.h"
#include "player/objPlayer.h"
#include "player/selection.h"
#include "world/floors.h"

namespace {

// The mark lasts long enough for a target killed by this very hit to count as the player's kill.
constexpr double kPlayerMarkFrames = 60;
constexpr double kPickaxeEnergy = 0.35;
constexpr double kFloorCell = 16;

}  // namespace

void PlaySwing(double lowPitch, double highPitch) {
  const SoundId swings[] = {sndSwing1, sndSwing2, sndSwing3};
  SoundPlay(swings[IRandom(2)], {.pitch = CosmeticRange(lowPitch, highPitch)});
}

bool UsePickaxe(int) {
  PlaySwing(0.9, 1.1);
  objPlayer* player = LocalPlayer();
  // A laid floor is taken up whole, every kind in the cell, each giving its item back.
  if (player && GetSelectionData(1) == objPlayer::kSelFloor) {
    const Vec2 aim = GameOptions().inputMethod == InputMethod::KeyboardMouse
                         ? PointerInRoom()
                         : Vec2{player->x + player->facing * kFloorCell, player->y.Get()};
    const double x = std::floor(aim.x / kFloorCell) * kFloorCell + kFloorCell / 2;
    const double y = std::floor(aim.y / kFloorCell) * kFloorCell + kFloorCell / 2;
    if (CheckTilemap(x, y)) {
      RemoveTile(*player, x, y);
      SoundPlay(sndHerbDestroyed, {.pitch = CosmeticRange(0.9, 1.1)});
      player->EnergyDmg(kPickaxeEnergy);
    }
    return false;
  }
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
  SetUseScriptFunction(UseScript::Scroll, UseScroll);
  SetUseScriptFunction(UseScript::RepairKit, UseRepairKit);
}
