/*
 * Offers the lands that can be bought next and helps the buy-land views aim at one of them.
 * RunLandOffer drives it: it clears or keeps the shown markers, then either places a fresh priced
 * set or, outside the main zone, unlocks the island under the pointer. Views take part through a
 * registry of hosts that pairs a host's address with a reference to its instance, so a stale host
 * is noticed without being touched. The remaining functions turn pointer, key and finger input
 * into room positions, leaving the selection and camera state with the caller.
 */
#include "menus/land_offer.h"

#include <algorithm>
#include <cmath>

#include "assets/art/ui.h"
#include "content/skill_ids.h"
#include "core/game_options.h"
#include "engine/graphics/draw.h"
#include "engine/input/gestures.h"
#include "engine/runtime/random.h"
#include "engine/runtime/world.h"
#include "frontend/game_mode.h"
#include "input/logical_input.h"
#include "inventory/holdings.h"
#include "menus/land_cost.h"
#include "player/objPlayer.h"
#include "player/skills.h"
#include "ui/draw_state.h"
#include "ui/ui_input.h"
#include "world/game_world.h"
#include "world/land_spawner.h"
#include "world/objPurchaseLand.h"
#include "world/world_control.h"

namespace {

constexpr int kColonistBuff = 19;

LandCostModifiers CurrentModifiers() {
  // With no local carrier the colonist discount is off; hard mode and the skill are asked for
  // separately and still count.
  const ItemCarrier* carrier = LocalCarrier();
  return {.hardMode = IsHardMode(),
          .colonist = carrier && carrier->HasBuff(kColonistBuff),
          .colonization = HasSkill(Skill::Colonization)};
}

// RunLandOffer judges the whole set by this one marker, whose kill flag tells whether the set is
// already on its way out. Null means that no marker exists.
objPurchaseLand* FirstMarker() {
  objPurchaseLand* first = nullptr;
  TheWorld().ForEach<objPurchaseLand>([&](objPurchaseLand& marker) {
    if (!first) first = &marker;
  });
  return first;
}

// Walks column by column, so the first land offered is the westernmost, and the northernmost
// within that column. The modifiers are read once, so one set of markers shares the same
// discounts; a later change shows only in a newly placed set.
void PlaceMarkers(LandOfferHost& host) {
  const LandGrid& lands = TheGameWorld().terrain.lands;
  const LandCostModifiers modifiers = CurrentModifiers();
  for (int column = 0; column < kLandsAcross; ++column) {
    for (int row = 0; row < kLandsAcross; ++row) {
      if (lands.HasIsland(column, row)) continue;
      // One island to the west, east, north or south is enough; diagonal neighbours do not count.
      // At the grid's edge this asks about column or row -1 or kLandsAcross, so HasIsland has to
      // accept positions outside the grid.
      if (!lands.HasIsland(column - 1, row) && !lands.HasIsland(column + 1, row) &&
          !lands.HasIsland(column, row - 1) && !lands.HasIsland(column, row + 1)) {
        continue;
      }
      Ref<objPurchaseLand> marker = Create<objPurchaseLand>(LandCentre(column), LandCentre(row), 0);
      marker->biome = lands.GetBiome(column * kLandSize, row * kLandSize);
      // For example, column 3, row 2 has base 6: on grass it costs 60 coins, in hard mode 75, and
      // with the colonist buff as well 37.5, rounded up to 38.
      marker->cost = LandCost(column, row, marker->biome, modifiers);
      // Away from the mouse a cursor always stands on some land, the first one offered to begin with.
      if (GameOptions().inputMethod != InputMethod::KeyboardMouse && !host.selectedLand) {
        host.selectedLand = marker;
      }
    }
  }
}

// Outside the main island a land is free: the island under the pointer appears at once, if the pointer
// is on a land of the grid that has none yet.
void UnlockIslandAtPointer() {
  const Vec2 pointer = PointerInRoom();
  // Negative points are turned away before the conversion to a land, which leaves only the upper
  // bounds to test afterwards.
  if (pointer.x < 0 || pointer.y < 0) return;
  const int column = LandOf(pointer.x);
  const int row = LandOf(pointer.y);
  if (column >= kLandsAcross || row >= kLandsAcross) return;
  Terrain& terrain = TheGameWorld().terrain;
  if (terrain.lands.HasIsland(column, row)) return;
  terrain.lands.owned.Set(column, row, true);
  ZoneUnlockIsland(terrain, column, row, "genericGenerated", Rng());
}

}  // namespace

