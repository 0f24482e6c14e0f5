#pragma once

#include <array>
#include <functional>
#include <optional>
#include <vector>

#include "engine/base/math.h"
#include "input/logical_input.h"
#include "inventory/holdings.h"
#include "objects/creatures/parAlly.h"
#include "objects/rewards.h"

class Input;
class ContentRegistry;
class Terrain;

// The local player character, the one creature the person at this device steers. It walks by the
// logical inputs with the creature motion of its parent, rolls out of harm's way, picks the thing
// under the pointer (or along its aim) within reach, uses the held tool on it, spends energy, earns
// experience and levels, and dies and comes back. It adds itself to the players on creation, so that
// PlayerFind(0) answers it everywhere, and receives the experience of everything it destroys.
class objXpPopUp;

class objPlayer : public parAlly, public XpReceiver, public ItemCarrier {
 public:
  // What the selection found; see selectionData.
  enum SelectionKind {
    kSelStructure = 0,
    kSelObject = 2,
    kSelCreature = 3,
    kSelWater = 4,
    kSelSoil = 5,
    kSelFreeCell = 6,
    kSelFloor = 7,
    kSelHerb = 8,
    kSelNothing = 9
  };
  // The four ways the islander can look; the art has a drawing for each.
  enum class Look { Down, Up, Right, Left };

  // Motion and state.
  bool canMove = true;
  double dodgeCd = 0;
  double dodgeDir = -1;
  double dodgeY = 0;
  double invulFrames = 0;
  double hitScanX = 0;
  double hitScanY = 0;
  // The search for free ground round a player made inside a rock or the sea runs once per player.
  bool softLockProtection = true;
  Look look = Look::Down;
  // The void portal drawing the player in, and the frames it has been doing so.
  Ref<Instance> enterPortal;
  double portalAnim = 0;

  // [0] the instance aimed at (its id, or -4 for none), [1] its kind. Rebuilt every step.
  std::array<int, 2> selectionData{-4, kSelNothing};

  // Tools.
  double atkCd = 0;
  // Frames the bow has been drawn, up to 90; a release from 30 on looses an arrow.
  double bowCharge = 0;
  double bowPing = 0;
  double toolSwing = 0;
  // Frames since the held item changed (it springs in over 60, resting from 100) and its white flash.
  double toolBounce = 100;
  double toolFlash = 0;
  int toolSelected = 0;
  // Item ids; the worn gear of the toolbar categories comes first.
  std::vector<int> toolbar;
  // The item worn in each gear category, -4 for none.
  std::vector<int> gearCurrent;
  double coinGain = 1;
  double wrath = 0;
  // The four rods' charges in frames, thunder, ice, fire and necro; the thunder rod's lock-out after
  // running dry.
  std::array<double, 4> rodCharge{180, 180, 180, 180};
  double thunderRodCooldown = 0;
  double maxRodCharge = 360;
  bool shootingThunder = false;
  bool playedThunderRodSound = false;
  // Where this frame's thunder rays end, for drawing.
  std::array<Vec2, 3> thunderRodEnds{};
  // Frames until the necro and death rods may raise a skeleton again; below 0 they may.
  double checkNecroRodAndDeathRodCanUseTimer = -1;

  // Vitals and progression.
  double energy = 72;
  double energyMax = 72;
  double energyDmg = 72;
  // A pending refill: while above 0, energy rises toward it.
  double eat = -1;
  double footStepSound = 0;
  double xpToGain = 0;
  double xpCap = 80;
  int level = 1;
  int levelMax = 65;
  int skills = 0;
  double coins = 0;
  // Frames left of each buff, and the opacity of its badge on the HUD.
  std::array<double, 21> buff{};
  std::array<double, 21> buffAlpha{};
  // The usable slots of the inventory, 16 to 40.
  int inventorySize = 16;
  // The worn cosmetics by type: head, body, back, wings.
  std::array<int, 4> cosmetic{0, 63, 82, 93};
  // Their front sprites, standing and walking, as the end step last read them; -4 for none.
  int sprIdle = -4;
  int sprWalk = -4;
  int sprHatIdle = -4;
  int sprHatWalk = -4;
  int sprBackIdle = -4;
  int sprBackWalk = -4;
  int sprWingsIdle = -4;
  int sprWingsWalk = -4;
  // The phase, 0 to 1, of the rainbow body's tint.
  double rainBuddy = 0;
  // Frames until a running buff next tints the body with its colour.
  double buffFlash = 0;
  // The turn, colour and opacity of the last glow drawn behind the body, which the partner's figure
  // of a two-player game draws its glows with.
  double glowRot = 0;
  Color glowColor = colors::kWhite;
  double glowAlpha = 0.35;
  // The fairy aura's ring: its colour and turn; and the slow pulse, 1 to 1.25, that tints it.
  Color auraColor = colors::kWhite;
  double auraAngle = 0;
  double lightScale = 1;
  // Where the crosshair of the bow and the rods points; it keeps its way while the stick rests.
  double crossDir = 0;
  // The blast area a held bomb shows: it drifts to the middle of the player's cell and grows surer.
  double bombX = 0;
  double bombY = 0;
  double bombStrength = 0;
  // The inventory grid and what the toolbar is derived from.
  CarriedItems items;

