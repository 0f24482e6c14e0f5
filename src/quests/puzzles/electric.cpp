/*
 * Carries electric power from sources to receptors, barriers and wires, and rewards the player
 * when the great receptors are satisfied. Power is a flag, electrified, which others read by
 * distance or by placed id; nothing is pushed along a circuit, so barriers and wires ask their
 * sources again on each step. Great receptors gather their power in the step and, outside the main
 * game room, are summed in the end step, after all have been updated. In a session the host works
 * the cube and makes the chests, then sends state that the read functions apply on the other side.
 */
#include "quests/puzzles/electric.h"

#include <algorithm>
#include <cmath>

#include "assets/art/puzzles.h"
#include "assets/art/resources.h"
#include "assets/art/ui.h"
#include "assets/sound/effects.h"
#include "core/box_gap.h"
#include "core/easing.h"
#include "core/sound_throttle.h"
#include "enemies/enemy_frame.h"
#include "engine/audio/audio.h"
#include "engine/graphics/draw.h"
#include "engine/graphics/sprite.h"
#include "engine/runtime/clock.h"
#include "engine/runtime/queries.h"
#include "engine/runtime/random.h"
#include "engine/runtime/ref.h"
#include "engine/runtime/room.h"
#include "engine/runtime/world.h"
#include "frontend/menu_state.h"
#include "input/logical_input.h"
#include "net/session/objNetManager.h"
#include "net/session/placed_standins.h"
#include "net/session/roles.h"
#include "objects/creatures/parEntity.h"
#include "objects/creatures/parFamiliar.h"
#include "objects/creatures/parNPC.h"
#include "objects/placed/parSolid.h"
#include "objects/use_prompt.h"
#include "player/objPlayer.h"
#include "player/progress_queries.h"
#include "player/selection.h"
#include "resources/objTreasureChest.h"
#include "ui/effects/objCircle.h"
#include "ui/effects/objZap.h"
#include "world/world_control.h"

TILLWICK_KIND(objElectricCube, {.parent = "parSpecialObject", .sprite = sprElectricCube});
TILLWICK_KIND(objReceptor, {.parent = "parObject", .sprite = sprReceptor});
TILLWICK_KIND(objReceptorBig, {.parent = "parSpecialObject", .sprite = sprReceptorBig});
TILLWICK_KIND(objElectricBarrier, {.sprite = sprElectricBarrier});
TILLWICK_KIND(objElectricityConnector, {.sprite = sprElectricityConnector, .depth = 400});

namespace {

constexpr Color kIcy{0, 128, 128};
constexpr double kSquashFrames = 60;
// Past the 60 steps of the easing, so the scale has come to rest before SquashStep stops writing
// it.
constexpr double kSquashSettled = 100;
constexpr double kHearing = 192;
// Wires lie on the floor, over its tiles and under everything that stands.
constexpr double kWireDepth = 400;
constexpr double kChestSpread = 32;
constexpr double kIslandChestDelay = 60;

double Pitch() { return CosmeticRange(0.9, 1.1); }

bool InDesertTower() { return CurrentRoomName() == "rmDesertSpaceTower"; }

bool HostOrAlone() { return isNotConnect() || isHost(); }

// The host tells the partner an object's state after it changed by a player's doing.
template <class Object>
void SendFullState(const Object& object) {
  // Clients and players on their own send nothing.
  objNetManager* manager = NetManager();
  if (!isHost() || !manager) return;
  NetMessage state;
  MessageWriter writer(state);
  object.write_to_buffer_of_synced_object(writer);
  manager->addSyncDungeonObject_DoFullSync(object, state);
}

// The rumble of a hand on the machinery, unless the keyboard is in use.
void Rumble(double strength) { PadRumble(strength, strength); }

void Shake(double amount, double zoom = 0) {
  WorldControl* control = TheWorldControl();
  if (!control) return;
  control->shake = Choose({-amount, amount});
  if (zoom != 0) control->hitZoom = zoom;
}

// The caller's animTime is the only state: setting it to 0 starts a new squash, and from 100 on
// the scales are no longer touched, so other code may set them.
void SquashStep(GameObject& thing, double& animTime) {
  if (animTime >= kSquashSettled) return;
  animTime += 1;
  thing.xscale = ElasticEaseOutShortcut(1.2 * thing.scale, thing.scale, animTime, kSquashFrames);
  thing.yscale = ElasticEaseOutShortcut(0.8 * thing.scale, thing.scale, animTime, kSquashFrames);
}

// A spark that only shows, from a point close to the thing to one a little farther out.
void Spark(const Instance& thing, double height) {
  ZapSpark(thing, thing.x + RandomRange(-4, 4), thing.y - height + RandomRange(-4, 4));
}

bool NearLocalPlayer(const Instance& thing, double reach) {
  const objPlayer* player = LocalPlayer();
  return player && BoxGap(player->BoundingBox(), thing.BoundingBox()) <= reach;
}

// Four small chests dropping in around a point; the host or a single player alone makes them.
void DropSmallChests(double x, double y, double depth) {
  if (!HostOrAlone()) return;
  // All four sign pairs are used, so the chests stand at the corners of a square 64 pixels wide.
  for (const double dx : {-kChestSpread, kChestSpread}) {
    for (const double dy : {-kChestSpread, kChestSpread}) {
      Ref<objTreasureChestSmall> chest = Create<objTreasureChestSmall>(x + dx, y + dy, depth);
      // The chest is reached through its Ref and may be gone already, hence the check.
      if (objTreasureChestSmall* made = chest.Get()) made->spawnAnimation = false;
    }
  }
}

}  // namespace

