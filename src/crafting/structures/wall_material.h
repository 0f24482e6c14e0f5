#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "content/item_ids.h"
#include "engine/base/asset_ids.h"

// Fences and gates come in twelve materials, numbered like the structure types. A material gives the
// word in its sprite names ("sprStoneFence", "sprStoneGate"), the hit points of its fence, the pair of
// sounds a blow plays and the items a fence or a gate of it gives back.

// The material's word; "" for wood and for any number outside 1 to 11.
std::string_view GetTypeName(int type);
// A fence's hit points before skills; wood's for a number outside the table.
double FenceHitPoints(int type);
// Wood knocks, metal and stone clink, slime squelches.
std::array<SoundId, 2> FenceHitSounds(int type);
// What a fence or a gate of the material drops when destroyed; nothing outside the table.
std::optional<Item> FenceItem(int type);
std::optional<Item> GateItem(int type);
// The sprite of a fence or gate of the material, by its name; wood's for a name that is not there.
SpriteId FenceSprite(int type, bool gate);
