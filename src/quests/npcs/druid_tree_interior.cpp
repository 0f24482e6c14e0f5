/*
 * Paints the inside of the druid tree, sets the view's zoom for the stay, and runs the wardrobe
 * that opens the cosmetics screen. The painted walls stop no one: the hall only draws them, while
 * invisible objDruidTreeWall instances, stretched by their cell counts, do the blocking, so a
 * change to the one needs a matching change to the other. Zoom and shake are kept on the world
 * controller, which is looked up at each use and skipped when there is none.
 */
#include "quests/npcs/druid_tree_interior.h"

#include <algorithm>
#include <cmath>

#include "assets/art/druid.h"
#include "assets/sound/effects.h"
#include "core/sound_throttle.h"
#include "engine/audio/audio.h"
#include "engine/graphics/draw.h"
#include "engine/runtime/kind.h"
#include "engine/runtime/random.h"
#include "engine/runtime/room.h"
#include "engine/runtime/world.h"
#include "menus/objMobileCosmeticItemMenu.h"
#include "objects/use_prompt.h"
#include "player/objPlayer.h"
#include "ui/draw_state.h"
#include "ui/effects/objCircle.h"
#include "world/world_control.h"

TILLWICK_KIND(objDruidTreeHall, {.depth = 10000});
TILLWICK_KIND(objDruidTreeWall, {.parent = "parSolid", .sprite = sprDruidTreeFloor, .visible = false});
TILLWICK_KIND(objWardrobe, {.parent = "parObject", .sprite = sprWardrobe, .solid = true});

namespace {

constexpr double kHallZoom = 1.4;
constexpr double kBackWall = 48;
// The door stands this far above the room's foot, where the way out waits before it.
constexpr double kDoorLift = 28;

// Cell counts become the scale of the wall's sprite. A count of 0 or less is raised to 1, so a
// wall never shrinks to nothing or flips over.
void SizeWall(Instance& instance) {
  if (auto* wall = dynamic_cast<objDruidTreeWall*>(&instance)) {
    wall->Instance::xscale = std::max(1, wall->cellsX);
    wall->Instance::yscale = std::max(1, wall->cellsY);
  }
}
TILLWICK_CREATION("DruidTreeWall", SizeWall);

void StopPlayer() {
  if (objPlayer* player = LocalPlayer()) {
    player->h = 0;
    player->v = 0;
  }
}

// Lays a white copy of the sprite over the object, at the same offset and scale so that the two
// line up. The alpha is flash / 5: a hit's flash of 8 gives 1.6, and it drops below 1 only once
// flash is under 5. The flat colour is cleared afterwards so that it does not tint what is drawn
// next.
void DrawFlash(const parObject& self) {
  if (self.flash <= 0) return;
  SetFlatColor(colors::kWhite);
  DrawSpriteExt(self.Sprite(), 0, self.x, self.y + self.floatY, self.xscale, self.yscale, 0, colors::kWhite,
                self.flash / 5);
  SetFlatColor(std::nullopt);
}

}  // namespace

// --- The room ----------------------------------------------------------------------------------------

void objDruidTreeHall::OnRoomStart() {
  if (WorldControl* control = TheWorldControl()) control->zoom = kHallZoom;
}

void objDruidTreeHall::OnRoomEnd() {
  // The zoom belongs to the controller and not to this room, so it has to be put back on leaving.
  if (WorldControl* control = TheWorldControl()) control->zoom = 1;
}

