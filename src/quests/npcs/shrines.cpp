/*
 * Runs a set of one-off landmarks: a tree that serves as a door, two statues and a monolith that
 * hide puzzles, a bookcase and a portal. Strikes on the shrines go through one shared hit that
 * rings and flashes, while puzzle strikes arrive separately in OnStruckBy and are judged there. A
 * solved flag guards each puzzle, so its chest is made once, and restoring that flag from a save
 * brings no new chest. The bookcase and the portal keep their progress in TheGame() rather than in
 * themselves, so it outlives the instance that changed it.
 */
#include "quests/npcs/shrines.h"

#include <algorithm>
#include <cmath>

#include "assets/art/effects.h"
#include "assets/art/npcs.h"
#include "assets/art/structures.h"
#include "assets/art/ui.h"
#include "assets/sound/effects.h"
#include "combat/objArrow.h"
#include "combat/objIceBolt.h"
#include "combat/objSwordCollision.h"
#include "content/content_registry.h"
#include "core/easing.h"
#include "core/game_options.h"
#include "core/game_state.h"
#include "core/localization.h"
#include "core/sound_throttle.h"
#include "crafting/museum/objSocketMenu.h"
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
#include "inventory/drop_item.h"
#include "inventory/inventory.h"
#include "net/session/objNetManager.h"
#include "net/session/roles.h"
#include "objects/creatures/parNPC.h"
#include "objects/use_prompt.h"
#include "player/objPlayer.h"
#include "player/progress_queries.h"
#include "player/selection.h"
#include "resources/objTreasureChest.h"
#include "save/game_config.h"
#include "save/load/game_save.h"
#include "ui/draw_state.h"
#include "ui/effects/objCircle.h"
#include "ui/number_text.h"
#include "ui/ui_input.h"
#include "world/game_world.h"
#include "world/time_control.h"
#include "world/world_control.h"

TILLWICK_KIND(objDruidTree, {.parent = "parObject", .sprite = sprDruidTree, .solid = true});
TILLWICK_KIND(parShrine, {.parent = "parObject"});
TILLWICK_KIND(objEyeStatue, {.parent = "parShrine", .sprite = sprEyeStatue, .solid = true});
TILLWICK_KIND(objPictographMonolith, {.parent = "parShrine", .sprite = sprPictographMonolith, .solid = true});
TILLWICK_KIND(objSleepingStatue, {.parent = "parShrine", .sprite = sprSleepingStatue, .solid = true});
TILLWICK_KIND(objBookcase, {.parent = "parShrine", .sprite = sprBookcase, .solid = true});
TILLWICK_KIND(objSlimePortal, {.parent = "parShrine", .sprite = sprSlimePortal, .solid = true});

namespace {

constexpr const char* kTreeRoom = "rmDruidTreeInterior";
// 18000 steps, which is five minutes at 60 steps a second.
constexpr double kScrollRest = 300 * 60;
// OnDraw of the portal spells the same number out in its "/9999" text, so the two have to change
// together.
constexpr int kJellyOffering = 9999;

// Chests of solved puzzles come from the host, or in a game of one.
void SolvedChest(double x, double y) {
  if (isNotConnect() || isHost()) Create<objTreasureChest>(x, y);
}

void StopPlayer() {
  if (objPlayer* player = LocalPlayer()) {
    player->h = 0;
    player->v = 0;
  }
}

void PlayUse() { SoundPlay(sndUseStructure, {.pitch = CosmeticRange(0.9, 1.1)}); }

// Setting animTime back to 0 replays the squash from its widest point, even when an earlier one is
// still running.
void Squash(parObject& self, double flashFrames) {
  self.animTime = 0;
  self.flash = flashFrames;
}

}  // namespace

// --- Druid tree -------------------------------------------------------------------------------------

void objDruidTree::OnCreate() {
  parObject::OnCreate();
  selectionSize = 4;
  imageSpeed = 0;
  usable = true;
  facing = 1;
  antiCull = true;
}

