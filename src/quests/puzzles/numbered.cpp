/*
 * Land puzzles whose progress lives in shared numbers reached through Puzzle(slot), while each
 * placed piece keeps only its own lit or struck state. A blow, a use or a burn tick changes one
 * piece, which then updates its puzzle's number itself, so no separate controller runs. When the
 * number reaches its goal, that same call drops the chests and plays the fanfare. Braziers count
 * what is lit, whereas mushrooms and bells compare each strike with a fixed order, using the
 * number as the position in it. The rainbow fills up and colours the mushroom ring, and the rune
 * hints hold no progress.
 */
#include "quests/puzzles/numbered.h"

#include <algorithm>
#include <cmath>

#include "assets/art/dungeons.h"
#include "assets/art/puzzles.h"
#include "assets/art/structures.h"
#include "assets/sound/effects.h"
#include "content/item_ids.h"
#include "core/easing.h"
#include "core/platform.h"
#include "core/sound_throttle.h"
#include "engine/audio/audio.h"
#include "engine/base/log.h"
#include "engine/graphics/draw.h"
#include "engine/runtime/kind.h"
#include "engine/runtime/queries.h"
#include "engine/runtime/random.h"
#include "engine/runtime/room.h"
#include "engine/runtime/world.h"
#include "input/logical_input.h"
#include "objects/creatures/parNPC.h"
#include "objects/placed/footprint.h"
#include "player/objPlayer.h"
#include "player/progress_queries.h"
#include "player/selection.h"
#include "quests/puzzles/puzzle_state.h"
#include "resources/resource_spawn.h"
#include "ui/effects/objCircle.h"
#include "ui/effects/objSmallWhiteCircle.h"
#include "world/current_lands.h"
#include "world/game_world.h"
#include "world/instance_registry.h"
#include "world/world_control.h"

TILLWICK_KIND(objSkullBrazier, {.parent = "parSpecialObject", .sprite = sprSkullBrazier, .solid = true});
TILLWICK_KIND(objFireTempleBrazier,
              {.parent = "parSpecialObject", .sprite = sprFireTempleBrazier, .solid = true});
TILLWICK_KIND(objMushroom, {.parent = "parHerb", .sprite = sprPuzzleMushroom});
TILLWICK_KIND(objRainbow, {.parent = "parSpecialObject", .sprite = sprRainbow});
TILLWICK_KIND(objBell, {.parent = "parSpecialObject", .sprite = sprBell, .solid = true});
TILLWICK_KIND(objRunicHint, {.parent = "parSpecialObject", .sprite = sprRuneHints, .depth = 0});

namespace {

constexpr int kSkullBraziers = 4;
constexpr int kRingSize = 6;
constexpr int kTuneLength = 11;
constexpr double kRainbowReach = 96;
constexpr double kHintSettles = 60;

// Colours with blue in the high byte, as the game stores them.
const Color kMushroomColours[kRingSize] = {Color::FromNumber(255),      Color::FromNumber(65535),
                                           Color::FromNumber(16711935), Color::FromNumber(16776960),
                                           Color::FromNumber(4235519),  Color::FromNumber(65280)};

// Gathers the pieces of kind T in the order PuzzlePieces gives them. That order matters to
// callers: the skull count stops at the first dark bowl, and the rainbow numbers mushrooms by it.
// The raw pointers are meant for use within the calling method, not for keeping.
template <class T>
std::vector<T*> All() {
  std::vector<T*> out;
  for (GameObject* piece : PuzzlePieces(KindOf<T>())) {
    if (auto* typed = dynamic_cast<T*>(piece)) out.push_back(typed);
  }
  return out;
}

// A blow of the demon pickaxe sets a bowl burning as it does any world object; the next status tick
// lights it.
constexpr double kDemonPickaxeBurn = 300;

// Only sets the burn; the lighting follows from OnBurnTick, which calls OnUse. A blow without the
// pickaxe therefore leaves the bowl as it was.
void DemonPickaxeHeat(GameObject& bowl) {
  if (HasGear(Item::DemonPickaxe)) bowl.burn = kDemonPickaxeBurn;
}

// The flame loops from its second frame: the first is the cold bowl.
void LoopFlame(GameObject& self) {
  if (self.imageSpeed > 0) self.imageIndex = 1;
}

}  // namespace

