#include "core/localization.h"

#include "core/game_options.h"
#include "engine/base/log.h"

Languages& GameLanguages() {
  static Languages languages;
  return languages;
}

void AddLanguage(Languages& languages, std::string name, const TextMap* texts) {
  if (texts) languages.maps[name] = *texts;
  languages.order.push_back(std::move(name));
}

std::string Localize(const Languages& languages, std::string_view language, std::string_view key) {
  const auto lookUp = [&](std::string_view name) -> const std::string* {
    const auto map = languages.maps.find(std::string(name));
    if (map == languages.maps.end()) return nullptr;
    const auto text = map->second.find(std::string(key));
    return text == map->second.end() ? nullptr : &text->second;
  };
  const std::string* text = lookUp(language);
  if (!text) text = lookUp(kFallbackLanguage);
  if (!text) return {};
  std::string result = *text;
  for (char& c : result) {
    if (c == '*') c = '\n';
  }
  return result;
}

std::string Localize(std::string_view key) { return Localize(GameLanguages(), GameOptions().language, key); }

void SelectLanguage(std::string_view name) { GameOptions().language = std::string(name); }

void LocalizationAddKey(std::string_view language, std::string_view key, std::string_view text) {
  auto& maps = GameLanguages().maps;
  const auto map = maps.find(std::string(language));
  if (map == maps.end()) {
    // The misspelling is the text that mod authors search their logs for.
    LogDebug("Langauge map does not exist!");
    return;
  }
  map->second[std::string(key)] = std::string(text);
}

std::string GetSeparator() { return "\xEF\xBC\x8F"; }
