/*
 * Exercises the account, achievement, console, presence and video services through records that
 * can be read back in the same process. A test picks a platform in GameInput, may mark a service
 * as failing, and calls the entry point under test. Answers that come later need Frames, which
 * steps the services; the result is then read from a query or from a JSON file in the data folder.
 * All of this state is global, so SetUp resets it and starts on Android with cheats off.
 */
#include "platform/platform_services.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "core/game_state.h"
#include "engine/io/files.h"
#include "engine/io/temp_folder.h"
#include "engine/runtime/world.h"
#include "input/logical_input.h"
#include "platform/account.h"
#include "platform/achievements.h"
#include "platform/console_sdk.h"
#include "platform/ps_services.h"
#include "platform/rich_presence.h"
#include "platform/switch_services.h"
#include "platform/video.h"
#include "platform/xbox_services.h"
#include "save/file_queue.h"
#include "world/world_control.h"

namespace {

// A data folder of its own, an edition with the store listing's prefix, and the services as at start.
class PlatformServices : public testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(folder_.Path() / "assets");
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the folders are opened.
    std::ofstream(folder_.Path() / "assets" / "edition.json")
        << R"({"androidAchievementPrefix": "CgkIabcdefghEAIQ", "xboxServiceConfigId": "scid",
              "presenceApplicationId": "app", "presenceImages": "cove,dune"})";
    ASSERT_TRUE(FilesOpen(folder_.Path() / "data", folder_.Path() / "assets"));
    ResetWorld();
    ServicesReset();
    AccountSdkReset();
    AccountReset();
    ConsoleReset();
    RichPresenceReset();
    GameInput().platform = Platform::Android;
    TheGameEntry().cheatsEnabled = false;
  }
  // The platform is global and would otherwise carry over into tests that do not set it.
  void TearDown() override { GameInput().platform = Platform::Linux; }
  // Steps the services alone; the world runs no frame here, so an instance's step has to be called
  // by hand.
  void Frames(int count) {
    for (int i = 0; i < count; ++i) PlatformServicesStep();
  }
  TempFolder folder_;
};

TEST_F(PlatformServices, TheAccountKitSignsInWhenReadyAndNotWhenTheServiceRefuses) {
  zeplosdkLoginWithPolicyByType();
  Frames(60);
  EXPECT_FALSE(isZeploAccountLogin()) << "a sign-in before the kit is ready starts nothing";
  initZeploSDK();
  Frames(10);
  ASSERT_TRUE(isZeploSDKInitialized());

  // The refusal is set before the sign-in starts. The sign-in screen still opens at once, and the
  // refusal only closes it some frames later.
  ServiceSetFailing(service::kAccountLogin, true);
  zeplosdkLoginWithPolicyByType();
  EXPECT_TRUE(AccountSignInShowing());
  Frames(60);
  EXPECT_FALSE(isZeploAccountLogin());
  EXPECT_FALSE(AccountSignInShowing()) << "a refused sign-in leaves the login waiting for another";

  ServiceSetFailing(service::kAccountLogin, false);
  zeplosdkLoginWithPolicyByType();
  Frames(60);
  EXPECT_TRUE(isZeploAccountLogin());
  EXPECT_FALSE(FileReadText("account.json")->empty());
}

TEST_F(PlatformServices, AKitThatNeverGetsReadyNeverSignsIn) {
  ServiceSetFailing(service::kAccountInit, true);
  initZeploSDK();
  // Far more than the ten frames after which a working kit is ready, so a late start cannot be
  // mistaken for a refused one.
  Frames(200);
  EXPECT_FALSE(isZeploSDKInitialized());
  zeplosdkLoginWithPolicyByType();
  Frames(60);
  EXPECT_FALSE(isZeploAccountLogin());
}

