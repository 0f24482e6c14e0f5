/*
 * Looks a key up in two JSON files, the data folder's before the assets', and reads and parses
 * them afresh on every call.
 */
#include "app/edition.h"

#include <fstream>
#include <sstream>

#include "engine/io/files.h"
#include "engine/io/json.h"

namespace {

std::string ReadWhole(FileArea area) {
  const auto path = ResolvePath("edition.json", area);
  if (!path) return {};
  std::ifstream in(*path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Text that does not parse, a root that is no object and a value such as 7 instead of "7" give
// nothing, so EditionText moves on to the shipped file.
std::optional<std::string> TextIn(const std::string& json, std::string_view key) {
  const JsonParseResult parsed = JsonParse(json);
  if (!parsed || !parsed.value.IsObject()) return std::nullopt;
  const JsonValue* value = parsed.value.Find(key);
  if (!value || !value->IsString()) return std::nullopt;
  return value->AsString();
}

}  // namespace

EditionFiles ReadEditionFiles() { return {ReadWhole(FileArea::Assets), ReadWhole(FileArea::Data)}; }

std::optional<std::string> EditionText(std::string_view key) {
  const EditionFiles files = ReadEditionFiles();
  if (auto local = TextIn(files.local, key)) return local;
  return TextIn(files.shipped, key);
}
