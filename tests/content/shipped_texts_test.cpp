#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>

#include "content/content_registry.h"
#include "content/cosmetic.h"
#include "content/gear.h"
#include "content/item_table.h"
#include "content/shipped_english.h"
#include "content/structure.h"
#include "content/zone.h"
#include "core/game_init.h"
#include "core/game_options.h"
#include "core/localization.h"
#include "engine/base/log.h"
#include "engine/io/files.h"
#include "engine/io/temp_folder.h"
#include "quests/npcs/npc_records.h"

namespace {

// The shipped language files, read as the game reads them.
class ShippedTexts : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(OpenShippedEnglish(data_.Path())); }

  TempFolder data_;
};

}  // namespace

TEST_F(ShippedTexts, EnglishIsThere) {
  ASSERT_TRUE(GameLanguages().maps.count("english"));
  EXPECT_EQ(Localize("itemName0"), "Wood");
}

// An English game shows no text in the Chinese script: a text copied over from the Chinese file (the
// room code's label, the void's opening words) would read as boxes or riddles to an English player.
TEST_F(ShippedTexts, EnglishTextsHoldNoChineseScript) {
  const auto chinese = [](std::string_view text) {
    // The lead bytes of U+3000 to U+9FFF and of the full-width forms U+FF00 to U+FFEF in UTF-8.
    for (std::size_t i = 0; i + 2 < text.size(); ++i) {
      const auto lead = static_cast<unsigned char>(text[i]);
      const auto next = static_cast<unsigned char>(text[i + 1]);
      if ((lead >= 0xE3 && lead <= 0xE9) || (lead == 0xEF && next >= 0xBC && next <= 0xBF)) return true;
    }
    return false;
  };
  for (const auto& [key, text] : GameLanguages().maps.at("english"))
    EXPECT_FALSE(chinese(text)) << key << ": " << text;
}

namespace {

// What the game itself puts into a text or reads out of it: line breaks and the name mark.
std::string Marks(std::string_view text) {
  std::string marks;
  for (const char c : text) {
    if (c == '*' || c == '\n' || c == '@') marks += c;
  }
  return marks;
}

void ExpectPinnedItemSaveIds() {
  ContentRegistry registry;
  std::ostringstream ids;
  std::set<std::string> distinct;
  for (int item = 0; item <= 320; ++item) {
    if (item == 319) continue;
    ItemCreate(registry, {.index = item});
    const std::string& saveId = ItemGet(registry, item)->saveId;
    EXPECT_EQ(saveId.find('_'), std::string::npos) << item << " shares the letters of an earlier name";
    EXPECT_TRUE(distinct.insert(saveId).second) << saveId;
    EXPECT_FALSE(Localize("itemDescription" + std::to_string(item)).empty()) << item;
    ids << item << ' ' << saveId << '\n';
  }
  std::ifstream pinned(std::string(TILLWICK_SOURCE_DIR) + "/tests/content/item_save_ids.txt");
  std::stringstream expected;
  expected << pinned.rdbuf();
  EXPECT_EQ(ids.str(), expected.str());
}

}  // namespace

// Every language shipped beside English has every English key, with the same line breaks and name
// marks in the same order, so that no text falls back to English and no layout loses a line.
TEST_F(ShippedTexts, EveryLanguageHasEveryEnglishKeyAndItsMarks) {
  const TextMap& english = GameLanguages().maps.at("english");
  int others = 0;
  for (const std::string& language : GameLanguages().order) {
    if (language == "english") continue;
    ++others;
    ASSERT_TRUE(GameLanguages().maps.count(language)) << language << " cannot be read";
    const TextMap& texts = GameLanguages().maps.at(language);
    for (const auto& [key, text] : english) {
      const auto found = texts.find(key);
      if (found == texts.end()) {
        ADD_FAILURE() << language << " lacks " << key;
        continue;
      }
      EXPECT_EQ(Marks(found->second), Marks(text)) << language << ": " << key;
      EXPECT_EQ(found->second.empty(), text.empty()) << language << ": " << key;
    }
    for (const auto& entry : texts)
      EXPECT_TRUE(english.contains(entry.first)) << language << ": " << entry.first;
  }
  EXPECT_GE(others, 1);
}

// Saves hold these ids: once shipped, a name whose letters change loses the player's items. A change
// here must be deliberate, and older saves must be patched for it. They are the same whatever the
// player's language.
TEST_F(ShippedTexts, ItemSaveIdsAreDistinctAndPinned) {
  for (const char* language : {"english", "chinese"}) {
    SCOPED_TRACE(language);
    GameOptions().language = language;
    ExpectPinnedItemSaveIds();
  }
}

// The game's whole content registers without a word of complaint in either language: no SaveID is taken
// twice, none made unique by a suffix, and every gear item has its category.
TEST_F(ShippedTexts, TheGamesContentRegistersWithoutACollision) {
  std::vector<std::string> complaints;
  const LogListener listening = AddLogListener([&](LogLevel level, std::string_view line) {
    if (level >= LogLevel::Warning || line.find("WARNING") != std::string_view::npos)
      complaints.emplace_back(line);
  });
  for (const char* language : {"english", "chinese"}) {
    GameOptions().language = language;
    ContentRegistry registry;
    BuildGameContent(registry);
  }
  EXPECT_TRUE(complaints.empty()) << complaints.front();
}