TEST_F(PlatformServices, ASignOutIsInProgressThenCompleteOrGivenUp) {
  AccountSignIn("Ana");
  zeplosdkLogout();
  // A sign-out has two flags: the one for its start is set at once, and within 30 frames it gives
  // way to the one for its completion.
  EXPECT_TRUE(isZeploAccountLogoutStartLogout());
  Frames(30);
  EXPECT_FALSE(isZeploAccountLogoutStartLogout());
  EXPECT_TRUE(isZeploAccountLogout());
  EXPECT_FALSE(isZeploAccountLogin());
  // A fresh start of the program finds the account signed out.
  EXPECT_NE(FileReadText("account.json")->find("false"), std::string::npos);

  // Clears the completion flag left by the first sign-out. Without this, the check after the
  // failing one would still read the old success.
  initZeploSDKStatus();
  EXPECT_FALSE(isZeploAccountLogout());
  AccountSignIn("Ana");
  ServiceSetFailing(service::kAccountLogout, true);
  zeplosdkLogout();
  Frames(30);
  // The service never completed it: the dialog's buttons work again and the account stays.
  EXPECT_FALSE(isZeploAccountLogoutStartLogout());
  EXPECT_FALSE(isZeploAccountLogout());
  EXPECT_TRUE(isZeploAccountLogin());
}

TEST_F(PlatformServices, TheServiceCanEndTheSessionFromOutside) {
  AccountSignIn("Ana");
  // Takes effect within the call, with no frames needed, unlike a sign-out the game asks for. The
  // answer is false for a name that is no service.
  EXPECT_TRUE(ServiceSignOut(service::kAccount));
  EXPECT_FALSE(isZeploAccountLogin());
  EXPECT_TRUE(isZeploAccountLogout());
  EXPECT_FALSE(ServiceSignOut("nobody"));
}

TEST_F(PlatformServices, TheFaultsFileNamesFailingServicesAndSignOuts) {
  ASSERT_TRUE(FileWriteText("services.json", R"({"failing": ["controllerApplet"], "signOut": ["account"]})"));
  ServiceFaultsLoad();
  EXPECT_TRUE(ServiceFailing(service::kControllerApplet));
  EXPECT_FALSE(ServiceFailing(service::kAccountLogin));

  // Drops the faults set by the first file, so that the last check speaks for the unreadable file
  // alone.
  ServicesReset();
  ASSERT_TRUE(FileWriteText("services.json", "[not, a list"));
  ServiceFaultsLoad();
  EXPECT_FALSE(ServiceFailing(service::kControllerApplet));
}

struct AchievementCase {
  Platform platform;
  int feat;
  bool cheats;
  // What reaches the service: a store id, a trophy or an achievement number; nothing when all are empty.
  std::string storeId;
  // Minus one stands for none, because 0 is a real trophy: feat 3 on the PlayStation gives it.
  int trophy;
  int achievement;
};

