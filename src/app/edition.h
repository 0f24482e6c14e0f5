#pragma once

#include <optional>
#include <string>
#include <string_view>

// The edition's deployment values: its language, the relay's address, ports and key, web addresses.
// They ship in the assets as "edition.json"; a file of that name in the data folder overrides them key
// by key, so a player or a server's owner changes one value without copying the rest.

// The text of `key`, or nothing when neither file has it as a text.
std::optional<std::string> EditionText(std::string_view key);

// Both files' texts as they stand, the shipped one first; empty where a file is missing.
struct EditionFiles {
  std::string shipped;
  std::string local;
};
EditionFiles ReadEditionFiles();
