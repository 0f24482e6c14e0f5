/*
 * Owns the instances of the running game and drives them through each frame: events, alarms,
 * motion, collisions, animation and drawing, then a pending room change. Register enters an
 * instance in lists by kind, by event and by id, and creation order decides the order of the walks
 * over them. Destroy only marks an instance and takes it out of the lookups; CollectGarbage frees
 * it at the end of RunFrame, so pointers stay valid while a phase runs. The collision grid is
 * likewise brought up to date in SyncGrid, from the instances noted as moved.
 */
#include "engine/runtime/world.h"

#include <algorithm>
#include <cmath>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "engine/base/log.h"
#include "engine/graphics/sprite.h"
#include "engine/runtime/clock.h"
#include "engine/runtime/collision/mask.h"
#include "engine/runtime/random.h"

namespace {

// One bit for each event of the drawing phase. RunDrawing tests them together, so that an instance
// without a sprite still gets its place in the drawing order.
constexpr std::uint32_t kDrawEvents =
    1u << static_cast<int>(Event::DrawBegin) | 1u << static_cast<int>(Event::Draw) |
    1u << static_cast<int>(Event::DrawEnd) | 1u << static_cast<int>(Event::PostDraw) |
    1u << static_cast<int>(Event::GuiBegin) | 1u << static_cast<int>(Event::Gui) |
    1u << static_cast<int>(Event::GuiEnd);

}  // namespace

void ErrorCatcher::Catch(std::string text) {
  LogError("{}", text);
  texts_.push_back(std::move(text));
}

// byKind_ gets one list for each kind known at this moment, so the kinds have to be in place
// before the world is made.
World::World()
    : byKind_(Kinds().size()),
      byEvent_(static_cast<std::size_t>(Event::Count)),
      particles_([] { return Rng().Next(); }) {}

World::~World() = default;

Instance* LookupInstance(int id) { return TheWorld().Find(id); }

namespace {

// Holding the pointer inside a function means it is set up on first use, whichever caller comes
// first.
std::unique_ptr<World>& WorldSlot() {
  static std::unique_ptr<World> world;
  return world;
}

}  // namespace

// The world is made on the first call. ResetWorld replaces the object, so a reference kept from
// here must not outlive a reset.
World& TheWorld() {
  auto& world = WorldSlot();
  if (!world) world = std::make_unique<World>();
  return *world;
}

void ResetWorld() {
  auto& world = WorldSlot();
  // Ids and creation order go on from the old world, so that no Ref kept somewhere reads a new
  // instance as its old one.
  int nextId = kFirstInstanceId;
  std::uint64_t nextOrder = 1;
  std::function<void()> overlay;
  if (world) {
    nextId = world->nextId_;
    nextOrder = world->nextOrder_;
    overlay = std::move(world->guiOverlay_);
  }
  // The old world's instances go without events: this is a reset, not a room change.
  world.reset();
  // The old world is freed before this one is built, so the two never hold their instances at the
  // same time.
  world = std::make_unique<World>();
  world->nextId_ = nextId;
  world->nextOrder_ = nextOrder;
  world->guiOverlay_ = std::move(overlay);
}

// --- Creation and destruction -----------------------------------------------------------------------

Instance* World::Create(KindId kind, double x, double y, std::optional<double> depth, int fixedId) {
  const KindInfo& info = GetKind(kind);
  if (!info.make) {
    LogError("cannot create an instance of kind number {}: no such kind", kind.index);
    return nullptr;
  }
  // Registration is complete before OnCreate runs, so the event can already find its own instance
  // by id. If OnCreate destroys the instance, the pointer returned still refers to memory that
  // lasts until CollectGarbage.
  Instance& instance = Register(info.make(), kind, x, y, depth.value_or(info.depth), fixedId);
  Guard(instance, Event::Create, [&instance] { instance.OnCreate(); });
  return &instance;
}

// Gives the instance its id, order and kind defaults, then enters it in the lists. Since order_
// only rises and the lists by kind and event grow at their end, they stay sorted by creation
// order, and the binary searches in DropDead and WalkAwake depend on that.
Instance& World::Register(std::unique_ptr<Instance> owned, KindId kind, double x, double y, double depth,
                          int fixedId) {
  Instance& instance = *owned;
  const KindInfo& info = GetKind(kind);
  if (fixedId > 0 && byId_.Contains(fixedId)) {
    LogWarning("instance id {} is taken; the new {} gets another", fixedId, info.name);
    fixedId = 0;
  }
  instance.id_ = fixedId > 0 ? fixedId : nextId_++;
  // A fixed id moves the counter past itself: with nextId_ at 500 and a fixed id of 750, the next
  // automatic id is 751.
  if (instance.id_ >= nextId_) nextId_ = instance.id_ + 1;
  instance.kind_ = kind;
  instance.order_ = nextOrder_++;
  instance.x = x;
  instance.y = y;
  instance.xprevious = instance.xstart = x;
  instance.yprevious = instance.ystart = y;
  instance.depth = depth;
  instance.visible = info.visible;
  instance.solid = info.solid;
  instance.persistent = info.persistent;
  instance.sprite_ = info.sprite;
  instance.mask_ = info.mask;
  // Destroy ignores an instance until this is set.
  instance.registered_ = true;

  owned_.push_back(std::move(owned));
  all_.push_back(&instance);
  byId_.Set(instance.id_, &instance);
  if (kind.index >= 0 && kind.index < static_cast<int>(byKind_.size())) {
    byKind_[kind.index].push_back(&instance);
    // An instance is listed under its ancestors too, so a walk over a parent kind meets its
    // descendants without testing each one's type.
    for (KindId ancestor : info.ancestors) byKind_[ancestor.index].push_back(&instance);
  }
  for (int event = 0; event < static_cast<int>(Event::Count); ++event) {
    if (info.events.Has(static_cast<Event>(event))) byEvent_[event].push_back(&instance);
  }
  // A handle is a place in byHandle_ plus one, which leaves 0 free to mean none. Handles given
  // back by CollectGarbage are used again before the table grows.
  if (freeHandles_.empty()) {
    byHandle_.push_back(&instance);
    instance.gridHandle_ = static_cast<std::uint32_t>(byHandle_.size());
  } else {
    instance.gridHandle_ = freeHandles_.back();
    freeHandles_.pop_back();
    byHandle_[instance.gridHandle_ - 1] = &instance;
  }
  // The grid entry needs the handle, the order and the position, so it is made after all of them
  // are set.
  GridInsert(instance);
  if (instance.active_) Wake(instance);
  if (instance.sprite_) SpriteChanged(instance);
  return instance;
}