// Feat 3 and feat 102 have console numbers and feat 4 has none, while the phones make an id from
// the number, on Android behind the prefix from edition.json. Cheats stop feat 4 on the phones but
// do not stop feat 102 on the consoles. The desktop platforms and the Switch receive nothing.
TEST_F(PlatformServices, AFeatReachesThePlatformsServiceUnderItsMappedId) {
  const std::vector<AchievementCase> cases{
      {Platform::Ps4, 3, false, "", 0, -1},       {Platform::XboxOne, 3, false, "", -1, 4},
      {Platform::Ps4, 4, false, "", -1, -1},      {Platform::XboxOne, 4, false, "", -1, -1},
      {Platform::Ios, 4, false, "feat4", -1, -1}, {Platform::Android, 4, false, "CgkIabcdefghEAIQAE", -1, -1},
      {Platform::Ios, 4, true, "", -1, -1},       {Platform::Android, 4, true, "", -1, -1},
      {Platform::Ps4, 102, true, "", 22, -1},     {Platform::XboxOne, 102, true, "", -1, 23},
      {Platform::Linux, 3, false, "", -1, -1},    {Platform::Windows, 3, false, "", -1, -1},
      {Platform::Switch, 3, false, "", -1, -1},
  };
  for (const AchievementCase& c : cases) {
    SCOPED_TRACE(std::string(PlatformName(c.platform)) + " feat " + std::to_string(c.feat));
    // Unlocked feats are kept in these files, so they are deleted before each case; otherwise an
    // id from the case before would be counted in this one.
    FileDelete("achievements.json");
    FileDelete("console.json");
    ConsoleReset();
    ConsoleOpenPreselectedUser();
    GameInput().platform = c.platform;
    GameInput().gamepadIndex = 0;
    TheXbox().xboxOneUserId = kConsoleFirstUser;
    TheGameEntry().cheatsEnabled = c.cheats;
    UnlockAchievement(c.feat);
    Frames(30);
    const std::vector<std::string> ios = StoreAchievements("ios");
    const std::vector<std::string> android = StoreAchievements("android");
    // The two phone lists are joined so that one expected id serves both platforms. An entry in
    // the list of the other store would show up as an extra one.
    std::vector<std::string> store = ios;
    store.insert(store.end(), android.begin(), android.end());
    EXPECT_EQ(store, c.storeId.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.storeId});
    EXPECT_EQ(ConsoleTrophies(), c.trophy < 0 ? std::vector<int>{} : std::vector<int>{c.trophy});
    EXPECT_EQ(ConsoleAchievements(),
              c.achievement < 0 ? std::vector<int>{} : std::vector<int>{c.achievement});
  }
}

TEST_F(PlatformServices, AFailedPostIsLostAndThePostIsFireAndForget) {
  GameInput().platform = Platform::Ios;
  ServiceSetFailing(service::kStoreAchievements, true);
  UnlockAchievement(7);
  Frames(30);
  EXPECT_TRUE(StoreAchievements("ios").empty());
  ServiceSetFailing(service::kStoreAchievements, false);
  // The failed unlock is not remembered as done, so the same feat can be posted again, and posting
  // it twice leaves a single entry.
  UnlockAchievement(7);
  UnlockAchievement(7);
  Frames(30);
  EXPECT_EQ(StoreAchievements("ios"), std::vector<std::string>{"feat7"});
}

TEST_F(PlatformServices, AControllerScreenThatKeepsFailingEndsItsLoop) {
  GameInput().platform = Platform::Switch;
  ServiceSetFailing(service::kControllerApplet, true);
  // Opens the controller screen again after each failure, up to kSwitchAppletAttempts times.
  // Without that limit, a screen that keeps failing would hold the game here for ever.
  SwitchInitControls();
  EXPECT_EQ(ConsoleControllerSupport(), (std::vector<double>{0, 0, 1, 0, 1, 1, 1, 1}));
  EXPECT_EQ(ConsoleSupportedStyles(), 3);
  EXPECT_EQ(ConsoleAppletShownCount(), kSwitchAppletAttempts);
  EXPECT_FALSE(TheSwitch().switchGamepadAssigned);
  EXPECT_TRUE(TheSwitch().switchGamepadPoll) << "the first pad used will be taken instead";
  EXPECT_EQ(GameInput().gamepadIndex, -1);

  ServiceSetFailing(service::kControllerApplet, false);
  SwitchControllerModeSelect();
  EXPECT_TRUE(TheSwitch().switchGamepadAssigned);
  EXPECT_EQ(GameInput().gamepadIndex, 0);
  EXPECT_FALSE(IsSwitchHandheldMode());
  ConsoleSetOperationMode("handheld");
  EXPECT_TRUE(IsSwitchHandheldMode());
  // The console is still in handheld mode at this point, so the false answer comes from the
  // platform alone.
  GameInput().platform = Platform::Android;
  EXPECT_FALSE(IsSwitchHandheldMode());
}