// Maps the count of right notes so far to the bell due next. Step 0 wants bell 3 and step 10 wants
// bell 1; outside 0 to 10 it gives 0, which matches no pitch counted from 1.
int BellWanted(int step) {
  static constexpr int kTune[kTuneLength] = {3, 1, 2, 3, 2, 2, 1, 2, 3, 2, 1};
  return step >= 0 && step < kTuneLength ? kTune[step] : 0;
}

// Gives the colour index due at this step. Out of range it returns -1 rather than 0, because 0 is
// a real colour and the first one wanted.
int MushroomWanted(int step) {
  static constexpr int kOrder[kRingSize] = {0, 4, 1, 5, 3, 2};
  return step >= 0 && step < kRingSize ? kOrder[step] : -1;
}

// --- Skull braziers ---------------------------------------------------------------------------------

void objSkullBrazier::OnCreate() {
  parSpecialObject::OnCreate();
  solved = false;
  usable = false;
  lightRadius = 0.5;
  imageSpeed = 0;
  imageIndex = 0;
}

// Brings back the flame alone: no sound, no recount and no chest, so restoring a lit bowl cannot
// pay out. A flame already running keeps its speed.
void objSkullBrazier::RestoreSolved(bool isSolved, int) {
  solved = isSolved;
  if (solved && imageSpeed == 0) imageSpeed = 1;
}

void objSkullBrazier::OnHit() {
  parSpecialObject::OnHit();
  if (HasGear(Item::Obliterator)) {
    // Leaves at once, so the sound and the burn below are not applied to a destroyed bowl.
    DestroyInstance(*this);
    return;
  }
  PlaySoundBalanced(Choose({sndHitRock1, sndHitRock2}));
  DemonPickaxeHeat(*this);
}

// Each tick takes 20 off the burn, so the pickaxe's 300 lasts 15 ticks if nothing else changes it.
// OnUse thus runs repeatedly on one bowl and has to tolerate that.
void objSkullBrazier::OnBurnTick() {
  burn -= 20;
  OnUse();
}

// Lights the bowl once, but recounts on every call until the puzzle is solved. The guard on the
// slot keeps later ticks from paying the chest again.
void objSkullBrazier::OnUse() {
  if (!solved) {
    solved = true;
    imageSpeed = 1;
    SoundPlay(sndLightTorch, {.pitch = CosmeticRange(0.9, 1.1)});
  }
  double& slot = Puzzle(PuzzleSlot::SkullBraziers);
  if (slot >= kSkullBraziers) return;
  int lit = 0;
  for (const objSkullBrazier* brazier : All<objSkullBrazier>()) {
    // Counts only the unbroken run of lit bowls from the front of the list: lit, dark, lit, lit
    // gives 1, not 3. The full four is still reached whatever order they are lit in.
    if (!brazier->solved) break;
    lit += 1;
  }
  slot = lit;
  if (lit < kSkullBraziers) return;
  SolveFanfare();
  PuzzleBigChest(LandCentreOf(x), LandCentreOf(y));
}

void objSkullBrazier::OnAnimationEnd() { LoopFlame(*this); }

// --- Fire temple braziers ---------------------------------------------------------------------------

void objFireTempleBrazier::OnCreate() {
  parSpecialObject::OnCreate();
  solved = false;
  usable = false;
  lightRadius = 0.5;
  imageSpeed = 0;
  imageIndex = 0;
  antiCull = true;
}

void objFireTempleBrazier::OnStep() {
  parSpecialObject::OnStep();
  if (!Exists()) return;
  // Once the puzzle's number is set, a brazier that is still dark lights itself without sound or
  // reward, including one created after the solve.
  if (Puzzle(PuzzleSlot::TempleBraziers) != 0 && !solved) {
    solved = true;
    imageSpeed = 1;
  }
}