// Placed ids are positive. Zero and the -4 that wires start with mean no source, and an id that
// finds something other than a GameObject gives null as well.
GameObject* PowerSource(int id) {
  if (id <= 0) return nullptr;
  return dynamic_cast<GameObject*>(LookupPlaced(id));
}

// A source that cannot be found counts as unpowered, so whatever hangs on it goes dark.
bool SourcePowered(int id) {
  const GameObject* source = PowerSource(id);
  return source && source->electrified;
}

// --- The cube -----------------------------------------------------------------------------------------

void objElectricCube::OnCreate() {
  parSpecialObject::OnCreate();
  h = v = 0;
  fric = 0.15;
  arrowAngle = 0;
  usable = true;
  // The cube is a source from the start; none of its own methods here switch it off.
  electrified = true;
  antiCull = true;
  hp = hpMax = 100;
  imageSpeed = 1;
}

// Tests the cube's whole shape as if it stood at the given place, leaving the cube itself out.
bool objElectricCube::BlockedAt(double atX, double atY) const {
  std::vector<Instance*> there;
  InstancePlaceList(*this, atX, atY, KindOf<parSolid>(), there);
  return std::ranges::any_of(there, [this](const Instance* other) { return other != this; });
}

// Tests a single point, unlike BlockedAt, so the cube may overlap a barrier's edge until its
// origin would enter it. A barrier that has begun to sink no longer stops it.
bool objElectricCube::ShutBarrierAt(double atX, double atY) const {
  std::vector<Instance*> there;
  InstancePositionList(atX, atY, KindOf<objElectricBarrier>(), there);
  return std::ranges::any_of(
      there, [](const Instance* barrier) { return static_cast<const objElectricBarrier*>(barrier)->Up(); });
}

void objElectricCube::OnStep() {
  // Nothing below runs in an unseen room, so the freeze does not count down there either. Slide is
  // called from OnEndStep and goes on regardless.
  if (RoomOpaque(DungeonRoomAt(x, y))) return;
  if (killedByPlayer > 0) killedByPlayer -= 1;
  const objPlayer* player = LocalPlayer();
  if (player && BoxGap(player->BoundingBox(), BoundingBox()) <= kCubeReach) {
    // Snaps the direction from player to cube to the nearest eighth of a turn: 100 degrees becomes
    // 90. 350 rounds up to 360, which the remainder brings back to 0.
    const double toward = PointDirection(player->x, player->y, x, y);
    arrowAngle = std::fmod(std::round(toward / 45) * 45, 360);
  }
  // The speed is cleared on each frozen step, before Slide reads it, so ice stops a cube that was
  // already moving.
  if (freeze > 0) {
    freeze -= 1;
    blend = kIcy;
    h = v = 0;
  } else {
    blend = MergeColor(blend, colors::kWhite, 0.05);
  }
  if (Random(100) < 30) Spark(*this, 6);
  SquashStep(*this, animTime);
  if (flash > 0) flash -= 1;
  PromptStep();
  // The prompt may have run the use event, so the cube is checked again before it touches
  // anything.
  if (!Exists()) return;
  Contacts();
}

