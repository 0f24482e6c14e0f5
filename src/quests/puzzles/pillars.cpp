/*
 * Runs three puzzles in which the player pushes pillars into the ground. A push starts an
 * animation and, for the two ordered kinds, moves a saved Puzzle slot on at once if the pillar was
 * next in line; the verdict waits for OnAnimationEnd. There the pillar first comes to rest, then
 * its kind is counted, and once enough are down they are all marked solved and pay chests, or are
 * raised again with the slot reset. The lights-out kind uses no slot: it judges by the down flags
 * and has no wrong answer.
 */
#include "quests/puzzles/pillars.h"

#include <cmath>

#include "assets/art/puzzles.h"
#include "assets/art/resources.h"
#include "assets/art/structures.h"
#include "assets/sound/effects.h"
#include "content/item_ids.h"
#include "core/easing.h"
#include "engine/audio/audio.h"
#include "engine/graphics/draw.h"
#include "engine/runtime/clock.h"
#include "engine/runtime/kind.h"
#include "engine/runtime/queries.h"
#include "engine/runtime/random.h"
#include "engine/runtime/room.h"
#include "engine/runtime/world.h"
#include "objects/creatures/parNPC.h"
#include "quests/puzzles/puzzle_state.h"
#include "resources/objTreasureChest.h"
#include "world/instance_registry.h"

TILLWICK_KIND(objPushDownPillar, {.parent = "parSpecialObject", .sprite = sprPushDownPillar1, .solid = true});
TILLWICK_KIND(objRunicPillar, {.parent = "parSpecialObject", .sprite = sprRunicPillar, .solid = true});
TILLWICK_KIND(objVolcanoPushDownPillar,
              {.parent = "parSpecialObject", .sprite = sprVolcanoPushDownPillar, .solid = true});

namespace {

constexpr int kPushDownPillars = 4;
constexpr int kRingPillars = 12;
// Serves both as the number of runes that must be down and as the slot value of a right run: the
// temple slot starts at 1, so right pushes of orders 1 to 5 bring it to 6.
constexpr int kTempleRunes = 6;
constexpr int kIslandBoard = 16;
constexpr int kTowerBoard = 36;
constexpr double kNeighbour = 48;
const Color kYellow = Color::FromNumber(65535);
const Color kOrange = Color::FromNumber(4235519);

bool InTemple() { return CurrentRoomName() == "rmFireTemple"; }

// Goes through PuzzlePieces so that culled pillars are counted and changed too.
template <class T>
std::vector<T*> All() {
  std::vector<T*> out;
  for (GameObject* piece : PuzzlePieces(KindOf<T>())) {
    if (auto* typed = dynamic_cast<T*>(piece)) out.push_back(typed);
  }
  return out;
}

template <class T>
int CountDown() {
  int down = 0;
  for (const T* pillar : All<T>()) down += pillar->CountsDown() ? 1 : 0;
  return down;
}

// Every pillar of the kind that is not resting up goes back up.
template <class T>
void RaiseAll() {
  for (T* pillar : All<T>()) {
    // Rise would throw a pillar resting on frame 0 to the bottom first, so those are left alone.
    if (!pillar->RestingUp()) pillar->Rise();
  }
}

void PushSound(double low, double high) { SoundPlay(sndPushPillarDown, {.pitch = CosmeticRange(low, high)}); }

// The ring's places on a land, by offset within it: 24, 56, 88 or 104, 136 and 168 pixels.
std::optional<int> RingIndex(double offset) {
  // Rounding lets a place that is a fraction of a pixel off still match; 55.8 counts as 56.
  const int at = static_cast<int>(std::lround(offset));
  switch (at) {
    case 24: return 0;
    case 56: return 1;
    case 88:
    case 104: return 2;
    case 136: return 3;
    case 168: return 4;
    default: return std::nullopt;
  }
}

}  // namespace

// --- The shared motion ------------------------------------------------------------------------------

void PillarBase::OnCreate() {
  parSpecialObject::OnCreate();
  // Speed 0 on frame 0 is exactly what RestingUp tests, so a new pillar can be pushed at once.
  imageSpeed = 0;
  imageIndex = 0;
  usable = true;
  selectionSize = 1;
}

void PillarBase::Sink() {
  imageSpeed = 1;
  usable = false;
}

