#include "inventory/tools.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "assets/sound/effects.h"
#include "combat/objSwordCollision.h"
#include "combat/objVenomBolt.h"
#include "content/content_registry.h"
#include "content/use_script.h"
#include "core/game_options.h"
#include "enemies/boss_frame.h"
#include "engine/audio/audio.h"
#include "engine/runtime/kind.h"
#include "engine/runtime/queries.h"
#include "engine/runtime/random.h"
#include "engine/runtime/world.h"
#include "inventory/scrolls.h"
#include "objects/game_object.h"
#include "objects/placed/parObject.h"
#include "player/objPlayer.h"
#include "player/selection.h"
#include "save/game_config.h"
#include "world/floors.h"
#include "world/land_grid.h"
#include "world/landfill.h"

namespace {

// The mark lasts long enough for a target killed by this very hit to count as the player's kill.
constexpr double kPlayerMarkFrames = 60;
constexpr double kPickaxeEnergy = 0.35;
constexpr double kFloorCell = 16;
constexpr double kHammerEnergy = 0.35;
// A blow of the hammer gives back this share of the most a building can take.
constexpr double kHammerRepair = 0.15;
constexpr Color kRepairTint{0, 255, 0};

// What the hammer mends: buildings, the locomotive and the spike trap.
bool Mendable(const Instance& target) {
  for (const char* kind : {"parStructure", "objLocomotive", "objSpikes"}) {
    if (const KindId id = FindKind(kind); id && target.IsKind(id)) return true;
  }
  return false;
}

// The cell a tool works on: under the mouse, or beside the player on the side it faces.
Vec2 AimedCellCentre(const objPlayer& player) {
  const Vec2 aim = GameOptions().inputMethod == InputMethod::KeyboardMouse
                       ? PointerInRoom()
                       : Vec2{player.x + player.facing * kFloorCell, player.y.Get()};
  return {std::floor(aim.x / kFloorCell) * kFloorCell + kFloorCell / 2,
          std::floor(aim.y / kFloorCell) * kFloorCell + kFloorCell / 2};
}

// Nobody but a familiar or a fairy stands on the cell round `centre`; the player counts.
bool NobodyOn(Vec2 centre) {
  const KindId entity = FindKind("parEntity");
  if (!entity) return true;
  std::vector<Instance*> found;
  CollisionRectangleList(centre.x - 7.5, centre.y - 7.5, centre.x + 7.5, centre.y + 7.5, entity, false,
                         nullptr, found);
  const KindId familiar = FindKind("parFamiliar");
  const KindId fairy = FindKind("objFairy");
  return std::ranges::all_of(found, [&](const Instance* other) {
    return (familiar && other->IsKind(familiar)) || (fairy && other->IsKind(fairy));
  });
}

// Every sound effect loaded, for the settings file's switch that gives the pickaxe any noise at all.
const std::vector<SoundId>& SoundEffects() {
  static const std::vector<SoundId> effects = [] {
    std::vector<SoundId> found;
    for (int i = 0; SoundExists(SoundId{i}); ++i) {
      if (SoundName(SoundId{i}).starts_with("snd")) found.push_back(SoundId{i});
    }
    return found;
  }();
  return effects;
}

// The pickaxe's swing, or with the switch on a sound effect drawn at random.
void PlayPickaxeSwing() {
  const std::vector<SoundId>& effects = SoundEffects();
  if (TheGameConfig().switches.annoyingPickaxe == 0 || effects.empty()) {
    PlaySwing(0.9, 1.1);
    return;
  }
  const auto pick = static_cast<std::size_t>(CosmeticRange(0, static_cast<double>(effects.size())));
  SoundPlay(effects[std::min(pick, effects.size() - 1)]);
}

}  // namespace

void PlaySwing(double lowPitch, double highPitch) {
  const SoundId swings[] = {sndSwing1, sndSwing2, sndSwing3};
  SoundPlay(swings[IRandom(2)], {.pitch = CosmeticRange(lowPitch, highPitch)});
}