void objDruidTree::OnStep() {
  if (flash > 0) flash -= 1;
  // The squash starts at 1.2 times the width and 0.8 times the height and springs back over 60
  // steps. The count runs on to 100, so the last writes happen with the easing finished and leave
  // the scale at rest.
  if (animTime < 100) {
    animTime += 1;
    xscale = ElasticEaseOutShortcut(1.2 * scale, scale, animTime, 60);
    yscale = ElasticEaseOutShortcut(0.8 * scale, scale, animTime, 60);
  }
  blend = MergeColor(blend, colors::kWhite, 0.1);
  const objPlayer* player = LocalPlayer();
  // Its door faces down: only a player standing before it, below the trunk and close to it, may go in.
  const bool atDoor = usable && !IsMenuOpen() && player && player->y >= y && player->x >= x - 15 &&
                      player->x <= x + 25 && DistanceToInstance(*this, *player) <= 8 &&
                      GetSelectionData(0) == Id();
  // Ten steps take the prompt from hidden to full, and the same ten take it away again.
  prompt_ = std::clamp(prompt_ + (atDoor ? 0.1 : -0.1), 0.0, 1.0);
  // promptSound_ still holds the previous step's answer here, so the sound plays once on arrival
  // and not on each step spent at the door.
  if (atDoor && !promptSound_) SoundPlay(sndUiPrompt, {.pitch = CosmeticRange(0.9, 1.1)});
  promptSound_ = atDoor;
  // Alone, the tree opens at once; in a session both players are asked along first.
  if (atDoor && player->canMove && InputCheckPressed(LogicalInput::Interact)) enterDungeon(*this);
  // The tree's picture covers this area, 194 pixels wide and from 153 to 8 pixels above its
  // origin. A player in it would be hidden, so the tree fades to half, in about seven steps at
  // 0.08 each.
  const bool behind =
      player && player->x >= x - 97 && player->x <= x + 97 && player->y >= y - 153 && player->y <= y - 8;
  // The kind is looked up by name and may be absent, in which case nothing counts as buying.
  const KindId purchase = FindKind("objPurchaseLand");
  const bool buying = purchase && TheWorld().Any(purchase);
  alpha = Approach(alpha, behind || buying ? 0.5 : 1, 0.08);
  depth = -y;
}

void objDruidTree::OnUse() {
  // Checked before anything is changed, so a game without the room leaves the player, the spawn
  // point and the save as they were.
  if (TheRooms().Find(kTreeRoom) < 0) {
    LogWarning("the druid tree leads nowhere yet: the game has no {}", kTreeRoom);
    return;
  }
  // A second use while a transition is already running must not save and start another.
  if (TransitionRunning()) return;
  StopPlayer();
  PlayUse();
  // The way back out comes out where the player stood.
  if (const objPlayer* player = LocalPlayer()) {
    TheGame().spawnPlayerX = TheGameWorld().spawnPlayerX = player->x;
    TheGame().spawnPlayerY = TheGameWorld().spawnPlayerY = player->y;
  }
  // The spawn point is already set when this runs. If it returns false, no transition starts and
  // the player stays in the room.
  if (!SaveBeforeLeaving()) return;
  TransitionThroughLoading(kTreeRoom);
}

void objDruidTree::OnDraw() {
  // With see-through buildings switched on the tree is always half clear, as the dungeon doors are.
  const double shown = TheGameConfig().switches.transparentBuildings != 0 ? 0.5 : alpha;
  DrawSpriteExt(Sprite(), 0, x, y + floatY, xscale, yscale, 0, blend, shown);
  if (prompt_ <= 0) return;
  // By touch the on-screen interact button shows as well, for as long as the prompt does.
  if (GameOptions().inputMethod == InputMethod::Touch) Mobile().showInteract = true;
  const int frame = GlyphFind(LogicalInput::Interact);
  // The glyph climbs as it appears: 8 pixels below the tree's origin at the start, level with it
  // at half, 8 pixels above when full. A negative frame means there is no glyph to draw.
  if (frame >= 0)
    DrawSpriteExt(Glyph(), frame, x + 4, y + 8 - 16 * prompt_, WorldPromptScale(), WorldPromptScale(), 0,
                  colors::kWhite, prompt_);
}

// --- The shared hit ---------------------------------------------------------------------------------

