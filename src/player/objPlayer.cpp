#include "player/objPlayer.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "assets/art/effects.h"
#include "assets/art/enemies.h"
#include "assets/art/player.h"
#include "assets/sound/effects.h"
#include "combat/damage.h"
#include "combat/objArrow.h"
#include "combat/objFireball.h"
#include "combat/objIceBolt.h"
#include "combat/objSummonSkeleton.h"
#include "combat/zap_targets.h"
#include "content/content_registry.h"
#include "content/skill_ids.h"
#include "core/easing.h"
#include "core/game_options.h"
#include "core/game_state.h"
#include "core/localization.h"
#include "enemies/objToxicGuardian.h"
#include "engine/audio/audio.h"
#include "engine/base/format.h"
#include "engine/graphics/draw.h"
#include "engine/graphics/sprite.h"
#include "engine/input/input.h"
#include "engine/input/vk.h"
#include "engine/io/text.h"
#include "engine/runtime/clock.h"
#include "engine/runtime/queries.h"
#include "engine/runtime/random.h"
#include "engine/runtime/room.h"
#include "engine/runtime/world.h"
#include "frontend/game_mode.h"
#include "frontend/menu_state.h"
#include "frontend/transition.h"
#include "input/touch_routing.h"
#include "inventory/inventory.h"
#include "inventory/item_use.h"
#include "inventory/toolbar.h"
#include "menus/info_panel.h"
#include "menus/objPlayerMenu.h"
#include "mods/mod_events.h"
#include "net/session/objNetManager.h"
#include "net/session/roles.h"
#include "objects/creatures/parBoss.h"
#include "objects/creatures/parEnemy.h"
#include "objects/creatures/parNPC.h"
#include "objects/placed/parObject.h"
#include "objects/placed/parSolid.h"
#include "objects/placed/parSpecialObject.h"
#include "objects/placed/parStructure.h"
#include "objects/player_find.h"
#include "player/buffs.h"
#include "player/cosmetic_look.h"
#include "player/feats.h"
#include "player/gear_queries.h"
#include "player/objGameOver.h"
#include "player/objPlayerDeath.h"
#include "player/player_aids.h"
#include "player/selection.h"
#include "player/skills.h"
#include "quests/dungeons/dungeon_rooms.h"
#include "resources/objGiantBeet.h"
#include "save/game_config.h"
#include "ui/draw_message.h"
#include "ui/draw_state.h"
#include "ui/effects/beams.h"
#include "ui/effects/objCircle.h"
#include "ui/effects/objDust.h"
#include "ui/effects/objXpPopUp.h"
#include "ui/effects/objZap.h"
#include "ui/ui_input.h"
#include "world/hud.h"
#include "world/notices.h"
#include "world/terrain.h"
#include "world/world_control.h"

TILLWICK_KIND(objPlayer, {.parent = "parAlly"});

namespace {

// The warm gold of a level-up: the flash over the screen and the dust.
constexpr std::uint32_t kLevelUpColour = 103 * 65536 + 245 * 256 + 255;

constexpr double kAnimationSpeed = 0.6;
constexpr double kDodgeFrames = 18;
constexpr double kAimDeadZone = 0.25;
constexpr double kDodgeDeadZone = 0.1;
// The thunder buff: a bolt in 8 frames of 100 at something within 96 pixels.
constexpr double kThunderBuffChance = 8;
constexpr double kThunderBuffReach = 96;
constexpr int kFairyAuraFrames = 9000;
constexpr int kFairyAlarm = 2;
constexpr int kFirstFairyAuraFrames = 120 * 60;
constexpr int kRestoreEvent = 8;
// The bow: a release from this draw looses, the chime at this one, the full draw here.
constexpr double kBowReady = 30;
constexpr double kBowChime = 24;
constexpr double kBowFull = 90;
// Percent chance a step that walking kicks up a mote of dust.
constexpr double kDustChance = 25;
// Pop-ups start this far above the player's feet.
constexpr double kPopUpLift = 8;
// At or below this share of the bar the player grumbles: often on an action, rarely on a frame.
constexpr double kTiredShare = 0.2;
constexpr double kTiredChanceOnAction = 30;
constexpr double kTiredChancePerFrame = 0.25;
constexpr double kBuyLandHintCoins = 35;
constexpr int kHintBuyLand = 0;
constexpr int kHintFirstMenu = 1;
constexpr int kHintWateredSoil = 2;
constexpr int kHintSkills = 3;
constexpr double kToolFlashFrames = 15;

bool Down(LogicalInput input) { return InputCheckDown(input); }

// The aim and dodge stick: the touch controls' right-hand drag, or the pad's right stick.
Vec2 AimStick() {
  if (GameOptions().inputMethod == InputMethod::Touch) return {Mobile().joyRX, Mobile().joyRY};
  const Input* devices = ThePlayerWorld().devices;
  if (!devices) return {};
  const int pad = GameInput().gamepadIndex;
  return {devices->PadAxis(pad, pad::kRightStickX), devices->PadAxis(pad, pad::kRightStickY)};
}

double Buffed(bool dexterous, double value) { return dexterous ? value * 1.9 : value; }

// The coin factor of each wallet tier; a wallet outside the list counts as the basic one.
double WalletFactor(int wallet) {
  struct Tier {
    Item item;
    double factor;
  };
  static constexpr Tier kTiers[] = {
      {Item::SlimeWallet, 1.25},  {Item::GoldenWallet, 1.5}, {Item::SkullWallet, 1.75},
      {Item::CrystalWallet, 2},   {Item::DemonWallet, 2.25}, {Item::VoidWallet, 2.5},
      {Item::CosmicWallet, 2.75}, {Item::NuclearWallet, 3},
  };
  for (const Tier& tier : kTiers) {
    if (ToId(tier.item) == wallet) return tier.factor;
  }
  return 1;
}

}  // namespace

PlayerWorld& ThePlayerWorld() {
  static PlayerWorld world;
  return world;
}

objPlayer* LocalPlayer() { return dynamic_cast<objPlayer*>(PlayerFind(0)); }

Vec2 PointerInRoom() {
  const Input* devices = ThePlayerWorld().devices;
  if (!devices) return {};
  const Vec2 gui = devices->MouseGui();
  const Camera& camera = TheWorld().GetCamera();
  if (camera.width <= 0 || camera.height <= 0 || devices->GuiWidth() <= 0 || devices->GuiHeight() <= 0) {
    return gui;
  }
  return {camera.x + gui.x * camera.width / devices->GuiWidth(),
          camera.y + gui.y * camera.height / devices->GuiHeight()};
}

double objPlayer::XpFactor() const {
  static constexpr Item kBooks[] = {Item::MoldyBook,         Item::SlimyTome,      Item::Necronomicon,
                                    Item::GlacialScriptures, Item::HellfireGlyphs, Item::VoidGuide,
                                    Item::MagnumOpus,        Item::NuclearCodex};
  const PlayerWorld& world = ThePlayerWorld();
  double factor = 1;
  const int book = gearCurrent[ToId(Gear::Book)];
  for (int tier = 0; tier < 8; ++tier) {
    if (ToId(kBooks[tier]) == book) factor *= 1 + 0.15 * (tier + 1);
  }
  if (HasSkill(Skill::Magic)) factor *= 1.2;
  if (gearCurrent[ToId(Gear::Glasses)] != -4) factor *= 1.2;
  if (world.hasBuff && world.hasBuff(kBuffWise)) factor *= 1.8;
  return factor;
}

double NextXpCap(double cap) { return std::ceil(cap * 1.15 - 1e-9); }

