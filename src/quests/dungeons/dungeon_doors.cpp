/*
 * Opens the locked ways between a dungeon's chambers. A door watches its ice, its kill list and
 * the keys in its chamber; melted ice or a dead list goes through BeginOpening, which waits out an
 * alarm before the door is destroyed. A key takes another path: CallKeys makes the door the key's
 * `following`, the key's end step flies there and destroys both on arrival. The two classes also
 * meet in the ice puzzle, where CastBeams heats a frozen door through `burn` and the door's step
 * turns that heat into lost ice.
 */
#include "quests/dungeons/dungeon_doors.h"

#include <algorithm>
#include <cmath>

#include "assets/art/dungeons.h"
#include "assets/art/effects.h"
#include "assets/art/enemies.h"
#include "assets/art/ui.h"
#include "assets/sound/effects.h"
#include "combat/gear_held.h"
#include "core/easing.h"
#include "core/sound_throttle.h"
#include "engine/audio/audio.h"
#include "engine/graphics/draw.h"
#include "engine/graphics/sprite.h"
#include "engine/runtime/kind.h"
#include "engine/runtime/queries.h"
#include "engine/runtime/random.h"
#include "engine/runtime/room.h"
#include "engine/runtime/world.h"
#include "frontend/menu_state.h"
#include "input/glyphs.h"
#include "input/logical_input.h"
#include "objects/placed/footprint.h"
#include "objects/use_prompt.h"
#include "player/objPlayer.h"
#include "player/selection.h"
#include "quests/dungeons/dungeon_rooms.h"
#include "ui/effects/objCircle.h"
#include "ui/effects/objDissolveKill.h"
#include "ui/effects/objSmallWhiteCircle.h"
#include "world/world_control.h"

TILLWICK_KIND(objDungeonDoor, {.parent = "parObject", .sprite = sprDungeonDoor, .solid = true});
TILLWICK_KIND(objBossKey, {.parent = "parEntity", .sprite = sprBossKey});

namespace {

constexpr int kWhite = 0xFFFFFF;
constexpr double kFullIce = 180;
constexpr double kOpeningFrames = 60;

// Red sits in the lowest byte, so Color{255, 0, 0} becomes 255, {0, 128, 0} becomes 32768 and {0,
// 0, 255} becomes 16711680. `colorLock` uses the same order.
int ColorNumber(Color color) { return color.r | (color.g << 8) | (color.b << 16); }

bool InCave() { return CurrentRoomName() == "rmCrystalCave"; }

// The trailing offsets of the keys by tint, so that several keys follow without covering each other.
Vec2 TrailOffset(int tint) {
  // The caller subtracts these, with x turned by the leader's facing: 16711680 aims 8 behind and
  // 12 above the leader, while 255 aims 12 ahead because its x is negative.
  switch (tint) {
    case 16711680: return {8, 12};
    case 255: return {-12, 4};
    case 32768: return {-6, 8};
    default: return {4, 4};
  }
}

}  // namespace

// --- Doors ------------------------------------------------------------------------------------------

void objDungeonDoor::OnCreate() {
  parObject::OnCreate();
  imageSpeed = 0;
  facing = 1;
  freeze = kFullIce;
  meltTo = freeze;
  burn = 0;
  canAttack = false;
  const std::string_view room = CurrentRoomName();
  const char* name = room == "rmAncientTomb"                                     ? "sprAncientTombDoor"
                     : room == "rmCrystalCave"                                   ? "sprCrystalCaveDoor"
                     : room == "rmFireTemple" || room == "rmWizardTowerInterior" ? "sprFireTempleDoor"
                                                                                 : nullptr;
  if (name) {
    if (const SpriteId sprite = FindSprite(name)) SetSprite(sprite);
  }
}

void objDungeonDoor::BeginOpening() {
  // The flag stays set for the 60 frames the door still stands. It ends the melting and the
  // kill-list check in OnStep, and a second call cannot start the alarm over.
  if (kill) return;
  kill = true;
  SetAlarm(0, kOpeningFrames);
}

void objDungeonDoor::OnAlarm(int index) {
  if (index == 0) DestroyInstance(*this);
}

