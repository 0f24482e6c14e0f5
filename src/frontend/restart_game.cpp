#include "frontend/restart_game.h"

#include <cstdlib>  // defines __GLIBC__ where the C library is glibc
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "core/game_init.h"
#include "core/game_state.h"
#include "engine/audio/audio.h"
#include "engine/runtime/room.h"
#include "engine/runtime/world.h"
#include "frontend/room_names.h"
#include "frontend/transition.h"
#include "inventory/item_pop_up.h"
#include "net/session/session_world.h"
#include "objects/world_flags.h"
#include "save/file_queue.h"
#include "save/load/game_save.h"
#include "ui/common_dialog.h"
#include "world/music_fader.h"
#include "world/world_control.h"

void RestartGame() {
  // The fader forgets the track too, so the title's music starts again instead of counting as playing.
  MusicFader& fader = TheMusicFader();
  VoiceStop(fader.playId);
  fader = MusicFader{};
  TheWorldFlags().roomEnd = true;
  if (WorldControl* world = TheWorldControl()) DestroyInstance(*world);
  GameFileQueue().Clear();
  if (Input* devices = WorldDevices()) GameInit(*devices);
  RoomGoto(kMainMenuRoomName);
#if defined(__GLIBC__)
  // A game leaves the heap full of holes that the allocator keeps; the title gives their pages back,
  // so that playing on after many returns takes no more memory than the first game did.
  malloc_trim(0);
#endif
}

void SaveAndReturnToTitle(double x, double y, double depth) {
  if (TransitionRunning()) return;
  // The shared chest is a thing of the session, and its scroll of the visit.
  RemoveSharedResipotory();
  SaveGameOptions();
  // Gear paid for and orbs spent that wait for their pop-up belong to this game, and its save.
  SettleRewardQueue();
  if (!TheGameEntry().doNotSave) SaveGame();
  TheGame().asyncExit = true;
  if (objTransition* transition = Create<objTransition>(x, y, depth).Get()) {
    transition->target = std::string(kInputSelectRoomName);
  }
}

namespace {

const bool kTitleExitConnected = [] {
  TheCommonDialogExits().saveAndReturn = SaveAndReturnToTitle;
  return true;
}();

}  // namespace
