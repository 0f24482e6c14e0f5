#include "player/player_aids.h"

#include <algorithm>
#include <cmath>

#include "assets/art/effects.h"
#include "assets/art/structures.h"
#include "assets/art/ui.h"
#include "content/content_registry.h"
#include "content/gear.h"
#include "content/item_ids.h"
#include "content/structure.h"
#include "core/game_options.h"
#include "engine/graphics/draw.h"
#include "engine/graphics/sprite.h"
#include "engine/input/input.h"
#include "engine/runtime/world.h"
#include "input/input_update.h"
#include "input/touch_routing.h"
#include "inventory/shovel.h"
#include "objects/placed/footprint.h"
#include "player/buffs.h"
#include "player/objPlayer.h"
#include "player/progress_queries.h"
#include "ui/draw_state.h"
#include "ui/effects/beams.h"

namespace {

constexpr double kCell = 16;
constexpr double kBombRadius = 64;
constexpr double kRodCrossReach = 72;
// The bow's crosshair moves out from here as the draw grows, and its chain starts this far out.
constexpr double kBowCrossReach = 32;
constexpr double kChainStart = 16;

int Worn(const objPlayer& player, Gear gear) { return player.WornGear(ToId(gear)); }

bool HoldsWorn(const objPlayer& player, Gear gear) {
  const int held = player.HeldItem();
  return held != kNoItem && Worn(player, gear) == held;
}

// The top-left corner of the 16-pixel cell holding a point.
Vec2 CellCorner(Vec2 point) {
  return {std::floor(point.x / kCell) * kCell, std::floor(point.y / kCell) * kCell};
}

// A cursor covering `size` cells right and down from `corner`; the cursors' origins are their middles.
void CursorOver(const objPlayer& player, Vec2 corner, int size) {
  const double half = size * kCell / 2;
  DrawSpriteExt(FootprintCursor(size), player.imageIndex, corner.x + half, corner.y + half, 1, 1, 0,
                colors::kWhite, 1);
}

SpriteId ShovelCursor(int size) { return size >= 5 ? sprCursor5x5 : FootprintCursor(size); }

// The size of what the held item places: the structure's side, 1 for floors and everything else.
int PlacedSize(const ItemRecord& record) {
  const ContentRegistry* registry = ThePlayerWorld().registry;
  if (!registry || !record.structure || (record.tilemap && *record.tilemap >= 0)) return 1;
  const StructureRecord* structure = StructureGet(*registry, *record.structure);
  return structure ? std::clamp(structure->size, 1, 4) : 1;
}

// The direction the crosshair points: the pointer's, or the aim stick's while it is pushed at all.
void FollowAim(objPlayer& player) {
  if (PointerMode()) {
    const Vec2 pointer = PointerInRoom();
    player.crossDir = PointDirection(player.x, player.y, pointer.x, pointer.y);
    return;
  }
  Vec2 stick{};
  if (GameOptions().inputMethod == InputMethod::Touch) {
    stick = {Mobile().joyRX, Mobile().joyRY};
  } else if (const Input* devices = ThePlayerWorld().devices) {
    const int pad = GameInput().gamepadIndex;
    stick = {devices->PadAxis(pad, pad::kRightStickX), devices->PadAxis(pad, pad::kRightStickY)};
  }
  // Either axis will do: a stick pushed straight left aims left, not wherever the last aim was.
  if (stick.x != 0 || stick.y != 0) player.crossDir = PointDirection(0, 0, stick.x, stick.y);
}

// The chain of aiming dots from just off the player out to the crosshair.
void DrawChainTo(const objPlayer& player, double reach) {
  DrawChain(player, player.x + LengthDirX(kChainStart, player.crossDir),
            player.y + LengthDirY(kChainStart, player.crossDir),
            player.x + LengthDirX(reach, player.crossDir), player.y + LengthDirY(reach, player.crossDir),
            sprArcheryCrossChain);
}

// A small upright bar behind the player: black, filling from the bottom, orange when empty and cyan when
// full, red while the rod is locked out.
void DrawChargeBar(const objPlayer& player, double share, bool locked) {
  const double left = player.x - 16 * player.facing - 2;
  const double top = player.y - 8;
  const double bottom = player.y + 4;
  share = std::clamp(share, 0.0, 1.0);
  SetColor(colors::kBlack);
  SetAlpha(player.alpha);
  DrawRectangle(left - 1, top - 1, left + 4, bottom + 1);
  const Color orange = Color::FromNumber(4235519);
  const Color cyan = Color::FromNumber(16776960);
  SetColor(locked ? Color::FromNumber(255) : MergeColor(orange, cyan, share));
  if (share > 0) DrawRectangle(left, bottom - (bottom - top) * share, left + 3, bottom);
  SetColor(colors::kBlack);
  DrawRectangle(left - 1, top - 1, left + 4, bottom + 1, true);
  DrawReset();
}

}  // namespace

