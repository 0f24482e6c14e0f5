#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "app/drive/drive_script.h"
#include "engine/base/log.h"
#include "engine/base/math.h"
#include "engine/runtime/kind.h"
#include "engine/runtime/random.h"

class GameHost;
namespace script {
class Interpreter;
}
class DriveScriptHost;

class Instance;
class objPurchaseLand;
class objWatcher;
class uiManager;
class uiNode;

// The point of the instance that a player standing at (fromX, fromY) points at.
Vec2 AimPoint(const Instance& target, double fromX, double fromY);

// Plays a drive script against a running game: input goes in as the devices would send it, frames run
// one at a time, and expressions look at the world through the script language. The first command that
// fails prints its line and what was found; an error that the game logs while a command runs fails it
// too.
class DriveRunner {
 public:
  DriveRunner(GameHost& host, std::uint64_t seed, bool realtime, std::FILE* out, std::FILE* err);
  ~DriveRunner();

  // False once a command has failed; the failure is printed already.
  bool Run(const DriveCommand& command);
  // Whether the frames that follow are drawn in full, for a shot; the rest draw only what the game
  // keeps on its own surfaces, which is what the tool spends most of its time on otherwise.
  void DrawPictures(bool on) { drawPictures_ = on; }

 private:
  // The game's functions that mods call too, as far as the mod interface has them.
  void RegisterGameFunctions();
  bool RunCommand(const DriveCommand& command);
  bool Fail(const DriveCommand& command, const std::string& what);
  void Frames(int count);
  // The value of `code`, or the error that compiling or running it met.
  bool Evaluate(const DriveCommand& command, bool expression, std::string& text, bool& truthy);
  bool Key(const DriveCommand& command);
  // `hold ITEM`: picks the toolbar entry that holds the item as a player does, by its digit key (the
  // first ten) or the mouse wheel.
  bool Hold(const DriveCommand& command);
  bool Mouse(const DriveCommand& command);
  bool MouseOverMenu(const DriveCommand& command);
  bool PointAtRoom(const DriveCommand& command, double worldX, double worldY);
  bool PointAtLand(const DriveCommand& command, objPurchaseLand& marker);
  bool Pad(const DriveCommand& command);
  // `monkey FRAMES`: random input from the platform's own devices, a save now and then; every save
  // written is read back, and the last one is continued at the end.
  bool Monkey(const DriveCommand& command, int frames);
  void MonkeyPress(int code, bool pad);
  // The first finger down and up at a GUI point, then `frames` frames.
  void MonkeyTap(Vec2 at, int frames);
  // Lets go of every key, button, finger (of the `fingers` bits) and stick the monkey may hold.
  void MonkeyRelease(std::uint32_t fingers);
  bool MonkeyCheckSave(const DriveCommand& command, int slot);
  int MonkeySaves() const;
  // From wherever the game stands, through the start-up screens and the menus by their own input, into
  // a game: a new one in classic mode, or the saved `slot`.
  bool IntoGame(const DriveCommand& command, std::optional<int> slot);
  // Points at a GUI position, waits as a player would for the screen to notice, and clicks.
  void ClickGui(double x, double y);
  // Chooses a node of a menu as the player in hand does: clicks it, or with a pad brings the menu's
  // cursor onto it and presses the pad's interact button.
  void ChooseNode(uiManager& menu, const uiNode& node, Vec2 at);
  void SettleCamera();
  // `passing`: a waypoint on the way, where the keys stay held and the view is not waited for.
  bool WalkTo(const DriveCommand& command, double targetX, double targetY, double near, bool passing = false);
  // Holds the keys toward the point until the player stops getting nearer: up against a solid.
  void LeanInto(double targetX, double targetY);
  // Walks a way found on foot around solids and water: to the point, or beside `around` when given.
  bool WalkPath(const DriveCommand& command, double targetX, double targetY, const Box* around);
  // One step of a way, whose failure the way goes around.
  bool TryStep(const DriveCommand& command, double targetX, double targetY, double near, bool passing);
  // The same without printing a failure, for the bot, which then tries something else.
  bool TryWalk(const DriveCommand& command, double targetX, double targetY, const Box* around);
  // Walks up beside a solid thing to use it, clearing what grew in the way.
  bool WalkBeside(const DriveCommand& command, int id);
  // To a spot of the room, clearing what grew in the way as WalkBeside does.
  bool WalkToSpot(const DriveCommand& command, double x, double y);
  bool WalkClearing(const DriveCommand& command, int id, std::optional<Vec2> spot);
  // Squeezed into a gap finer than the bot's reading of the ground, the player steps each way in turn
  // until the way it needs opens; false when none does.
  bool StepOut(const std::function<bool()>& wayOpen);
  // Strikes at the thing with the held tool for a moment, pointing at it as it moves.
  void StrikeAt(int id);
  // Takes the toolbar entry that holds the item in hand, by its digit key or the wheel; false when the
  // toolbar lacks it or the player does not hold it after.
  bool TakeInHand(int item);
  // Puts away a reward pop-up that stands over the island, by Interact; false when none shows.
  bool DismissPopUp();
  // Steps away from where a foe in the air is coming down on the player, or aside from a shot flying
  // at it, until the harm has passed or the player stands clear; false when none is on its way.
  bool StepOutOfHarm();
  // A tired player eats the food in the bag that gives the most energy: true when it ate, false when
  // eating failed, none when it is not tired or the bag holds nothing to eat.
  std::optional<bool> EatWhenTired(const DriveCommand& command, std::set<int>& refusedFood);
  // A tired player eats what gives the most energy; a hurt one the food that mends the most hearts,
  // once all of its hearts count or the player is low: at half its hearts, or where one more blow as
  // heavy as `heaviestBlow` would fell it; false when it did not eat.
  bool MendInFight(const DriveCommand& command, std::set<int>& refusedFood, double heaviestBlow);
  // Steps straight toward the foe for a moment, stopping within reach (with `toMiddle`, under the
  // middle of its body) or when harm comes its way; false when the player did not get anywhere.
  bool CloseIn(int id, bool toMiddle = false);
  // The nearest living foe within a swing's reach that is not of the kind `spared` and stands on the
  // ground or in the air, or none.
  Instance* PestWithin(KindId spared);
  // The nearest living foe when it has come within `kThreatRadius` and the bot has not given up on it
  // (`passedOver`), or none.
  Instance* ThreatNear(const std::set<int>& passedOver);
  // Walks to the nearest ground on foot a step beyond the watcher's reach; false when there is none
  // or the walk failed.
  bool WalkOutOfReach(const DriveCommand& command, const objWatcher& eye);
  // Fights off the nearest living foe when it has come within `kThreatRadius`; false when none has.
  bool Defend(const DriveCommand& command, std::set<int>& passedOver);
  // Hemmed in by what grew: walks the way that only growth blocks, clearing it thing by thing, up
  // beside the box; false when even that way does not lead there.
  bool ClearWayTo(const DriveCommand& command, const Box& goal);
  // Works the thing with the held tool until it is gone; false when it still stands, or when
  // `breakOff` (a foe come near) ended the work first.
  bool WorkUntilGone(int id, const std::function<bool()>& breakOff = nullptr);
  // `gather KIND LIMIT EXPR`: works the nearest KIND with the held tool, fetches what falls, and goes on
  // to the next until EXPR holds.
  bool Gather(const DriveCommand& command);
  // `fight KIND LIMIT EXPR`: walks up to the nearest KIND that still lives, in the player's own chamber
  // first, and strikes at it with the held weapon, following it as it moves, until EXPR holds.
  bool Fight(const DriveCommand& command);
  // Walks to the nearest item lying within `radius` that has not been given up on; false when none.
  bool FetchGround(const DriveCommand& command, std::set<int>& passedOver, double radius);
  // `collect LIMIT EXPR`: picks up what lies about, waiting for more to fall, until EXPR holds.
  bool Collect(const DriveCommand& command);
  // `place`: moves the placement ghost over the nearest free ground around the player and builds there.
  bool Place(const DriveCommand& command);
  // Opens the bag, eats one of the item by its Use button and closes the menus again; false only when
  // the menus stay open.
  bool EatFromBag(const DriveCommand& command, int item);
  // `craft KIND max|N NODE`: walks to the nearest station KIND, uses it, picks the recipe node NODE, the
  // amount (Max, or N by the arrow) and crafts.
  bool Craft(const DriveCommand& command);
  // `close-menus`: Escape, as often as it takes, until no menu is open.
  bool CloseMenus(const DriveCommand& command);

