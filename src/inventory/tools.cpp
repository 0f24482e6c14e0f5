#include "inventory/tools.h"

#include <cmath>

#include "assets/sound/effects.h"
#include "combat/objSwordCollision.h"
#include "content/gear.h"
#include "content/use_script.h"
#include "core/game_options.h"
#include "enemies/objSlimeKing.h"
#include "engine/audio/audio.h"
#include "engine/runtime/random.h"
#include "engine/runtime/room.h"
#include "engine/runtime/world.h"
#include "frontend/game_mode.h"
#include "mods/mod_events.h"
#include "objects/game_object.h"
#include "player/objPlayer.h"
#include "player/selection.h"
#include "resources/objDigSpot.h"
#include "world/floors.h"
#include "world/world_control.h"

namespace {

// The mark lasts long enough for a target killed by this very hit to count as the player's kill.
constexpr double kPlayerMarkFrames = 60;
constexpr double kPickaxeEnergy = 0.35;
constexpr double kShovelEnergyPerCell = 0.35;
constexpr double kFloorCell = 16;

}  // namespace

void PlaySwing(double lowPitch, double highPitch) {
  const SoundId swings[] = {sndSwing1, sndSwing2, sndSwing3};
  SoundPlay(swings[IRandom(2)], {.pitch = RandomRange(lowPitch, highPitch)});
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
      SoundPlay(sndHerbDestroyed, {.pitch = RandomRange(0.9, 1.1)});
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

int ShovelDigSize(int shovel) {
  switch (static_cast<Item>(shovel)) {
    case Item::WaterShovel: return 2;
    case Item::NomadShovel: return 3;
    case Item::RoyalShovel: return 4;
    case Item::RoboticShovel: return 5;
    default: return 1;
  }
}

bool UseShovel(int) {
  objPlayer* player = LocalPlayer();
  if (!player || GetSelectionData(1) != objPlayer::kSelFreeCell || CurrentRoomName() != "rmGame")
    return false;
  // With a mouse the cell under it; otherwise the shovel digs where the player stands.
  const Vec2 aim =
      GameOptions().inputMethod == InputMethod::KeyboardMouse ? PointerInRoom() : Vec2{player->x, player->y};
  const Vec2 target{std::floor(aim.x / kFloorCell) * kFloorCell + kFloorCell / 2,
                    std::floor(aim.y / kFloorCell) * kFloorCell + kFloorCell / 2};
  PlaySwing(0.9, 1.1);
  const std::size_t category = static_cast<std::size_t>(ToId(Gear::Shovel));
  const int worn = category < player->gearCurrent.size() ? player->gearCurrent[category] : kNoItem;
  const int size = ShovelDigSize(worn);
  int dug = 0;
  for (int column = 0; column < size; ++column) {
    for (int row = 0; row < size; ++row) {
      const double cx = target.x + column * kFloorCell, cy = target.y + row * kFloorCell;
      if (IsVoidZone()) {
        if (DigUpSpotAt(cx, cy)) SoundPlay(sndShovel, {.pitch = RandomRange(0.9, 1.1)});
        continue;
      }
      ModEventFire("OnDig", {{"x", cx}, {"y", cy}});
      // A laid floor keeps what lies under it.
      if (GetTilemap(cx, cy)) continue;
      if (DigUpSpotAt(cx, cy)) ++dug;
    }
  }
  if (dug == 0) return false;
  // The best shovel turns up a buried spot of its own at every dig.
  if (size == 5) {
    if (Ref<objDigSpot> bonus = Create<objDigSpot>(target.x, target.y)) DestroyInstance(*bonus.Get());
  }
  player->EnergyDmg(kShovelEnergyPerCell * dug);
  SoundPlay(sndShovel, {.pitch = RandomRange(0.9, 1.1)});
  if (WorldControl* control = TheWorldControl()) control->shake = Choose({-0.5, 0.5});
  return false;
}

void RegisterToolUses() {
  SetUseScriptFunction(UseScript::Pickaxe, UsePickaxe);
  SetUseScriptFunction(UseScript::Shovel, UseShovel);
  SetUseScriptFunction(UseScript::Sword, UseSword);
  SetUseScriptFunction(UseScript::Sigil, UseSigil);
}
