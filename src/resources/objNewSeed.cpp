/*
 * Runs the cursor that plants seeds cell by cell. UseSeed creates it and sets its seed afterwards,
 * so plant and preview are looked up in the begin step, not at creation. Each step moves the cell,
 * judges it, then plants or cancels, and the end step slides the drawn square after it. One cursor
 * plants at most one seed: planting starts its fade-out and, while seeds remain, creates a fresh
 * cursor for the same seed.
 */
#include "resources/objNewSeed.h"

#include <algorithm>
#include <cmath>

#include "assets/art/resources.h"
#include "assets/art/terrain.h"
#include "assets/art/ui.h"
#include "assets/sound/effects.h"
#include "content/use_script.h"
#include "core/easing.h"
#include "core/game_options.h"
#include "engine/audio/audio.h"
#include "engine/graphics/draw.h"
#include "engine/graphics/sprite.h"
#include "engine/input/input.h"
#include "engine/runtime/queries.h"
#include "engine/runtime/random.h"
#include "engine/runtime/world.h"
#include "input/logical_input.h"
#include "inventory/inventory.h"
#include "menus/objPlayerMenu.h"
#include "objects/placed/parHerb.h"
#include "objects/placed/parObject.h"
#include "platform/display_area.h"
#include "player/feats.h"
#include "player/objPlayer.h"
#include "resources/objBeet.h"
#include "resources/objBush.h"
#include "resources/objCotton.h"
#include "resources/objFlower.h"
#include "resources/objHotPepper.h"
#include "resources/objPumpkin.h"
#include "resources/objTreeSapling.h"
#include "resources/objWheat.h"
#include "ui/cell_cursor.h"
#include "ui/screen_buttons.h"
#include "world/current_lands.h"
#include "world/dirt.h"
#include "world/world_control.h"

TILLWICK_KIND(objNewSeed, {});

namespace {

constexpr double kCell = 16;
constexpr double kMaxAlpha = 0.5;
constexpr double kStepFrames = 6;
constexpr double kAttackLock = 15;
constexpr int kGreenThumbFeat = 37;
constexpr int kFarmerFeat = 38;
constexpr double kButtonTop = 150;
constexpr double kPlantReach = 2;
constexpr Color kRefused{255, 0, 0};

bool TouchPlay() { return GameOptions().inputMethod == InputMethod::Touch; }
bool MousePlay() { return GameOptions().inputMethod == InputMethod::KeyboardMouse; }

void PlayPitched(SoundId sound) { SoundPlay(sound, {.pitch = CosmeticRange(0.9, 1.1)}); }

// A press on one of the round screen buttons is meant for the button, not for the cell beneath it.
bool PointerOnButton() {
  const Input* devices = ThePlayerWorld().devices;
  if (!devices) return false;
  // Buttons are tested in screen coordinates, while the cell beneath is found from the pointer's
  // place in the room.
  const Vec2 at = devices->MouseGui();
  bool on = false;
  TheWorld().ForEach<ScreenButton>(
      [&](ScreenButton& button) { on = on || button.TapAreaContains(at.x, at.y); });
  return on;
}

}  // namespace

// Rows with two values keep the struct's default frame 2. The tree's frame 0 is only a start,
// which OnBeginStep replaces by biome.
SeedPlant SeedPlantOf(int seed) {
  switch (static_cast<Item>(seed)) {
    case Item::SeedTree: {
      // The sapling is shown as the tree it will be in the biome where the cursor opens.
      return {KindOf<objTreeSapling>(), sprTree, 0};
    }
    case Item::SeedCotton: return {KindOf<objCotton>(), sprCottonObject};
    case Item::SeedBeet: return {KindOf<objBeet>(), sprBeetObject};
    case Item::SeedWheat: return {KindOf<objWheat>(), sprWheatObject};
    case Item::SeedHotPepper: return {KindOf<objHotPepper>(), sprHotPepperObject};
    case Item::SeedPumpkin: return {KindOf<objPumpkin>(), sprPumpkinObject};
    case Item::SeedBerry: return {KindOf<objBush>(), sprBush};
    case Item::SeedFlower: return {KindOf<objFlower>(), sprFlower};
    default: return {};
  }
}

