// How a placed object sits in its surroundings and how it is drawn: floating on bridges, clearing the
// plant beneath it, and the layers drawn over its sprite.

#include <algorithm>
#include <cmath>
#include <string>

#include "assets/art/effects.h"
#include "assets/art/items.h"
#include "assets/art/ui.h"
#include "content/content_registry.h"
#include "content/item.h"
#include "content/item_ids.h"
#include "content/structure.h"
#include "core/game_options.h"
#include "engine/graphics/draw.h"
#include "engine/graphics/sprite.h"
#include "engine/runtime/kind.h"
#include "engine/runtime/queries.h"
#include "engine/runtime/random.h"
#include "engine/runtime/room.h"
#include "engine/runtime/world.h"
#include "input/glyphs.h"
#include "input/logical_input.h"
#include "input/touch_routing.h"
#include "mods/mod_objects.h"
#include "objects/placed/footprint.h"
#include "objects/placed/parObject.h"
#include "objects/placed/parStructure.h"
#include "objects/use_prompt.h"
#include "player/objPlayer.h"
#include "player/selection.h"
#include "quests/puzzles/beam.h"
#include "save/game_config.h"
#include "ui/box_draw.h"
#include "ui/draw_state.h"
#include "world/game_world.h"

namespace {

constexpr double kCell = 16;
constexpr double kTintShake = 2;
const Color kBuilderOrange = Color::FromNumber(4235519);
const Color kElectricCyan = Color::FromNumber(16776960);
constexpr double kHealthBarShown = 0.95;
constexpr double kHealthBarWidth = 12;
constexpr double kHealthBarHeight = 4;

bool KindIs(const Instance& instance, std::string_view name) { return KindName(instance.Kind()) == name; }

// A dark disc behind the small marks drawn over an object, so they read on any ground.
void DrawBacking(double x, double y, double alpha) {
  SetColor(Color{20, 14, 28});
  SetAlpha(0.75 * alpha);
  DrawCircle(x, y, 7);
  SetColor(colors::kWhite);
  SetAlpha(1);
}

// The tools that act on an object show the cursor round it: the pickaxe the player wears, the
// obliterator, the rainbow bottle and the dyes.
bool HeldToolMarksObjects(const objPlayer& player) {
  const int held = player.HeldItem();
  if (held == kNoItem) return false;
  if (held == ToId(Item::Obliterator) || held == ToId(Item::BottledRainbow)) return true;
  if (held >= ToId(Item::BlueDye) && held <= ToId(Item::DyeRemover)) return true;
  const int pickaxe = static_cast<int>(Gear::Pickaxe);
  return pickaxe < static_cast<int>(player.gearCurrent.size()) && held == player.gearCurrent[pickaxe];
}

void DrawTinted(const parObject& self, SpriteId sprite, double x, double y, Color color, double alpha) {
  SetFlatColor(color);
  DrawSpriteExt(sprite, self.imageIndex, x, y, self.xscale * self.facing, self.yscale, self.angle,
                colors::kWhite, alpha);
  SetFlatColor(std::nullopt);
}

}  // namespace

void DrawClockCount(double x, double y, std::string_view count, double alpha) {
  SetFont(Fonts().font);
  SetHAlign(HAlign::Left);
  SetVAlign(VAlign::Top);
  SetAlpha(alpha);
  DrawTextTransformed(x + 10.67, y + 8, count, 0.3, 0.3, 0);
  SetAlpha(1);
  SetHAlign(HAlign::Center);
  SetVAlign(VAlign::Middle);
}

