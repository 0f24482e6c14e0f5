#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/script/interpreter.h"

// A mod's save data and settings travel as JSON text; mod code sees them as maps. Objects become maps,
// arrays become arrays, and the reverse; a map may hold lists and maps of its own.
script::Value JsonTextToMap(script::Interpreter& interpreter, const std::string& text);
// Nothing when the map holds what JSON cannot (a grid, a cycle, a depth past 64).
std::optional<std::string> MapToJsonText(script::Interpreter& interpreter, std::int64_t map);

// What a full save writes into its "MODS" chunk: each active mod's ID and save data, in load order.
std::vector<std::pair<std::string, std::string>> ModSaveEntries();
std::vector<std::string> ActiveModIds();
// Loading: each active mod with an entry takes it as its save data; entries of other mods are passed by.
void ApplyModSaveEntries(const std::vector<std::pair<std::string, std::string>>& entries);
// The saved mods that are not active now; loading such a save asks the player first.
std::vector<std::string> MissingMods(const std::vector<std::string>& savedIds);
