/*
 * Checks the text, grid and array helpers. The two splitters differ in small ways that callers
 * depend on, so both run over the same table of inputs.
 */
#include "core/text_helpers.h"

#include <gtest/gtest.h>

#include "core/array_helpers.h"
#include "core/grid.h"

using Fields = std::vector<std::string>;

TEST(TextHelpers, TheTwoSplittersKeepDifferentEmptyFields) {
  // StringSplitExt keeps an empty field after a final separator and StringSplit drops it: "a/"
  // gives two fields or one. Both keep empty fields at the start and in the middle.
  const struct {
    const char* text;
    Fields ext;
    Fields plain;
  } cases[] = {
      {"a/b", {"a", "b"}, {"a", "b"}}, {"a//b", {"a", "", "b"}, {"a", "", "b"}},
      {"a/", {"a", ""}, {"a"}},        {"/a", {"", "a"}, {"", "a"}},
      {"/", {"", ""}, {""}},           {"", {}, {}},
      {"ab", {"ab"}, {"ab"}},
  };
  for (const auto& test : cases) {
    EXPECT_EQ(StringSplitExt(test.text, "/"), test.ext) << test.text;
    EXPECT_EQ(StringSplit(test.text, "/"), test.plain) << test.text;
  }
  EXPECT_EQ(StringSplitExt("12--x,1,2", "--"), (Fields{"12", "x,1,2"}));
  // The separator is matched from the left, so the third dash stays with the 2.
  EXPECT_EQ(StringSplitExt("1---2", "--"), (Fields{"1", "-2"}));
  // StringSplit doesn't split at a separator of two characters.
  EXPECT_EQ(StringSplit("a--b", "--"), Fields{"a--b"});
  EXPECT_EQ(StringSplitExt("abc", ""), Fields{});
}

TEST(TextHelpers, JoinTrimAndStrip) {
  // StringJoin puts a separator after the last field too; StringSplit ignores it, which is why the
  // round trip below works.
  EXPECT_EQ(StringJoin({"a", "b", "c"}, "/"), "a/b/c/");
  EXPECT_EQ(StringSplit(StringJoin({"a", "b", "c"}, "/"), "/"), (Fields{"a", "b", "c"}));
  EXPECT_EQ(StringJoin({}, "/"), "");
  EXPECT_EQ(StringTrim(" \t\n \r"), "");
  EXPECT_EQ(StringTrim("\x01 word \x1f"), "word");
  EXPECT_EQ(StringTrim("plain"), "plain");
  EXPECT_EQ(Strip("iron\ningot", " "), "iron ingot");
  // Only the first line break is replaced.
  EXPECT_EQ(Strip("a\nb\nc", " "), "a b\nc");
}

TEST(Grid, RowsAddDeleteTurnAndSort) {
  Grid<double> grid(3, 1);
  // A grid keeps at least one row, so deleting the only one fills it with -4 instead.
  grid.DeleteRow(0, -4);
  EXPECT_EQ(grid.Height(), 1);
  EXPECT_EQ(grid.Get(2, 0), -4);

  Grid<double> tall(2, 4, 7);
  EXPECT_EQ(tall.AddRow(), 4);
  EXPECT_EQ(tall.Height(), 5);
  // An added row holds 0, not the 7 the grid was filled with.
  EXPECT_EQ(tall.Get(1, 4), 0);
  tall.Set(0, 1, 11);
  tall.DeleteRow(0, -4);
  EXPECT_EQ(tall.Get(0, 0), 11);
  EXPECT_EQ(tall.Height(), 4);

  Grid<double> inventory(3, 2);
  const double ids[] = {5, 9, 1};
  for (int x = 0; x < 3; ++x) {
    inventory.Set(x, 0, ids[x]);
    inventory.Set(x, 1, ids[x] * 10);
  }
  const Grid<double> before = inventory;
  // Columns and rows swap, so the 10 at (2, 1) moves to (1, 2).
  inventory.ChangeOrientation();
  EXPECT_EQ(inventory.Width(), 2);
  EXPECT_EQ(inventory.Get(1, 2), 10);
  inventory.ChangeOrientation();
  EXPECT_EQ(inventory, before);
  // Columns are ordered by row 0, largest first, and move whole, so each id keeps its amount.
  inventory.SortRow(0, false);
  const double sorted[][2] = {{9, 90}, {5, 50}, {1, 10}};
  for (int x = 0; x < 3; ++x) {
    EXPECT_EQ(inventory.Get(x, 0), sorted[x][0]);
    EXPECT_EQ(inventory.Get(x, 1), sorted[x][1]);
  }
  EXPECT_EQ(inventory.Get(-1, 0), 0);
}

TEST(ArrayHelpers, ExtendTakesOnlyTheMissingTailAndListsStayUnique) {
  std::vector<int> short_{5};
  // The defaults fill only positions past the end, so the 5 stays.
  EXPECT_EQ(ArrayExtend(short_, {0, 0, 0}), (std::vector<int>{5, 0, 0}));
  std::vector<int> long_{1, 2, 3};
  EXPECT_EQ(ArrayExtend(long_, {0}), (std::vector<int>{1, 2, 3}));
  std::vector<std::string> files;
  ListAddUnique(files, std::string("a"));
  ListAddUnique(files, std::string("a"));
  EXPECT_EQ(files.size(), 1u);
}
