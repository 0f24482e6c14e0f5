/*
 * Runs a cart along its own copy of a numbered track. A use, or a start received from the host,
 * goes through BeginRide, which hands the path to the path follower. From then on OnEndStep
 * watches the follower's position and speed for an obstacle, an arrival at 1 or a bounce back to
 * 0, and calls Release to let the rider go. An arrival turns the path round, so the next ride
 * again runs from 0 to 1. The same three numbers describe a cart in a full record and at the start
 * of a ride, and `initial` tells the reader which it has.
 */
#include "quests/puzzles/objMinecart.h"

#include <cmath>
#include <cstdint>

#include "assets/art/puzzles.h"
#include "assets/art/ui.h"
#include "assets/sound/effects.h"
#include "content/gear.h"
#include "content/item_ids.h"
#include "core/game_options.h"
#include "engine/base/log.h"
#include "engine/graphics/draw.h"
#include "engine/runtime/queries.h"
#include "engine/runtime/random.h"
#include "net/session/objNetManager.h"
#include "net/session/roles.h"
#include "objects/placed/footprint.h"
#include "objects/placed/parSolid.h"
#include "objects/use_prompt.h"
#include "player/objPlayer.h"
#include "player/selection.h"
#include "quests/puzzles/beam.h"
#include "quests/puzzles/objMirror.h"
#include "quests/puzzles/path_assets.h"
#include "world/world_control.h"

TILLWICK_KIND(objMinecart, {.parent = "parSpecialObject", .sprite = sprMinecart});

namespace {

// -4 travels as its unsigned 16-bit pattern.
constexpr std::uint16_t kNoTrackOnWire = static_cast<std::uint16_t>(-4);
// Nothing of the game's moves this fast; a faster start is a broken message.
constexpr double kMaxWireSpeed = 64;

const bool kMinecartTail = [] {
  RegisterRecordTail("objMinecart", {[](MessageWriter& w, const Instance& i) {
                                       static_cast<const objMinecart&>(i).write_to_buffer_of_synced_object(w);
                                     },
                                     [](MessageReader& r, Instance& i) {
                                       // Passing true makes the reader put the cart where the
                                       // record has it instead of starting a ride with sound and
                                       // rider.
                                       static_cast<objMinecart&>(i).read_from_buffer_of_synced_object(r,
                                                                                                      true);
                                       return !r.Failed();
                                     }});
  return true;
}();

bool HoldsCartTool(const objPlayer& player) {
  const int held = player.HeldItem();
  if (held == kNoItem) return false;
  if (held == ToId(Item::BottledRainbow)) return true;
  const int pickaxe = static_cast<int>(Gear::Pickaxe);
  // The size is checked before the slot is read, so a gear list too short to have a pickaxe slot
  // simply gives false.
  return pickaxe < static_cast<int>(player.gearCurrent.size()) && held == player.gearCurrent[pickaxe];
}

}  // namespace

void objMinecart::OnCreate() {
  parSpecialObject::OnCreate();
  usable = true;
  antiCull = true;
  imageSpeed = 0;
  // The beam has no length until the first step traces it.
  xDir = x;
  yDir = y;
}

bool objMinecart::LaserCart() const { return Sprite() == sprMinecartLaser; }

bool objMinecart::Ridden() const {
  const objPlayer* player = LocalPlayer();
  return player && player->onMinecart.Get() == this;
}

bool objMinecart::TakeTrack() {
  // A copy once taken is kept, so a track already turned round is not put back to the source's
  // direction.
  if (path) return true;
  if (path_source_asset == -4) return false;
  const Path* source = PathAsset(path_source_asset);
  if (!source) return false;
  // Reverse changes the path in place; without a copy, carts that share a number would turn each
  // other's rails.
  path = *source;
  return true;
}

// Every visit starts with the cart at the start of its track.
void objMinecart::OnRoomStart() {
  pathFollow.position = 0;
  pathUpdated = false;
  if (!TakeTrack()) return;
  // This is the start of the cart's own copy: after an odd number of finished rides it is the far
  // end of the source track.
  const Vec2 start = path->PositionAt(0);
  x = start.x;
  y = start.y;
}

void objMinecart::OnStep() {
  parSpecialObject::OnStep();
  if (freeze > 0) freeze -= 1;
  if (LaserCart()) {
    laserHeight = BeamThickness();
    const Vec2 end = TraceBeam(*this, 90, BeamCaster::LaserCart);
    xDir = end.x;
    yDir = end.y;
  }
}

