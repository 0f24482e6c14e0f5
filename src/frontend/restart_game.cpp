#include "frontend/restart_game.h"

#include "core/game_init.h"
#include "engine/audio/audio.h"
#include "engine/runtime/room.h"
#include "engine/runtime/world.h"
#include "frontend/room_names.h"
#include "objects/world_flags.h"
#include "save/file_queue.h"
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
}