Instance* World::CreateOnLayer(KindId kind, double x, double y, std::string_view layer) {
  const Layer* found = layers_.Find(layer);
  if (!found) {
    LogError("there is no layer {} to create a {} on", layer, KindName(kind));
    return nullptr;
  }
  // Only the layer's depth is passed on, so a later change of the layer does not reach the
  // instance.
  return Create(kind, x, y, found->depth);
}

Instance* World::Copy(Instance& original, bool runCreateEvent) {
  const KindInfo& info = original.Info();
  if (!info.make || !original.Exists()) return nullptr;
  Instance& copy = Register(info.make(), original.kind_, original.x, original.y, original.depth);
  for (const Field* field : ListFields(original)) {
    // The copy keeps the id that Register gave it; two instances under one id would break the
    // lookup.
    if (field->name == "id") continue;
    const FieldSlot from = FindField(original, field->name);
    const FieldSlot to = FindField(copy, field->name);
    if (from.Type() == FieldType::List) {
      for (int i = 0; i < from.Length(); ++i) to.SetElement(i, *from.GetElement(i));
    } else if (from.IsText()) {
      to.SetText(*from.GetText());
    } else {
      to.SetNumber(*from.GetNumber());
    }
  }
  copy.extras_ = original.extras_;
  for (int alarm = 0; alarm < kAlarmCount; ++alarm) copy.SetAlarm(alarm, original.alarms_[alarm]);
  if (original.path_) {
    // The copy gets a Path of its own, since each instance drops its path separately when it
    // reaches the end.
    copy.path_ = std::make_unique<Path>(*original.path_);
    copy.pathFollow = original.pathFollow;
    // RunMotion looks at movers_ alone, so a path has to be announced even when the speed is 0.
    copy.MotionChanged();
  }
  if (runCreateEvent) Guard(copy, Event::Create, [&copy] { copy.OnCreate(); });
  return &copy;
}

void World::Destroy(Instance& instance, bool runDestroyEvent) {
  if (!instance.registered_ || instance.dying_ || instance.gone_) return;
  // Set before the events run, so that a second Destroy from inside OnDestroy or OnCleanUp returns
  // at once.
  instance.dying_ = true;
  if (runDestroyEvent) Guard(instance, Event::Destroy, [&instance] { instance.OnDestroy(); });
  Guard(instance, Event::CleanUp, [&instance] { instance.OnCleanUp(); });
  // Set only after both events, so that while they run the instance can still be found by id. From
  // here on the walks pass over it.
  instance.gone_ = true;
  Sleep(instance);
  byId_.Erase(instance.id_);
  GridRemove(instance);
  // The lists still point to the instance, and a walk may be in the middle of one, so the freeing
  // waits for CollectGarbage.
  dead_.push_back(&instance);
}

namespace {

// Takes the destroyed out of a list kept in creation order. `dead` is in creation order too, so each is
// found by halving and the survivors are moved up without being read: a frame that frees a spark or
// two does not walk every instance of the world.
template <class Item, class OrderOf>
void DropDead(std::vector<Item>& list, const std::vector<Instance*>& dead, OrderOf orderOf,
              std::vector<std::size_t>& places) {
  places.clear();
  auto from = list.begin();
  for (const Instance* instance : dead) {
    const std::uint64_t order = instance->Order();
    // The search goes on from the last place found, which works only because `dead` and the list
    // are sorted alike.
    from = std::lower_bound(from, list.end(), order,
                            [&](const Item& item, std::uint64_t key) { return orderOf(item) < key; });
    if (from == list.end()) break;
    // For an instance that is not in this list the search stops at a later one, so the orders have
    // to be compared before the place is noted.
    if (orderOf(*from) == order) places.push_back(static_cast<std::size_t>(from - list.begin()));
  }
  if (places.empty()) return;
  // With orders 1, 4, 6, 9 in the list and 4 and 9 dead, the places are 1 and 3. Writing starts at
  // 1, the 6 moves there, and the list is cut to two items: 1 and 6.
  std::size_t write = places.front();
  std::size_t next = 0;
  for (std::size_t read = write; read < list.size(); ++read) {
    if (next < places.size() && places[next] == read) {
      ++next;
      continue;
    }
    list[write++] = std::move(list[read]);
  }
  list.resize(write);
}

}  // namespace