void objNewSeed::OnCreate() {
  // Both buttons keep clear of a cut-out at the right edge of the display.
  const double right = GuiWidth() - SafeInsetRightGui();
  exitButton_ = CreateExitButton(*this, right - 2 * GetSprite(sprExit).width - 10, kButtonTop);
  buildButton_ = CreateBuildButton(*this, right - 6 * GetSprite(sprBuild).width - 30, kButtonTop);
  // The press that used the seed must not plant at once as well.
  Status(LogicalInput::X)[0] = InputState::Idle;
  kill = false;
  plant = {};
  anim = 0;
  scale = 0;
  moveInputCd = 0;
  // The drawn square starts on its cell; left at zero it would slide in from the room's corner.
  drawX = x;
  drawY = y;
  alpha = 0;
  imageSpeed = 0;
}

void objNewSeed::OnBeginStep() {
  // A found preview ends the lookup. A seed without a row never gets one, so it is looked up again
  // each frame and OnDraw shows nothing.
  if (seed == -4 || preview) return;
  const SeedPlant row = SeedPlantOf(seed);
  plant = row.plant;
  preview = row.preview;
  previewFrame = row.frame;
  if (preview == sprTree) {
    const int biome = static_cast<int>(GetBiome(x + kCell / 2, y + kCell / 2));
    // A biome past the sprite's last frame falls back to frame 0.
    previewFrame = biome < GetSprite(sprTree).FrameCount() ? biome : 0;
  }
}

bool objNewSeed::CellTakesSeed(double left, double top) {
  // Every test is made around the cell's centre: for a corner at (32, 48) that is (40, 56).
  const double cx = left + kCell / 2, cy = top + kCell / 2;
  if (DirtAt(cx, cy) == kNoDirt) return false;
  if (CollisionPoint(cx, cy, KindOf<parObject>(), false, nullptr)) return false;
  // The circle of radius 2 also catches a herb that ends just short of the centre point.
  return !CollisionCircle(cx, cy, kPlantReach, KindOf<parHerb>(), false, nullptr);
}

void objNewSeed::OnStep() {
  if (!CellCursorFade(kill, alpha, kMaxAlpha, anim, scale)) {
    DestroyInstance(*this);
    return;
  }

  // The cell is judged where the cursor stands after this frame's move, so that a click that moves
  // it plants only where the cell takes a seed.
  MoveByInput();
  valid = CellTakesSeed(x, y);
  blend = valid ? colors::kWhite : kRefused;

  objBuildButton* build = buildButton_.Get();
  const bool buildPressed = build && build->pressed;
  objExitButton* exit = exitButton_.Get();
  const bool exitPressed = exit && exit->pressed;
  // In touch play only the build button plants, since a tap there just moves the cursor.
  const bool interact = !TouchPlay() && InteractPress() && !PointerOnButton();
  if (!kill && !exitPressed && (buildPressed || interact)) {
    // The press is used up whether or not the cell takes the seed.
    if (build) build->pressed = false;
    if (valid) {
      Plant();
    } else {
      // A refused cell costs no seed and leaves the cursor open; resetting anim starts the bounce
      // again.
      PlayPitched(sndCancel);
      anim = 0;
    }
  }
  // Exit wins over planting in the same frame, through the test above. A menu press in the frame
  // of a planting is ignored, because Plant has already set kill.
  if (!kill && (InputCheckPressed(LogicalInput::Menu) || exitPressed)) {
    if (exit) {
      exit->pressed = false;
      exit->kill = true;
    }
    kill = true;
    anim = 0;
    SoundPlay(sndCancel);
  }
  depth = -y - 4;
}

void objNewSeed::MoveByInput() {
  // The mouse places the cell outright: a pointer at (37, 50) gives (32, 48). Rounding down, not
  // towards zero, puts -3 in the cell at -16 instead of the one at 0.
  if (MousePlay()) {
    const Vec2 pointer = PointerInRoom();
    x = std::floor(pointer.x / kCell) * kCell;
    y = std::floor(pointer.y / kCell) * kCell;
    return;
  }
  const Input* devices = ThePlayerWorld().devices;
  if (devices && devices->TouchPressed(0) && !PointerOnButton()) {
    const Vec2 pointer = PointerInRoom();
    const double cellX = std::floor(pointer.x / kCell) * kCell;
    const double cellY = std::floor(pointer.y / kCell) * kCell;
    // A tap that changes the cell also restarts the six-frame wait, so a held direction does not
    // move the cursor on at once.
    if (cellX != x || cellY != y) moveInputCd = kStepFrames;
    x = cellX;
    y = cellY;
  }
  const Vec2 step = CellCursorStep(moveInputCd);
  x += step.x;
  y += step.y;
}

