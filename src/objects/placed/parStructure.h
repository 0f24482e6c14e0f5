#pragma once

#include <array>
#include <optional>
#include <string_view>
#include <vector>

#include "content/item.h"
#include "content/item_ids.h"
#include "engine/base/asset_ids.h"
#include "input/logical_input.h"
#include "objects/placed/parObject.h"

// What the player builds. Creatures route around structures, so the path grid follows them in and out.
// A structure knows its row in the structure table, what was paid for it, its one crafting job, its
// nuclear upgrade with the fuel stored in it, and the production efficiency by which its job and
// machine timers advance. Demolishing it gives back what it cost, its fuel, its machinery and the
// materials of what was still queued.
class parStructure : public parObject {
 public:
  static constexpr int kFuelCellFrames = 3 * 60 * 60;

  // Its row in the structure table; every child or creator overwrites the default.
  int structure = 31;
  int type = 0;
  int facedir = 1;
  // The materials actually paid when it was built from the build menu; empty otherwise.
  std::vector<RecipeRow> myMaterials;

  // The crafting job: [0] the unit being made (kNoItem: no job), [1] units still to make, the current
  // one included, 0 while an endless job waits for materials.
  std::array<int, 2> crafting{kNoItem, 0};
  // The item chosen in the menu; differs from crafting[0] only for transmutation, which draws a gem.
  int craftingOriginal = kNoItem;
  bool infiniteCraft = false;
  // What one unit of the job was paid with, so that a cancel gives back exactly that even when the
  // recipe has changed since (the droid price rises with every droid). Empty after a load: today's
  // recipe stands in for it then.
  std::vector<RecipeRow> craftingPaid;
  // Progress of the current unit, in frames of crafting time.
  double craftingTimer = 0;
  double craftingTimerVisual = 0;
  // Not saved: looked up again by the first tick after a load.
  std::optional<double> craftingTime;
  // Frames left of a builder-scroll boost.
  double builderScroll = 0;
  // A droid may be set to work here, the machines and stations; the droid prompt offers it.
  bool assignDroid = false;
  // The droid working here, by its skin; kNoItem for none. 1 in `droidEfficiency` while one works.
  int assignedDroid = kNoItem;
  double droidEfficiency = 0;
  // The bob of the working droid's badge, and the droid prompt as the use prompt's (use_prompt.h).
  double droidFloat = 0;
  std::array<double, 11> droidPrompt{};
  bool playedDroidPromptSnd = false;
  double efficiency = 1;
  // Played when a unit is done; none for silent stations.
  SoundId craftSnd;
  // A blow's sounds, one of the pair at random each time, whoever strikes: children of wood or of a
  // material give their own pair, the rest sound the first rock knock.
  std::array<SoundId, 2> hitSounds{};
  // Asks the drawing for the double-output text, and the text's animation: it springs up and turns
  // upright for 100 frames while its colour pales toward white, then fades out.
  bool doubleItems = false;
  double doubleItemsTick = 0;
  double doubleItemsAlpha = 1;
  double doubleItemsScale = 0;
  double doubleItemsAngle = 0;
  Color doubleItemsColour = kDoubleItemsColour;
  static constexpr Color kDoubleItemsColour{0, 255, 255};

  bool isNuclear = false;
  int fuelCells = 0;
  // Frames left on the loaded cell; 0 before the first, -1 once it ran dry.
  double fuelTimer = 0;
  double fuelTimerMax = kFuelCellFrames;

  void OnCreate() override;
  void OnStep() override;
  void OnAlarm(int index) override;
  void OnPlaced() override;
  // Another bank exactly one bank's width away on either axis.
  bool BankBeside() const;
  void OnDestroy() override;
  void OnCleanUp() override;
  // The machine tick of a structure that works on its own, every 20 frames (object_process.h).
  virtual void OnMachineTick() {}
  // One of `hitSounds`, chosen at random.
  SoundId HitSound() const;
  // The player's blow as every structure takes it: the parent's hit, then one of its sounds through
  // the once-per-frame player.
  void HitAndKnock();

  // A job is set, whether or not it can advance now.
  bool HasJob() const { return crafting[0] != kNoItem; }
  // A job is set and has a unit to make.
  bool JobRuns() const { return HasJob() && crafting[1] != 0; }
  // The item whose recipe a job pays: the one chosen, or the one being made when none was.
  int JobItem() const { return craftingOriginal != kNoItem ? craftingOriginal : crafting[0]; }
  // The materials of the units still queued, the one in progress included; nothing without a job or
  // while an endless job waits.
  std::vector<RecipeRow> QueuedRefund() const;

  // The first free droid starts work here, or the one working here goes back to following the player.
  void AssignDroid();
  void ReleaseDroid();
  // A droid given back by a save or an old game; nothing for an id that names no droid.
  void TakeSavedDroid(double droid);

  TILLWICK_FIELDS(parStructure, parObject, structure, type, facedir, crafting, craftingOriginal,
                  infiniteCraft, craftingTimer, craftingTimerVisual, builderScroll, assignDroid,
                  assignedDroid, droidEfficiency, droidFloat, droidPrompt, playedDroidPromptSnd, efficiency,
                  doubleItems, doubleItemsTick, doubleItemsAlpha, doubleItemsScale, doubleItemsAngle,
                  isNuclear, fuelCells, fuelTimer, fuelTimerMax)

 private:
  void RefundCost();
  void DroidPromptStep();
};

// The hit points of a building as it goes up: `perDamage` times the player's damage, twice that with
// the architecture skill. Most buildings take ten.
double BuildingHitPoints(double perDamage = 10);

// Recomputes the production efficiency of every structure, after one is built or demolished.
void RecomputeStructureEfficiency();

// The count beside a station's or a bank's clock: "x" and the number in the dark-edged sprite font at
// 0.3 of its size, its top left at (x + 10.67, y + 8), as the world's small counts are drawn.
void DrawClockCount(double x, double y, std::string_view count, double alpha);

// What the droid prompt answers to: Y, or B with keyboard and mouse.
LogicalInput DroidPromptInput();
// The badge of the droid at work on it, and its use and droid prompts side by side.
void DrawStructureDroid(const parStructure& structure);
