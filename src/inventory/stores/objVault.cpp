#include "inventory/stores/objVault.h"

#include <algorithm>

#include "assets/art/structures.h"
#include "assets/sound/effects.h"
#include "content/content_registry.h"
#include "content/structure.h"
#include "core/localization.h"
#include "core/sound_throttle.h"
#include "engine/audio/audio.h"
#include "engine/graphics/draw.h"
#include "engine/runtime/random.h"
#include "engine/runtime/world.h"
#include "inventory/drop_item.h"
#include "inventory/stores/storage_screen.h"
#include "net/session/roles.h"
#include "net/session/session_globals.h"
#include "objects/placed/parStructure.h"
#include "objects/player_find.h"
#include "player/objPlayer.h"
#include "player/skills.h"
#include "ui/draw_message.h"
#include "ui/draw_state.h"
#include "world/world_control.h"

TILLWICK_KIND(objVault, {.parent = "parStructure", .sprite = sprVault});

namespace {

constexpr int kClosedEvent = 3;

}  // namespace

std::vector<std::uint32_t>& NormalRepositoryUsedUUID() {
  static std::vector<std::uint32_t> used;
  return used;
}

void objVault::OnCreate() {
  parStructure::OnCreate();
  hitSounds = {sndHitRock1, sndHitRock2};
  // The slot count is fixed here: a vault built before the skill gains its three slots when it is made
  // again, at the next load.
  maxSlots = HasSkill(Skill::Architecture) ? 9 : 6;
  slot.fill({});
  // In place of the parent's doubling, not on top of it.
  hp = hpMax = BuildingHitPoints();
  selectionSize = 2;
  usable = true;
  crafted = true;
  facing = 1;
  structure = ToId(Structure::Vault);
  imageSpeed = 0;
}

void objVault::OnHit() { HitAndKnock(); }

void objVault::OnUse() {
  if (objPlayer* player = LocalPlayer()) {
    player->h = 0;
    player->v = 0;
  }
  SoundPlay(sndUseStructure, {.pitch = CosmeticRange(0.9, 1.1)});
  if (!isNotConnect()) {
    if (isClient() && !TheSession().ClientCanUseRepository) {
      DrawMessage(Localize("client_can_not_repository"));
      return;
    }
    const auto& used = NormalRepositoryUsedUUID();
    if (std::ranges::find(used, zozav_uuid) != used.end()) {
      DrawMessage(Localize("normal_repository_used"));
      return;
    }
  }
  const WorldControl* control = TheWorldControl();
  Ref<objStorageInventory> screen = Create<objStorageInventory>(x, y, control ? control->depth - 1 : depth);
  if (screen) screen->owner = Ref<Instance>(*this);
}

void objVault::OnUserEvent(int number) {
  // The partner learns of the close only through the session, which sends nothing per move: the
  // contents themselves are not kept in step.
  if (number != kClosedEvent) parStructure::OnUserEvent(number);
}

void objVault::OnDestroy() {
  parStructure::OnDestroy();
  for (const StorageSlot& stored : Used()) {
    if (stored.item != kNoItem && stored.count > 0)
      DropItem(*this, static_cast<Item>(stored.item), stored.count);
  }
}

// The body with the common layers, then a peek at what it keeps: a small picture of each stored item on
// a pale square, three to a row.
void objVault::OnDraw() {
  parObject::OnDraw();
  const double column[3] = {x - 8, x, x + 8};
  const double row[3] = {y - 12, y - 4, y + 4};
  for (int i = 0; i < std::min(maxSlots, kStorageSlots); ++i) {
    const StorageSlot& stored = slot[static_cast<std::size_t>(i)];
    const ItemRecord* record = stored.item == kNoItem ? nullptr : GameItem(stored.item);
    if (!record) continue;
    const double sx = column[i % 3], sy = row[i / 3];
    SetColor(colors::kWhite);
    SetAlpha(0.5 * alpha);
    DrawRectangle(sx - 3.5, sy - 3.5, sx + 3.5, sy + 3.5);
    DrawReset();
    DrawSpriteExt(record->sprite, 0, sx, sy, 0.5, 0.5, 0, colors::kWhite, alpha);
  }
}
