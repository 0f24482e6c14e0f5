#include "menus/info_panel.h"

#include <gtest/gtest.h>

#include <string>

TEST(PartnerChatLine, KeepsWhatTheChatFieldCanSendAndCutsTheRest) {
  // Name cut to eight and "...", a colon and the longest typed text: kept whole.
  const std::string longest = "Harriett...:" + std::string(objNewInfoPanel::kMaxTyped, 'a');
  EXPECT_EQ(PartnerChatLine(longest), longest);
  EXPECT_EQ(PartnerChatLine(longest + "overflow"), longest);
  // Counted in characters: a multi-byte character is never split.
  const std::string wide = "Mo:" + std::string(60, 'x').replace(0, 1, "\xc3\xa9");
  const std::string cut = PartnerChatLine(wide);
  EXPECT_EQ(cut.substr(0, 5), "Mo:\xc3\xa9");
  EXPECT_EQ(cut.size(), 3u + 2u + (8 + 3 + 1 + objNewInfoPanel::kMaxTyped - 4));
  // Line ends, typed or escaped, and other control characters are no part of a chat line.
  EXPECT_EQ(PartnerChatLine("Mo:hi\nthere\\r\t\x1b!"), "Mo:hithere!");
}