// Keys trailing the local player whose own chamber is this door's now fly to it.
void objDungeonDoor::CallKeys(bool boss) {
  const objDungeonRoom* mine = DungeonRegionAt(x, y);
  if (!mine) return;
  const objPlayer* player = LocalPlayer();
  if (!player) return;
  TheWorld().ForEach<objBossKey>([&](objBossKey& key) {
    if (key.following.Get() != player) return;
    if (boss ? key.Tint() != kWhite : key.Tint() != colorLock) return;
    // The region is the key's own, stored in its end step: the trailing key itself must have
    // entered the chamber, not just the player.
    if (key.currentDungeonRoom.Get() != mine) return;
    key.following = Ref<Instance>(*this);
  });
}

void objDungeonDoor::OnStep() {
  if (flash > 0) flash -= 1;
  if (animTime < 100) animTime += 1;
  if (!kill && frozen) {
    if (burn > 0) {
      // Heat lowers the target by 0.33 a step, and by 0.93 once less than 90 ice is left. From 180
      // that is about 273 steps to pass 90 and 97 more to reach 0, roughly 370 under an unbroken
      // beam.
      meltTo -= 0.33;
      if (freeze < 90) meltTo -= 0.6;
      // A beam refreshes this to 5, so melting outlasts the beam by a few steps; after that the
      // ice holds its level.
      burn -= 1;
    }
    freeze = Approach(freeze, meltTo, 1);
    if (freeze <= 0) BeginOpening();
  }
  // An empty list has to be ruled out first: any_of over nothing is false, which would read as all
  // dead and open the door at once.
  if (!toKill.empty() && !kill) {
    const bool anyAlive = std::any_of(toKill.begin(), toKill.end(), [](int id) {
      const Instance* enemy = TheWorld().Find(id);
      const auto* thing = dynamic_cast<const GameObject*>(enemy);
      return thing && thing->Exists() && thing->hp > 0;
    });
    if (!anyAlive) BeginOpening();
  }
  if (bossDoor) CallKeys(true);
  if (colorLock != kWhite) CallKeys(false);
  depth = -y;
}

void objDungeonDoor::OnHit() {
  PlaySoundBalanced(Choose({sndHitRock1, sndHitRock2}));
  if (WorldControl* control = TheWorldControl()) control->shake = Choose({-0.2, 0.2});
  animTime = 0;
  flash = 8;
}

void objDungeonDoor::OnDraw() {
  // A door's `freeze` is the ice it has left, drawn below as its own overlay and only while frozen:
  // the ice every world object shows while freezing stays off it.
  const double ice = freeze;
  freeze = 0;
  parObject::OnDraw();
  freeze = ice;
  if (frozen && freeze > 0) {
    const double part = freeze / kFullIce;
    DrawSpriteExt(sprFreezeEffectCrystalDoor, imageIndex, x, y, xscale * facing * part, yscale * part, 0,
                  colors::kWhite, alpha * part);
  }
}

void objDungeonDoor::OnDestroy() {
  PadRumble(1, 1);
  if (WorldControl* control = TheWorldControl()) {
    control->shake = Choose({-1.0, 1.0});
    control->hitZoom = -0.15;
  }
  CircleSpawnPreset(*this);
  if (!SoundPlaying(sndSecretFound)) SoundPlay(sndSecretFound);
  DissolveKill(*this);
}

// The reader below must take these fields in the same order. Fractions of ice are lost: 89.91 is
// sent as 90. The clamp comes before the cast because a double outside the 16-bit range has no
// defined conversion.
void objDungeonDoor::write_to_buffer_of_synced_object(MessageWriter& writer) const {
  writer(kill);
  writer(frozen);
  writer(bossDoor);
  writer(facing == 1);
  writer(static_cast<std::int16_t>(std::clamp(std::round(freeze), -32768.0, 32767.0)));
  writer(static_cast<std::int16_t>(std::clamp(std::round(burn), -32768.0, 32767.0)));
}

