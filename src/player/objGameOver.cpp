#include "player/objGameOver.h"

#include <algorithm>

#include "core/easing.h"
#include "core/localization.h"
#include "enemies/boss_frame.h"
#include "engine/graphics/draw.h"
#include "engine/input/input.h"
#include "engine/runtime/world.h"
#include "frontend/restart_game.h"
#include "input/logical_input.h"
#include "inventory/reward_queue.h"
#include "player/objPlayer.h"
#include "quests/dungeons/dungeon_entrances.h"
#include "quests/dungeons/dungeon_table.h"

TILLWICK_KIND(objGameOver, {});

namespace {

constexpr int kShown = 6 * 60;
constexpr int kAfterPress = 30;

}  // namespace

void objGameOver::OnCreate() {
  SetAlarm(0, kShown);
  bossNotifications = BossDeathLines();
}

void objGameOver::OnStep() {
  fade = Approach(fade, 1, 0.05);
  popFrames = std::min(popFrames + 1, 100.0);
  if (ending) return;
  if (InputCheckPressed(LogicalInput::Menu) || InputCheckPressed(LogicalInput::Start) ||
      InputCheckPressed(LogicalInput::X) || InputCheckPressed(LogicalInput::Y) || InteractPress()) {
    ending = true;
    SetAlarm(0, kAfterPress);
  }
}

void objGameOver::OnAlarm(int index) {
  if (index != 0) return;
  RewardQueue().clear();
  const bool lost = InDungeonRoom();
  DestroyInstance(*this);
  // A lost dungeon goes straight back to the island, without the loading room; anywhere else the
  // game begins again from the title.
  if (lost) {
    LeaveDungeon(false);
  } else {
    RestartGame();
  }
}

void objGameOver::OnGui() {
  const Input* devices = ThePlayerWorld().devices;
  if (!devices) return;
  const double width = devices->GuiWidth();
  const double height = devices->GuiHeight();
  SetColor(colors::kBlack);
  SetAlpha(fade * 0.6);
  DrawRectangle(0, 0, width, height);
  const double pop = ElasticEaseOutShortcut(0, 3, popFrames, 60);
  SetColor(Color{255, 191, 0});
  SetAlpha(fade);
  SetHAlign(HAlign::Center);
  SetVAlign(VAlign::Middle);
  DrawTextTransformed(width / 2, height / 2 - 24,
                      Localize(InDungeonRoom() ? "uiDungeonFailed" : "uiGameOver"), pop, pop, 0);
  SetColor(colors::kWhite);
  double lineY = height / 2 + 48;
  for (const std::string& line : bossNotifications) {
    DrawTextTransformed(width / 2, lineY, line, 1, 1, 0);
    lineY += 24;
  }
  SetHAlign(HAlign::Left);
  SetVAlign(VAlign::Top);
  SetAlpha(1);
}
