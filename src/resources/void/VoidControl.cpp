/*
 * Runs one level of the void from laying the ground to opening the way on. The first begin step
 * with init set loads the player, lays the ground and stocks it, in that order, and then sets
 * generated, which the step and both drawing methods wait for. From then on OnStep watches the
 * enemies and the clock, and whichever ends first decides the level. The position of the chest or
 * portal goes into portalPosition, where OnDrawEnd reads it for the arrow.
 */
#include "resources/void/VoidControl.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "assets/art/terrain.h"
#include "assets/art/ui.h"
#include "assets/sound/effects.h"
#include "core/game_state.h"
#include "core/game_time.h"
#include "core/localization.h"
#include "engine/audio/audio.h"
#include "engine/graphics/draw.h"
#include "engine/graphics/sprite.h"
#include "engine/graphics/text_outline.h"
#include "engine/runtime/camera.h"
#include "engine/runtime/clock.h"
#include "engine/runtime/layers.h"
#include "engine/runtime/random.h"
#include "engine/runtime/reflection.h"
#include "engine/runtime/world.h"
#include "frontend/game_mode.h"
#include "input/logical_input.h"
#include "inventory/toolbar.h"
#include "objects/creatures/parEnemy.h"
#include "objects/placed/parNatural.h"
#include "player/feats.h"
#include "player/objPlayer.h"
#include "resources/objTreasureChest.h"
#include "resources/resource_spawn.h"
#include "resources/void/objVoidPortal.h"
#include "resources/void/objVoidStart.h"
#include "resources/void/void_mode.h"
#include "resources/void/void_rules.h"
#include "save/load/game_load.h"
#include "ui/draw_state.h"
#include "world/game_world.h"
#include "world/hud.h"
#include "world/instance_registry.h"
#include "world/world_control.h"

TILLWICK_KIND(VoidControl, {});

namespace {

constexpr double kBackgroundDepth = 599;
constexpr int kDetailOdds = 13;
constexpr int kDetailOutOf = 101;
const Color kCleared = Color::FromNumber(4210752);
const Color kPortalPurple = Color::FromNumber(8388736);

// Holds the one current controller; each new one puts itself here in OnCreate.
Ref<VoidControl>& Current() {
  static Ref<VoidControl> current;
  return current;
}

// The kind is looked up by name, and a name that is not registered counts as no screen.
bool ResultScreenExists() {
  const KindId screen = FindKind("objVoidLeaderboard");
  return screen && TheWorld().Any(screen);
}

bool FloorAt(const Terrain& terrain, double x, double y) { return !terrain.WaterCollision(x, y); }

}  // namespace

VoidControl* TheVoidControl() { return Current().Get(); }

// The amounts and pools all follow from gameModifier, so the level number must be set before the
// controller is created.
void VoidControl::OnCreate() {
  Current() = Ref<VoidControl>(*this);
  const int level = TheGame().gameModifier;
  timerMax = timerCurrent = kVoidLevelFrames;
  resourcesToSpawn = VoidResourcesToSpawn(level);
  enemiesToSpawn = VoidEnemiesToSpawn(level);
  resourcePool = VoidResourcePool(level);
  enemyPool = VoidEnemyPool(level);
  bottomMargin = GameInput().platform == GamePlatform::Ios ? -40 : 0;
}

void VoidControl::OnBeginStep() {
  World& world = TheWorld();
  Layers& layers = world.GetLayers();
  // The layer is made on the first begin step and its id kept, so that later steps only move it.
  if (spaceBackground == 0) {
    Layer& layer = layers.Create("spaceBackground", kBackgroundDepth, world.TakeOrder());
    layer.background = Background{.sprite = sprStarryBackground, .color = colors::kWhite, .tiled = true};
    spaceBackground = layer.id;
  }
  // The layer is found again by id each step and skipped if it is gone. Moving it with the camera
  // makes the stars stand still on the screen.
  if (Layer* layer = layers.FindId(spaceBackground); layer && layer->background) {
    const Camera& camera = world.GetCamera();
    layer->background->x = camera.x;
    layer->background->y = camera.y;
  }
  if (init) {
    // Cleared before the work starts, so a level is generated once.
    init = false;
    Generate();
  }
}

// --- Generation ---------------------------------------------------------------------------------------

