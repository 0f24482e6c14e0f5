/*
 * Takes the player from the island into dungeons and towers and back. A landmark's step decides
 * whether its prompt may show, PromptStep animates it and reports the Interact press, and
 * enterDungeon takes over from there. The use event picks a destination and hands it to EnterRoom,
 * which stores the player's position, saves, and starts a transition to rmLoading while the real
 * target waits in TheGameEntry().roomGotoTarget. LeaveDungeon leads back to rmGame. The exit door
 * shares the prompt helpers but is no landmark, which is why they are templates over their owner.
 */
#include "quests/dungeons/dungeon_entrances.h"

#include <algorithm>
#include <cmath>

#include "assets/art/dungeons.h"
#include "assets/art/structures.h"
#include "assets/art/ui.h"
#include "assets/sound/effects.h"
#include "core/easing.h"
#include "core/game_options.h"
#include "core/game_state.h"
#include "core/sound_throttle.h"
#include "engine/audio/audio.h"
#include "engine/base/log.h"
#include "engine/graphics/draw.h"
#include "engine/runtime/kind.h"
#include "engine/runtime/queries.h"
#include "engine/runtime/random.h"
#include "engine/runtime/room.h"
#include "engine/runtime/world.h"
#include "frontend/menu_state.h"
#include "frontend/transition.h"
#include "input/glyphs.h"
#include "input/logical_input.h"
#include "input/touch_routing.h"
#include "net/session/objNetManager.h"
#include "net/session/roles.h"
#include "player/objPlayer.h"
#include "player/selection.h"
#include "quests/dungeons/dungeon_table.h"
#include "resources/objTreasureChest.h"
#include "save/game_config.h"
#include "save/load/game_save.h"
#include "world/current_lands.h"
#include "world/game_world.h"
#include "world/instance_registry.h"
#include "world/world_control.h"

TILLWICK_KIND(objAncientTombEntrance,
              {.parent = "parObject", .sprite = sprAncientTombEntrance, .solid = true});
TILLWICK_KIND(objSkullMazeEntrance, {.parent = "parObject", .sprite = sprSkullMazeEntrance, .solid = true});
TILLWICK_KIND(objCrystalCaveEntrance,
              {.parent = "parObject", .sprite = sprCrystalCaveEntrance, .solid = true});
TILLWICK_KIND(objFireTempleEntrance, {.parent = "parObject", .sprite = sprFireTempleEntrance, .solid = true});
TILLWICK_KIND(objSpaceTower, {.parent = "parObject", .sprite = sprSpaceTower, .solid = true});
TILLWICK_KIND(objWizardTower, {.parent = "parObject", .sprite = sprWizardTower, .solid = true});
TILLWICK_KIND(objSpacePortal, {.parent = "parObject", .sprite = sprSpacePortal, .solid = true});
TILLWICK_KIND(objDoorBackToGame, {.sprite = sprDoorBackToGame});

namespace {

void StopPlayer() {
  if (objPlayer* player = LocalPlayer()) {
    player->h = 0;
    player->v = 0;
  }
}

void PlayUse() { SoundPlay(sndUseStructure, {.pitch = CosmeticRange(0.9, 1.1)}); }

bool PlayerCanMove() {
  const objPlayer* player = LocalPlayer();
  return player && player->canMove;
}

// One frame of a landmark's prompt: it grows in while `showing` and fades otherwise. True when Interact
// was pressed on it this frame.
template <class Self>
bool PromptStep(Self& self, bool showing) {
  if (showing) {
    self.promptAlpha = Approach(self.promptAlpha, 1, 0.1);
    // Counts the frames of this showing. The spring below runs on it and is held at its end from
    // frame 60 on.
    self.promptTimer += 1;
    if (GameOptions().bouncyAnimations) {
      self.promptXScale = ElasticEaseOutShortcut(1.75, 1, std::min(self.promptTimer, 60.0), 60);
      self.promptYScale = ElasticEaseOutShortcut(0.5, 1, std::min(self.promptTimer, 60.0), 60);
    } else {
      self.promptXScale = self.promptYScale = 1;
    }
    if (!self.promptSound) {
      self.promptSound = true;
      SoundPlay(sndUiPrompt, {.pitch = CosmeticRange(0.9, 1.1)});
    }
    return PlayerCanMove() && InputCheckPressed(LogicalInput::Interact);
  }
  self.promptAlpha = Approach(self.promptAlpha, 0, 0.1);
  // The timer restarts so the next showing springs from the beginning, while the scales stay as
  // they are during the fade.
  self.promptTimer = 0;
  self.promptSound = false;
  return false;
}

template <class Self>
void DrawPrompt(const Self& self) {
  if (self.promptAlpha <= 0) return;
  // By touch the on-screen interact button shows as well, for as long as the prompt does.
  if (GameOptions().inputMethod == InputMethod::Touch) Mobile().showInteract = true;
  const int frame = GlyphFind(LogicalInput::Interact);
  if (frame < 0) return;
  // The glyph rises as it fades in, from y + 8 at no opacity to y - 8 at full.
  DrawSpriteExt(Glyph(), frame, self.x, self.y + 8 - 16 * self.promptAlpha,
                self.promptXScale * WorldPromptScale(), self.promptYScale * WorldPromptScale(), 0,
                colors::kWhite, self.promptAlpha);
}

// Culled ones too: a seal chest out of view still waits to be opened.
bool AnyTreasureChest() {
  const KindId chest = FindKind("objTreasureChest");
  return chest && TrueInstanceNumber(chest) > 0;
}

}  // namespace