void PillarBase::Rise() {
  // A pillar at rest on frame 0 has no frames to run back through, so it starts from the last one.
  // One caught part way down turns round where it is.
  if (std::floor(imageIndex) == 0 && imageSpeed == 0) imageIndex = ImageNumber() - 1;
  imageSpeed = -1;
  usable = false;
}

bool PillarBase::RestingUp() const { return imageSpeed == 0 && std::floor(imageIndex) == 0; }

bool PillarBase::RestAfterMotion() {
  // The sign of the speed is the only record of the direction, so it is read before the speed is
  // cleared. A speed of 0 counts as rising and ends on frame 0.
  const bool sank = imageSpeed > 0;
  imageSpeed = 0;
  imageIndex = sank ? ImageNumber() - 1 : 0;
  return sank;
}

void PillarBase::DrawGlow() const {
  // One pulse drives the size, the colour mix and the opacity together, so the glow grows and
  // brightens as one.
  const double g = Wave(0.5, 1, 3, 0, Clock().Milliseconds() / 1000);
  SetBlendMode(BlendMode::Add);
  DrawSpriteExt(sprGlow, 0, x, y - 12 + floatY, 0.25 * g, 0.25 * g, 0, MergeColor(kYellow, kOrange, 0.6 * g),
                0.3 * g);
  SetBlendMode(BlendMode::Normal);
}

void PillarBase::OnDraw() { parSpecialObject::OnDraw(); }

// --- Push-down pillars ------------------------------------------------------------------------------

void objPushDownPillar::OnCreate() {
  PillarBase::OnCreate();
  // The four of a land carry the looks 2, 3, 4 and 1 in the order they are made.
  switch (TrueInstanceNumber(KindOf<objPushDownPillar>())) {
    // The count already includes this pillar, so the first one made gets 1 and look 2. The fourth
    // falls to the default and keeps the kind's own sprite, which Look reads as 1.
    case 1: SetSprite(sprPushDownPillar2); break;
    case 2: SetSprite(sprPushDownPillar3); break;
    case 3: SetSprite(sprPushDownPillar4); break;
    default: break;
  }
}

int objPushDownPillar::Look() const {
  const SpriteId look = Sprite();
  if (look == sprPushDownPillar2) return 2;
  if (look == sprPushDownPillar3) return 3;
  if (look == sprPushDownPillar4) return 4;
  return 1;
}

void objPushDownPillar::OnStep() {
  PillarBase::OnStep();
  if (!Exists()) return;
  // Worked out anew each step, so a pillar becomes usable again only after it has risen fully, and
  // stays unusable at the bottom.
  usable = !solved && RestingUp();
}

void objPushDownPillar::OnUse() {
  if (!RestingUp() || solved) return;
  PuzzleStopPlayer();
  PushSound(0.9, 1.1);
  Sink();
  double& slot = Puzzle(PuzzleSlot::PushDownPillars);
  // A wrong push leaves the slot alone and can't be made good, since that pillar is now down.
  // Pushing looks 1, 3, 2, 4 takes the slot to 1, 1, 2, 2, so the fourth push ends short of 4.
  if (slot >= 0 && slot < kPushDownPillars && Look() == static_cast<int>(slot) + 1) slot += 1;
}

void objPushDownPillar::OnHit() { PuzzleBlow(*this); }

void objPushDownPillar::OnAnimationEnd() {
  // A rise that ends gives no verdict, so the pillars sent back up by a failure don't set off
  // another one.
  if (!RestAfterMotion() || solved) return;
  // Pillars still sinking count as down. An earlier pillar may therefore bring the verdict while
  // the fourth is moving, which is sound because OnUse has already updated the slot.
  if (CountDown<objPushDownPillar>() < kPushDownPillars) return;
  double& slot = Puzzle(PuzzleSlot::PushDownPillars);
  if (slot == kPushDownPillars) {
    for (objPushDownPillar* pillar : All<objPushDownPillar>()) pillar->solved = true;
    // The chest is placed from the pillar whose ending brought the verdict, not from the middle of
    // the land.
    PuzzleBigChest(x + 40, y - 40);
    SolveFanfare();
    return;
  }
  RaiseAll<objPushDownPillar>();
  slot = 0;
  PuzzleFailFeedback();
}

// --- Runic pillars ----------------------------------------------------------------------------------

