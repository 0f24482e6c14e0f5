/*
 * Parses JSON text into a tree of values and writes the tree back, in memory and through files.
 * Object members keep their order, so compact text can survive a round trip unchanged. Parse
 * errors carry a line and a column, both counted from 1, and the file functions put the file name
 * in front.
 */
#include "engine/io/json.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/io/files.h"
#include "engine/io/temp_folder.h"

TEST(Json, ADocumentSurvivesTheRoundTripWithItsKeyOrder) {
  // Already in the writer's own compact form, so the output can be compared as text: the control
  // character stays escaped while é stays as plain UTF-8.
  const std::string text =
      R"({"zeta":1,"alpha":[true,false,null,-2.5,1e+300,12345678901],"text":"a\"b\\c\n\u0001é",)"
      R"("nested":{"b":{},"a":[]}})";
  auto parsed = JsonParse(text);
  ASSERT_TRUE(parsed) << parsed.error.Text();
  const JsonValue& root = parsed.value;
  ASSERT_EQ(root.Members().size(), 4u);
  EXPECT_EQ(root.Members()[0].first, "zeta");
  EXPECT_EQ(root.Members()[3].first, "nested");
  EXPECT_EQ(root.Find("alpha")->Items()[3].AsNumber(), -2.5);
  EXPECT_EQ(root.Find("alpha")->Items()[5].AsNumber(), 12345678901.0);
  EXPECT_EQ(root.Find("text")->AsString(), "a\"b\\c\n\x01\xc3\xa9");

  const std::string written = JsonWrite(root);
  EXPECT_EQ(written,
            R"({"zeta":1,"alpha":[true,false,null,-2.5,1e+300,12345678901],"text":"a\"b\\c\n\u0001é",)"
            R"("nested":{"b":{},"a":[]}})");
  EXPECT_EQ(JsonParse(written).value, root);
  // Indented output differs as text, so the parsed values are compared instead.
  EXPECT_EQ(JsonParse(JsonWrite(root, 2)).value, root);
}

TEST(Json, NumbersTheGameMakesAreWrittenPlainly) {
  JsonValue value = JsonValue::MakeObject();
  value.Set("volume", 0.1);
  value.Set("level", 3);
  value.Set("nan", std::nan(""));
  value.Set("level", 4);  // replaces in place
  // JSON has no NaN, so it is written as null.
  EXPECT_EQ(JsonWrite(value), R"({"volume":0.1,"level":4,"nan":null})");
  EXPECT_TRUE(value.Remove("nan"));
  EXPECT_FALSE(value.Remove("nan"));
  EXPECT_EQ(value.Find("level")->AsNumber(), 4);
  EXPECT_EQ(value.Find("volume")->AsString(), "");  // the wrong kind reads as the empty one
}

TEST(Json, ALaterDuplicateKeyWinsInTheEarlierPlace) {
  auto parsed = JsonParse(R"({"a":1,"b":2,"a":3})");
  ASSERT_TRUE(parsed);
  EXPECT_EQ(JsonWrite(parsed.value), R"({"a":3,"b":2})");
}

TEST(Json, ErrorsSayWhereTheTextGoesWrong) {
  const struct {
    const char* text;
    int line;
    int column;
  } cases[] = {
      {"[1,\n 2,,]", 2, 4}, {"{\"a\" 1}", 1, 6},   {"", 1, 1}, {"[1, 2", 1, 6}, {"{\"a\":1}\n\n  x", 3, 3},
      {"[\"\xff\"]", 1, 3}, {"{\"a\":tru}", 1, 9},
  };
  for (const auto& c : cases) {
    auto parsed = JsonParse(c.text);
    EXPECT_FALSE(parsed) << c.text;
    EXPECT_EQ(parsed.error.line, c.line) << c.text << " -> " << parsed.error.Text();
    EXPECT_EQ(parsed.error.column, c.column) << c.text << " -> " << parsed.error.Text();
    EXPECT_FALSE(parsed.error.message.empty());
  }
}

TEST(Json, DeepNestingIsRefusedNotOverflowed) {
  std::string deep(kJsonMaxDepth + 1, '[');
  deep += std::string(kJsonMaxDepth + 1, ']');
  auto parsed = JsonParse(deep);
  EXPECT_FALSE(parsed);
  // The first bracket beyond the limit is the one reported.
  EXPECT_EQ(parsed.error.column, kJsonMaxDepth + 1);
  std::string allowed(kJsonMaxDepth, '[');
  allowed += std::string(kJsonMaxDepth, ']');
  EXPECT_TRUE(JsonParse(allowed));
  // Brackets inside strings are text, not nesting.
  EXPECT_TRUE(JsonParse("\"" + std::string(2000, '[') + "\""));
}

TEST(Json, FilesHoldExactlyTheTextAndBadOnesSayWhere) {
  TempFolder temp;
  ASSERT_TRUE(FilesOpen(temp.Path(), ""));
  JsonValue config = JsonValue::MakeObject();
  config.Set("mvc", "1.2");
  ASSERT_TRUE(JsonWriteFile("config.txt", config));
  // The text is compared whole, so even an added line end would fail.
  EXPECT_EQ(*FileReadText("config.txt"), R"({"mvc":"1.2"})");
  EXPECT_EQ(*JsonReadFile("config.txt"), config);

  ASSERT_TRUE(FileWriteText("broken.txt", "{\n  \"a\": }"));
  auto broken = JsonReadFile("broken.txt");
  EXPECT_FALSE(broken);
  EXPECT_NE(broken.error.find("broken.txt: line 2, column 8"), std::string::npos) << broken.error;
  EXPECT_FALSE(JsonReadFile("missing.txt"));
}
