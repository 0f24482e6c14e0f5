#include "input/input_select.h"

#include "core/game_init.h"
#include "core/game_options.h"
#include "engine/runtime/kind.h"
#include "engine/runtime/room.h"
#include "save/game_config.h"
#include "world/world_control.h"

TILLWICK_KIND(objInputSelect, {});

namespace {

// The room's own set-up: each entry builds the per-game state afresh.
void InputSelectRoomCreate(Instance& /*instance*/) {
  if (Input* devices = WorldDevices()) GameInit(*devices);
}

TILLWICK_CREATION("InputSelectRoomCreate", InputSelectRoomCreate);

}  // namespace

InputMethod PlatformInputMethod(GamePlatform platform) {
  const bool desktop =
      platform == GamePlatform::Windows || platform == GamePlatform::Linux || platform == GamePlatform::MacOs;
  return desktop ? InputMethod::KeyboardMouse : InputMethod::Touch;
}

void objInputSelect::OnBeginStep() {
  if (init) return;
  init = true;
  GameOptions().inputMethod = PlatformInputMethod(GameInput().platform);
  // On disk before the next room starts.
  SaveGameConfig();
  RoomGotoNext();
}