void VoidControl::Generate() {
  // The zone change saved the character just before: it comes over whole, gear and bag and hearts. A
  // feat completed in the frame of the change was saved still open; it stays completed.
  const auto unlocked = Feats().unlocked;
  // The copy above is taken by value before this call. The loop after it only switches feats on,
  // so one that is unlocked in either place stays unlocked.
  LoadPlayer(true);
  for (std::size_t i = 0; i < unlocked.size(); ++i) {
    if (unlocked[i]) Feats().unlocked[i] = true;
  }
  ToolbarRefresh(true);
  // The ground has to be there before Stock, which reads it to find places for resources and
  // enemies.
  LayGround();
  Stock();
  const KindId banner = FindKind("objDungeonIntro");
  if (banner && !TheWorld().Any(banner)) {
    if (Instance* made = TheWorld().Create(banner, 0, 0)) {
      FindField(*made, "txt").SetText(Localize("uiLevel") + " " + std::to_string(TheGame().gameModifier));
      // The void's form of the banner: `void` is a word of C++, so the field is `isVoid` in code.
      if (!FindField(*made, "void").SetBool(true)) FindField(*made, "isVoid").SetBool(true);
    }
  }
  if (TheGame().gameModifier == 1) Create<objVoidStart>(0, 0);
  // Set last. If OnStep ran before the enemies were placed, it would find none and declare the
  // level clear.
  generated = true;
}

// Works in two passes: first all the floor goes down as full tiles, the plan's and the patch under
// the player, and then each floor cell gets the tile that suits its surroundings. A single pass
// would choose tiles while neighbouring cells were still unlaid.
void VoidControl::LayGround() {
  Terrain& terrain = TheGameWorld().terrain;
  terrain.ResizeZone(kRoomCells, kRoomCells);
  terrain.UnbindLayer();
  terrain.InitTilemap(TheWorld().GetLayers());
  const VoidPlan plan = MakeVoidPlan(Rng());
  const auto lay = [&](int column, int row) {
    terrain.AddTile(column * kCellSize, row * kCellSize, kFullTile, Biome::Grass);
  };
  for (int row = 0; row < kVoidPlanCells; ++row)
    for (int column = 0; column < kVoidPlanCells; ++column)
      if (plan.floor.Get(column, row)) lay(column, row);

  // The player comes down where it stood on the island, if that is ground here, else anywhere there is.
  objPlayer* player = LocalPlayer();
  if (player) {
    // The loop ends only when a draw hits floor, so the plan must have some between 32 and 928 on
    // both axes.
    while (!FloorAt(terrain, player->x, player->y)) {
      player->x = 16.0 * IRandomRange(2, 58);
      player->y = 16.0 * IRandomRange(2, 58);
    }
    const int column = static_cast<int>(player->x) / kCellSize;
    const int row = static_cast<int>(player->y) / kCellSize;
    // Four cells are laid around the player's spot, to the right and below, so there is still
    // ground underfoot after the shift by 8 that follows.
    lay(column, row);
    lay(column + 1, row);
    lay(column, row + 1);
    lay(column + 1, row + 1);
    player->x = player->x + 8;
    player->y = player->y + 8;
  }
  for (int row = 0; row < kVoidPlanCells; ++row) {
    for (int column = 0; column < kVoidPlanCells; ++column) {
      const double px = column * kCellSize, py = row * kCellSize;
      if (!FloorAt(terrain, px, py)) continue;
      // The cell is laid a second time, now with the shape worked out from the finished floor.
      terrain.AddTile(px, py, Terrain::AutoTile(px, py, terrain.ZoneFloor()), Biome::Grass);
      // IRandom(100) gives 101 values and 13 of them pass, so about one floor cell in eight gets a
      // detail.
      if (IRandom(kDetailOutOf - 1) < kDetailOdds)
        terrain.SetDetail(px, py, static_cast<int>(IRandomRange(0, kDetailKinds)), Biome::Grass);
    }
  }
  if (player) {
    if (WorldControl* control = TheWorldControl()) {
      control->x = player->x;
      control->y = player->y;
      Camera& camera = TheWorld().GetCamera();
      // Centres the view on the player but never left of or above the room. With a camera 480 wide
      // and the player at 100 the result would be -140, and becomes 0.
      camera.x = std::max(0.0, player->x - camera.width / 2);
      camera.y = std::max(0.0, player->y - camera.height / 2);
    }
  }
}