// Shrinks the lists and frees memory, so it must not run while any of them is being walked.
void World::CollectGarbage() {
  if (dead_.empty()) return;
  // Of the lists by kind and by event, only those of the destroyed instances' kinds, their parents and
  // their events hold them.
  std::vector<int> kinds;
  std::uint32_t events = 0;
  bool alarmed = false, moved = false, moving = false, sprited = false;
  for (const Instance* instance : dead_) {
    const KindInfo& info = GetKind(instance->kind_);
    // The union of the events of the dead kinds; a list whose bit stays 0 cannot hold a dead
    // instance and is skipped below.
    events |= info.events.bits;
    alarmed = alarmed || instance->inAlarmList_;
    moved = moved || instance->moved_;
    moving = moving || instance->inMovers_;
    sprited = sprited || instance->inSprited_;
    // A kind number outside the table was not entered in byKind_ by Register, so there is no list
    // to clear.
    if (instance->kind_.index < 0 || instance->kind_.index >= static_cast<int>(byKind_.size())) continue;
    kinds.push_back(instance->kind_.index);
    for (KindId ancestor : info.ancestors) kinds.push_back(ancestor.index);
  }
  std::ranges::sort(kinds);
  // Instances of one kind, or of kinds with a common parent, name the same list several times;
  // once is enough.
  kinds.erase(std::unique(kinds.begin(), kinds.end()), kinds.end());
  // dead_ was filled in the order of destruction, while DropDead needs creation order.
  std::ranges::sort(dead_, {}, [](const Instance* instance) { return instance->order_; });
  // The lists that only ever grow at their end are in creation order.
  const auto orderOf = [](const Instance* instance) { return instance->order_; };
  std::vector<std::size_t> places;
  DropDead(all_, dead_, orderOf, places);
  for (const int kind : kinds) DropDead(byKind_[kind], dead_, orderOf, places);
  for (int event = 0; event < static_cast<int>(Event::Count); ++event) {
    if (events >> event & 1) DropDead(byEvent_[event], dead_, orderOf, places);
  }
  // The phases' own lists, only when one of the destroyed is on them; a phase that has put its list
  // in order lets it be treated as the others.
  auto gone = [](const Instance* instance) { return instance->gone_; };
  const auto drop = [&](std::vector<Instance*>& list, bool inOrder) {
    if (inOrder) {
      DropDead(list, dead_, orderOf, places);
    } else {
      std::erase_if(list, gone);
    }
  };
  if (alarmed) drop(alarmed_, alarmedInOrder_);
  // moved_ is in the order the instances were touched, which says nothing about creation, so it is
  // searched from end to end.
  if (moved) std::erase_if(moved_, gone);
  if (moving) drop(movers_, moversInOrder_);
  if (sprited) drop(sprited_, spritedInOrder_);
  // Handles are freed in creation order.
  for (Instance* instance : dead_) {
    if (instance->gridHandle_ != 0) {
      // An emptied place makes ByHandle give null until the handle is used again.
      byHandle_[instance->gridHandle_ - 1] = nullptr;
      freeHandles_.push_back(instance->gridHandle_);
      instance->gridHandle_ = 0;
    }
  }
  // Last, the memory: `owned_` is in creation order as well.
  DropDead(
      owned_, dead_, [](const std::unique_ptr<Instance>& owned) { return owned->order_; }, places);
  dead_.clear();
}

// Takes the larger value, so a low id cannot set the counter back onto ids already given out.
void World::ReserveIdsUpTo(int id) { nextId_ = std::max(nextId_, id + 1); }

// --- Finding and walking ----------------------------------------------------------------------------

Instance* World::Find(int id) const { return byId_.Find(id); }

void World::ForEachInstance(const std::function<void(Instance&)>& visit) {
  // The count is taken once, so instances that `visit` creates are left for a later walk. Indexes
  // are used because such a creation can move the vector's storage. Deactivated instances are
  // visited as well.
  const std::size_t count = all_.size();
  for (std::size_t i = 0; i < count; ++i) {
    if (!all_[i]->gone_) visit(*all_[i]);
  }
}

int World::Count(KindId filter) const {
  if (filter.index >= static_cast<int>(byKind_.size())) return 0;
  int count = 0;
  // A filter that tests false, as kAnyKind does for InstanceCount, selects the list of all
  // instances.
  for (const Instance* instance : filter ? byKind_[filter.index] : all_) {
    count += !instance->gone_ && instance->active_;
  }
  return count;
}

Instance* World::Nth(KindId filter, int index) const {
  if (filter.index >= static_cast<int>(byKind_.size()) || index < 0) return nullptr;
  for (Instance* instance : filter ? byKind_[filter.index] : all_) {
    if (instance->gone_ || !instance->active_) continue;
    // The index counts only live, active instances: in a list of A (deactivated), B and C, index 0
    // gives B and index 1 gives C.
    if (index-- == 0) return instance;
  }
  return nullptr;
}

int World::InstanceCount() const { return Count(kAnyKind); }

// --- Deactivation -----------------------------------------------------------------------------------

void World::Deactivate(Instance& instance) {
  if (!instance.Exists() || !instance.active_) return;
  instance.active_ = false;
  Sleep(instance);
  // An instance woken since the last SyncGrid is not in the grid yet, so cancelling the pending
  // insertion is enough and there is nothing to remove.
  if (instance.gridPending_) {
    instance.gridPending_ = false;
  } else {
    GridRemove(instance);
  }
}

void World::Activate(Instance& instance) {
  if (!instance.Exists() || instance.active_) return;
  instance.active_ = true;
  Wake(instance);
  // Tells a WalkAwake in progress that its picked list may now lack an instance.
  ++wakings_;
  // The insertion waits for SyncGrid, which reads moved_; hence the instance has to be on that
  // list, but not twice.
  instance.gridPending_ = true;
  if (!instance.moved_) Touched(instance);
}

void World::DeactivateKind(KindId filter, const Instance* except) {
  ForEach(filter, [&](Instance& instance) {
    if (&instance != except) Deactivate(instance);
  });
}

void World::ActivateKind(KindId filter) {
  if (filter.index >= static_cast<int>(byKind_.size())) return;
  const std::vector<Instance*>& list = filter ? byKind_[filter.index] : all_;
  // Activate runs no events and adds nothing to this list, so the count holds throughout;
  // destroyed instances are turned away by Activate itself.
  const std::size_t count = list.size();
  for (std::size_t i = 0; i < count; ++i) Activate(*list[i]);
}