std::optional<int> RunicRingOrder(double px, double py) {
  // The remainder by 192 is the offset within the land. A pillar at (600, 472) has offsets 24 and
  // 88, so column 0 and row 2, which is order 1.
  const std::optional<int> column = RingIndex(std::fmod(px, 192));
  const std::optional<int> row = RingIndex(std::fmod(py, 192));
  if (!column || !row) return std::nullopt;
  struct Place {
    int column, row, order;
  };
  // The orders jump about the ring, so they are listed and not computed. Places inside the square
  // are absent and give nothing, as the corners do.
  static constexpr Place kRing[] = {{0, 2, 1}, {4, 3, 2}, {4, 1, 3}, {3, 4, 4},  {2, 4, 5},  {0, 1, 6},
                                    {4, 2, 7}, {0, 3, 8}, {2, 0, 9}, {1, 0, 10}, {1, 4, 11}, {3, 0, 12}};
  for (const Place& place : kRing) {
    if (place.column == *column && place.row == *row) return place.order;
  }
  return std::nullopt;
}

void objRunicPillar::OnCreate() {
  PillarBase::OnCreate();
  lightRadius = 0.3;
  antiCull = true;
  // The running count is the fallback for pillars off the ring; a ring place overrides it, so
  // there the order doesn't depend on which pillar is made first.
  order = TrueInstanceNumber(KindOf<objRunicPillar>());
  if (const std::optional<int> ring = RunicRingOrder(x, y)) order = *ring;
}

void objRunicPillar::OnStep() {
  PillarBase::OnStep();
  if (!Exists()) return;
  if (InTemple() && Puzzle(PuzzleSlot::TempleRunes) == kTempleRunesSolved) {
    // A solved temple shows its runes sunk on every later visit.
    solved = true;
    imageSpeed = 0;
    imageIndex = ImageNumber() - 1;
  }
  usable = !solved && RestingUp();
}

void objRunicPillar::OnUse() {
  if (!RestingUp() || solved) return;
  PuzzleStopPlayer();
  PushSound(0.9, 1.1);
  Sink();
  if (InTemple()) {
    double& slot = Puzzle(PuzzleSlot::TempleRunes);
    // The temple slot names the next rune wanted, so the order is compared with the slot itself.
    // The ring slot below counts the runes done, so there the order is compared with slot + 1.
    if (slot != kTempleRunesSolved && order == static_cast<int>(slot)) slot += 1;
    return;
  }
  double& slot = Puzzle(PuzzleSlot::RunicRing);
  if (slot >= 0 && slot < kRingPillars && order == static_cast<int>(slot) + 1) slot += 1;
}

void objRunicPillar::OnHit() { PuzzleBlow(*this); }

void objRunicPillar::OnAnimationEnd() {
  if (!RestAfterMotion() || solved) return;
  const bool temple = InTemple();
  double& slot = Puzzle(temple ? PuzzleSlot::TempleRunes : PuzzleSlot::RunicRing);
  // Without this, the solved mark of -1 would differ from 6 and be judged as a wrong run, raising
  // the runes again.
  if (temple && slot == kTempleRunesSolved) return;
  if (CountDown<objRunicPillar>() < (temple ? kTempleRunes : kRingPillars)) return;
  if (slot == (temple ? kTempleRunes : kRingPillars)) {
    for (objRunicPillar* pillar : All<objRunicPillar>()) pillar->solved = true;
    if (temple) {
      slot = kTempleRunesSolved;
      for (const double cx : {1272.0, 1312.0, 1352.0}) PuzzleSmallChest(cx, 1024);
    } else {
      PuzzleBigChest(LandCentreOf(x), LandCentreOf(y));
    }
    SolveFanfare();
    return;
  }
  RaiseAll<objRunicPillar>();
  // The temple starts over at 1, its first wanted rune, and the ring at 0 runes done.
  slot = temple ? 1 : 0;
  PuzzleFailFeedback();
}

void objRunicPillar::OnDraw() {
  PillarBase::OnDraw();
  if (!RestingUp()) return;
  DrawGlow();
  // The rune on its face tells its place in the order: so many glowing marks, five to a column; the
  // stone of no place bears a ring.
  SetColor(Color{255, 217, 90});
  SetAlpha(alpha);
  const double top = y - 21 + floatY;
  if (order <= 0) {
    DrawCircle(x, top + 6, 2.5, true);
  } else {
    // Rounds up to whole columns of five. Order 7 gives two columns, centred on the pillar: five
    // marks at x - 3 and two at x + 1.
    const int columns = (order + 4) / 5;
    for (int i = 0; i < order; ++i) {
      const int ownColumn = i / 5;
      const double column = ownColumn - (columns - 1) / 2.0;
      const double px = std::floor(x - 1 + column * 4);
      const double py = top + 4 * (i % 5);
      DrawRectangle(px, py, px + 1, py + 1);
    }
  }
  // Colour and alpha are shared drawing state, so they are put back for whatever draws next.
  SetColor(colors::kWhite);
  SetAlpha(1);
}

