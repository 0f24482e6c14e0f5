/*
 * Picks a target, shoots and flies the bolt. HandleBallistas, run from the machine tick, handles
 * fuel and cooldown, turns the bow and creates an arrow that carries its own direction and target.
 * From then on the arrow acts alone: a homing one strikes in OnStep, an ordinary one in OnEndStep
 * when it touches an enemy. The stand's step only picks sprite and usability, while its draw also
 * advances the bow's spring.
 */
#include "crafting/machines/objBallista.h"

#include <algorithm>
#include <cmath>

#include "assets/art/enemies.h"
#include "assets/art/structures.h"
#include "assets/sound/effects.h"
#include "content/structure.h"
#include "core/easing.h"
#include "core/sound_throttle.h"
#include "crafting/crafting_job.h"
#include "crafting/crafting_menu.h"
#include "crafting/machines/objPowerPlant.h"
#include "engine/audio/audio.h"
#include "engine/graphics/draw.h"
#include "engine/runtime/queries.h"
#include "engine/runtime/random.h"
#include "engine/runtime/world.h"
#include "objects/creatures/parEnemy.h"
#include "objects/game_object.h"
#include "objects/placed/footprint.h"
#include "objects/placed/parStructure.h"
#include "objects/player_find.h"
#include "objects/use_prompt.h"
#include "player/objPlayer.h"
#include "player/selection.h"
#include "player/skills.h"
#include "ui/effects/objDissolveKill.h"
#include "world/instance_registry.h"

TILLWICK_KIND(objBallista, {.parent = "parStructure", .sprite = sprBallista});
TILLWICK_KIND(objBallistaArrow, {.sprite = sprBallistaArrow});

namespace {

constexpr double kTickFrames = 20;
constexpr double kBowHeight = 21;
constexpr double kHomingReach = 8;
constexpr int kSpawnNoticeAlarm = 0;
constexpr double kFirstNotice = 30;

// Distance from a point to the nearest edge of the box. Each axis gives 0 while the point lies
// within the box's span, so a point inside is at distance 0.
double BoxToPoint(const Box& box, double px, double py) {
  const double dx = std::max({box.left - px, px - box.right, 0.0});
  const double dy = std::max({box.top - py, py - box.bottom, 0.0});
  return std::hypot(dx, dy);
}

// Goes by the exact kind name, so a kind derived from one of these would still be shot at. This
// only governs the choice of target: a bolt in flight passes over spikes alone.
bool NeverShot(const Instance& enemy) {
  const std::string_view name = enemy.KindName();
  return name == "objSpikes" || name == "objDummy";
}

// The bolt hands over no damage figure; it only runs the enemy's hit event. An instance that is
// not a GameObject is left alone.
void StrikeEnemy(Instance& enemy) {
  if (auto* thing = dynamic_cast<GameObject*>(&enemy)) TheWorld().RunUserEvent(*thing, GameObject::kHit);
}

}  // namespace

// The flags count as 0 or 1, and nuclear changes only the limits, not the sum. With atkSpd 60,
// efficiency 2 and a builder, 60 - 14 - 30 = 16: an ordinary ballista is held at 30, a nuclear one
// keeps 16. With no bonuses both wait 60.
double BallistaPeriod(double atkSpd, double efficiency, bool builder, double droid, bool electrified,
                      bool nuclear) {
  const double period = atkSpd - 7 * efficiency - 30 * builder - 7 * droid - 7 * electrified;
  return nuclear ? std::clamp(period, 15.0, 240.0) : std::clamp(period, 30.0, 480.0);
}

void objBallista::OnCreate() {
  parStructure::OnCreate();
  hitSounds = {sndHitWood1, sndHitWood2};
  assignDroid = true;
  structure = ToId(Structure::Ballista);
  selectionSize = 2;
  hp = hpMax = BuildingHitPoints();
  crafted = true;
  // A diameter: HandleBallistas halves it, so 256 reaches 128 pixels from the edge of the stand.
  aoe = HasSkill(Skill::Logistics) ? 384 : 256;
  atkSpd = kAttackSpeed;
  cooldown = 0;
  bowAngle = 0;
  bowAnim = 100;
  bowScale = 1;
  imageSpeed = 0;
  SetAlarm(kSpawnNoticeAlarm, kFirstNotice);
}

