/*
 * Checks the queue that saves and loads files over several frames, and the console cache that
 * fetches its files through that queue. A step starts a request and a later delivery of results
 * runs its callback, so the tests move time on with Frame and then look at the answers. A group of
 * files is saved as a whole or not at all. A global flag blocks writes to bring about failures.
 */
#include "save/file_queue.h"

#include <gtest/gtest.h>

#include "engine/io/files.h"
#include "engine/io/temp_folder.h"
#include "save/console_file_cache.h"
#include "save/save_files.h"

namespace {

class FileQueue : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(FilesOpen(folder_.Path() / "data", folder_.Path() / "assets")); }
  // The block is global, so it is lifted here even when a test ends early.
  void TearDown() override { SetSaveWritesBlocked(false); }
  // One frame: the asynchronous results come first, then the step.
  void Frame() {
    // In this order a request started in one frame is answered in the next at the earliest, which
    // the frame counts below rely on.
    queue_.DeliverResults();
    queue_.Step();
  }
  TempFolder folder_;
  AsyncFileQueue queue_;
};

TEST_F(FileQueue, RequestsRunOneAtATimeInOrderAndAnswerWithTheirIds) {
  ASSERT_TRUE(FileWriteText("here.txt", "abc"));
  std::vector<std::pair<int, bool>> answers;
  auto record = [&](AsyncAnswer& answer) { answers.push_back({answer.id, answer.ok}); };
  const int save =
      queue_.Request(AsyncRequestType::SaveGroup,
                     {{.path = "g/a.bin", .bytes = {1}}, {.path = "g/b.bin", .bytes = {2}}}, record);
  const int load = queue_.Request(AsyncRequestType::Load, {{.path = "here.txt"}}, record);
  const int missing = queue_.Request(AsyncRequestType::Load, {{.path = "not/here.txt"}}, record);
  EXPECT_NE(save, load);

  // The first frame starts the save without answering it; the two loads wait behind it.
  Frame();
  EXPECT_TRUE(answers.empty());
  EXPECT_EQ(queue_.Waiting(), 2u);
  Frame();
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0], std::make_pair(save, true));
  EXPECT_TRUE(FileExists("g/a.bin") && FileExists("g/b.bin"));
  // Enough frames for both loads, one after the other. The missing file is answered as well, with
  // ok false.
  Frame();
  Frame();
  Frame();
  EXPECT_EQ(answers, (std::vector<std::pair<int, bool>>{{save, true}, {load, true}, {missing, false}}));
  EXPECT_FALSE(queue_.Busy());
}

TEST_F(FileQueue, FailedWritesAreReportedAndChangeNothing) {
  ASSERT_TRUE(FileWriteText("keep.bin", "old"));
  SetSaveWritesBlocked(true);
  std::optional<AsyncAnswer> answer;
  queue_.Request(AsyncRequestType::Save, {{.path = "keep.bin", .bytes = {9}}},
                 [&](AsyncAnswer& a) { answer = a; });
  Frame();
  Frame();
  ASSERT_TRUE(answer);
  EXPECT_FALSE(answer->ok);
  EXPECT_FALSE(answer->error.empty());
  EXPECT_EQ(*FileReadText("keep.bin"), "old");

  SetSaveWritesBlocked(false);
  // A group with one path that cannot be written writes none of its files.
  queue_.Request(AsyncRequestType::SaveGroup,
                 {{.path = "fine.bin", .bytes = {1}}, {.path = "../out.bin", .bytes = {2}}},
                 [&](AsyncAnswer& a) { answer = a; });
  Frame();
  Frame();
  EXPECT_FALSE(answer->ok);
  // The good file stands first in the group, so the bad path must be noticed before that write
  // counts.
  EXPECT_FALSE(FileExists("fine.bin"));
  EXPECT_FALSE(SaveFileNow("keep.bin/..", {1}));
}

TEST_F(FileQueue, ClearingDropsTheRequestInFlightWithoutItsCallback) {
  int called = 0;
  queue_.Request(AsyncRequestType::Load, {{.path = "x"}}, [&](AsyncAnswer&) { ++called; });
  queue_.Request(AsyncRequestType::Load, {{.path = "y"}}, [&](AsyncAnswer&) { ++called; });
  // The first request is now under way and the second still waits; clearing has to drop both.
  Frame();
  queue_.Clear();
  Frame();
  Frame();
  EXPECT_EQ(called, 0);
  EXPECT_FALSE(queue_.Busy());
}

TEST_F(FileQueue, TheConsoleCacheLoadsWhatItsIndexLists) {
  // The index holds six entries, of which two remain: the repeat, the missing file, the file of a
  // single byte and the path leading out of the folder are left out.
  ASSERT_TRUE(FileWriteText(
      "fileList",
      R"({"fileList":["config.txt","saveData0/Data.cin","config.txt","gone.cin","one.byte","../up"]})"));
  ASSERT_TRUE(FileWriteText("config.txt", "{}"));
  ASSERT_TRUE(FileWriteText("saveData0/Data.cin", "cndr..."));
  ASSERT_TRUE(FileWriteText("one.byte", "x"));
  int ready = 0;
  ConsoleFileCache cache(queue_, [&] { ++ready; });
  for (int frame = 0; frame < 10 && !cache.InitializationComplete(); ++frame) {
    // The cache steps first, so the queue can start its request within the same frame.
    cache.Step();
    Frame();
  }
  EXPECT_EQ(ready, 1);
  EXPECT_EQ(cache.FileList(), (std::vector<std::string>{"config.txt", "saveData0/Data.cin"}));
  ASSERT_NE(cache.Find("config.txt"), nullptr);
  EXPECT_EQ(cache.Find("gone.cin"), nullptr);

  // Signed out in the middle of a new load, then in again: everything loads afresh, once.
  cache.Reset();
  cache.Step();
  cache.ShutDown();
  // Drops the request of the interrupted load, so its answer cannot reach the cache after the next
  // reset.
  queue_.Clear();
  cache.Reset();
  for (int frame = 0; frame < 10 && !cache.InitializationComplete(); ++frame) {
    cache.Step();
    Frame();
  }
  // Two and not three: the interrupted load must not report ready.
  EXPECT_EQ(ready, 2);
  EXPECT_EQ(cache.FileList().size(), 2u);
}

TEST_F(FileQueue, TheConsoleCacheWithoutAnIndexIsReadyAtOnce) {
  int ready = 0;
  ConsoleFileCache cache(queue_, [&] { ++ready; });
  for (int frame = 0; frame < 6; ++frame) {
    cache.Step();
    Frame();
  }
  EXPECT_EQ(ready, 1);
  EXPECT_TRUE(cache.FileList().empty());
}

}  // namespace
