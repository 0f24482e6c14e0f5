/*
 * Runs a bridge from the clearing of its cell to the refund at its end. A blow only lowers the hit
 * points and restarts the timers for healing, squash and flash; the step then moves those timers
 * on, heals, and destroys the bridge once nothing is left. Destruction pays out the recipe, starts
 * the dissolve and repairs the list of water edges. Creation registers the bridge as an instance
 * and as a solid, and clean-up takes both back.
 */
#include "crafting/structures/objBridge.h"

#include <algorithm>
#include <cmath>

#include "assets/art/structures.h"
#include "assets/art/ui.h"
#include "assets/sound/effects.h"
#include "content/content_registry.h"
#include "content/structure.h"
#include "core/easing.h"
#include "core/game_options.h"
#include "core/sound_throttle.h"
#include "crafting/player_cost.h"
#include "engine/audio/audio.h"
#include "engine/graphics/draw.h"
#include "engine/graphics/sprite.h"
#include "engine/runtime/clock.h"
#include "engine/runtime/kind.h"
#include "engine/runtime/queries.h"
#include "engine/runtime/random.h"
#include "engine/runtime/world.h"
#include "inventory/drop_item.h"
#include "inventory/toolbar.h"
#include "net/session/objNetManager.h"
#include "objects/creatures/parEntity.h"
#include "objects/placed/footprint.h"
#include "objects/placed/parObject.h"
#include "objects/player_find.h"
#include "objects/solid_grid.h"
#include "player/objPlayer.h"
#include "player/progress_queries.h"
#include "player/selection.h"
#include "save/game_config.h"
#include "ui/effects/objCircle.h"
#include "ui/effects/objDissolveKill.h"
#include "world/game_world.h"
#include "world/instance_registry.h"
#include "world/world_control.h"

TILLWICK_KIND(objBridge, {.parent = "parZOZavObject", .sprite = sprBridge});

namespace {

constexpr int kSettleAlarm = 0;
constexpr int kSettleFrames = 120;
constexpr double kHealthShown = 0.95;
constexpr double kRegenDelay = 300;
constexpr double kFlashFrames = 8;
constexpr double kSquashFrames = 60;
// Lies past the 60 frames of the ease, so the counter stops only after the squash has run out.
constexpr double kSquashSettled = 100;
constexpr double kCell = 16;

void Shake(double amount) {
  if (WorldControl* control = TheWorldControl()) control->shake = Choose({-amount, amount});
}

// Whoever stands on the bridge, familiars aside; `alsoFairies` lets the fairy pass too.
bool SomeoneOn(const objBridge& bridge, bool alsoFairies) {
  std::vector<KindId> excluded{FindKind("parFamiliar")};
  if (alsoFairies) excluded.push_back(FindKind("objFairy"));
  const KindId entity = FindKind("parEntity");
  // If parEntity is not a known kind, nobody can be found and the bridge counts as empty.
  return entity && EntityPlace(bridge, bridge.x, bridge.y, entity, excluded) != nullptr;
}

bool HoldsObliterator() { return HasGear(Item::Obliterator) && ToolSelected() == ToId(Item::Obliterator); }

// The pickaxe the player wears, or the obliterator, is in hand.
bool HoldsBreakingTool() {
  const objPlayer* player = LocalPlayer();
  if (!player) return false;
  const int held = ToolSelected();
  // An empty hand is turned away before the comparison below, so it can never pass for a pickaxe,
  // whatever the gear slot holds.
  if (held == kNoItem) return false;
  if (HoldsObliterator()) return true;
  const int pickaxe = ToId(Gear::Pickaxe);
  return pickaxe < static_cast<int>(player->gearCurrent.size()) && held == player->gearCurrent[pickaxe];
}

// The water below a land edge carries a cliff-foot sprite; a bridge there had covered it.
void RestoreCliffWater(double x, double y) {
  GameWorld& world = TheGameWorld();
  Terrain& terrain = world.terrain;
  if (!terrain.inGameRoom) return;
  // Snaps to the cell's corner, then looks at the middle of the cell above. A bridge at (40, 56)
  // has its corner at (32, 48), and the point above is (40, 40), in column 2, row 2.
  const double left = std::floor(x / kCell) * kCell;
  const double top = std::floor(y / kCell) * kCell;
  const double aboveX = left + kCell / 2;
  const double aboveY = top - kCell / 2;
  // The top row has no cell above; testing that first keeps the floor lookup from being asked
  // about a negative row. An empty floor cell there means no land edge, hence no cliff foot.
  if (aboveY < 0 ||
      terrain.ZoneFloorTilemapFetch(aboveX, aboveY).Get(Floor(aboveX / kCell), Floor(aboveY / kCell)) == 0)
    return;
  // Keeps a cell from being listed twice. Exact comparison works for corners computed as above,
  // since whole multiples of 16 have no rounding error.
  const bool present = std::any_of(world.waterEdges.begin(), world.waterEdges.end(),
                                   [&](Vec2 edge) { return edge.x == left && edge.y == top; });
  if (!present) world.waterEdges.push_back({left, top});
}

}  // namespace

