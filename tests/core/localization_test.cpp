#include "core/localization.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "core/game_options.h"
#include "engine/io/json.h"

TEST(Localization, FallsBackToEnglishKeyByKeyAndBreaksLinesAtStars) {
  Languages languages;
  const TextMap english{{"uiOk", "OK"}, {"uiTwo", "first*second"}, {"uiOnlyEnglish", "here"}};
  const TextMap german{{"uiOk", "Gut"}};
  AddLanguage(languages, "english", &english);
  AddLanguage(languages, "german", &german);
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
  SelectLanguage("klingon");
  EXPECT_EQ(Localize("uiOk"), "Fine\nthen");
  EXPECT_EQ(GameOptions().language, "klingon");
  EXPECT_EQ(GetSeparator(), "\xEF\xBC\x8F");
}

namespace {

TextMap ReadShippedLanguage(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const JsonParseResult parsed = JsonParse(text);
  EXPECT_TRUE(parsed && parsed.value.IsObject()) << file;
  TextMap texts;
  if (!parsed || !parsed.value.IsObject()) return texts;
  for (const auto& [key, value] : parsed.value.Members()) {
    EXPECT_TRUE(value.IsString()) << file << ": " << key;
    if (value.IsString()) texts.emplace(key, value.AsString());
  }
  return texts;
}

// What the game itself puts into a text or reads out of it: line breaks and the name mark.
std::string Marks(std::string_view text) {
  std::string marks;
  for (const char c : text) {
    if (c == '*' || c == '\n' || c == '@') marks += c;
  }
  return marks;
}

}  // namespace

// Every language shipped beside English carries every English key, with the same line breaks and
// name marks in the same order, so no text falls back to English and no layout loses a line.
TEST(Localization, ShippedLanguagesHaveEveryEnglishKeyAndItsMarks) {
  const std::filesystem::path folder = std::filesystem::path(TILLWICK_SOURCE_DIR) / "assets/local";
  const TextMap english = ReadShippedLanguage(folder / "english.json");
  ASSERT_GT(english.size(), 1000u);
  int others = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().extension() != ".json" || entry.path().stem() == "english") continue;
    ++others;
    const TextMap texts = ReadShippedLanguage(entry.path());
    for (const auto& [key, text] : english) {
      const auto found = texts.find(key);
      if (found == texts.end()) {
        ADD_FAILURE() << entry.path().filename() << " lacks " << key;
        continue;
      }
      EXPECT_EQ(Marks(found->second), Marks(text)) << entry.path().filename() << ": " << key;
      EXPECT_EQ(found->second.empty(), text.empty()) << entry.path().filename() << ": " << key;
    }
    for (const auto& [key, text] : texts) {
      EXPECT_TRUE(english.contains(key)) << entry.path().filename() << " has a key English lacks: " << key;
    }
  }
  EXPECT_GE(others, 1);
}