void objFireTempleBrazier::OnHit() {
  parSpecialObject::OnHit();
  PlaySoundBalanced(Choose({sndHitRock1, sndHitRock2}));
  DemonPickaxeHeat(*this);
}

void objFireTempleBrazier::OnBurnTick() {
  burn -= 20;
  OnUse();
}

void objFireTempleBrazier::OnUse() {
  if (solved) return;
  solved = true;
  imageSpeed = 1;
  SoundPlay(sndLightTorch, {.pitch = CosmeticRange(0.9, 1.1)});
  for (const objFireTempleBrazier* brazier : All<objFireTempleBrazier>()) {
    // A single dark brazier ends the call, so only the one that completes the set goes on to the
    // reward.
    if (!brazier->solved) return;
  }
  double& slot = Puzzle(PuzzleSlot::TempleBraziers);
  if (slot != 0) return;
  // Marks the solve before the chests are placed; with the check above, this pays them once. Their
  // positions are fixed room coordinates, not relative to the brazier.
  slot = 1;
  for (const double cx : {320.0, 352.0, 384.0}) PuzzleSmallChest(cx, 536);
  SolveFanfare();
}

void objFireTempleBrazier::OnAnimationEnd() { LoopFlame(*this); }

void objFireTempleBrazier::OnDraw() {
  parSpecialObject::OnDraw();
  if (!solved) return;
  SetBlendMode(BlendMode::Add);
  // The offset is drawn anew on each call, up to a pixel either way on both axes, which makes the
  // glow flicker.
  DrawSpriteExt(sprGlow, 0, x + RandomRange(-1, 1), y - 14 + RandomRange(-1, 1), 0.3, 0.3, 0,
                Color{255, 160, 64}, 0.35);
  SetBlendMode(BlendMode::Normal);
}

// --- Mushrooms --------------------------------------------------------------------------------------

void objMushroom::OnCreate() {
  parHerb::OnCreate();
  noDrops = true;
  xp = 0;
  imageIndex = 0;
  facing = 1;
  // A provisional colour from the instance count. After removals it may repeat one in use, which
  // the rainbow's renumbering puts right.
  colorIndex = TrueInstanceNumber(KindOf<objMushroom>()) % kRingSize;
  effectActive = false;
}

Color objMushroom::Colour() const { return kMushroomColours[std::clamp(colorIndex, 0, kRingSize - 1)]; }

void objMushroom::OnBeginStep() {
  // A solved ring is gone for good.
  if (Puzzle(PuzzleSlot::MushroomRing) == kRingSize) DestroyInstance(*this, false);
}

void objMushroom::OnStep() {
  // Struck mushrooms never wilt: the ring only counts them.
  hp = hpMax;
  parHerb::OnStep();
  if (!Exists() || !effectActive || Random(100) >= 50) return;
  Ref<objSmallWhiteCircle> mote =
      SingleCircleSpawn(x + RandomRange(-5, 5), y - RandomRange(2, 10), depth - 1);
  if (!mote) return;
  mote->SetMotion(90 + RandomRange(-40, 40), RandomRange(0.2, 0.6));
  mote->colorOne = Colour();
  mote->maxScale = RandomRange(2, 4);
}

