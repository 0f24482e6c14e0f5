/*
 * Takes the player from the building on the island into the museum hall and back. Using the
 * building notes where the player stood, saves and loads the hall's room, where creation code
 * fills each bundle from the table and ties the showcases to the bundles, which must exist by
 * then. Bundles and showcases both read the shared donation grid each frame, so a donation needs
 * no message to either. A filled bundle marks itself complete in that grid and makes its chest,
 * and the exit leads back to the island's room.
 */
#include "crafting/museum/objMuseum.h"

#include <algorithm>
#include <cmath>

#include "assets/art/museum.h"
#include "assets/art/structures.h"
#include "assets/art/ui.h"
#include "assets/sound/effects.h"
#include "content/content_registry.h"
#include "content/gear.h"
#include "core/easing.h"
#include "core/game_state.h"
#include "core/localization.h"
#include "crafting/museum/museum_state.h"
#include "crafting/museum/objSocketMenu.h"
#include "engine/audio/audio.h"
#include "engine/graphics/draw.h"
#include "engine/runtime/clock.h"
#include "engine/runtime/random.h"
#include "engine/runtime/room.h"
#include "engine/runtime/world.h"
#include "frontend/menu_state.h"
#include "frontend/transition.h"
#include "inventory/holdings.h"
#include "net/session/objNetManager.h"
#include "net/session/roles.h"
#include "objects/player_find.h"
#include "objects/use_prompt.h"
#include "player/feats.h"
#include "player/objPlayer.h"
#include "player/selection.h"
#include "resources/objTreasureChest.h"
#include "save/load/game_save.h"
#include "save/load/zone_chunk.h"
#include "ui/draw_state.h"
#include "world/world_control.h"

TILLWICK_KIND(objMuseum, {.parent = "parObject", .sprite = sprMuseum});
TILLWICK_KIND(objMuseumBundle, {.parent = "parObject", .sprite = sprMuseumBundle});
TILLWICK_KIND(objMuseumShowcase, {.parent = "parObject", .sprite = sprMuseumShowcase});
TILLWICK_KIND(objMuseumHall, {.depth = 10000});
TILLWICK_KIND(objMuseumWall, {.parent = "parSolid", .sprite = sprMuseumWallBlock, .visible = false});
TILLWICK_KIND(objMuseumExit, {.parent = "parObject", .sprite = sprMuseumExit});

namespace {

constexpr double kSeeThroughAlpha = 0.5;
constexpr double kSeeThroughStep = 0.08;
constexpr double kDoorSide = 20;
constexpr double kHallZoom = 1.4;

// Asks about the local player only, so in a session each side sees the badge by its own gear.
bool WearsSealNine() {
  const ItemCarrier* carrier = LocalCarrier();
  return carrier && carrier->WornGear(ToId(Gear::SealNine)) != kNoItem;
}

double NowSeconds() { return Clock().Milliseconds() / 1000; }

void DrawGlow(double x, double y, double alpha) {
  // The scales come to 1 by 0.5, which flattens the glow into a shadow twice as wide as it is
  // high, relative to the sprite.
  DrawSpriteExt(sprGlow, 0, x, y, 0.25 * 4, 0.25 * 2, 0, colors::kBlack, 0.5 * alpha);
}

void DrawLabel(double x, double y, const std::string& text, double westernScale, double otherScale) {
  if (IsFontWestern()) {
    SetFont(Fonts().font);
    SetHAlign(HAlign::Center);
    SetVAlign(VAlign::Top);
    SetColor(colors::kWhite);
    DrawTextTransformed(x + 4, y + 8, text, westernScale, westernScale, 0);
  } else {
    SetFont(GetMainFont());
    SetHAlign(HAlign::Center);
    SetVAlign(VAlign::Top);
    SetColor(colors::kBlack);
    // Four black copies, each one pixel off, form an outline. They have to come before the white
    // text or they would cover it.
    for (const auto& [dx, dy] : {std::pair{-1, 0}, {1, 0}, {0, -1}, {0, 1}})
      DrawTextTransformed(x + dx, y + 4 + dy, text, otherScale, otherScale, 0);
    SetColor(colors::kWhite);
    DrawTextTransformed(x, y + 4, text, otherScale, otherScale, 0);
  }
  DrawReset();
}

}  // namespace

// Both edges are included: with the museum at x 100, players from x 80 to 120 pass. Y grows
// downwards, so a larger y is below the door, and how far below is not limited here.
bool MuseumDoorReach(double museumX, double museumY, double playerX, double playerY) {
  return playerY >= museumY && std::abs(playerX - museumX) <= kDoorSide;
}

