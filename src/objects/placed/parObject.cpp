#include "objects/placed/parObject.h"

#include <cmath>

#include "assets/sound/effects.h"
#include "combat/gear_held.h"
#include "core/easing.h"
#include "core/game_options.h"
#include "engine/audio/audio.h"
#include "engine/runtime/clock.h"
#include "engine/runtime/random.h"
#include "engine/runtime/room.h"
#include "engine/runtime/world.h"
#include "frontend/menu_state.h"
#include "input/logical_input.h"
#include "inventory/drop_item.h"
#include "inventory/holdings.h"
#include "mods/mod_events.h"
#include "mods/mod_objects.h"
#include "net/session/objNetManager.h"
#include "net/session/roles.h"
#include "objects/kill_bonus.h"
#include "objects/placed/parNatural.h"
#include "objects/placed/parStructure.h"
#include "objects/player_find.h"
#include "objects/rewards.h"
#include "objects/use_prompt.h"
#include "objects/world_flags.h"
#include "player/objPlayer.h"
#include "player/progress_queries.h"
#include "player/selection.h"
#include "player/skills.h"
#include "quests/puzzles/beam.h"
#include "ui/effects/fire_effect.h"
#include "ui/effects/objCircle.h"
#include "ui/effects/objDissolveKill.h"
#include "ui/effects/objSmallWhiteCircle.h"
#include "ui/effects/objSmoke.h"
#include "ui/effects/objZap.h"
#include "world/current_lands.h"
#include "world/instance_registry.h"
#include "world/world_control.h"

TILLWICK_KIND(parObject, {.parent = "parSolid"});

namespace {

constexpr double kRegenDelayAfterHit = 300;
// Autorepair gives back this share of the full hit points a frame.
constexpr double kAutorepairShare = 1000;
constexpr double kDemonBurn = 300;
constexpr double kElectrifiedZapChance = 30;
// Yellow: set alight by a demon pickaxe.
constexpr Color kDemonBurnTint{255, 255, 0};
constexpr double kSquashFrames = 60;
constexpr double kSquashSettled = 100;
constexpr Color kPoisonGreen = Color::FromNumber(32768);
constexpr Color kIceTeal = Color::FromNumber(8421376);
constexpr Color kLitGreen = Color::FromNumber(65280);

// A little kick of the camera for a blow; a bigger one, with a punch of zoom, for a break.
void Shake(double amount, double zoom = 0) {
  WorldControl* control = TheWorldControl();
  if (!control) return;
  control->shake = Choose({-amount, amount});
  if (zoom != 0) control->hitZoom = zoom;
}

// A green bubble rising off a poisoned thing.
void PoisonBubble(const GameObject& thing) {
  Ref<objSmallWhiteCircle> bubble = SingleCircleSpawn(
      thing.x + RandomRange(-6, 6), thing.y + RandomRange(-6, 4) + thing.floatY, thing.depth);
  bubble->SetMotion(90 + RandomRange(-60, 60), RandomRange(0.2, 0.6));
  bubble->colorOne = kPoisonGreen;
  bubble->maxScale = RandomRange(3, 6);
}

}  // namespace

void parObject::OnCreate() {
  parSolid::OnCreate();
  hp = hpMax = 10;
  hpWhite = 0;
  xp = 0;
  killedByPlayer = regenDelay = 0;
  burn = poison = freeze = 0;
  scale = 1;
  xscale = 1.5;
  yscale = 0.5;
  animTime = 0;
  facing = 1;
  flash = 8;
  lightRadius = 0.1;
  selectionSize = 1;
}

void parObject::OnHit() {
  Shake(0.2);
  animTime = 0;
  flash = 8;
  if (!canAttack) return;
  // The wizard's tower keeps its furniture whatever the player swings.
  bool damaged = false;
  if (CurrentRoomName() != "rmWizardTowerInterior") {
    hpWhite = hp;
    hp -= PlayerDamage();
    damaged = true;
    if (crafted) {
      regenDelay = kRegenDelayAfterHit;
    } else if (killedByPlayer > 0 && HasGear(Item::DemonPickaxe)) {
      // The demon pickaxe and the better ones set what they strike alight.
      burn = kDemonBurn;
      blend = kDemonBurnTint;
      SmokeRing(*this);
    }
  }
  // The obliterator in hand takes everything at one blow, in the wizard's tower too.
  if (killedByPlayer > 0 && HasGear(Item::Obliterator)) {
    hp = 0;
    damaged = true;
  }
  if (damaged) checkAndSetInstanceDamage(*this, hp, PlayerDamage(), burn);
  CircleSpawnPreset(*this);
  if (PlayerHasBuff(buffs::kGreedy) && Random(100) < 75) {
    DropItem(*this, Item::Coin, 1, {.collectAtOnce = killedByPlayer <= 0 && HasSkill(Skill::Automation)});
    SoundPlay(sndCoinSpawn, {.pitch = CosmeticRange(0.9, 1.1)});
  }
}

