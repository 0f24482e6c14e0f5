/*
 * Launches the player's arrows and carries each through flight, contact and end. LooseArrows
 * creates them and sets their direction, OnStep moves the look along, and OnEndStep gathers what
 * the arrow touches and passes each fresh target to Strike. The list of ids in targets lets a
 * piercing arrow overlap a creature for many frames and hurt it once. The bow worn at the moment
 * of impact, not at the shot, decides the effects, since it is looked up again each time.
 */
#include "combat/objArrow.h"

#include <algorithm>
#include <array>

#include "assets/art/enemies.h"
#include "assets/sound/effects.h"
#include "combat/gear_held.h"
#include "combat/hit_feedback.h"
#include "combat/livestock.h"
#include "combat/objExplosion.h"
#include "content/skill_ids.h"
#include "core/easing.h"
#include "engine/audio/audio.h"
#include "engine/graphics/draw.h"
#include "engine/runtime/queries.h"
#include "engine/runtime/random.h"
#include "engine/runtime/world.h"
#include "inventory/drop_item.h"
#include "inventory/holdings.h"
#include "mods/mod_events.h"
#include "net/session/objNetManager.h"
#include "objects/creatures/parCritter.h"
#include "objects/creatures/parEnemy.h"
#include "objects/game_object.h"
#include "objects/placed/parObject.h"
#include "objects/placed/parSolid.h"
#include "objects/placed/solved_state.h"
#include "objects/player_find.h"
#include "player/feats.h"
#include "player/progress_queries.h"
#include "player/skills.h"
#include "ui/effects/objDissolveKill.h"

TILLWICK_KIND(objArrow, {.sprite = sprArrowShot});

namespace {

constexpr double kPlayerMark = 60;
constexpr int kTrailLength = 32;
constexpr double kVolleySpread = 15;
constexpr double kVoidBlastDiameter = 32;
constexpr std::array kBowTiers = {Item::SlimeBow, Item::GoldenBow, Item::SkullBow,  Item::CrystalBow,
                                  Item::DemonBow, Item::VoidBow,   Item::CosmicBow, Item::NuclearBow};

// The place in kBowTiers is the rank, 0 for the Slime Bow up to 7 for the Nuclear Bow, so the
// order of that array carries meaning; -1 is no listed bow.
int Tier(int bow) {
  const auto found = std::ranges::find(kBowTiers, static_cast<Item>(bow));
  return found == kBowTiers.end() ? -1 : static_cast<int>(found - kBowTiers.begin());
}

void FireArrowHit(const Instance& arrow, const Instance& target) {
  ModEventFire("OnArrowHit", {{"arrow", double(arrow.Id())}, {"inst", double(target.Id())}});
}

}  // namespace

bool WornBowAtLeast(int bow) {
  const int worn = Tier(WornGear(Gear::Bow));
  // The first test keeps an empty slot out: its -1 would otherwise equal the -1 of an unlisted
  // bow. Wearing a Crystal Bow (3) passes for Golden (1) but not for Demon (4).
  return worn >= 0 && worn >= Tier(bow);
}

void LooseArrows(double x, double y, double depth, double direction) {
  // The partner of a two-player game sees each arrow fly as well.
  objNetManager* session = NetManager();
  if (Ref<objArrow> arrow = Create<objArrow>(x, y, depth)) {
    arrow->SetDirection(direction);
    if (session) session->addSyncArrows(*arrow);
  }
  if (!HasSkill(Skill::Ballistics)) return;
  // A shot aimed at 90 degrees is joined by two at 75 and 105. Only these carry dontFollow.
  for (const double side : {-kVolleySpread, kVolleySpread}) {
    if (Ref<objArrow> arrow = Create<objArrow>(x, y, depth)) {
      arrow->SetDirection(direction + side);
      arrow->dontFollow = true;
      if (session) session->addSyncArrows(*arrow);
    }
  }
}

void objArrow::OnCreate() {
  SetSpeed(speed);
  SoundPlay(sndArrowShoot, {.pitch = CosmeticRange(1, 1.2)});
  // Counted per arrow, so a shot with Ballistics adds three.
  FeatAdd(51, 1);
}

void objArrow::OnStep() {
  TrailCalculate(trail, x, y, kTrailLength);
  // Applied again each step so that a change to the speed field takes effect in flight.
  SetSpeed(speed);
  angle = Direction() - 135;
  scaleAnim = std::min(100.0, scaleAnim + 1);
  // The counter runs on to 100 but the easing sees at most 60, so the arrow springs to full size
  // over its first 60 steps and then stays there.
  scale = ElasticEaseOutShortcut(0, 1, std::min(scaleAnim, 60.0), 60);
  if (HasGear(Item::CosmicBow) && Random(100) < 30) HitBurst(x, y + 2, Color{128, 0, 128}, 1);
  if (flash > 0) flash -= 1;
  depth = -y - 2;
}

bool objArrow::HitOnce(Instance& target) {
  if (std::ranges::find(targets, target.Id()) != targets.end()) return false;
  targets.push_back(target.Id());
  return true;
}