void objPlayer::OnCreate() {
  parAlly::OnCreate();
  // The player acts wherever the view is, even while the Buy Land view is panned far away from them.
  antiCull = true;
  // A player whose world was reset without its clean-up leaves a dead entry; it keeps no place.
  std::erase_if(Players(), [](const Ref<parEntity>& player) { return !player; });
  Players().push_back(Ref<parEntity>(this));
  if (PlayerFind(0) == this) SetXpReceiver(this);
  accel = 0.15;
  fric = 0.15;
  maxSpd = 1.005;
  atkSpd = 27;
  dmg = 1;
  hp = hpMax = 3;
  imageSpeed = kAnimationSpeed;
  gearCurrent.assign(ToId(Gear::Count), -4);
  gearCurrent[ToId(Gear::Pickaxe)] = ToId(Item::BasicPickaxe);
  gearCurrent[ToId(Gear::Backpack)] = ToId(Item::BasicBackpack);
  gearCurrent[ToId(Gear::Wallet)] = ToId(Item::BasicWallet);
  if (const ContentRegistry* registry = ThePlayerWorld().registry) {
    for (int category = 0; category < static_cast<int>(gearCurrent.size()); ++category) {
      const GearCategoryRecord* record = GearCategoryGet(*registry, category);
      if (record && record->toolbar) items.toolbarGearWhitelist.push_back(category);
      if (record && record->toolbar && gearCurrent[category] != -4) toolbar.push_back(gearCurrent[category]);
    }
  }
  GetCosmeticItems(*this);
  SetSprite(BodyPoseSprite(sprIdle, sprWalk, FigurePose::Idle, FigureView::Down));
  OnUserEvent(kRestoreEvent);
  if (gearCurrent[ToId(Gear::FairyAura)] != -4) SetAlarm(kFairyAlarm, kFairyAuraFrames);
}

void objPlayer::OnRoomStart() {
  if (WorldControl* control = TheWorldControl()) control->ViewOntoPlayer();
  // A new room may leave out gear the last one offered (the necro rod off the island), so the toolbar is
  // built again, locked or not.
  ToolbarRefresh(true);
}

void objPlayer::OnAlarm(int index) {
  if (index == kFirstMenuHintAlarm) {
    FirstMenuHint();
    return;
  }
  if (index != kFairyAlarm) return;
  FairyRegen();
  // The aura's sparkle of yellow and green.
  for (int i = 0; i < 30; ++i) {
    DustRecord& mote = DustEntityAdd(dustParticles, x, y);
    mote.sprite = sprParticle;
    mote.speed = RandomRange(0.3, 0.6);
    mote.color = Choose({Color{255, 255, 0}, Color{0, 255, 0}});
    mote.fade = 0.035;
    mote.targetScale = RandomRange(0.2, 0.6);
  }
  SetAlarm(kFairyAlarm, kFairyAuraFrames);
}

void objPlayer::FairyRegen() {
  blend = Color{255, 255, 0};
  // A soft green wash over the screen and a small pull of the camera as the aura heals.
  if (WorldControl* control = TheWorldControl()) {
    control->overlayColor = 65280;
    control->overlayAlpha = 0.25;
    control->hitZoom = -0.05;
  }
  SoundPlay(sndHeal, {.pitch = CosmeticRange(0.9, 1.1)});
  if (hp < hpMax) {
    HeartPop(hp);
    hp += 1;
  }
  blend = Color{0, 255, 0};
  if (energy < energyMax) {
    if (eat > 0) {
      eat = Clamp(eat + 24, 0, energyMax);
    } else {
      energy = Clamp(energy + 24, 0, energyMax);
    }
  }
}

void objPlayer::OnCleanUp() {
  parAlly::OnCleanUp();
  std::vector<Ref<parEntity>>& players = Players();
  const bool wasLocal = PlayerFind(0) == this;
  std::erase_if(players, [&](const Ref<parEntity>& player) { return player.Get() == this || !player; });
  if (wasLocal) SetXpReceiver(LocalPlayer());
}

int objPlayer::HeldItem() const {
  if (toolSelected < 0 || toolSelected >= static_cast<int>(toolbar.size())) return -4;
  return toolbar[toolSelected];
}

void objPlayer::OnUserEvent(int number) {
  if (number == 0) {
    const int count = static_cast<int>(toolbar.size());
    if (toolSelected >= count) toolSelected = 0;
    if (toolSelected < 0) toolSelected = std::max(count - 1, 0);
    // The newly held item springs into the hand with a white flash.
    toolFlash = kToolFlashFrames;
    toolBounce = 0;
    SoundPlay(sndUiScroll, {.pitch = CosmeticRange(0.85, 1.15)});
    ModEventFire("OnToolSwitch", {{"item", double(toolSelected)}});
    return;
  }
  if (number != kRestoreEvent) {
    parAlly::OnUserEvent(number);
    return;
  }
  // After a load: never wake dead or exhausted, and let every placed thing work out its place again.
  bombX = x;
  bombY = y;
  if (hp <= 0) {
    hp = 1;
    visible = true;
  }
  if (energy <= 10) {
    energy = 6;
    eat = energyMax / 2;
  }
  std::vector<parObject*> objects;
  TheWorld().ForEach<parObject>([&](parObject& object) { objects.push_back(&object); });
  for (parObject* object : objects) TheWorld().RunUserEvent(*object, GameObject::kPlaced);
}

// --- Begin step: the death check ---------------------------------------------------------------------

void objPlayer::OnBeginStep() {
  DeathCheck();
  // THUNDERBOUND charges the player for as long as it lasts: receptors and great receptors feel it.
  electrified = HasBuff(buffs::kThunderbound);
  DustEntityStep(dustParticles);
}

void objPlayer::DeathCheck() {
  // One death, one screen; and none while a room change is already under way.
  const KindId voidResult = FindKind("objVoidLeaderboard");
  if (hp > 0 || TheWorld().Any(KindOf<objPlayerDeath>()) || TheWorld().Any(KindOf<objGameOver>()) ||
      TheWorld().Any(KindOf<objTransition>()) || (voidResult && TheWorld().Any(voidResult)))
    return;
  PlayerWorld& world = ThePlayerWorld();
  // A bottled fairy in the bag (not in a vault) is drunk instead of dying, and leaves its bottle.
  if (world.usableCount && world.usableCount(ToId(Item::BottledFairy)) > 0) {
    hp = 0;
    UseItem(ToId(Item::BottledFairy));
    if (world.gainItem) world.gainItem(ToId(Item::Bottle), 1);
    return;
  }
  // A star that landed at the player's feet goes with the life.
  if (const KindId star = FindKind("objStarfall")) {
    if (Instance* landed = InstancePosition(x, y, star)) DestroyInstance(*landed);
  }
  world.deathCount += 1;
  FeatAdd(27, 10);
  ClearToxicCrystals();
  // The death screen takes over from any menu and ends a running cutscene.
  if (WorldControl* control = TheWorldControl()) control->cutscene = false;
  if (objPlayerMenu* menu = ThePlayerMenu()) menu->kill = true;
  if (world.onDeath) world.onDeath();
  // A death in the void ends the run: its result screen leads back to the island.
  if (IsVoidZone() && voidResult) {
    TheWorld().Create(voidResult, 0, 0);
  } else {
    Create<objPlayerDeath>(0, 0);
  }
}

void objPlayer::Revive() {
  visible = true;
  hp = 1;
}

// --- Step --------------------------------------------------------------------------------------------