// The prompt follows the common one, from farther off, and only once the crate has left its place.
void objElectricCube::PromptStep() {
  // Compared with the place where the cube was created; a cube back on that exact spot offers no
  // prompt again.
  const bool moved = x != xstart || y != ystart;
  const objPlayer* player = LocalPlayer();
  const bool near = player && BoxGap(player->BoundingBox(), BoundingBox()) <= kCubeReach;
  const bool offered = usable && moved && near && freeze <= 0;
  const double saved = selectionSize;
  const bool savedUsable = usable;
  // The common prompt measures its reach from the selection size: 8 × (1 + 3) is the crate's 32.
  selectionSize = kCubeReach / 8 - 1;
  usable = offered;
  const bool pressed = ::UsePromptStep(*this);
  // Both fields are put back before the use event fires, so its handler sees the cube's real
  // values and not the ones lent to the prompt.
  usable = savedUsable;
  selectionSize = saved;
  if (pressed) OnUserEvent(kUse);
}

// Eases the cube and whatever overlaps it apart, a little on each step. Only raised barriers and
// creatures matter; everything else it touches is passed over.
void objElectricCube::Contacts() {
  std::vector<Instance*> touching;
  InstancePlaceList(*this, x, y, kAnyKind, touching);
  for (Instance* other : touching) {
    if (other == this) continue;
    auto* barrier = dynamic_cast<objElectricBarrier*>(other);
    auto* creature = dynamic_cast<parEntity*>(other);
    if (barrier && !barrier->Up()) continue;
    if (creature) {
      // These four kinds may overlap the cube without pushing it or being pushed.
      const std::string_view name = creature->KindName();
      if (name == "objBossKey" || name == "objLanternArtifact" || name == "objHaloArtifact" ||
          name == "objDroid")
        continue;
    }
    if (!barrier && !creature) continue;
    // The push runs from the other's origin to the cube's, half a pixel long. With the other
    // straight to the left, the angle is 0 and the step 0.5 across and 0 down; a creature takes
    // the same step the opposite way.
    const double away = PointDirection(other->x, other->y, x, y);
    const double stepX = LengthDirX(0.5, away);
    const double stepY = LengthDirY(0.5, away);
    if (!BlockedAt(x + 0.5, y)) x += stepX;
    if (!BlockedAt(x, y + 0.5)) y += stepY;
    // The creature in turn steps back from the crate; familiars float over it.
    if (creature && !creature->Is<parFamiliar>()) {
      if (!PlaceMeeting(*creature, creature->x + 0.5, creature->y, KindOf<parSolid>())) creature->x -= stepX;
      if (!PlaceMeeting(*creature, creature->x, creature->y + 0.5, KindOf<parSolid>())) creature->y -= stepY;
    }
  }
}

void objElectricCube::Kick(double zoom) {
  Rumble(0.75);
  Shake(0.1, zoom);
  animTime = 0;
  flash = 8;
}

void objElectricCube::OnHit() {
  // Only the host works the cube; a client's hit waits for the host's state.
  if (freeze > 0 || request_event_object_for_p2(*this)) return;
  Kick(-0.1);
  SoundPlay(sndElectricBoxHit, {.pitch = CosmeticRange(0.85, 1.15)});
  const objPlayer* player = LocalPlayer();
  // The hit always shakes and sounds, but it moves the cube only while the killedByPlayer count is
  // still running.
  if (killedByPlayer > 0 && player) {
    const Box box = BoundingBox();
    bool pushed = false;
    // The commas keep all three assignments under one condition. The axes are judged apart, so a
    // player beyond the top left corner sends the cube right and down at 3 each, and the arrow
    // keeps the later angle, 270.
    if (player->x < box.left) h = 3, arrowAngle = 0, pushed = true;
    if (player->x > box.right) h = -3, arrowAngle = 180, pushed = true;
    if (player->y < box.top) v = 3, arrowAngle = 270, pushed = true;
    if (player->y > box.bottom) v = -3, arrowAngle = 90, pushed = true;
    // The player's origin lies within the cube's box on both axes, so no side can be named and the
    // push goes straight away from the player.
    if (!pushed) {
      const double away = PointDirection(player->x, player->y, x, y);
      h = LengthDirX(3, away);
      v = LengthDirY(3, away);
    }
  }
  SendFullState(*this);
}

