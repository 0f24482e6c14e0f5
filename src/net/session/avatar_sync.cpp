/*
 * Applies the player states that arrive from the network to the avatars of the other players.
 * syncOtherPlayerInfo reads the body and checks who sent it, then ApplyPlayerState finds the
 * avatar by its connectID and copies the fields. The short form moves an existing avatar; the full
 * form also sets its looks and, on a client, the time of day. CreateMemberAvatars makes the
 * avatars that a client needs beforehand, while the host may also make one when a member's first
 * full state comes in.
 */
#include "net/session/avatar_sync.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <string_view>
#include <tuple>

#include "engine/base/log.h"
#include "engine/runtime/room.h"
#include "engine/runtime/world.h"
#include "net/session/player_state.h"
#include "player/objClientPlayer.h"
#include "world/time_control.h"

namespace {

// The avatar's fields in the order of the state's arrays.
constexpr std::array<bool objClientPlayer::*, std::tuple_size_v<decltype(PlayerState::glows)>> kGlows{
    &objClientPlayer::syncIsDrawFairyAuraGlow, &objClientPlayer::syncIsDrawLuckyOrVenomousGlow,
    &objClientPlayer::syncIsDrawWiseGlow,      &objClientPlayer::syncIsDrawGlitteryGlow,
    &objClientPlayer::syncIsDrawGreedyGlow,    &objClientPlayer::syncIsDrawEnragedOrDragonHeartGlow,
    &objClientPlayer::syncIsDrawThunderBound};
// X and Y alternate, so laserEnds[2] goes to syncDrawLaserTDX2 and laserEnds[3] to
// syncDrawLaserTDY2. The length comes from PlayerState: a surplus entry here does not compile, but
// a missing one would leave a null member pointer for CopyInto to write through.
constexpr std::array<double objClientPlayer::*, std::tuple_size_v<decltype(PlayerState::laserEnds)>>
    kLaserEnds{&objClientPlayer::syncDrawLaserTDX1, &objClientPlayer::syncDrawLaserTDY1,
               &objClientPlayer::syncDrawLaserTDX2, &objClientPlayer::syncDrawLaserTDY2,
               &objClientPlayer::syncDrawLaserTDX3, &objClientPlayer::syncDrawLaserTDY3};
constexpr std::array<int objClientPlayer::*, std::tuple_size_v<decltype(PlayerState::sprites)>> kSprites{
    &objClientPlayer::sprIdle,      &objClientPlayer::sprWalk,     &objClientPlayer::sprHatIdle,
    &objClientPlayer::sprHatWalk,   &objClientPlayer::sprBackIdle, &objClientPlayer::sprBackWalk,
    &objClientPlayer::sprWingsIdle, &objClientPlayer::sprWingsWalk};

// Pairs field and value by index. Both arrays share N, so lengths that differ are refused at
// compile time.
template <class Field, std::size_t N, class Value>
void CopyInto(objClientPlayer& avatar, const std::array<Field objClientPlayer::*, N>& fields,
              const std::array<Value, N>& values) {
  for (std::size_t i = 0; i < N; ++i) avatar.*fields[i] = values[i];
}

// What the short form carries too: movement and place.
void ApplyMotion(objClientPlayer& avatar, const PlayerState& state) {
  avatar.syncH = state.h;
  avatar.syncV = state.v;
  avatar.syncX = state.x;
  avatar.syncY = state.y;
}

// Leaves out movement and place, so a full state needs ApplyMotion as well.
void ApplyFull(objClientPlayer& avatar, const PlayerState& state) {
  CopyInto(avatar, kGlows, state.glows);
  avatar.syncToolSelected = state.toolSelected;
  avatar.syncToolSelectedOtherItem = state.toolSelectedOtherItem;
  avatar.syncOtherItemRotate = state.otherItemRotate;
  avatar.syncOtherItemOffset = state.otherItemOffset;
  avatar.syncOtherItemXOffset = state.otherItemXOffset;
  avatar.syncWeaponDrawXScale = state.weaponXScale;
  avatar.syncWeaponDrawYScale = state.weaponYScale;
  avatar.syncWeaponDrawRot = state.weaponRot;
  avatar.syncIsDrawLaser = state.laser;
  avatar.syncDrawLaserIsItemStormRod = state.laserStormRod;
  avatar.syncDrawLaserX = state.laserX;
  avatar.syncDrawLaserY = state.laserY;
  CopyInto(avatar, kLaserEnds, state.laserEnds);
  avatar.syncDrawBuffRot = state.buffRot;
  avatar.syncDrawBuffColor = state.buffColor;
  avatar.syncDrawBuffAlpha = state.buffAlpha;
  avatar.facing = state.facing;
  avatar.toolSwing = state.toolSwing;
  avatar.dodgeY = state.dodgeY;
  avatar.floatY = state.floatY;
  avatar.xscale = state.xscale;
  avatar.yscale = state.yscale;
  avatar.angle = state.angle;
  avatar.freeze = state.freeze;
  avatar.syncCosmeticBodyIsRainbow = state.rainbowBody;
  avatar.syncCosmeticHeadIsFireHead = state.fireHead;
  avatar.visible = state.visible;
  CopyInto(avatar, kSprites, state.sprites);
}

// The screens of skills and feats show no avatar and take no state.
bool AvatarsAway() {
  const std::string_view room = CurrentRoomName();
  return room == "rmSkillGrid" || room == "rmFeats";
}

}  // namespace

