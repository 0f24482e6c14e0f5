#include "world/time_control.h"

#include <algorithm>

#include "assets/music.h"
#include "engine/runtime/room.h"
#include "engine/runtime/world.h"
#include "inventory/stores/objTrader.h"
#include "net/session/roles.h"
#include "objects/game_object.h"
#include "world/instance_registry.h"
#include "world/music_fader.h"
#include "world/world_control.h"

TILLWICK_KIND(TimeControl, {.depth = -9998});

namespace {

TimeControl* IslandClock() {
  if (CurrentRoomName() != "rmGame") return nullptr;
  return dynamic_cast<TimeControl*>(TheWorld().Nth(KindOf<TimeControl>(), 0));
}

bool BossAround() {
  const KindId boss = FindKind("parBoss");
  return boss && TheWorld().Any(boss);
}

void EnterDay(TimeControl& clock) {
  if (!BossAround()) PlayMusic(musIslandDay);
  clock.speedToDay = false;
}

void EnterNight(TimeControl& clock) {
  if (WorldControl* control = TheWorldControl()) control->nightBegin = true;
  // The trader of the night before leaves, wherever it stands.
  if (const KindId trader = FindKind("objTrader")) {
    while (TrueInstanceNumber(trader) > 0) {
      GameObject* found = TrueInstanceFind(trader, 0);
      if (!found) break;
      DestroyInstance(*found);
    }
  }
  // The host decides whether a trader comes; a partner sends one where the host's flag says so.
  if (isClient()) {
    if (clock.syncClientResourceSpawn) TraderAtNightfall(true);
  } else {
    clock.syncClientResourceSpawn = TraderAtNightfall(false);
  }
}

}  // namespace

void TimeControl::OnCreate() { currentSkyColor = morningColor; }

Color TimeControl::SkyColor() const {
  const int phase = std::clamp(lightState, 0, 3);
  const Color from[4] = {nightColor, morningColor, dayColor, duskColor};
  const Color to[4] = {morningColor, dayColor, duskColor, nightColor};
  // The fast clock of a sleeper overruns the phase by up to 34 frames before it changes; the sky
  // holds at the phase's end colour meanwhile instead of running past it.
  const double amount = std::clamp(timer / timerMax[static_cast<std::size_t>(phase)], 0.0, 1.0);
  return MergeColor(from[phase], to[phase], amount);
}

void TimeControl::OnStep() {
  // Connected in neither role: the clock and the sky stand still.
  if (!isNotConnect() && !isHost() && !isClient()) return;
  if (isClient()) {
    if (syncClientTimeChange) OnUserEvent(0);
    currentSkyColor = SkyColor();
    return;
  }
  syncClientTimeChange = false;
  const int phase = std::clamp(lightState, 0, 3);
  if (timer >= timerMax[static_cast<std::size_t>(phase)]) {
    syncClientTimeChange = true;
    lightState = (phase + 1) % 4;
    timer = 0;
    syncClientResourceSpawn = false;
    if (lightState == static_cast<int>(LightState::Day)) EnterDay(*this);
    if (lightState == static_cast<int>(LightState::Night)) EnterNight(*this);
  } else {
    const WorldControl* control = TheWorldControl();
    if (!control || !control->cutscene) timer += speedToDay ? 35 : 1;
  }
  currentSkyColor = SkyColor();
}

void TimeControl::OnUserEvent(int number) {
  if (number != 0) return;
  if (lightState == static_cast<int>(LightState::Day)) EnterDay(*this);
  if (lightState == static_cast<int>(LightState::Night)) EnterNight(*this);
  syncClientTimeChange = false;
  syncClientResourceSpawn = false;
}

bool IsNight() {
  const TimeControl* clock = IslandClock();
  if (!clock) return false;
  switch (static_cast<LightState>(clock->lightState)) {
    case LightState::Night: return true;
    case LightState::Dawn: return clock->timer <= clock->timerMax[0] / 2;
    case LightState::Dusk: return clock->timer >= clock->timerMax[2] / 2;
    default: return false;
  }
}

bool IsDay() {
  const TimeControl* clock = IslandClock();
  return clock && clock->lightState == static_cast<int>(LightState::Day);
}