void objDungeonDoor::read_from_buffer_of_synced_object(MessageReader& reader, bool initial) {
  bool faceRight = true;
  reader(kill);
  reader(frozen);
  reader(bossDoor);
  reader(faceRight);
  facing = faceRight ? 1 : -1;
  freeze = reader.Number<std::int16_t>();
  burn = reader.Number<std::int16_t>();
  // A first read must move the target as well. With 60 ice read and the target still at 180, a
  // frozen door's step would raise the ice again by 1 a step.
  if (initial) meltTo = freeze;
}

namespace {

// The constant exists to run the registration during static initialisation. A record counts as a
// first read, hence the `true` passed on below.
const bool kDoorTail = [] {
  RegisterRecordTail("objDungeonDoor",
                     {[](MessageWriter& writer, const Instance& instance) {
                        static_cast<const objDungeonDoor&>(instance).write_to_buffer_of_synced_object(writer);
                      },
                      [](MessageReader& reader, Instance& instance) {
                        static_cast<objDungeonDoor&>(instance).read_from_buffer_of_synced_object(reader,
                                                                                                 true);
                        return !reader.Failed();
                      }});
  return true;
}();

}  // namespace

// --- Keys -------------------------------------------------------------------------------------------

void objBossKey::OnCreate() {
  parEntity::OnCreate();
  usable = true;
  movementOverride = true;
  hp = hpMax = 1000000;
  selectionSize = 1;
  // In the crystal cave the ice has to be set before the first step: with `freeze` at 0 and
  // `solved` false, OnStep thaws the key straight away.
  freeze = 0;
  reflectLaser = 0;
  solved = false;
  squash_ = 100;
}

// The tint is read from the drawing blend, so recolouring a key also changes which door it opens.
int objBossKey::Tint() const { return ColorNumber(blend); }

void objBossKey::Thaw() {
  solved = true;
  usable = true;
  flash = 15;
  squash_ = 0;
  PadRumble(1, 1);
  if (WorldControl* control = TheWorldControl()) {
    control->shake = Choose({-1.5, 1.5});
    control->hitZoom = -0.05;
    control->overlayColor = 0xFFFFFF;
    control->overlayAlpha = 0.5;
  }
  if (!SoundPlaying(sndSecretFound)) SoundPlay(sndSecretFound);
}

// Four unseen beams from the frozen key, passing the light on to what they meet.
void objBossKey::CastBeams() {
  // Each beam walks one pixel at a time, at most a room's width, and ends at the first solid that
  // is neither water nor the key itself. A door that is not frozen stops it unheated.
  const double reach = TheWorld().RoomWidth();
  const KindId solids = KindOf<parSolid>();
  for (int turn = 0; turn < 360; turn += 90) {
    const double dx = LengthDirX(1, turn);
    const double dy = LengthDirY(1, turn);
    for (int step = 1; step <= reach; ++step) {
      Instance* hit = InstancePosition(x + dx * step, y + dy * step, solids);
      if (!hit || hit == this) continue;
      if (const auto* solid = dynamic_cast<const parSolid*>(hit); solid && solid->water) continue;
      if (auto* door = dynamic_cast<objDungeonDoor*>(hit)) {
        if (door->frozen) door->burn = 5;
      } else if (auto* object = dynamic_cast<parObject*>(hit)) {
        if (object->KindName() == "objMirror" || object->freeze > 0) object->reflectLaser = 5;
      }
      break;
    }
  }
}

void objBossKey::OnStep() {
  if (!InCave()) return;
  if (freeze > 0) {
    usable = false;
    if (reflectLaser > 0) CastBeams();
  }
  if (freeze <= 0 && !solved) Thaw();
}