void World::DeactivateAll(const Instance* except) {
  const std::size_t count = all_.size();
  for (std::size_t i = 0; i < count; ++i) {
    if (all_[i] != except) Deactivate(*all_[i]);
  }
}

void World::ActivateAll() {
  const std::size_t count = all_.size();
  for (std::size_t i = 0; i < count; ++i) Activate(*all_[i]);
}

namespace {

// Saturated at the ends of the int range, so that any region a script names stays a box.
Box RegionBox(double left, double top, double width, double height) {
  // Box edges are inclusive, so the last pixel is one before the far edge: left 10 and width 5
  // give Ceil(15) - 1 = 14, that is pixels 10 to 14. The lower bound of INT32_MIN + 1 keeps the
  // subtraction within int.
  const auto last = [](double edge) {
    return static_cast<int>(std::max<std::int64_t>(Ceil(edge), INT32_MIN + 1) - 1);
  };
  return {Floor(left), Floor(top), last(left + width), last(top + height)};
}

Box PlaceOf(const Instance& instance) {
  Box box = instance.BoundingBox();
  // An empty box would overlap no region, so such an instance counts as the single pixel at its
  // position.
  if (box.Empty()) box = {Floor(instance.x), Floor(instance.y), Floor(instance.x), Floor(instance.y)};
  return box;
}

}  // namespace

void World::DeactivateRegion(double left, double top, double width, double height, bool inside,
                             const Instance* except) {
  const Box region = RegionBox(left, top, width, height);
  const std::size_t count = all_.size();
  for (std::size_t i = 0; i < count; ++i) {
    Instance& instance = *all_[i];
    if (&instance == except || instance.gone_ || !instance.active_) continue;
    // Comparing with `inside` serves both uses: true picks those that touch the region, even in
    // part, and false picks those wholly outside it.
    if (PlaceOf(instance).Overlaps(region) == inside) Deactivate(instance);
  }
}

void World::ActivateRegion(double left, double top, double width, double height, bool inside) {
  const Box region = RegionBox(left, top, width, height);
  const std::size_t count = all_.size();
  for (std::size_t i = 0; i < count; ++i) {
    Instance& instance = *all_[i];
    if (instance.gone_ || instance.active_) continue;
    // The place is worked out afresh from the instance, because a deactivated one has no entry in
    // the grid to ask.
    if (PlaceOf(instance).Overlaps(region) == inside) Activate(instance);
  }
}

// --- The collision grid -----------------------------------------------------------------------------

void World::Touched(Instance& instance) {
  // Appends without looking at the flag, so a caller tests moved_ first if it wants to avoid a
  // second entry.
  instance.moved_ = true;
  moved_.push_back(&instance);
}

void World::Wake(Instance& instance) {
  // awakeSlot_ is the place in awake_ plus one; 0 means that the instance is not awake.
  if (instance.awakeSlot_ != 0) return;
  awake_.push_back(&instance);
  instance.awakeSlot_ = static_cast<std::uint32_t>(awake_.size());
}

void World::Sleep(Instance& instance) {
  if (instance.awakeSlot_ == 0) return;
  Instance* last = awake_.back();
  // The last awake instance fills the gap, so removal takes the same time however many are awake.
  // This breaks creation order, which is why WalkAwake sorts what it picks.
  awake_[instance.awakeSlot_ - 1] = last;
  last->awakeSlot_ = instance.awakeSlot_;
  awake_.pop_back();
  // Cleared last: when the instance is itself the last one, the lines above have just written its
  // old slot back into it.
  instance.awakeSlot_ = 0;
}

// Visits the wanted active instances among the first `count` of a list in creation order. When few
// are awake it picks them from awake_ and sorts them instead of reading a long list of sleepers.
// The list must be sorted by order_ up to `count`, and must not shrink while the walk runs;
// `visit` may create, destroy, wake or put to sleep.
template <class Wanted, class Visit>
void World::WalkAwake(const std::vector<Instance*>& list, std::size_t count, Wanted wanted, Visit visit) {
  std::size_t from = 0;
  // With 10 awake the limit is 36: a list of 36 is walked directly, one of 37 by way of awake_.
  // The limit is at least 16, so `count` is not 0 inside and list[count - 1] exists.
  if (count > 2 * awake_.size() + 16) {
    // The list holds every instance it is for up to its last one when the walk began.
    const std::uint64_t last = list[count - 1]->order_;
    std::vector<Instance*> picked;
    for (Instance* instance : awake_) {
      // awake_ holds instances of all kinds, hence `wanted`. The order test keeps out those made
      // after `count` was taken, as can happen between the two passes of RunBeginStep.
      if (instance->order_ <= last && wanted(*instance)) picked.push_back(instance);
    }
    std::ranges::sort(picked, {}, [](const Instance* instance) { return instance->order_; });
    const std::uint64_t wakings = wakings_;
    std::uint64_t passed = 0;
    for (Instance* instance : picked) {
      // A visit woke an instance that may belong later in this walk but was not picked, so the
      // walk changes over to the list itself.
      if (wakings_ != wakings) break;
      passed = instance->order_;
      if (instance->gone_ || !instance->active_) continue;
      visit(*instance);
    }
    if (wakings_ == wakings) return;
    // Goes on just after the last instance passed: if order 7 was the last, the search finds the
    // first entry with order 8 or more. It stops at `count`, because entries added behind that
    // need not be in order.
    const auto end = list.begin() + static_cast<std::ptrdiff_t>(count);
    from = static_cast<std::size_t>(
        std::lower_bound(list.begin(), end, passed + 1,
                         [](const Instance* instance, std::uint64_t key) { return instance->order_ < key; }) -
        list.begin());
  }
  // Goes by index, since a visit that creates an instance can move the list's storage.
  for (std::size_t i = from; i < count; ++i) {
    Instance& instance = *list[i];
    if (instance.gone_ || !instance.active_ || !wanted(instance)) continue;
    visit(instance);
  }
}