// A wrong strike does not reset the order at once; it lights the mushroom and leaves the number
// alone. Failure is judged only when the whole ring is lit. Striking 0, 1, 4, 5, 3, 2 advances on
// 0 and 4 only, so the sixth strike finds the number at 2 and clears everything. A mushroom may be
// struck again before that, and counts if it is then due.
void objMushroom::OnHit() {
  if (!visible) return;
  SoundPlay(sndHerbDestroyed, {.pitch = CosmeticRange(0.9, 1.1)});
  if (WorldControl* control = TheWorldControl()) control->shake = Choose({-0.2, 0.2});
  flash = 8;
  double& slot = Puzzle(PuzzleSlot::MushroomRing);
  if (slot >= 0 && slot < kRingSize && MushroomWanted(static_cast<int>(slot)) == colorIndex) slot += 1;
  if (objPlayer* player = LocalPlayer()) player->blend = Colour();
  effectActive = true;
  if (Ref<objCircle> ring = CircleSpawn(x, y - 6, depth - 1, 12)) {
    for (std::size_t i = 0; i < ring->ar.size(); ++i) {
      // Pieces leave 30 degrees apart, so twelve of them make a full circle.
      ring->ar[i].direction = 30.0 * static_cast<double>(i);
      ring->ar[i].speed = 1.5;
      ring->ar[i].colorOne = Colour();
    }
  }
  // Must come before the failure test: a perfect order also ends with all six lit, and would
  // otherwise be reset to 0.
  if (slot == kRingSize) {
    PuzzleBigChest(LandCentreOf(x), LandCentreOf(y) + 32);
    SolveFanfare();
    return;
  }
  const std::vector<objMushroom*> ring = All<objMushroom>();
  // With fewer than six mushrooms the ring can never fail, since the missing ones might still be
  // due.
  const bool allLit = ring.size() >= kRingSize &&
                      std::all_of(ring.begin(), ring.end(), [](auto* m) { return m->effectActive; });
  if (!allLit) return;
  LogDebug("Puzzle Failed");
  slot = 0;
  for (objMushroom* mushroom : ring) mushroom->effectActive = false;
}

void objMushroom::OnDraw() {
  const double drawY = y + floatY;
  const auto flat = [&](Color colour, double opacity, double dx, double dy) {
    SetFlatColor(colour);
    DrawSpriteExt(Sprite(), 0, x + dx, drawY + dy, facing, 1, 0, colors::kWhite, opacity);
    SetFlatColor(std::nullopt);
  };
  // A struck cap wears a white outline.
  if (effectActive) {
    for (const auto& [dx, dy] :
         {std::pair{-1.0, 0.0}, std::pair{1.0, 0.0}, std::pair{0.0, -1.0}, std::pair{0.0, 1.0}})
      flat(colors::kWhite, alpha, dx, dy);
  }
  // Frame 0 is the cap, tinted in the mushroom's colour; frame 1 the stalk and the ink over it.
  DrawSpriteExt(Sprite(), 0, x, drawY, facing, 1, 0, Colour(), alpha);
  DrawSpriteExt(Sprite(), 1, x, drawY, facing, 1, 0, colors::kWhite, alpha);
  if (flash > 0) flat(colors::kWhite, flash / 8, 0, 0);
}

// --- The rainbow ------------------------------------------------------------------------------------

void objRainbow::OnCreate() {
  parSpecialObject::OnCreate();
  selectionSize = 2;
  floats = true;
  imageSpeed = 1;
  checked = false;
}

// Runs its work once per rainbow, in its first end step: tops the ring up to six, then deals out
// the colours. Consoles skip both parts.
void objRainbow::OnEndStep() {
  if (checked) return;
  checked = true;
  // The consoles leave a ring as the land has it.
  if (IsConsole(GameInput().platform)) return;
  const KindId kind = KindOf<objMushroom>();
  int missing = kRingSize - TrueInstanceNumber(kind);
  if (missing > 0) {
    SpawnGround ground = CurrentSpawnGround();
    OccupancySnapshot snapshot = ResourceSnapshot(ground);
    // The cells whose centres lie inside the square 96 pixels round it, on both axes.
    const auto first = [](double from) {
      // Cell centres sit at 16 * n + 8, hence the 8 taken off before dividing. For x = 200 this
      // gives column 6 (centre 104) and `last` gives 18 (centre 296), exactly 96 pixels either
      // side.
      return static_cast<int>(std::ceil((from - kRainbowReach - 8) / 16));
    };
    const auto last = [](double from) {
      return static_cast<int>(std::floor((from + kRainbowReach - 8) / 16));
    };
    const int left = first(x), right = last(x);
    const int top = first(y), bottom = last(y);
    // The cap of 200 tries keeps crowded or flooded ground from looping forever; the ring may then
    // stay short.
    for (int attempt = 0; attempt < 200 && missing > 0; ++attempt) {
      const int column = static_cast<int>(IRandomRange(left, right));
      const int row = static_cast<int>(IRandomRange(top, bottom));
      if (!snapshot.cells.Contains(column, row) || snapshot.cells.Get(column, row) != kSnapshotFree) continue;
      const double px = column * 16.0 + 8;
      const double py = row * 16.0 + 8;
      if (ground.water && ground.water(px, py)) continue;
      if (!Create<objMushroom>(px, py)) continue;
      // The snapshot does not see the new mushroom by itself, so its cell is blocked by hand to
      // keep the next one off it.
      snapshot.cells.Set(column, row, kSnapshotBlocked);
      missing -= 1;
    }
  }
  int index = 0;
  // Numbers the ring afresh, so six mushrooms hold each of the colours 0 to 5 exactly once, as the
  // striking order needs. A seventh would repeat 0.
  for (objMushroom* mushroom : All<objMushroom>()) mushroom->colorIndex = index++ % kRingSize;
}

