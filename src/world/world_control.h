#pragma once

#include <string>

#include "engine/base/math.h"
#include "engine/runtime/instance.h"
#include "engine/runtime/ref.h"
#include "input/input_update.h"
#include "world/land_grid.h"

class Input;
class parEntity;

// The world controller: the one persistent instance that runs the game's frame in every room. Its
// begin step reads the inputs and runs one phase of the 20-phase scheduler, its step undoes what
// queries woke, its end step moves the camera, and its room start and end build the island room and
// empty the world's shared grids. Feedback code anywhere writes its shake, zoom punch and flash.
class WorldControl : public Instance {
 public:
  void OnCreate() override;
  void OnBeginStep() override;
  void OnStep() override;
  void OnEndStep() override;
  void OnAlarm(int index) override;
  // A pad lost or found switches the input method.
  void OnAsync(const AsyncEvent& event) override;
  void OnDrawBegin() override;
  void OnDraw() override;
  void OnPostDraw() override;
  void OnGui() override;
  void OnGuiEnd() override;
  void OnRoomStart() override;
  void OnRoomEnd() override;
  void OnUserEvent(int number) override;

  // Camera and feedback.
  double viewWidth = 0;
  double viewHeight = 0;
  double zoom = 1;
  double defaultZoomWidth = 0;
  double defaultZoomHeight = 0;
  double shake = 0;
  double hitZoom = 0;
  double overlayAlpha = 0;
  int overlayColor = 0xFFFFFF;
  bool cutscene = false;
  double cutsceneAlpha = 0;
  // The screen fades in from black after each room start.
  double fadeIn = 1;
  // The open-menu hint's opacity, shown in the first seconds on the island until the hint is given.
  double initTutorialAlpha = 0;
  // The frame of the burning head in the HUD's portrait, 0 to 9, running only on the island.
  double fireHeadAnim = 0;
  // How far the toolbar shows, 0 to 1: it fades out while a menu is open and back in after.
  double showXpUi = 0;

  // The opacity of the build grid over the room, eased toward a quarter while a building is being
  // placed and back to 0 after.
  double drawAlpha = 0;

  // The system phase to run next, 0 to 19; code that works once per 20 frames tests one value.
  int runSystemChecksTimer = 0;

  int currentDungeon = -4;
  bool unscarred = false;
  // Set at nightfall; the spawn rules read and clear it.
  bool nightBegin = false;
  bool sleeping = false;
  // Set once the player touches a no-save marker; from then on the natural spike traps remove
  // themselves.
  bool killSpikes = false;
  bool bBackToGameMap = false;

  std::string stringOpenMenu;
  std::string stringReward;

  // Runs the system phase `phase` alone, as the begin step does; for the scheduler's own callers.
  void RunSystemPhase(int phase);
  void SpeedRunClock();
  // The end step's camera: zoom, follow, snap, smoothing, the view rectangle, decay.
  void UpdateCamera();
  // Where the camera aims on the player's behalf: the player, leaning toward what it deals with.
  Vec2 CameraTarget(const parEntity& player) const;
  // The view stands on (px, py) at once, as the camera leaves it once it has come to rest there: the
  // camera's centre, the view and the rectangle that culling reads.
  void ViewOnto(double px, double py);
  // At a room's start the view stands on the player, so that the first culling passes see what stands
  // around them; the skill grid and the feats room aim at their own controllers instead.
  void ViewOntoPlayer();
  // The view of this size round the camera's centre, kept inside the room, and the culling rectangle.
  void PlaceView(double width, double height);
  void DrawOpenMenuHint() const;
  void EaseBuildGrid();
  void DrawBuildGrid() const;
  void DrawAreaCircles();

  // A view of the base size at this height, centred on the controller.
  void MakeView(double height);
  // The room's own start: the island is loaded or made here, other rooms get their banner and tune.
  void StartRoom();

  // The step's rules of the island room.
  static constexpr double kFirstRespawnFrames = 1800;
  static constexpr int kResourcesPerLand = 18;
  static constexpr int kSingleZoneResourceCap = 18 * 49;
  static constexpr double kStarfallTimeout = 270000;
  void RespawnResources();
  void ForceStarfall();
  // At most one lantern and one halo follow the player.
  template <class Follower>
  void KeepOneFollower();

  TILLWICK_FIELDS(WorldControl, Instance, viewWidth, viewHeight, zoom, defaultZoomWidth, defaultZoomHeight,
                  shake, hitZoom, overlayAlpha, overlayColor, cutscene, cutsceneAlpha, fadeIn,
                  initTutorialAlpha, fireHeadAnim, showXpUi, drawAlpha, runSystemChecksTimer, currentDungeon,
                  unscarred, nightBegin, sleeping, killSpikes, bBackToGameMap)
};

// The controller of the running game; nullptr before a game is set up.
WorldControl* TheWorldControl();
// The last step of setting up a game: any old controller goes and a fresh one stands at (0, 0). Its
// first room start is that of the next room entered.
Ref<WorldControl> WorldControlCreate();

// Spawns land (column, row) of the island for a purchase, with its objects, centred on (x, y): offline
// and on the host only. The water edges are worked out again for the whole island.
void SpawnOwnedLand(double x, double y, Biome biome);

// The devices the begin step reads; without them it skips the input update (tests of the scheduler).
void SetWorldInput(Input* devices);
// Those devices, for screens that read fingers the logical inputs do not carry; nullptr without them.
Input* WorldDevices();
// A short rumble of the pad, `left` and `right` the strengths of its two motors, which the world
// controller stops after `frames`; nothing while the keyboard and mouse are in use.
void PadRumble(double left, double right, int frames = 15);
// What the input update and the touch controls need to know of this frame's world: the player, the held
// tool, open menus, the side panel and whatever covers the screen.
InputFrameFacts WorldInputFacts();
// At the island room's start, the hidden switches of the settings file (none on the consoles): the
// beet feat for the monster switch, and with the rainbow switch every thing and creature but the player,
// the landmarks and the dungeon doors shimmers.
void ApplyHiddenSwitches();