void World::Join(std::vector<Instance*>& list, bool& inOrder, Instance& instance) {
  // One late joiner is enough to break the order: 4 appended after 9 clears the flag, and
  // InCreationOrder sorts before the next walk that needs it.
  if (!list.empty() && list.back()->order_ > instance.order_) inOrder = false;
  list.push_back(&instance);
}

void World::AlarmsChanged(Instance& instance) {
  // The flag is set but not tested here. A second call while the instance is listed would enter it
  // twice, and its alarms would count down twice in a frame.
  instance.inAlarmList_ = true;
  Join(alarmed_, alarmedInOrder_, instance);
}

void World::MotionChanged(Instance& instance) {
  // Must not be called for an instance already on the list, or RunMotion would move it twice in a
  // frame.
  instance.inMovers_ = true;
  Join(movers_, moversInOrder_, instance);
}

void World::SpriteChanged(Instance& instance) {
  // Keeps the flag in step with the list: RunAnimation uses it to choose from awake_, and
  // RunDrawing to find instances that only show a sprite.
  instance.inSprited_ = true;
  Join(sprited_, spritedInOrder_, instance);
}

void World::InCreationOrder(std::vector<Instance*>& list, bool& inOrder) {
  const auto earlier = [](const Instance* a, const Instance* b) { return a->order_ < b->order_; };
  // Sorting is skipped while the joins have kept the order, which leaves the usual call with
  // almost nothing to do.
  if (!inOrder) std::sort(list.begin(), list.end(), earlier);
  inOrder = true;
}

void World::GridInsert(Instance& instance) {
  if (!instance.active_ || instance.gone_) return;
  // gridBox_ remembers the box that the grid holds, so that SyncGrid can tell whether a move
  // changed it.
  instance.gridBox_ = instance.BoundingBox();
  grid_.Insert(instance.gridHandle_, instance.order_, instance.gridBox_);
}

void World::GridRemove(Instance& instance) { grid_.Remove(instance.gridHandle_); }

void World::SyncGrid() {
  for (Instance* instance : moved_) {
    // The flag is cleared at the first entry, so a repeated one is passed over here.
    if (!instance->moved_) continue;
    instance->moved_ = false;
    // An instance deactivated since it moved needs no update: Activate puts it on moved_ again and
    // has it inserted with a new box.
    if (instance->gone_ || !instance->active_) continue;
    if (instance->gridPending_) {
      instance->gridPending_ = false;
      GridInsert(*instance);
      continue;
    }
    const Box box = instance->BoundingBox();
    // A move that leaves the box as it was, such as one of a fraction of a pixel, costs no change
    // to the grid.
    if (box != instance->gridBox_) {
      instance->gridBox_ = box;
      grid_.Update(instance->gridHandle_, box);
    }
  }
  moved_.clear();
}

Instance* World::ByHandle(std::uint32_t handle) const {
  if (handle == 0 || handle > byHandle_.size()) return nullptr;
  return byHandle_[handle - 1];
}

// --- Events -----------------------------------------------------------------------------------------

void World::Guard(Instance& instance, Event event, const std::function<void()>& body) {
  // Puts the former acting id back when the scope ends, by an exception too. Events nest: while
  // A's step creates B, acting_ goes from A to B for B's create event and then back to A.
  struct Acting {
    int& slot;
    int previous;
    ~Acting() { slot = previous; }
  } acting{acting_, acting_};
  acting_ = instance.Id();
  // An exception ends this one event call and is recorded; the phase goes on with the next
  // instance.
  try {
    body();
  } catch (const std::exception& error) {
    CatchError(instance, event, error.what());
  } catch (...) {
    CatchError(instance, event, "an unknown error");
  }
}

// Does what Guard does for code that belongs to no instance, so `where` takes the place of the
// kind and id in the message.
void World::RunGuarded(std::string_view where, const std::function<void()>& body) {
  try {
    body();
  } catch (const std::exception& error) {
    errors_.Catch(Format("{}: {}", where, error.what()));
  } catch (...) {
    errors_.Catch(Format("{}: an unknown error", where));
  }
}

void World::CatchError(const Instance& instance, Event event, std::string_view what) {
  errors_.Catch(
      Format("{} (instance {}), {} event: {}", instance.KindName(), instance.Id(), EventName(event), what));
}

void World::RunPhase(Event event, const std::function<void(Instance&)>& call) {
  const auto& list = byEvent_[static_cast<int>(event)];
  // The event test is needed although the list holds only listeners, because WalkAwake may pick
  // from awake_ instead.
  WalkAwake(
      list, list.size(), [event](const Instance& instance) { return instance.Info().events.Has(event); },
      [&](Instance& instance) { Guard(instance, event, [&] { call(instance); }); });
}

void World::RunUserEvent(Instance& instance, int number) {
  if (!instance.Exists() || !instance.active_) return;
  Guard(instance, Event::User, [&] { instance.OnUserEvent(number); });
}

void World::PostAsync(AsyncEvent event) { async_.push_back(std::move(event)); }

void World::DeliverAsync() {
  // Results that arrive while these are delivered wait for the next frame.
  std::deque<AsyncEvent> arrived;
  arrived.swap(async_);
  for (const AsyncEvent& event : arrived) {
    // One result goes round all the listeners before the next is delivered, so they are handled in
    // the order of arrival.
    RunPhase(Event::Async, [&event](Instance& instance) { instance.OnAsync(event); });
  }
}

void World::DeliverInput(const Gesture& gesture) {
  RunPhase(Event::Input, [&gesture](Instance& instance) { instance.OnGesture(gesture); });
}

