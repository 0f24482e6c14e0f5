/*
 * Moves, draws and captures the small critters. The shared body picks a slow drift in its step and
 * applies it in its end step through Bob and Fly, while each kind supplies its bottle, glow and
 * colours through Looks. User event 0 turns a critter into a bottled item. The fairy can also be
 * used on the spot, the torch bug fades away by day, and the beetle takes its movement from the
 * entity base instead of flying.
 */
#include "objects/creatures/critters.h"

#include <cmath>

#include "assets/art/creatures.h"
#include "assets/art/effects.h"
#include "assets/art/enemies.h"
#include "assets/art/ui.h"
#include "assets/sound/effects.h"
#include "core/easing.h"
#include "engine/audio/audio.h"
#include "engine/graphics/draw.h"
#include "engine/runtime/clock.h"
#include "engine/runtime/random.h"
#include "engine/runtime/room.h"
#include "engine/runtime/world.h"
#include "inventory/food.h"
#include "inventory/gain_item.h"
#include "inventory/inventory.h"
#include "inventory/toolbar.h"
#include "net/session/objNetManager.h"
#include "net/session/roles.h"
#include "objects/use_prompt.h"
#include "objects/world_flags.h"
#include "player/objPlayer.h"
#include "player/selection.h"
#include "quests/dungeons/dungeon_rooms.h"
#include "ui/effects/glow_orders.h"
#include "ui/effects/objDust.h"
#include "world/game_world.h"
#include "world/notices.h"
#include "world/time_control.h"

TILLWICK_KIND(objFairy, {.parent = "parCritter", .sprite = sprFairy});
TILLWICK_KIND(objTorchBug, {.parent = "parCritter", .sprite = sprTorchBug});
TILLWICK_KIND(objButterfly, {.parent = "parCritter", .sprite = sprButterfly});
TILLWICK_KIND(objDeathMoth, {.parent = "parCritter", .sprite = sprDeathMoth});
TILLWICK_KIND(objBeetle, {.parent = "parCritter", .sprite = sprBeetle});

namespace {

constexpr Color kYellow = Color::FromNumber(65535);
constexpr Color kOrange = Color::FromNumber(4235519);
constexpr int kPuffCount = 12;

double Seconds() { return Clock().Milliseconds() / 1000; }

}  // namespace

bool BugLandAt(double x, double y) {
  // Without a water test installed, every place counts as land.
  const WaterTest& water = TheWaterTest();
  return !(water && water(x, y, true, 0));
}

void BugBody::OnCreate() {
  parCritter::OnCreate();
  isBug = true;
  capturable = true;
  imageSpeed = 0.75;
  maxSpd = RandomRange(0.2, 0.4);
  // Both rates scale with the top speed: a maxSpd of 0.4 gives friction 0.05 and acceleration 0.04
  // per step.
  fric = maxSpd / 8;
  accel = maxSpd / 10;
  // The base's own targeting and wandering are switched off because OnStep does the steering.
  behaviourEngage = false;
  behaviourWander = false;
  behaviourTargets.clear();
  SetAlarm(0, 15 + IRandomRange(0, 15));
}

void BugBody::OnStep() {
  // The alarm is polled here. The first drift comes after 15 to 30 steps, later ones 120 to 240
  // apart.
  if (Alarm(0) <= 0) {
    SetAlarm(0, 120 + IRandomRange(0, 120));
    // The bug steers towards the new drift for 60 steps, then friction brings it to rest before
    // the next one is due.
    fricDelay = 60;
    // The chosen factor sets the direction, and 0 leaves this axis still. With maxSpd 0.4 and an
    // impulse of 1, the drift is 0.04 pixels per step.
    moveH = RandomRange(ImpulseLow() * maxSpd, ImpulseHigh() * maxSpd) * Choose({-0.1, 0.0, 0.1});
    moveV = RandomRange(ImpulseLow() * maxSpd, ImpulseHigh() * maxSpd) * Choose({-0.1, 0.0, 0.1});
  }
  if (fricDelay > 0) {
    fricDelay -= 1;
    h = Approach(h, moveH, accel);
    v = Approach(v, moveV, accel);
  } else {
    h = Approach(h, 0, fric);
    v = Approach(v, 0, fric);
  }
  // At rest the bug keeps the way it last faced.
  if (h != 0) facing = h > 0 ? 1 : -1;
  // Sorts a flying bug as if it stood 8 pixels further down, in front of things on its own row.
  if (Flies()) depth = -y - 8;
}