// --- The building --------------------------------------------------------------------------------------

void objMuseum::OnCreate() {
  parObject::OnCreate();
  selectionSize = 4;
  usable = true;
  facing = 1;
  antiCull = true;
  canAttack = false;
  imageSpeed = 0;
  flash = 0;
}

void objMuseum::OnHit() { parObject::OnHit(); }

void objMuseum::OnStep() {
  const objPlayer* player = LocalPlayer();
  // Only from below its door.
  usable = player && MuseumDoorReach(x, y, player->x, player->y);
  parObject::OnStep();
  if (!Exists()) return;
  // The area the building hides, 96 pixels wide. For a museum at y 400 it runs from y 255 to 368.
  const bool behind =
      player && player->x >= x - 48 && player->x <= x + 48 && player->y >= y - 145 && player->y <= y - 32;
  // At 0.08 a step, the fade between 1 and 0.5 takes seven steps.
  alpha = Approach(alpha, behind ? kSeeThroughAlpha : 1, kSeeThroughStep);
  depth = -y;
  imageIndex = WearsSealNine() ? 1 : 0;
}

void objMuseum::OnUse() {
  objPlayer* player = LocalPlayer();
  // During a running transition a further press would save and start the loading again.
  if (!player || TransitionRunning()) return;
  player->h = 0;
  player->v = 0;
  SoundPlay(sndUseStructure, {.pitch = CosmeticRange(0.9, 1.1)});
  // The way back comes out where the player stood.
  TheGame().spawnPlayerX = player->x;
  TheGame().spawnPlayerY = player->y;
  // When this returns false the player stays on the island; the stored spawn point has already
  // been changed by then.
  if (!SaveBeforeLeaving()) return;
  TransitionThroughLoading("rmMuseum");
}

void objMuseum::InteractPressed() { enterDungeon(*this); }

void objMuseum::OnDraw() {
  parObject::OnDraw();
  if (!WearsSealNine()) return;
  DrawSpriteExt(sprGlow, 0, x, y - 80, 0.25, 0.25, 0, colors::kBlack, 0.5);
  DrawSpriteExt(sprMuseumBadge, 0, x, y - 80 + floatY, 1, 1, 0, colors::kWhite, alpha);
}

// --- The bundles ---------------------------------------------------------------------------------------

namespace {

void ConfigureBundle(Instance& instance, int bundle) {
  // Creation code attached to an instance of another type does nothing.
  if (auto* self = dynamic_cast<objMuseumBundle*>(&instance)) self->Configure(bundle);
}

// Creation code receives just the instance, so each bundle number needs a function of its own. The
// number passed must agree with the digit in the registered name.
void Bundle0(Instance& i) { ConfigureBundle(i, 0); }
void Bundle1(Instance& i) { ConfigureBundle(i, 1); }
void Bundle2(Instance& i) { ConfigureBundle(i, 2); }
void Bundle3(Instance& i) { ConfigureBundle(i, 3); }
void Bundle4(Instance& i) { ConfigureBundle(i, 4); }
void Bundle5(Instance& i) { ConfigureBundle(i, 5); }
void Bundle6(Instance& i) { ConfigureBundle(i, 6); }
void Bundle7(Instance& i) { ConfigureBundle(i, 7); }
TILLWICK_CREATION("MuseumBundle0", Bundle0);
TILLWICK_CREATION("MuseumBundle1", Bundle1);
TILLWICK_CREATION("MuseumBundle2", Bundle2);
TILLWICK_CREATION("MuseumBundle3", Bundle3);
TILLWICK_CREATION("MuseumBundle4", Bundle4);
TILLWICK_CREATION("MuseumBundle5", Bundle5);
TILLWICK_CREATION("MuseumBundle6", Bundle6);
TILLWICK_CREATION("MuseumBundle7", Bundle7);

}  // namespace

void objMuseumBundle::OnCreate() {
  parObject::OnCreate();
  number = 0;
  name.clear();
  maxItems = 10;
  // Until Configure runs, each slot is empty, with kNoItem standing in for both the item and the
  // need.
  for (auto& entry : item) {
    entry.fill(0);
    entry[0] = kNoItem;
    entry[1] = kNoItem;
  }
  completed = false;
  usable = true;
  selectionSize = 2;
  antiCull = true;
  canAttack = false;
  ystart = y;
  imageSpeed = 0;
  flash = 0;
}

