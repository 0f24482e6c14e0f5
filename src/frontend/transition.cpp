/*
 * Turns a request for a room or zone into one short-lived instance that changes the room and then
 * destroys itself. The music is chosen in the begin step, ahead of the room change in the step.
 * Both events wait while the target is empty, because the helpers fill it in after creation.
 */
#include "frontend/transition.h"

#include "core/game_state.h"
#include "engine/runtime/kind.h"
#include "engine/runtime/room.h"
#include "engine/runtime/world.h"
#include "frontend/menu_music.h"
#include "frontend/room_names.h"
#include "platform/account.h"
#include "world/music_fader.h"

TILLWICK_KIND(objTransition, {.depth = -10000});

void objTransition::OnBeginStep() {
  if (!init || target.empty()) return;
  init = false;
  // A zone text keeps whatever plays; only a room chooses.
  if (targetIsZone) return;
  // A room without a track of its own leaves the current music playing.
  if (const auto track = MusicForRoom(target)) PlayMusic(*track);
}

void objTransition::OnStep() {
  if (target.empty()) return;
  if (targetIsZone) {
    if (CurrentRoomName() == kGameRoomName) {
      // The game room is already open here, so it is restarted to load the zone.
      RoomRestart();
    } else {
      RoomGoto(kGameRoomName);
    }
    if (restoreMusic) PlayMusic(FirstForestTrack());
  } else {
    // The account kit starts as its login room opens, where the account must be signed in.
    if (target == "rmZeploLogin" && AccountSignInRequired()) initZeploSDK();
    RoomGoto(target);
  }
  DestroyInstance(*this);
}

namespace {

objTransition* NewTransition() { return Create<objTransition>(0, 0).Get(); }

}  // namespace

void TransitionToRoom(std::string_view room) {
  if (objTransition* transition = NewTransition()) transition->target = std::string(room);
}

void TransitionToZone(std::string_view zoneText, bool restoreMusic) {
  if (objTransition* transition = NewTransition()) {
    transition->target = std::string(zoneText);
    transition->targetIsZone = true;
    transition->restoreMusic = restoreMusic;
  }
}

void TransitionThroughLoading(std::string_view room) {
  // The loading bar reads this when it ends, and with it set goes there instead of to the next
  // room.
  TheGameEntry().roomGotoTarget = std::string(room);
  TransitionToRoom(kLoadingRoomName);
}

bool TransitionRunning() { return TheWorld().Any(KindOf<objTransition>()); }