// The hit itself, the player's mark, and the frost and fire of the better bows.
void objArrow::Strike(Instance& target) {
  auto* thing = dynamic_cast<GameObject*>(&target);
  FireArrowHit(*this, target);
  if (!thing) return;
  const Ref<objArrow> self(*this);
  // Runs ahead of OnHit, so the target learns which arrow struck before it takes the damage.
  if (auto* trigger = dynamic_cast<StrikeTarget*>(thing)) trigger->OnStruckBy(*this);
  thing->OnHit();
  // Set after OnHit, whose livestock version reads the value left by earlier hits; moving this
  // line up would change that.
  thing->killedByPlayer = kPlayerMark;
  if (WornBowAtLeast(ToId(Item::CrystalBow))) {
    thing->freeze = 240;
    SoundPlay(sndFreeze, {.pitch = CosmeticRange(0.9, 1.1)});
  }
  if (WornBowAtLeast(ToId(Item::DemonBow))) {
    thing->burn = 300;
    thing->blend = Color{255, 0, 0};
    HitBurst(thing->x, thing->y - 2, Color{90, 90, 90}, 8);
  }
  // The void bow's arrows burst where they strike, sparing the player's side; also an arrow that
  // ended on the blow.
  if (WornBowAtLeast(ToId(Item::VoidBow))) {
    if (objExplosion* blast = ExplosionCreate(x, y, kVoidBlastDiameter, false, this)) {
      blast->ignoreAllies = true;
      // Grows with the player's damage: 3 gives 4 + 2 * 3 = 10.
      blast->dmg = 4 + 2 * PlayerDamage();
    }
  }
}

// Contacts after the frame's flight, world objects before solids; an arrow that a rule destroyed
// takes part in no further rule.
void objArrow::OnEndStep() {
  // The cosmic bow in hand, or a better one, shoots through creatures.
  const bool pierces = HasGear(Item::CosmicBow);
  std::vector<Instance*> touched;
  InstancePlaceList(*this, x, y, kAnyKind, touched, true);
  for (Instance* other : touched) {
    if (!Exists()) return;
    // The list was gathered before the loop, and an earlier strike may have ended a later entry.
    if (!other->Exists()) continue;
    if (auto* object = dynamic_cast<parObject*>(other)) {
      // HitOnce stands last because it records the target: objects turned away by the first two
      // tests must not enter the list, whose length the marksman's feat reads.
      if (object->crafted || other->KindName() == "objRainbow" || !HitOnce(*other)) continue;
      Strike(*other);
      if (!pierces) {
        DestroyInstance(*this);
        return;
      }
      continue;
    }
    const bool enemy = other->Is<parEnemy>();
    const bool animal = other->Is<parCritter>() && IsLivestock(*other);
    if (enemy || animal) {
      // Has to precede the feat below, where a list of exactly one means that this is the arrow's
      // first target. The feat in turn has to precede Strike, which lowers the health it compares.
      if (!HitOnce(*other)) continue;
      // One arrow enough for an unhurt enemy: the marksman's feat.
      if (const auto* foe = dynamic_cast<const GameObject*>(other);
          enemy && foe && targets.size() == 1 && foe->hp >= foe->hpMax && foe->hp <= PlayerDamage())
        FeatSet(16, 100);
      // Here the arrow ends before the blow, unlike with objects above, so Strike must not depend
      // on the arrow still existing.
      if (!pierces) DestroyInstance(*this);
      Strike(*other);
      if (!pierces) return;
      continue;
    }
    if (auto* solid = dynamic_cast<parSolid*>(other)) {
      FireArrowHit(*this, *other);
      // Solids stop even a piercing arrow; over water it flies on.
      if (!solid->water) {
        DestroyInstance(*this);
        return;
      }
    }
  }
  const World& world = TheWorld();
  // The box is inclusive, so a room 1000 wide spans 0 to 999. The arrow goes once no part of it
  // overlaps the room.
  const Box room{0, 0, int(world.RoomWidth()) - 1, int(world.RoomHeight()) - 1};
  if (!BoundingBox().Overlaps(room)) DestroyInstance(*this);
}

void objArrow::OnDestroy() {
  if (WornBowAtLeast(ToId(Item::GoldenBow))) {
    // The reason for the arrow's end is not asked, so a miss pays as well. Four of the seven
    // entries are 1, two are 2 and one is 3, about 1.6 coins an arrow.
    DropItem(*this, Item::Coin, Choose({1, 1, 1, 1, 2, 2, 3}));
  }
  // This bow must be in hand as well as worn; the chance is 3.5 per cent, or 9.5 with Lucky.
  if (HoldsGear(Item::NuclearBow) && Random(100) < 3.5 + (HasBuff(Buff::Lucky) ? 6 : 0)) {
    DropItem(*this, Item::ToxicSludge, 1, {.collectAtOnce = HasSkill(Skill::Automation)});
  }
  DissolveKill(*this);
}

void objArrow::OnDraw() {
  // Drawn from the ground up: shadow, then trail, then the arrow over both.
  DrawSpriteExt(sprShadow, 0, x, y + 8, 0.75 * scale, 0.75 * scale, 0, colors::kWhite, alpha / 2);
  DrawTrailExt(trail, 6 * scale, colors::kWhite, SpriteId{}, 1, 0.25 * alpha);
  DrawShot(sprArrowShot, x, y, scale, scale, angle, Color{255, 0, 0}, alpha, flash);
}