void objRainbow::OnDraw() {
  // The empty bottle fills with the rainbow: the cursor shows it can be scooped.
  const objPlayer* player = LocalPlayer();
  if (player && player->HeldItem() == ToId(Item::Bottle) && GetSelectionData(0) == Id())
    DrawSpriteExt(FootprintCursor(2), player->imageIndex, x, y + floatY, 1, 1, 0, colors::kWhite, 1);
  DrawSpriteExt(Sprite(), imageIndex, x, y + floatY, 1, 1, 0, colors::kWhite, 0.85 * alpha);
}

// --- Bells ------------------------------------------------------------------------------------------

void objBell::OnCreate() {
  parSpecialObject::OnCreate();
  usable = true;
  selectionSize = 2;
  imageSpeed = 0;
  // The bell's number is the instance count at its creation, so the order of creation decides
  // which note it plays. The tune asks only for 1 to 3; the picture is clamped to its three
  // frames.
  pitch = TrueInstanceNumber(KindOf<objBell>());
  imageIndex = std::clamp(pitch - 1, 0, 2);
}

void objBell::OnUse() {
  PuzzleStopPlayer();
  SoundPlay(sndBell, {.pitch = 1 + pitch / 6.0});
  animTime = 0;
  flash = 8;
  double& slot = Puzzle(PuzzleSlot::Bells);
  // A wrong bell drops the count to 0 and is not itself taken as a new start: after 3, 1 a second
  // 3 resets, and the tune must begin again with another 3.
  if (slot <= kTuneLength - 1) slot = BellWanted(static_cast<int>(slot)) == pitch ? slot + 1 : 0;
  if (slot != kTuneLength) return;
  // Steps past the goal to 12, where neither test matches any more, so the bells still ring but
  // the chest is not paid twice.
  slot = kTuneLength + 1;
  PuzzleBigChest(LandCentreOf(x), LandCentreOf(y) + 16);
  SolveFanfare();
}

void objBell::OnHit() { PuzzleBlow(*this); }

// --- Rune hints -------------------------------------------------------------------------------------

void objRunicHint::OnCreate() {
  parSpecialObject::OnCreate();
  noDrops = true;
  imageSpeed = 0;
  depth = 0;
  switch (GetBiome(x, y)) {
    case Biome::Snow: imageIndex = 0; break;
    case Biome::Graveyard: imageIndex = 1; break;
    case Biome::Desert: imageIndex = 2; break;
    case Biome::Volcano: imageIndex = 3; break;
    default: imageIndex = 0; break;
  }
  SetAlarm(0, kHintSettles);
}

void objRunicHint::OnStep() {
  parSpecialObject::OnStep();
  if (!Exists()) return;
  // Set again after the parent's step, so whatever depth that step leaves does not last.
  depth = 0;
  // Waits out the 60 frame alarm before testing for water, and tests only in the room rmGame. From
  // then on the test runs every step, so a hint also goes if water later covers its spot.
  if (Alarm(0) > 0 || CurrentRoomName() != "rmGame") return;
  if (TheGameWorld().terrain.WaterCollision(x, y)) DestroyInstance(*this, false);
}

void objRunicHint::OnHit() {
  if (HasGear(Item::Obliterator)) DestroyInstance(*this);
}
