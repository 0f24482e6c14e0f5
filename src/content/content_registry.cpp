/*
 * Holds the pointer to the registry the game reads, along with the text helpers that records are
 * built with.
 */
#include "content/content_registry.h"

#include "core/game_options.h"
#include "core/localization.h"
#include "mods/mod_scope.h"

std::string LowerCase(std::string text) {
  for (char& c : text) {
    // Only A to Z change, so the bytes of accented or non-Latin UTF-8 letters stay intact.
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

std::string EnglishText(const std::string& key) {
  // This is a reference to the live option, so the old value must be copied before the switch and
  // put back after the lookup.
  std::string& language = GameOptions().language;
  const std::string previous = language;
  language = std::string(kFallbackLanguage);
  std::string text = Localize(key);
  language = previous;
  return text;
}

std::string DefaultText(const std::string& key) {
  return InsideMod() ? LocalizeOptional(key) : Localize(key);
}

namespace {

ContentRegistry* gameContent = nullptr;

}  // namespace

ContentRegistry* GameContent() { return gameContent; }

// Only the pointer is stored: the caller keeps ownership, and the registry must outlive its use
// here.
void SetGameContent(ContentRegistry* registry) { gameContent = registry; }

const ItemRecord* GameItem(int item) { return gameContent ? ItemGet(*gameContent, item) : nullptr; }