namespace {

// The job under way: a pie that fills as the unit is made, the icon of what is made and how many
// are still to come.
void DrawJob(const parStructure& station, double y) {
  const ContentRegistry* content = GameContent();
  if (!content || !station.HasJob()) return;
  int shown = station.craftingOriginal != kNoItem ? station.craftingOriginal : station.crafting[0];
  // A gem from transmutation fills by the transmutation's time.
  for (Item gem : {Item::Ruby, Item::Emerald, Item::Topaz, Item::Amethyst}) {
    if (shown == ToId(gem)) shown = ToId(Item::Transmutation);
  }
  const double total = ItemCraftingTime(*content, shown).value_or(0);
  const double share = total > 0 ? std::clamp(station.craftingTimerVisual / total, 0.0, 1.0) : 0;
  const Color fill = Color::Hsv(share * 100, 240, 255);
  DrawBacking(station.x, y, station.alpha);
  DrawTimerFast(station.x, y, fill, share * 360);
  if (const ItemRecord* item = ItemGet(*content, station.crafting[0]); item && item->sprite) {
    DrawSpriteExt(item->sprite, 0, station.x, y, 0.75, 0.75, 0, colors::kWhite, station.alpha);
  }
  const std::string count = station.infiniteCraft ? "\u221e" : "x" + std::to_string(station.crafting[1]);
  DrawClockCount(station.x, y, count, station.alpha);
}

// A nuclear station without running time or a cell to load shows a crossed-out cell above it; the
// power plant makes its own power.
void DrawFuelWarning(const parStructure& station, double y) {
  if (!station.isNuclear || station.structure == ToId(Structure::NuclearPowerPlant)) return;
  if (station.fuelTimer > 0 || station.fuelCells != 0) return;
  const double markY = y - 25;
  DrawBacking(station.x, markY, station.alpha);
  DrawSpriteExt(sprFuelCell, 0, station.x, markY, 0.75, 0.75, 0, colors::kWhite, station.alpha);
  DrawSpriteExt(sprUINone, 0, station.x, markY, 1, 1, 0, colors::kWhite, 0.8 * station.alpha);
}

}  // namespace

void parObject::OnPlaced() {
  // 1. Floating: every cell of the footprint a bridge over water.
  const Terrain& terrain = TheGameWorld().terrain;
  if (GameOptions().floatAnimations && !floats && CurrentRoomName() == "rmGame") {
    const int size = std::max(1, static_cast<int>(selectionSize));
    const double d = selectionSize >= 2 ? 8 : 0;
    const auto& floor = terrain.Floor(terrain.lands.GetBiome(x, y));
    bool allBridged = true;
    for (int i = 0; i < size && allBridged; ++i) {
      for (int j = 0; j < size && allBridged; ++j) {
        const double px = x - d + kCell * i;
        const double py = y - d + kCell * j;
        const bool water = floor.Get(static_cast<int>(std::floor(px / kCell)),
                                     static_cast<int>(std::floor(py / kCell))) == 0;
        allBridged = water && BridgeStandsAt(px, py);
      }
    }
    if (allBridged) floats = true;
  }
  // 2. The first plant beneath goes without its drops; sprinklers water plants, and the puzzle
  // mushrooms are never cleared.
  if (!KindIs(*this, "objSprinkler")) {
    const Box box = BoundingBox();
    const KindId herb = FindKind("parHerb");
    if (herb && box.right - box.left > 4 && box.bottom - box.top > 4) {
      std::vector<Instance*> plants;
      CollisionRectangleList(box.left + 2, box.top + 2, box.right - 2, box.bottom - 2, herb, true, this,
                             plants, false);
      for (Instance* plant : plants) {
        if (KindIs(*plant, "objMushroom")) continue;
        DestroyInstance(*plant, false);
        break;
      }
    }
  }
}

SpriteId parObject::FreezeOverlay() const { return sprFreezeEffect; }

