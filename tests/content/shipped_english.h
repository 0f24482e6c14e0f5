#pragma once

#include <filesystem>

#include "core/game_options.h"
#include "core/localization.h"
#include "engine/io/files.h"

// Opens the data folder `data` over the shipped assets and reads the shipped texts, in English; false
// when the files do not open (nothing is read then).
inline bool OpenShippedEnglish(const std::filesystem::path& data) {
  if (!FilesOpen(data, std::filesystem::path(TILLWICK_SOURCE_DIR) / "assets")) return false;
  LoadLanguages(GameLanguages());
  GameOptions().language = "english";
  return true;
}