void BugBody::Bob() {
  // The x term shifts the phase, so bugs in different places do not bob in unison.
  floatY = Wave(0, 2, Looks().bobPeriod, x / 128, Seconds());
  if (flash > 0) flash -= 1;
  angle = Approach(angle, 0, 20);
  xscale = Approach(xscale, scale, 0.05);
  yscale = Approach(yscale, scale, 0.05);
  blend = MergeColor(blend, colors::kWhite, 0.05);
  // Has to follow the fade to white, which it overrides.
  if (rainbow > 0) blend = RainbowBlend();
}

// Fractions of a pixel, vertical first; a blocked axis tries a half cell to either side and stops.
void BugBody::Fly() {
  if (v != 0) {
    if (BugLandAt(x, y + v)) {
      y += v;
    } else {
      // The side step is as long as the blocked one; with both sides open the two moves cancel
      // out.
      if (BugLandAt(x - 8, y + v)) x -= v;
      if (BugLandAt(x + 8, y + v)) x += v;
      v = 0;
    }
  }
  if (h != 0) {
    // Tested from the y that the vertical move has just left, so a diagonal drift is checked at
    // its real position.
    if (BugLandAt(x + h, y)) {
      x += h;
    } else {
      if (BugLandAt(x + h, y - 8)) y -= h;
      if (BugLandAt(x + h, y + 8)) y += h;
      h = 0;
    }
  }
}

void BugBody::OnEndStep() {
  if (hp <= 0) {
    DestroyInstance(*this);
    return;
  }
  Bob();
  Fly();
}

void BugBody::Puff(Color color) {
  Ref<objDust> puff = DustSpawn(x, y - 12 - floatY, depth - 1, kPuffCount);
  if (!puff) return;
  // The spawned motes are restyled in place. If no puff could be made, the capture simply goes on
  // without one.
  for (DustRecord& mote : puff->ar) {
    mote.sprite = sprParticle;
    mote.speed = RandomRange(0.2, 0.4);
    mote.color = color;
    mote.fade = 0.033;
    mote.targetScale = RandomRange(0.35, 0.65);
  }
  puff->SetSprite(sprParticle);
}

void BugBody::OnUserEvent(int number) {
  if (number == 0) {
    Capture();
    return;
  }
  parCritter::OnUserEvent(number);
}

void BugBody::Capture() {
  objPlayer* player = LocalPlayer();
  const bool fairy = Is<objFairy>();
  if (player) player->h = player->v = 0;
  if (fairy) RemoveTool();
  SoundPlay(sndBottleCritter, {.pitch = CosmeticRange(0.9, 1.1)});
  const Look look = Looks();
  // The toast comes before the gain, so it adds the one about to arrive; after GainItem the same
  // sum would be one too high.
  ToastPickUp(ToId(look.bottled), ItemCount(ToId(look.bottled)) + 1);
  GainItem(ToId(look.bottled), 1);
  if (fairy && ToolbarItemIsFlagged(ToId(Item::BottledFairy))) ToolbarSelect(ToId(Item::BottledFairy));
  Puff(look.puff);
  // Last, because the puff still needs the bug's position.
  DestroyInstance(*this);
}

void BugBody::OnDraw() {
  DustEntityDraw(dustParticles);
  const objPlayer* player = LocalPlayer();
  if (player && GetSelectionData(0) == Id()) DrawSprite(sprCursor1x1, player->imageIndex, x, y);
  const Look look = Looks();
  // Only the torch bug fades out, so only its shadow and glow follow its alpha.
  const bool fadeShadow = Is<objTorchBug>();
  const double shadowAlpha = 0.5 * (fadeShadow ? alpha : 1);
  // A flyer's shadow stays on the ground while the body bobs; a walker's moves with it.
  const double shadowY = Flies() ? y : y + floatY;
  DrawSpriteExt(sprShadow, 0, x + look.shadowX, shadowY, 0.75, 0.75, 0, colors::kWhite, shadowAlpha);
  if (look.glowScale > 0) {
    DrawGlow(x, y - 12 - floatY, look.glowScale, look.glowColor, look.glowAlpha * (fadeShadow ? alpha : 1));
  }
  DrawGameObjectAt(*this, Sprite(), imageIndex, x, y + floatY);
}

// --- The fairy -----------------------------------------------------------------------------------------

void objFairy::OnCreate() {
  BugBody::OnCreate();
  xp = 10;
  lightRadius = 0.35;
  usable = true;
}

BugBody::Look objFairy::Looks() const { return {Item::BottledFairy, 1.5, 0.25, kYellow, 0.3, 0.5, kYellow}; }

void objFairy::OnStep() {
  BugBody::OnStep();
  // Sheds a falling mote on roughly eight steps in a hundred.
  if (Random(100) <= 8) {
    DustRecord& mote = DustEntityAdd(dustParticles, x, y - 14 - floatY);
    mote.sprite = sprParticle;
    mote.speed = RandomRange(0.2, 0.4);
    mote.color = Choose({kYellow, colors::kWhite});
    mote.direction = 270 + RandomRange(-60, 60);
    mote.fade = 0.025;
    mote.targetScale = RandomRange(0.4, 0.8);
  }
}