namespace {

// The reference tells whether the host still exists; the bare pointer must not be followed once
// the reference is empty.
struct HostEntry {
  Ref<Instance> instance;
  LandOfferHost* host = nullptr;
};

// Held inside a function so that the list is built on first use, whatever the order in which other
// globals are initialised.
std::vector<HostEntry>& HostEntries() {
  static std::vector<HostEntry> entries;
  return entries;
}

}  // namespace

std::vector<LandOfferHost*> LandOfferHosts() {
  std::vector<HostEntry>& entries = HostEntries();
  // Dead entries go before any pointer is handed out. The result is a separate list, so callers
  // may register or unregister hosts while walking it.
  std::erase_if(entries, [](const HostEntry& entry) { return !entry.instance; });
  std::vector<LandOfferHost*> hosts;
  for (const HostEntry& entry : entries) hosts.push_back(entry.host);
  return hosts;
}

void RegisterLandOfferHost(LandOfferHost& host) {
  // Dropping an earlier entry first prevents duplicates and moves a host that registers again to
  // the end of the order.
  UnregisterLandOfferHost(host);
  HostEntries().push_back({Ref<Instance>(host.HostInstance()), &host});
}

void UnregisterLandOfferHost(LandOfferHost& host) {
  // Compares addresses only, so unregistering a host that is not in the list does nothing.
  std::erase_if(HostEntries(), [&](const HostEntry& entry) { return entry.host == &host; });
}

void RunLandOffer(LandOfferHost& host, bool forced) {
  forced = forced || host.bForceUpdateFormNet;
  const objPurchaseLand* first = FirstMarker();
  // A set that is fading out counts as gone, so a new one may be placed while the old one is still
  // visible.
  if (!forced && first && !first->kill) return;
  // The request is used up here, before the view is checked: a closed view loses it rather than
  // keeping it for later.
  host.bForceUpdateFormNet = false;
  if (!host.OfferViewOpen()) return;
  // This has to come before placing, because it marks whatever markers exist at that moment and
  // would send the new ones away too.
  if (forced) KillLandMarkers();
  if (TheGameWorld().terrain.mainZone) {
    PlaceMarkers(host);
  } else {
    UnlockIslandAtPointer();
  }
}

void RunLandOfferOnEveryHost(bool forced) {
  // A host's offer may close another host; walk a copy.
  for (LandOfferHost* host : LandOfferHosts()) {
    // Read again for each host, since an earlier offer may have removed a later one; its old
    // pointer is compared but never followed.
    const std::vector<LandOfferHost*> live = LandOfferHosts();
    if (std::ranges::find(live, host) != live.end()) RunLandOffer(*host, forced);
  }
}

void KillLandMarkers() {
  // Markers are flagged, not destroyed here, so they can still turn up in a walk; code that wants
  // live ones has to test kill.
  TheWorld().ForEach<objPurchaseLand>([](objPurchaseLand& marker) { marker.kill = true; });
}

objPurchaseLand* LandMarkerAt(double x, double y) {
  objPurchaseLand* found = nullptr;
  TheWorld().ForEach<objPurchaseLand>([&](objPurchaseLand& marker) {
    // Matches within one pixel on both axes, so callers must pass a land's centre; a corner would
    // miss by half a land.
    if (!found && !marker.kill && std::abs(marker.x - x) < 1 && std::abs(marker.y - y) < 1) found = &marker;
  });
  return found;
}

Vec2 GuiToRoom(Vec2 gui) {
  const Camera& camera = TheWorld().GetCamera();
  if (GuiWidth() <= 0 || GuiHeight() <= 0 || camera.width <= 0) return gui;
  // With a camera at x 100 that is 640 wide and a GUI 1280 wide, GUI x 640 becomes 100 + 640 * 640
  // / 1280 = 420.
  return {camera.x + gui.x * camera.width / GuiWidth(), camera.y + gui.y * camera.height / GuiHeight()};
}