void objBossKey::OnEndStep() {
  currentDungeonRoom = Ref<objDungeonRoom>(DungeonRegionAt(x, y));
  if (flash > 0) flash -= 1;
  angle = Approach(angle, 0, 20);
  xscale = Approach(xscale, scale, 0.05);
  yscale = Approach(yscale, scale, 0.05);
  if (squash_ < 100) squash_ += 1;
  bob_ += 1;
  floatY = std::sin(bob_ / 20) * 2;

  Instance* leader = following.Get();
  if (!leader) {
    following = Ref<Instance>();
    if (RandomRange(0, 1) < 0.5) {
      if (Ref<objSmallWhiteCircle> spark =
              SingleCircleSpawn(x + RandomRange(-5, 5), y + floatY - 6 + RandomRange(-5, 5), depth - 1)) {
        spark->SetVspeed(-0.2);
      }
    }
    objPlayer* player = LocalPlayer();
    const bool prompt = usable && !IsMenuOpen() && player &&
                        DistanceToInstance(*this, *player) <= 8 + 8 * selectionSize &&
                        GetSelectionData(0) == Id();
    if (prompt) {
      usePrompt[9] = Approach(usePrompt[9], 1, 0.1);
      if (player->canMove && InputCheckPressed(LogicalInput::Interact)) OnUse();
    } else {
      usePrompt[9] = Approach(usePrompt[9], 0, 0.1);
    }
  }
  // Read again, because OnUse above may just have made the player the leader.
  leader = following.Get();
  // The key hangs still until its flash has run out, then moves by at most a thirtieth of the
  // distance on each axis: 60 pixels away allows 2 a step, so it slows as it nears.
  if (leader && flash <= 0) {
    const Vec2 offset = TrailOffset(Tint());
    double leaderFacing = 1;
    if (const auto* thing = dynamic_cast<const GameObject*>(leader)) leaderFacing = thing->facing;
    const double tx = leader->xprevious - leaderFacing * offset.x;
    const double ty = leader->yprevious - offset.y;
    const double distance = PointDistance(x, y, leader->x, leader->y);
    const double most = distance / 30;
    x += std::clamp(tx - x, -most, most);
    y += std::clamp(ty - y, -most, most);
  }
  if (auto* door = dynamic_cast<objDungeonDoor*>(following.Get())) {
    // A door reached by its key skips the 60-frame wait of BeginOpening. Both instances are
    // destroyed here, hence the return.
    if (DistanceToInstance(*this, *door) <= 8) {
      DestroyInstance(*door);
      DestroyInstance(*this);
      return;
    }
  }
  depth = -y;
}

void objBossKey::OnUse() {
  if (!usable || following) return;
  objPlayer* player = LocalPlayer();
  if (!player) return;
  player->h = 0;
  player->v = 0;
  // Swollen for the pick-up; OnEndStep eases it back by 0.05 a step, which takes ten steps at a
  // scale of 1.
  xscale = scale * 1.5;
  yscale = scale * 1.5;
  flash = 8;
  following = Ref<Instance>(*player);
  SoundPlay(sndRarePickup);
  for (int i = 0; i < 12; ++i) {
    if (Ref<objSmallWhiteCircle> spark = SingleCircleSpawn(x, y, depth - 1)) {
      spark->SetSpeed(RandomRange(0.5, 1.5));
      spark->SetDirection(RandomRange(0, 360));
    }
  }
}

void objBossKey::OnDraw() {
  const bool lying = !following;
  const objPlayer* player = LocalPlayer();
  // The test against -4 keeps an empty pickaxe slot from matching a held value of -4.
  if (lying && player && GetSelectionData(0) == Id() && WornGear(Gear::Pickaxe) != -4 &&
      player->HeldItem() == WornGear(Gear::Pickaxe)) {
    DrawSpriteExt(FootprintCursor(selectionSize), player->imageIndex, x, y + floatY, 1, 1, 0, colors::kWhite,
                  1);
  }
  DrawSpriteExt(sprShadow, 0, x, y, 0.75, 0.75, 0, colors::kWhite, 0.5);
  const double drawY = y + floatY;
  DrawSpriteExt(Sprite(), 0, x, drawY, xscale, yscale, angle, blend, alpha);
  if (freeze > 0) {
    const double part = std::min(freeze / kFullIce, 1.0);
    const Box box = BoundingBox();
    DrawSpriteExt(sprFreezeEffect, 0, x, box.bottom, part, part, 0, colors::kWhite, part);
  }
  if (flash > 0) {
    SetFlatColor(colors::kWhite);
    // Opacity follows the flash: 4 gives 0.5. Thaw's 15 puts it above full for the first steps.
    DrawSpriteExt(Sprite(), 0, x, drawY, xscale, yscale, angle, colors::kWhite, flash / 8);
    SetFlatColor(std::nullopt);
  }
  if (lying && usePrompt[9] > 0) DrawUsePrompt(*this);
}