void objMuseumBundle::OnHit() { parObject::OnHit(); }

void objMuseumBundle::Configure(int bundle) {
  // The index is clamped here and again for `number`, so the entries and the grid column agree: 9
  // is treated as 7 in both.
  const MuseumBundleSpec& bundleDef = MuseumBundleSpecs()[static_cast<std::size_t>(std::clamp(bundle, 0, 7))];
  number = std::clamp(bundle, 0, 7);
  name = Localize(bundleDef.nameKey);
  imageIndex = bundleDef.frame;
  maxItems = static_cast<int>(bundleDef.entries.size());
  // Goes over all ten slots, not just those in use. Bundle 4 has five entries, so slots 5 to 9 are
  // set to kNoItem and hold nothing left from before.
  for (std::size_t i = 0; i < item.size(); ++i) {
    item[i].fill(0);
    item[i][0] = i < bundleDef.entries.size() ? ToId(bundleDef.entries[i].item) : kNoItem;
    item[i][1] = i < bundleDef.entries.size() ? bundleDef.entries[i].need : kNoItem;
    // Starts at the end of the count, so nothing pops until OnUse sets it back to 0.
    item[i][10] = 100;
    item[i][4] = 1;
  }
  // Keeps the resting height, because OnStep overwrites y each frame. Anything that must not bob,
  // such as the plinth, the label and the depth, reads ystart.
  ystart = y;
}

void objMuseumBundle::OnStep() {
  parObject::OnStep();
  if (!Exists()) return;
  // The third argument grows with the number, from 4 for bundle 0 to 11 for bundle 7, so the
  // bundles do not all bob alike.
  y = Wave(ystart, ystart - 4, number + 4, 0, NowSeconds());
  depth = -ystart;
  for (auto& entry : item) {
    // Slot 10 is the clock of the pop: it climbs by one each step, stops at 100 and drives the
    // scale from 0.75 to 1.
    if (entry[10] < 100) entry[10] += 1;
    if (entry[7] > 0) entry[7] -= 1;
    entry[4] = ElasticEaseOutShortcut(0.75, 1, entry[10], 60);
  }
  usable = !completed;
  CheckCompletion();
}

void objMuseumBundle::CheckCompletion() {
  // Runs each step, so all three tests matter. `completed` stops a repeat during this visit, the
  // collected row stops a new chest after the old one was opened, and the last waits for the final
  // donation.
  if (completed || MuseumBundleCollected(number) || !MuseumBundleFilled(number)) return;
  completed = true;
  const World& world = TheWorld();
  const double cx = world.RoomWidth() / 2;
  const double cy = world.RoomHeight() / 2;
  // In a session the host alone makes the chest, while the grid, the effects and the feat are
  // handled on each side that gets here.
  const bool makesChests = isNotConnect() || isHost();
  if (MuseumBundleComplete(number)) {
    // Completed on an earlier visit, its chest still unopened: it stands there again at once.
    if (makesChests) {
      if (Ref<objTreasureChest> chest = Create<objTreasureChest>(cx, cy)) {
        chest->completeBundle = number;
        chest->spawnAnimation = true;
      }
    }
    return;
  }
  // This stored flag separates a first completion from a return. On a later visit the branch above
  // runs instead, giving the chest without the sound, the camera kick or the feat. It is also what
  // MuseumCompleteCount adds up.
  TheMuseum()[static_cast<std::size_t>(number)][kMuseumCompleteRow] = 1;
  // Asks open pickers to close, since a filled bundle has nothing left to take.
  TheWorld().ForEach<objSocketMenu>([](objSocketMenu& menu) { menu.kill = true; });
  if (makesChests) {
    if (Ref<objTreasureChest> chest = Create<objTreasureChest>(cx, cy)) chest->completeBundle = number;
  }
  SoundPlay(sndSecretFound);
  CameraKick(1, -0.15, 0.35);
  PadRumble(1, 1);
  const int feat = MuseumBundleSpecs()[static_cast<std::size_t>(number)].feat;
  // A new game clears the grid, so a bundle can have its first completion again; a feat that is
  // already done is left alone.
  if (!FeatDone(feat)) FeatSet(feat, 100);
}

void objMuseumBundle::OnUse() {
  OpenSocketMenu(*this);
  // Restarts the pop of all ten slots together, so the items spring up to size as the picker
  // opens.
  for (auto& entry : item) entry[10] = 0;
}