void objElectricCube::OnUse() {
  if (freeze > 0 || request_event_object_for_p2(*this)) return;
  SoundPlay(sndUseStructure, {.pitch = Pitch()});
  Kick(-0.1);
  objPlayer* player = LocalPlayer();
  if (player) {
    // A use pulls where a hit pushes: the cube follows at 1.5 while the player backs off at 1.
    // With the player to the left, both speeds are negative. A player whose origin is within the
    // box gets only the feedback.
    const Box box = BoundingBox();
    if (player->x < box.left) h = -1.5, player->h = -1;
    if (player->x > box.right) h = 1.5, player->h = 1;
    if (player->y < box.top) v = -1.5, player->v = -1;
    if (player->y > box.bottom) v = 1.5, player->v = 1;
  }
  SendFullState(*this);
}

// Friction comes off before the move, and the speed is rounded up to whole pixels. A hit of 3 with
// friction 0.15 moves 3 pixels for the first six steps, then 2 for seven and 1 for six, about 38
// in all; a pull of 1.5 gives about 12.
void objElectricCube::Slide() {
  h = Approach(h, 0, fric);
  v = Approach(v, 0, fric);
  if (v != 0) {
    const double step = v > 0 ? 1 : -1;
    // Moving one pixel at a time keeps the cube from jumping over a thin solid and lets it stop
    // right against it.
    for (int i = 0, n = int(std::ceil(std::abs(v))); i < n; ++i) {
      if (!BlockedAt(x, y + step) && !ShutBarrierAt(x, y + step)) {
        y += step;
        continue;
      }
      // Both sides are judged from where it stopped; when both are open it stays.
      const bool leftOpen = !BlockedAt(x - 8, y + step);
      const bool rightOpen = !BlockedAt(x + 8, y + step);
      if (leftOpen) x -= 1;
      if (rightOpen) x += 1;
      v = 0;
      break;
    }
  }
  // Runs after the vertical move and so tests from the new y.
  if (h != 0) {
    const double step = h > 0 ? 1 : -1;
    for (int i = 0, n = int(std::ceil(std::abs(h))); i < n; ++i) {
      if (!BlockedAt(x + step, y) && !ShutBarrierAt(x + step, y)) {
        x += step;
        continue;
      }
      // The same corner rule turned sideways: if the way is free 8 pixels higher or lower, the
      // cube slips one pixel towards that side. Its speed is lost either way, so getting round a
      // corner can take several pushes.
      const bool aboveOpen = !BlockedAt(x + step, y - 8);
      const bool belowOpen = !BlockedAt(x + step, y + 8);
      if (aboveOpen) y -= 1;
      if (belowOpen) y += 1;
      h = 0;
      break;
    }
  }
  depth = -y;
}

void objElectricCube::OnEndStep() { Slide(); }

void objElectricCube::OnDraw() {
  if (RoomOpaque(DungeonRoomAt(x, y))) return;
  DrawGameObject(*this);
  DrawUsePrompt(*this, 8);
  // The arrow needs the player within 16 pixels, closer than the prompt itself, and fades along
  // with it.
  if (NearLocalPlayer(*this, 16) && usePrompt[9] > 0) {
    DrawSpriteExt(sprArrow, 1, x, y - 6, usePrompt[4] / 2, usePrompt[5] / 2, arrowAngle, colors::kWhite,
                  usePrompt[9]);
  }
}

// Only the arrow's angle goes into this record, rounded to whole degrees. The reader below must
// take the same type in the same order.
void objElectricCube::write_to_buffer_of_synced_object(MessageWriter& writer) const {
  writer(static_cast<std::int16_t>(std::lround(arrowAngle)));
}

void objElectricCube::read_from_buffer_of_synced_object(MessageReader& reader, bool) {
  const std::int16_t angle = reader.Number<std::int16_t>();
  // A failed read keeps the angle the cube already had.
  if (!reader.Failed()) arrowAngle = angle;
}

// --- The small receptor -------------------------------------------------------------------------------

void objReceptor::OnCreate() {
  parObject::OnCreate();
  antiCull = true;
  hp = hpMax = 40;
  imageSpeed = 0;
  imageIndex = 0;
  playedSound = false;
}

