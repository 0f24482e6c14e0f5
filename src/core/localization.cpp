/*
 * Loads the language files into maps of key to text and answers lookups from them. Every lookup by
 * key alone ends in the three-argument Localize, which tries the wanted language and then English.
 * The one-argument Localize first tells the listener about keys that English lacks, while
 * LocalizeOptional goes straight to the lookup.
 */
#include "core/localization.h"

#include "core/game_options.h"
#include "engine/base/log.h"
#include "engine/io/files.h"
#include "engine/io/json.h"

Languages& GameLanguages() {
  static Languages languages;
  return languages;
}

void LoadLanguages(Languages& languages) {
  // Starts from nothing, so a reload also drops the texts that LocalizationAddKey had set in this
  // object.
  languages = {};
  const auto files = DirectoryList("local");
  if (!files) {
    LogWarning("No language files: {}", files.error);
    return;
  }
  for (const std::string& file : *files) {
    if (!file.ends_with(".json")) continue;
    std::string name = file.substr(0, file.size() - 5);
    const auto text = FileReadText("local/" + file);
    const JsonParseResult parsed = text ? JsonParse(*text) : JsonParseResult{};
    if (!parsed || !parsed.value.IsObject()) {
      // The reason logged follows the stage that failed: reading the file, parsing it, or finding
      // an object at the top.
      LogWarning("The language file local/{} cannot be read: {}", file,
                 text ? (parsed ? std::string("it is not an object") : parsed.error.Text()) : text.error);
      AddLanguage(languages, std::move(name), nullptr);
      continue;
    }
    TextMap texts;
    for (const auto& [key, value] : parsed.value.Members()) {
      // A value that is not a string is left out, so its key falls back to English like a missing
      // one.
      if (value.IsString()) texts.emplace(key, value.AsString());
    }
    AddLanguage(languages, std::move(name), &texts);
  }
}

void AddLanguage(Languages& languages, std::string name, const TextMap* texts) {
  // The map is filled first because the next statement moves `name` away.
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
  // Null means not found. A text that is present but empty counts as found and does not fall back.
  const std::string* text = lookUp(language);
  if (!text) text = lookUp(kFallbackLanguage);
  if (!text) return {};
  std::string result = *text;
  for (char& c : result) {
    if (c == '*') c = '\n';
  }
  return result;
}

namespace {

std::function<void(std::string_view)>& MissingTextListener() {
  static std::function<void(std::string_view)> listener;
  return listener;
}

}  // namespace

std::string Localize(std::string_view key) {
  // The check looks at English alone, so a key that only the chosen language has is reported too.
  if (MissingTextListener()) {
    const Languages& languages = GameLanguages();
    const auto english = languages.maps.find(std::string(kFallbackLanguage));
    if (english != languages.maps.end() && !english->second.contains(std::string(key)))
      MissingTextListener()(key);
  }
  return LocalizeOptional(key);
}

std::string LocalizeOptional(std::string_view key) {
  return Localize(GameLanguages(), GameOptions().language, key);
}

void SetMissingTextListener(std::function<void(std::string_view key)> listener) {
  MissingTextListener() = std::move(listener);
}

void SelectLanguage(std::string_view name) { GameOptions().language = std::string(name); }

void LocalizationAddKey(std::string_view language, std::string_view key, std::string_view text) {
  auto& maps = GameLanguages().maps;
  const auto map = maps.find(std::string(language));
  // A language whose file could not be read has a place in the order but no map, so it is turned
  // away here as well.
  if (map == maps.end()) {
    // The misspelling is the text that mod authors search their logs for.
    LogDebug("Langauge map does not exist!");
    return;
  }
  map->second[std::string(key)] = std::string(text);
}

std::string GetSeparator() { return "\xEF\xBC\x8F"; }
