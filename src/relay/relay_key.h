#pragma once

#include <optional>
#include <string>
#include <string_view>

// Where the relay's key comes from: the command line, else the environment, else, for a relay on
// loopback only, the value shipped in the edition file beside the game. A relay that others can reach
// must be given its key. The key is six decimal digits.
struct RelayKeyChoice {
  std::optional<std::string> key;
  std::string error;
};

RelayKeyChoice ChooseRelayKey(std::string_view fromCommandLine, const char* fromEnvironment, bool loopback,
                              std::string_view editionFile);
bool IsRelayKey(std::string_view key);
