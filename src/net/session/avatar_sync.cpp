#include "net/session/avatar_sync.h"

#include <algorithm>

#include "engine/base/log.h"
#include "engine/runtime/room.h"
#include "engine/runtime/world.h"
#include "net/session/player_state.h"
#include "player/objClientPlayer.h"
#include "world/time_control.h"

namespace {

void ApplyFull(objClientPlayer& avatar, const PlayerState& state) {
  avatar.syncIsDrawFairyAuraGlow = state.glows[0];
  avatar.syncIsDrawLuckyOrVenomousGlow = state.glows[1];
  avatar.syncIsDrawWiseGlow = state.glows[2];
  avatar.syncIsDrawGlitteryGlow = state.glows[3];
  avatar.syncIsDrawGreedyGlow = state.glows[4];
  avatar.syncIsDrawEnragedOrDragonHeartGlow = state.glows[5];
  avatar.syncIsDrawThunderBound = state.glows[6];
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
  avatar.syncDrawLaserTDX1 = state.laserEnds[0];
  avatar.syncDrawLaserTDY1 = state.laserEnds[1];
  avatar.syncDrawLaserTDX2 = state.laserEnds[2];
  avatar.syncDrawLaserTDY2 = state.laserEnds[3];
  avatar.syncDrawLaserTDX3 = state.laserEnds[4];
  avatar.syncDrawLaserTDY3 = state.laserEnds[5];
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
  avatar.sprIdle = state.sprites[0];
  avatar.sprWalk = state.sprites[1];
  avatar.sprHatIdle = state.sprites[2];
  avatar.sprHatWalk = state.sprites[3];
  avatar.sprBackIdle = state.sprites[4];
  avatar.sprBackWalk = state.sprites[5];
  avatar.sprWingsIdle = state.sprites[6];
  avatar.sprWingsWalk = state.sprites[7];
}

}  // namespace

objClientPlayer* FindAvatar(const AvatarRoster& roster, std::int32_t connectId) {
  for (const Ref<Instance>& ref : roster.avatars) {
    if (auto* avatar = Cast<objClientPlayer>(ref.Get()); avatar && avatar->connectID == connectId)
      return avatar;
  }
  return nullptr;
}

bool syncOtherPlayerInfo(std::span<const std::uint8_t> body, bool full, AvatarRoster roster) {
  const std::string_view room = CurrentRoomName();
  if (room == "rmSkillGrid" || room == "rmFeats") return false;
  // Only the host's full state carries the day: a client reads it, the host never receives one.
  const std::optional<PlayerState> read = ReadPlayerState(body, full, full && !roster.roomOwner);
  if (!read) {
    LogDebug("A player state that does not read whole was dropped");
    return false;
  }
  return ApplyPlayerState(*read, full, roster);
}

bool ApplyPlayerState(const PlayerState& state, bool full, AvatarRoster roster) {
  const std::string_view room = CurrentRoomName();
  if (room == "rmSkillGrid" || room == "rmFeats") return false;
  objClientPlayer* avatar = FindAvatar(roster, state.sender);
  if (!full) {
    if (!avatar) return false;
    avatar->syncH = state.h;
    avatar->syncV = state.v;
    avatar->syncX = state.x;
    avatar->syncY = state.y;
    return true;
  }
  if (!avatar) {
    const bool member =
        std::find(roster.members.begin(), roster.members.end(), state.sender) != roster.members.end();
    if (!roster.roomOwner || !member) {
      LogDebug("The full state of {} was dropped: no avatar for it here", state.sender);
      return false;
    }
    avatar = Create<objClientPlayer>(state.x, state.y, 0).Get();
    if (!avatar) return false;
    avatar->connectID = state.sender;
    // Stale entries of ended rooms go with it.
    std::erase_if(roster.avatars, [](const Ref<Instance>& ref) { return !ref.Get(); });
    roster.avatars.push_back(Ref<Instance>(*avatar));
  }
  avatar->connectName = state.name;
  avatar->syncH = state.h;
  avatar->syncV = state.v;
  avatar->syncX = state.x;
  avatar->syncY = state.y;
  ApplyFull(*avatar, state);
  // The client's day follows the host's; a phase change that the flag alone would miss (a lost
  // message) is run here when the phase differs.
  if (state.dayTime) {
    if (TimeControl* time = TheTimeControl()) {
      const bool changed = state.dayTime->lightState != time->lightState;
      time->lightState = state.dayTime->lightState;
      time->timer = state.dayTime->timer;
      time->syncClientResourceSpawn = state.dayTime->resourceSpawn;
      if (changed) time->OnUserEvent(0);
    }
  }
  return true;
}

void CreateMemberAvatars(AvatarRoster roster, std::int32_t ownId, double x, double y) {
  for (const std::int32_t member : roster.members) {
    if (member == ownId) continue;
    objClientPlayer* avatar = Create<objClientPlayer>(x, y, 0).Get();
    if (!avatar) continue;
    avatar->connectID = member;
    roster.avatars.push_back(Ref<Instance>(*avatar));
  }
}