void DrawToolCursors(const objPlayer& player) {
  const ContentRegistry* registry = ThePlayerWorld().registry;
  const int held = player.HeldItem();
  const ItemRecord* record = registry ? ItemGet(*registry, held) : nullptr;
  const bool mouse = PointerMode();
  // A held bomb shows, faintly and growing surer, the ring its blast would cover.
  if (held == ToId(Item::Bomb) || held == ToId(Item::EMPGrenade)) {
    SetColor(Color::FromNumber(255));
    SetAlpha(std::min(player.bombStrength, 1.0) / 8);
    DrawCircle(player.bombX, player.bombY, kBombRadius);
    DrawReset();
  }
  const int kind = player.selectionData[1];
  // On a pad the ground cell that the selection tests is the one beside the player, on the side it
  // faces, whichever way the aim stick points.
  const Vec2 beside = CellCorner({player.x + player.facing * kCell, double(player.y)});
  // The cell that an empty bottle would fill or landfill would raise: the very cell found to be water.
  if (kind == objPlayer::kSelWater && (held == ToId(Item::Bottle) || held == ToId(Item::Landfill))) {
    CursorOver(player, mouse ? CellCorner(PointerInRoom()) : beside, 1);
    return;
  }
  if (kind == objPlayer::kSelFreeCell && HoldsWorn(player, Gear::Shovel)) {
    // The shovel digs from the cell under the pointer, or, on a pad, from the player's own cell.
    const int size = ShovelDigSize(held);
    const Vec2 corner = CellCorner(mouse ? PointerInRoom() : Vec2{double(player.x), double(player.y)});
    const double half = size * kCell / 2;
    DrawSpriteExt(ShovelCursor(size), player.imageIndex, corner.x + half, corner.y + half, 1, 1, 0,
                  colors::kWhite, 1);
    return;
  }
  if (kind != objPlayer::kSelFreeCell && kind != objPlayer::kSelFloor) return;
  const bool placeable =
      record && (record->subType == ItemSubType::Structure || record->subType == ItemSubType::Tile);
  const bool locomotive = held == ToId(Item::Locomotive);
  if (locomotive && player.selectionData[0] != -10) return;
  if (!placeable && !locomotive && !HoldsWorn(player, Gear::Obliterator) && !HoldsWorn(player, Gear::Pickaxe))
    return;
  const int size = placeable ? PlacedSize(*record) : 1;
  if (mouse) {
    CursorOver(player, CellCorner(PointerInRoom()), size);
    return;
  }
  // On a pad the cursor sits on the cell beside the player, where the item is placed.
  DrawSpriteExt(FootprintCursor(size), player.imageIndex, beside.x + kCell / 2, beside.y + kCell / 2, 1, 1, 0,
                colors::kWhite, 1);
}

