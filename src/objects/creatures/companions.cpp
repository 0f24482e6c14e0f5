/*
 * Runs the droids and the pet that accompany the local player. MakeCompanions creates them at room
 * start. A droid's end step either trails its leader or flies to its target, touching a thing does
 * the job on it, and the draw step fires the laser and ends the attack. The pet leaves its walking
 * to the pathfinding base; its draw step notes which way it last moved, and the next end step
 * picks the sprite from that.
 */
#include "objects/creatures/companions.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "assets/art/creatures.h"
#include "assets/art/effects.h"
#include "assets/art/enemies.h"
#include "assets/art/items.h"
#include "assets/sound/effects.h"
#include "combat/livestock.h"
#include "content/content_registry.h"
#include "content/item.h"
#include "content/skill_ids.h"
#include "core/easing.h"
#include "core/game_state.h"
#include "engine/audio/audio.h"
#include "engine/graphics/draw.h"
#include "engine/graphics/sprite.h"
#include "engine/runtime/clock.h"
#include "engine/runtime/queries.h"
#include "engine/runtime/random.h"
#include "engine/runtime/room.h"
#include "engine/runtime/world.h"
#include "inventory/droids.h"
#include "mods/mod_events.h"
#include "net/session/record_tails.h"
#include "objects/creatures/parAlly.h"
#include "objects/placed/parResource.h"
#include "objects/use_prompt.h"
#include "player/feats.h"
#include "player/objPlayer.h"
#include "player/skills.h"
#include "resources/objTreasureChest.h"
#include "save/game_config.h"
#include "ui/effects/beams.h"
#include "ui/effects/effect_switches.h"
#include "ui/effects/objDust.h"
#include "ui/effects/objLoveAnim.h"

TILLWICK_KIND(objDroid, {.parent = "parFamiliar",
                         .sprite = sprDroidSkin,
                         .collidesWith = {"parResource", "parObject", "parEntity"}});
TILLWICK_KIND(objPet, {.parent = "parPathfind", .sprite = sprDogDownIdle, .mask = sprPetMask});

namespace {

// The host's snapshot tells the partner whether the pet sits.
const bool kPetTail = [] {
  // Runs during static initialisation. Writer and reader must handle the same fields in the same
  // order, or whatever follows in the message is read out of step.
  RegisterRecordTail(
      "objPet", {[](MessageWriter& w, const Instance& i) { w(static_cast<const objPet&>(i).moveSitting); },
                 [](MessageReader& r, Instance& i) {
                   r(static_cast<objPet&>(i).moveSitting);
                   return true;
                 }});
  return true;
}();

// Frame 0 plus the seven looks that BuildIdentities deals out in turn.
constexpr int kDroidLooks = 8;
// The one identity that sparkles as it hovers.
constexpr int kSparklingDroid = 20;
// A droid covers a fortieth of the remaining gap per step, so it slows as it closes in.
constexpr double kFollowDivider = 40;
constexpr double kPetStuckFrames = 180;
// 24.5 pixels, a little beyond the 14 at which the pet's behaviour counts as having arrived.
constexpr double kPetStuckReach = 14 * 1.75;

double Seconds() { return Clock().Milliseconds() / 1000; }

// The space around the player grows with the crowd. Up to 66 droids the factor is held at 1 and
// the bound at 32 pixels; 100 droids give 1.5 and 48 pixels.
double FollowBound() {
  const double droids = double(FollowingDroids().size());
  return 32 * std::max(1.0, droids / 100 * 1.5);
}

double FollowOffset() {
  const double bound = FollowBound();
  // The side is drawn first and the distance second, so an offset is at least 16 pixels either way
  // and no droid settles on the player's own spot.
  return Choose({-1.0, 1.0}) > 0 ? RandomRange(16, bound) : RandomRange(-bound, -16);
}

// Frame 0 is the plain droid. Three skins keep it, in white; every other skin has a look of its own
// and a beam colour, white for a few.
std::vector<DroidIdentity> BuildIdentities() {
  constexpr int kPlainSkins[] = {76, 77, 78};
  constexpr int kWhiteSkins[] = {42, 48, 57, 61, 73};
  std::vector<DroidIdentity> all;
  all.reserve(kDroidSkins);
  // Each pass must add exactly one entry, because DroidIdentityOf uses the id as the index.
  for (int id = 0; id < kDroidSkins; ++id) {
    if (std::ranges::find(kPlainSkins, id) != std::end(kPlainSkins)) {
      all.push_back({"", 0, colors::kWhite});
      continue;
    }
    const bool white = std::ranges::find(kWhiteSkins, id) != std::end(kWhiteSkins);
    // Id 20 gets frame 1 + 20 % 7 = 7 and hue 940 mod 255 = 175. Id 42 gets frame 1 and, being in
    // the white list, a white beam.
    all.push_back({"", 1 + id % (kDroidLooks - 1),
                   white ? colors::kWhite : Color::Hsv(std::fmod(id * 47.0, 255), 190, 255)});
  }
  return all;
}

}  // namespace