  void OnCreate() override;
  void OnCleanUp() override;
  void OnBeginStep() override;
  void OnStep() override;
  void OnEndStep() override;
  void OnDraw() override;
  // Over everything: the seeker's pointer toward the nearest open water.
  void OnDrawEnd() override;
  void OnUserEvent(int number) override;
  // The view stands on the player as a room starts.
  void OnRoomStart() override;

  // The item side of the player.
  Holdings Carried() override;
  int WornGear(int category) const override;
  bool HasBuff(int buff) const override;
  void AnnounceBuff(int buff) override;
  void OnToolSwitch() override;
  void Wear(int category, int item) override;
  void OpenSpiritOrbScreen() override;

  // The experience side of the player.
  bool TakesXp() const override { return level < levelMax; }
  // The worn book, the magic skill, worn glasses and the wise buff, each on the running amount.
  double XpFactor() const override;
  // Shows "+amount" over the player too, while experience pop-ups are on.
  void AddXpToGain(int amount) override;

  // The item held, -4 with an empty toolbar.
  int HeldItem() const;
  // The worn bow or a worn rod is in hand: it points where it shoots, and the partner draws it as that
  // item rather than as a held sprite.
  bool HoldsAimedWeapon() const;
  // How the held item is scaled and turned as it is drawn, before the spring of a switch.
  struct HeldPose {
    double xscale = 1;
    double yscale = 1;
    double angle = 0;
  };
  HeldPose HeldItemPose() const;
  // The action cost of a swing, dig or shot: the land surcharge, halved in a boss room and with the
  // dexterous buff, and taken from a pending refill before the energy itself.
  void EnergyDmg(double cost);
  // Puts a dead player back on its feet with one heart, where it fell.
  void Revive();
  // The fairy aura's gift: a heart and 24 energy (or 24 more to a pending refill).
  void FairyRegen();
  void OnAlarm(int index) override;
  // The first-menu remark waits this alarm out; the player menu arms it as it closes.
  static constexpr int kFirstMenuHintAlarm = 1;
  static constexpr int kFirstMenuHintFrames = 60;
  // A line of the player's own (a language key), never over one it is still saying. True when said.
  bool Remark(const std::string& key);
  // After a seed is planted, once a game: a player still digging dry soil hears that watered soil
  // grows crops faster.
  void PlantedSeedHint();

 private:
  void TiredRemark(double chance);
  void HintRemarks();
  void FirstMenuHint();

 public:
  // Whether the player may walk, roll, act, aim and switch tools this frame.
  bool ComputeCanMove() const;
  // The player stays at no hit points while dead: the death screen, not the end step, decides.
  bool DiesOfHitPoints() const override { return false; }

  TILLWICK_FIELDS(objPlayer, parAlly, canMove, dodgeCd, dodgeDir, dodgeY, invulFrames, hitScanX, hitScanY,
                  atkCd, bowCharge, toolSwing, toolSelected, toolbar, gearCurrent, coinGain, wrath, rodCharge,
                  thunderRodCooldown, maxRodCharge, shootingThunder, checkNecroRodAndDeathRodCanUseTimer,
                  playedThunderRodSound, energy, energyMax, energyDmg, eat, footStepSound, xpToGain, xpCap,
                  level, levelMax, skills, coins, inventorySize, buff, buffAlpha, selectionData, enterPortal,
                  portalAnim, cosmetic, sprIdle, sprWalk, sprHatIdle, sprHatWalk, sprBackIdle, sprBackWalk,
                  sprWingsIdle, sprWingsWalk, rainBuddy, buffFlash, auraAngle, lightScale, crossDir, bombX,
                  bombY, bombStrength, toolBounce, toolFlash)