void objBallista::OnHit() { HitAndKnock(); }

void objBallista::OnUse() {
  if (isNuclear) OpenFuelPanel(*this);
}

// The cooldown falls in steps of 20 and the shot comes on the tick after it is used up: 60 gives a
// shot every fourth tick, 30 every third and 15 every second. With no target the cooldown stays
// used up, so the first tick that finds an enemy shoots at once.
bool HandleBallistas(objBallista& ballista) {
  HandleFuelCells(ballista);
  // Out of fuel, a nuclear ballista also stops its cooldown, because this return comes before the
  // countdown.
  if (ballista.isNuclear && ballista.fuelTimer < 0) return false;
  if (ballista.cooldown > 0) {
    ballista.cooldown -= kTickFrames;
    return false;
  }
  const KindId enemyKind = KindOf<parEnemy>();
  const Box box = ballista.BoundingBox();
  GameObject* target = nullptr;
  const int enemies = TrueInstanceNumber(enemyKind);
  // The first match in instance order wins, not the nearest one; the loop ends as soon as target
  // is set.
  for (int i = 0; i < enemies && !target; ++i) {
    GameObject* enemy = TrueInstanceFind(enemyKind, i);
    if (!enemy || !enemy->Exists() || NeverShot(*enemy)) continue;
    if (BoxToPoint(box, enemy->x, enemy->y) <= ballista.aoe / 2) target = enemy;
  }
  if (!target) return false;
  ballista.bowAngle = PointDirection(ballista.x, ballista.y, target->x, target->y);
  // Read before the drain, so the last remainder of builderScroll still speeds up one shot. It
  // drains by 20 a shot, not by 20 a tick, as waiting ticks return earlier.
  const bool boosted = ballista.builderScroll > 0;
  if (boosted) ballista.builderScroll -= kTickFrames;
  ballista.cooldown = BallistaPeriod(ballista.atkSpd, ballista.efficiency, boosted, ballista.droidEfficiency,
                                     ballista.electrified, ballista.isNuclear);
  ballista.bowAnim = 0;
  const double fromY = ballista.y - kBowHeight + ballista.floatY;
  Ref<objBallistaArrow> arrow = Create<objBallistaArrow>(ballista.x, fromY, ballista.depth + 1);
  if (arrow) {
    // The bolt starts 21 pixels above the stand's origin, so its direction is worked out again
    // from there. An ordinary bolt never corrects its course, so this aim decides where it goes.
    arrow->SetDirection(PointDirection(ballista.x, fromY, target->x, target->y));
    arrow->angle = arrow->Direction();
    arrow->target = Ref<Instance>(*target);
    arrow->targetX = target->x;
    arrow->targetY = target->y;
    if (ballista.isNuclear) arrow->SetSprite(sprNuclearBallistaArrow);
    // A sleeping enemy is met by no collision: the bolt homes on where it stands.
    arrow->targetMode = !target->Active();
  }
  PlaySoundBalanced(ballista.isNuclear ? sndNuclearArrowShoot : sndArrowShoot);
  return true;
}

void objBallista::OnMachineTick() { HandleBallistas(*this); }

void objBallista::OnStep() {
  parStructure::OnStep();
  // The parent's step may have removed the ballista, so nothing below may touch it then.
  if (!Exists()) return;
  usable = isNuclear;
  if (isNuclear) SetSprite(fuelCells > 0 ? sprNuclearBallistaBase : sprNuclearBallistaBaseNeutral);
}