// Searches creatures first and world objects only if none was found. The callbacks return false to
// end a search at the first source in reach.
bool objReceptor::PoweredByNeighbour() const {
  const Box mine = BoundingBox();
  bool powered = false;
  TheWorld().ForEach(KindOf<parEntity>(), [&](Instance& other) {
    const auto& creature = static_cast<const GameObject&>(other);
    if (creature.electrified && BoxGap(mine, other.BoundingBox()) <= kReceptorReach) powered = true;
    return !powered;
  });
  if (powered) return true;
  TheWorld().ForEach(KindOf<parObject>(), [&](Instance& other) {
    // Other receptors are left out, otherwise two lit neighbours would keep each other lit after
    // the source had gone.
    if (&other == this || other.Is<objReceptor>()) return true;
    const auto& thing = static_cast<const GameObject&>(other);
    if (thing.electrified && BoxGap(mine, other.BoundingBox()) <= kReceptorReach) powered = true;
    return !powered;
  });
  return powered;
}

void objReceptor::OnStep() {
  // The parent's step may destroy the receptor, so its existence is checked through the Ref before
  // any field is read.
  const Ref<objReceptor> self(*this);
  parObject::OnStep();
  if (!self) return;
  if (RoomOpaque(DungeonRoomAt(x, y))) return;
  // The search goes through many instances, so it is skipped when the flag is already set.
  if (!electrified && PoweredByNeighbour()) electrified = true;
  if (freeze > 0) {
    freeze -= 1;
    blend = kIcy;
  }
  const bool heard = NearLocalPlayer(*this, kHearing);
  if (electrified) {
    imageSpeed = 1;
    if (imageIndex < 1) imageIndex = 1;
    // playedSound follows the power even when nobody is near enough to hear. A player who walks up
    // later therefore does not set off a sound for a change long past.
    if (!playedSound) {
      playedSound = true;
      if (heard) SoundPlay(sndReceptorOn, {.pitch = Pitch()});
    }
  } else {
    imageSpeed = 0;
    imageIndex = 0;
    if (playedSound) {
      playedSound = false;
      if (heard) SoundPlay(sndReceptorOff, {.pitch = Pitch()});
    }
  }
}

// Frame 0 is the unlit picture, so the lit loop starts over at 1.
void objReceptor::OnAnimationEnd() { imageIndex = 1; }

// --- The great receptor -------------------------------------------------------------------------------

void objReceptorBig::OnCreate() {
  parSpecialObject::OnCreate();
  selectionSize = 2;
  antiCull = true;
  solved = false;
  spaceRequired = false;
  cooldown = 0;
  hitByWatcher = 0;
  imageSpeed = 0;
  imageIndex = 0;
}

void objReceptorBig::OnBeginStep() {
  // The sum of the desert tower must not see last frame's power on those not yet updated.
  if (InDesertTower()) electrified = false;
}

void objReceptorBig::OnStep() {
  // Solve sets this to 60 later in the same step, so the small chests drop 60 steps after that.
  if (cooldown > 0) {
    cooldown -= 1;
    if (cooldown <= 0) DropSmallChests(x, y, depth);
  }
  // Power is worked out anew on each step, so a source that moves away is lost at once. A
  // watcher's strike lasts for as many steps as hitByWatcher holds.
  electrified = false;
  if (hitByWatcher > 0) {
    hitByWatcher -= 1;
    electrified = true;
  }
  // An electrified player nearby is enough in any room, whereas cubes count only in the desert
  // tower.
  if (!solved && !electrified) {
    const objPlayer* player = LocalPlayer();
    if (player && player->electrified && NearLocalPlayer(*this, kGreatReceptorReach)) electrified = true;
    if (!electrified && InDesertTower()) {
      const Box mine = BoundingBox();
      TheWorld().ForEach(KindOf<objElectricCube>(), [&](Instance& cube) {
        if (BoxGap(mine, cube.BoundingBox()) <= kReceptorReach) electrified = true;
        return !electrified;
      });
    }
  }
  if (flash > 0) flash -= 1;
  SquashStep(*this, animTime);
  if (floats) floatY = Wave(-1, 1, 2, 0, Clock().Milliseconds() / 1000);
  blend = freeze > 0 ? kIcy : MergeColor(blend, colors::kWhite, 0.05);
  if (freeze > 0) freeze -= 1;
  if (electrified && Random(100) < 30) Spark(*this, 14);
  // Comes after the spark roll, so a solved receptor stays powered for others without throwing
  // sparks, unless a watcher's strike is still running.
  if (solved) electrified = true;
  if (!solved) {
    imageIndex = electrified ? 1 : 0;
    // In the main game room each great receptor is its own puzzle and solves as soon as it has
    // power.
    if (electrified && CurrentRoomName() == "rmGame") Solve();
  }
  depth = -y;
}