// Fills the level from the two pools, resources first. The counters are the fields themselves and
// are counted down, so what is left in them afterwards is the number that found no place.
void VoidControl::Stock() {
  SpawnGround ground = CurrentSpawnGround();
  const auto fill = [&](int& toSpawn, const std::vector<int>& pool) {
    // Taken anew for each fill, so the enemies' snapshot is made with the resources already
    // standing.
    OccupancySnapshot snapshot = ResourceSnapshot(ground);
    int failures = 0;
    // Failures add up over the whole fill and are not reset by a success, which bounds the loop on
    // crowded ground. An empty pool ends it at once.
    while (toSpawn > 0 && failures < kVoidPlacementFailures && !pool.empty()) {
      const int kind = pool[static_cast<std::size_t>(IRandom(static_cast<std::int64_t>(pool.size()) - 1))];
      if (ResourceSpawn(snapshot, ground, kind)) {
        --toSpawn;
      } else {
        ++failures;
      }
    }
    // True only when the failures ran out; an empty pool reports false and so leads to no copies.
    return failures >= kVoidPlacementFailures;
  };
  fill(resourcesToSpawn, resourcePool);
  if (fill(enemiesToSpawn, enemyPool)) {
    // What would not fit is partly made up by copies of the enemies that did.
    std::vector<Instance*> existing;
    // The enemies are gathered before any copy is made, so copies do not serve as models and the
    // walk is not disturbed by new instances.
    TheWorld().ForEach<parEnemy>([&](parEnemy& enemy) { existing.push_back(&enemy); });
    for (int i = VoidEnemyCopies(enemiesToSpawn); i > 0 && !existing.empty(); --i) {
      const Instance& model =
          *existing[static_cast<std::size_t>(IRandom(static_cast<std::int64_t>(existing.size()) - 1))];
      // The copy starts on the very spot and depth of its model, with no search for a free place.
      TheWorld().Create(model.Kind(), model.x, model.y, model.depth);
    }
  }
}

// --- Play ---------------------------------------------------------------------------------------------

void VoidControl::OnStep() {
  if (!generated) return;
  if (follower) FollowTheWayOn();
  if (!levelIsComplete) {
    // Checked before the clock, so an enemy that falls in the last frame still clears the level.
    // The return leaves timerCurrent where it stood, and the clock stays stopped because this
    // block is closed from then on.
    if (!TrueInstanceExists(KindOf<parEnemy>())) {
      levelIsComplete = true;
      if (!follower) OpenTheWayOn();
      return;
    }
    // The clock waits while a portal is carrying the player through.
    if (timerCurrent > 0 && !PortalBeingPassed()) timerCurrent -= 1;
    // The clock goes down by 1 and is compared with exactly 0, so it has to hold whole frames.
    if (timerCurrent == 0 && !ResultScreenExists()) {
      if (const KindId screen = FindKind("objVoidLeaderboard")) TheWorld().Create(screen, 0, 0);
      // One below zero marks the end as handled; otherwise the run would end again as soon as the
      // screen was gone.
      timerCurrent = -1;
      // The portals read this flag in their own steps and fall silent.
      TheGame().killVoidPortals = true;
      // The partner's portals are the host's, which the host takes away.
      if (!follower)
        TheWorld().ForEach<objVoidPortal>([](objVoidPortal& portal) { DestroyInstance(portal); });
    }
  }
}

// The host's chest or portal, once it has come, is where the arrow points when the level is clear.
void VoidControl::FollowTheWayOn() {
  bool found = false;
  const auto note = [&](Instance& way) {
    // The first instance found wins, and chests are walked before portals, so the arrow prefers a
    // chest. With neither present the old position stays.
    if (found) return;
    found = true;
    portalPosition = {way.x, way.y};
  };
  TheWorld().ForEach<objTreasureChestVoid>(note);
  TheWorld().ForEach<objVoidPortal>(note);
}

void VoidControl::OpenTheWayOn() {
  const objPlayer* player = LocalPlayer();
  // Without a local player the search for a place starts from where the controller was created.
  const double px = player ? player->x : xstart;
  const double py = player ? player->y : ystart;
  Instance* made = nullptr;
  if (VoidLevelEndsWithChest(TheGame().gameModifier)) {
    SoundPlay(sndVoidChestSpawn);
    made = VoidSpawn(px, py, KindOf<objTreasureChestVoid>(), 0);
    if (auto* chest = dynamic_cast<objTreasureChestVoid*>(made)) chest->spawnAnimation = false;
  } else {
    made = VoidSpawn(px, py, KindOf<objVoidPortal>());
    if (made) {
      // The nodes within 24 pixels of the portal are collected first and destroyed afterwards, so
      // the walk does not lose instances under its feet.
      std::vector<Instance*> cleared;
      TheWorld().ForEach<parNatural>([&](parNatural& node) {
        if (std::hypot(node.x - made->x, node.y - made->y) <= 24) cleared.push_back(&node);
      });
      for (Instance* node : cleared) DestroyInstance(*node, false);
    }
  }
  // If no place was found the position keeps its former value.
  if (made) portalPosition = {made->x, made->y};
}

