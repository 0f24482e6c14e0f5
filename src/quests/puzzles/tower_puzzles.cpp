/*
 * Runs two puzzles that compare what stands in each piece with what it wants: socket pillars
 * holding items and terminals showing pictures. Socket pillars check themselves every step,
 * because the item arrives through a menu or a restore and not through OnUse; Solve then pays only
 * when every pillar matches. Terminals are checked as part of the use that changes one. In both,
 * marking all the pieces finished is what keeps a solve from paying twice.
 */
#include "quests/puzzles/tower_puzzles.h"

#include <cmath>

#include "assets/art/puzzles.h"
#include "assets/art/resources.h"
#include "assets/art/structures.h"
#include "assets/sound/effects.h"
#include "content/content_registry.h"
#include "content/item_ids.h"
#include "core/game_state.h"
#include "crafting/museum/objSocketMenu.h"
#include "engine/audio/audio.h"
#include "engine/graphics/draw.h"
#include "engine/runtime/kind.h"
#include "engine/runtime/random.h"
#include "engine/runtime/room.h"
#include "engine/runtime/world.h"
#include "inventory/drop_item.h"
#include "objects/creatures/parNPC.h"
#include "player/progress_queries.h"
#include "quests/puzzles/puzzle_state.h"
#include "resources/objTreasureChest.h"
#include "world/instance_registry.h"

TILLWICK_KIND(objGemSocketPillar,
              {.parent = "parSpecialObject", .sprite = sprGemSocketPillar, .solid = true});
TILLWICK_KIND(objComputerTerminal,
              {.parent = "parSpecialObject", .sprite = sprComputerTerminal, .solid = true});
// Over the floor and the walls' tops, under everything that stands.
TILLWICK_KIND(objMural, {.sprite = sprSnowTowerMural, .depth = 300});

namespace {

constexpr const char* kGraveyardTower = "rmGraveyardSpaceTower";
constexpr int kTowerSockets = 4;

bool InGraveyardTower() { return CurrentRoomName() == kGraveyardTower; }

template <class T>
std::vector<T*> All() {
  std::vector<T*> out;
  for (GameObject* piece : PuzzlePieces(KindOf<T>())) {
    if (auto* typed = dynamic_cast<T*>(piece)) out.push_back(typed);
  }
  return out;
}

}  // namespace

// The frame doubles as the puzzle's answer on an island, so the order of these cases must follow
// the sprite's pictures.
int SocketGem(int frame) {
  switch (frame) {
    case 0: return ToId(Item::Ruby);
    case 1: return ToId(Item::Emerald);
    case 2: return ToId(Item::Topaz);
    case 3: return ToId(Item::Amethyst);
    default: return kNoItem;
  }
}

// --- Socket pillars ---------------------------------------------------------------------------------

void objGemSocketPillar::OnCreate() {
  parSpecialObject::OnCreate();
  selectionSize = 2;
  usable = true;
  socket = kNoItem;
  solveableItem = kNoItem;
  solved = false;
  imageSpeed = 0;
  // The count includes this pillar, so taking one off makes the first number 0, fit to index the
  // saved sockets.
  number = TrueInstanceNumber(KindOf<objGemSocketPillar>()) - 1;
  // On an island the number picks the picture and, through SocketGem, the gem: the second pillar
  // shows frame 1 and wants an emerald. Elsewhere the last picture is shown.
  imageIndex = CurrentRoomName() == "rmGame" ? number : ImageNumber() - 1;
  // Sets off OnAlarm, which refills the cup from the saved sockets in the graveyard tower.
  SetAlarm(0, 1);
}

void objGemSocketPillar::RestoreSolved(bool isSolved, int item) {
  solved = isSolved;
  socket = item;
}

void objGemSocketPillar::OnAlarm(int index) {
  if (index != 0 || !InGraveyardTower()) return;
  const auto& sockets = TheGame().skullGalaxySocket;
  if (number >= 0 && number < static_cast<int>(sockets.size()))
    socket = sockets[static_cast<std::size_t>(number)];
}

void objGemSocketPillar::OnStep() {
  parSpecialObject::OnStep();
  if (!Exists()) return;
  // Must come before the solved test: OnCreate leaves solveableItem empty, and a restored island
  // pillar would otherwise fail the comparison and lose its solved state. Frames past 3 name no
  // gem and leave the wanted item as it was set.
  if (const int gem = SocketGem(static_cast<int>(std::floor(imageIndex))); gem != kNoItem)
    solveableItem = gem;
  if (solved && socket != solveableItem) solved = false;
  if (!solved && socket != kNoItem && socket == solveableItem) Solve();
  usable = !solved;
}