 private:
  void Walk();
  void WalkAxis(LogicalInput negative, LogicalInput positive, double& speed, double accelNow, double fricNow,
                double topNow);
  void Dodge();
  void Attack();
  void LooseBow();
  void DrawBow();
  void FireThunder();
  void FireIceRod();
  // The fire rod's little fireball, or three from the meteor rod.
  void ShootFireRod();
  // The necro rod's skeleton at the point in front of the player, and the death rod's second beside it.
  void RaiseSkeletons();
  // Toward the pointer, or along the aim stick; 0 degrees while the stick rests.
  double AimDirection() const;
  // Where the held bow or rod points; nothing while it rests at the player's side.
  std::optional<double> HeldAim() const;
  void KeepRods();
  void Friction();
  void SwitchTools();
  void FacePointer();
  void KeepVitals();
  void KeepLevels();
  void KeepLookPulses();
  // The pop-up of the last level-up while it shows.
  Ref<objXpPopUp> levelPopUp;
  // The world's shake and dust of a level-up, and the screen's flash unless levels are coming in a run.
  void LevelUpFlash(bool flashScreen);
  void DeriveValues();
  void DeathCheck();
  void SoftLockRescue();
  bool Stuck(double atX, double atY) const;
  void BuffEffects();
};

// What the rest of the game tells the player about the world around it. The world loop, menus and
// save system fill these in; left empty they hold nothing back.
struct PlayerWorld {
  // The devices of this frame, for the pointer, the wheel, the digit keys and the sticks.
  const Input* devices = nullptr;
  // The content registry, for the held item's damage and the toolbar categories.
  const ContentRegistry* registry = nullptr;
  // True while something holds the player still: a menu, a placement ghost, a transition, a cutscene,
  // sleep, an invite dialog.
  std::function<bool()> holdsPlayer;
  // Owned lands, for the energy surcharge of every action.
  std::function<int()> landsOwned;
  // Whether the player stands in a dungeon's boss room.
  std::function<bool()> inBossRoom;
  // The buff test, by buff number.
  std::function<bool(int buff)> hasBuff;
  // The ground of the island room, for the water tests; none where there is no water.
  const Terrain* terrain = nullptr;
  // The built floor under a point: 0 none, 1 the railroad, 2 any other floor.
  std::function<int(double x, double y)> floorAt;
  // True in the island room, where floors speed the player up and can be selected.
  bool inGameRoom = true;
  // True in the main island zone, where a player stuck in a rock is moved out.
  bool inMainZone = true;
  // True while a save or load is still running: the stuck test waits for the world to be complete.
  std::function<bool()> savePending;
  // The items in the usable inventory slots, and adding to the inventory: the bottled fairy's rescue.
  std::function<int(int item)> usableCount;
  std::function<void(int item, int count)> gainItem;
  // The announcement of a new buff that a potion grants, and the screen where a spirit orb is spent.
  std::function<void(int buff)> announceBuff;
  std::function<void()> openSpiritOrbScreen;
  // A cutscene runs: the player stands still and takes no input until it ends.
  std::function<bool()> inCutscene;
  // Runs after a real death has been counted: the save, and closing what was open.
  std::function<void()> onDeath;
  // Deaths so far this game.
  int deathCount = 0;
};
PlayerWorld& ThePlayerWorld();

// The local player, or nullptr.
objPlayer* LocalPlayer();

// The pointer's place in the room: the GUI position mapped through the camera's view.
Vec2 PointerInRoom();

// The experience that completes the level after one of `cap`: 15 % more, taken up.
double NextXpCap(double cap);

// Buff numbers the player reads.
inline constexpr int kBuffThunderbound = 0;
inline constexpr int kBuffEnraged = 4;
inline constexpr int kBuffGreedy = 5;
inline constexpr int kBuffWise = 3;
inline constexpr int kBuffVenomous = 6;
inline constexpr int kBuffDragonheart = 7;
inline constexpr int kBuffDexterous = 16;
// The ice and fire rods' charges in `rodCharge`.
inline constexpr int kIceRodCharge = 1;
inline constexpr int kFireRodCharge = 2;
inline constexpr int kNecroRodCharge = 3;
// How far ahead the necro rod raises its skeleton, and how long it waits before it may again.
inline constexpr double kNecroRodReach = 72;
inline constexpr double kNecroRodLock = 7200;
