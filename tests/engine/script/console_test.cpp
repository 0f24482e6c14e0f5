/*
 * Feeds a console one frame of keys per Update call and checks the text that comes back, together
 * with the edited line, the matches, the history and the log. Releasing Enter hands the line over
 * and closes the console, while releasing Escape closes it and returns nothing. Each Update builds
 * on the state left by the one before, so the calls within a test cannot be reordered.
 */
#include "engine/script/console.h"

#include <gtest/gtest.h>

using namespace script;

namespace {

ConsoleKeys Typed(std::string text) { return {.typed = std::move(text)}; }

}  // namespace

TEST(ScriptConsole, OpensEditsAndSubmitsOnRelease) {
  ScriptConsole console;
  EXPECT_EQ(console.Update(false, Typed("t")), "");
  EXPECT_FALSE(console.IsOpen());
  EXPECT_EQ(console.Update(true, Typed("t")), "");  // the key that opens it types nothing
  EXPECT_TRUE(console.IsOpen());
  EXPECT_EQ(console.Input(), "");
  console.Update(false, Typed("h\xc3\xa9llo"));
  // The cursor stands after the o, and three steps of one character each put it between é and the
  // first l.
  for (int i = 0; i < 3; ++i) console.Update(false, {.left = true});
  console.Update(false, {.backspace = true});  // removes the two-byte é whole
  console.Update(false, Typed("a"));
  EXPECT_EQ(console.Input(), "hallo");
  // Home has to act before del within the same frame: deleting at the old cursor, just after the
  // a, would give "halo".
  console.Update(false, {.home = true, .del = true});
  EXPECT_EQ(console.Input(), "allo");
  EXPECT_EQ(console.Update(false, {.enterReleased = true}), "allo");
  EXPECT_FALSE(console.IsOpen());
  EXPECT_TRUE(console.History().empty());  // only command lines are recalled

  console.Update(true, {});
  console.Update(false, Typed("typed away"));
  EXPECT_EQ(console.Update(false, {.escapeReleased = true}), "");
  EXPECT_FALSE(console.IsOpen());
  console.Update(true, {});
  EXPECT_EQ(console.Input(), "");
}

TEST(ScriptConsole, LinesStopAtTheirLimitAndCommandsMayBeLonger) {
  ScriptConsole console;
  console.Update(true, {});
  console.Update(false, Typed(std::string(200, 'a') + "\t\n"));
  EXPECT_EQ(console.Input().size(), ScriptConsole::kChatLength);
  // The line is emptied so that the slash comes first, which is what gives a line the longer
  // limit.
  console.SetInput("");
  console.Update(false, Typed("/" + std::string(2000, 'b')));
  EXPECT_EQ(console.Input().size(), ScriptConsole::kCommandLength);
}

TEST(ScriptConsole, RecallsCommandLinesAndCompletesCommandNames) {
  ScriptConsole console;
  console.AddCompletion({"/goto", {"x", "y"}, ""});
  console.AddCompletion({"/give", {"item"}, ""});
  console.AddCompletion({"/clear", {}, ""});
  console.Update(true, {});
  console.Update(false, Typed("/g"));
  ASSERT_EQ(console.Matches().size(), 2u);
  EXPECT_EQ(console.Matches()[0]->hints, (std::vector<std::string>{"x", "y"}));
  console.Update(false, {.tab = true});
  EXPECT_EQ(console.Input(), "/goto");
  // A second Tab goes on through the matches of the typed "/g", in the order they were added, and
  // then wraps round. Matching afresh against "/goto" would find just that one name.
  console.Update(false, {.tab = true});
  EXPECT_EQ(console.Input(), "/give");
  console.Update(false, {.tab = true});
  EXPECT_EQ(console.Input(), "/goto");
  console.Update(false, Typed(" 1 2"));
  console.Update(false, {.tab = true});  // past the name, Tab leaves the line alone
  EXPECT_EQ(console.Input(), "/goto 1 2");
  EXPECT_EQ(console.Update(false, {.enterReleased = true}), "/goto 1 2");

  console.Update(true, {});
  console.Update(false, Typed("/clear"));
  console.Update(false, {.enterReleased = true});
  console.Update(true, {});
  console.Update(false, {.up = true});
  EXPECT_EQ(console.Input(), "/clear");
  console.Update(false, {.up = true});
  EXPECT_EQ(console.Input(), "/goto 1 2");
  console.Update(false, {.down = true});
  // Stepping down past the newest entry ends on an empty line.
  console.Update(false, {.down = true});
  EXPECT_EQ(console.Input(), "");

  for (int i = 0; i < 250; ++i) console.AddLog("line " + std::to_string(i));
  EXPECT_EQ(console.Log().size(), ScriptConsole::kLogLines);
  EXPECT_EQ(console.Log().back(), "line 249");
}
