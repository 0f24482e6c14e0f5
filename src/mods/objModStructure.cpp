#include "mods/objModStructure.h"

#include "assets/sound/effects.h"
#include "content/content_registry.h"
#include "content/structure.h"
#include "core/sound_throttle.h"
#include "crafting/crafting_menu.h"
#include "engine/audio/audio.h"
#include "engine/graphics/sprite.h"
#include "engine/runtime/random.h"
#include "mods/mod_events.h"
#include "objects/placed/parStructure.h"
#include "objects/player_find.h"
#include "player/objPlayer.h"
#include "player/skills.h"

TILLWICK_KIND(objModStructure, {.parent = "parStructure"});

void objModStructure::OnCreate() {
  parStructure::OnCreate();
  SetSprite(FindSprite("sprEmpty"));
  init = true;
  // The creator sets the structure: the placement right after creating it, a load from the save.
  structure = -4;
  crafted = true;
  hp = BuildingHitPoints();
  hpMax = hp;
}

void objModStructure::OnStep() {
  parStructure::OnStep();
  if (!Exists() || !init) return;
  init = false;
  const ContentRegistry* content = GameContent();
  if (const StructureRecord* record = content ? StructureGet(*content, structure) : nullptr) {
    if (const SpriteId sprite = FindSprite(record->sprite)) SetSprite(sprite);
    usable = record->producer;
  }
  ModEventFire("OnStructureSpawn",
               {{"inst", static_cast<double>(Id())}, {"structure", static_cast<double>(structure)}});
}

// The structure parent's notice one frame after creation comes before the structure is known here; the
// first step tells the mods instead.
void objModStructure::OnAlarm(int index) {
  if (index == 0) return;
  parStructure::OnAlarm(index);
}

void objModStructure::OnUse() {
  if (!usable) return;
  if (objPlayer* player = LocalPlayer()) {
    player->h = 0;
    player->v = 0;
  }
  SoundPlay(sndUseStructure, {.pitch = CosmeticRange(0.9, 1.1)});
  CreateCraftingMenu(*this);
}

void objModStructure::OnHit() {
  parStructure::OnHit();
  PlaySoundBalanced(Choose({sndHitRock1, sndHitRock2}));
}
