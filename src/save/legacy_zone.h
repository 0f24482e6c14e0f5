#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "save/save_value.h"

class LegacyDocument;
class parNPC;
struct LegacyMigration;

// The main island of an old save. Its rows become the records of a zone file and are made by the zone
// reader's own code, so an old file is held to the same checks as a new one: a row naming a kind that
// its list may not make, or no kind at all, is passed over. What only old files hold (the quest of an
// NPC as a number, the extra vault slots that a skill reset takes back, the items the old inventory no
// longer has room for) is applied on the way.
//
// Island bosses of an old save are counted against the document's death count: one whose attempts ran
// out stays away with its banner. The migrated game's death count starts again at 0, so one that stays
// is counted from there: it has the game's full attempts, never more than the game allows.

// The old NPC quest index of `npc`'s kind, turned into a quest and state of its record.
void ApplyNPCMap(parNPC& npc, double index);

// Everything of the zone map but the tiles: the first half (objects, plants, soil, creatures) and the
// ground items. `deathCount` is the document's own.
void MigrateLegacyZoneThings(const LegacyDocument& document, const LegacyMigration& migration,
                             double deathCount);
// The terrain, details and built floors, and the bridges, as a zone file's records.
SaveFields LegacyZoneTiles(const LegacyDocument& document);

// Turns the old save file of the slot into the running game, and writes it as a chunked save. Fails,
// changing nothing on disk, when the file does not decode.
struct LegacyMigrationResult {
  bool migrated = false;
  std::string error;
};
LegacyMigrationResult MigrateLegacySlot(int slot);
