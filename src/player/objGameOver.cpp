#include "player/objGameOver.h"

#include <algorithm>

#include "core/easing.h"
#include "core/localization.h"
#include "enemies/boss_frame.h"
#include "enemies/objDungeonIntro.h"
#include "engine/graphics/draw.h"
#include "engine/input/input.h"
#include "engine/runtime/world.h"
#include "frontend/restart_game.h"
#include "input/logical_input.h"
#include "player/objPlayer.h"
#include "player/objPlayerDeath.h"
#include "quests/dungeons/dungeon_entrances.h"
#include "quests/dungeons/dungeon_table.h"

TILLWICK_KIND(objGameOver, {});

namespace {

constexpr int kShown = 6 * 60;
constexpr int kAfterPress = 30;

}  // namespace

void objGameOver::OnCreate() {
  // The dungeon's name, still fading, would be drawn over the verdict.
  RemoveNameBanners();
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
  DrawDeathScreen(fade, popFrames, Localize(InDungeonRoom() ? "uiDungeonFailed" : "uiGameOver"),
                  bossNotifications, false);
}
