#include "input/input_select.h"

#include "core/game_init.h"
#include "core/game_options.h"
#include "engine/input/input.h"
#include "engine/runtime/kind.h"
#include "engine/runtime/room.h"
#include "save/config_files.h"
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

InputMethod InputMethodAtSelect(GamePlatform platform, const Input* devices) {
  const InputMethod method = PlatformInputMethod(platform);
  if (GroupOf(platform) != PlatformGroup::Console || !devices) return method;
  // A console's pad is in hand from power-on: its connect notice came before this pass chose touch, and
  // no later one would hand it the game. Whichever pad the console's own services bind drives it.
  for (int slot = 0; slot < pad::kSlots; ++slot) {
    if (devices->PadConnected(slot)) return InputMethod::Gamepad1;
  }
  return method;
}

void objInputSelect::OnBeginStep() {
  if (init) return;
  init = true;
  GameOptions().inputMethod = InputMethodAtSelect(GameInput().platform, WorldDevices());
  // On disk before the next room starts.
  SaveGameConfig();
  RoomGotoNext();
}