void objPlayer::OnStep() {
  // The rod's wait runs on while the player lies dead.
  checkNecroRodAndDeathRodCanUseTimer = std::max(-100.0, checkNecroRodAndDeathRodCanUseTimer - 1);
  if (!visible) return;
  SoftLockRescue();
  // Rolling shows the tucked ball, a swing the stretched arm, anything else standing or walking.
  const bool still = h == 0 && v == 0;
  const bool swinging = std::abs(toolSwing) > 40;
  const FigureView view = ViewOf(*this);
  const FigurePose pose = dodgeCd > 0 ? FigurePose::Roll
                          : swinging  ? FigurePose::Swing
                          : still     ? FigurePose::Idle
                                      : FigurePose::Walk;
  // The worn body in this pose; one without a drawing leaves the islander as it was.
  if (const SpriteId body = BodyPoseSprite(sprIdle, sprWalk, pose, view)) SetSprite(body);
  if (!still && Random(100) < kDustChance) {
    DustEntityAdd(dustParticles, x + RandomRange(-4, 4), BoundingBox().bottom + 4);
  }
  dodgeY = Approach(dodgeY, 0, 0.5);
  if (PlayerFind(0) != this) return;

  // The Menu input opens and closes the player menu; the toolbar takes presses on itself.
  PlayerMenuKey(*this);
  const bool overToolbar = HudToolbarStep(*this);
  canMove = ComputeCanMove();
  Walk();
  Dodge();
  // A click on the toolbar or the side panel is no swing of the tool.
  if (!((overToolbar || InfoPanelUnderPointer(TheUiInput().pointer)) && PointerMode())) Attack();
  Friction();
  SelectTarget(*this);
  SwitchTools();
  FacePointer();
  // Drawing the bow slows the walk more the longer it is drawn (the first frame still speeds it up);
  // holding the cancel button keeps the draw at its start and the walk as it is.
  if (bowCharge > 0 && !Down(LogicalInput::B)) {
    if (h != 0) h /= bowCharge / 2;
    if (v != 0) v /= bowCharge / 2;
  }
  if (shootingThunder) {
    h /= 2;
    v /= 2;
  }
  if (const PlayerWorld& world = ThePlayerWorld(); world.inCutscene && world.inCutscene()) h = v = 0;
}

bool objPlayer::ComputeCanMove() const {
  const Camera& camera = TheWorld().GetCamera();
  if (camera.width > 0 && camera.height > 0) {
    const Box box = BoundingBox();
    if (box.right < camera.Left() || box.left > camera.Right() || box.bottom < camera.Top() ||
        box.top > camera.Bottom()) {
      return false;
    }
  }
  const PlayerWorld& world = ThePlayerWorld();
  if (world.holdsPlayer && world.holdsPlayer()) return false;
  if (world.inCutscene && world.inCutscene()) return false;
  if (freeze > 0 || enterPortal) return false;
  return !onMinecart;
}

void objPlayer::Walk() {
  const PlayerWorld& world = ThePlayerWorld();
  const bool dexterous = world.hasBuff && world.hasBuff(kBuffDexterous);
  const double accelNow = Buffed(dexterous, accel);
  const double fricNow = Buffed(dexterous, fric);
  double topNow = Buffed(dexterous, maxSpd);
  if (world.inGameRoom && world.floorAt && world.floorAt(x, y) == 2) topNow *= 1.15;
  WalkAxis(LogicalInput::Left, LogicalInput::Right, h, accelNow, fricNow, topNow);
  WalkAxis(LogicalInput::Up, LogicalInput::Down, v, accelNow, fricNow, topNow);

  // A pushed stick aims along itself rather than along the last direction walked.
  if (!PointerMode() && world.devices) {
    const int pad = GameInput().gamepadIndex;
    const double stickX = world.devices->PadAxis(pad, pad::kLeftStickX);
    const double stickY = world.devices->PadAxis(pad, pad::kLeftStickY);
    if (std::abs(stickX) > kAimDeadZone || std::abs(stickY) > kAimDeadZone) {
      const double direction = PointDirection(0, 0, stickX, stickY);
      hitScanX = x + LengthDirX(16, direction);
      hitScanY = y + LengthDirY(16, direction);
    }
  }
}

// One axis of walking: the negative input first (left, up), then the positive one.
void objPlayer::WalkAxis(LogicalInput negative, LogicalInput positive, double& speed, double accelNow,
                         double fricNow, double topNow) {
  const bool horizontal = negative == LogicalInput::Left;
  for (const int sign : {-1, 1}) {
    const LogicalInput input = sign < 0 ? negative : positive;
    const LogicalInput opposite = sign < 0 ? positive : negative;
    if (!Down(input) || Down(opposite) || !canMove || dodgeCd > 0) continue;
    const double direction = horizontal ? (sign < 0 ? 180 : 0) : (sign < 0 ? 90 : 270);
    hitScanX = x + LengthDirX(16, direction);
    hitScanY = y + LengthDirY(16, direction);
    if (horizontal) {
      look = sign < 0 ? Look::Left : Look::Right;
      // A drawn bow or a firing rod keeps the player turned toward its aim.
      if (!PointerMode() && bowCharge <= 0 && !shootingThunder) facing = sign;
    } else {
      look = sign < 0 ? Look::Up : Look::Down;
    }
    if (Sign(speed) == -sign) speed = Approach(speed, 0, fricNow);
    speed = Approach(speed, sign * topNow, accelNow);
  }
}

void objPlayer::Dodge() {
  dodgeDir = -1;
  const int held = HeldItem();
  bool aiming = false;
  if (!PointerMode() && held != -4) {
    for (const Gear gear : {Gear::Bow, Gear::ThunderRod, Gear::IceRod, Gear::FireRod, Gear::NecroRod}) {
      aiming = aiming || gearCurrent[ToId(gear)] == held;
    }
  }
  if (dodgeCd > 0 || !canMove || bowCharge > 0 || aiming) {
    if (dodgeCd > 0) dodgeCd -= 1;
    return;
  }
  if (!PointerMode()) {
    const Vec2 stick = AimStick();
    if (std::abs(stick.x) > kDodgeDeadZone || std::abs(stick.y) > kDodgeDeadZone) {
      dodgeDir = PointDirection(0, 0, stick.x, stick.y);
    }
  }
  if (dodgeDir < 0 && InputCheckPressed(LogicalInput::Space)) {
    // Standing still, the roll goes almost straight ahead, a shade upward so that it hops.
    dodgeDir = (h != 0 || v != 0) ? PointDirection(0, 0, h, v) : (facing > 0 ? 2 : 182);
  }
  if (dodgeDir < 0) return;
  facing = (dodgeDir > 90 && dodgeDir < 270) ? -1 : 1;
  if (dodgeDir != 180 && dodgeDir != 90) dodgeY = 5;
  dodgeCd = kDodgeFrames;
  angle = facing * 360;
  xscale = scale * 0.75;
  yscale = scale * 1.25;
  invulFrames += kDodgeFrames;
  h = LengthDirX(maxSpd * 4, dodgeDir);
  v = LengthDirY(maxSpd * 4, dodgeDir);
  SoundPlay(sndDodgeRoll, {.pitch = CosmeticRange(0.85, 1.15)});
}

std::optional<double> objPlayer::HeldAim() const {
  if (PointerMode()) return AimDirection();
  // On a pad or a touch screen the aim stick turns the weapon while it is pushed and the attack is held.
  const Vec2 stick = AimStick();
  const bool pushed = std::abs(stick.x) > 0.25 || std::abs(stick.y) > 0.25;
  const bool attacking = Down(LogicalInput::X) || Down(LogicalInput::RT) || GameInput().singleAttackActive;
  if (pushed && attacking) return PointDirection(0, 0, stick.x, stick.y);
  return std::nullopt;
}

bool objPlayer::HoldsAimedWeapon() const {
  const int item = HeldItem();
  if (item == kNoItem) return false;
  for (const Gear line : {Gear::Bow, Gear::ThunderRod, Gear::IceRod, Gear::FireRod, Gear::NecroRod}) {
    if (item == WornGear(ToId(line))) return true;
  }
  return false;
}

