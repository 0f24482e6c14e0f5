#include "player/objPlayerDeath.h"

#include <algorithm>
#include <string>

#include "core/easing.h"
#include "enemies/boss_frame.h"
#include "enemies/objDungeonIntro.h"
#include "engine/graphics/draw.h"
#include "engine/input/input.h"
#include "engine/runtime/world.h"
#include "net/session/objNetManager.h"
#include "net/session/roles.h"
#include "player/objPlayer.h"
#include "quests/dungeons/dungeon_entrances.h"
#include "quests/dungeons/dungeon_table.h"

TILLWICK_KIND(objPlayerDeath, {});

namespace {

constexpr int kSecond = 60;

}  // namespace

void objPlayerDeath::OnCreate() {
  RemoveNameBanners();
  SetAlarm(0, kSecond);
  bossNotifications = BossDeathLines();
}

void objPlayerDeath::OnStep() {
  if (InDungeonRoom()) {
    if (isNotConnect()) {
      // Alone in a dungeon, death is the way out: the next frame goes back to the island.
      countDownNum = 0;
      SetAlarm(0, 1);
    } else if (isHost() && checkNetAllPlayerStatus()) {
      // Both players down: the host takes both home.
      if (objNetManager* manager = NetManager()) {
        manager->zoZavAllPlayerDungeonDeath = true;
        manager->setSendBuffer(kQueueReliable, GameMessage(NetKind::AllDead, EmptyBody{}));
      }
      LeaveDungeon();
      DestroyInstance(*this);
      return;
    }
  }
  fade = Approach(fade, 1, 0.05);
  popFrames = std::min(popFrames + 1, 100.0);
}

void objPlayerDeath::OnAlarm(int index) {
  if (index != 0) return;
  if (countDownNum > 0) {
    countDownNum -= 1;
    popFrames = 0;
    SetAlarm(0, kSecond);
    return;
  }
  if (InDungeonRoom() && isNotConnect()) {
    LeaveDungeon();
  } else if (objPlayer* player = LocalPlayer()) {
    player->Revive();
  }
  DestroyInstance(*this);
}

void objPlayerDeath::OnGui() {
  DrawDeathScreen(fade, popFrames, std::to_string(countDownNum), bossNotifications);
}

void DrawDeathScreen(double fade, double popFrames, const std::string& title,
                     const std::vector<std::string>& bossLines) {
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
  DrawTextTransformed(width / 2, height / 2 - 24, title, pop, pop, 0);
  SetColor(colors::kWhite);
  double lineY = height / 2 + 48;
  for (const std::string& line : bossLines) {
    DrawTextTransformed(width / 2, lineY, line, 1, 1, 0);
    lineY += 24;
  }
  SetHAlign(HAlign::Left);
  SetVAlign(VAlign::Top);
  SetAlpha(1);
}
