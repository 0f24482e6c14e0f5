#include "player/objPlayerDeath.h"

#include <algorithm>
#include <string>

#include "core/easing.h"
#include "core/localization.h"
#include "enemies/boss_frame.h"
#include "enemies/objDungeonIntro.h"
#include "engine/graphics/draw.h"
#include "engine/graphics/text_outline.h"
#include "engine/input/input.h"
#include "engine/runtime/world.h"
#include "net/session/objNetManager.h"
#include "net/session/roles.h"
#include "player/objPlayer.h"
#include "quests/dungeons/dungeon_entrances.h"
#include "quests/dungeons/dungeon_table.h"
#include "ui/draw_state.h"

TILLWICK_KIND(objPlayerDeath, {});

namespace {

constexpr int kSecond = 60;
constexpr Color kAmber{255, 191, 0};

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
    // What was waiting to be shown was paid for or spent already (gear bought, an orb used): it is
    // still shown after the revive.
    player->Revive();
  }
  DestroyInstance(*this);
}

void objPlayerDeath::OnGui() {
  DrawDeathScreen(fade, popFrames, std::to_string(countDownNum), bossNotifications, true);
}

void DrawDeathScreen(double fade, double popFrames, const std::string& title,
                     const std::vector<std::string>& bossLines, bool countdown) {
  const Input* devices = ThePlayerWorld().devices;
  if (!devices) return;
  const double width = devices->GuiWidth();
  const double height = devices->GuiHeight();
  SetColor(colors::kBlack);
  SetAlpha(fade * 0.6);
  DrawRectangle(0, 0, width, height);
  const double pop = ElasticEaseOutShortcut(0, 3, popFrames, 60);
  SetHAlign(HAlign::Center);
  SetVAlign(VAlign::Middle);
  double below = height / 2 + 40;
  if (IsFontWestern()) {
    SetFont(Fonts().font);
    SetColor(kAmber);
    SetAlpha(fade);
    DrawTextTransformed(width / 2, height / 2 - 60, title, pop, pop, 0);
    below += 20;
  } else {
    SetFont(GetMainFontLarge());
    double titleY = height / 2 - 60;
    if (countdown) {
      DrawTextOutline(width / 2, height / 2 - 150, Localize("uiDeathReviveTips"), kAmber, fade, 1, 1, 0);
      titleY = height / 2 - 40;
    }
    DrawTextOutline(width / 2, titleY, title, kAmber, fade, pop, pop, 0);
  }
  // The despawn warnings of the bosses that are up, under the title and popping with it.
  SetFont(IsFontWestern() ? Fonts().font : GetMainFont());
  const double lineScale = 0.4 * pop;
  for (const std::string& line : bossLines) {
    DrawTextOutline(width / 2, below, line, colors::kWhite, fade, lineScale, lineScale, 0);
    below += 40 * lineScale;
  }
  DrawReset();
}