void objNewSeed::Plant() {
  kill = true;
  anim = 0;
  objPlayer* player = LocalPlayer();
  if (player) player->atkCd = kAttackLock;
  PlayPitched(sndPlantSeed);
  if (!FeatDone(kFarmerFeat)) FeatAdd(kFarmerFeat, 1);
  if (WorldControl* control = TheWorldControl()) control->shake = IRandom(1) == 0 ? -1 : 1;
  PadRumble(1, 1, 12);
  // The seed is spent before the count below, so planting the last one opens no further cursor.
  RemoveItem(seed, 1);
  const double cx = x + kCell / 2, cy = y + kCell / 2;
  if (plant) {
    if (auto* made = dynamic_cast<parHerb*>(TheWorld().Create(plant, cx, cy, double(depth)))) {
      // Set after creation, so that it replaces whatever frame the plant's own OnCreate chose.
      made->imageIndex = 0;
    }
    // Counted on irrigated soil whether or not the feat is already done.
    if (DirtIrrigatedCell(static_cast<int>(cx / kCell), static_cast<int>(cy / kCell)))
      Feats().progress[kGreenThumbFeat] += 1;
  }
  if (ItemCount(seed) > 0) {
    // With the mouse the next cursor snaps to the pointer on its first step anyway.
    Ref<objNewSeed> next = MousePlay() ? Create<objNewSeed>(cx, cy, depth) : Create<objNewSeed>(x, y, depth);
    // Creation cannot pass the seed, so it is set here, and the new cursor looks up its plant in
    // its own begin step.
    next->seed = seed;
  }
  if (player) player->PlantedSeedHint();
}

void objNewSeed::OnEndStep() {
  // A third of the way to the cell each frame, never past it.
  const auto slide = [](double from, double to) {
    // From 0 towards 16 the square goes to 5.33, then 8.89. Thirds alone would never arrive, so it
    // jumps to the cell once the step is under 0.01.
    const double step = (to - from) / 3;
    return std::abs(step) < 0.01 ? to : from + step;
  };
  drawX = slide(drawX, x);
  drawY = slide(drawY, y);
}

void objNewSeed::OnDraw() {
  // Without a preview there is no known plant to show, so the square stays hidden too.
  if (!preview) return;
  const objPlayer* player = LocalPlayer();
  // The frame follows the player's animation, which keeps the cursor moving in time with it;
  // without a player it rests on frame 0.
  const double frame = player ? double(player->imageIndex) : 0;
  SetColor(blend);
  SetAlpha(alpha / 2);
  DrawRectangle(drawX, drawY, drawX + kCell - 1, drawY + kCell - 1);
  SetColor(colors::kWhite);
  SetAlpha(1);
  const double cx = drawX + kCell / 2, cy = drawY + kCell / 2;
  DrawSpriteExt(sprCursor1x1, frame, cx, cy, 1, 1, 0, colors::kWhite, 1);
  DrawSpriteExt(preview, previewFrame, cx, cy, scale, scale, 0, blend, alpha);
}

bool UseSeed(int item) {
  ClosePlayerMenu();
  const objPlayer* player = LocalPlayer();
  if (!player) return false;
  // A player at (37, 50) stands in the cell at (32, 48), so the cursor opens at (48, 64).
  const double x = std::floor(player->x / kCell) * kCell + kCell;
  const double y = std::floor(player->y / kCell) * kCell + kCell;
  Ref<objNewSeed> cursor = Create<objNewSeed>(x, y, player->depth);
  cursor->seed = item;
  return false;
}

bool SeedCursorOpen() { return TheWorld().Any(KindOf<objNewSeed>()); }

void RegisterSeedUse() { SetUseScriptFunction(UseScript::Seed, UseSeed); }
