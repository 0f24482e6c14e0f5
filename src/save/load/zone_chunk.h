#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "engine/io/io_result.h"
#include "save/save_value.h"

class ContentRegistry;
class SaveChunk;
class parEntity;
class parObject;

// The chunk DATA of a zone file: everything placed in the zone being played. The player's place, the
// world objects with their structures' jobs and materials, the creatures, the plants, the items lying
// on the ground and the no-save markers, then the floor and detail of every cell and the built floors.
//
// A zone file names the kinds it recreates, and each list may recreate only kinds of its own branch:
// an "Instances" record naming a creature, or a "Resources" record naming anything, is passed over.

// Fills DATA from the room. Culled instances are woken for the reading; the caller puts them back.
void WriteZoneChunk(SaveChunk& data);

// Reads and checks a zone file whole, before anything of it is used: a file that is not a container,
// has no DATA, or whose terrain does not fit the room is an error that says so.
IoResult<SaveFields> ReadZoneFile(std::span<const std::uint8_t> bytes, const ContentRegistry& content);

// Rebuilds the zone from checked records into a room that holds none of it yet: the objects, creatures,
// plants and ground items are created, the terrain is set and re-tiled.
void ApplyZoneChunk(const SaveFields& data);

// One record of "Instances" or of "Entities" made into the room, as the zone's rebuild makes each;
// nothing when the record names no kind of that list or no place, or the boss it names has run out of
// attempts and stays away. The old saves' migration makes its rows through these too.
parObject* MakeSavedObject(const SaveFields& record);
parEntity* MakeSavedEntity(const SaveFields& record);

// Brings the main island's vaults into a room away from the island, out of sight and asleep, so that
// what they hold counts as owned there. They belong to that room and are never written back.
void LoadVaultsIntoOblivion();

// The packed floor and detail of every cell, column by column: detail in bits 8-15, floor in bits 0-7.
std::vector<double> GetAllTileMapData();