objPlayer::HeldPose objPlayer::HeldItemPose() const {
  if (!HoldsAimedWeapon()) {
    // Tools are held out on the facing side and swing through `toolSwing`; the base angle tips them
    // forward.
    const double base = facing > 0 ? 90 : -90;
    return {xscale * facing, yscale, angle + base + toolSwing};
  }
  // The bow is drawn facing right and a rod's tip up and to the right.
  const bool bow = HeldItem() == WornGear(ToId(Gear::Bow));
  if (const std::optional<double> aim = HeldAim()) return {xscale, yscale, angle + *aim - (bow ? 0 : 45)};
  return {xscale * facing, yscale, angle};
}

double objPlayer::AimDirection() const {
  if (PointerMode()) {
    const Vec2 pointer = PointerInRoom();
    return PointDirection(x, y, pointer.x, pointer.y);
  }
  const Vec2 stick = AimStick();
  return (stick.x == 0 && stick.y == 0) ? 0 : PointDirection(0, 0, stick.x, stick.y);
}

namespace {

// A rod is used: the attack waits twice the tool's time (less when dexterous), the figure squashes and
// stands, the rod swings, `energy` goes, and without the magic scepter the rod's charge `rod` loses
// `cost`.
void RodRecoil(objPlayer& player, int rod, double cost, double energy = 0.35) {
  const PlayerWorld& world = ThePlayerWorld();
  const bool dexterous = world.hasBuff && world.hasBuff(kBuffDexterous);
  player.atkCd = dexterous ? player.atkSpd * 2 / 1.8 : player.atkSpd * 2;
  player.xscale = 1.33;
  player.yscale = 0.66;
  player.h = player.v = 0;
  player.toolSwing = player.facing > 0 ? -120 : 140;
  player.EnergyDmg(energy);
  if (player.gearCurrent[ToId(Gear::MagicScepter)] == -4) player.rodCharge[rod] -= cost;
}

constexpr double kThunderReach = 192;

// The first thing of `kind` along the ray, walked a pixel at a time, and how far along it lies.
// A receptor holds a strike of the rod six times as long as anything else.
constexpr double kThunderReceptorHold = 30;

bool IsReceptor(const Instance& thing) {
  const std::string_view name = thing.KindName();
  return name == "objReceptor" || name == "objReceptorBig";
}

// A shut electric barrier stops the ray as a wall does; one fully sunk lets it pass.
Instance* ShutBarrierAt(double x, double y) {
  const KindId barrier = FindKind("objElectricBarrier");
  if (!barrier) return nullptr;
  Instance* met = CollisionPoint(x, y, barrier, true, nullptr);
  return met && met->imageIndex < met->ImageNumber() - 1 ? met : nullptr;
}

Instance* FirstOnRay(const Instance& from, double direction, KindId kind, double& distance) {
  for (int step = 1; step <= kThunderReach; ++step) {
    const double px = from.x + LengthDirX(step, direction);
    const double py = from.y + LengthDirY(step, direction);
    Instance* hit = CollisionPoint(px, py, kind, true, &from);
    if (!hit) hit = ShutBarrierAt(px, py);
    if (hit) {
      distance = step;
      return hit;
    }
  }
  distance = kThunderReach;
  return nullptr;
}

}  // namespace

// The thunder rod's beam: each frame it is held it drains a little energy and a frame of charge, and
// burns whatever the ray meets first, an enemy winning a tie with a world object.
void objPlayer::FireThunder() {
  energy -= energyMax / 5000;
  if (gearCurrent[ToId(Gear::MagicScepter)] == -4) {
    rodCharge[0] -= 1;
    if (rodCharge[0] <= 0) thunderRodCooldown = 240;
  }
  shootingThunder = true;
  // The beam's crackle starts once a hold.
  if (!playedThunderRodSound) SoundPlay(sndWatcherLaser, {.pitch = CosmeticRange(1, 1.2)});
  playedThunderRodSound = true;
  const bool storm = gearCurrent[ToId(Gear::ThunderRod)] == ToId(Item::StormRod);
  const int rays = storm ? 3 : 1;
  const double aim = AimDirection();
  const KindId wall = ThePlayerWorld().inGameRoom ? KindOf<parObject>() : KindOf<parSolid>();
  for (int ray = 0; ray < rays; ++ray) {
    const double direction = aim + (storm ? ray * 15 - 15 : 0);
    double objectDistance = 0;
    double enemyDistance = 0;
    Instance* object = FirstOnRay(*this, direction, wall, objectDistance);
    Instance* enemy = FirstOnRay(*this, direction, KindOf<parEnemy>(), enemyDistance);
    Instance* target = object;
    double length = object ? objectDistance : kThunderReach;
    if (enemy && (!object || enemyDistance <= objectDistance)) {
      target = enemy;
      length = enemyDistance;
    }
    thunderRodEnds[ray] = {x + LengthDirX(length, direction), y + LengthDirY(length, direction)};
    auto* thing = dynamic_cast<GameObject*>(target);
    if (!thing) continue;
    // A cracked wall gives way to the ray and shows the secret behind it.
    if (target->KindName() == "objBreakableWall") {
      BreakSecretWall(*target);
      continue;
    }
    if (IsReceptor(*target)) {
      thing->hitByWatcher = kThunderReceptorHold;
    } else if (target->Is<parEnemy>()) {
      // Bosses take half; the tomb's own creatures are weak to lightning, all but its spirit.
      thing->hp -= target->Is<parBoss>() ? 0.15 : 0.3;
      if (CurrentRoomName() == "rmAncientTomb" && target->KindName() != "objThunderSpiritBoss")
        thing->hp -= 0.2;
      thing->hitByWatcher = 5;
    } else if (target->Is<parStructure>()) {
      thing->hitByWatcher = 5;
    } else if (target->Is<parObject>() && !target->Is<parSpecialObject>() &&
               !dynamic_cast<parGiantBeet*>(target)) {
      thing->hp -= 0.1;
      thing->hitByWatcher = 5;
    }
  }
}

// The ice rod: a bolt of ice toward the aim that freezes what it strikes, for 90 frames of the rod's
// charge; the blizzard rod throws six more in a fan.
void objPlayer::FireIceRod() {
  RodRecoil(*this, kIceRodCharge, 90);
  const double aim = AimDirection();
  const bool blizzard = gearCurrent[ToId(Gear::IceRod)] == ToId(Item::BlizzardRod);
  const auto bolt = [&](double direction) {
    Ref<objIceBolt> made = Create<objIceBolt>(x, y, depth - 1);
    if (!made) return;
    made->owner = Ref<Instance>(*this);
    made->boltDirection = direction;
    if (blizzard) {
      made->boltSpeed = RandomRange(5, 7);
      made->maxScale = 1.3;
    }
    if (objNetManager* manager = NetManager())
      manager->addSyncArrows_IceBolt(*made, made->boltSpeed, made->maxScale);
  };
  bolt(aim);
  if (blizzard) {
    for (const double turn : {-30.0, -20.0, -15.0, 15.0, 20.0, 30.0}) bolt(aim + turn);
  }
  SoundPlay(sndIceBolt, {.pitch = CosmeticRange(1, 1.2)});
}

void objPlayer::KeepRods() {
  if (!shootingThunder) {
    if (thunderRodCooldown > 0) thunderRodCooldown -= 1;
    if (rodCharge[0] < maxRodCharge) rodCharge[0] += 1;
  }
  for (int rod = 1; rod < 4; ++rod) {
    if (rodCharge[rod] < maxRodCharge) rodCharge[rod] += 1;
  }
}