void parObject::OnDraw() {
  // A mod's draw methods first; the object's own drawing only while the mod leaves it on.
  if (!RunModMethods(*this, ModMethodEvent::Draw) || !ModRunsDefault(*this, ModMethodEvent::Draw)) return;
  const double drawY = y + floatY;
  const auto* structure = dynamic_cast<const parStructure*>(this);
  // 2. The selection cursor round what the player aims at.
  if (const objPlayer* player = LocalPlayer(); player && GetSelectionData(0) == Id()) {
    const bool usableStructure = structure && usable;
    if (usableStructure || HeldToolMarksObjects(*player)) {
      DrawSpriteExt(FootprintCursor(selectionSize), player->imageIndex, x, drawY, 1, 1, 0, colors::kWhite, 1);
    }
  }
  // 3. The sprite itself.
  const SpriteId sprite = Sprite();
  if (!sprite) return;
  // The see-through buildings switch shows what stands behind every structure.
  const bool seeThrough = structure && TheGameConfig().switches.transparentBuildings != 0;
  DrawSpriteExt(sprite, imageIndex, x, drawY, xscale * facing, yscale, angle, blend,
                seeThrough ? 0.5 : alpha);
  // 4. A builder's scroll and electricity shimmer over it.
  const auto shimmer = [&](Color color) {
    SetBlendMode(BlendMode::Add);
    DrawTinted(*this, sprite, x + RandomRange(-kTintShake, kTintShake),
               drawY + RandomRange(-kTintShake, kTintShake), color, alpha * 0.5);
    SetBlendMode(BlendMode::Normal);
  };
  if (structure && structure->builderScroll > 0) shimmer(kBuilderOrange);
  if (electrified) shimmer(kElectricCyan);
  // 5. Ice while frozen, shrinking and fading as the freeze runs out.
  if (freeze > 0) {
    const double f = freeze / 180;
    DrawSpriteExt(FreezeOverlay(), 0, x, BoundingBox().bottom, xscale * selectionSize * f,
                  yscale * selectionSize * f, 0, colors::kWhite, alpha * std::min(1.0, f));
    // A lit block of ice sends the beam on all four ways.
    if (reflectLaser > 0 && SplitsBeams()) {
      for (std::size_t i = 0; i < laserXDir.size(); ++i)
        DrawBeam(x, y, laserXDir[i], laserYDir[i], laserHeight);
    }
  }
  // 6. The white flash of a hit.
  if (flash > 0) DrawTinted(*this, sprite, x, drawY, colors::kWhite, flash / 5);
  // 7. The job under way.
  if (structure) DrawJob(*structure, drawY);
  // 8. A nuclear station run dry.
  if (structure) DrawFuelWarning(*structure, drawY);
  // 9 and 10. A droid at work, and the prompts.
  if (structure) {
    DrawStructureDroid(*structure);
  } else {
    DrawUsePrompt(*this);
  }
  // 12. The health bar, once a hit has taken a twentieth; special objects keep theirs hidden.
  const KindId special = FindKind("parSpecialObject");
  const bool hiddenBar = special && IsKindOrChild(Kind(), special) && !KindIs(*this, "objLocomotive");
  if (!hiddenBar) DrawHealthBar(*this, sprite);
}

void DrawHealthBar(const GameObject& thing, SpriteId sprite) {
  if (thing.hpMax <= 0 || thing.hp >= kHealthBarShown * thing.hpMax) return;
  const double x = thing.x;
  const double offset = std::clamp(GetSprite(sprite).height / 2.0, 4.0, 10.0);
  const double y = thing.y + offset;
  DrawSprite(sprHealthbar, 0, x, y + 2);
  const int white =
      static_cast<int>(std::round(std::clamp(thing.hpWhite / thing.hpMax, 0.0, 1.0) * kHealthBarWidth));
  const int left =
      static_cast<int>(std::round(std::clamp(thing.hp / thing.hpMax, 0.0, 1.0) * kHealthBarWidth));
  if (white > 0) DrawSpritePart(sprHealthbar, 1, 0, 0, white, kHealthBarHeight, x - 6, y);
  if (left > 0) DrawSpritePart(sprHealthbar, 2, 0, 0, left, kHealthBarHeight, x - 6, y);
}