void parShrine::OnHit() {
  const bool wood = Is<objBookcase>();
  PlaySoundBalanced(wood ? Choose({sndHitWood1, sndHitWood2}) : Choose({sndHitRock1, sndHitRock2}));
  if (WorldControl* control = TheWorldControl()) control->shake = Choose({-0.2, 0.2});
  Squash(*this, 8);
  // The order matters: BeforeObliterated and the circle effect both need the shrine's position and
  // fields, so they come before it is destroyed. The early return keeps the effect from being
  // spawned a second time.
  if (Obliterable() && HasGear(Item::Obliterator)) {
    BeforeObliterated();
    CircleSpawnPreset(*this);
    DestroyInstance(*this);
    return;
  }
  CircleSpawnPreset(*this);
}

void parShrine::OnDraw() { parObject::OnDraw(); }

// --- Eye statue -------------------------------------------------------------------------------------

void objEyeStatue::OnCreate() {
  parShrine::OnCreate();
  selectionSize = 2;
  solved = false;
}

// Both bounds of the angle test are exclusive: a shot at 86 degrees counts, one at exactly 85 does
// not. The cast yields null for an arrow, which then falls back to the instance's own direction.
void objEyeStatue::OnStruckBy(const Instance& striker) {
  if (solved) return;
  const auto* bolt = dynamic_cast<const objIceBolt*>(&striker);
  const bool projectile = striker.Is<objArrow>() || bolt;
  // An ice bolt steers by its own heading rather than the instance's motion.
  const double direction = bolt ? bolt->boltDirection : striker.Direction();
  // Only a shot flying up the screen, almost straight, opens the eye's secret.
  if (!projectile || direction <= 85 || direction >= 95) return;
  solved = true;
  SolvedChest(x, y + 32);
  SolveFanfare();
}

// --- Pictograph monolith ----------------------------------------------------------------------------

void objPictographMonolith::OnCreate() {
  parShrine::OnCreate();
  selectionSize = 2;
  lightRadius = 0.5;
  solved = false;
}

void objPictographMonolith::OnStruckBy(const Instance& striker) {
  if (solved || !striker.Is<objSwordCollision>() || !IsNight()) return;
  // Set before the chest is made, so a later swing returns at the first check.
  solved = true;
  SoundPlay(sndSecretFound);
  SolvedChest(x, y - 64);
}

void objPictographMonolith::OnDraw() {
  if (solved || IsNight()) {
    // Additive blending must end before the parent draws, or the stone itself would be added onto
    // the background as light.
    SetBlendMode(BlendMode::Add);
    DrawSpriteExt(sprGlow, 0, x, y - 12 + floatY, 0.3, 0.3, 0, Color{0, 255, 255}, 0.25);
    SetBlendMode(BlendMode::Normal);
  }
  parShrine::OnDraw();
}

// --- Sleeping statue --------------------------------------------------------------------------------

void objSleepingStatue::OnCreate() {
  parShrine::OnCreate();
  usable = true;
  selectionSize = 2;
  socket = kNoItem;
  imageSpeed = 0;
  lightRadius = 0.25;
}

// Only sets the fields. With solved already true, OnStep skips its solving branch even though the
// cup may still hold the rerudubloom, so loading gives no second chest.
void objSleepingStatue::RestoreSolved(bool isSolved, int item) {
  solved = isSolved;
  socket = item;
}

void objSleepingStatue::OnStep() {
  parShrine::OnStep();
  if (!Exists()) return;
  // The item is noticed here and not in OnUse, because the socket menu fills the cup at some later
  // moment. The branch runs once, since it sets solved itself.
  if (!solved && socket == ToId(Item::Rerudubloom)) {
    solved = true;
    flash = 15;
    animTime = 0;
    SolvedChest(x, y + 32);
    SolveFanfare();
  }
  // Repeated on each step, so a statue restored as solved also loses the usable flag that OnCreate
  // gave it and shows its second frame.
  if (solved) {
    usable = false;
    imageIndex = 1;
  }
}

void objSleepingStatue::OnUse() {
  if (solved) return;
  if (socket == kNoItem) {
    // The socket picker stops the player and puts the chosen item into `socket`.
    OpenSocketMenu(*this);
    return;
  }
  // The item drops 16 pixels below the statue, and clearing the cup right after keeps it from
  // being handed out twice.
  DropItem(*this, static_cast<Item>(socket), 1, {.landing = Vec2{x, y + 16}});
  socket = kNoItem;
}