bool UsePickaxe(int item) {
  PlayPickaxeSwing();
  objPlayer* player = LocalPlayer();
  // What it is aimed at comes first; only with nothing to strike does it go for the floor.
  auto* target = dynamic_cast<GameObject*>(TheWorld().Find(GetSelectionData(0)));
  if (player && target && target->Exists() && !target->capturable) {
    player->EnergyDmg(kPickaxeEnergy);
    target->killedByPlayer = kPlayerMarkFrames;
    target->OnHit();
  } else if (player && !target && GetSelectionData(1) == objPlayer::kSelFloor) {
    // A laid floor, rails too, is taken up whole, every kind in the cell, each giving its item back.
    // It costs no energy; it sounds as the pickaxe breaking rock does.
    const auto [x, y] = AimedCellCentre(*player);
    if (CheckTilemap(x, y)) {
      RemoveTile(*player, x, y);
      const ItemRecord* pickaxe = GameItem(item);
      const SoundId sound = pickaxe && pickaxe->onDestroySound ? pickaxe->onDestroySound : sndRockDestroyed;
      SoundPlay(sound, {.pitch = CosmeticRange(0.9, 1.1)});
    }
  }
  VenomVolleyIfVenomous();
  return false;
}

bool UseHammer(int) {
  PlaySwing(0.8, 1.0);
  objPlayer* player = LocalPlayer();
  auto* target = dynamic_cast<GameObject*>(TheWorld().Find(GetSelectionData(0)));
  if (!player || !target || !target->Exists()) return false;
  // The blow tires the player whether or not there is anything to mend.
  player->EnergyDmg(kHammerEnergy);
  if (!Mendable(*target)) return false;
  target->hp = std::min(target->hp + kHammerRepair * target->hpMax, target->hpMax);
  // The mended thing gives a little squash, flashes and glows green a moment.
  if (auto* object = dynamic_cast<parObject*>(target)) {
    object->animTime = 0;
  } else {
    target->xscale = target->scale * 1.25;
    target->yscale = target->scale / 1.25;
  }
  target->flash = 8;
  target->blend = kRepairTint;
  SoundPlay(sndHammerImpact, {.pitch = CosmeticRange(0.8, 1.1)});
  return true;
}

// The obliterator turns the land it is aimed at back into sea, its landfill falling out, or destroys
// whatever it strikes in a single blow.
bool UseObliterator(int) {
  PlaySwing(0.8, 1.0);
  objPlayer* player = LocalPlayer();
  if (!player) return false;
  const int selection = GetSelectionData(1);
  if (ThePlayerWorld().inGameRoom) {
    if (selection == objPlayer::kSelWater) return false;
    const Vec2 centre = AimedCellCentre(*player);
    const bool inRoom = centre.x > 0 && centre.y > 0 && centre.x < kRoomSize && centre.y < kRoomSize;
    if (inRoom && (selection == objPlayer::kSelFreeCell || selection == objPlayer::kSelFloor) &&
        NobodyOn(centre)) {
      RemoveLandfill(*player, centre.x, centre.y);
      return true;
    }
  }
  VenomVolleyIfVenomous();
  auto* target = dynamic_cast<GameObject*>(TheWorld().Find(GetSelectionData(0)));
  // Insects and fairies are for catching, not for striking.
  if (!target || !target->Exists() || target->isBug || target->capturable) return false;
  player->EnergyDmg(kPickaxeEnergy);
  target->killedByPlayer = kPlayerMarkFrames;
  // While the obliterator is in hand the blow takes every hit point.
  target->OnHit();
  return true;
}

void RegisterToolUses() {
  SetUseScriptFunction(UseScript::Obliterator, UseObliterator);
  SetUseScriptFunction(UseScript::Pickaxe, UsePickaxe);
  SetUseScriptFunction(UseScript::Hammer, UseHammer);
  SetUseScriptFunction(UseScript::Sword, UseSword);
  SetUseScriptFunction(UseScript::Sigil, UseSigil);
  SetUseScriptFunction(UseScript::Scroll, UseScroll);
  SetUseScriptFunction(UseScript::RepairKit, UseRepairKit);
}