void DrawPlayerGlows(objPlayer& player, double bodyY) {
  const auto keep = [&](double rot, Color color, double alpha) {
    player.glowRot = rot;
    player.glowColor = color;
    player.glowAlpha = alpha;
  };
  if (player.WornGear(ToId(Gear::FairyAura)) != kNoItem) {
    DrawSpriteExt(sprFairyAuraGlow, 0, player.x, bodyY, kAuraGlowScale, kAuraGlowScale, player.auraAngle,
                  player.auraColor, player.alpha / 2);
    keep(player.auraAngle, player.auraColor, player.alpha / 2);
  }
  struct Glow {
    int buff;
    int alias;
    Color color;
    double share;
  };
  static constexpr Color kGreen = Color::FromNumber(65280);
  static constexpr Color kTeal = Color::FromNumber(8421376);
  static constexpr Color kPink{241, 110, 170};
  static constexpr Color kYellow = Color::FromNumber(65535);
  static constexpr Color kOrange = Color::FromNumber(4235519);
  static constexpr Color kCyan = Color::FromNumber(16776960);
  static constexpr Glow kGlows[] = {
      {buffs::kLucky, buffs::kVenomous, kGreen, 2},
      {buffs::kWise, -1, kTeal, 3},
      {buffs::kGlittery, -1, kPink, 3},
      {buffs::kGreedy, -1, kYellow, 2},
      {buffs::kEnraged, buffs::kDragonheart, kOrange, 2},
      {buffs::kThunderbound, -1, kCyan, 2},
  };
  for (const Glow& glow : kGlows) {
    // Asked with the aliases, so that the hoarder glows as the lucky do and the scholar as the wise.
    const auto running = [](int buff) { return buff >= 0 && HasBuff(static_cast<Buff>(buff)); };
    if (!running(glow.buff) && !running(glow.alias)) continue;
    const double shown =
        std::max(player.buffAlpha[glow.buff], glow.alias >= 0 ? player.buffAlpha[glow.alias] : 0);
    DrawSpriteExt(sprGlow, 0, player.x, bodyY, kBuffGlowScale, kBuffGlowScale, 0, glow.color,
                  shown / glow.share);
    keep(0, glow.color, shown / glow.share);
  }
}

void DrawPlayerFrost(const objPlayer& player) {
  if (player.freeze <= 0) return;
  const double share = std::min(player.freeze / 90, 1.0);
  DrawSpriteExt(sprFreezeEffect, 0, player.x, player.BoundingBox().bottom, 1.5 * player.xscale * share,
                1.5 * player.yscale * share, 0, colors::kWhite, player.alpha * share);
}

void DrawAimAids(objPlayer& player, bool bow) {
  FollowAim(player);
  if (bow) {
    const double reach = kBowCrossReach + player.bowCharge * 1.25;
    DrawChainTo(player, reach);
    DrawSpriteExt(sprArcheryCrosshair, player.bowCharge / 9, player.x + LengthDirX(reach, player.crossDir),
                  player.y + LengthDirY(reach, player.crossDir), 0.85, 0.85, 0, colors::kWhite, player.alpha);
    return;
  }
  DrawSpriteExt(sprArcheryCrosshair, 0, player.x + LengthDirX(kRodCrossReach, player.crossDir),
                player.y + LengthDirY(kRodCrossReach, player.crossDir), 0.85, 0.85, 0, colors::kWhite,
                player.alpha);
  if (player.WornGear(ToId(Gear::MagicScepter)) != kNoItem) return;
  const int held = player.HeldItem();
  if (held == Worn(player, Gear::ThunderRod)) {
    // The thunder bar reads full from 240 frames on, though the charge itself runs on to 360.
    DrawChargeBar(player, player.rodCharge[0] / 240, player.thunderRodCooldown > 0);
    return;
  }
  const int rod = held == Worn(player, Gear::IceRod)    ? kIceRodCharge
                  : held == Worn(player, Gear::FireRod) ? kFireRodCharge
                                                        : kNecroRodCharge;
  DrawChargeBar(player, player.rodCharge[rod] / player.maxRodCharge, false);
}

void DrawSoilCursor(const objPlayer& player) {
  if (player.selectionData[1] != objPlayer::kSelSoil) return;
  const Instance* soil = TheWorld().Find(player.selectionData[0]);
  if (!soil) return;
  DrawSprite(sprCursor1x1, player.imageIndex, soil->x, soil->y);
}