void objFairy::OnEndStep() {
  if (hp <= 0) {
    DestroyInstance(*this);
    return;
  }
  // A fairy in a dungeon chamber not yet opened waits there, unseen.
  if (const objDungeonRoom* chamber = DungeonRegionAt(x, y); chamber && chamber->opaque) return;
  Bob();
  // The fairy's prompt comes up without the chime.
  playedPromptSnd = true;
  if (UsePromptStep(*this)) {
    OnUse();
    // Using the fairy destroys it, so nothing may touch it afterwards.
    return;
  }
  // In other rooms the fairy hovers and can be used, but does not drift.
  if (CurrentRoomName() != "rmGame") return;
  Fly();
}

void objFairy::OnUse() {
  if (objPlayer* player = LocalPlayer()) player->h = player->v = 0;
  // Takes effect at once, without the fairy passing through the inventory as it does in Capture.
  UseBottledFairy(ToId(Item::BottledFairy), false);
  Puff(kYellow);
  // The host holds the fairy too; the partner asks for it to go there as well.
  if (objNetManager* net = NetManager(); net && isClient()) net->syncNPCsDestroyToHost(Kind(), zozav_uuid);
  DestroyInstance(*this);
}

void objFairy::OnDraw() {
  BugBody::OnDraw();
  if (GetSelectionData(0) == Id()) DrawUsePrompt(*this, 2 * alpha);
}

// --- The torch bug -------------------------------------------------------------------------------------

void objTorchBug::OnCreate() {
  BugBody::OnCreate();
  xp = 5;
  lightRadius = 0.35;
}

BugBody::Look objTorchBug::Looks() const {
  return {Item::BottledTorchbug, 1, 0.2, kYellow, 0.25, 0.5, colors::kWhite};
}

void objTorchBug::OnBeginStep() {
  BugBody::OnBeginStep();
  // HandleTorchBugs only sets the mark, so its caller can go on using the reference; the bug goes
  // at its next begin step.
  if (kill) DestroyInstance(*this);
}

void objTorchBug::OnStep() {
  BugBody::OnStep();
  if (!IsDay()) return;
  disappear = true;
  // A full alpha of 1 takes about twenty steps to fade.
  alpha = Approach(alpha, 0, 0.05);
  if (alpha <= 0) DestroyInstance(*this);
}

// Starts the fade at dawn, before the bug's own step does. By day each call lowers alpha on top of
// that step. True means the bug has faded out and is marked to go.
bool HandleTorchBugs(objTorchBug& bug) {
  const TimeControl* clock = TheTimeControl();
  const bool dawn = clock && clock->lightState == static_cast<int>(LightState::Dawn);
  if (!dawn && !IsDay()) return false;
  bug.disappear = true;
  bug.alpha = Approach(bug.alpha, 0, 0.05);
  if (bug.alpha <= 0) bug.kill = true;
  return bug.kill;
}

// --- Butterfly, death moth, beetle ---------------------------------------------------------------------

void objButterfly::OnCreate() {
  BugBody::OnCreate();
  xp = 5;
}

BugBody::Look objButterfly::Looks() const {
  return {Item::BottledButterfly, 1.2, 0, kYellow, 0, 0, colors::kWhite};
}

void objDeathMoth::OnCreate() {
  BugBody::OnCreate();
  xp = 5;
}

BugBody::Look objDeathMoth::Looks() const {
  return {Item::BottledDeathMoth, 1, 0.2, kOrange, 0.25, 0.5, colors::kWhite};
}

void objBeetle::OnCreate() {
  BugBody::OnCreate();
  xp = 5;
}

BugBody::Look objBeetle::Looks() const { return {Item::BottledBeetle, 1, 0, kYellow, 0, 0, colors::kWhite}; }

// The beetle walks like any creature, through solids' rules and the freeze, and animates only on the move.
void objBeetle::OnEndStep() {
  // NOLINTNEXTLINE(bugprone-parent-virtual-call): the beetle walks: it neither bobs nor flies
  parEntity::OnEndStep();
  // The base step may have destroyed the beetle.
  if (!Exists()) return;
  // The opposite of the flyers' shift: the beetle sorts behind things on its row.
  depth = -y + 8;
  const bool moving = h != 0 || v != 0;
  imageSpeed = moving ? 1 : 0;
  // Returns to the first frame, so it does not freeze in mid-stride.
  if (!moving) imageIndex = 0;
}
