#include "platform/objStoreLeaderboard.h"

#include <algorithm>

#include "core/localization.h"
#include "engine/graphics/draw.h"
#include "engine/input/input.h"
#include "engine/runtime/world.h"
#include "input/logical_input.h"
#include "platform/leaderboards.h"
#include "player/objPlayer.h"
#include "ui/draw_state.h"

TILLWICK_KIND(objStoreLeaderboard, {.depth = -12000});

namespace {

constexpr int kShown = 10;
// Where the store's lines begin, as a share of the screen's height.
constexpr double kTop = 0.1;

}  // namespace

void OpenStoreLeaderboard() {
  if (!TheWorld().Any(KindOf<objStoreLeaderboard>())) Create<objStoreLeaderboard>(0, 0);
}

void objStoreLeaderboard::OnCreate() {
  // The boards as they stand when the screen opens; each line rank, player and score.
  for (const std::string& name : LeaderboardBoards()) {
    Board board{name, {}};
    const std::vector<LeaderboardEntry> entries = LeaderboardEntries(name);
    for (int i = 0; i < kShown && i < static_cast<int>(entries.size()); ++i) {
      const LeaderboardEntry& entry = entries[static_cast<std::size_t>(i)];
      board.lines.push_back(std::to_string(i + 1) + ".  " + entry.player + "  " +
                            LeaderboardScoreText(name, entry.score));
    }
    boards_.push_back(std::move(board));
  }
}

void objStoreLeaderboard::OnBeginStep() {
  const Input* devices = ThePlayerWorld().devices;
  const bool tapped = devices && (devices->TouchPressed(0) || devices->TouchPressed(1));
  if (!closing && fade >= 1 &&
      (tapped || InputCheckPressed(LogicalInput::Interact) || InputCheckPressed(LogicalInput::B))) {
    closing = true;
  }
  // The store's screen holds the game's input while it stands.
  StatePair& interact = Status(LogicalInput::Interact);
  if (interact[0] == InputState::Pressed) interact[0] = InputState::Released;
  if (objPlayer* player = LocalPlayer()) player->canMove = false;
  fade = closing ? fade - 0.1 : std::min(1.0, fade + 0.1);
  if (closing && fade <= 0) DestroyInstance(*this);
}

void objStoreLeaderboard::OnGuiEnd() {
  const double width = GuiWidth(), height = GuiHeight();
  SetColor(Color{24, 20, 40});
  // The store's screen fills the display, as the store's own app does, over whatever the game shows.
  SetAlpha(fade);
  DrawRectangle(0, 0, width, height);
  SetColor(colors::kWhite);
  SetAlpha(fade);
  SetFont(GetMainFont());
  SetHAlign(HAlign::Center);
  SetVAlign(VAlign::Top);
  DrawTextTransformed(width / 2, height * kTop + 16, Localize("uiStoreLeaderboards"), 2, 2, 0);
  double line = height * kTop + 72;
  for (const Board& board : boards_) {
    SetColor(Color{181, 111, 214});
    DrawTextTransformed(width / 2, line, board.name, 1.25, 1.25, 0);
    line += 30;
    SetColor(colors::kWhite);
    for (const std::string& text : board.lines) {
      DrawTextTransformed(width / 2, line, text, 1, 1, 0);
      line += 22;
    }
    line += 12;
  }
  DrawReset();
}