// Passes over entries that no longer lead to an objClientPlayer, as the roster can still hold
// references to ended instances.
objClientPlayer* FindAvatar(const AvatarRoster& roster, std::int32_t connectId) {
  for (const Ref<Instance>& ref : roster.avatars) {
    if (auto* avatar = Cast<objClientPlayer>(ref.Get()); avatar && avatar->connectID == connectId)
      return avatar;
  }
  return nullptr;
}

namespace {

bool ApplyPlayerState(const PlayerState& state, bool full, AvatarRoster roster) {
  if (AvatarsAway()) return false;
  objClientPlayer* avatar = FindAvatar(roster, state.sender);
  if (!full) {
    // The short form has no name or looks to build an avatar from, so it waits for a full one.
    if (!avatar) return false;
    ApplyMotion(*avatar, state);
    return true;
  }
  if (!avatar) {
    const bool member =
        std::find(roster.members.begin(), roster.members.end(), state.sender) != roster.members.end();
    // Only the room's owner makes a missing avatar here, and only for a listed member.
    if (!roster.roomOwner || !member) {
      LogDebug("The full state of {} was dropped: no avatar for it here", state.sender);
      return false;
    }
    avatar = Create<objClientPlayer>(state.x, state.y, 0).Get();
    if (!avatar) return false;
    // Without this the next state would not find the avatar and would make another.
    avatar->connectID = state.sender;
    // Stale entries of ended rooms go with it.
    std::erase_if(roster.avatars, [](const Ref<Instance>& ref) { return !ref.Get(); });
    roster.avatars.push_back(Ref<Instance>(*avatar));
  }
  avatar->connectName = state.name;
  ApplyMotion(*avatar, state);
  ApplyFull(*avatar, state);
  // The client's day follows the host's; a phase change that the flag alone would miss (a lost
  // message) is run here when the phase differs.
  if (state.dayTime) {
    if (TimeControl* time = TheTimeControl()) {
      // Compared before the next line overwrites the old phase; the event runs last, with the new
      // phase and timer in place.
      const bool changed = state.dayTime->lightState != time->lightState;
      time->lightState = state.dayTime->lightState;
      time->timer = state.dayTime->timer;
      time->syncClientResourceSpawn = state.dayTime->resourceSpawn;
      if (changed) time->OnUserEvent(0);
    }
  }
  return true;
}

}  // namespace

// True only when a state was applied to an avatar; each refusal leaves the avatars and the time
// untouched.
bool syncOtherPlayerInfo(std::span<const std::uint8_t> body, bool full, AvatarRoster roster,
                         std::int32_t relaySender, std::int32_t ownId) {
  if (AvatarsAway()) return false;
  // Only the host's full state carries the day: a client reads it, the host never receives one.
  const std::optional<PlayerState> read = ReadPlayerState(body, full, full && !roster.roomOwner);
  if (!read) {
    LogDebug("A player state that does not read whole was dropped");
    return false;
  }
  // The host knows each member's relay id; a client hears only its host, whom the relay names 0, so
  // there the id in the body must be another member's.
  const bool member =
      std::find(roster.members.begin(), roster.members.end(), read->sender) != roster.members.end();
  // On the host, a body that names 4 but came from relay id 3 is dropped. On a client with id 2, a
  // body naming 2 or a non-member is dropped, and relaySender is not consulted.
  if (roster.roomOwner ? read->sender != relaySender : (!member || read->sender == ownId)) return false;
  return ApplyPlayerState(*read, full, roster);
}

// Gives each member but oneself an avatar at the same spot. It does not look for existing ones, so
// it expects a roster without them.
void CreateMemberAvatars(AvatarRoster roster, std::int32_t ownId, double x, double y) {
  for (const std::int32_t member : roster.members) {
    if (member == ownId) continue;
    objClientPlayer* avatar = Create<objClientPlayer>(x, y, 0).Get();
    if (!avatar) continue;
    avatar->connectID = member;
    roster.avatars.push_back(Ref<Instance>(*avatar));
  }
}