void objPlayer::Attack() {
  if (atkCd > 0) atkCd -= 1;
  shootingThunder = false;
  const bool attackHeld =
      Down(LogicalInput::X) || (!PointerMode() && Down(LogicalInput::RT)) || GameInput().singleAttackActive;
  const int held = HeldItem();
  const bool bowHeld = held >= 0 && held == WornGear(ToId(Gear::Bow));
  const bool attackReleased =
      InputCheckReleased(LogicalInput::X) || (!PointerMode() && InputCheckReleased(LogicalInput::RT));
  if (bowHeld && bowCharge >= kBowReady && attackReleased) LooseBow();
  if (!attackHeld || !canMove || atkCd > 0 || toolbar.empty()) {
    bowCharge = 0;
    playedThunderRodSound = false;
    return;
  }
  if (bowHeld) {
    DrawBow();
    return;
  }
  if (held == gearCurrent[ToId(Gear::ThunderRod)]) {
    if (rodCharge[0] > 0 && thunderRodCooldown <= 0) FireThunder();
    return;
  }
  if (held == gearCurrent[ToId(Gear::IceRod)]) {
    if (rodCharge[kIceRodCharge] > 0) FireIceRod();
    return;
  }
  if (held == gearCurrent[ToId(Gear::FireRod)]) {
    if (rodCharge[kFireRodCharge] > 0) ShootFireRod();
    return;
  }
  if (held == gearCurrent[ToId(Gear::NecroRod)]) {
    RaiseSkeletons();
    return;
  }
  for (const Gear weapon : {Gear::Bow, Gear::ThunderRod, Gear::IceRod, Gear::FireRod, Gear::NecroRod}) {
    if (gearCurrent[ToId(weapon)] == held) return;
  }
  const PlayerWorld& world = ThePlayerWorld();
  const ItemRecord* record = world.registry ? ItemGet(*world.registry, held) : nullptr;
  const bool placeable =
      record && (record->subType == ItemSubType::Structure || record->subType == ItemSubType::Tile);
  const bool onCell = selectionData[1] == kSelFreeCell || selectionData[1] == kSelFloor;
  if (placeable && held != ToId(Item::Landfill) && !onCell) return;

  const bool dexterous = world.hasBuff && world.hasBuff(kBuffDexterous);
  atkCd = dexterous ? atkSpd / 1.8 : atkSpd;
  xscale = 1.33;
  yscale = 0.66;
  h = v = 0;
  const bool sword = gearCurrent[ToId(Gear::Sword)] == held;
  toolSwing = facing > 0 ? (sword ? -190 : -120) : (sword ? 210 : 140);
  UseItem(held);
}

void objPlayer::ShootFireRod() {
  RodRecoil(*this, kFireRodCharge, 180);
  const double aim = AimDirection();
  const bool meteor = gearCurrent[ToId(Gear::FireRod)] == ToId(Item::MeteorRod);
  const std::vector<double> turns = meteor ? std::vector<double>{0, 20, -20} : std::vector<double>{0};
  for (const double turn : turns) {
    const double direction = aim + turn;
    Ref<objFireball> ball =
        Create<objFireball>(x + LengthDirX(16, direction), y + LengthDirY(16, direction), depth - 1);
    if (!ball) continue;
    ball->owner = Ref<Instance>(*this);
    ball->fireDirection = direction;
    ball->maxScale = 0.8;
    ball->maxSpd = RandomRange(3.5, 6.5);
    ball->tiny = true;
    if (objNetManager* net = NetManager())
      net->addSyncArrows_FireBall(*ball, ball->maxSpd, ball->maxScale, true);
  }
}

namespace {

// Where a rod may raise a skeleton: open ground strictly inside the room, no world object on the spot
// and, for the rod's aimed point, none within `clearance` of it either.
bool SkeletonGround(double px, double py, double clearance) {
  const KindId object = KindOf<parObject>();
  if (px <= 0 || py <= 0 || px >= TheWorld().RoomWidth() || py >= TheWorld().RoomHeight()) return false;
  if (const Terrain* terrain = ThePlayerWorld().terrain; terrain && terrain->WaterCollision(px, py))
    return false;
  if (CollisionPoint(px, py, object, true, nullptr)) return false;
  return clearance <= 0 || !CollisionCircle(px, py, clearance, object, true, nullptr);
}

}  // namespace

// A full necro rod calls a skeleton up out of the ground ahead; the call itself may come only once in
// two minutes, and a use within them spends the charge and the energy and says how long is left. The
// partner in a session asks the host to raise it, since the host keeps the world's creatures.
void objPlayer::RaiseSkeletons() {
  const double aim = AimDirection();
  const double px = x + LengthDirX(kNecroRodReach, aim), py = y + LengthDirY(kNecroRodReach, aim);
  if (rodCharge[kNecroRodCharge] < maxRodCharge || !SkeletonGround(px, py, 6)) return;
  RodRecoil(*this, kNecroRodCharge, rodCharge[kNecroRodCharge], 0.75);
  if (checkNecroRodAndDeathRodCanUseTimer >= 0) {
    const int seconds = static_cast<int>(std::ceil(checkNecroRodAndDeathRodCanUseTimer / 60));
    DrawMessage(TextReplaceAll(Localize("cool_down_time"), "XXX", Format("{}", seconds)));
    return;
  }
  checkNecroRodAndDeathRodCanUseTimer = kNecroRodLock;
  const auto raise = [&](double at, double atY) {
    if (!isClient()) {
      SummonSkeleton(at, atY, depth + 1);
      return;
    }
    // The mark shows and sounds here at once; the skeleton comes from the host.
    Create<objSummonSkeleton>(at, atY, depth + 1);
    if (objNetManager* manager = NetManager()) manager->clientUseDeathRodCreateSkeleton(at, atY);
  };
  raise(px, py);
  if (gearCurrent[ToId(Gear::NecroRod)] != ToId(Item::DeathRod)) return;
  for (const Vec2 step : {Vec2{20, 0}, Vec2{-20, 0}, Vec2{0, 20}, Vec2{0, -20}}) {
    if (!SkeletonGround(px + step.x, py + step.y, 0)) continue;
    raise(px + step.x, py + step.y);
    return;
  }
}

// Letting go of a drawn bow: the player stops, squashes and looses along its aim; an arrow is spent
// unless the quiver is worn.
void objPlayer::LooseBow() {
  h = v = 0;
  xscale = 1.33;
  yscale = 0.66;
  LooseArrows(x, y, depth + 1, AimDirection());
  bowCharge = 0;
  if (WorldControl* control = TheWorldControl()) control->hitZoom = 0;
  if (WornGear(ToId(Gear::Quiver)) == kNoItem) RemoveItem(ToId(Item::Arrow), 1);
  SoundStop(sndBowDraw);
}

// Drawing the bow while the attack is held and there is an arrow to shoot: the camera leans in as the
// draw grows, a chime tells when it is ready, and a ping repeats while the full draw is held.
void objPlayer::DrawBow() {
  const bool quiver = WornGear(ToId(Gear::Quiver)) != kNoItem;
  if (!quiver && ItemCount(ToId(Item::Arrow), false) < 1) return;
  if (bowCharge > 0) {
    if (WorldControl* control = TheWorldControl()) control->hitZoom = std::clamp(bowCharge / 270, 0.0, 1.0);
    if (Down(LogicalInput::B)) {
      bowCharge = 0;
      SoundStop(sndBowDraw);
      return;
    }
  } else {
    SoundPlay(sndBowDraw);
  }
  if (bowCharge < kBowFull) {
    bowCharge += 1;
    if (bowCharge == kBowChime) SoundPlay(sndBowCharged);
    return;
  }
  if (--bowPing <= 0) {
    bowPing = 30;
    SoundPlay(sndBowCharged, {.pitch = 1.2});
  }
}

void objPlayer::Friction() {
  const bool rolling = dodgeCd > 0;
  if (rolling || Down(LogicalInput::Left) == Down(LogicalInput::Right)) h = Approach(h, 0, fric);
  if (rolling || Down(LogicalInput::Up) == Down(LogicalInput::Down)) v = Approach(v, 0, fric);
}