void World::RunBeginStep() {
  const auto& list = byEvent_[static_cast<int>(Event::BeginStep)];
  // Both passes share this count, so an instance created in the first pass does not begin its step
  // in the second.
  const std::size_t count = list.size();
  for (bool first : {true, false}) {
    WalkAwake(
        list, count,
        [first](const Instance& instance) {
          return instance.Info().events.Has(Event::BeginStep) && instance.Info().beginStepFirst == first;
        },
        [this](Instance& instance) {
          Guard(instance, Event::BeginStep, [&instance] { instance.OnBeginStep(); });
        });
  }
}

void World::RunAlarms() {
  // Instances join this list whenever an alarm is set, so creation order has to be restored before
  // the walk.
  InCreationOrder(alarmed_, alarmedInOrder_);
  const std::size_t count = alarmed_.size();
  for (std::size_t i = 0; i < count; ++i) {
    Instance& instance = *alarmed_[i];
    if (instance.gone_ || !instance.active_) continue;
    // OnAlarm may destroy the instance, and its remaining alarms then must not fire.
    for (int alarm = 0; alarm < kAlarmCount && !instance.gone_; ++alarm) {
      if (instance.alarms_[alarm] <= 0) continue;
      // An alarm at 3 goes to 2, 1 and 0 and fires on the third run. It stands at 0 when OnAlarm
      // is called, so the event can set it again. Alarms are taken by rising number: if alarm 0
      // sets alarm 1 to 5, that one drops to 4 in the same run.
      if (--instance.alarms_[alarm] == 0) {
        Guard(instance, Event::Alarm, [&instance, alarm] { instance.OnAlarm(alarm); });
      }
    }
  }
  std::erase_if(alarmed_, [](Instance* instance) {
    // Alarms at 0 or below are off. A deactivated instance with one still running stays listed,
    // and its countdown goes on once it is active again.
    const bool running = !instance->gone_ && std::any_of(instance->alarms_.begin(), instance->alarms_.end(),
                                                         [](int a) { return a > 0; });
    if (!running) instance->inAlarmList_ = false;
    return !running;
  });
}

void World::RunMotion() {
  InCreationOrder(movers_, moversInOrder_);
  const std::size_t count = movers_.size();
  for (std::size_t i = 0; i < count; ++i) {
    Instance& instance = *movers_[i];
    if (instance.gone_ || !instance.active_) continue;
    // A path replaces the speed, friction and gravity of the instance while it lasts.
    if (instance.path_) {
      MoveAlongPath(instance);
      continue;
    }
    if (instance.friction_ != 0 && instance.speed_ != 0) {
      // Friction pulls the speed towards 0 and stops there: speed 1.5 with friction 2 gives 0, not
      // -0.5, and speed -3 with friction 1 gives -2.
      const double speed = instance.speed_ > 0 ? std::max(0.0, instance.speed_ - instance.friction_)
                                               : std::min(0.0, instance.speed_ + instance.friction_);
      instance.SetSpeed(speed);
    }
    // Gravity comes after friction and before the move, so it already counts in this frame's step.
    if (instance.gravity_ != 0) instance.AddMotion(instance.gravityDirection_, instance.gravity_);
    if (instance.hspeed_ != 0) instance.x += instance.hspeed_;
    if (instance.vspeed_ != 0) instance.y += instance.vspeed_;
  }
  // Those with nothing left to do leave the list until they move again.
  std::erase_if(movers_, [](Instance* instance) {
    // A deactivated instance that still has speed, gravity or a path is kept, because Activate
    // does not enter it in movers_ again.
    const bool moving =
        !instance->gone_ && (instance->speed_ != 0 || instance->gravity_ != 0 || instance->path_);
    if (!moving) instance->inMovers_ = false;
    return !moving;
  });
}

void World::MoveAlongPath(Instance& instance) {
  const PathStepResult step = PathStep(*instance.path_, instance.pathFollow, instance.direction_);
  instance.x = step.point.x;
  instance.y = step.point.y;
  // Without movement there is no new heading, so the old direction stays.
  if (step.moved) instance.direction_ = step.direction;
  if (!step.reachedEnd) return;
  // The path is dropped before the event, so that OnPathEnd can start a new one without losing it
  // here.
  if (instance.pathFollow.endAction == PathEndAction::Stop) instance.path_.reset();
  Guard(instance, Event::PathEnd, [&instance] { instance.OnPathEnd(); });
}

void World::RunCollisions() {
  const auto& list = byEvent_[static_cast<int>(Event::Collision)];
  std::vector<Instance*> touching;
  const auto collides = [](const Instance& instance) {
    const KindInfo& info = instance.Info();
    return info.events.Has(Event::Collision) && !info.collidesWith.empty();
  };
  WalkAwake(list, list.size(), collides, [&](Instance& instance) {
    const KindInfo& info = instance.Info();
    // Done for each instance in turn, because the collision events of the one before may have
    // moved, woken or destroyed others.
    SyncGrid();
    const SpriteId mask = instance.Mask();
    if (!SpriteExists(mask)) return;
    const CollisionShape shape(Mask::FromSprite(GetSprite(mask)),
                               {instance.x, instance.y, instance.xscale, instance.yscale, instance.angle});
    if (shape.Empty()) return;
    // Partners are gathered first and the events called afterwards, so no event changes the grid
    // in the middle of a query. The vector is shared by the turns to reuse its storage.
    touching.clear();
    grid_.Query(shape.Bounds(), [&](std::uint32_t handle) {
      Instance* other = ByHandle(handle);
      if (!other || other == &instance || other->gone_ || !other->active_) return true;
      const bool wanted = std::any_of(info.collidesWith.begin(), info.collidesWith.end(),
                                      [other](KindId kind) { return other->IsKind(kind); });
      if (!wanted) return true;
      const SpriteId otherMask = other->Mask();
      const CollisionShape otherShape(Mask::FromSprite(GetSprite(otherMask)),
                                      {other->x, other->y, other->xscale, other->yscale, other->angle});
      // The grid only compares boxes; this test compares the two shapes as placed, scaled and
      // turned.
      if (Overlaps(shape, otherShape)) touching.push_back(other);
      return true;
    });
    for (Instance* other : touching) {
      if (instance.gone_ || !instance.active_) break;
      // An event for an earlier partner may have destroyed or deactivated this one since it was
      // gathered.
      if (other->gone_ || !other->active_) continue;
      Guard(instance, Event::Collision, [&instance, other] { instance.OnCollision(*other); });
    }
  });
}