void parObject::OnStep() {
  // A mod's step methods first; one that destroys the object ends its step.
  if (!RunModMethods(*this, ModMethodEvent::Step)) return;
  // A client's copy never dies of its own hits; the host's removal message takes it away.
  if (isClient() && hp < 1) hp = 1;
  if (!runStepEvent) return;
  // What the player built mends itself with Autorepair, once the pause after a blow has run out.
  if (crafted && regenDelay <= 0 && hp < hpMax && HasSkill(Skill::Autorepair)) hp += hpMax / kAutorepairShare;
  if (killedByPlayer > 0) killedByPlayer -= 1;
  if (burn > 0) {
    hp -= 0.02;
    FireEffect(*this);
  }
  if (poison > 0 && !ShrugsOffPoison()) PoisonBubble(*this);
  // A tint from a blow, a mend, a scorch or a restock wears off.
  if (blend != colors::kWhite) {
    const Color eased = MergeColor(blend, colors::kWhite, 0.05);
    // The last steps round to nothing; from there it is white.
    blend = eased == blend ? colors::kWhite : eased;
  }
  if (rainbow > 0) {
    blend = RainbowBlend();
  } else if (dye != colors::kWhite) {
    blend = dye;
  }
  if (reflectLaser > 0) reflectLaser -= 1;
  FrozenStep();
  electrified = false;
  if (hitByWatcher > 0) {
    hitByWatcher -= 1;
    electrified = true;
  }
  SquashBack();
  if (flash > 0) flash -= 1;
  // What stands wholly on bridges bobs with the water, in a wave that runs along them.
  if (floats && GameOptions().floatAnimations)
    floatY = Wave(0, 2, 1.5, x / 128, Clock().Milliseconds() / 1000);
  // Charged by a watcher's beam, it throws lightning at what stands near, itself perhaps.
  if (electrified && Random(100) < kElectrifiedZapChance) ZapSpawn(*this);
  hpWhite = Approach(hpWhite, 0, hpMax / 50);
  if (hp > hpMax) hp = hpMax;
  if (hp <= 0 && DiesOfHitPoints()) {
    DestroyInstance(*this);
    return;
  }
  depth = -y;
  UsePromptStep();
}

// Ice tints a thing teal; while a beam also reaches it, it glows green and splits the beam four ways.
// Mirrors never freeze, so they only ever turn a beam.
void parObject::FrozenStep() {
  // Once thawed, the teal wears off like every other tint.
  if (freeze <= 0) return;
  freeze -= 1;
  blend = kIceTeal;
  if (reflectLaser <= 0 || !SplitsBeams()) return;
  const std::array<Vec2, 4> ends = SplitBeams(*this);
  for (std::size_t i = 0; i < ends.size(); ++i) {
    laserXDir[i] = ends[i].x;
    laserYDir[i] = ends[i].y;
  }
  laserHeight = BeamThickness();
  blend = kLitGreen;
}

// The player may use what it aims at from close by; the prompt over it grows in and fades out.
void parObject::UsePromptStep() {
  if (!::UsePromptStep(*this, HasModMethods(*this, ModMethodEvent::Interact))) return;
  const Ref<parObject> self(*this);
  // A mod's interact methods come before the object's own use, which they may switch off.
  if (!RunModMethods(*this, ModMethodEvent::Interact)) return;
  if (ModRunsDefault(*this, ModMethodEvent::Interact)) InteractPressed();
  if (!self.Get()) return;
  const auto* asStructure = dynamic_cast<const parStructure*>(this);
  ModEventFire("OnStructureInteract",
               {{"type", 0},
                {"structure", asStructure ? static_cast<double>(asStructure->structure) : -1},
                {"inst", static_cast<double>(Id())}});
}

void parObject::SquashBack() {
  if (animTime >= kSquashSettled) return;
  animTime += 1;
  xscale = ElasticEaseOutShortcut(1.2 * scale, scale, animTime, kSquashFrames);
  yscale = ElasticEaseOutShortcut(0.8 * scale, scale, animTime, kSquashFrames);
}

void parObject::OnDestroy() {
  RunModMethods(*this, ModMethodEvent::Destroy);
  parZOZavObject::OnDestroy();
  if (!runDestroyEvent || noDrops) return;
  // The pad kicks harder on the side the break happened.
  if (const objPlayer* player = LocalPlayer(); player && player->x - x > 0) {
    PadRumble(1, 0.25);
  } else {
    PadRumble(0.25, 1);
  }
  Shake(1, -0.15);
  DissolveKill(*this);
  AwardExperience();
  // Fewer natural resources than owned lands (this one still counts): the next wave of regrowth comes
  // at once.
  if (TrueInstanceNumber(KindOf<parNatural>()) < GetLandsOwned()) TheWorldFlags().spawnResource = 0;
  if (killedByPlayer > 0) KillBonuses(*this, false);
}

// Full experience for a kill the player made, raised by the buff that fits the kind; half, rounded up,
// for one that burning or others did.
void parObject::AwardExperience() {
  if (xp <= 0) return;
  GainXp(*this, killedByPlayer > 0 ? GatheringBuffXp(*this, xp) : std::ceil(xp / 2));
}

void parObject::OnCleanUp() {
  RunModMethods(*this, ModMethodEvent::CleanUp);
  // A mod that takes over the clean-up keeps the cells and the registry entry to itself.
  if (runCleanUpEvent) parSolid::OnCleanUp();
}