// The PlayStation reads "tillwick.ini" before "options.ini": with both there, only the first counts, so
// an incomplete first file leaves the libraries off even beside a complete second one.
TEST_F(PlatformServices, ThePlayStationReadsOnlyItsFirstTitleFile) {
  GameInput().platform = Platform::Ps4;
  const std::string complete = "[PS4]\nnptitleid=T1\nnptitlesecret=S1\nnptitlepassphrase=P1\n";
  const std::pair<std::string, bool> cases[] = {{"[PS4]\nnptitleid=T2\n", false}, {complete, true}};
  for (const auto& [first, ready] : cases) {
    // Both cases share one console record, so it is cleared before PSInit reads the files again.
    ConsoleReset();
    ASSERT_TRUE(FileWriteText("tillwick.ini", first));
    ASSERT_TRUE(FileWriteText("options.ini", complete));
    PSInit();
    EXPECT_EQ(ConsoleNetworkPlatformReady(), ready) << first;
    // A pad is chosen even when the title file is incomplete and the libraries stay off.
    EXPECT_EQ(GameInput().gamepadIndex, 0);
  }
}

// Every system notice chooses the first connected pad, lights it blue, gives it the trophies and makes
// the four speaker emitters again, freeing the last ones first; with no pad, pad 0 is used.
TEST_F(PlatformServices, APlayStationNoticeTakesTheFirstConnectedPadAndRemakesTheSpeakers) {
  GameInput().platform = Platform::Ps4;
  Input devices;
  // The world is given the address of a local variable, so it has to be taken back before the test
  // returns.
  SetWorldInput(&devices);
  PSInit();
  PSSystemEvent();
  EXPECT_EQ(GameInput().gamepadIndex, 0);
  EXPECT_EQ(ConsoleTrophyPad(), 0);
  EXPECT_NE(ConsoleLightBar(0), ThePs().NEUTRAL_GAMEPAD_COLOR) << "no pad, no colour";
  devices.Push(InputEvent::PadConnected(1, "pad"));
  devices.Push(InputEvent::PadConnected(2, "pad"));
  devices.BeginFrame();
  PSSystemEvent();
  // This is the third notice of the test. If the emitters of the earlier ones were not freed,
  // twelve would be alive instead of four.
  PSSystemEvent();
  EXPECT_EQ(GameInput().gamepadIndex, 1);
  // The number is 255 times 65536: blue sits in the highest of the three colour bytes, with green
  // and red at zero.
  EXPECT_EQ(ConsoleLightBar(1), 16711680);
  EXPECT_NE(ConsoleLightBar(2), 16711680);
  EXPECT_EQ(ConsoleTrophyPad(), 1);
  EXPECT_EQ(ConsoleEmittersAlive(), 4);
  SetWorldInput(nullptr);
  TheWorld().SetGuiOverlay({});
}

TEST_F(PlatformServices, TheSamePresenceReachesTheConsoleOnce) {
  GameInput().platform = Platform::XboxOne;
  // The last presence sent is remembered in these globals, so they start fresh; a remembered 1
  // would keep even the first call from being sent.
  TheXbox() = XboxGlobals{};
  TheXbox().xboxOneUserId = kConsoleFirstUser;
  XboxOneSetRichPresence(1);
  XboxOneSetRichPresence(1);
  EXPECT_EQ(ConsoleRichPresenceCount(), 1);
  EXPECT_EQ(ConsoleRichPresence(), "MainMenu");
  // A number without a presence text sends nothing and does not replace the remembered one, which
  // stays at 1.
  XboxOneSetRichPresence(9);
  EXPECT_EQ(ConsoleRichPresenceCount(), 1);
  EXPECT_EQ(TheXbox().xboxOneRichPresence, 1);
}