void objPlayer::SwitchTools() {
  const int count = static_cast<int>(toolbar.size());
  if (!canMove || count <= 1) return;
  World& world = TheWorld();
  const auto step = [&](int by) {
    toolSelected += by;
    world.RunUserEvent(*this, 0);
  };
  const Input* devices = ThePlayerWorld().devices;
  if (!PointerMode()) {
    if (InputCheckPressed(LogicalInput::LB)) {
      step(-1);
      GameInput().singleAttackActive = false;
    }
    if (InputCheckPressed(LogicalInput::RB)) {
      step(1);
      GameInput().singleAttackActive = false;
    }
  }
  if (!devices) return;
  if (devices->WheelUp()) step(-1);
  if (devices->WheelDown()) step(1);
  // The digit keys 1 to 9 and then 0 pick the first ten entries, on the top row and the keypad, each
  // only when the toolbar is that long.
  for (int slot = 0; slot < 10 && slot < count; ++slot) {
    const int digit = (slot + 1) % 10;
    if (devices->KeyPressed('0' + digit) || devices->KeyPressed(vk::kNumpad0 + digit)) {
      toolSelected = slot;
      world.RunUserEvent(*this, 0);
    }
  }
}

void objPlayer::FacePointer() {
  if (!PointerMode() || !canMove) return;
  facing = PointerInRoom().x > x ? 1 : -1;
}

bool objPlayer::Stuck(double atX, double atY) const {
  if (PlaceMeeting(*this, atX, atY, KindOf<parSolid>())) return true;
  // The island's rock and sea lie only under the island; other rooms are walled by their solids.
  const Terrain* terrain = ThePlayerWorld().terrain;
  if (!terrain || CurrentRoomName() != "rmGame") return false;
  const Box box = BoundingBox();
  const Box moved{box.left + ToInt(atX - x), box.top + ToInt(atY - y), box.right + ToInt(atX - x),
                  box.bottom + ToInt(atY - y)};
  return terrain->TileCollision(atX, atY, moved, false);
}

// Rings of 5, 10, 15 ... pixels, eight directions on each, until a spot is free of rock and sea; past
// 10,000 probes the player stays put.
void objPlayer::SoftLockRescue() {
  const PlayerWorld& world = ThePlayerWorld();
  if (!softLockProtection || (world.savePending && world.savePending()) || !world.inMainZone) return;
  softLockProtection = false;
  if (!Stuck(x, y)) return;
  const double roomWidth = TheWorld().RoomWidth();
  const double roomHeight = TheWorld().RoomHeight();
  constexpr int kProbeLimit = 10000;
  for (int probe = 0; probe < kProbeLimit; ++probe) {
    const int ring = probe / 8 + 1;
    const double radius = 5.0 * ring;
    const double direction = 45.0 * (probe % 8);
    const double probeX = Clamp(x + LengthDirX(radius, direction), 0, roomWidth);
    const double probeY = Clamp(y + LengthDirY(radius, direction), 0, roomHeight);
    if (!Stuck(probeX, probeY)) {
      x = probeX;
      y = probeY;
      return;
    }
  }
}

// --- End step ----------------------------------------------------------------------------------------

void objPlayer::OnEndStep() {
  if (hp <= 0) {
    visible = false;
    return;
  }
  visible = true;
  BuffCountdown(*this);
  KeepRods();
  toolSwing = Approach(toolSwing, 0, 8);
  toolBounce = std::min(toolBounce + 1, 100.0);
  if (toolFlash > 0) toolFlash -= 1;
  KeepLookPulses();

  if (invulFrames > 0) invulFrames -= 1;
  KeepLevels();
  // Running dry costs a heart and refills half the bar.
  if (energy <= 0 && hp > 0) {
    energy = 6;
    eat = energyMax / 2;
    // A heart lost like any other: flash, shake and sound, refused while invulnerable, never dodged.
    DmgPlayer(1, true);
  }
  hp = std::min(hp, hpMax);
  CosmeticUpkeep(*this);
  BuffEffects();
  DeriveValues();
  KeepVitals();
  TiredRemark(kTiredChancePerFrame);
  HintRemarks();

  // The roll turns the body; the red blink of invulnerability only shows once it stands upright again.
  if (invulFrames > 0 && angle == 0) {
    alpha = Wave(0.35, 0.5, 0.25, 0, TheWorld().Frame() / 60.0);
    blend = colors::kRed;
  } else if (invulFrames <= 0) {
    alpha = Approach(alpha, 1, 0.1);
    blend = MergeColor(blend, colors::kWhite, 0.05);
  }

  parAlly::OnEndStep();

  if (freeze > 0) {
    freeze -= 1;
    imageSpeed = 0;
  } else {
    imageSpeed = kAnimationSpeed;
  }
  if (Instance* cart = onMinecart.Get()) {
    x = cart->x;
    y = cart->y - 2;
  }
  // A void portal draws the player in, spinning and shrinking, until the zone changes.
  if (Instance* portal = enterPortal.Get()) {
    portalAnim += 1;
    if (const double d = PointDistance(x, y, portal->x, portal->y); d > 0) {
      const double step = std::min(2.0, d);
      const double direction = PointDirection(x, y, portal->x, portal->y);
      x = x + LengthDirX(step, direction);
      y = y + LengthDirY(step, direction);
    }
    h = v = 0;
    angle = ElasticEaseOutShortcut(angle, 360, portalAnim, 90);
    xscale = ElasticEaseOutShortcut(xscale, 0, portalAnim, 300);
    yscale = ElasticEaseOutShortcut(yscale, 0, portalAnim, 300);
    depth = portal->depth - 1;
  } else if (enterPortal) {
    enterPortal = {};
  }
}

// The thunder buff throws lightning now and then at what stands near, the dragon's heart a fireball
// any way at all; the venomous buff poisons the world objects it brushes against, but never buildings.
void objPlayer::BuffEffects() {
  const PlayerWorld& world = ThePlayerWorld();
  if (!world.hasBuff) return;
  if (world.hasBuff(kBuffThunderbound) && Random(100) < kThunderBuffChance) {
    if (GameObject* target = ZapTargetNear(*this, kThunderBuffReach, true)) ZapAt(*this, *target);
  }
  if (world.hasBuff(kBuffDragonheart) && Random(100) < 1) {
    if (Ref<objFireball> fireball = Create<objFireball>(x, y)) {
      fireball->owner = Ref<Instance>(*this);
      fireball->fireDirection = Random(360);
    }
  }
  if (!world.hasBuff(kBuffVenomous)) return;
  std::vector<Instance*> near;
  CollisionCircleList(x, y, 16, KindOf<parObject>(), false, this, near);
  for (Instance* instance : near) {
    if (instance->Is<parStructure>() || instance->Is<parSpecialObject>()) continue;
    auto& object = static_cast<parObject&>(*instance);
    if (object.poison > 0) continue;
    object.poison = 120;
    SoundPlay(Choose({sndPoison1, sndPoison2}), {.pitch = CosmeticRange(0.85, 1.15)});
  }
}

// The held bomb's area drifts to the middle of the player's cell; the aura turns and the light breathes.
void objPlayer::KeepLookPulses() {
  bombStrength = Approach(bombStrength, 1, 0.005);
  bombX = Approach(bombX, std::floor(x / 16) * 16 + 8, 2);
  bombY = Approach(bombY, std::floor(y / 16) * 16 + 8, 2);
  lightScale = Wave(1, 1.25, 3, 0, TheWorld().Frame() / 60.0);
  auraColor = MergeColor(Color::FromNumber(65280), Color::FromNumber(65535), (lightScale - 1) / 0.25);
  auraAngle += 1;
  if (auraAngle > 360) auraAngle = 0;
}