// --- The shared landmark ----------------------------------------------------------------------------

void DungeonLandmark::OnCreate() {
  parObject::OnCreate();
  selectionSize = 4;
  usable = true;
  imageSpeed = 0;
  facing = 1;
  canAttack = false;
  life_ = 0;
}

bool DungeonLandmark::PlayerInPlace(const Instance& player) const {
  // Y grows downwards, so this means level with the origin or below it, within 20 pixels to either
  // side.
  return player.y >= y && std::abs(player.x - x) <= 20;
}

void DungeonLandmark::OnStep() {
  if (flash > 0) flash -= 1;
  // The landmark springs from 1.2 wide and 0.8 tall to its scale in 60 steps. After step 100 this
  // no longer writes the scales.
  if (life_ < 100) {
    life_ += 1;
    xscale = ElasticEaseOutShortcut(1.2 * scale, scale, std::min(life_, 60.0), 60);
    yscale = ElasticEaseOutShortcut(0.8 * scale, scale, std::min(life_, 60.0), 60);
  }
  blend = MergeColor(blend, colors::kWhite, 0.05);
  const objPlayer* player = LocalPlayer();
  // With `selectionSize` 4 the reach is 8 + 32 = 40 pixels, and 24 for the portal with its 2. The
  // player's current selection must also be this landmark, so of two in reach one prompts.
  const bool showing =
      usable && !crafted && !IsMenuOpen() && PromptAllowed() && player && PlayerInPlace(*player) &&
      DistanceToInstance(*this, *player) <= 8 + 8 * selectionSize && GetSelectionData(0) == Id();
  if (PromptStep(*this, showing)) enterDungeon(*this);
  // Entering runs code beyond this method, so the drawing state below is touched only if the
  // landmark still exists.
  if (!Exists()) return;
  // The upper part fades while the player walks behind it.
  const Box fade = FadeBox();
  const bool behind = player && player->x >= x + fade.left && player->x <= x + fade.right &&
                      player->y >= y + fade.top && player->y <= y + fade.bottom;
  // The option forces half opacity at once; otherwise the fade moves 0.08 a step, so 1 to 0.5
  // takes seven steps.
  alpha = TheGameConfig().switches.transparentBuildings != 0 ? 0.5 : Approach(alpha, behind ? 0.5 : 1, 0.08);
  depth = -y;
}

void DungeonLandmark::OnHit() {
  PlaySoundBalanced(Choose({sndHitRock1, sndHitRock2}));
  if (WorldControl* control = TheWorldControl()) control->shake = Choose({-0.2, 0.2});
  flash = 8;
}

void DungeonLandmark::OnDraw() {
  const double drawY = y + floatY;
  DrawSpriteExt(Sprite(), imageIndex, x, drawY, xscale * facing, yscale, 0, blend, alpha);
  if (flash > 0) {
    SetFlatColor(colors::kWhite);
    DrawSpriteExt(Sprite(), imageIndex, x, drawY, xscale * facing, yscale, 0, colors::kWhite, flash / 5);
    SetFlatColor(std::nullopt);
  }
  if (Completed()) {
    DrawSpriteExt(sprGlow, 0, x, drawY, 0.25, 0.25, 0, colors::kBlack, 0.5);
    DrawSpriteExt(sprDungeonCompleted, 0, x, drawY, 1, 1, 0, colors::kWhite, 1);
  }
  DrawPrompt(*this);
}

void DungeonLandmark::EnterRoom(std::string_view room, int dungeon) {
  // Checked before anything changes, so an unknown room leaves the player, the stored position and
  // the slot as they were.
  if (TheRooms().Find(room) < 0) {
    LogWarning("{} leads to {}, which the game does not have", KindName(), room);
    return;
  }
  StopPlayer();
  if (const objPlayer* player = LocalPlayer()) {
    TheGame().spawnPlayerX = player->x;
    TheGame().spawnPlayerY = player->y;
    TheGameWorld().spawnPlayerX = player->x;
    TheGameWorld().spawnPlayerY = player->y;
  }
  // The room entered reloads the character from the slot, so a game that could not be kept stays here.
  if (!SaveBeforeLeaving()) return;
  PlayUse();
  if (Ref<objTransition> transition = Create<objTransition>(x, y, depth)) transition->target = "rmLoading";
  // The transition itself goes to rmLoading; this name is the destination beyond it.
  TheGameEntry().roomGotoTarget = std::string(room);
  // kNoDungeon leaves the current dungeon number as it was, as for the wizard's tower.
  if (WorldControl* control = TheWorldControl(); control && dungeon != kNoDungeon)
    control->currentDungeon = dungeon;
}