// The table is built on the first call and never changed after it, so the returned reference stays
// valid. An id out of range gives the first or last identity.
const DroidIdentity& DroidIdentityOf(int droidId) {
  static const std::vector<DroidIdentity> identities = BuildIdentities();
  return identities[std::clamp(droidId, 0, kDroidSkins - 1)];
}

// --- Droid ---------------------------------------------------------------------------------------------

void objDroid::OnCreate() {
  parFamiliar::OnCreate();
  antiCull = true;
  // SpawnDroid scatters the new droid by these offsets, so they must be set during creation.
  followDisX = FollowOffset();
  followDisY = FollowOffset();
  dmg = 2;
  atkSpd = 60 * RandomRange(2, 5);
  // atkSpd lies between 120 and 300, which puts the first alarm between 60 and at most 150 steps.
  // The inner maximum keeps the upper limit from falling below the lower one.
  SetAlarm(0, double(IRandomRange(60, std::max<std::int64_t>(60, std::int64_t(atkSpd / 2)))));
  hp = hpMax = 1;
  FeatSet(23, 100);
}

// A glint rising off the top of the sparkling droid.
void objDroid::Sparkle() {
  DustRecord& mote = DustEntityAdd(dustParticles, x + CosmeticRange(-5, 5), y - 16 - floatY);
  mote.sprite = sprParticle;
  mote.color = Choose({colors::kWhite, Color{255, 255, 0}});
  mote.speed = CosmeticRange(0.1, 0.3);
  mote.direction = 90;
  mote.fade = 0.03;
  mote.targetScale = CosmeticRange(0.3, 0.6);
}

// Leaves laserTarget and laserAlpha alone, so a beam already burning can still be drawn while it
// fades.
void objDroid::DropTarget() {
  target = {};
  targetMode = kFollow;
}

void objDroid::OnAlarm(int index) {
  if (index == 1) {
    laserTarget = {};
    laserHit = false;
  }
}

void objDroid::OnEndStep() {
  objPlayer* player = LocalPlayer();
  // The request stays pending until there is a local player. SpawnDroid raises it when it had
  // nobody to place the droid beside.
  if (teleport_to_player && player) {
    x = player->x + RandomRange(-std::abs(followDisX), std::abs(followDisX));
    y = player->y + RandomRange(-std::abs(followDisY), std::abs(followDisY));
    following = Ref<Instance>(*player);
    teleport_to_player = false;
  }
  if (flash > 0) flash -= 1;
  angle = Approach(angle, 0, 20);
  xscale = Approach(xscale, scale, 0.05);
  yscale = Approach(yscale, scale, 0.05);
  blend = MergeColor(blend, colors::kWhite, 0.05);
  floatY = Wave(0, 2, 1.5, x / 128, Seconds());
  if (const auto* leader = dynamic_cast<const GameObject*>(following.Get())) facing = leader->facing;
  if (droidId == kSparklingDroid && CosmeticRng().Real(100) < 1) Sparkle();
  laserAlpha = Approach(laserAlpha, laserAlphaTarget, 0.1);
  Instance* job = target.Get();
  // Both an empty reference and an instance that no longer exists count as having no job.
  if (!job || !job->Exists()) {
    // A target that vanished takes the droid's way to it along: it settles back behind the player.
    if (targetMode != kFollow || job) DropTarget();
    h = v = 0;
    if (Instance* leader = following.Get()) {
      const auto* thing = dynamic_cast<const GameObject*>(leader);
      const double face = thing ? thing->facing : 1;
      // The offset flips with the leader's facing. With followDisX 20 and the leader at 100, the
      // goal is 80 when it faces right and 120 when it faces left.
      const double goalX = leader->xprevious - face * followDisX;
      const double goalY = leader->yprevious - followDisY;
      // Each axis may move by this much: a gap of 80 pixels gives a step of 2.
      const double step = PointDistance(x, y, goalX, goalY) / kFollowDivider;
      x = Approach(x, goalX, step);
      y = Approach(y, goalY, step);
    }
  } else if (targetMode >= kCollect) {
    // Fetching, fish traps, chests and animals all need contact, so the droid flies right up to
    // them. At 80 pixels the speed is 1 + 2 = 3, and the constant 1 keeps it from stalling on the
    // last stretch.
    const double distance = PointDistance(x, y, job->x, job->y);
    const double speed = 1 + distance / kFollowDivider;
    const double direction = PointDirection(x, y, job->x, job->y);
    h = LengthDirX(speed, direction);
    v = LengthDirY(speed, direction);
  } else {
    // An attacking droid holds its place and lets the beam do the work.
    h = v = 0;
  }
  // Both are zero unless the droid is flying to a job; following has already moved x and y
  // directly.
  x += h;
  y += v;
  depth = -y;
}

