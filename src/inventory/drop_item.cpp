#include "inventory/drop_item.h"

#include <cmath>

#include "assets/sound/effects.h"
#include "engine/audio/audio.h"
#include "engine/runtime/queries.h"
#include "engine/runtime/random.h"
#include "engine/runtime/world.h"
#include "mods/mod_events.h"
#include "net/session/kill_credit.h"
#include "objects/placed/parResource.h"
#include "objects/placed/parSolid.h"
#include "objects/world_flags.h"

namespace {

// Beyond this many ground items on screen every drop comes out as one stack.
constexpr int kCrowdedGround = 50;
constexpr int kSingleDropsBelow = 8;
// Off screen, a drop joins a ground item of its own kind lying closer than this on both axes.
constexpr double kJoinDistance = 32;
// How far from the point asked for the items of a drop land around it.
constexpr double kPatchJitter = 4;
// How many times a patch that cannot be reached is pulled halfway back toward the drop's start.
constexpr int kPatchPulls = 3;

bool OffCamera(double x, double y) {
  const Camera& camera = TheWorld().GetCamera();
  return x < camera.Left() || x > camera.Right() || y < camera.Top() || y > camera.Bottom();
}

parResource& MakeGroundItem(double x, double y, Item item, int stack, bool autoCollect, Vec2 landing) {
  parResource& made = *Create<parResource>(x, y);
  made.item = item;
  made.stack = stack;
  made.autoCollect = autoCollect;
  made.targetX = landing.x;
  made.targetY = landing.y;
  return made;
}

void FireDropped(const std::vector<Ref<parResource>>& made) {
  if (!ModEventsListening()) return;
  // Mods get one array of the ids.
  std::vector<double> ids;
  for (const Ref<parResource>& item : made) ids.push_back(static_cast<double>(item.Id()));
  ModEventFire("OnItemDrop", {{"drops", std::span<const double>(ids)}});
}

}  // namespace

Vec2 DefaultLandingPoint(double x, double y) {
  const double r1 = RandomRange(8, 16);
  const double r2 = RandomRange(8, 16);
  const double a1 = Radians(RandomRange(0, 360));
  const double a2 = Radians(RandomRange(-180, 0));
  return {x + r1 * std::cos(a1), y + r2 * std::abs(std::sin(a2))};
}

std::vector<Vec2> DropPatches(double x, double y, int kinds) {
  // Patches 40 pixels apart at the least; the ground items land a little in front of where they fall.
  constexpr double kSpacing = 40;
  constexpr double kLeast = 32;
  std::vector<Vec2> patches;
  if (kinds <= 0) return patches;
  const double radius = kinds == 1 ? 0 : std::max(kLeast, kSpacing / (2 * std::sin(kPi / kinds)));
  for (int i = 0; i < kinds; ++i) {
    const double angle = -kPi / 2 + 2 * kPi * i / kinds;
    patches.push_back({x + radius * std::cos(angle), y + radius * std::sin(angle)});
  }
  return patches;
}

void DropSpread(Instance& caller, const std::vector<std::pair<Item, int>>& drops) {
  const Vec2 from{caller.x, caller.y};
  const World& world = TheWorld();
  const WaterTest& water = TheWaterTest();
  // A patch out over the sea, in a wall or past the room's edge comes in toward the caller until the
  // player can reach it, at the last onto the caller's own spot.
  const auto reachable = [&](Vec2 at) {
    if (at.x < 0 || at.y < 0 || at.x >= world.RoomWidth() || at.y >= world.RoomHeight()) return false;
    return PositionEmpty(at.x, at.y, KindOf<parSolid>()) && !(water && water(at.x, at.y, true, 0));
  };
  std::vector<Vec2> patches = DropPatches(from.x, from.y, static_cast<int>(drops.size()));
  for (Vec2& patch : patches) {
    for (int pull = 0; pull < kPatchPulls && !reachable(patch); ++pull) {
      patch = {(patch.x + from.x) / 2, (patch.y + from.y) / 2};
    }
    if (!reachable(patch)) patch = from;
  }
  for (std::size_t i = 0; i < drops.size(); ++i) {
    DropItem(caller, drops[i].first, drops[i].second, {.around = patches[i]});
  }
}

namespace {

DropWatcher& Watcher() {
  static DropWatcher watcher;
  return watcher;
}

}  // namespace

void SetDropWatcher(DropWatcher watcher) { Watcher() = std::move(watcher); }

std::vector<Ref<parResource>> DropItem(Instance& caller, Item item, int count, const DropOptions& options) {
  if (count <= 0) return {};
  if (Watcher()) Watcher()(caller, item, count, options);
  if (!options.forced) {
    if (const auto* networked = dynamic_cast<const parZOZavObject*>(&caller);
        networked && !isCanDropItem(networked->zozav_uuid)) {
      return {};
    }
  }
  const Vec2 at = options.at.value_or(Vec2{caller.x, caller.y});
  if (item == Item::StarFragment) SoundPlay(sndStarFragmentDrop, {.pitch = CosmeticRange(0.9, 1.1)});
  const bool offCamera = OffCamera(at.x, at.y);

  if (offCamera && options.collectAtOnce) {
    parResource& made = MakeGroundItem(at.x, at.y, item, count, true, at);
    made.timer = made.length;
    if (made.PickUp()) {
      TheWorld().Destroy(made);
      return {};
    }
    made.SetAlarm(parResource::kMergeAlarm, parResource::kMergeFrames);
    return {Ref<parResource>(made)};
  }
  if (offCamera) {
    // Nobody watches: join a pile lying there rather than add to the count of instances.
    parResource* pile = nullptr;
    TheWorld().ForEachInstanceOf<parResource>([&](parResource& ground) {
      if (pile || ground.kill || ground.item != item) return;
      if (std::abs(ground.x - at.x) < kJoinDistance && std::abs(ground.y - at.y) < kJoinDistance)
        pile = &ground;
    });
    if (pile) {
      pile->stack += count;
      return {};
    }
  }

  std::vector<Ref<parResource>> made;
  const bool singles = count < kSingleDropsBelow && TheWorld().Count(KindOf<parResource>()) < kCrowdedGround;
  auto settle = [&](parResource& ground) {
    if (offCamera) {
      ground.timer = ground.length;
      ground.x = ground.targetX;
      ground.y = ground.targetY;
      ground.yy = ground.targetY;
    } else {
      ground.SetAlarm(parResource::kMergeAlarm, parResource::kMergeFrames);
    }
    made.push_back(Ref<parResource>(ground));
  };
  // Around a point of the caller's choosing the items land close together, where they soon make one pile.
  const auto landingPoint = [&] {
    if (!options.around) return DefaultLandingPoint(at.x, at.y);
    return Vec2{options.around->x + RandomRange(-kPatchJitter, kPatchJitter),
                options.around->y + RandomRange(-kPatchJitter, kPatchJitter)};
  };
  if (singles) {
    for (int i = 0; i < count; ++i) {
      settle(MakeGroundItem(at.x, at.y, item, 1, options.collectAtOnce, landingPoint()));
    }
  } else {
    const Vec2 landing = options.landing.value_or(landingPoint());
    settle(MakeGroundItem(at.x, at.y, item, count, options.collectAtOnce, landing));
  }
  FireDropped(made);
  return made;
}
