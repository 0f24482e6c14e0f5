#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>

#include "content/content_registry.h"
#include "content/shipped_english.h"
#include "core/game_options.h"
#include "core/localization.h"
#include "engine/io/files.h"
#include "engine/io/temp_folder.h"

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

// Saves hold these ids: once shipped, a name whose letters change loses the player's items. A change
// here must be deliberate, and older saves must be patched for it.
TEST_F(ShippedTexts, ItemSaveIdsAreDistinctAndPinned) {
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