// Does the job on whatever suitable thing the droid touches, even one it was not sent to. Being
// the target only decides whether the current job ends as well.
void objDroid::OnCollision(Instance& other) {
  auto* thing = Cast<GameObject>(&other);
  if (!thing) return;
  const bool mine = target.Get() == &other;
  if (auto* item = Cast<parResource>(&other)) {
    const ItemRecord* record = GameItem(ToId(item->item));
    if (item->kill || (record && record->type == ItemType::Gear)) return;
    if (mine) DropTarget();
    item->targetedByDroid = false;
    TheWorld().RunUserEvent(*item, 0);
    return;
  }
  const std::string_view name = other.KindName();
  if (name == "objFishTrap") {
    if (mine) DropTarget();
    thing->targetedByDroid = true;
    TheWorld().RunUserEvent(other, GameObject::kUse);
    // The use event may destroy the trap, so the flag is lowered only on one that still exists.
    if (other.Exists()) thing->targetedByDroid = false;
    return;
  }
  if (auto* animal = Cast<LivestockBody>(&other)) {
    // While petDelay runs, lasting contact does not pet the animal again.
    if (!animal->Pettable() || animal->petDelay > 0) return;
    if (mine) DropTarget();
    animal->targetedByDroid = true;
    animal->Pet(true);
    animal->targetedByDroid = false;
    return;
  }
  if (auto* chest = Cast<objTreasureChestSmall>(&other)) {
    // A chest still in its ice stays as it is, to be opened once it has thawed.
    if (chest->onFire || chest->openedByDroid || chest->Sealed()) return;
    if (mine) DropTarget();
    chest->targetedByDroid = true;
    TheWorld().RunUserEvent(*chest, GameObject::kUse);
    if (chest->Exists()) {
      chest->targetedByDroid = false;
      // Stays set, so the test above turns the droid away on later contacts and the chest is used
      // only once.
      chest->openedByDroid = true;
    }
  }
}

void objDroid::OnDraw() {
  DustEntityDraw(dustParticles);
  DrawSpriteExt(sprShadow, 0, x, y + 2, 0.6, 0.6, 0, colors::kWhite, 0.5);
  const DroidIdentity& identity = DroidIdentityOf(droidId);
  Instance* aimed = laserTarget.Get();
  if (laserAlpha > 0 && aimed) {
    // The beam starts 10 pixels above the droid's position and rides the hover, as the sprite
    // does.
    const double fromY = y - 18 + 8 - floatY;
    LaserShot shot{.x = double(x),
                   .y = fromY,
                   .alpha = laserAlpha,
                   .direction = PointDirection(x, fromY, aimed->x, aimed->y),
                   .color = identity.color,
                   .damage = dmg,
                   .maxLength = PointDistance(x, fromY, aimed->x, aimed->y) + 8,
                   .target = Ref<Instance>(*aimed)};
    DrawLaser(shot, &laserHit);
    // Drawing state outlives the laser; without the reset its alpha and colour could carry over to
    // the droid.
    SetAlpha(1);
    SetColor(colors::kWhite);
  }
  // An attack ends only when the beam has hit and reached full strength. Setting the alpha target
  // to 0 then lets OnEndStep fade it out.
  if (laserHit && laserAlpha >= 1) {
    laserAlphaTarget = 0;
    DropTarget();
  }
  const bool generic = TheGameConfig().switches.genericDroids != 0;
  // The generic switch hides look and label but not the identity's beam colour.
  const double frame = generic ? 0 : identity.frame;
  DrawGameObjectAt(*this, sprDroidSkin, frame, x, y - floatY);
  if (!generic && !identity.label.empty()) {
    SetColor(identity.color);
    DrawText(x, y + 4, identity.label);
    SetColor(colors::kWhite);
  }
  if (EffectSwitches().babyDroids) {
    // Works against the 0.05 that OnEndStep adds back. With a scale of 1 and one draw per step,
    // the drawn size settles near a third: 0.333 × 0.85 = 0.283, and 0.05 more is 0.333 again.
    xscale *= 0.85;
    yscale *= 0.85;
  }
}