// The path must be there already, since it is dereferenced unchecked; both callers go through
// TakeTrack first.
void objMinecart::BeginRide() {
  pathUpdated = false;
  animTime = 0;
  StartPath(*path, kMinecartSpeed, PathEndAction::Stop, true);
  SoundPlay(sndMinecartStart, {.pitch = CosmeticRange(0.9, 1.1)});
  // Only one voice is remembered, so an older loop must stop before its number is overwritten, or
  // nothing here could stop it later.
  if (loop_) VoiceStop(*loop_);
  loop_ = SoundPlay(sndMinecartLoop, {.loop = true});
  // From here on it is about the rider. A start received from the host comes this way too, so the
  // partner's own player boards the plain cart as well.
  if (LaserCart()) return;
  objPlayer* player = LocalPlayer();
  if (!player) return;
  player->onMinecart = Ref<Instance>(*this);
  player->h = player->v = 0;
  if (WorldControl* control = TheWorldControl()) {
    control->cutscene = true;
    control->zoom -= 0.1;
  }
}

void objMinecart::OnUse() {
  if (isClient()) {
    LogDebug("p2 should not interact minecart");
    return;
  }
  if (!TakeTrack() || freeze > 0 || Moving()) return;
  // Only a cart at an end may set off. At 1 the track has already been turned round, so the new
  // ride's start is the place where the cart stands.
  if (PathPosition() != 0 && PathPosition() != 1) return;
  BeginRide();
  // The state is written after BeginRide, so it describes the ride that has just begun and not the
  // cart at rest.
  if (objNetManager* manager = NetManager(); manager && isHost()) {
    NetMessage state;
    MessageWriter writer(state);
    write_to_buffer_of_synced_object(writer);
    manager->addSyncDungeonObject_MinecartBegin(*this, state);
  }
}

void objMinecart::StopRumble() {
  if (loop_) VoiceStop(*loop_);
  loop_.reset();
}

// The rumble stops in any case, but the player and the camera are touched only if the local player
// rides this very cart. The rider is set down `below` pixels under the cart's position.
void objMinecart::Release(double below, double zoomBack) {
  StopRumble();
  objPlayer* player = LocalPlayer();
  if (!player || player->onMinecart.Get() != this) return;
  player->onMinecart = Ref<Instance>();
  player->x = x;
  player->y = y + below;
  if (WorldControl* control = TheWorldControl()) {
    control->cutscene = false;
    control->zoom += zoomBack;
  }
}

void objMinecart::OnEndStep() {
  // A cart under way offers no use.
  usable = !Moving();
  // Once it has bounced, a cart looks for no more obstacles; it may still overlap the same solid
  // next frame, and a second flip would send it forward into it again.
  if (Moving() && !hitObstacle) {
    std::vector<Instance*> here;
    CollisionPointList(x, y, KindOf<parSolid>(), true, this, here);
    for (Instance* other : here) {
      const auto* solid = dynamic_cast<const parSolid*>(other);
      // Water counts as solid elsewhere but does not stop a cart.
      if (!solid || solid->water) continue;
      hitObstacle = true;
      // A negative speed runs the same path backwards: 2.25 becomes -2.25 and the position falls
      // toward 0.
      pathFollow.speed = -pathFollow.speed;
      animTime = 0;
      if (auto* object = dynamic_cast<parObject*>(other)) object->animTime = 0;
      if (auto* thing = dynamic_cast<GameObject*>(other)) thing->flash = 15;
      SoundPlay(sndPushPillarFail);
      PadRumble(1, 1);
      if (WorldControl* control = TheWorldControl()) {
        control->shake = Choose({-1.0, 1.0});
        control->hitZoom = -0.1;
      }
      break;
    }
  }
  // The position stays at 1 while the cart rests, so without `pathUpdated` the track would be
  // turned round again every frame. After a ride from A to B the path reads B to A, and the next
  // ride leaves from B.
  if (path && PathPosition() == 1 && !Moving() && !pathUpdated) {
    // The way back starts where this ride ended.
    pathUpdated = true;
    path->Reverse();
    Release(12, 0.1);
  }
  // A bounced cart is back where it set off, so its track keeps its direction and the next use
  // tries the same way again.
  if (PathPosition() == 0 && !Moving() && hitObstacle) {
    hitObstacle = false;
    pathFollow.speed = 0;
    Release(8, 0.15);
  }
  depth = -y + 6;
}

void objMinecart::OnHit() { PuzzleHitFeedback(*this); }

