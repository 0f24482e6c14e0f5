#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// The texts that the player reads, by key, in every language the game found in its "local" folder.
// The program holds only keys; a language file holds one JSON object of key to text. Lookups fall back
// to English key by key, and a "*" in a text is a line break.

inline constexpr std::string_view kFallbackLanguage = "english";

using TextMap = std::unordered_map<std::string, std::string>;

struct Languages {
  std::unordered_map<std::string, TextMap> maps;
  // In the order the files were loaded: the settings screen steps through this order.
  std::vector<std::string> order;
};

// The languages of the running game, built afresh for every new game.
Languages& GameLanguages();

// Reads every "local/*.json" of the game's files into `languages`, in the order the folder lists them.
void LoadLanguages(Languages& languages);

// Adds a language as its file was read; a file that could not be read still takes its place in the
// order but brings no texts, so its language falls back to English.
void AddLanguage(Languages& languages, std::string name, const TextMap* texts);

// The text of `key` in the language of the options, else in English, else "". Reads the option on
// every call, so that a moment's switch to English gives English texts.
std::string Localize(std::string_view key);
std::string Localize(const Languages& languages, std::string_view language, std::string_view key);

// The same, but for a text that may well not be there (the next line of a list, the default name of a
// mod's record): a key that English lacks is not reported.
std::string LocalizeOptional(std::string_view key);

// Hears every key that `Localize` is asked for and English lacks, once English is loaded: the drive tool
// fails a run that shows a player such an empty text. An empty function stops the reports.
void SetMissingTextListener(std::function<void(std::string_view key)> listener);

// Makes `name` the language of the options. Unloaded languages are allowed: they read as English.
void SelectLanguage(std::string_view name);

// Sets a text of a loaded language, for mods; an unknown language leaves a line in the debug log.
void LocalizationAddKey(std::string_view language, std::string_view key, std::string_view text);

// What stands between an owned and a needed count: the full-width solidus of the main font.
std::string GetSeparator();
