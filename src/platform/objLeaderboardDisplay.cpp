/*
 * Ends a timed run: it saves the run, posts and records a new best, and shows the result screen.
 * CompleteTimedRun does the keeping and then creates the display, which asks for the iOS board in
 * its first begin step and takes the rows when the answer event comes. OnStep handles leaving and
 * opening the store's boards, while OnGui draws and, on Android, notes a press on the store button
 * for the following step. Game time is counted in frames, 60 to the second, and is divided
 * wherever seconds are needed.
 */
#include "platform/objLeaderboardDisplay.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "app/edition.h"
#include "core/game_state.h"
#include "core/game_time.h"
#include "core/localization.h"
#include "engine/graphics/draw.h"
#include "engine/runtime/room.h"
#include "engine/runtime/world.h"
#include "frontend/game_mode.h"
#include "frontend/transition.h"
#include "input/logical_input.h"
#include "platform/display_area.h"
#include "platform/leaderboards.h"
#include "player/feats.h"
#include "player/objPlayer.h"
#include "save/load/game_save.h"
#include "save/mobile_cloud.h"
#include "ui/draw_state.h"
#include "ui/screen_buttons.h"

TILLWICK_KIND(objLeaderboardDisplay, {});

namespace {

constexpr int kFirstRank = 1;
constexpr int kLastRank = 10;
constexpr int kSingleIslandFeat = 79;
constexpr int kSpeedrunFeat = 83;
// The finishing feats' banners stand over the top of the screen for their first seconds, so the titles
// keep above their band and the ten rows below it: ten rows 50 pixels apart fit a 720-pixel screen.
constexpr double kFirstRowY = kFeatBannerBottom + 14;
constexpr double kRowPitch = 50;

Platform RunningPlatform() { return GameInput().platform; }

}  // namespace

// An Android edition without the setting gives an empty id, which CompleteTimedRun takes as no
// board to post to.
std::string TimedBoardId() {
  const bool speedRun = IsSpeedRun();
  switch (RunningPlatform()) {
    case Platform::Ios: return std::string(speedRun ? kSpeedrunBoard : kSingleIslandBoard);
    case Platform::Android:
      return EditionText(speedRun ? "leaderboardSpeedrunAndroid" : "leaderboardSingleIslandAndroid")
          .value_or("");
    default: return "";
  }
}

bool TimedRunGoalMet() {
  if (IsSingleIsland()) return FeatDone(kSingleIslandFeat);
  if (IsSpeedRun()) return FeatDone(kSpeedrunFeat);
  return false;
}

void CompleteTimedRun() {
  GameState& game = TheGame();
  // Set before SaveGame so that the save holds the finished mark.
  game.speedRunComplete = true;
  SaveGame();
  const double seconds = game.speedTime / 60;
  const MobileCloud* cloud = TheMobileCloud();
  // -1 stands for no best yet, and is also used when there is no cloud record, so any time then
  // counts as a new best.
  const double best = !cloud             ? -1
                      : IsSingleIsland() ? cloud->userSingleIslandScore
                                         : cloud->userSpeedrunScore;
  // The time must be strictly better: 5400 frames are 90 seconds, which beats a best of 95 but not
  // one of 90.
  if (TheGameEntry().isPure && !TheGameEntry().cheatsEnabled && (best == -1 || best > seconds)) {
    // The iOS store counts seconds, the Android store frames; no other system keeps a board.
    const Platform platform = RunningPlatform();
    // Only the posting depends on a board. RecordBestTime below runs on every platform, so a best
    // is kept where no store ranks it.
    if (const std::string board = TimedBoardId(); !board.empty()) {
      if (platform == Platform::Ios) LeaderboardPostScore(board, seconds);
      if (platform == Platform::Android) LeaderboardPostScore(board, game.speedTime);
    }
    // The new best, kept in the statistics file.
    RecordBestTime(game.gameMode, seconds);
  }
  TheWorld().Create(KindOf<objLeaderboardDisplay>(), 0, 0, 0);
}

// Rows count from 0, so the tenth, index 9, starts 9 * 50 = 450 pixels below the first.
double BoardRowTop(int index) { return kFirstRowY + kRowPitch * index; }

