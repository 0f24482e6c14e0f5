/*
 * Lets a placed case hold one item id in its socket, where kNoItem means empty. Use opens the
 * picker on an empty case and drops the item from a full one. Destroying the case drops the case
 * itself and whatever the socket still holds.
 */
#include "crafting/museum/objDisplayCase.h"

#include "assets/art/structures.h"
#include "assets/sound/effects.h"
#include "content/content_registry.h"
#include "content/structure.h"
#include "core/sound_throttle.h"
#include "crafting/museum/objSocketMenu.h"
#include "engine/graphics/draw.h"
#include "engine/runtime/random.h"
#include "engine/runtime/world.h"
#include "inventory/drop_item.h"

TILLWICK_KIND(objDisplayCase, {.parent = "parStructure", .sprite = sprDisplayCase});

void objDisplayCase::OnCreate() {
  parStructure::OnCreate();
  hitSounds = {sndHitWood1, sndHitWood2};
  structure = ToId(Structure::DisplayCase);
  selectionSize = 2;
  facing = 1;
  crafted = true;
  usable = true;
  socket = kNoItem;
  imageSpeed = 0;
}

void objDisplayCase::OnHit() { HitAndKnock(); }

void objDisplayCase::OnUse() {
  if (socket == kNoItem) {
    OpenSocketMenu(*this);
    return;
  }
  // What it held comes back to the player's feet; the giving is the player's own doing.
  DropItem(*this, static_cast<Item>(socket), 1, {.forced = true, .landing = Vec2{x, y + 16}});
  // Cleared only after the drop has read it. If it stayed set, the next use or the destruction
  // would drop the same item again.
  socket = kNoItem;
}

void objDisplayCase::OnDestroy() {
  parStructure::OnDestroy();
  DropItem(*this, Item::DisplayCase, 1);
  if (socket != kNoItem) DropItem(*this, static_cast<Item>(socket), 1);
}

void objDisplayCase::OnDraw() {
  parObject::OnDraw();
  if (socket == kNoItem) return;
  const ItemRecord* held = GameItem(socket);
  // An id with no record or no sprite leaves the case looking empty, though the socket keeps it.
  if (!held || !held->sprite) return;
  DrawSpriteExt(held->sprite, 0, x, y - 4 + floatY, xscale * facing * 0.75, yscale * 0.75, 0, colors::kWhite,
                alpha);
}