  // The start-up screens cannot be skipped before a configuration file exists: they need about 600
  // frames, the menus a few hundred more.
  static constexpr int kNewGameFrames = 3000;
  static constexpr int kWalkFrames = 3600;
  static constexpr int kWalkStuckFrames = 120;
  // Ways found afresh around the cells a walk got stuck on, before it gives up.
  static constexpr int kWalkAttempts = 4;
  // A thing on the ground is followed while it rolls, this often, until the player is this near.
  static constexpr int kFollowAttempts = 4;
  static constexpr int kLeanFrames = 30;
  static constexpr double kFollowNear = 6;
  static constexpr double kNearEnough = 10;
  static constexpr int kSettleFrames = 120;
  // How long the bot works one thing before it passes it over.
  static constexpr int kWorkFrames = 900;
  // How long it waits for more to grow when nothing is left to work.
  static constexpr int kRegrowWaitFrames = 60;
  // How far from the player the bot looks for ground to build on, in pixels.
  static constexpr int kPlaceReach = 112;
  static constexpr double kBuildingGap = 24;
  // How long a click on free ground may take to build before the bot tries again.
  static constexpr int kBuildWaitFrames = 30;
  static constexpr double kFetchRadius = 200;
  // How far from the player a swing reaches what it works, a little short of the tool's own reach.
  static constexpr double kToolReach = 26;
  // How near a thing's box the player stands to use it, and how much growth the walk to it clears.
  static constexpr double kUseReach = 8;
  static constexpr int kClearAttempts = 6;
  static constexpr int kClearWayAttempts = 12;
  // How long one step out of a gap is held, and how many rounds of them a walk tries.
  static constexpr int kStepOutFrames = 12;
  static constexpr int kStepOutAttempts = 3;
  // How often the bot walks up to a station and uses it before the crafting screen must be open.
  static constexpr int kUseAttempts = 4;
  static constexpr int kPopUpLookFrames = 60;
  static constexpr int kFetchFrames = 60;
  static constexpr double kCollectRadius = 400;
  static constexpr int kCollectWaitFrames = 30;
  static constexpr int kMenuClosePresses = 5;
  // Below this, or below this share of the most energy it can hold, the bot eats before it works on.
  static constexpr double kTiredEnergy = 16;
  static constexpr double kTiredShare = 0.25;
  // The energy in food that the bot likes to carry: with less, it picks the berries it comes upon first.
  static constexpr double kFoodReserve = 40;
  static constexpr int kReviveWaitFrames = 30;
  // How near a foe comes before the bot turns on it, how long it fights one, and one strike's length.
  static constexpr double kThreatRadius = 96;
  static constexpr int kDefendFrames = 900;
  static constexpr int kStrikeFrames = 20;
  // The longest the bot holds a step away from a foe coming down before it looks again.
  static constexpr int kDodgeFrames = 40;
  // Steps aside in a row, with no walk up to the foe or spell of blows between them, before the fight
  // bot goes in through the harm instead.
  static constexpr int kDodgesBeforeGoingIn = 4;
  // In the last frames of the blink after a hit the bot already steps out of harm that is coming.
  static constexpr double kBlinkEndFrames = 20;
  // How near a foe is closed in on step by step, and how many frames one such stretch lasts.
  static constexpr double kCloseInRadius = 160;
  static constexpr int kCloseInFrames = 12;
  // A fighter at or below this many hearts eats whatever the meal mends.
  static constexpr double kDangerHearts = 3;
  static constexpr int kMenuCloseFrames = 30;
  void PushGuiPointer(double x, double y);

  GameHost& host_;
  bool realtime_;
  std::FILE* out_;
  std::FILE* err_;
  std::unique_ptr<DriveScriptHost> scriptHost_;
  std::unique_ptr<script::Interpreter> interpreter_;
  // The monkey's own dice, so that its input does not shift the game's random draws.
  RandomSource monkeyDice_;
  // The saves the monkey has seen written and read back.
  int monkeySaves_ = 0;
  int errorsLogged_ = 0;
  // While set, a failing step is not printed: the bot tries something else.
  bool quiet_ = false;
  // While set, a walk breaks off when it answers true (a fight's walk up to a foe, once harm comes);
  // `walkBroken_` tells that it did.
  std::function<bool()> walkBreak_;
  bool walkBroken_ = false;
  // The boss that `fight` is fighting, or -1: against it only the dash it aims at the player is
  // stepped off.
  int bossFought_ = -1;
  const Instance* BossFought() const;
  // Frames run since the script began.
  long long framesRun_ = 0;
  bool drawPictures_ = true;
  LogListener errorWatch_;
};