// Elsewhere the great receptors are judged together once every one of them has taken its power for
// the frame, so a powered decoy counts against the sum wherever it stands in the room's order.
void objReceptorBig::OnEndStep() {
  if (!solved && electrified && CurrentRoomName() != "rmGame") SolveTogether();
}

void objReceptorBig::Solve() {
  solved = true;
  SoundPlay(sndSecretFound);
  imageSpeed = 1;
  cooldown = kIslandChestDelay;
}

// Each powered receptor with spaceRequired adds one and each other powered one takes one away:
// four of the first kind and one of the second make 3.
int GreatReceptorSum() {
  int sum = 0;
  TheWorld().ForEach<objReceptorBig>([&](const objReceptorBig& receptor) {
    if (receptor.electrified) sum += receptor.spaceRequired ? 1 : -1;
  });
  return sum;
}

void objReceptorBig::SolveTogether() {
  // The sum must match exactly; a higher one does not solve the puzzle either.
  if (GreatReceptorSum() != kRequiredReceptors) return;
  // All of them are marked, the decoys too. The receptors whose end step comes later in this frame
  // then find solved set and do not give the reward again.
  TheWorld().ForEach<objReceptorBig>([](objReceptorBig& receptor) {
    receptor.solved = true;
    receptor.electrified = true;
    receptor.imageSpeed = 1;
  });
  const objPlayer* player = LocalPlayer();
  // The chests appear around the local player, or around this receptor when there is none.
  const double atX = player ? double(player->x) : double(x);
  const double atY = player ? double(player->y) : double(y);
  if (HostOrAlone()) {
    Ref<objTreasureChest> chest = Create<objTreasureChest>(atX, atY, depth);
    if (objTreasureChest* made = chest.Get()) {
      made->setReward = int(Item::SealFive);
      made->SetSprite(sprTreasureChestBLue);
    }
  }
  SolveFanfare();
  DropSmallChests(atX, atY, depth);
}

void objReceptorBig::OnAnimationEnd() { imageIndex = 1; }

void objReceptorBig::HitFeedback() {
  PlaySoundBalanced(Choose({sndHitRock1, sndHitRock2}));
  Shake(0.2);
  animTime = 0;
  flash = 8;
}

void objReceptorBig::OnHit() {
  // A client shows nothing yet; its feedback comes when the host's state is read.
  if (isClient()) return;
  HitFeedback();
  if (HasGear(Item::Obliterator)) {
    CircleSpawnPreset(*this);
    DestroyInstance(*this);
    return;
  }
  SendFullState(*this);
  CircleSpawnPreset(*this);
}

void objReceptorBig::RestoreSolved(bool isSolved, int) {
  solved = isSolved;
  // Leaves cooldown alone, so restoring brings no chests. The frame is raised to at least 1
  // because 0 is the unlit picture.
  if (solved) {
    electrified = true;
    imageSpeed = 1;
    imageIndex = std::max(1.0, imageIndex);
  }
}

void objReceptorBig::OnDraw() {
  if (RoomOpaque(DungeonRoomAt(x, y))) return;
  // Drawn first, so the mark lies beneath the receptor and moves with its float.
  if (spaceRequired) DrawSpriteExt(sprReceptorBigMark, 0, x, y + floatY, 1, 1, 0, colors::kWhite, alpha);
  DrawGameObject(*this);
}

void objReceptorBig::write_to_buffer_of_synced_object(MessageWriter& writer) const {
  writer(solved);
  // One byte is sent, so a count of 300 arrives as 255 and a fraction is dropped.
  writer(static_cast<std::uint8_t>(std::clamp(hitByWatcher, 0.0, 255.0)));
}

