/*
 * Holds what the puzzles share: access to their saved progress, the chests of a solve, and the
 * feedback for blows and wrong answers. The chest makers all pass through MakesPuzzleRewards, so
 * callers may call them on both machines without making a chest twice. Puzzle returns a reference
 * into the game state, so writing to it changes the progress directly.
 */
#include "quests/puzzles/puzzle_state.h"

#include <cmath>

#include "assets/art/resources.h"
#include "assets/sound/effects.h"
#include "core/game_state.h"
#include "core/sound_throttle.h"
#include "engine/runtime/world.h"
#include "net/session/roles.h"
#include "objects/placed/parObject.h"
#include "player/objPlayer.h"
#include "player/progress_queries.h"
#include "quests/puzzles/objMirror.h"
#include "resources/objTreasureChest.h"
#include "ui/effects/objCircle.h"
#include "world/instance_registry.h"
#include "world/land_grid.h"
#include "world/world_control.h"

double& Puzzle(PuzzleSlot slot) { return TheGame().puzzle[static_cast<std::size_t>(slot)]; }

bool MakesPuzzleRewards() { return isNotConnect() || isHost(); }

// Pixel 200 lies in the land from 192 to 384 and gives 288. Flooring keeps this right below zero,
// where -10 gives -96.
double LandCentreOf(double pixel) { return std::floor(pixel / kLandSize) * kLandSize + kLandSize / 2.0; }

void PuzzleBigChest(double x, double y) {
  if (MakesPuzzleRewards()) Create<objTreasureChest>(x, y);
}

void PuzzleSealChest(double x, double y, Item seal) {
  if (!MakesPuzzleRewards()) return;
  if (Ref<objTreasureChest> chest = Create<objTreasureChest>(x, y)) {
    chest->SetSprite(sprTreasureChestBLue);
    chest->setReward = ToId(seal);
  }
}

void PuzzleSmallChest(double x, double y) {
  if (!MakesPuzzleRewards()) return;
  if (Ref<objTreasureChestSmall> chest = Create<objTreasureChestSmall>(x, y)) chest->spawnAnimation = false;
}

void PuzzleCornerChests(double x, double y) {
  for (const double dx : {-32.0, 32.0}) {
    for (const double dy : {-32.0, 32.0}) PuzzleSmallChest(x + dx, y + dy);
  }
}

void PuzzleFailFeedback() {
  SoundPlay(sndPushPillarFail);
  PadRumble(1, 1);
  CameraKick(1, -0.15, 0);
}

bool PuzzleBlow(parObject& piece) {
  // The feedback needs the piece still standing, so it comes before the piece is destroyed.
  PuzzleHitFeedback(piece);
  if (!HasGear(Item::Obliterator)) return false;
  DestroyInstance(piece);
  return true;
}

void PuzzleStopPlayer() {
  if (objPlayer* player = LocalPlayer()) {
    player->h = 0;
    player->v = 0;
  }
}

std::vector<GameObject*> PuzzlePieces(KindId kind) {
  std::vector<GameObject*> pieces;
  const int count = TrueInstanceNumber(kind);
  for (int i = 0; i < count; ++i) {
    // A lookup that finds nothing is left out, so callers get no null pointers.
    if (GameObject* piece = TrueInstanceFind(kind, i)) pieces.push_back(piece);
  }
  return pieces;
}
