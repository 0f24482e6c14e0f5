#include "content/cosmetic.h"

#include <gtest/gtest.h>

#include <array>
#include <set>

#include "content/content_registry.h"
#include "content/shipped_english.h"
#include "core/game_options.h"
#include "core/localization.h"
#include "engine/io/files.h"
#include "engine/io/temp_folder.h"

namespace {

// The game's own table, built with the shipped English names as the game builds it.
class CosmeticTable : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(OpenShippedEnglish(data_.Path()));
    BuildCosmetics(registry_);
  }

  TempFolder data_;
  ContentRegistry registry_;
};

bool NoFeat(int) { return false; }
bool FeatZero(int feat) { return feat == 0; }

}  // namespace

TEST_F(CosmeticTable, EachTypeAndEachFeatButOneIsThereOnce) {
  ASSERT_EQ(registry_.cosmetics.size(), 123u);
  std::array<int, 4> perType{};
  std::array<int, 103> perFeat{};
  for (int id = 0; id < kGameCosmetics; ++id) {
    const CosmeticRecord* record = CosmeticGet(registry_, id);
    ASSERT_NE(record, nullptr) << id;
    EXPECT_EQ(record->index, id);
    ++perType[static_cast<std::size_t>(record->type)];
    if (record->feat) ++perFeat[static_cast<std::size_t>(*record->feat)];
    // Only going bare-headed, without a pack and without wings shows nothing.
    const bool bare =
        id == ToId(Cosmetic::BasicHead) || id == ToId(Cosmetic::NoBackpack) || id == ToId(Cosmetic::NoWings);
    EXPECT_EQ(record->idle < 0, bare) << id;
  }
  EXPECT_EQ(perType, (std::array<int, 4>{75, 25, 13, 10}));
  for (int feat = 0; feat < 103; ++feat) EXPECT_EQ(perFeat[feat], feat == 25 ? 0 : 1) << feat;
}

TEST_F(CosmeticTable, TheFeatDecidesWhatTheStoredFlagCannot) {
  std::set<int> available;
  for (int id = 0; id < kGameCosmetics; ++id) {
    if (CosmeticAvailable(registry_, id, NoFeat)) available.insert(id);
  }
  EXPECT_EQ(available, (std::set<int>{0, 63, 82, 92, 93}));
  // A stored flag on a feat's cosmetic changes nothing; the feat alone does.
  CosmeticEdit(registry_, ToId(Cosmetic::Monocle))->unlocked = true;
  EXPECT_FALSE(CosmeticAvailable(registry_, ToId(Cosmetic::Monocle), NoFeat));
  EXPECT_TRUE(CosmeticAvailable(registry_, ToId(Cosmetic::Monocle), FeatZero));
  EXPECT_FALSE(CosmeticAvailable(registry_, ToId(Cosmetic::IdolHead), FeatZero));
  // A cosmetic without a feat follows its flag.
  CosmeticEdit(registry_, ToId(Cosmetic::TopHat))->unlocked = true;
  EXPECT_TRUE(CosmeticAvailable(registry_, ToId(Cosmetic::TopHat), NoFeat));
  for (const int id : {-4, -1, 123, 9999}) {
    EXPECT_EQ(CosmeticGet(registry_, id), nullptr) << id;
    EXPECT_FALSE(CosmeticAvailable(registry_, id, FeatZero)) << id;
  }
}

TEST_F(CosmeticTable, SaveIdsComeFromTheEnglishNamesAndNeverRepeat) {
  std::set<std::string> ids;
  for (int id = 0; id < kGameCosmetics; ++id) {
    const CosmeticRecord* record = CosmeticGet(registry_, id);
    EXPECT_EQ(record->saveId.rfind("Tillwick.", 0), 0u) << record->saveId;
    EXPECT_EQ(record->saveId.find('_'), std::string::npos) << record->saveId;
    EXPECT_TRUE(ids.insert(record->saveId).second) << record->saveId;
    EXPECT_EQ(registry_.cosmeticIDTranslations.Find(record->saveId), id);
  }
  EXPECT_EQ(CosmeticGet(registry_, ToId(Cosmetic::Crown))->saveId, "Tillwick.Crown");
  EXPECT_EQ(CosmeticGet(registry_, ToId(Cosmetic::Crown))->name, "crown");
  // A record made without an id comes after the game's own.
  EXPECT_EQ(CosmeticCreate(registry_, {.name = "another"}), kGameCosmetics);
  // The same English name again keeps its letters and gains its id; the first keeps the plain one.
  CosmeticCreate(registry_, {.index = ToId(Cosmetic::Mummy)});
  EXPECT_EQ(CosmeticGet(registry_, ToId(Cosmetic::Mummy))->saveId, "Tillwick.MummyWraps_5");
  EXPECT_EQ(registry_.cosmeticIDTranslations.Find("Tillwick.MummyWraps"), ToId(Cosmetic::Mummy));
}