void World::RunAnimation() {
  // Only an instance that lost its sprite leaves the list here; the destroyed go when they are freed.
  if (spritesCleared_) {
    spritesCleared_ = false;
    std::erase_if(sprited_, [](Instance* instance) {
      if (instance->sprite_ && !instance->gone_) return false;
      instance->inSprited_ = false;
      return true;
    });
  }
  InCreationOrder(sprited_, spritedInOrder_);
  // Needed because WalkAwake may pick from awake_, where instances outside sprited_ are found too.
  const auto listed = [](const Instance& instance) { return instance.inSprited_; };
  WalkAwake(sprited_, sprited_.size(), listed, [this](Instance& instance) {
    if (!instance.sprite_ || instance.imageSpeed == 0) return;
    const SpriteInfo& sprite = GetSprite(instance.sprite_);
    const int frames = sprite.FrameCount();
    if (frames == 0) return;
    // Turns a sprite's own rate into images per game frame: at half the clock's rate it is 0.5, so
    // an image lasts two frames at imageSpeed 1. A sprite without a rate advances one image per
    // frame.
    const double rate =
        sprite.framesPerSecond > 0 ? sprite.framesPerSecond / FrameClock::kFramesPerSecond : 1;
    double index = instance.imageIndex + instance.imageSpeed * rate;
    bool ended = false;
    if (index >= frames) {
      // With 4 frames, an index of 4.3 wraps to 0.3, which keeps the fraction and so an even pace.
      index = std::fmod(index, frames);
      ended = true;
    } else if (index < 0) {
      // Running backwards, -0.5 with 4 frames becomes 3.5. Exactly -4 gives 0 + 4 = 4, which is
      // past the last frame, so the next line takes it to 0.
      index = std::fmod(index, frames) + frames;
      if (index >= frames) index = 0;
      ended = true;
    }
    // Stored before the event, so OnAnimationEnd sees the wrapped index and may replace it.
    instance.imageIndex = index;
    if (ended && instance.Info().events.Has(Event::AnimationEnd)) {
      Guard(instance, Event::AnimationEnd, [&instance] { instance.OnAnimationEnd(); });
    }
  });
  particles_.StepAutomatic();
}

void World::DrawInstanceSprite(const Instance& instance) {
  // The world also runs without a painter, in which case nothing is drawn.
  if (!painter_ || !SpriteExists(instance.sprite_)) return;
  painter_->DrawSprite(instance.sprite_, instance.imageIndex, instance.x, instance.y, instance.xscale,
                       instance.yscale, instance.angle, instance.blend, instance.alpha);
}

namespace {

// One thing drawn in depth order: an instance, a layer or a particle system.
struct DrawItem {
  double depth = 0;
  std::uint64_t order = 0;
  // Either this or `layer` is set; with both null the item is a particle system.
  Instance* instance = nullptr;
  Layer* layer = nullptr;
  ParticleSystemId particles;
};

}  // namespace