// --- Dungeon entrances ------------------------------------------------------------------------------

void DungeonEntrance::OnUse() {
  const DungeonInfo* dungeon = DungeonById(Dungeon());
  if (dungeon) EnterRoom(dungeon->room, dungeon->id);
}

bool DungeonEntrance::Completed() const {
  const DungeonInfo* dungeon = DungeonById(Dungeon());
  // The slot is optional, so it is tested before it is read; a dungeon without one has no
  // completion mark.
  return dungeon && dungeon->sealSlot && SealOwned(*dungeon->sealSlot);
}

void objAncientTombEntrance::OnCreate() {
  DungeonEntrance::OnCreate();
  antiCull = true;
}

// --- Space towers -----------------------------------------------------------------------------------

void objSpaceTower::OnCreate() {
  DungeonLandmark::OnCreate();
  antiCull = true;
  facing = 1;
  init = false;
  mySeal = -4;
  myDungeon = -4;
  enterThisTower = false;
}

void objSpaceTower::OnBeginStep() {
  // Tried again on each begin step until the biome under the tower has a table row; then `init`
  // locks the result in.
  if (init) return;
  const DungeonInfo* tower = SpaceTowerOfBiome(static_cast<int>(GetBiome(x, y)));
  if (!tower) return;
  init = true;
  // Id 4 shows picture 0 and id 5 picture 1. The table must give each space tower a seal slot,
  // which is read next.
  imageIndex = tower->id - 4;
  mySeal = static_cast<int>(*tower->sealSlot);
  myDungeon = tower->id;
  myDungeonRoom = std::string(tower->room);
}

bool objSpaceTower::PromptAllowed() const {
  // Unless isNotConnect() holds, the prompt is allowed whatever seals the player owns. Otherwise
  // the tower must have found its seal and the player must still lack it.
  if (!isNotConnect()) return true;
  return mySeal != -4 && !SealOwned(static_cast<Gear>(mySeal));
}

bool objSpaceTower::Completed() const { return mySeal != -4 && SealOwned(static_cast<Gear>(mySeal)); }

void objSpaceTower::OnUse() {
  // Without an outer biome there is nowhere to go.
  if (myDungeon == -4 || myDungeonRoom.empty()) return;
  EnterRoom(myDungeonRoom, myDungeon);
}

// --- The wizard's tower -----------------------------------------------------------------------------

void objWizardTower::OnCreate() {
  DungeonLandmark::OnCreate();
  antiCull = true;
}

void objWizardTower::OnUse() { EnterRoom(WizardTowerInterior().room, kNoDungeon); }

// --- The towers' portal -----------------------------------------------------------------------------

void objSpacePortal::OnCreate() {
  DungeonLandmark::OnCreate();
  // Set after the base create, which would put back the 4 and the still picture.
  selectionSize = 2;
  imageSpeed = 1;
}

bool objSpacePortal::PromptAllowed() const { return !AnyTreasureChest(); }

void objSpacePortal::OnUse() {
  if (WorldControl* control = TheWorldControl()) control->currentDungeon = kNoDungeon;
  LeaveDungeon();
}

// --- The exit door ----------------------------------------------------------------------------------

void LeaveDungeon(bool throughLoading) {
  StopPlayer();
  // The game-over screen's road is silent.
  if (throughLoading) PlayUse();
  SaveGameOptions();
  if (WorldControl* control = TheWorldControl()) control->bBackToGameMap = true;
  // Both branches end in rmGame; the first passes through the loading room, the second goes there
  // directly.
  if (throughLoading) {
    if (Ref<objTransition> transition = Create<objTransition>(0, 0, -9999)) transition->target = "rmLoading";
    TheGameEntry().roomGotoTarget = "rmGame";
  } else if (Ref<objTransition> transition = Create<objTransition>(0, 0, -9999)) {
    transition->target = "rmGame";
  }
}

void objDoorBackToGame::OnCreate() {
  // The door's own step does not test this, so its prompt shows all the same.
  usable = false;
  capturable = false;
  crafted = 0;
  noDrops = false;
  selectionSize = 1;
  visible = true;
}

void objDoorBackToGame::OnStep() {
  const objPlayer* player = LocalPlayer();
  // Unlike the landmarks, the exit can be used from any side within 16 pixels.
  const bool showing =
      !IsMenuOpen() && player && DistanceToInstance(*this, *player) <= 16 && GetSelectionData(0) == Id();
  if (PromptStep(*this, showing)) enterDungeon(*this);
}

void objDoorBackToGame::OnUse() { LeaveDungeon(); }

void objDoorBackToGame::OnDraw() { DrawPrompt(*this); }
