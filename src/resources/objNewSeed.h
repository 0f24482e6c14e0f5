#pragma once

#include "engine/base/asset_ids.h"
#include "engine/base/color.h"
#include "engine/runtime/instance.h"
#include "engine/runtime/kind.h"
#include "engine/runtime/ref.h"

class objExitButton;
class objBuildButton;

// The planting cursor: a one-cell square that the player moves over tilled soil to put a seed into it.
// It is white over a cell that takes a seed (soil, no object on it, no plant at its centre) and red
// elsewhere. Planting spends one seed, makes the seed's plant at a sprout and, while seeds are left,
// offers the next cell at once, so a row goes in without reopening the bag. While it is open the player
// stands still and the player menu stays shut.
class objNewSeed : public Instance {
 public:
  // The seed item, set by whoever made the cursor; -4 until then.
  int seed = -4;
  // What the seed grows into; none for a seed without a plant.
  KindId plant;
  // Fading out, after planting or cancelling.
  bool kill = false;
  // Frames since the last bounce, up to 100, and the bounce's scale.
  double anim = 0;
  double scale = 0;
  // Frames until a held direction moves the cursor again.
  double moveInputCd = 0;
  // Where the square is drawn: it slides after the cell.
  double drawX = 0;
  double drawY = 0;
  double alpha = 0;
  // The cell under the cursor takes the seed; the square is white then, red otherwise.
  bool valid = false;
  Color blend = colors::kWhite;
  // The preview of the grown plant; none for a seed without a row.
  SpriteId preview;
  double previewFrame = 0;

  void OnCreate() override;
  void OnBeginStep() override;
  void OnStep() override;
  void OnEndStep() override;
  void OnDraw() override;

  // Whether the cell whose top-left corner is (left, top) takes a seed.
  static bool CellTakesSeed(double left, double top);

  TILLWICK_FIELDS(objNewSeed, Instance, seed, kill, anim, scale, moveInputCd, drawX, drawY, alpha, valid)

 private:
  void MoveByInput();
  void Plant();
  Ref<objExitButton> exitButton_;
  Ref<objBuildButton> buildButton_;
};

// What a seed grows into and how its cursor shows it; an empty kind for an item that is no seed.
struct SeedPlant {
  KindId plant;
  SpriteId preview;
  double frame = 2;
};
SeedPlant SeedPlantOf(int seed);

// The use of every seed: shuts the player menu and opens the cursor one cell right of and below the
// player's cell. The cursor spends the seeds, so this counts nothing as used.
bool UseSeed(int item);
// True while a planting cursor is open: the player holds still.
bool SeedCursorOpen();

// Registers the seeds' use script in the item table.
void RegisterSeedUse();
