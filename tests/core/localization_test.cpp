/*
 * Checks text lookup with its fallback to English, first on a local set of languages and then on
 * the shared one that the game and its mods use. The second test empties the shared set before
 * loading its own texts, so the steps after that depend on each other's order.
 */
#include "core/localization.h"

#include <gtest/gtest.h>

#include "core/game_options.h"

TEST(Localization, FallsBackToEnglishKeyByKeyAndBreaksLinesAtStars) {
  Languages languages;
  const TextMap english{{"uiOk", "OK"}, {"uiTwo", "first*second"}, {"uiOnlyEnglish", "here"}};
  const TextMap german{{"uiOk", "Gut"}};
  AddLanguage(languages, "english", &english);
  AddLanguage(languages, "german", &german);
  // A language whose texts failed to load, given as null, still takes its place in the order, and
  // its lookups fall back to English.
  AddLanguage(languages, "broken", nullptr);
  EXPECT_EQ(languages.order, (std::vector<std::string>{"english", "german", "broken"}));

  EXPECT_EQ(Localize(languages, "german", "uiOk"), "Gut");
  EXPECT_EQ(Localize(languages, "german", "uiOnlyEnglish"), "here");
  EXPECT_EQ(Localize(languages, "chinese", "uiOk"), "OK");
  EXPECT_EQ(Localize(languages, "broken", "uiOk"), "OK");
  EXPECT_EQ(Localize(languages, "english", "uiTwo"), "first\nsecond");
  EXPECT_EQ(Localize(languages, "english", "noSuchKey"), "");
  EXPECT_EQ(Localize(Languages{}, "english", "uiOk"), "");
}

TEST(Localization, ModsAddTextsToLoadedLanguagesOnly) {
  Languages& languages = GameLanguages();
  languages = {};
  const TextMap english{{"uiOk", "OK"}};
  AddLanguage(languages, "english", &english);
  SelectLanguage("english");
  LocalizationAddKey("english", "uiOk", "Fine*then");
  EXPECT_EQ(Localize("uiOk"), "Fine\nthen");
  LocalizationAddKey("klingon", "uiOk", "Qapla'");
  EXPECT_EQ(languages.maps.count("klingon"), 0u);
  // An unloaded language is still stored as the choice; only the texts come from English.
  SelectLanguage("klingon");
  EXPECT_EQ(Localize("uiOk"), "Fine\nthen");
  EXPECT_EQ(GameOptions().language, "klingon");
  EXPECT_EQ(GetSeparator(), "\xEF\xBC\x8F");
}