void objReceptorBig::read_from_buffer_of_synced_object(MessageReader& reader, bool initial) {
  bool isSolved = false;
  reader(isSolved);
  const std::uint8_t strike = reader.Number<std::uint8_t>();
  // Both values are read before either is applied, so a broken message changes nothing.
  if (reader.Failed()) return;
  // Solved can only be gained here: a message saying unsolved does not undo what this side already
  // knows.
  RestoreSolved(isSolved || solved, -4);
  hitByWatcher = strike;
  // The first record of an object merely describes it; only later ones stand for a hit worth
  // showing.
  if (!initial) HitFeedback();
}

// --- The barrier --------------------------------------------------------------------------------------

void objElectricBarrier::OnCreate() {
  triggers.clear();
  electrified = false;
  freeze = 0;
  flash = 0;
  animTime = 0;
  scale = 1;
  facing = 1;
  imageSpeed = 0;
  imageIndex = 0;
  depth = -y;
}

// Down and Up are not opposites. With 8 frames, Down holds from index 7 and Up below 1; at index 3
// the barrier is neither, so it is not passable yet but no longer stops the cube.
bool objElectricBarrier::Down() const { return imageIndex >= ImageNumber() - 1; }
bool objElectricBarrier::Up() const { return imageIndex < 1; }

std::optional<bool> objElectricBarrier::PassableFor(const Instance&) const { return Down(); }

void objElectricBarrier::OnStep() {
  if (flash > 0) flash -= 1;
  SquashStep(*this, animTime);
  blend = MergeColor(blend, colors::kWhite, 0.05);
  // One powered source is enough. With no triggers the answer is false, and the barrier stays
  // raised.
  electrified = std::ranges::any_of(triggers, [](double id) { return SourcePowered(int(id)); });
  // Ice only tints the barrier; it goes on sinking and rising below.
  if (freeze > 0) {
    freeze -= 1;
    blend = kIcy;
  }
  const double last = ImageNumber() - 1;
  const SpriteInfo& sprite = GetSprite(Sprite());
  // Turns the sprite's frames per second into frames per step: 15 becomes 0.25. A sprite without a
  // rate moves one whole frame per step.
  const double rate = sprite.framesPerSecond > 0 ? sprite.framesPerSecond / 60.0 : 1;
  const objPlayer* player = LocalPlayer();
  const bool underPlayer = player && player->BoundingBox().Overlaps(BoundingBox());
  if (underPlayer) {
    // It never rises under the player, so nobody is ever shut in it.
    imageIndex = last;
  } else {
    imageIndex = std::clamp(imageIndex + (electrified ? rate : -rate), 0.0, last);
    if (imageIndex >= last || imageIndex <= 0) imageIndex = electrified ? last : 0;
  }
  // A greater depth is drawn further back, so a lowered barrier lies under those who walk over it.
  depth = Down() ? -y + 32 : -y;
}

void objElectricBarrier::OnDraw() {
  if (RoomOpaque(DungeonRoomAt(x, y))) return;
  DrawGameObject(*this);
}

// --- The wire -----------------------------------------------------------------------------------------

void objElectricityConnector::OnCreate() {
  owner = owner2 = -4;
  imgIndex = 0;
  electricIndex = 7;
  imageSpeed = 0;
  imageIndex = 0;
  depth = kWireDepth;
}

bool objElectricityConnector::Lit() const { return SourcePowered(owner) || SourcePowered(owner2); }

// A wire has no animation of its own; it changes between two still frames, and either owner alone
// can light it.
void objElectricityConnector::OnStep() { imageIndex = Lit() ? electricIndex : imgIndex; }

// --- The two-player records ---------------------------------------------------------------------------

namespace {

template <class Object>
RecordTail SyncedTail() {
  return {[](MessageWriter& writer, const Instance& instance) {
            static_cast<const Object&>(instance).write_to_buffer_of_synced_object(writer);
          },
          [](MessageReader& reader, Instance& instance) {
            // Passing true marks this as the first record, so a great receptor joins the room
            // without shaking or sounding. The result tells the caller whether the read succeeded.
            static_cast<Object&>(instance).read_from_buffer_of_synced_object(reader, true);
            return !reader.Failed();
          }};
}

// The initializer does its registering at program start, and the constant exists only to run it.
// The names must match the kinds declared at the top.
const bool kTails = [] {
  RegisterRecordTail("objElectricCube", SyncedTail<objElectricCube>());
  RegisterRecordTail("objReceptorBig", SyncedTail<objReceptorBig>());
  return true;
}();

}  // namespace
