#include "inventory/drop_item.h"

#include <cmath>

#include "assets/sound/effects.h"
#include "engine/audio/audio.h"
#include "engine/runtime/random.h"
#include "engine/runtime/world.h"
#include "mods/mod_events.h"
#include "net/session/kill_credit.h"
#include "objects/placed/parResource.h"

namespace {

// Beyond this many ground items on screen every drop comes out as one stack.
constexpr int kCrowdedGround = 50;
constexpr int kSingleDropsBelow = 8;
// Off screen, a drop joins a ground item of its own kind lying closer than this on both axes.
constexpr double kJoinDistance = 32;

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
  if (singles) {
    for (int i = 0; i < count; ++i) {
      settle(MakeGroundItem(at.x, at.y, item, 1, options.collectAtOnce, DefaultLandingPoint(at.x, at.y)));
    }
  } else {
    const Vec2 landing = options.landing.value_or(DefaultLandingPoint(at.x, at.y));
    settle(MakeGroundItem(at.x, at.y, item, count, options.collectAtOnce, landing));
  }
  FireDropped(made);
  return made;
}
