/*
 * Passes light on in a fixed order within each frame: OnBeginStep puts the mirror out, beams may
 * light it during the step, and OnEndStep reads the result and traces the beam onward. A use only
 * sets a new target angle and raises `netDirty`; the swing, the picture and the host's message
 * follow in OnEndStep. Only the target angle goes over the wire, and the receiver plays the swing
 * itself.
 */
#include "quests/puzzles/objMirror.h"

#include "assets/art/puzzles.h"
#include "assets/sound/effects.h"
#include "core/easing.h"
#include "core/sound_throttle.h"
#include "engine/audio/audio.h"
#include "engine/graphics/draw.h"
#include "engine/runtime/random.h"
#include "net/session/objNetManager.h"
#include "net/session/roles.h"
#include "player/objPlayer.h"
#include "quests/puzzles/beam.h"
#include "ui/effects/objCircle.h"
#include "world/world_control.h"

TILLWICK_KIND(objMirror, {.parent = "parSpecialObject", .sprite = sprMirror});

namespace {

constexpr double kTurn = 90;
constexpr double kTurnLockFrames = 15;
constexpr double kEaseFrames = 90;

const bool kMirrorTail = [] {
  RegisterRecordTail("objMirror", {[](MessageWriter& w, const Instance& i) {
                                     static_cast<const objMirror&>(i).write_to_buffer_of_synced_object(w);
                                   },
                                   [](MessageReader& r, Instance& i) {
                                     static_cast<objMirror&>(i).read_from_buffer_of_synced_object(r, true);
                                     return !r.Failed();
                                   }});
  return true;
}();

}  // namespace

void PuzzleHitFeedback(parObject& piece) {
  // The sound may be held back, and then there is no voice whose pitch could be set.
  if (const auto voice = PlaySoundBalanced(Choose({sndHitRock1, sndHitRock2}))) {
    VoiceSetPitch(*voice, CosmeticRange(0.9, 1.1));
  }
  if (WorldControl* control = TheWorldControl()) control->shake = Choose({-0.2, 0.2});
  piece.animTime = 0;
  piece.flash = 8;
  CircleSpawnPreset(piece);
}

void objMirror::OnCreate() {
  parSpecialObject::OnCreate();
  usable = true;
  antiCull = true;
  imageSpeed = 0;
  imageIndex = 0;
  xDir = x;
  yDir = y;
}

// The layout's angle is the one the crystal starts at; the body itself never turns.
void objMirror::TakePlacedAngle() {
  // Both OnRoomStart and the first OnBeginStep call this, so a mirror made after the room started
  // is covered too. It must run only once: a second run would find `angle` at 0 and swing the
  // crystal back there.
  if (placed_) return;
  placed_ = true;
  angleTo = shownAngle = angle;
  angle = 0;
}

void objMirror::OnRoomStart() { TakePlacedAngle(); }

void objMirror::OnBeginStep() {
  TakePlacedAngle();
  // Light lasts one frame and has to be earned anew, so a mirror goes dark as soon as no beam
  // reaches it.
  reflectLaser = 0;
}

void objMirror::OnStep() {
  // Cleared before the parent's step, so that step never finds the mirror frozen.
  freeze = 0;
  parSpecialObject::OnStep();
}

void objMirror::OnEndStep() {
  if (turnLock > 0) turnLock -= 1;
  // The crystal swings round to its new angle with a spring; without bouncy animations, at once.
  shownAngle += ElasticEaseOutShortcut(0, angleTo - shownAngle, animTime, kEaseFrames);
  laserHeight = BeamThickness();
  depth = -y;
  if (Lit()) {
    imageIndex = 1;
    // The beam leaves along the angle shown, not the target, so it sweeps with the crystal during
    // a swing. The last argument tells the trace whether enough frames have passed since the last
    // turn or blow.
    const Vec2 end = TraceBeam(*this, shownAngle, BeamCaster::Mirror, animTime >= kMirrorSettleFrames);
    xDir = end.x;
    yDir = end.y;
  } else {
    imageIndex = 0;
  }
  if (netDirty) {
    // The flag falls on either peer, though only the host sends; a client does not keep it for
    // later.
    netDirty = false;
    if (isHost()) {
      if (objNetManager* manager = NetManager()) {
        NetMessage state;
        MessageWriter writer(state);
        write_to_buffer_of_synced_object(writer);
        manager->addSyncDungeonObject_MirrorDirection(*this, state);
      }
    }
  }
}

void objMirror::OnHit() { PuzzleHitFeedback(*this); }

void objMirror::OnUse() {
  if (freeze > 0 || turnLock > 0) return;
  if (objPlayer* player = LocalPlayer()) player->h = player->v = 0;
  SoundPlay(sndPushPillarDown, {.pitch = CosmeticRange(0.9, 1.1)});
  angleTo = shownAngle + kTurn;
  // The spring is timed by `animTime`, so a new turn has to start it from 0.
  animTime = 0;
  turnLock = kTurnLockFrames;
  netDirty = true;
}

void objMirror::OnDraw() {
  if (Lit()) DrawBeam(x, y, xDir, yDir, laserHeight);
  parSpecialObject::OnDraw();
  // The crystal on top points where the light goes.
  DrawSpriteExt(sprMirrorCrystal, imageIndex, x, y - 6 + floatY, xscale, yscale, shownAngle, colors::kWhite,
                alpha);
  if (flash > 0) {
    SetFlatColor(colors::kWhite);
    DrawSpriteExt(sprMirrorCrystal, imageIndex, x, y - 6 + floatY, xscale, yscale, shownAngle, colors::kWhite,
                  flash / 5);
    SetFlatColor(std::nullopt);
  }
}

void objMirror::write_to_buffer_of_synced_object(MessageWriter& writer) const {
  writer(static_cast<float>(angleTo));
}

void objMirror::read_from_buffer_of_synced_object(MessageReader& reader, bool initial) {
  const float to = reader.Number<float>();
  if (reader.Failed()) return;
  // An angle that came from the other side must not be sent back as a turn of one's own.
  netDirty = false;
  angleTo = to;
  // The state can arrive before the layout's angle is taken. Marking it as taken keeps
  // TakePlacedAngle from overwriting the received angle later.
  if (!placed_) {
    placed_ = true;
    shownAngle = to;
    angle = 0;
  }
  // 99 lies past the 90 frames of the swing, so a mirror from a full record stands still at its
  // angle, while a turn made during play swings from 0.
  animTime = initial ? 99 : 0;
  if (initial) shownAngle = angleTo;
}
