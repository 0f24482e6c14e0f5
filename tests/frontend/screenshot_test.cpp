/*
 * Runs the screenshot tool over a small room with a headless renderer, or skips where none can
 * start, and checks its frame count, the picture file and the camera afterwards.
 */
#include "frontend/screenshot.h"

#include "engine/graphics/renderer.h"
#include "engine/runtime/world.h"
#include "front_end_fixture.h"

namespace {

class Screenshot : public FrontEndTest {};

TEST_F(Screenshot, TheViewWalksTheRoomATileAFrameAndThePictureIsSaved) {
  if (!StartHeadlessRenderer(1280, 720)) GTEST_SKIP() << "no headless GL context on this machine";
  // Three tile starts along each axis make 3 x 3 = 9 tiles, one for each frame counted below.
  TheRooms().Add(RoomData{.name = "rmSquare", .width = 384, .height = 384});
  ASSERT_TRUE(EnterRoom("rmSquare"));
  objScreenshot& tool = *ScreenshotCreate();
  EXPECT_EQ(ScreenshotCreate(), &tool) << "one tool for the whole run";
  const std::filesystem::path picture = folder_.Path() / "room.png";
  tool.capturePath = picture.string();
  TheWorld().RunUserEvent(tool, 0);
  EXPECT_TRUE(ScreenshotActive());
  // Tiles start at 0, 192 and 384 along each axis: the last column and row lie outside the room.
  EXPECT_EQ(FramesUntil([] { return !ScreenshotActive(); }, 20), 9);
  EXPECT_TRUE(std::filesystem::exists(picture));
  // The view is back at the full screen width once the walk is over.
  EXPECT_EQ(TheWorld().GetCamera().width, 1280);
}

}  // namespace