// Drawn whole here: the stand, then the bow turned at its target.
void objBallista::OnDraw() {
  const double drawY = y + floatY;
  if (const objPlayer* player = LocalPlayer(); player && GetSelectionData(0) == Id()) {
    DrawSpriteExt(FootprintCursor(selectionSize), player->imageIndex, x, drawY, 1, 1, 0, colors::kWhite, 1);
  }
  const double bodyAlpha = alpha;
  DrawSpriteExt(Sprite(), 0, x, drawY, xscale * facing, yscale, 0, blend, bodyAlpha);
  if (flash > 0) {
    // The flat colour stays in force for later draws until it is set back to nullopt.
    SetFlatColor(colors::kWhite);
    DrawSpriteExt(Sprite(), 0, x, drawY, xscale * facing, yscale, 0, colors::kWhite, flash / 5);
    SetFlatColor(std::nullopt);
  }
  // The spring moves on once a draw, starting from the 0 that a shot sets.
  if (bowAnim < 100) bowAnim += 1;
  bowScale = ElasticEaseOutShortcut(0.75, 1, bowAnim, 60);
  SpriteId bow = sprBallistaBow;
  if (isNuclear) bow = fuelCells > 0 ? sprNuclearBallistaBow : sprNuclearBallistaBowNeutral;
  const double bowY = y - kBowHeight + floatY;
  DrawSpriteExt(bow, 0, x, bowY, bowScale, bowScale, bowAngle, blend, bodyAlpha);
  // A second bow is added over the first with up to a pixel of jitter. If both boosts are on, the
  // electrified cyan wins over the builder's orange.
  if (builderScroll > 0 || electrified) {
    SetBlendMode(BlendMode::Add);
    const Color tint = electrified ? Color{0, 255, 255} : Color{255, 160, 40};
    DrawSpriteExt(bow, 0, x + RandomRange(-1, 1), bowY + RandomRange(-1, 1), bowScale, bowScale, bowAngle,
                  tint, alpha * 0.5);
    SetBlendMode(BlendMode::Normal);
  }
  if (flash > 0) {
    SetFlatColor(colors::kWhite);
    DrawSpriteExt(bow, 0, x, bowY, bowScale, bowScale, bowAngle, colors::kWhite, flash / 5);
    SetFlatColor(std::nullopt);
  }
  DrawStructureDroid(*this);
  if (hp < hpMax) DrawHealthBar(*this, Sprite());
}

// --- The bolt ------------------------------------------------------------------------------------------

void objBallistaArrow::OnCreate() {
  SetSpeed(speed);
  depth = -y;
}

void objBallistaArrow::OnStep() {
  SetSpeed(speed);
  angle = Direction();
  if (targetMode) {
    // The reach equals the default speed of 8 pixels a step, so a bolt flying straight at the
    // point cannot jump over it: from 15 pixels away the next step leaves 7, which counts as
    // arrived.
    if (std::hypot(x - targetX, y - targetY) <= kHomingReach) {
      // The enemy may have gone during the flight; the bolt then ends at the point without
      // striking.
      if (Instance* enemy = target.Get(); enemy && enemy->Exists()) StrikeEnemy(*enemy);
      DestroyInstance(*this);
      return;
    }
    SetDirection(PointDirection(x, y, targetX, targetY));
  } else {
    angle = Direction();
    scaleAnim = std::min(100.0, scaleAnim + 1);
    scale = ElasticEaseOutShortcut(0, 1, std::min(scaleAnim, 60.0), 60);
    depth = -y - 2;
  }
  if (flash > 0) flash -= 1;
  const World& world = TheWorld();
  // Bolts that hit nothing end 64 pixels outside the room, or they would fly on for good.
  if (x < -64 || y < -64 || x > world.RoomWidth() + 64 || y > world.RoomHeight() + 64) DestroyInstance(*this);
}

void objBallistaArrow::OnEndStep() {
  // Homing bolts are settled in OnStep, which may also have destroyed this one already.
  if (targetMode || !Exists()) return;
  std::vector<Instance*> touched;
  InstancePlaceList(*this, x, y, KindOf<parEnemy>(), touched, true);
  for (Instance* enemy : touched) {
    if (!enemy->Exists() || enemy->KindName() == "objSpikes") continue;
    StrikeEnemy(*enemy);
    DestroyInstance(*this);
    // One bolt strikes one enemy, even when it touches several at once.
    return;
  }
}

void objBallistaArrow::OnDestroy() { DissolveKill(*this); }

void objBallistaArrow::OnDraw() {
  DrawSpriteExt(sprShadow, 0, x, y + 8, scale, scale, 0, colors::kWhite, alpha / 2);
  DrawShot(Sprite(), x, y, scale, scale, angle, Color{255, 0, 0}, alpha, flash);
}