TEST_F(PlatformServices, OnlyWindowsAndMacOsStartTheRichPresenceClientWhichAnswersLater) {
  const std::pair<Platform, bool> cases[] = {{Platform::Windows, true},
                                             {Platform::MacOs, true},
                                             {Platform::Linux, false},
                                             {Platform::Android, false},
                                             {Platform::XboxOne, false}};
  for (const auto& [platform, client] : cases) {
    GameInput().platform = platform;
    // What the client shows is kept in this file. A Windows or macOS case would otherwise leave
    // its text for the platforms that must show none.
    std::filesystem::remove(folder_.Path() / "data" / "presence.json");
    RichPresenceReset();
    RichPresenceStartUp();
    const RichPresence& record = TheRichPresence();
    EXPECT_FALSE(record.enabled);
    EXPECT_EQ(record.state, client ? "Starting up!" : "");
    // Either image of the edition's list is accepted, as the test does not fix which one is
    // picked.
    EXPECT_TRUE(client ? record.image == "cove" || record.image == "dune" : record.image.empty())
        << record.image;
    // The client answers on the tenth step: after nine it must still be off, and one more turns it
    // on.
    Frames(9);
    EXPECT_FALSE(record.enabled) << "the client answers a few frames later";
    Frames(1);
    EXPECT_EQ(record.enabled, client);
    EXPECT_EQ(RichPresenceShown("state"), client ? "Starting up!" : "");
    EXPECT_EQ(RichPresenceShown("applicationId"), client ? "app" : "");
  }
}

TEST_F(PlatformServices, ARichPresenceClientThatFailsToStartIsSentNothing) {
  GameInput().platform = Platform::Windows;
  ServiceSetFailing(service::kPresence, true);
  RichPresenceStartUp();
  Frames(20);
  EXPECT_FALSE(TheRichPresence().enabled);
  EXPECT_FALSE(TheRichPresence().error.empty());
  // The update has to stop at the enabled flag, so that neither the count of updates nor the file
  // shows a trace of it.
  RichPresenceUpdate();
  EXPECT_EQ(RichPresenceUpdates(), 0);
  EXPECT_FALSE(FileExists("presence.json"));
}

TEST_F(PlatformServices, ASuspensionWaitsForTheFileQueue) {
  GameInput().platform = Platform::XboxOne;
  XboxOneSystemControl* control = Create<XboxOneSystemControl>(0, 0).Get();
  ASSERT_NE(control, nullptr);
  // The request is there only to keep the queue busy. Its file does not exist, and a load that
  // finds nothing still counts as finished.
  GameFileQueue().Request(AsyncRequestType::Load, {{.path = "nothing.bin"}}, [](AsyncAnswer&) {});
  ConsoleRequestSuspend();
  // With the queue busy, the step only notes that a suspension is wanted; the console is not told
  // yet.
  control->OnStep();
  EXPECT_TRUE(control->waitingToSuspend);
  EXPECT_EQ(ConsoleSuspensions(), 0);
  Frames(3);
  ASSERT_FALSE(GameFileQueue().Busy());
  // An empty queue does not suspend by itself. The control notices it in its next step, and only
  // then is the suspension passed on, once.
  control->OnStep();
  EXPECT_FALSE(control->waitingToSuspend);
  EXPECT_EQ(ConsoleSuspensions(), 1);
}

}  // namespace

namespace {

TEST_F(PlatformServices, TheDecoderPlaysOnlyTheIntroAndFailsWhenTold) {
  VideoOpen("elsewhere.mp4");
  EXPECT_EQ(VideoFrameStatus(), VideoStatus::Failed);
  VideoOpen(kIntroVideoFile);
  EXPECT_EQ(VideoFrameStatus(), VideoStatus::Playing);
  // The fault is set while the intro is already open, so the status has to ask about it on each
  // call and not only when the video is opened.
  ServiceSetFailing(service::kVideo, true);
  EXPECT_EQ(VideoFrameStatus(), VideoStatus::Failed);
  // The fault is still set here: a closed video reports Closed, not Failed.
  VideoClose();
  EXPECT_EQ(VideoFrameStatus(), VideoStatus::Closed);
}

}  // namespace