double LandCornerUnder(double pixel) {
  // Clamping the land index, not the pixel, keeps the result on a corner: -5 gives index -1, then
  // 0, and anything past the far edge gives the last land.
  return std::clamp(std::floor(pixel / kLandSize), 0.0, kLandsAcross - 1.0) * kLandSize;
}

double LandCentreUnder(double pixel) { return LandCornerUnder(pixel) + kLandSize / 2.0; }

Vec2 PanAndLeanWithKeysAndPointer(Vec2& drag) {
  const double pan = 6;
  // Opposite keys held together cancel out. The pan is applied before the GUI size is checked, so
  // it works even when no lean can be computed.
  drag.x =
      std::clamp(drag.x + pan * (InputCheckDown(LogicalInput::Right) - InputCheckDown(LogicalInput::Left)),
                 0.0, static_cast<double>(kRoomSize));
  drag.y = std::clamp(drag.y + pan * (InputCheckDown(LogicalInput::Down) - InputCheckDown(LogicalInput::Up)),
                      0.0, static_cast<double>(kRoomSize));
  if (GuiWidth() <= 0 || GuiHeight() <= 0) return {};
  const Camera& camera = TheWorld().GetCamera();
  const Vec2 p = TheUiInput().pointer;
  return {(p.x / GuiWidth() - 0.5) * camera.width * 2 / 3, (p.y / GuiHeight() - 0.5) * camera.height * 2 / 3};
}

Vec2 CameraMoveForDrag(const Gesture& gesture) {
  const Camera& camera = TheWorld().GetCamera();
  const double ratio = GuiWidth() > 0 && camera.width > 0 ? camera.width / GuiWidth() : 1;
  // With a camera 640 wide and a GUI 1280 wide the ratio is 0.5, so a finger moving 10 to the
  // right moves the camera 2.5 to the left.
  return {-gesture.delta.x * ratio / 2, -gesture.delta.y * ratio / 2};
}

// The fields are references, so although the struct is passed by value, what is written here lands
// in the calling view.
void FollowLandGesture(const Gesture& gesture, bool active, LandGestureFields fields) {
  switch (gesture.type) {
    case GestureType::Tap: {
      const Vec2 at = GuiToRoom(gesture.position);
      fields.tapped = true;
      fields.tapX = at.x;
      fields.tapY = at.y;
      fields.isLastInputDrag = false;
      break;
    }
    case GestureType::DragStart:
      // A negative dragIndex means that no finger is dragging. While one is, further fingers are
      // ignored, so two of them cannot pull the view at once.
      if (active && fields.dragIndex < 0) {
        fields.dragIndex = gesture.point;
        fields.isLastInputDrag = true;
        if (const WorldControl* control = TheWorldControl()) {
          // Starting from where the world control stands keeps the view from jumping when the drag
          // takes over.
          fields.cameraDragX = control->x;
          fields.cameraDragY = control->y;
        }
      }
      break;
    case GestureType::DragMove:
      if (active && gesture.point == fields.dragIndex) {
        const Vec2 move = CameraMoveForDrag(gesture);
        fields.cameraDragX += move.x;
        fields.cameraDragY += move.y;
      }
      break;
    case GestureType::DragEnd:
      // Not tied to `active`, so a finger lifted after the view has closed still frees the drag
      // for next time.
      if (gesture.point == fields.dragIndex) fields.dragIndex = -1;
      break;
    default: break;
  }
}

void DrawLandCursor(double x, double y, double cursorAnim, bool cornerSelection) {
  const double offset = cornerSelection ? kLandSize / 2.0 : 0;
  // An animation value of 1.05 gives a half size of 84, a box 168 pixels across that grows evenly
  // round its centre.
  const double half = 80 * cursorAnim;
  DrawSpriteNineSlice(sprLandCursor, 0, x + offset - half, y + offset - half, 2 * half, 2 * half);
  DrawReset();
}