void objPlayer::KeepLevels() {
  if (xpToGain > xp) xp += (xpToGain - xp) / 25;
  if (level >= levelMax) xp = xpCap;
  if (xp < xpCap - 1 || level >= levelMax) return;
  level += 1;
  skills += 1;
  ModEventFire("OnLevelUp", {{"level", double(level)}});
  // A boss's experience brings several levels in a row: the level pop-up still standing counts up.
  const std::string levelText = Localize("uiLevel") + " " + Format("{}", level);
  objXpPopUp* standing = levelPopUp.Get();
  const bool burst = standing && !standing->leaving;
  if (burst) {
    standing->Renew(levelText, x, y - kPopUpLift);
  } else {
    Ref<objXpPopUp> popUp = Create<objXpPopUp>(x, y - kPopUpLift, 0);
    popUp->txt = levelText;
    popUp->scale = objXpPopUp::kLevelScale;
    popUp->startAngle = Choose({-60.0, 60.0});
    levelPopUp = popUp;
  }
  const double carry = xpToGain - xp;
  xp = 0;
  xpToGain = carry;
  xpCap = NextXpCap(xpCap);
  SoundPlay(sndLevelUp);
  const PlayerWorld& world = ThePlayerWorld();
  if (world.hasBuff && world.hasBuff(kBuffWise)) {
    // Each heart refilled pops on the health bar.
    while (hp < hpMax) {
      HeartPop(hp);
      hp += 1;
    }
    hp = std::min(hp, hpMax);
    energy = energyMax;
  }
  LevelUpFlash(!burst);
}

void objPlayer::LevelUpFlash(bool flashScreen) {
  if (WorldControl* control = TheWorldControl()) {
    control->shake = Choose({-2.0, 2.0});
    control->hitZoom = -0.35;
    // The screen flashes once for a run of levels: flashed again on every one of a boss's levels, the
    // yellow never got to fade and lay over the whole screen (a dungeon boss left the room tinted).
    if (flashScreen) {
      control->overlayAlpha = 0.8;
      control->overlayColor = static_cast<int>(kLevelUpColour);
    }
  }
  // A ring of golden lights flying out, and a burst of golden dust round the player.
  if (Ref<objCircle> ring = CircleSpawn(x, y, depth - 1, 16)) {
    for (std::size_t i = 0; i < ring->ar.size(); ++i) {
      CircleRecord& light = ring->ar[i];
      light.direction = 22.5 * double(i);
      light.speed = RandomRange(1, 2);
      light.maxSize = RandomRange(16, 32);
      light.duration = RandomRange(400, 800);
      light.colorOne = Color::FromNumber(kLevelUpColour);
    }
  }
  if (Ref<objDust> burst = DustSpawn(x, y, depth - 1, 64)) {
    for (DustRecord& mote : burst->ar) {
      mote.color = Color::FromNumber(kLevelUpColour);
      mote.fade = RandomRange(0.005, 0.015);
      mote.speed = RandomRange(0.25, 1);
      mote.direction = Random(360);
      mote.targetScale = RandomRange(0.35, 1);
    }
  }
}

void objPlayer::DeriveValues() {
  const PlayerWorld& world = ThePlayerWorld();
  const auto buff = [&](int number) { return world.hasBuff && world.hasBuff(number); };
  const ItemRecord* held = world.registry ? ItemGet(*world.registry, HeldItem()) : nullptr;
  dmg = toolbar.empty() ? 0.1 : (held ? held->damage : 1);
  dmg += wrath + (buff(kBuffEnraged) ? 1 : 0) + (HasSkill(Skill::Combat) ? 1 : 0);
  coinGain = WalletFactor(gearCurrent[ToId(Gear::Wallet)]) + (buff(kBuffGreedy) ? 0.25 : 0) +
             (gearCurrent[ToId(Gear::TopHat)] != -4 ? 0.5 : 0);
  lightRadius = HasSkill(Skill::Optics) ? 1.0 : 0.5;
}

void objPlayer::KeepVitals() {
  energyDmg = std::min(Approach(energyDmg, energy, 0.1), energyMax);
  energy = std::min(energy, energyMax);
  if (eat > 0) {
    if (energy < eat) {
      energy += 0.25;
    } else {
      eat = 0;
    }
  }
  if (footStepSound > 0) footStepSound -= 1;
  if ((h != 0 || v != 0) && footStepSound <= 0) {
    energy -= energyMax / 1000;
    footStepSound = 15;
    SoundPlay(sndFootstep, {.pitch = CosmeticRange(0.9, 1.1)});
  }
}

void objPlayer::AddXpToGain(int amount) {
  xpToGain += amount;
  if (!GameOptions().xpPopups) return;
  Create<objXpPopUp>(x, y - kPopUpLift, 0)->txt = Format("+{}", amount);
}

bool objPlayer::Remark(const std::string& key) {
  if (talking) return false;
  Dialogue(*this, {Localize(key)});
  return true;
}

// Low on energy the player says, now and then, that it needs food; never under a menu, where the
// words would lie half hidden behind it.
void objPlayer::TiredRemark(double chance) {
  if (energy > kTiredShare * energyMax || talking || Random(100) > chance || IsMenuOpen()) return;
  Remark(Format("dialoguePlayer{}", 1 + IRandom(3)));
}

// The one-off hints of the end step: land to buy with the first coins, skill points piling up. Like
// the first menu's hint they wait for play: coins earned at a market are remarked on once it closes.
void objPlayer::HintRemarks() {
  if (IsMenuOpen()) return;
  const PlayerWorld& world = ThePlayerWorld();
  std::array<bool, 4>& hints = TheGame().hints;
  const int lands = world.landsOwned ? world.landsOwned() : 0;
  if (coins >= kBuyLandHintCoins && !talking && lands == 1 && !hints[kHintBuyLand] && !IsSingleIsland()) {
    hints[kHintBuyLand] = true;
    Remark("dialoguePlayer7");
  }
  if (level >= 3 && GetPlayerSkillPoints() >= 2 && !talking && !hints[kHintSkills] &&
      !TheWorld().Any(KindOf<objXpPopUp>())) {
    hints[kHintSkills] = true;
    Remark("dialoguePlayer10");
  }
}

void objPlayer::PlantedSeedHint() {
  std::array<bool, 4>& hints = TheGame().hints;
  if (hints[kHintWateredSoil] || talking) return;
  // The water shovel and every shovel after it till watered soil.
  if (gearCurrent[ToId(Gear::Shovel)] >= ToId(Item::WaterShovel)) return;
  hints[kHintWateredSoil] = true;
  Remark("dialoguePlayer5");
}

void objPlayer::FirstMenuHint() {
  std::array<bool, 4>& hints = TheGame().hints;
  if (hints[kHintFirstMenu]) return;
  // Said in play, never under a menu: the bag or a screen of the button bar may be open by then.
  if (talking || IsMenuOpen()) {
    SetAlarm(kFirstMenuHintAlarm, kFirstMenuHintFrames);
    return;
  }
  hints[kHintFirstMenu] = true;
  Remark("dialoguePlayer0");
}

void objPlayer::EnergyDmg(double cost) {
  const PlayerWorld& world = ThePlayerWorld();
  double charge = cost + 0.02 * (world.landsOwned ? world.landsOwned() : 0);
  if (world.inBossRoom && world.inBossRoom()) charge /= 2;
  if (world.hasBuff && world.hasBuff(kBuffDexterous)) charge /= 2;
  if (eat > 0) {
    eat -= charge;
  } else {
    energy -= charge;
    energyDmg += charge;
  }
  TiredRemark(kTiredChanceOnAction);
}

// --- Drawing -----------------------------------------------------------------------------------------

