/*
 * Keeps the fence and gate materials in one table whose row number is the structure type. Sounds,
 * hit points and names go through a lookup that falls back to wood for an unknown type, while the
 * item lookups return nothing for it. Sprites are found by a name built from the material's word.
 */
#include "crafting/structures/wall_material.h"

#include <string>

#include "assets/art/structures.h"
#include "assets/sound/effects.h"
#include "engine/graphics/sprite.h"

namespace {

enum class Knock { Wood, Rock, Slime };

struct Material {
  std::string_view word;
  Item fence;
  Item gate;
  double hitPoints;
  Knock knock;
};

// The order of the rows is the numbering: type 2 is Steel with 40 hit points. A row put in the
// middle would change the material of each type after it.
constexpr Material kMaterials[] = {
    {"", Item::Fence, Item::Gate, 10, Knock::Wood},
    {"Stone", Item::StoneWall, Item::StoneGate, 15, Knock::Rock},
    {"Steel", Item::SteelWall, Item::SteelGate, 40, Knock::Rock},
    {"Slime", Item::SlimeWall, Item::SlimeGate, 25, Knock::Slime},
    {"Royal", Item::RoyalWall, Item::RoyalGate, 45, Knock::Rock},
    {"Plastic", Item::PlasticWall, Item::PlasticGate, 50, Knock::Wood},
    {"Iron", Item::IronWall, Item::IronGate, 20, Knock::Rock},
    {"Glass", Item::GlassWall, Item::GlassGate, 35, Knock::Rock},
    {"Electronic", Item::ElectronicWall, Item::ElectronicGate, 55, Knock::Rock},
    {"Cosmic", Item::CosmicWall, Item::CosmicGate, 65, Knock::Rock},
    {"Brick", Item::BrickWall, Item::BrickGate, 30, Knock::Rock},
    {"Void", Item::VoidWall, Item::VoidGate, 60, Knock::Rock},
};

bool Known(int type) { return type >= 0 && type < static_cast<int>(std::size(kMaterials)); }

// Types -1 and 12 both land on row 0, so the index never leaves the table.
const Material& Of(int type) { return kMaterials[Known(type) ? type : 0]; }

}  // namespace

std::string_view GetTypeName(int type) { return Of(type).word; }

double FenceHitPoints(int type) { return Of(type).hitPoints; }

std::array<SoundId, 2> FenceHitSounds(int type) {
  switch (Of(type).knock) {
    case Knock::Rock: return {sndHitRock1, sndHitRock2};
    case Knock::Slime: return {sndSlimeJump, sndSlimeLand};
    case Knock::Wood: break;
  }
  return {sndHitWood1, sndHitWood2};
}

std::optional<Item> FenceItem(int type) {
  // Checked before Of, whose fallback would otherwise hand out wood's item for an unknown type.
  if (!Known(type)) return std::nullopt;
  return Of(type).fence;
}

std::optional<Item> GateItem(int type) {
  if (!Known(type)) return std::nullopt;
  return Of(type).gate;
}

SpriteId FenceSprite(int type, bool gate) {
  // Type 10 without a gate gives "sprBrickFence"; type 0 adds no word and gives "sprFence".
  const std::string name = "spr" + std::string(GetTypeName(type)) + (gate ? "Gate" : "Fence");
  const SpriteId found = FindSprite(name);
  if (found) return found;
  return gate ? sprGate : sprFence;
}
