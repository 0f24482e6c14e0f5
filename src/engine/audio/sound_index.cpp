/*
 * Reads the index line by line and hands back the whole list or nothing: the first line that does
 * not fit drops the entries gathered before it.
 */
#include "engine/audio/sound_index.h"

#include <fstream>
#include <sstream>

#include "engine/base/log.h"

std::optional<std::vector<SoundEntry>> ReadSoundIndex(std::string_view folder) {
  const std::string path = std::string(folder) + "/sounds.index";
  std::ifstream in(path);
  if (!in) {
    LogError("The sound index {} cannot be read", path);
    return std::nullopt;
  }
  std::vector<SoundEntry> entries;
  int number = 0;
  for (std::string line; std::getline(in, line);) {
    // Blank and comment lines count too, so the number in the log matches the file.
    ++number;
    if (line.empty() || line[0] == '#') continue;
    std::istringstream words(line);
    SoundEntry entry;
    std::string kind, file, rest;
    words >> entry.id.index >> entry.name >> kind >> file;
    if (kind == "music") words >> entry.loopStart >> entry.loopEnd;
    // Ids must run 0, 1, 2 without gaps, which keeps each entry at the position of its id. A tune
    // without both loop numbers fails the stream, as does a leftover word.
    const bool valid = words && !(words >> rest) && entry.id.index == static_cast<int>(entries.size()) &&
                       (kind == "sound" || kind == "music") && entry.loopStart >= 0 &&
                       entry.loopEnd >= entry.loopStart && !file.starts_with("/") &&
                       file.find("..") == std::string::npos;
    if (!valid) {
      LogError("The sound index {} is damaged at line {}", path, number);
      return std::nullopt;
    }
    entry.music = kind == "music";
    entry.path = std::string(folder) + "/" + file;
    entries.push_back(std::move(entry));
  }
  return entries;
}