void objPlayer::OnDraw() {
  if (!visible) return;
  // A locomotive draws its own driver.
  if (const Instance* ridden = onMinecart.Get(); ridden && ridden->KindName() == "objLocomotive") return;
  DustEntityDraw(dustParticles);
  DrawToolCursors(*this);
  // The shadow stays on the ground under the hop of a roll.
  DrawSpriteExt(sprShadow, 0, x, y + 3 + dodgeY / 3 + floatY, xscale, yscale, 0, colors::kWhite, 0.5 * alpha);
  const double bodyY = y - dodgeY + floatY;
  DrawPlayerGlows(*this, bodyY);
  // The worn pieces round the body; the rainbow body tints the head with it and leaves the rest white.
  const bool rainbow = cosmetic[ToId(CosmeticType::Body)] == ToId(Cosmetic::Rainbow);
  const bool fireHead = cosmetic[ToId(CosmeticType::Head)] == ToId(Cosmetic::FireHead);
  Figure figure{.body = Sprite(),
                .frame = imageIndex,
                .back = {sprBackIdle, sprBackWalk},
                .wings = {sprWingsIdle, sprWingsWalk},
                .x = x,
                .y = bodyY,
                .xscale = xscale * facing,
                .yscale = yscale,
                .angle = angle,
                .bodyBlend = blend,
                .layerBlend = rainbow ? colors::kWhite : blend,
                .hatBlend = rainbow ? blend : colors::kWhite,
                .alpha = alpha};
  if (!fireHead) figure.hat = {sprHatIdle, sprHatWalk};
  DrawFigure(figure);
  DrawPlayerFrost(*this);
  if (flash > 0) {
    SetFlatColor(colors::kWhite);
    const BodyDrawing body = FacingBody(Sprite(), xscale * facing);
    DrawSpriteExt(body.sprite, imageIndex, x, bodyY, body.xscale, yscale, angle, colors::kWhite, flash / 5);
    SetFlatColor(std::nullopt);
  }
  if (shootingThunder) {
    // A cyan bolt from the rod's tip to where each ray stopped.
    const int rays = gearCurrent[ToId(Gear::ThunderRod)] == ToId(Item::StormRod) ? 3 : 1;
    for (int ray = 0; ray < rays; ++ray) {
      DrawLightning(*this, xprevious + 8 * facing, yprevious - 4 - dodgeY + floatY, thunderRodEnds[ray].x,
                    thunderRodEnds[ray].y, false, Color{0, 255, 255});
    }
    DrawReset();
  }
  const PlayerWorld& world = ThePlayerWorld();
  const ItemRecord* held = world.registry ? ItemGet(*world.registry, HeldItem()) : nullptr;
  if (!held || !held->sprite) return;
  // The bow and the rods point where they shoot: the bow's belly and a rod's tip turn toward the aim, on
  // either side, so a rod never points behind a player who faces left.
  const bool weapon = HoldsAimedWeapon();
  const bool bow = weapon && HeldItem() == WornGear(ToId(Gear::Bow));
  const bool rod = weapon && !bow;
  // After a switch the new item springs from a third of its size to full, flashing white.
  const double pop = ElasticEaseOutShortcut(1, 3, toolBounce, 60) / 3;
  const auto drawHeld = [&](double atX, double atY, double xs, double ys, double turn, double flashShare) {
    DrawSpriteExt(held->sprite, 0, atX, atY, xs * pop, ys * pop, turn, colors::kWhite, alpha);
    if (toolFlash <= 0) return;
    SetFlatColor(colors::kWhite);
    DrawSpriteExt(held->sprite, 0, atX, atY, xs * pop, ys * pop, turn, colors::kWhite,
                  toolFlash / flashShare);
    SetFlatColor(std::nullopt);
  };
  if (bow || rod) {
    const std::optional<double> aim = HeldAim();
    // On a pad the stick that aims the weapon also turns the player: a bow whenever it is pushed, a rod
    // while it fires along it.
    if (!PointerMode()) {
      const Vec2 stick = AimStick();
      const bool pushed = std::abs(stick.x) > kAimDeadZone || std::abs(stick.y) > kAimDeadZone;
      if ((bow && pushed) || (rod && aim)) facing = stick.x < 0 ? -1 : 1;
    }
    const double atX = xprevious + (bow ? 5 : 8) * facing;
    const double atY = yprevious - (bow ? 0 : 4) - dodgeY + floatY;
    const HeldPose pose = HeldItemPose();
    drawHeld(atX, atY, pose.xscale, pose.yscale, pose.angle, 30);
    DrawAimAids(*this, bow);
    return;
  }
  const HeldPose pose = HeldItemPose();
  drawHeld(xprevious - 5 * facing - 1.25 * toolSwing / 15, yprevious - 2 - dodgeY + floatY, pose.xscale,
           pose.yscale, pose.angle, 5);
}

void objPlayer::OnDrawEnd() {
  if (!visible || this != LocalPlayer()) return;
  DrawSoilCursor(*this);
  const double reach =
      (Sprite() ? GetSprite(Sprite()).height : 16) + 3 * std::sin(Clock().Milliseconds() / 300);
  const auto point = [&](int frame, double toX, double toY) {
    const double direction = PointDirection(x, y, toX, toY);
    DrawSpriteExt(sprArrowPointers, frame, x + LengthDirX(reach, direction), y + LengthDirY(reach, direction),
                  0.35, 0.35, direction, colors::kWhite, 1);
  };
  // The seeker's pointer to open water, on the island only.
  const std::optional<Vec2> water = Feats().waterproofLocation;
  if (TheGameConfig().switches.theSeeker != 0 && water && CurrentRoomName() == "rmGame" && !IsVoidZone())
    point(0, water->x, water->y);
  // The medallions' pointers: the merchant's to the nearest trader, the lunar one to the nearest fallen
  // star.
  const auto nearest = [&](bool worn, std::string_view kind) -> Instance* {
    const KindId id = worn ? FindKind(kind) : KindId{};
    return id ? InstanceNearest(x, y, id) : nullptr;
  };
  if (const Instance* trader = nearest(HasGearItem(ToId(Item::MerchantMedallion)), "objTrader"))
    point(1, trader->x, trader->y);
  if (const Instance* star = nearest(HasGearItem(ToId(Item::LunarMedallion)), "objStarfall"))
    point(2, star->x, star->y);
}

Holdings objPlayer::Carried() {
  return {items.inventory,     inventorySize, coins,  coinGain,  toolbar, items.toolbarGearWhitelist,
          items.toolbarLocked, toolSelected,  energy, energyMax, eat};
}

int objPlayer::WornGear(int category) const {
  if (category < 0 || category >= static_cast<int>(gearCurrent.size())) return kNoItem;
  return gearCurrent[category];
}

bool objPlayer::HasBuff(int buff) const {
  const PlayerWorld& world = ThePlayerWorld();
  if (!world.hasBuff) return buff >= 0 && buff<kBuffCount&& this->buff[buff]> 0;
  return world.hasBuff(buff);
}

void objPlayer::AnnounceBuff(int buff) {
  if (const PlayerWorld& world = ThePlayerWorld(); world.announceBuff) world.announceBuff(buff);
}

void objPlayer::OnToolSwitch() { TheWorld().RunUserEvent(*this, 0); }

void objPlayer::Wear(int category, int item) {
  if (category < 0) return;
  if (category >= static_cast<int>(gearCurrent.size())) gearCurrent.resize(category + 1, kNoItem);
  gearCurrent[category] = item;
  // A fairy aura just put on heals for the first time two minutes later.
  if (category == ToId(Gear::FairyAura) && item != kNoItem) SetAlarm(kFairyAlarm, kFirstFairyAuraFrames);
}

void objPlayer::OpenSpiritOrbScreen() {
  if (const PlayerWorld& world = ThePlayerWorld(); world.openSpiritOrbScreen) world.openSpiritOrbScreen();
}