void objGemSocketPillar::Solve() {
  const std::vector<objGemSocketPillar*> pillars = All<objGemSocketPillar>();
  std::size_t right = 0;
  for (const objGemSocketPillar* pillar : pillars) {
    // Stops at the first empty or wrong cup. With the third of four wrong, right stays at 2 and
    // nothing is paid.
    if (pillar->socket == kNoItem || pillar->socket != pillar->solveableItem) break;
    right += 1;
  }
  if (right < pillars.size()) return;
  for (objGemSocketPillar* pillar : pillars) {
    // Every pillar is marked here, so the others don't call Solve again in their own steps.
    pillar->solved = true;
    pillar->flash = 15;
    pillar->animTime = 0;
  }
  const bool island = CurrentRoomName() == "rmGame";
  const double cx = island ? LandCentreOf(x) : 368;
  const double cy = island ? LandCentreOf(y) : 376;
  if (InGraveyardTower()) {
    PuzzleSealChest(cx, cy, Item::SealSix);
    PuzzleCornerChests(cx, cy);
  } else {
    PuzzleBigChest(cx, cy);
  }
  SolveFanfare();
}

void objGemSocketPillar::DropSocket() {
  if (socket == kNoItem) return;
  // The item is read from the cup, so it is dropped before the cup is emptied. It lands 16 pixels
  // below the pillar's origin.
  DropItem(*this, static_cast<Item>(socket), 1, {.landing = Vec2{x, y + 16}});
  socket = kNoItem;
  auto& sockets = TheGame().skullGalaxySocket;
  // The tower's record is cleared too, or OnAlarm would put the item back into the cup on the next
  // visit although it had already dropped.
  if (InGraveyardTower() && number >= 0 && number < kTowerSockets)
    sockets[static_cast<std::size_t>(number)] = kNoItem;
}

void objGemSocketPillar::OnUse() {
  if (solved) return;
  if (socket == kNoItem) {
    // The picker stops the player, chimes and puts the chosen item into the cup.
    OpenSocketMenu(*this);
    return;
  }
  // A filled cup gives its item back, so changing a wrong item takes two uses: one to empty the
  // cup and one to open the picker.
  DropSocket();
}

void objGemSocketPillar::OnHit() {
  // The cup is emptied first, since the blow takes the pillar down when the obliterator is worn.
  if (HasGear(Item::Obliterator)) DropSocket();
  PuzzleBlow(*this);
}

void objGemSocketPillar::OnDraw() {
  parSpecialObject::OnDraw();
  if (socket == kNoItem) return;
  const ItemRecord* item = GameItem(socket);
  const double top = y - 20 + floatY;
  // The dark glow is drawn first so that it lies behind the item. An item without a record or a
  // sprite shows the glow alone.
  DrawSpriteExt(sprGlow, 0, x, top, 0.15, 0.15, 0, colors::kBlack, alpha / 3);
  if (item && item->sprite) DrawSpriteExt(item->sprite, 0, x, top, 0.75, 0.75, 0, colors::kWhite, alpha);
}

// --- Terminals --------------------------------------------------------------------------------------

void objComputerTerminal::OnCreate() {
  parSpecialObject::OnCreate();
  selectionSize = 2;
  usable = true;
  correctIndex = 0;
  imageIndex = 0;
  imageSpeed = 0;
}

void objComputerTerminal::OnUse() {
  if (!usable) return;
  PuzzleStopPlayer();
  SoundPlay(sndComputerTerminal, {.pitch = CosmeticRange(0.85, 1.15)});
  animTime = 0;
  // At least 1, so the remainder below never divides by zero. With five pictures, frame 4 steps
  // round to 0.
  const int frames = std::max(1, ImageNumber());
  imageIndex = (static_cast<int>(std::floor(imageIndex)) + 1) % frames;
  const std::vector<objComputerTerminal*> terminals = All<objComputerTerminal>();
  for (const objComputerTerminal* terminal : terminals) {
    // One wrong screen ends the check. The terminal just used is in the list with its new picture,
    // so the last right step solves at once.
    if (static_cast<int>(std::floor(terminal->imageIndex)) != terminal->correctIndex) return;
  }
  for (objComputerTerminal* terminal : terminals) {
    // This flag is the only mark of a solve: it stops further uses and dims the glow in OnDraw.
    terminal->usable = false;
    terminal->flash = 15;
    terminal->animTime = 0;
  }
  PuzzleSealChest(400, 496, Item::SealSeven);
  SolveFanfare();
  for (const auto& [cx, cy] :
       {std::pair{368.0, 464.0}, std::pair{432.0, 464.0}, std::pair{384.0, 512.0}, std::pair{416.0, 512.0}})
    PuzzleSmallChest(cx, cy);
}

void objComputerTerminal::OnDraw() {
  parSpecialObject::OnDraw();
  // The screen's glow in the dark of the tower.
  SetBlendMode(BlendMode::Add);
  DrawSpriteExt(sprGlow, 0, x, y - 14 + floatY, 0.2, 0.12, 0, Color{64, 255, 200}, usable ? 0.25 : 0.1);
  SetBlendMode(BlendMode::Normal);
}