void objMinecart::OnDraw() {
  if (LaserCart()) DrawBeam(x, y - 6, xDir, yDir, laserHeight);
  if (const objPlayer* player = LocalPlayer();
      player && GetSelectionData(0) == Id() && HoldsCartTool(*player)) {
    DrawSpriteExt(FootprintCursor(selectionSize), player->imageIndex, x, y, 1, 1, 0, colors::kWhite, 1);
  }
  const double frame = Ridden() ? 1 : 2;
  DrawSpriteExt(Sprite(), frame, x, y + floatY, xscale * facing, yscale, 0, blend, alpha);
  if (freeze > 0) {
    // The ice shrinks and fades over its last 180 frames: at 90 left it has half its size and half
    // its opacity. Above 180 the size goes on growing with `freeze`, while the opacity is capped.
    const double f = freeze / 180;
    DrawSpriteExt(sprFreezeEffect, 0, x, BoundingBox().bottom, xscale * f, yscale * f, 0, colors::kWhite,
                  alpha * std::min(1.0, f));
    if (reflectLaser > 0) {
      // One beam is drawn for each end point; `laserYDir` must be at least as long as `laserXDir`.
      for (std::size_t i = 0; i < laserXDir.size(); ++i)
        DrawBeam(x, y, laserXDir[i], laserYDir[i], laserHeight);
    }
  }
  if (flash > 0) {
    SetFlatColor(colors::kWhite);
    DrawSpriteExt(Sprite(), frame, x, y + floatY, xscale * facing, yscale, 0, colors::kWhite, flash / 5);
    // The flat colour holds until it is reset; left on, it would whiten whatever is drawn next.
    SetFlatColor(std::nullopt);
  }
  DrawUsePrompt(*this);
}

void objMinecart::OnCleanUp() {
  // The loop does not end by itself, so it must be stopped before the cart that knows its voice is
  // gone.
  StopRumble();
  pathFollow.position = 0;
  parSpecialObject::OnCleanUp();
}

void objMinecart::write_to_buffer_of_synced_object(MessageWriter& writer) const {
  // The reader takes position, speed and track in this same order; change both together.
  writer(Half{pathFollow.position});
  writer(Half{pathFollow.speed});
  writer(path_source_asset == -4 ? kNoTrackOnWire : static_cast<std::uint16_t>(path_source_asset));
}

void objMinecart::read_from_buffer_of_synced_object(MessageReader& reader, bool initial) {
  const double position = reader.HalfNumber();
  const double speed = reader.HalfNumber();
  const std::uint16_t wireTrack = reader.Number<std::uint16_t>();
  // Nothing is assigned until the whole state has been read and checked, so a refused message
  // leaves the cart as it was.
  if (reader.Failed()) return;
  const int track = wireTrack == kNoTrackOnWire ? -4 : wireTrack;
  // Only tracks this game has, and only a cart that stands on its rails.
  if (position < 0 || position > 1 || std::abs(speed) > kMaxWireSpeed || (track != -4 && !PathAsset(track)) ||
      (path_source_asset != -4 && track != path_source_asset)) {
    // Marking the reader as failed is how the record tail learns of the refusal: it returns
    // !r.Failed().
    reader.Fail();
    return;
  }
  path_source_asset = track;
  // Without a track the cart keeps the position it was given but must stand still, as there is
  // nothing to follow.
  if (!TakeTrack()) {
    pathFollow.position = position;
    pathFollow.speed = 0;
    return;
  }
  if (!initial) {
    // A ride that starts now runs from the start of the track at the usual speed; the position and
    // speed received were only checked.
    BeginRide();
    return;
  }
  // The host's cart may have turned its track round with every ride it finished; of the two ways the
  // track can lie, take the one that puts the cart where the host has it.
  PathFollow follow;
  follow.position = position;
  follow.absolute = true;
  Path reversed = *path;
  reversed.Reverse();
  const Vec2 asIs = PathFollowPoint(*path, follow);
  const Vec2 turned = PathFollowPoint(reversed, follow);
  // For a track from (0, 0) to (100, 0) and position 1, the copy as it lies gives (100, 0) and the
  // turned one (0, 0); a cart standing at (0, 0) takes the turned one. A tie keeps the copy as it
  // is.
  if (PointDistance(x, y, turned.x, turned.y) < PointDistance(x, y, asIs.x, asIs.y)) path = reversed;
  pathFollow.position = position;
  // The choice above has already settled the direction. Left false, a cart resting at 1 would have
  // its track turned once more at the end of the step.
  pathUpdated = true;
  if (speed != 0) {
    StartPath(*path, speed, PathEndAction::Stop, true);
    // Starting a path begins at its start, so the host's position has to be put back afterwards.
    pathFollow.position = position;
    // This ride's end is still to come, and OnEndStep must deal with it.
    pathUpdated = false;
  }
}
