#include "world/time_control.h"

#include <algorithm>

#include "assets/music.h"
#include "content/spawn_ids.h"
#include "engine/runtime/random.h"
#include "engine/runtime/room.h"
#include "engine/runtime/world.h"
#include "frontend/game_mode.h"
#include "net/session/roles.h"
#include "objects/game_object.h"
#include "resources/resource_spawn.h"
#include "world/current_lands.h"
#include "world/instance_registry.h"
#include "world/music_fader.h"
#include "world/world_control.h"

TILLWICK_KIND(TimeControl, {.depth = -9998});

namespace {

bool BossAround() {
  const KindId boss = FindKind("parBoss");
  return boss && TheWorld().Any(boss);
}

constexpr int kLandsForTrader = 8;

SoundId ForestAir() { return Choose({musicForest, musicForest2, musicForest3, musicForest4}); }

void EnterDay(TimeControl& clock) {
  if (!BossAround()) PlayMusic(ForestAir());
  clock.speedToDay = false;
}

bool SpawnTrader() {
  SpawnGround ground = CurrentSpawnGround();
  return ResourceSpawnSingle(ground, static_cast<int>(Spawn::Trader), {}, false, false);
}

// `drawTrader` draws whether a trader comes tonight (the host); otherwise the host's word is taken.
void EnterNight(TimeControl& clock, bool drawTrader) {
  if (!BossAround()) PlayMusic(musicNight);
  if (WorldControl* control = TheWorldControl()) control->nightBegin = true;
  // The trader of the night before leaves, wherever it stands.
  if (const KindId trader = FindKind("objTrader")) {
    while (TrueInstanceNumber(trader) > 0) {
      GameObject* found = TrueInstanceFind(trader, 0);
      if (!found) break;
      DestroyInstance(*found);
    }
  }
  if (drawTrader) {
    if ((GetLandsOwned() >= kLandsForTrader || IsSingleIsland()) && RandomRange(0, 100) <= 50) {
      clock.syncClientResourceSpawn = true;
      SpawnTrader();
    }
  } else if (clock.syncClientResourceSpawn) {
    SpawnTrader();
  }
}

}  // namespace

void TimeControl::OnCreate() { currentSkyColor = morningColor; }

double TimeControl::PhaseProgress() const {
  const int phase = std::clamp(lightState, 0, 3);
  // The fast clock of a sleeper overruns the phase by up to 34 frames before it changes; the sky
  // holds at the phase's end meanwhile instead of running past it.
  return std::clamp(timer / timerMax[static_cast<std::size_t>(phase)], 0.0, 1.0);
}

Color TimeControl::SkyColor() const {
  const int phase = std::clamp(lightState, 0, 3);
  const Color from[4] = {nightColor, morningColor, dayColor, duskColor};
  const Color to[4] = {morningColor, dayColor, duskColor, nightColor};
  return MergeColor(from[phase], to[phase], PhaseProgress());
}

void TimeControl::OnStep() {
  const int before = lightState;
  Tick();
  if (!musicChosen_) {
    musicChosen_ = true;
    // A phase that began in this very step has asked for its own music already.
    if (lightState == before || IsVoidZone()) PlayMusicOfTheHour();
  }
}

void TimeControl::Tick() {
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
    // The void holds the night itself below, without the night's arrivals.
    if (!IsVoidZone()) {
      if (lightState == static_cast<int>(LightState::Day)) EnterDay(*this);
      if (lightState == static_cast<int>(LightState::Night)) EnterNight(*this, true);
    }
  } else {
    const WorldControl* control = TheWorldControl();
    if (!control || !control->cutscene) timer += speedToDay ? 35 : 1;
  }
  currentSkyColor = SkyColor();
  if (IsVoidZone()) {
    currentSkyColor = voidColor;
    lightState = static_cast<int>(LightState::Night);
  }
}

void TimeControl::OnUserEvent(int number) {
  if (number != 0) return;
  if (lightState == static_cast<int>(LightState::Day)) EnterDay(*this);
  if (lightState == static_cast<int>(LightState::Night)) EnterNight(*this, false);
  syncClientTimeChange = false;
  syncClientResourceSpawn = false;
}

void PlayMusicOfTheHour() { PlayMusic(IsNight() ? musicNight : ForestAir()); }

TimeControl* TheTimeControl() {
  if (CurrentRoomName() != "rmGame") return nullptr;
  return dynamic_cast<TimeControl*>(TheWorld().Nth(KindOf<TimeControl>(), 0));
}

bool IsNight() {
  const TimeControl* clock = TheTimeControl();
  if (!clock) return false;
  switch (static_cast<LightState>(clock->lightState)) {
    case LightState::Night: return true;
    case LightState::Dawn: return clock->timer <= clock->timerMax[0] / 2;
    case LightState::Dusk: return clock->timer >= clock->timerMax[2] / 2;
    default: return false;
  }
}

bool IsDay() {
  const TimeControl* clock = TheTimeControl();
  return clock && clock->lightState == static_cast<int>(LightState::Day);
}