// Creation has already drawn the follow offsets by the time they are used here. Without a player
// the droid waits at the origin, and its end step brings it over once there is one.
void SpawnDroid(int droidId) {
  objPlayer* player = LocalPlayer();
  const double atX = player ? player->x.Get() : 0;
  const double atY = player ? player->y.Get() : 0;
  Ref<objDroid> droid = Create<objDroid>(atX, atY, -atY);
  if (!droid) return;
  droid->droidId = droidId;
  if (player) {
    droid->x = atX + RandomRange(-std::abs(droid->followDisX), std::abs(droid->followDisX));
    droid->y = atY + RandomRange(-std::abs(droid->followDisY), std::abs(droid->followDisY));
    droid->following = Ref<Instance>(*player);
  } else {
    droid->x = droid->y = 0;
    droid->teleport_to_player = true;
  }
}

// --- Pet -----------------------------------------------------------------------------------------------

const char* PetKindName(int kind) {
  // ChooseLook builds sprite names from these words, and OnUse picks voices by the same numbers,
  // so neither spelling nor order can change alone.
  static constexpr std::array<const char*, 6> kNames = {"", "Beet", "Giraffe", "Chicken", "Cat", "Dog"};
  return kNames[std::clamp(kind, 0, 5)];
}

int PetKindChosen(int savedKind, double pickAFriend) {
  // Any positive value counts as a choice: 0.5 truncates to 0 and is raised to 1, and 7 becomes 5.
  if (pickAFriend > 0) return std::clamp(int(pickAFriend), 1, 5);
  return std::clamp(savedKind, 0, 5);
}

void objPet::OnCreate() {
  parPathfind::OnCreate();
  antiCull = true;
  behaviourTargets = {{.kind = KindOf<parResource>(), .type = TargetType::Pickup},
                      {.kind = KindOf<parAlly>(), .type = TargetType::Player, .minimumDistance = 32}};
  behaviourIgnore.clear();
  behaviourEngagementDistance = 320;
  behaviourEngagementTime = 2;
  behaviourAttackDistance = 14;
  behaviourAttackTime = 0;
  pathfindSpeed = 0.9;
  behaviourEngageLoose = true;
  behaviourIgnoreMenus = true;
  behaviourWander = false;
  behaviourAnimate = false;
  hp = hpMax = 1;
  ChooseLook();
}

void objPet::ChooseLook() {
  // Reads the kind from the game state, so whoever creates a pet must store it there first.
  petType = PetKindChosen(TheGame().petType, TheGameConfig().switches.pickAFriend);
  // A pet of kind 0 still exists in the world; it is merely not shown.
  visible = petType != 0;
  if (petType == 0) return;
  // Idle views come first and moving ones three places later, each as side, up, down. OnEndStep
  // computes its index from this order.
  static constexpr std::array<const char*, 6> kViews = {"EastIdle", "UpIdle", "DownIdle",
                                                        "EastMove", "UpMove", "DownMove"};
  for (int i = 0; i < 6; ++i) {
    // Kind 4 with view 4 looks up "sprCatUpMove".
    looks_[i] = FindSprite(std::string("spr") + PetKindName(petType) + kViews[i]);
  }
  if (looks_[2]) SetSprite(looks_[2]);
}

// For the pet an attack only means it has reached what it was after: it goes idle and forgets the
// target without doing harm.
void objPet::OnAttack() {
  PathfindSetState(this, kIdle);
  behaviourTarget = {};
  behaviourEngagementCurrent = -1;
}

void objPet::OnStateChanged() {
  moveActive = stateCurrent == kChase;
  // Any change of state restarts the count, so time spent idle before a chase does not add to the
  // time after it.
  stuckTimer = 0;
}

void objPet::OnUse() {
  for (int i = 0; i < 8; ++i)
    Create<objLoveAnim>(x + RandomRange(-8, 8), y - 8 + RandomRange(-8, 8), depth - 1);
  // Kinds 1 and 2 have no voice of their own and keep this sound at a raised pitch; the other
  // three choose between two recordings near normal pitch.
  SoundId sound = sndHeal;
  double low = 1.3;
  double high = 1.5;
  switch (petType) {
    case 4: sound = (CosmeticRange(0, 1) < 0.5 ? sndPetCat1 : sndPetCat2), low = 0.9, high = 1.1; break;
    case 5: sound = (CosmeticRange(0, 1) < 0.5 ? sndPetDog1 : sndPetDog2), low = 0.9, high = 1.1; break;
    case 3:
      sound = (CosmeticRange(0, 1) < 0.5 ? sndPetChicken1 : sndPetChicken2), low = 0.9, high = 1.1;
      break;
    default: break;
  }
  SoundPlay(sound, {.pitch = CosmeticRange(low, high)});
  moveSitting = !moveSitting;
  stuckTimer = 0;
}

