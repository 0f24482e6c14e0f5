/*
 * Shows the result of a void run, with the level reached and the store's ranking of it. OnCreate
 * posts the level of a pure game without cheats; on iOS it also loads the best ten, which OnAsync
 * turns into rows for OnGui. Leaving passes through Leave, whether by button or pad, because host
 * and partner go different ways. A wish to see the Android store's boards is a flag that drawing
 * or the pad sets and OnStep uses up.
 */
#include "platform/objVoidLeaderboard.h"

#include <algorithm>
#include <cmath>

#include "app/edition.h"
#include "assets/art/ui.h"
#include "core/game_options.h"
#include "core/game_state.h"
#include "core/localization.h"
#include "enemies/objDungeonIntro.h"
#include "engine/graphics/draw.h"
#include "engine/graphics/sprite.h"
#include "engine/graphics/text_outline.h"
#include "engine/input/input.h"
#include "engine/runtime/clock.h"
#include "engine/runtime/world.h"
#include "input/logical_input.h"
#include "net/session/roles.h"
#include "platform/display_area.h"
#include "platform/leaderboards.h"
#include "platform/result_screen.h"
#include "player/objPlayer.h"
#include "resources/void/objVoidStart.h"
#include "ui/draw_state.h"
#include "ui/screen_buttons.h"
#include "world/zone_travel.h"

TILLWICK_KIND(objVoidLeaderboard, {});

namespace {

constexpr std::string_view kIosVoidBoard = "Void";
constexpr int kFirstRank = 1;
constexpr int kLastRank = 10;
const Color kPurple = Color::FromNumber(8388736);

Platform RunningPlatform() { return GameInput().platform; }

}  // namespace

std::string VoidBoardId() {
  switch (RunningPlatform()) {
    case Platform::Ios: return std::string(kIosVoidBoard);
    case Platform::Android: return EditionText("leaderboardVoidAndroid").value_or("");
    default: return "";
  }
}

void objVoidLeaderboard::OnCreate() {
  opacity = 0;
  const Platform platform = RunningPlatform();
  if (TheGameEntry().isPure && !TheGameEntry().cheatsEnabled) {
    const double level = TheGame().gameModifier;
    if (platform == Platform::Ios) {
      LeaderboardPostScore(kIosVoidBoard, level);
      // The post keeps its score before it returns, so this load can rank it already. OnAsync
      // loads once more when the post's answer comes.
      LeaderboardLoad(kIosVoidBoard, kFirstRank, kLastRank, 0);
    } else if (platform == Platform::Android && !VoidBoardId().empty()) {
      LeaderboardPostScore(VoidBoardId(), level);
    }
  }
  leaderboardScores.clear();
  instanceExitButton = CreateExitButton(*this, ExitButtonLeftX(), 60);
  // The level's banner and the first level's hint give way to the result.
  RemoveNameBanners();
  // The hints are only told to close here; they are not destroyed inside the loop.
  TheWorld().ForEach<objVoidStart>([](objVoidStart& hint) { hint.closing = true; });
}

void objVoidLeaderboard::OnAsync(const AsyncEvent& event) {
  // A post's answer holds no rows, so it leads to a new load instead. That load's answer is of the
  // other kind and does not come through here, so the two do not chase each other.
  if (IsPostAnswer(event)) {
    if (RunningPlatform() == Platform::Ios) LeaderboardLoad(kIosVoidBoard, kFirstRank, kLastRank, 0);
    return;
  }
  std::vector<BoardRow> rows;
  if (!ReadBoardAnswer(event, rows)) return;
  leaderboardScores = std::move(rows);
  // Set even when the answer has no rows: OnGui needs it to tell an empty board from one still
  // awaited.
  leaderboardLoaded = true;
}