// Collects what is to be drawn, sorts it once and uses that one order for the passes that follow.
// Without a painter the drawing events still run; only the painting, the particles and the overlay
// are left out.
void World::RunDrawing() {
  camera_.Update(roomWidth_, roomHeight_);
  std::vector<DrawItem> items;
  // Those with draw events of their own and those that only show their sprite; depth and creation
  // order put them in turn, so they are taken from the awake ones as they come.
  for (Instance* instance : awake_) {
    // Visibility is read once here, so an instance hidden by a draw event is still drawn until the
    // next frame.
    if (!instance->visible) continue;
    if ((instance->Info().events.bits & kDrawEvents) || (instance->sprite_ && instance->inSprited_)) {
      items.push_back({instance->depth, instance->order_, instance});
    }
  }
  for (const auto& layer : layers_.All()) {
    if (layer->visible && (!layer->tilemaps.empty() || layer->background || layer->afterDraw)) {
      items.push_back({layer->depth, layer->order, nullptr, layer.get()});
    }
  }
  for (ParticleSystemId system : particles_.Systems()) {
    const ParticleSystem& data = particles_.System(system);
    if (data.automaticDraw) items.push_back({data.depth, 0, nullptr, nullptr, system});
  }
  auto before = [](const DrawItem& a, const DrawItem& b) {
    // The greater depth is drawn first and so lies further back: depth 100 comes before depth 0.
    // At equal depth the older one comes first, and a particle system, with order 0, goes before
    // the instances.
    return a.depth != b.depth ? a.depth > b.depth : a.order < b.order;
  };
  if (!std::is_sorted(items.begin(), items.end(), before))
    std::stable_sort(items.begin(), items.end(), before);

  auto pass = [&](Event event, auto call) {
    for (const DrawItem& item : items) {
      Instance* instance = item.instance;
      // The items were gathered before any event ran, so each pass has to check again for those
      // destroyed or deactivated since.
      if (!instance || instance->gone_ || !instance->active_) continue;
      if (!instance->Info().events.Has(event)) continue;
      Guard(*instance, event, [&] { call(*instance); });
    }
  };
  if (painter_) painter_->BeginWorld(camera_.x, camera_.y, camera_.width, camera_.height, camera_.angle);
  pass(Event::DrawBegin, [](Instance& instance) { instance.OnDrawBegin(); });
  // The tile maps that are drawn over the background of the layer at `index`: its own, then those of
  // the layers after it.
  std::vector<const Tilemap*> above;
  std::vector<const Tilemap*> stack;
  auto mapsAbove = [&](std::size_t index) {
    above.clear();
    for (std::size_t later = index; later < items.size(); ++later) {
      if (const Layer* layer = items[later].layer) {
        for (const Tilemap& map : layer->tilemaps) above.push_back(&map);
      }
    }
    return std::span<const Tilemap* const>(above);
  };
  for (std::size_t index = 0; index < items.size(); ++index) {
    const DrawItem& item = items[index];
    if (Instance* instance = item.instance) {
      if (instance->gone_ || !instance->active_) continue;
      // A draw event of its own replaces the default sprite, so OnDraw has to draw the sprite
      // itself if it is to be seen.
      if (instance->Info().events.Has(Event::Draw)) {
        Guard(*instance, Event::Draw, [instance] { instance->OnDraw(); });
      } else {
        DrawInstanceSprite(*instance);
      }
    } else if (item.layer) {
      if (painter_ && item.layer->background) {
        const Background& back = *item.layer->background;
        // Only a tiled background can leave out covered tiles, so the maps above are gathered for
        // that case alone.
        painter_->DrawBackground(back.sprite, back.color, back.tiled, back.x, back.y,
                                 back.tiled ? mapsAbove(index) : std::span<const Tilemap* const>{});
      }
      // The first tile map made lies on top, so it is drawn last.
      if (painter_ && !item.layer->tilemaps.empty()) {
        stack.clear();
        for (auto map = item.layer->tilemaps.rbegin(); map != item.layer->tilemaps.rend(); ++map)
          stack.push_back(&*map);
        painter_->DrawTiles(stack);
      }
      // Stands outside the painter tests, so the layer's callback runs even when nothing is
      // painted.
      if (item.layer->afterDraw) RunGuarded("layer " + item.layer->name, item.layer->afterDraw);
    } else if (painter_ && particles_.SystemExists(item.particles)) {
      painter_->DrawParticles(particles_, item.particles);
    }
  }
  pass(Event::DrawEnd, [](Instance& instance) { instance.OnDrawEnd(); });
  pass(Event::PostDraw, [](Instance& instance) { instance.OnPostDraw(); });
  if (painter_) painter_->BeginGui();
  pass(Event::GuiBegin, [](Instance& instance) { instance.OnGuiBegin(); });
  pass(Event::Gui, [](Instance& instance) { instance.OnGui(); });
  pass(Event::GuiEnd, [](Instance& instance) { instance.OnGuiEnd(); });
  // Comes after the last GUI event, so the overlay lies on top of everything else.
  if (guiOverlay_ && painter_) guiOverlay_();
  if (painter_) painter_->FinishFrame();
}

// Runs one frame in a fixed order. Collisions come after motion so that they see the new
// positions, drawing after the last step events, and the room change after drawing, so that no
// phase meets a half-built room.
void World::RunFrame() {
  ++frame_;
  Clock().Tick();
  const std::size_t count = all_.size();
  for (std::size_t i = 0; i < count; ++i) {
    Instance& instance = *all_[i];
    // Taken before anything runs, so it holds the position at the start of the frame. Deactivated
    // instances are included.
    instance.xprevious = instance.x;
    instance.yprevious = instance.y;
  }
  DeliverAsync();
  RunBeginStep();
  RunAlarms();
  if (inputSource_) inputSource_(*this);
  RunPhase(Event::Step, [](Instance& instance) { instance.OnStep(); });
  RunMotion();
  RunCollisions();
  RunPhase(Event::EndStep, [](Instance& instance) { instance.OnEndStep(); });
  RunAnimation();
  RunDrawing();
  // Noted now because pendingRoom_ is emptied before the memory is trimmed below.
  const bool roomChanged = static_cast<bool>(pendingRoom_);
  if (roomChanged) {
    // Taken out and cleared before it runs, so that a room change asked for while the room is
    // being built is kept for the next frame. The explicit null is needed because a moved-from
    // std::function may still hold something.
    auto build = std::move(pendingRoom_);
    pendingRoom_ = nullptr;
    ChangeRoom(build);
  }
  // All walks are over by now, so the lists can shrink and the memory can go.
  CollectGarbage();
  // A change of room frees much at once, and a saved game read in leaves its file's tree behind: the
  // pages the allocator would keep of that go back to the system.
#if defined(__GLIBC__)
  if (roomChanged) malloc_trim(0);
#endif
}

// --- Rooms ------------------------------------------------------------------------------------------

void World::ChangeRoom(const std::function<void()>& build) {
  // Sent before anything is destroyed, so the handlers still find the whole old room.
  RunPhase(Event::RoomEnd, [](Instance& instance) { instance.OnRoomEnd(); });
  const std::size_t count = all_.size();
  for (std::size_t i = 0; i < count; ++i) {
    Instance& instance = *all_[i];
    // Activity is not tested, so deactivated instances leave with the room as well; only
    // persistent ones stay.
    if (instance.gone_ || instance.persistent) continue;
    // The room takes them with it: clean-up, but no destroy event.
    Destroy(instance, false);
  }
  // The layers outlast the instances, so clean-up events can still use them; they have to be gone
  // before `build` makes the new ones.
  layers_.Clear();
  if (build) build();
  // Reaches the persistent instances as well as the new ones. The destroyed are still in the lists
  // but are passed over as gone.
  RunPhase(Event::RoomStart, [](Instance& instance) { instance.OnRoomStart(); });
}

void World::SetRoomSize(double width, double height) {
  // RunDrawing hands this size to the camera, so a change shows from the next drawing on.
  roomWidth_ = width;
  roomHeight_ = height;
}
