/*
 * Turns the JSON list of tracks into a map that lives as long as the program and answers lookups
 * from it. The first lookup reads the file unless LoadPathAssets was called before. Reading is all
 * or nothing: one bad entry refuses the whole text.
 */
#include "quests/puzzles/path_assets.h"

#include <map>

#include "engine/base/log.h"
#include "engine/io/files.h"
#include "engine/io/json.h"

namespace {

constexpr std::string_view kPathsFile = "rooms/paths.json";
// Path numbers travel as unsigned 16-bit numbers between peers.
constexpr double kMaxPathNumber = 65535;

struct PathStore {
  // Set once a read has been tried, even if it failed, so a broken file is logged once and not at
  // every lookup.
  bool read = false;
  std::map<int, Path> paths;
};

PathStore& Store() {
  static PathStore store;
  return store;
}

bool ParsePaths(std::string_view text, std::map<int, Path>& into, std::string& error) {
  const JsonParseResult parsed = JsonParse(text);
  if (!parsed) {
    error = parsed.error.Text();
    return false;
  }
  const JsonValue* list = parsed.value.Find("paths");
  if (!list || !list->IsArray()) {
    error = "no list of \"paths\"";
    return false;
  }
  // Filled on the side and moved over only at the end, so an error leaves `into` with what it
  // held.
  std::map<int, Path> paths;
  for (const JsonValue& entry : list->Items()) {
    const JsonValue* number = entry.Find("number");
    const JsonValue* points = entry.Find("points");
    // The range is checked before the cast, since casting a double too large for an int is
    // undefined. A number such as 4.5 casts to 4, differs and is refused.
    if (!number || !number->IsNumber() || number->AsNumber() < 0 || number->AsNumber() > kMaxPathNumber ||
        number->AsNumber() != static_cast<int>(number->AsNumber())) {
      error = "a path without a whole \"number\" from 0 to 65535";
      return false;
    }
    const int id = static_cast<int>(number->AsNumber());
    if (!points || !points->IsArray() || points->Items().size() < 2) {
      error = "path " + std::to_string(id) + " needs at least two \"points\"";
      return false;
    }
    std::vector<PathPoint> track;
    for (const JsonValue& point : points->Items()) {
      if (!point.IsArray() || point.Items().size() != 2 || !point.Items()[0].IsNumber() ||
          !point.Items()[1].IsNumber()) {
        error = "path " + std::to_string(id) + " has a point that is not [x, y]";
        return false;
      }
      track.push_back({point.Items()[0].AsNumber(), point.Items()[1].AsNumber(), 100});
    }
    const JsonValue* smooth = entry.Find("smooth");
    // emplace never overwrites, so a false `second` means the number was already there. An entry
    // without "smooth" gets a straight track.
    if (!paths.emplace(id, Path(std::move(track), smooth && smooth->AsBool(), false)).second) {
      error = "path " + std::to_string(id) + " is given twice";
      return false;
    }
  }
  into = std::move(paths);
  return true;
}

}  // namespace

bool LoadPathAssets(std::string_view text, std::string& error) {
  PathStore& store = Store();
  // Set even if the text turns out broken: later lookups then answer from the tracks held before
  // and do not go to the file.
  store.read = true;
  return ParsePaths(text, store.paths, error);
}

// Pointers that PathAsset gave out end with the old map, here and after a successful load; whoever
// needs a track for longer must copy it, as the minecart does.
void ForgetPathAssets() { Store() = PathStore{}; }

const Path* PathAsset(int number) {
  PathStore& store = Store();
  if (!store.read) {
    store.read = true;
    const IoResult<std::string> text = FileReadText(kPathsFile);
    std::string error;
    if (!text) {
      LogError("the tracks in {} cannot be read: {}", kPathsFile, text.error);
    } else if (!ParsePaths(*text, store.paths, error)) {
      LogError("the tracks in {} are broken: {}", kPathsFile, error);
    }
  }
  const auto found = store.paths.find(number);
  return found == store.paths.end() ? nullptr : &found->second;
}