void objVoidLeaderboard::Leave() {
  if (isClient()) {
    // The partner's way out of the void is the host's: it waits on the level, back on its feet, until
    // the host leaves and takes it along.
    if (objPlayer* player = LocalPlayer(); player && player->hp <= 0) player->Revive();
    LeaveResultScreen(kill, instanceExitButton);
    return;
  }
  // Kept in the void when the way home could not be saved: the exit can be pressed again.
  if (!ZoneGoTo(Zone::Main)) return;
  TheGame().killVoidPortals = true;
  LeaveResultScreen(kill, instanceExitButton);
}

void objVoidLeaderboard::OnStep() {
  // As long as this returns false, presses are not looked at.
  if (!ResultScreenStep(*this, kill, opacity)) return;
  const bool android = RunningPlatform() == Platform::Android;
  if (objExitButton* button = instanceExitButton.Get(); button && button->pressed) {
    // Cleared before Leave, which may keep the screen open; a press left standing would call it
    // again on each step.
    button->pressed = false;
    Leave();
    return;
  }
  // A pad has no finger for the exit button: B leaves, on every platform, and on the phone store A
  // opens its boards.
  if (PadInputMethod()) {
    // A store request already noted by OnGui goes before B, so the boards open and the screen
    // stays.
    if (InputCheckPressed(LogicalInput::B) && !openLeaderboards) {
      Leave();
      return;
    }
    if (android && InputCheckPressed(LogicalInput::A)) openLeaderboards = true;
  }
  // Serves both ways in: A on a pad in this same step, or a press noted during an earlier draw.
  if (android && openLeaderboards) {
    openLeaderboards = false;
    LeaderboardShowStore();
  }
}

void objVoidLeaderboard::OnGui() {
  const double width = GuiWidth(), height = GuiHeight();
  const double cx = width / 2;
  DrawResultBackdrop(opacity);
  // The scale follows the opacity, so the title grows as it fades in: 1.5 at half opacity, 3 at
  // full.
  DrawResultLine(cx, 24, Localize("uiFinishedVoid"), kPurple, opacity, 3 * opacity);
  DrawResultLine(cx, 96, Localize("uiVoidLevel") + " " + std::to_string(TheGame().gameModifier),
                 colors::kWhite, opacity, 1.25);
  const bool android = RunningPlatform() == Platform::Android;
  if (android) {
    const bool pressedInside = DrawStoreButton(StoreButtonPlace(), opacity, PadInputMethod());
    // The flag is only raised here, never lowered, so drawing cannot wipe out a request that
    // OnStep has yet to serve.
    if (!kill && pressedInside) openLeaderboards = true;
    DrawReset();
    // Android leaves here because its ranking is in the store's own screen; the rows and dots
    // below are for the other platforms.
    return;
  }
  if (leaderboardLoaded) {
    if (leaderboardScores.empty()) {
      SetVAlign(VAlign::Middle);
      DrawResultLine(cx, height / 2, "???", colors::kWhite, opacity, 3);
    } else {
      // Measured from the current font: a letter 20 high gives rows 50 apart, at 152, 202, 252 and
      // so on.
      const double lineHeight = 2.5 * TextHeight("M");
      double row = 152;
      for (const BoardRow& entry : leaderboardScores) {
        SetHAlign(HAlign::Right);
        DrawResultLine(cx - width / 4, row, entry.rank + ".", colors::kWhite, opacity, 2);
        SetHAlign(HAlign::Center);
        DrawResultLine(cx, row, entry.name, colors::kWhite, opacity, 2);
        SetHAlign(HAlign::Left);
        DrawResultLine(cx + width / 4, row, Localize("uiLevel") + " " + entry.score, colors::kWhite, opacity,
                       2);
        row += lineHeight;
      }
    }
  } else {
    // One to three dots, changing every 250 ms: at 600 ms, 600 / 250 is cut to 2 and 1 + 2 % 3
    // gives three; at 800 ms it is 1 + 3 % 3, one again.
    const int dots = 1 + static_cast<int>(Clock().Milliseconds() / 250) % 3;
    SetVAlign(VAlign::Middle);
    DrawResultLine(cx, height / 2, std::string(static_cast<std::size_t>(dots), '.'), colors::kWhite, opacity,
                   3);
  }
  DrawReset();
}
