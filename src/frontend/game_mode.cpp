/*
 * Names a game mode by localising the key that GameModeNameKey picks for it.
 */
#include "frontend/game_mode.h"

#include "core/localization.h"
#include "save/save_slots.h"

std::string GetGamemodeName(double mode) { return Localize(GameModeNameKey(mode)); }