void objBridge::OnCreate() {
  parZOZavObject::OnCreate();
  TrueInstanceInit(*this);
  hp = hpMax = kHitPoints;
  hpWhite = 0;
  regenDelay = 0;
  flash = kFlashFrames;
  animTime = 0;
  xscale = yscale = 1;
  floatY = 0;
  lightRadius = 0.15;
  // Under whatever stands or walks on it, over the ground.
  depth = 100;
  SetAlarm(kSettleAlarm, kSettleFrames);
  // Whatever grew or stood in the water here goes; special objects and structures stay.
  if (const KindId solid = FindKind("parSolid")) {
    // Passing the bridge itself leaves it out of the search, so it cannot find and destroy itself.
    Instance* there = CollisionPoint(x, y, solid, false, this);
    const KindId special = FindKind("parSpecialObject");
    const KindId structure = FindKind("parStructure");
    if (there && !IsKindOrChild(there->Kind(), special) && !IsKindOrChild(there->Kind(), structure))
      DestroyInstance(*there);
  }
  SolidInit(*this);
}

void objBridge::OnAlarm(int index) {
  if (index == kSettleAlarm) xscale = yscale = 1;
}

void objBridge::OnStep() {
  // A partner's copy waits for the host's word on its end.
  checkClientInstanceHP(*this);
  // 1. The white trail of the health bar, and the end.
  if (hp < kHealthShown * hpMax) {
    // The trail runs to 0, not to the current hit points: with 3 at most it loses 0.06 a step, so
    // from full it is gone after 50 steps.
    hpWhite = Approach(hpWhite, 0, hpMax / 50);
    // Zero is always under the 95 percent mark, so this test can sit inside the outer one. The
    // return keeps the rest of the step from healing or animating a destroyed bridge.
    if (hp <= 0) {
      DestroyInstance(*this);
      return;
    }
  }
  // 2. Healing once the delay after a blow has run out.
  if (regenDelay > 0) regenDelay -= 1;
  // Restores 0.03 a step, so the point lost to one blow is back after 34 steps, and the cap stops
  // it at exactly 3. A part healed costs a whole blow: at 2.03 it takes three again.
  if (regenDelay <= 0 && hp < hpMax) hp = std::min(hpMax, hp + hpMax / 100);
  // 3. The squash of being built or struck, settling.
  animTime = std::min(kSquashSettled, animTime + 1);
  if (flash > 0) flash -= 1;
  const double d = ElasticEaseOutShortcut(0.2, 0, animTime, kSquashFrames);
  // Width and height change by opposite amounts: a d of 0.1 draws the bridge 1.1 wide and 0.9
  // tall.
  xscale = 1 + d;
  yscale = 1 - d;
  // 4. The bob on the swell.
  if (GameOptions().floatAnimations) floatY = Wave(0, 2, 1.5, x / 128, Clock().Milliseconds() / 1000);
}

bool objBridge::Occupied() const { return SomeoneOn(*this, false); }

void objBridge::OnHit() {
  // Leaves before anything changes, so a refused blow does not put off the healing either.
  if (TheGameConfig().switches.invulnerableBridges != 0 || Occupied()) return;
  // Three blows whatever the damage.
  hpWhite = hp;
  hp -= 1;
  regenDelay = kRegenDelay;
  Shake(0.2);
  animTime = 0;
  flash = kFlashFrames;
  // Must come before the call below, which is handed the final hit points.
  if (HoldsObliterator()) hp = 0;
  checkAndSetInstanceDamage(*this, hp, 1, 0);
  CircleSpawnPreset(*this);
  PlaySoundBalanced(Choose({sndHitWood1, sndHitWood2}));
}

void objBridge::OnDestroy() {
  parZOZavObject::OnDestroy();
  SoundPlay(sndTreeDestroyed, {.pitch = CosmeticRange(0.9, 1.1)});
  // Today's price of a bridge comes back, not what this one cost.
  if (ContentRegistry* content = GameContent()) {
    const Instance* player = PlayerFind(0);
    const DropOptions toward{.landing =
                                 player ? std::optional<Vec2>(Vec2{player->x, player->y}) : std::nullopt};
    for (const RecipeRow& row : LocalStructureCost(*content, ToId(Structure::Bridge)).recipe) {
      // Rows without an item or with no count are skipped, so no empty drop is made.
      if (row.item != kNoItem && row.count > 0)
        DropItem(*this, static_cast<Item>(row.item), row.count, toward);
    }
  }
  const Instance* player = PlayerFind(0);
  // Without a player, or with one straight above or below, this is false and the second rumble
  // value gets the full strength.
  const bool playerRight = player && player->x > x;
  PadRumble(playerRight ? 1 : 0.15, playerRight ? 0.15 : 1);
  Shake(1);
  if (WorldControl* control = TheWorldControl()) control->hitZoom = -0.15;
  DissolveKill(*this);
  RestoreCliffWater(x, y);
}

void objBridge::OnDraw() {
  const double drawY = y + floatY;
  if (const objPlayer* player = LocalPlayer();
      player && GetSelectionData(0) == Id() && HoldsBreakingTool() && !SomeoneOn(*this, true)) {
    // Drawn before the bridge, so the cursor lies beneath it, and at the same bobbing height so
    // that the two move together.
    DrawSpriteExt(sprCursor1x1, player->imageIndex, x, drawY, 1, 1, 0, colors::kWhite, 1);
  }
  const SpriteId sprite = Sprite();
  if (!sprite) return;
  DrawSpriteExt(sprite, imageIndex, x, drawY, xscale, yscale, 0, blend, alpha);
  if (flash > 0) {
    SetFlatColor(colors::kWhite);
    DrawSpriteExt(sprite, imageIndex, x, drawY, xscale, yscale, 0, colors::kWhite, flash / 5);
    // The flat color stays set until cleared; the health bar and later sprites would otherwise be
    // drawn under it.
    SetFlatColor(std::nullopt);
  }
  DrawHealthBar(*this, sprite);
}

void objBridge::OnCleanUp() {
  TrueInstanceCleanup(*this);
  SolidClean(*this);
  myMaterials.clear();
}
