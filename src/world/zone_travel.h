#pragma once

#include <optional>
#include <string_view>

#include "content/zone.h"
#include "world/terrain.h"

// The zones of the game room. The main island is the game's lasting world; the void is made afresh on
// every entry and never kept; the debug ground and the zones that mods add are laid out on their first
// visit and kept in a file of their own from then on. Going to another zone saves, and restarts the
// game room through a transition; the room start reads which zone it is to build.

inline constexpr std::string_view kVoidZoneSaveId = "Tillwick.void";

// Saves and starts the transition into `zone`; true when it started. Nothing happens for the zone
// already current, except for the void, where going again is how the next level is entered, nor for a
// number with no zone, nor when the game could not be saved (the arrival would load an older save).
bool ZoneGoTo(int zone);
inline bool ZoneGoTo(Zone zone) { return ZoneGoTo(static_cast<int>(zone)); }
// The number of the zone being played.
int ZoneCurrent();
// Makes `zone` the one being played: its number and its name.
void SetCurrentZone(int zone);
// Whether the zone being played is one open area (the void, the debug ground, such zones of mods), where
// no land is bought or unlocked.
bool CurrentZoneIsSingleArea();
// At the game room's start: whether the transition that led here asked for the void.
bool ZoneTargetIsVoid();
// At the game room's start: the zone asked for by the transition that led here; else, for a game
// continued from its slot, the zone its save was made in (`savedZone`, its SaveID); else the main
// island. A zone no longer known, and the void without a transition, are the main island.
int ZoneToEnter(std::optional<std::string_view> savedZone);

// The tile sets by their zone numbers (0 to 2 the grass's floor, cliff and detail, ... 29 to 31 the
// void's); nothing for a number without a set.
std::optional<TilesetId> ZoneTileset(int number);
// The sets a zone is drawn with; nothing when its record names no floor set.
std::optional<BiomeTilesets> ZoneTilesetsOf(const ZoneRecord& zone);
// The area a zone of one open ground covers, centred in the room and cut to whole cells and the room.
Box ZoneArea(const ZoneRecord& zone, double roomWidth, double roomHeight);

// Lays the ground of a zone of one open area on its first visit: every cell of its area becomes land,
// about one in eight with a detail, and the whole is tiled.
void ZoneGenerateSingle(Terrain& terrain, const Box& area);