void objMuseumBundle::OnDraw() {
  const objPlayer* player = LocalPlayer();
  if (player && usable && GetSelectionData(0) == Id()) {
    DrawSpriteExt(sprCursor2x2, player->imageIndex, x, ystart, 1, 1, 0, colors::kWhite, 1);
  }
  // The plinth stays put while the bundle floats over it.
  DrawSpriteExt(sprMuseumPlinth, 0, x, ystart + 8, 1, 1, 0, colors::kWhite, 1);
  DrawGlow(x, ystart + 6, 1);
  DrawSpriteExt(Sprite(), imageIndex, x, y, 0.8 * xscale, 0.8 * yscale, 0, colors::kWhite, 1);
  // The bundle is drawn again in flat white over itself, fading with the counter: 5 gives full
  // white, 2 gives 0.4. The flat colour must be cleared afterwards or later draws would come out
  // white too.
  if (flash > 0) {
    SetFlatColor(colors::kWhite);
    DrawSpriteExt(Sprite(), imageIndex, x, y, 0.8 * xscale, 0.8 * yscale, 0, colors::kWhite, flash / 5);
    SetFlatColor(std::nullopt);
  }
  DrawLabel(x - 4, ystart + 10, name, 0.25, 0.35);
  DrawUsePrompt(*this, 16);
}

// --- The showcases -------------------------------------------------------------------------------------

namespace {

// Finds its bundle among those the room made before it.
void LinkShowcase(Instance& instance) {
  auto* showcase = dynamic_cast<objMuseumShowcase*>(&instance);
  if (!showcase) return;
  TheWorld().ForEach<objMuseumBundle>([&](objMuseumBundle& bundle) {
    // Compares configured numbers. A bundle not yet configured still carries the default 0, so
    // order matters in the room.
    if (bundle.number == showcase->bundle) showcase->owner = Ref<objMuseumBundle>(bundle);
  });
  const MuseumBundleSpec& bundleDef =
      MuseumBundleSpecs()[static_cast<std::size_t>(std::clamp(showcase->bundle, 0, 7))];
  const std::size_t entry = static_cast<std::size_t>(std::max(0, showcase->entry));
  // An entry past the end of the list gives kNoItem, and the case stays empty: bundle 4 has
  // entries 0 to 4, so entry 5 shows nothing.
  showcase->item = entry < bundleDef.entries.size() ? ToId(bundleDef.entries[entry].item) : kNoItem;
}
TILLWICK_CREATION("MuseumShowcase", LinkShowcase);

}  // namespace

void objMuseumShowcase::OnCreate() {
  parObject::OnCreate();
  owner = {};
  item = kNoItem;
  canAttack = false;
  selectionSize = 1;
  flash = 0;
  imageSpeed = 0;
}

void objMuseumShowcase::OnHit() { parObject::OnHit(); }

bool objMuseumShowcase::Showing() const {
  const objMuseumBundle* bundle = owner.Get();
  // A showcase whose bundle was not found or no longer exists counts as not showing.
  if (!bundle || item == kNoItem) return false;
  int entry = 0;
  for (int i = 0; i < bundle->maxItems; ++i) {
    // The last match wins, as in MuseumEntryFor, so the case looks at the same row that a donation
    // of this item raises.
    if (static_cast<int>(bundle->item[static_cast<std::size_t>(i)][0]) == item) entry = i;
  }
  // Reads the count from the grid but the need from the bundle's own copy. For an emerald with a
  // need of 5, a count of 4 leaves the case empty and 5 fills it.
  return MuseumDonated(bundle->number, entry) >= bundle->item[static_cast<std::size_t>(entry)][1];
}

void objMuseumShowcase::OnDraw() {
  DrawSpriteExt(Sprite(), 0, x, y, 1, 1, 0, colors::kWhite, 1);
  if (!Showing()) return;
  const ItemRecord* record = GameItem(item);
  if (!record || !record->sprite) return;
  // The x position shifts the wave, so neighbouring cases do not move in step.
  const double bob = Wave(0, -1.5, 2.5, x / 64, NowSeconds());
  DrawSpriteExt(record->sprite, 0, x, y - 9 + bob, scale * 0.75, scale * 0.75, angle, blend, alpha);
  // The glass over what it shows.
  DrawSpriteExt(sprMuseumShowcase, 1, x, y, 1, 1, 0, colors::kWhite, 0.6);
}

// --- The hall ------------------------------------------------------------------------------------------

void objMuseumHall::OnCreate() { depth = 10000; }

