#include "engine/runtime/id_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>

namespace {

Instance* Fake(int n) { return reinterpret_cast<Instance*>(static_cast<std::uintptr_t>(n) * 16); }

// Against a plain map through a long churn of ids that never come back, as a game's instances go:
// every lookup agrees, ids erased are absent, and the table stays sized by what it holds.
TEST(IdTable, AgreesWithAMapThroughAChurnOfIdsAndDoesNotGrow) {
  IdTable table;
  std::map<int, Instance*> expected;
  std::size_t largest = 0;
  int next = 100000;
  for (int step = 0; step < 200000; ++step) {
    const int id = next++;
    table.Set(id, Fake(id));
    expected[id] = Fake(id);
    // About 500 live at a time; the oldest goes, and now and then one in the middle.
    if (expected.size() > 500) {
      auto oldest = expected.begin();
      table.Erase(oldest->first);
      expected.erase(oldest);
    }
    if (step % 7 == 0) {
      const int middle = id - 250;
      table.Erase(middle);
      expected.erase(middle);
    }
    if (step > 1000) largest = std::max(largest, table.Capacity());
  }
  EXPECT_EQ(table.Size(), expected.size());
  for (int id = next - 2000; id < next + 10; ++id) {
    const auto found = expected.find(id);
    EXPECT_EQ(table.Find(id), found == expected.end() ? nullptr : found->second) << id;
  }
  EXPECT_LE(largest, 4096u);
}

TEST(IdTable, KeepsFixedIdsAndAnswersNothingForIdsNeverGiven) {
  IdTable table;
  EXPECT_EQ(table.Find(5), nullptr);
  for (int id : {1, 17, 33, 100000, 2147483647}) table.Set(id, Fake(id));
  table.Set(17, Fake(99));
  EXPECT_EQ(table.Find(17), Fake(99));
  EXPECT_EQ(table.Find(2147483647), Fake(2147483647));
  for (int id : {0, -1, -17, 2, 100001}) EXPECT_EQ(table.Find(id), nullptr) << id;
  table.Erase(1);
  table.Erase(1);
  EXPECT_FALSE(table.Contains(1));
  EXPECT_TRUE(table.Contains(33));
  EXPECT_EQ(table.Size(), 4u);
}

}  // namespace
