#include "enemies/objDummy.h"

#include <algorithm>

#include "assets/art/enemies.h"
#include "assets/sound/effects.h"
#include "core/easing.h"
#include "engine/audio/audio.h"
#include "engine/graphics/draw.h"
#include "engine/graphics/sprite.h"
#include "engine/runtime/random.h"
#include "engine/runtime/world.h"
#include "inventory/drop_item.h"
#include "mods/mod_events.h"
#include "net/session/objNetManager.h"
#include "net/session/roles.h"
#include "objects/creatures/parEntity.h"
#include "objects/player_find.h"
#include "objects/solid_grid.h"
#include "objects/use_prompt.h"
#include "player/progress_queries.h"
#include "ui/effects/dust_record.h"
#include "ui/effects/objCircle.h"
#include "ui/effects/objDamageNumber.h"
#include "ui/effects/objSmoke.h"
#include "world/world_control.h"

TILLWICK_KIND(objDummy, {.parent = "parEnemy", .sprite = sprDummy});

namespace {

constexpr double kHurtFrames = 15;
constexpr double kMaxTilt = 85;
constexpr double kTiltReturn = 1.5;

}  // namespace

void objDummy::OnCreate() {
  enemy = int(Enemy::Dummy);
  parEnemy::OnCreate();
  behaviourEngage = false;
  behaviourWander = false;
  // It stands at its resting hit points from the start, whatever the mode, so the first hit reads from
  // the same base as every later one.
  hp = hpLast = kDummyRestHp;
  xp = 0;
  imageSpeed = 0;
  rotate = false;
  usable = true;
  useOffset = 16;
  movementOverride = true;
  SolidInit(*this);
}

void objDummy::OnPlaced() { SolidInit(*this); }

void objDummy::OnCleanUp() {
  SolidClean(*this);
  parEnemy::OnCleanUp();
}

void objDummy::OnStep() {
  if (isClient() && hp < 1) hp = 1;
  // Only a loss is a hit: hit points put back from a save or a mirror are taken as the new rest.
  if (hp > hpLast) hpLast = hp;
  if (hp < hpLast) {
    const double loss = hpLast - hp;
    hp = hpLast = kDummyRestHp;
    const parEntity* player = PlayerFind(0);
    const double away = player ? -player->facing : 1;
    hurtAngle = std::clamp(hurtAngle + loss * RandomRange(0.8, 1) * 5 * away, -kMaxTilt, kMaxTilt);
    hurtTime = kHurtFrames;
    const double top = BoundingBox().top - GetSprite(sprDummy).height / 2.0;
    if (Ref<objDamageNumber> number = Create<objDamageNumber>(x + 2, top, -999)) {
      number->val = DamageText(loss);
      number->angle = Choose({-15.0, 15.0});
    }
  }
  angle = hurtAngle;
  hurtAngle = Approach(hurtAngle, 0, kTiltReturn);
  imageIndex = hurtTime > 0 ? 1 : 0;
  hurtTime -= 1;
  usable = hurtTime <= -5;
  if (UsePromptStep(*this)) {
    ModEventFireEntityInteract(Id());
    OnUse();
  }
}

void objDummy::OnHit() {
  SoundPlay(sndHitMeat, {.pitch = CosmeticRange(0.9, 1.1)});
  if (WorldControl* control = TheWorldControl()) control->shake = Choose({-0.2, 0.2});
  flash = 8;
  xscale = 1.25 * scale;
  yscale = scale / 1.25;
  hp -= PlayerDamage();
  // The demon pickaxe and every pickaxe above it, in hand, set the dummy alight.
  if (killedByPlayer > 0 && HasGear(Item::DemonPickaxe)) {
    burn = 300;
    blend = Color{255, 0, 0};
    SmokeRing(*this);
  }
  // A partner's hit reaches the host, whose dummy then leans and shows the number as well.
  checkAndSetInstanceDamage(*this, hp, PlayerDamage(), burn);
  CircleSpawnPreset(*this);
}

void objDummy::OnUse() {
  DropItem(*this, Item::TrainingDummy, 1, {.forced = true});
  DestroyInstance(*this, false);
}

// The sprite's origin is the foot of its post, so the tilt leans the dummy rather than spinning it. The
// pick-up prompt stands clear over its head (the dummy is half a cell taller than a placed thing), and by
// touch it brings up the interact button.
void objDummy::OnDraw() {
  DustEntityDraw(dustParticles);
  DrawSelectionCursor();
  DrawGameObjectAt(*this, sprDummy, imageIndex, x, y + floatY);
  DrawUsePrompt(*this, useOffset + 8);
}