// --- Lights-out pillars -----------------------------------------------------------------------------

void objVolcanoPushDownPillar::OnCreate() {
  PillarBase::OnCreate();
  lightRadius = 0.3;
  down = false;
}

// Must come after OnCreate, which clears down. The flag and the frame are set together, because
// the count reads the flag and Toggle reads the frame.
void objVolcanoPushDownPillar::StartDown() {
  down = true;
  imageSpeed = 0;
  imageIndex = ImageNumber() - 1;
}

void objVolcanoPushDownPillar::OnStep() {
  PillarBase::OnStep();
  if (!Exists()) return;
  // Either end counts as rest here, since a pillar that is down may be pushed up again.
  const bool resting = imageSpeed == 0 && (std::floor(imageIndex) == 0 || imageIndex >= ImageNumber() - 1);
  usable = resting && !solved;
}

void objVolcanoPushDownPillar::Toggle() {
  // The frame decides the turn, not the down flag. The flag changes as the motion starts, so a
  // moving pillar already counts for the side it is heading to.
  if (std::floor(imageIndex) == 0) {
    imageSpeed = 1;
    down = true;
    PushSound(1.0, 1.2);
  } else {
    imageSpeed = -1;
    down = false;
    PushSound(0.8, 1.0);
  }
}

void objVolcanoPushDownPillar::OnUse() {
  if (solved) return;
  PuzzleStopPlayer();
  // The neighbours are found before anything moves, so each is turned once.
  std::vector<Ref<objVolcanoPushDownPillar>> neighbours;
  const KindId kind = KindOf<objVolcanoPushDownPillar>();
  for (const auto& [dx, dy] : {std::pair{kNeighbour, 0.0}, std::pair{-kNeighbour, 0.0},
                               std::pair{0.0, -kNeighbour}, std::pair{0.0, kNeighbour}}) {
    // A side without a pillar gives null and is skipped, so a pillar with two neighbours turns
    // three in all.
    if (auto* other =
            dynamic_cast<objVolcanoPushDownPillar*>(CollisionPoint(x + dx, y + dy, kind, false, this)))
      neighbours.emplace_back(*other);
  }
  Toggle();
  for (Ref<objVolcanoPushDownPillar>& other : neighbours) {
    if (other) other->Toggle();
  }
}

void objVolcanoPushDownPillar::OnHit() { PuzzleBlow(*this); }

void objVolcanoPushDownPillar::OnAnimationEnd() {
  imageSpeed = 0;
  // The down flag picks the end frame. This comes before the solved test so that pillars still
  // moving when the board is solved also come to rest.
  imageIndex = down ? ImageNumber() - 1 : 0;
  if (solved) return;
  int pushed = 0;
  for (const objVolcanoPushDownPillar* pillar : All<objVolcanoPushDownPillar>())
    pushed += pillar->down ? 1 : 0;
  const bool island = CurrentRoomName() == "rmGame";
  if (pushed < (island ? kIslandBoard : kTowerBoard)) return;
  for (objVolcanoPushDownPillar* pillar : All<objVolcanoPushDownPillar>()) pillar->solved = true;
  const double cx = island ? LandCentreOf(x) : TheWorld().RoomWidth() / 2 - 32;
  const double cy = island ? LandCentreOf(y) : TheWorld().RoomHeight() / 2;
  if (CurrentRoomName() == "rmVolcanoSpaceTower")
    PuzzleSealChest(cx, cy, Item::SealEight);
  else
    PuzzleBigChest(cx, cy);
  SolveFanfare();
  PuzzleCornerChests(cx, cy);
}

void objVolcanoPushDownPillar::OnDraw() {
  PillarBase::OnDraw();
  // The flag is already false while the pillar rises, so RestingUp holds the glow back until it
  // stands.
  if (!down && RestingUp()) DrawGlow();
}
