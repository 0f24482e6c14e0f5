#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/launch_options.h"
#include "engine/io/io_result.h"
#include "engine/io/json.h"

// The old single-file save, "savefileN.txt", which earlier versions wrote and this one only reads, to
// migrate a slot once. On desktop and phones the file is a zlib stream of JSON text; on the consoles it
// is the JSON text itself. The document is one object: numbers, booleans, two plain texts ("mvc" and
// "pinnedRecipeType"), the zone maps under "zones", and, for most keys, a list or grid stored as text.
//
// How lists and grids are stored as text:
//   a list is the JSON text of an array of numbers and strings:       "[3, 12.5, -4, \"objRock\"]"
//   a grid is the JSON text of an array of rows, each such an array:   "[[0, 1, 2], [3, 4, 5]]"
//   Cell (x, y) of a grid is element x of row y: an object grid has one row per thing and a column per
//   field; a tile grid has one row per 16-pixel row of the room. Rows may differ in length, and a cell
//   past the end of its row, or of the grid, reads as absent, as does an element past a list's end.

// A list read back: elements past its end read as absent.
class LegacyList {
 public:
  LegacyList() = default;
  explicit LegacyList(std::vector<JsonValue> items) : items_(std::move(items)) {}
  std::size_t Size() const { return items_.size(); }
  const JsonValue* At(std::size_t index) const { return index < items_.size() ? &items_[index] : nullptr; }
  // A number, or absent for a missing element or one that is not a number (a boolean reads as 0 or 1).
  std::optional<double> Number(std::size_t index) const;
  const std::vector<JsonValue>& Items() const { return items_; }

 private:
  std::vector<JsonValue> items_;
};

class LegacyGrid {
 public:
  LegacyGrid() = default;
  explicit LegacyGrid(std::vector<LegacyList> rows) : rows_(std::move(rows)) {}
  std::size_t Rows() const { return rows_.size(); }
  // The widest row.
  std::size_t Columns() const;
  const JsonValue* At(std::size_t x, std::size_t y) const {
    return y < rows_.size() ? rows_[y].At(x) : nullptr;
  }
  std::optional<double> Number(std::size_t x, std::size_t y) const {
    return y < rows_.size() ? rows_[y].Number(x) : std::nullopt;
  }
  const LegacyList& Row(std::size_t y) const { return rows_[y]; }

 private:
  std::vector<LegacyList> rows_;
};

// A list or grid from its stored text; nothing when the text is neither.
std::optional<LegacyList> ParseLegacyList(std::string_view text);
std::optional<LegacyGrid> ParseLegacyGrid(std::string_view text);

class LegacyDocument {
 public:
  explicit LegacyDocument(JsonValue root);

  const JsonValue& Root() const { return root_; }
  const std::optional<std::string>& Version() const { return version_; }
  // Whether the document is at `version` or later: dots removed, both read as numbers, so "2.9" (29)
  // is older than "2.10" (210). A document without "mvc" passes no gate.
  bool AtLeast(std::string_view version) const;

  std::optional<double> Number(std::string_view key) const;
  std::optional<LegacyList> List(std::string_view key) const;
  std::optional<LegacyGrid> Grid(std::string_view key) const;
  // The main island's zone map: "zones" then "main" from 2.0 on, the document itself before. Nothing
  // for a 2.0 document without it.
  const JsonValue* MainZone() const;

 private:
  JsonValue root_;
  std::optional<std::string> version_;
  std::optional<double> versionNumber_;
};

// Decodes an old save file. Fails, with the reason, when it does not unpack, is not a JSON object, or
// lacks its "globalVariables" list.
IoResult<LegacyDocument> DecodeLegacySave(std::span<const std::uint8_t> bytes, Platform platform);

// What the save list shows of an old save: positions 2, 3 and 5 of "globalVariables" and "gameMode".
struct LegacySummary {
  double gameMode = 0;
  double playTime = 0;
  double level = 0;
  double coins = 0;
};
LegacySummary SummarizeLegacySave(const LegacyDocument& document);

// Reads and decodes a slot's old save file, as starting a slot that has only that file does.
IoResult<LegacyDocument> LoadLegacySlot(int slot, Platform platform);

// Before a document older than 2.10 is migrated (its skills are reset), desktop and phones keep a copy
// of the old file and its picture in "bak/". The copies are made only of files that exist.
IoStatus BackupLegacySlot(int slot, const LegacyDocument& document, Platform platform);