void objDruidTreeHall::OnDraw() {
  const World& world = TheWorld();
  const double w = world.RoomWidth();
  const double h = world.RoomHeight();
  for (int row = 0; row * 16 < h; ++row) {
    // Adding row and column makes neighbouring cells take frames 0 and 1 in turn, a checkerboard.
    for (int column = 0; column * 16 < w; ++column)
      DrawSprite(sprDruidTreeFloor, (row + column) % 2, column * 16, row * 16);
  }
  // The tree's rings run round the room's middle, the heart of the trunk.
  SetColor(Color{181, 116, 74});
  // The radius runs up to the full width, not half of it, so that rings still cross the corners.
  // In a room 320 wide they go 40, 76 and on to 292, and those above 160 leave by the sides.
  for (int ring = 40; ring < w; ring += 36) {
    SetAlpha(0.55);
    DrawEllipse(w / 2 - ring, h / 2 - ring * 0.8, w / 2 + ring, h / 2 + ring * 0.8, true);
  }
  DrawReset();
  // A rug of moss in the middle, where the wardrobe's visitors stand.
  SetColor(Color{47, 125, 79});
  SetAlpha(0.55);
  DrawEllipse(w / 2 - 88, h / 2 - 40, w / 2 + 88, h / 2 + 56);
  SetColor(Color{88, 171, 78});
  SetAlpha(0.45);
  DrawEllipse(w / 2 - 64, h / 2 - 24, w / 2 + 64, h / 2 + 40);
  DrawReset();
  // The walls are drawn after the floor, rings and rug, so they cover whatever reaches under them.
  DrawSpriteTiled(sprDruidTreeWall, 0, 0, 0, w, kBackWall);
  DrawSpriteTiled(sprDruidTreeWall, 1, 0, kBackWall, 16, h - kBackWall);
  DrawSpriteTiled(sprDruidTreeWall, 1, w - 16, kBackWall, 16, h - kBackWall);
  DrawSpriteTiled(sprDruidTreeWall, 0, 0, h - 16, w, 16);
  // Roots at the foot of the walls, glow-caps in the corners.
  for (const double rx : {48.0, w - 48})
    DrawSpriteExt(sprDruidTreeRoots, 0, rx, kBackWall + 4, rx < w / 2 ? 1 : -1, 1, 0, colors::kWhite, 1);
  // Steps up by one every 30 frames. Each cap adds its index before the remainder by 2, so caps
  // next to each other in the list show opposite frames: at frame 30 they show 1, 0, 1, 0, 1.
  const double pulse = std::floor(TheWorld().Frame() / 30.0);
  const std::pair<double, double> caps[] = {{28, kBackWall + 22},
                                            {w - 28, kBackWall + 22},
                                            {28, h - 30},
                                            {w - 28, h - 30},
                                            {w / 2 - 70, kBackWall + 14}};
  int index = 0;
  for (const auto& [cx, cy] : caps) {
    SetColor(Color{143, 227, 232});
    SetAlpha(0.18);
    DrawCircle(cx, cy - 6, 18);
    DrawReset();
    DrawSprite(sprDruidTreeGlowCap, std::fmod(pulse + index++, 2.0), cx, cy);
  }
  // The door out, in the middle of the front wall.
  DrawSprite(sprDruidTreeExit, 0, w / 2, h - kDoorLift);
}

// --- The wardrobe ------------------------------------------------------------------------------------

void objWardrobe::OnCreate() {
  // The base goes first, so that the values set below have the last word.
  parObject::OnCreate();
  selectionSize = 2;
  facing = 1;
  usable = true;
  canAttack = false;
  imageSpeed = 0;
  flash = 0;
  antiCull = true;
}

void objWardrobe::OnHit() {
  PlaySoundBalanced(Choose({sndHitWood1, sndHitWood2}));
  if (WorldControl* control = TheWorldControl()) control->shake = Choose({-0.2, 0.2});
  animTime = 0;
  flash = 8;
  CircleSpawnPreset(*this);
}

// A second use while the screen is open does nothing, so there is never a second menu made here.
// The player's speed is zeroed first, so that what is left from walking does not carry it on as
// the screen opens.
void objWardrobe::OnUse() {
  if (TheWorld().Any(KindOf<objMobileCosmeticItemMenu>())) return;
  StopPlayer();
  SoundPlay(sndUseStructure, {.pitch = CosmeticRange(0.9, 1.1)});
  const double depthOfWorld = TheWorldControl() ? TheWorldControl()->depth : 0;
  Create<objMobileCosmeticItemMenu>(x, y, depthOfWorld);
}

// The order matters: the flash must lie over the wardrobe, and the prompt over both.
void objWardrobe::OnDraw() {
  DrawSpriteExt(Sprite(), 0, x, y + floatY, xscale, yscale, 0, blend, alpha);
  DrawFlash(*this);
  DrawUsePrompt(*this, 40);
}
