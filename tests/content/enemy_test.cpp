#include "content/enemy.h"

#include <gtest/gtest.h>

#include <set>

#include "content/save_id.h"
#include "content/shipped_english.h"
#include "engine/base/log.h"
#include "engine/io/temp_folder.h"

namespace {

AddedEnemy ModRow(const char* mod, const char* name) {
  AddedEnemy row;
  row.name = name;
  row.source = mod;
  row.saveId = SaveIdConstruct(mod, name);
  return row;
}

}  // namespace

// The game's 20 rows are saved by the English item names of their numbers, whatever the player's
// language, and no two share one; a mod's rows by its ID and their names.
TEST(Enemies, SaveIdsComeFromTheEnglishItemNamesAndAModsOwn) {
  TempFolder data;
  ASSERT_TRUE(OpenShippedEnglish(data.Path()));
  EnemyClearAdded();
  EXPECT_EQ(EnemyCount(), 20);
  EXPECT_EQ(EnemySaveId(static_cast<int>(Enemy::Slime)), "Tillwick.Wood");
  std::set<std::string> distinct;
  for (const char* language : {"english", "chinese"}) {
    GameOptions().language = language;
    for (int enemy = 0; enemy < kGameEnemies; ++enemy) {
      const std::string saveId = EnemySaveId(enemy);
      distinct.insert(saveId);
      EXPECT_EQ(EnemyOfSaveId(saveId), enemy) << language << " " << saveId;
    }
  }
  EXPECT_EQ(distinct.size(), 20u) << "two enemies share a SaveID, or it follows the language";
  EXPECT_EQ(EnemySaveId(kGameEnemies), "");
  EXPECT_EQ(EnemyOfSaveId("Tillwick.nothing"), std::nullopt);

  const int bat = EnemyAdd(ModRow("Foo", "big bat"));
  EXPECT_EQ(EnemySaveId(bat), "Foo.bigbat");
  EXPECT_EQ(EnemyOfSaveId("Foo.bigbat"), bat);
  EnemyClearAdded();
}

// Two rows with one SaveID are told of when the second is made; saves then find the newer one.
TEST(Enemies, ASaveIdTakenTwiceIsReportedAndTheNewerRowHoldsIt) {
  EnemyClearAdded();
  std::vector<std::string> errors;
  const LogListener listening = AddLogListener([&](LogLevel level, std::string_view line) {
    if (level == LogLevel::Error) errors.emplace_back(line);
  });
  const int first = EnemyAdd(ModRow("Foo", "big bat"));
  EXPECT_EQ(EnemyAdd(ModRow("Foo", "big bat"), first), first) << "a row replaced takes nothing from another";
  EXPECT_TRUE(errors.empty());
  const int second = EnemyAdd(ModRow("Foo", "big-bat"));
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("Foo.bigbat"), std::string::npos) << errors[0];
  EXPECT_EQ(EnemyOfSaveId("Foo.bigbat"), second);
  EnemyClearAdded();
}