void objLeaderboardDisplay::OnCreate() {
  opacity = 0;
  topScoreList.reset();
  instanceExitButton = CreateExitButton(*this, ExitButtonLeftX(), 60);
}

void objLeaderboardDisplay::OnBeginStep() {
  // `init` lets the board be asked for once. CompleteTimedRun posts before it creates this object,
  // so the rows asked for here already count the new score.
  if (init || RunningPlatform() != Platform::Ios) return;
  init = true;
  LeaderboardLoad(IsSpeedRun() ? kSpeedrunBoard : kSingleIslandBoard, kFirstRank, kLastRank, 0);
}

void objLeaderboardDisplay::OnAsync(const AsyncEvent& event) {
  std::vector<BoardRow> rows;
  // An event that is not a board's answer leaves the list alone. An answer with no rows still
  // fills the optional, with an empty list.
  if (ReadBoardAnswer(event, rows)) topScoreList = std::move(rows);
}

void objLeaderboardDisplay::OnStep() {
  // While this returns false the rest of the step is skipped, so neither the Menu input nor the
  // buttons act.
  if (!ResultScreenStep(*this, kill, opacity)) return;
  if (InputCheckPressed(LogicalInput::Menu) && !TransitionRunning()) {
    // The run is over and kept: the Menu input leaves the game.
    TransitionToRoom(RunningPlatform() == Platform::Ps4 ? "rmMainMenu" : "rmInputSelect");
    LeaveResultScreen(kill, instanceExitButton);
    return;
  }
  if (objExitButton* button = instanceExitButton.Get(); button && button->pressed) {
    // Cleared so that one press is acted on once.
    button->pressed = false;
    LeaveResultScreen(kill, instanceExitButton);
    return;
  }
  if (RunningPlatform() == Platform::Android && openLeaderboards) {
    // OnGui sets this flag and the step uses it up, so the store's screen is created here and not
    // in the middle of drawing.
    openLeaderboards = false;
    LeaderboardShowStore();
  }
}

void objLeaderboardDisplay::OnGui() {
  const double width = GuiWidth(), height = GuiHeight();
  const double cx = width / 2;
  DrawResultBackdrop(opacity);
  const Platform platform = RunningPlatform();
  if (platform == Platform::Ios || platform == Platform::Android) {
    DrawResultLine(cx, 8, Localize("uiFinished"), colors::kWhite, opacity, 2.5);
    DrawResultLine(cx, 64, Localize("uiGlobalScore"), colors::kWhite, opacity, 1.25);
  }
  if (platform == Platform::Ios) {
    if (topScoreList) {
      int index = 0;
      for (const BoardRow& entry : *topScoreList) {
        double seconds = 0;
        // Scores arrive as text: "95.500000" is read as 95.5 seconds and needs no division, as the
        // iOS board keeps seconds. Text that is no number leaves 0.
        std::from_chars(entry.score.data(), entry.score.data() + entry.score.size(), seconds);
        const double row = BoardRowTop(index++);
        SetHAlign(HAlign::Left);
        DrawResultLine(cx - 500, row, entry.rank, colors::kWhite, opacity, 2);
        SetHAlign(HAlign::Center);
        DrawResultLine(cx, row, entry.name, colors::kWhite, opacity, 2);
        SetHAlign(HAlign::Right);
        DrawResultLine(cx + 500, row, SecondsToClock(seconds), colors::kWhite, opacity, 2);
      }
    }
  } else if (platform == Platform::Android) {
    const bool pressedInside = DrawStoreButton(StoreButtonPlace(), opacity, false);
    // Written afresh on each draw, and false once the screen is leaving, so a late press does not
    // open the store.
    openLeaderboards = !kill && pressedInside;
  } else {
    // The title ends 8 pixels above the middle and the time begins 8 below it, which leaves 16
    // between them.
    SetVAlign(VAlign::Bottom);
    DrawResultLine(cx, height / 2 - 8, Localize("uiFinished"), colors::kWhite, opacity, 3);
    SetVAlign(VAlign::Top);
    DrawResultLine(cx, height / 2 + 8,
                   Localize("uiYourTime") + " " + SecondsToClock(TheGame().speedTime / 60), colors::kWhite,
                   opacity, 2);
  }
  DrawReset();
}