// Gives back whatever lies in the cup, solved or not, so taking the statue down does not swallow
// the item.
void objSleepingStatue::BeforeObliterated() {
  if (socket != kNoItem) DropItem(*this, static_cast<Item>(socket), 1, {.landing = Vec2{x, y + 16}});
  socket = kNoItem;
}

void objSleepingStatue::OnDraw() {
  parShrine::OnDraw();
  if (socket == kNoItem) return;
  // An id without a record or a sprite still gets its dark backing, only no picture on it.
  const ItemRecord* item = GameItem(socket);
  DrawSpriteExt(sprGlow, 0, x, y - 12, 0.15, 0.15, 0, colors::kBlack, alpha / 3);
  if (item && item->sprite) DrawSpriteExt(item->sprite, 0, x, y - 12, 0.75, 0.75, 0, colors::kWhite, alpha);
}

// --- Bookcase ---------------------------------------------------------------------------------------

void objBookcase::OnCreate() {
  parShrine::OnCreate();
  selectionSize = 2;
  imageSpeed = 0;
  // The rest is counted in TheGame(), so a bookcase created while the timer still runs starts out
  // unusable.
  usable = TheGame().freeScrollTimer <= 0;
}

void objBookcase::OnHit() { parShrine::OnHit(); }

void objBookcase::OnUse() {
  if (!usable) return;
  StopPlayer();
  PlayUse();
  usable = false;
  TheGame().freeScrollTimer = kScrollRest;
  Item gift = Item::Paper;
  // About three uses in four give one of the seven scrolls; the rest give plain paper.
  if (RandomRange(0, 100) <= 75) {
    gift = Choose({Item::DruidScroll, Item::SageScroll, Item::WizardScroll, Item::DemonScroll,
                   Item::BuilderScroll, Item::MinerScroll, Item::StarScroll});
  }
  const objPlayer* player = LocalPlayer();
  DropOptions options;
  // The gift lands halfway to the player and 8 pixels lower: with the bookcase at x 100 and the
  // player at x 120, it lands at x 110. Without a player the default landing applies.
  if (player) options.landing = Vec2{x + (player->x - x) / 2, y + (player->y - y) / 2 + 8};
  DropItem(*this, gift, 1, options);
}

// --- Slime portal -----------------------------------------------------------------------------------

void objSlimePortal::OnCreate() {
  parShrine::OnCreate();
  selectionSize = 2;
  imageSpeed = 1;
}

void objSlimePortal::OnEndStep() {
  // Before the ritual the jelly count decides. After it, the portal is usable again once alarm 0,
  // set to 60 steps by the offering, has run out.
  usable = TheGame().slimeRitual ? Alarm(0) <= 0 : ItemCount(ToId(Item::Jelly)) >= kJellyOffering;
}

void objSlimePortal::OnUse() {
  StopPlayer();
  Squash(*this, 8);
  // Once the ritual is done, a use only squashes the portal and costs nothing.
  if (TheGame().slimeRitual) return;
  SetAlarm(0, 60);
  TheGame().slimeRitual = true;
  RemoveItem(ToId(Item::Jelly), kJellyOffering);
  SolveFanfare();
}

void objSlimePortal::OnDraw() {
  parShrine::OnDraw();
  // The price is shown only until it has been paid; the count turns from red to green at 9999.
  if (TheGame().slimeRitual) return;
  const ItemRecord* jelly = GameItem(ToId(Item::Jelly));
  DrawSpriteExt(sprGlow, 0, x, y - 16, 0.25, 0.1, 0, colors::kBlack, 0.35);
  if (jelly && jelly->sprite) DrawSpriteExt(jelly->sprite, 0, x - 12, y - 16, 1, 1, 0, colors::kWhite, 1);
  const int held = ItemCount(ToId(Item::Jelly));
  SetFont(Fonts().font);
  SetHAlign(HAlign::Left);
  SetVAlign(VAlign::Top);
  SetColor(held >= kJellyOffering ? Color{0, 255, 0} : Color{255, 0, 0});
  DrawTextTransformed(x + 10, y - 13, NumDisplay(held) + "/9999", 0.25, 0.25, 0);
  DrawReset();
}