// --- Display ------------------------------------------------------------------------------------------

void VoidControl::OnGui() {
  if (!generated || ResultScreenExists()) return;
  const double width = GuiWidth();
  const double height = GuiHeight();
  const Color color = levelIsComplete ? kCleared : colors::kWhite;
  // The clock can stand at -1 after the end, which must not show as a time.
  const std::string text = TimeDecode(std::max(0.0, timerCurrent), true, false) + "\n" +
                           Localize("uiEnemiesLeft") + ": " +
                           std::to_string(TrueInstanceNumber(KindOf<parEnemy>()));
  // The clock stands over the toolbar, never on it.
  double lift = 0;
  if (const objPlayer* player = LocalPlayer(); player && !player->toolbar.empty()) {
    const HudLayout layout = LayoutHud(width, height, static_cast<int>(player->toolbar.size()));
    // The lift raises the lower edge of the bar to 16 above the toolbar and is never positive, so
    // it cannot push the clock down. At height 540 without a margin that edge is at 473; a toolbar
    // starting at 460 gives 444 - 473 = -29.
    lift = std::min(0.0, layout.toolbarPlate.y1 - 16 - (height - 75 + bottomMargin + 8));
  }
  SetFont(GetMainFont());
  SetHAlign(HAlign::Center);
  SetVAlign(VAlign::Bottom);
  if (IsFontWestern()) {
    SetColor(color);
    SetAlpha(1);
    DrawTextTransformed(width / 2 + 11.25, height - 95 + bottomMargin + lift, text, 1.25, 1.25, 0);
  } else {
    DrawTextOutline(width / 2, height - 105 + bottomMargin + lift, text, color, 1, 1.25, 1.25, 0);
  }
  const double barX = width / 2 - 167.5;
  const double barY = height - 75 + bottomMargin + lift;
  DrawSpriteNineSlice(sprGearBars2, 0, barX, barY, 335, 8, color, 1);
  // Rounded down to whole pixels: half the time left gives 167 of 335. Under 4 pixels the filled
  // part is left out.
  const double fill = std::floor(std::clamp(timerCurrent / timerMax, 0.0, 1.0) * 335);
  if (fill >= 4) DrawSpriteNineSlice(sprGearBars2, 1, barX, barY, fill, 8, color, 1);
  DrawReset();
}

void VoidControl::OnDrawEnd() {
  if (!generated) return;
  const objPlayer* player = LocalPlayer();
  if (!player || !player->visible) return;
  const double ms = Clock().Milliseconds();
  const Instance* nearest = nullptr;
  // Starting from infinity lets the first enemy measured become the nearest.
  double best = std::numeric_limits<double>::infinity();
  TheWorld().ForEach<parEnemy>([&](parEnemy& enemy) {
    const double d = std::hypot(enemy.x - player->x, enemy.y - player->y);
    if (d < best) {
      best = d;
      nearest = &enemy;
    }
  });
  if (!nearest) nearest = TrueInstanceFind(KindOf<parEnemy>(), 0);
  const double reach = (player->Sprite() ? GetSprite(player->Sprite()).height : 16);
  if (nearest) {
    const double direction = PointDirection(player->x, player->y, nearest->x, nearest->y);
    // The arrow sways 3 pixels in and out, about once in 1.9 seconds. The one for the way on
    // divides by 150 and sways twice as fast.
    const double d = reach + 3 * std::sin(ms / 300);
    DrawSpriteExt(sprArrowSmall, 0, player->x + LengthDirX(d, direction),
                  player->y + LengthDirY(d, direction), 0.35, 0.35, direction, colors::kWhite, 1);
    // Enemies come first: the way on is shown only when none is found.
    return;
  }
  if (!levelIsComplete || PortalBeingPassed()) return;
  const double direction = PointDirection(player->x, player->y, portalPosition[0], portalPosition[1]);
  const double d = reach + 3 * std::sin(ms / 150);
  DrawSpriteExt(sprArrowSmall, 0, player->x + LengthDirX(d, direction), player->y + LengthDirY(d, direction),
                0.35, 0.35, direction, kPortalPurple, 1);
}
