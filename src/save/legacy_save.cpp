/*
 * Turns the bytes of an old save file into a JSON document and answers lookups on it by key.
 * Loading checks the slot number, reads the file, inflates it everywhere but on consoles, parses
 * it, and refuses a document whose globals list cannot be read. Lists and grids stay as text
 * inside the document and are parsed again at each lookup, so a caller should keep the result
 * rather than ask inside a loop. The document is not changed after construction; the one thing
 * written to disk is the backup copy.
 */
#include "save/legacy_save.h"

#include <algorithm>

#include "engine/base/format.h"
#include "engine/io/compress.h"
#include "engine/io/files.h"
#include "save/config_files.h"
#include "save/file_queue.h"
#include "save/save_container.h"
#include "save/save_files.h"

namespace {

// Text, null and other types give nothing rather than 0, so callers can tell an unusable value
// from a real zero.
std::optional<double> NumberOf(const JsonValue* value) {
  if (!value) return std::nullopt;
  if (value->IsNumber()) return value->AsNumber();
  if (value->IsBool()) return value->AsBool() ? 1 : 0;
  return std::nullopt;
}

}  // namespace

std::optional<double> LegacyList::Number(std::size_t index) const { return NumberOf(At(index)); }

std::size_t LegacyGrid::Columns() const {
  std::size_t columns = 0;
  for (const LegacyList& row : rows_) columns = std::max(columns, row.Size());
  return columns;
}

std::optional<LegacyList> ParseLegacyList(std::string_view text) {
  JsonParseResult parsed = JsonParse(text);
  if (!parsed || !parsed.value.IsArray()) return std::nullopt;
  return LegacyList(std::move(parsed.value.Items()));
}

std::optional<LegacyGrid> ParseLegacyGrid(std::string_view text) {
  JsonParseResult parsed = JsonParse(text);
  if (!parsed || !parsed.value.IsArray()) return std::nullopt;
  std::vector<LegacyList> rows;
  for (JsonValue& row : parsed.value.Items()) {
    // One bad row rejects the whole grid, because skipping it would shift the y of the rows after
    // it: "[[1], 5, [2]]" gives nothing, not two rows.
    if (!row.IsArray()) return std::nullopt;
    rows.emplace_back(std::move(row.Items()));
  }
  return LegacyGrid(std::move(rows));
}

LegacyDocument::LegacyDocument(JsonValue root) : root_(std::move(root)) {
  if (const JsonValue* mark = root_.Find("mvc"); mark && mark->IsString()) {
    // A "mvc" that is not text leaves both version fields empty, and the document is then read as
    // the oldest layout.
    version_ = mark->AsString();
    versionNumber_ = VersionNumber(*version_);
  }
}

bool LegacyDocument::AtLeast(std::string_view version) const {
  const auto wanted = VersionNumber(version);
  return versionNumber_ && wanted && *versionNumber_ >= *wanted;
}

std::optional<double> LegacyDocument::Number(std::string_view key) const { return NumberOf(root_.Find(key)); }

std::optional<LegacyList> LegacyDocument::List(std::string_view key) const {
  const JsonValue* text = root_.Find(key);
  if (!text || !text->IsString()) return std::nullopt;
  return ParseLegacyList(text->AsString());
}

std::optional<LegacyGrid> LegacyDocument::Grid(std::string_view key) const {
  const JsonValue* text = root_.Find(key);
  if (!text || !text->IsString()) return std::nullopt;
  return ParseLegacyGrid(text->AsString());
}

// The pointer leads into this document, which must outlive its use.
const JsonValue* LegacyDocument::MainZone() const {
  if (!AtLeast("2.0")) return &root_;
  const JsonValue* zones = root_.Find("zones");
  const JsonValue* main = zones ? zones->Find("main") : nullptr;
  return main && main->IsObject() ? main : nullptr;
}

IoResult<LegacyDocument> DecodeLegacySave(std::span<const std::uint8_t> bytes, Platform platform) {
  using Result = IoResult<LegacyDocument>;
  // Declared outside the branch because `bytes`, and the text view made from it, point into this
  // buffer until parsing is done.
  std::vector<std::uint8_t> unpacked;
  if (GroupOf(platform) != PlatformGroup::Console) {
    auto inflated = ZlibDecompress(bytes, kMaxChunkUnpacked);
    if (!inflated) return Result::Fail("the old save does not unpack: " + inflated.error);
    unpacked = std::move(*inflated);
    bytes = unpacked;
  }
  const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  JsonParseResult parsed = JsonParse(text);
  if (!parsed) return Result::Fail("the old save is not JSON: " + parsed.error.Text());
  if (!parsed.value.IsObject()) return Result::Fail("the old save is not a JSON object");
  LegacyDocument document(std::move(parsed.value));
  if (!document.List("globalVariables")) return Result::Fail("the old save has no \"globalVariables\" list");
  return document;
}

LegacySummary SummarizeLegacySave(const LegacyDocument& document) {
  // Elements past the list's end count as 0: "[0, 0, 3600, 12]" gives a play time of 3600, level
  // 12 and 0 coins.
  const LegacyList globals = document.List("globalVariables").value_or(LegacyList{});
  return {.gameMode = document.Number("gameMode").value_or(0),
          .playTime = globals.Number(2).value_or(0),
          .level = globals.Number(3).value_or(0),
          .coins = globals.Number(5).value_or(0)};
}

IoResult<LegacyDocument> LoadLegacySlot(int slot, Platform platform) {
  if (!IsSlotNumber(slot)) return IoResult<LegacyDocument>::Fail(Format("{} is not a save slot", slot));
  auto bytes = LoadFileNow(OldSaveFilePath(slot));
  if (!bytes) return IoResult<LegacyDocument>::Fail(bytes.error);
  return DecodeLegacySave(*bytes, platform);
}

IoStatus BackupLegacySlot(int slot, const LegacyDocument& document, Platform platform) {
  // Having nothing to copy counts as success, so a failure here means that a copy was tried and
  // did not work.
  if (GroupOf(platform) == PlatformGroup::Console || document.AtLeast("2.10")) return {};
  const std::pair<std::string, std::string> copies[] = {
      {OldSaveFilePath(slot), Format("bak/savefile{}_BACKUP.txt", slot)},
      {OldSaveImagePath(slot), Format("bak/saveImage{}_BACKUP.png", slot)},
  };
  for (const auto& [from, to] : copies) {
    if (!FileExists(from)) continue;
    if (IoStatus copied = FileCopy(from, to); !copied)
      return IoStatus::Fail(Format("{}: {}", to, copied.error));
  }
  return {};
}
