/*
 * Drives a global shown-or-hidden flag with status messages, and asks the input state for a typed
 * confirm or delete. The flag outlives a test, so it is cleared before the first message.
 */
#include "input/virtual_keyboard.h"

#include <gtest/gtest.h>

TEST(VirtualKeyboard, FollowsStatusMessagesThatCarryAStatus) {
  vk_clear_status();
  const std::string status(kVirtualKeyboardStatus);
  vk_update_status({.eventType = status, .keyboardStatus = "showing"});
  EXPECT_TRUE(VirtualKeyboardOn());
  // A message without a status leaves the flag as it was, and so does a status under another event
  // type.
  vk_update_status({.eventType = status});
  EXPECT_TRUE(VirtualKeyboardOn());
  vk_update_status({.eventType = std::string(kPadLost), .keyboardStatus = "hidden"});
  EXPECT_TRUE(VirtualKeyboardOn());
  vk_update_status({.eventType = status, .keyboardStatus = "closing"});
  EXPECT_FALSE(VirtualKeyboardOn());
  vk_update_status({.eventType = status, .keyboardStatus = "visible"});
  vk_clear_status();
  EXPECT_FALSE(VirtualKeyboardOn());
}

TEST(VirtualKeyboard, ATypedConfirmOrDeleteIsReportedOnceAndEnterAlways) {
  Input devices;
  for (const char* end : {"\n", "\r", "\\n", "\\r"}) {
    devices.SetLastCharacter(end);
    EXPECT_TRUE(vk_is_commit(devices)) << end;
    EXPECT_FALSE(vk_is_commit(devices)) << end;
  }
  devices.SetLastCharacter("\b");
  EXPECT_FALSE(vk_is_commit(devices));
  EXPECT_TRUE(vk_is_delete(devices));
  EXPECT_FALSE(vk_is_delete(devices));

  // Enter is seen by both calls and uses nothing up: the unrelated "a" is still stored afterwards.
  devices.Push(InputEvent::Key(vk::kEnter, true));
  devices.BeginFrame();
  devices.SetLastCharacter("a");
  EXPECT_TRUE(vk_is_commit(devices));
  EXPECT_TRUE(vk_is_commit(devices));
  EXPECT_EQ(devices.LastCharacter(), "a");
}