void objPet::OnEndStep() {
  if (petType != 0) {
    // Moving up gives 3 + 1 = 4, the up-moving sprite. West and east share the side view, mirrored
    // by facing, and the starting direction of 270 matches no test and leaves the down view.
    const int base = moveActive ? 3 : 0;
    int view = 2;
    if (moveDirection == 0 || moveDirection == 2) view = 0;
    if (moveDirection == 3) view = 1;
    if (looks_[base + view]) SetSprite(looks_[base + view]);
    facing = moveDirection == 0 ? -1 : 1;
  }
  if (!moveSitting) {
    objPlayer* player = LocalPlayer();
    // Counts steps spent idle out of the player's reach. Coming back within reach only pauses the
    // count; a state change, a use or the jump itself clears it.
    if (stateCurrent == kIdle && player && PointDistance(x, y, player->x, player->y) > kPetStuckReach) {
      stuckTimer += 1;
      if (stuckTimer > kPetStuckFrames) {
        // The smoke must come before the move, because it marks the place the pet is leaving.
        for (int i = 0; i < 13; ++i) {
          if (Ref<objDust> puff =
                  DustSpawn(x + RandomRange(-6, 6), y - 6 + RandomRange(-6, 6), depth - 1, 1)) {
            puff->SetSprite(sprSmoke);
          }
        }
        x = player->x;
        y = player->y + 1;
        flash = 8;
        xscale = yscale = 0;
        stuckTimer = 0;
        // The old path started from the place just left.
        EndPath();
      }
    }
  }
  behaviourEngage = !moveSitting;
  usable = !moveActive;
  if (UsePromptStep(*this)) {
    ModEventFireEntityInteract(Id());
    OnUse();
  }
  // Comes last so the base step works with this step's position and with behaviourEngage already
  // switched off for a sitting pet.
  parPathfind::OnEndStep();
}

void objPet::OnDraw() {
  // Sitting has no sprite of its own; the smaller scale is what shows it.
  scale = moveSitting ? 0.75 : 1;
  if (petType == 0) return;
  parPathfind::OnDraw();
  DrawUsePrompt(*this, 14);
  if (stateCurrent == kChase && (x != xprevious || y != yprevious)) {
    // Points back to where the pet came from. After a step to the right it is 180, and (180 + 45)
    // / 90 gives quarter 2, east. The added 45 centres each quarter on its direction, so 330 wraps
    // to 15 and falls in quarter 0.
    const double from = PointDirection(x, y, xprevious, yprevious);
    const int quarter = int(std::fmod(from + 45, 360) / 90);
    // The quarter the last step came from: east of it means the pet walked west.
    static constexpr std::array<int, 4> kFacing = {0, 1, 2, 3};
    moveDirection = kFacing[std::clamp(quarter, 0, 3)];
  }
}

// --- Room start ----------------------------------------------------------------------------------------

void KeepOnePet() {
  const KindId pet = KindOf<objPet>();
  while (TheWorld().Count(pet) > 1) {
    Instance* extra = TheWorld().Nth(pet, 1);
    // Ends the loop if the count and the lookup disagree, which would otherwise repeat forever.
    if (!extra) break;
    DestroyInstance(*extra, false);
  }
}

// Call it once per room start: droids are spawned without looking for ones already there. They
// appear in every room, the pet only in the island room.
void MakeCompanions() {
  for (const int droidId : FollowingDroids()) SpawnDroid(droidId);
  if (CurrentRoomName() != "rmGame") return;
  KeepOnePet();
  const KindId pet = KindOf<objPet>();
  if (!HasSkill(Skill::Pet) || TheWorld().Count(pet) > 0) return;
  objPlayer* player = LocalPlayer();
  if (!player) return;
  // Must precede the creation, since the pet reads its kind from here while being created. A pet
  // that came with the zone has already caused a return above, so its kind is not drawn again.
  TheGame().petType = int(IRandomRange(1, 5));
  Create<objPet>(player->x, player->y, -player->y);
}
