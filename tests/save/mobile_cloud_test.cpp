#include "save/mobile_cloud.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "content/content_registry.h"
#include "engine/io/files.h"
#include "engine/io/ini_file.h"
#include "engine/io/json.h"
#include "engine/io/temp_folder.h"
#include "engine/runtime/fixture.h"
#include "engine/runtime/world.h"
#include "input/logical_input.h"
#include "platform/cloud_files.h"
#include "platform/platform_services.h"
#include "save/game_save_files.h"
#include "save/save_files.h"
#include "save/slot_files.h"

namespace {

// A phone whose data folder can be swapped for a second device's, both sharing one cloud store.
class MobileCloudTest : public RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    GameInput().platform = Platform::Android;
    SetGameContent(&content_);
    UseDevice("a");
  }
  void TearDown() override {
    GameInput().platform = Platform::Linux;
    SetGameContent(nullptr);
    ServicesReset();
    CloudFilesReset();
    RuntimeTest::TearDown();
  }

  // A new start of the game on the device: its data folder, its services and a fresh controller.
  MobileCloud& UseDevice(const std::string& name) {
    if (MobileCloud* old = TheMobileCloud()) DestroyInstance(*old, false);
    world().RunFrame();
    ASSERT_FILES_OPEN(name);
    ServicesReset();
    CloudFilesReset();
    JsonValue services = JsonValue::MakeObject();
    services.Set("cloudFolder", (folder_.Path() / "cloud").string());
    JsonWriteFile("services.json", services);
    ServiceFaultsLoad();
    return *Create<MobileCloud>(0, 0).Get();
  }
  void ASSERT_FILES_OPEN(const std::string& name) {
    ASSERT_TRUE(FilesOpen(folder_.Path() / name, folder_.Path() / "assets"));
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) {
      PlatformServicesStep();
      world().RunFrame();
    }
  }
  MobileCloud& Cloud() { return *TheMobileCloud(); }
  // Runs frames until nothing is on its way to or from the cloud.
  void Settle() {
    for (int i = 0; i < 400 && (ServiceAnswersPending() > 0 || CloudDownloadsRunning() ||
                                CloudUploadsRunning() || !Cloud().filesToSendToCloud.empty());
         ++i)
      Frames(1);
  }
  std::string PendingText(const char* key) {
    auto file = IniFile::Load(kCloudPendingFile);
    return file ? file->Get("Files", key, "") : std::string("(no file)");
  }

  TempFolder folder_;
  ContentRegistry content_;
};

TEST_F(MobileCloudTest, TwoDevicesOfOnePlayerExchangeASlotAndTheSaveListWaitsForIt) {
  Settle();
  ASSERT_TRUE(Cloud().connected);
  WriteTestSlot(4, 1000);
  UploadFileToMobileCloud(MainFilePath(4));
  UploadFileToMobileCloud(*ZoneFilePath(4, kMainZoneSaveId));
  Frames(1);
  EXPECT_EQ(Cloud().cloudCountUpload, 2) << "two uploads queued in one frame go in the next step";
  Settle();
  EXPECT_TRUE(CloudHolds("saveData4/Data.cin"));
  EXPECT_FALSE(FileExists(kCloudPendingFile)) << "nothing waits once the cloud has both files";
  const auto sent = FileReadBytes(MainFilePath(4));

  UseDevice("b");
  EXPECT_FALSE(FileExists(MainFilePath(4)));
  Frames(40);
  EXPECT_TRUE(CloudDownloadsRunning()) << "the lists stay inert until the slot has arrived";
  Settle();
  EXPECT_FALSE(CloudDownloadsRunning());
  EXPECT_EQ(*FileReadBytes(MainFilePath(4)), *sent);
  EXPECT_TRUE(FileExists(*ZoneFilePath(4, kMainZoneSaveId)));
  // The statistics the first device uploaded come to the second one too.
  EXPECT_TRUE(FileExists(kUserStatsFile));
}

TEST_F(MobileCloudTest, ASaveCutOffOnTheDeviceIsSettledBeforeTheCloudsCopyComesDown) {
  Settle();
  WriteTestSlot(4, 1000);
  CloudSetPlayedTime(9000);
  UploadFileToMobileCloud(MainFilePath(4));
  UploadFileToMobileCloud(*ZoneFilePath(4, kMainZoneSaveId));
  Settle();
  const auto sent = *FileReadBytes(MainFilePath(4));

  // The second device was ended while its own, shorter game's first save of the slot was being moved
  // into place: both files staged whole, neither in place yet.
  UseDevice("b");
  WriteTestSlot(4, 200, 9);
  for (const std::string& path : {MainFilePath(4), *ZoneFilePath(4, kMainZoneSaveId)}) {
    ASSERT_TRUE(FileCopy(path, path + ".staged"));
    ASSERT_TRUE(FileDelete(path));
  }
  Settle();
  EXPECT_EQ(*FileReadBytes(MainFilePath(4)), sent) << "the cloud's copy was played longer";
  EXPECT_FALSE(FileExists(MainFilePath(4) + ".staged"));
  ASSERT_TRUE(FinishInterruptedGameSave(4, content_));
  EXPECT_EQ(*FileReadBytes(MainFilePath(4)), sent) << "the next load keeps what came down";
}

