/*
 * Picks the relay's key from the command line, the environment or the shipped edition file, in
 * that order, and reports failure as text in the result.
 */
#include "relay/relay_key.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

bool IsRelayKey(std::string_view key) {
  return key.size() == 6 && std::all_of(key.begin(), key.end(), [](char c) { return c >= '0' && c <= '9'; });
}

RelayKeyChoice ChooseRelayKey(std::string_view fromCommandLine, const char* fromEnvironment, bool loopback,
                              std::string_view editionFile) {
  std::string key(fromCommandLine);
  // An empty key counts as not given, so the environment is still asked.
  if (key.empty() && fromEnvironment) key = fromEnvironment;
  if (key.empty()) {
    // The shipped key serves only a loopback address.
    if (!loopback) {
      return {.error = "a relay that other machines can reach needs its own key: give --key KEY or set "
                       "TILLWICK_RELAY_KEY (six digits, the same as in the game's edition settings)"};
    }
    std::ifstream file{std::string(editionFile)};
    std::stringstream text;
    text << file.rdbuf();
    // With exceptions off, a missing or broken file gives a value that is no object, so the key
    // stays empty.
    const nlohmann::json edition = nlohmann::json::parse(text.str(), nullptr, false);
    if (edition.is_object() && edition.contains("relayKey") && edition["relayKey"].is_string()) {
      key = edition["relayKey"].get<std::string>();
    }
    if (key.empty()) {
      return {
          .error =
              "no key: give --key KEY or set TILLWICK_RELAY_KEY (the shipped edition file was not found at " +
              std::string(editionFile) + ")"};
    }
  }
  // Keys from every source pass this same test.
  if (!IsRelayKey(key)) return {.error = "the relay key must be six decimal digits"};
  return {.key = key};
}
