#pragma once

#include "engine/runtime/reflection.h"
#include "frontend/mode_select.h"

// The mode choice of a new world that is hosted for a partner: the single-player screen's twin, with
// the hard mode locked until 13 feats have been completed in some game, the co-op play button, and a
// close that returns to the lobby's save list. Play starts the world and has it hosted as soon as the
// game room runs.
class uiMutiGameModeSelect : public uiModeSelect {
 public:
  bool hardModeLocked = false;

  void OnCreate() override;
  void OnDestroy() override;
  void OnMenuEvent() override;

  TILLWICK_FIELDS(uiMutiGameModeSelect, uiModeSelect, hardModeLocked)

 protected:
  void Play() override;
};

// Feats completed that open the hard mode of a hosted world: ceil(4^1.8).
inline constexpr double kCoopHardModeFeats = 13;
bool CoopHardModeLocked();