void objMuseumHall::OnRoomStart() {
  // The island's vaults count as owned here: what they hold shows in the picker.
  LoadVaultsIntoOblivion();
  // The hall is seen from as far as the island is.
  if (WorldControl* control = TheWorldControl()) control->zoom = kHallZoom;
}

// Undoes the zoom set in OnRoomStart; the control would otherwise carry 1.4 into the next room.
void objMuseumHall::OnRoomEnd() {
  if (WorldControl* control = TheWorldControl()) control->zoom = 1;
}

// Draws from back to front, so each layer covers the one before: floor, back wall, carpet, side
// walls, then the alcoves.
void objMuseumHall::OnDraw() {
  const World& world = TheWorld();
  const double w = world.RoomWidth();
  const double h = world.RoomHeight();
  DrawSpriteTiled(sprMuseumFloor, 0, 0, 0, w, h);
  // The back wall with its frieze, then the carpet up the middle.
  DrawSpriteTiled(sprMuseumWallTiles, 0, 0, 0, w, 48);
  // The carpet is 48 wide and centred: in a room 480 wide it runs from x 216 to 264. It starts at
  // 48, right where the back wall ends.
  DrawSpriteTiled(sprMuseumCarpet, 0, w / 2 - 24, 48, 48, h - 48);
  // Side walls.
  DrawSpriteTiled(sprMuseumWallTiles, 1, 0, 48, 16, h - 48);
  DrawSpriteTiled(sprMuseumWallTiles, 1, w - 16, 48, 16, h - 48);
  // Each bundle's alcove: a rug under its cases and its plinth, so that they read as one exhibit.
  TheWorld().ForEach<objMuseumBundle>([](objMuseumBundle& bundle) {
    const double bx = bundle.x;
    // Taken from ystart and not y, so the rug lies still while the bundle bobs.
    const double by = bundle.ystart;
    SetColor(Color{36, 28, 51});
    SetAlpha(0.35);
    DrawRoundRectangle(bx - 58, by - 84, bx + 58, by + 26, 8);
    SetColor(Color{116, 71, 168});
    SetAlpha(0.8);
    DrawRoundRectangle(bx - 56, by - 82, bx + 56, by + 24, 7, true);
    DrawReset();
  });
}

// --- Walls and the exit --------------------------------------------------------------------------------

namespace {

void SizeWall(Instance& instance) {
  if (auto* wall = dynamic_cast<objMuseumWall*>(&instance)) {
    // A size below one counts as one cell, so a wall cannot shrink to nothing or be mirrored by a
    // negative scale.
    wall->Instance::xscale = std::max(1, wall->cellsX);
    wall->Instance::yscale = std::max(1, wall->cellsY);
  }
}
TILLWICK_CREATION("MuseumWall", SizeWall);

}  // namespace

void objMuseumWall::OnCreate() { parSolid::OnCreate(); }

void objMuseumExit::OnCreate() {
  parObject::OnCreate();
  usable = true;
  canAttack = false;
  selectionSize = 2;
  leaving = false;
  flash = 0;
  imageSpeed = 0;
}

void objMuseumExit::OnHit() { parObject::OnHit(); }

void objMuseumExit::OnStep() {
  // Set before the parent's step, which therefore runs with this frame's value.
  usable = !leaving;
  parObject::OnStep();
}

void objMuseumExit::OnUse() {
  // `leaving` is set on the first use and cleared only in OnCreate, so repeated presses cannot
  // start the journey twice, even before the transition reports that it is running.
  if (leaving || TransitionRunning()) return;
  leaving = true;
  if (objPlayer* player = LocalPlayer()) {
    player->h = 0;
    player->v = 0;
  }
  SoundPlay(sndUseStructure, {.pitch = CosmeticRange(0.9, 1.1)});
  // Both flags are set before the transition is started, so they are already in place when the
  // island's room begins.
  TheGame().loadedGame = true;
  if (WorldControl* control = TheWorldControl()) control->bBackToGameMap = true;
  TransitionThroughLoading("rmGame");
}

void objMuseumExit::OnDraw() {
  DrawSpriteExt(Sprite(), 0, x, y, xscale, yscale, 0, colors::kWhite, 1);
  if (flash > 0) {
    SetFlatColor(colors::kWhite);
    DrawSpriteExt(Sprite(), 0, x, y, xscale, yscale, 0, colors::kWhite, flash / 5);
    SetFlatColor(std::nullopt);
  }
  DrawUsePrompt(*this, 8);
}