TEST_F(MobileCloudTest, TheConflictRuleKeepsTheDevicesCopyUnlessTheCloudsWasPlayedLonger) {
  Settle();
  const struct {
    const char* name;
    bool deleted;
    double modifiedAt;
    double played;
    bool pendingHere;
    bool stays;
    int pulls;
  } cases[] = {
      {"played 3 frames longer", false, 2000, 3603, false, true, 0},
      {"played 4 frames longer", false, 2000, 3604, false, true, 1},
      // The pending mark is of the slot's main file; the rule asks for the slot's folder.
      {"longer, but this device's change waits", false, 2000, 9000, true, true, 0},
      {"deleted as the device saved", true, 500, 0, false, false, 0},
      {"deleted before the device saved", true, 499, 0, false, true, 0},
  };
  for (const auto& c : cases) {
    WriteTestSlot(0, 500);
    if (c.pendingHere) AddCloudFile(Cloud(), MainFilePath(0), true);
    const int before = Cloud().cloudCountDownload;
    const std::vector<std::uint8_t> local = *FileReadBytes(MainFilePath(0));
    ResolveCloudSaveConflict(Cloud(), local, true, "saveData0", c.deleted, c.modifiedAt, c.played);
    EXPECT_EQ(FileExists(MainFilePath(0)), c.stays) << c.name;
    EXPECT_EQ(Cloud().cloudCountDownload - before, c.pulls) << c.name;
    RemoveCloudFile(Cloud(), MainFilePath(0), true);
    Settle();
  }
  // A device copy that is no save is not compared, and is never given up for the cloud's.
  const std::uint8_t damaged[] = {'c', 'n', 'd', 'r', 0, 1};
  ASSERT_TRUE(FileWriteBytes(MainFilePath(0), damaged));
  ResolveCloudSaveConflict(Cloud(), damaged, true, "saveData0", true, 9999, 9999);
  EXPECT_TRUE(FileExists(MainFilePath(0)));
  EXPECT_EQ(Cloud().cloudCountDownload, 0);
}

TEST_F(MobileCloudTest, AFailedUploadStaysPendingAcrossRunsUntilItGetsThrough) {
  Settle();
  WriteTestSlot(2, 1000);
  ServiceSetFailing(service::kCloudFiles, true);
  UploadFileToMobileCloud(MainFilePath(2));
  Settle();
  EXPECT_EQ(PendingText("Save"), R"(["saveData2/Data.cin"])");

  // The next start sends it again; until the cloud has taken it, the mark stays in the file.
  UseDevice("a");
  ServiceSetFailing(service::kCloudFiles, true);
  Frames(45);
  EXPECT_EQ(PendingText("Save"), R"(["saveData2/Data.cin"])");
  Settle();
  EXPECT_EQ(PendingText("Save"), R"(["saveData2/Data.cin"])") << "a retry that fails again keeps its mark";

  // A failed deletion of the same path moves the mark; a deletion that succeeds leaves an upload's.
  AddCloudFile(Cloud(), MainFilePath(2), false);
  EXPECT_EQ(PendingText("Save"), "[]");
  EXPECT_EQ(PendingText("Delete"), R"(["saveData2/Data.cin"])");
  AddCloudFile(Cloud(), MainFilePath(2), true);
  RemoveCloudFile(Cloud(), MainFilePath(2), false);
  EXPECT_EQ(PendingText("Save"), R"(["saveData2/Data.cin"])");

  UseDevice("a");
  Settle();
  EXPECT_TRUE(CloudHolds("saveData2/Data.cin"));
  EXPECT_FALSE(FileExists(kCloudPendingFile));

  // Signed out on the device: the cloud refuses, and the change waits for the next sign-in.
  ASSERT_TRUE(ServiceSignOut(service::kGamesPlayer));
  UploadFileToMobileCloud(*ZoneFilePath(2, kMainZoneSaveId));
  Settle();
  EXPECT_EQ(PendingText("Save"), R"(["saveData2/Zones/Tillwick.main.cin"])");
  UseDevice("a");
  Settle();
  EXPECT_TRUE(CloudHolds("saveData2/Zones/Tillwick.main.cin"));
}

TEST_F(MobileCloudTest, TheSynchronisationTakesOnlySaveSlotsFromTheCloud) {
  Settle();
  const int sync = CloudStartSynchronise();
  Cloud().cloud_sync_id = sync;
  JsonValue result = JsonValue::MakeObject();
  result.Set("evenType", cloud_event::kSynchronise);
  result.Set("id", sync);
  result.Set("status", 0);
  result.Set("resultString", "");
  const char* names[] = {"saveData7/Data.cin",   "../saveData1/Data.cin", "saveData01/Data.cin",
                         "saveData200/Data.cin", "x/saveData3/Data.cin",  "saveData5/Zones/../Data.cin",
                         "userStats.ini"};
  result.Set("size", static_cast<int>(std::size(names)));
  for (int i = 0; i < static_cast<int>(std::size(names)); ++i)
    result.Set("item-" + std::to_string(i) + "-name", names[i]);
  Cloud().OnAsync(AsyncEvent{.kind = AsyncKind::Cloud, .request = sync, .payload = result});
  EXPECT_EQ(Cloud().cloudCountDownload, 1) << "only saveData7 is pulled";
  EXPECT_EQ(Cloud().cloud_sync_id, -1);
  // The same result again is not walked a second time.
  Cloud().OnAsync(AsyncEvent{.kind = AsyncKind::Cloud, .request = sync, .payload = result});
  EXPECT_EQ(Cloud().cloudCountDownload, 1);
}

TEST_F(MobileCloudTest, WithoutGameServicesNothingIsQueuedAndSavesStayOnTheDevice) {
  ServicesReset();
  ServiceSetFailing(service::kGameServices, true);
  if (MobileCloud* old = TheMobileCloud()) DestroyInstance(*old, false);
  world().RunFrame();
  MobileCloud& cloud = *Create<MobileCloud>(0, 0).Get();
  Frames(60);
  EXPECT_FALSE(cloud.connected);
  UploadFileToMobileCloud(MainFilePath(0));
  EXPECT_TRUE(cloud.filesToSendToCloud.empty());
  EXPECT_FALSE(FileExists(kCloudPendingFile));
}

}  // namespace
