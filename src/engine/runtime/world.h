#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/runtime/camera.h"
#include "engine/runtime/collision/spatial_grid.h"
#include "engine/runtime/event.h"
#include "engine/runtime/id_table.h"
#include "engine/runtime/instance.h"
#include "engine/runtime/kind.h"
#include "engine/runtime/layers.h"
#include "engine/runtime/painter.h"
#include "engine/runtime/particles/particles.h"
#include "engine/runtime/ref.h"

// The instance store and the frame. The world owns every instance, hands out ids, keeps creation order,
// runs the phases of a frame and frees destroyed instances at the end of it, so that an event can go on
// after destroying its own instance and every walk survives removals.

// Ids of instances start here; kinds are numbered below it, which is how files tell the two apart.
inline constexpr int kFirstInstanceId = 100000;

// Exceptions that leave an event end up here: the world logs each with its kind and event, and the game
// reads the count and texts (no saving while one is pending).
class ErrorCatcher {
 public:
  void Catch(std::string text);
  int Count() const { return static_cast<int>(texts_.size()); }
  bool Pending() const { return !texts_.empty(); }
  const std::vector<std::string>& Texts() const { return texts_; }
  void Clear() { texts_.clear(); }

 private:
  std::vector<std::string> texts_;
};

class World {
 public:
  friend void ResetWorld();

  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // --- Creation and destruction ---------------------------------------------------------------------

  // Registers a new instance of `kind` and runs its create event at once. Without a depth the kind's
  // own applies. `fixedId` is a room file's id; 0 takes the next run-time id.
  Instance* Create(KindId kind, double x, double y, std::optional<double> depth = std::nullopt,
                   int fixedId = 0);
  // At the depth of the named layer of the current room; nullptr, logged, for an unknown layer.
  Instance* CreateOnLayer(KindId kind, double x, double y, std::string_view layer);
  // A new instance of the same kind with the original's listed fields, built-in state, alarms, path
  // and mod variables (fields a class does not list are its create event's business, which runs
  // afterwards when asked).
  Instance* Copy(Instance& original, bool runCreateEvent);
  // Registers an instance made by the caller without running its create event, for loaders that must
  // set fields before it runs (or never run it).
  Instance& Register(std::unique_ptr<Instance> instance, KindId kind, double x, double y, double depth,
                     int fixedId = 0);
  // Runs the destroy event (unless told not to), then clean-up; the instance counts until both are done.
  // Destroying again, or destroying an absent instance, does nothing.
  void Destroy(Instance& instance, bool runDestroyEvent = true);
  // Frees the instances destroyed so far. The frame does this at its end.
  void CollectGarbage();
  // Run-time ids are made above this one; loading rooms raises it past every fixed id.
  void ReserveIdsUpTo(int id);

  // --- Finding and walking --------------------------------------------------------------------------

  Instance* Find(int id) const;
  // Active instances of the kind or its descendants (kAnyKind: all), in creation order. `visit` sees
  // only those that existed when the walk began and skips any destroyed or deactivated on the way; it
  // returns false to stop (or void to go on).
  template <class Visit>
  void ForEach(KindId filter, Visit&& visit);
  // The same for the kind of class T. Parentage is data, so a descendant kind whose class is no T is
  // passed over.
  template <class T, class Visit>
  void ForEach(Visit&& visit) {
    ForEach(KindOf<T>(), [&](Instance& instance) {
      T* typed = Cast<T>(&instance);
      if constexpr (std::is_same_v<decltype(visit(*typed)), bool>) {
        return typed ? visit(*typed) : true;
      } else {
        if (typed) visit(*typed);
      }
    });
  }
  // Every instance in creation order, inactive ones included.
  void ForEachInstance(const std::function<void(Instance&)>& visit);
  // Every instance of the kind or its descendants in creation order, inactive ones included; destroyed
  // ones are skipped as in ForEach.
  template <class Visit>
  void ForEachInstanceOf(KindId filter, Visit&& visit);
  // The same for the kind of class T, passing over descendant kinds whose class is no T. It finds every
  // T when each class deriving from T is registered below T's kind, as the game's kinds are; for a
  // class that is no kind (a second base, say) it casts every instance.
  template <class T, class Visit>
  void ForEachInstanceOf(Visit&& visit) {
    ForEachInstanceOf(KindOf<T>(), [&](Instance& instance) {
      if (T* typed = Cast<T>(&instance)) visit(*typed);
    });
  }
  int Count(KindId filter) const;
  // The nth active instance of the kind (kAnyKind: of all) in creation order, or nullptr.
  Instance* Nth(KindId filter, int index) const;
  bool Any(KindId filter) const { return Nth(filter, 0) != nullptr; }
  int InstanceCount() const;

  // --- Deactivation ---------------------------------------------------------------------------------

  // A deactivated instance gets no events and no query finds it; Refs still reach its fields.
  void Deactivate(Instance& instance);
  void Activate(Instance& instance);
  void DeactivateKind(KindId filter, const Instance* except = nullptr);
  void ActivateKind(KindId filter);
  void DeactivateAll(const Instance* except = nullptr);
  void ActivateAll();
  // By bounding box: `inside` takes the instances that touch the region, otherwise those wholly outside
  // it. An instance without a mask counts as the point where it stands.
  void DeactivateRegion(double left, double top, double width, double height, bool inside,
                        const Instance* except = nullptr);
  void ActivateRegion(double left, double top, double width, double height, bool inside);

  // --- Events and the frame -------------------------------------------------------------------------

  // One fixed step: async results, begin step, alarms, input, step, built-in motion and paths,
  // collisions, end step, animation, the drawing and GUI phases, then a pending room change.
  void RunFrame();
  std::uint64_t Frame() const { return frame_; }
  // Delivered to every instance that handles async events at the start of the next frame.
  void PostAsync(AsyncEvent event);
  // Runs in the input slot of the frame; it hands what it saw to DeliverInput.
  void SetInputSource(std::function<void(World&)> source) { inputSource_ = std::move(source); }
  void DeliverInput(const Gesture& gesture);
  void RunUserEvent(Instance& instance, int number);
  // Runs `body` as an event of `instance`: an exception that leaves it is logged and caught.
  void Guard(Instance& instance, Event event, const std::function<void()>& body);
  // The instance whose event is running, innermost first; 0 outside every event. Mod handlers of a
  // named game event run as this instance.
  int ActingInstance() const { return acting_; }
  // The same for work that belongs to no instance; `where` names it in the error.
  void RunGuarded(std::string_view where, const std::function<void()>& body);
  ErrorCatcher& Errors() { return errors_; }

  // --- Drawing --------------------------------------------------------------------------------------

  // Without a painter the draw events still run (they hold game logic) but nothing built in is drawn.
  void SetPainter(Painter* painter) { painter_ = painter; }
  // Drawn over every instance's GUI, last in the frame: the engine's own panels, such as prompts.
  void SetGuiOverlay(std::function<void()> overlay) { guiOverlay_ = std::move(overlay); }
  Camera& GetCamera() { return camera_; }
  Layers& GetLayers() { return layers_; }
  ParticleStore& Particles() { return particles_; }
  // The default drawing of an instance: its sprite as it stands.
  void DrawInstanceSprite(const Instance& instance);

  // --- Rooms ----------------------------------------------------------------------------------------

  // Room end for every instance, clean-up and removal of those that do not persist, then `build` lays
  // out the new room and room start runs for every instance. RoomGoto and its kin call this at the end
  // of the frame.
  void ChangeRoom(const std::function<void()>& build);
  // The same at the end of this frame; a later request replaces an earlier one.
  void RequestRoomChange(std::function<void()> build) { pendingRoom_ = std::move(build); }
  bool RoomChangePending() const { return static_cast<bool>(pendingRoom_); }
  // A place in creation order for a layer, so that depth ties with instances follow it.
  std::uint64_t TakeOrder() { return nextOrder_++; }
  double RoomWidth() const { return roomWidth_; }
  double RoomHeight() const { return roomHeight_; }
  void SetRoomSize(double width, double height);
  // The index of the room in play in the room order, -1 before the first.
  int RoomIndex() const { return roomIndex_; }
  void SetRoomIndex(int index) { roomIndex_ = index; }

  // --- For the collision queries --------------------------------------------------------------------

  // Brings the grid up to date with every instance moved since the last query.
  void SyncGrid();
  const SpatialGrid& Grid() const { return grid_; }
  Instance* ByHandle(std::uint32_t handle) const;

 private:
  friend class Instance;

  struct Slot {
    Instance* instance = nullptr;
  };

  void Touched(Instance& instance);
  void AlarmsChanged(Instance& instance);
  void MotionChanged(Instance& instance);
  void SpriteChanged(Instance& instance);
  void SpriteCleared() { spritesCleared_ = true; }
  void Wake(Instance& instance);
  void Sleep(Instance& instance);
  // Visits the first `count` instances of `list` (in creation order) that `wanted` picks and are awake
  // at their turn, as a walk of the list would. When most of the list sleeps, they are taken from the
  // awake ones instead; should one wake meanwhile, the walk of the list goes on from there.
  template <class Wanted, class Visit>
  void WalkAwake(const std::vector<Instance*>& list, std::size_t count, Wanted wanted, Visit visit);
  // Those lists fill in the order instances start to need a phase; a phase visits them in creation order.
  // Each keeps whether it still is in that order, so that it is sorted only after one joined out of turn.
  static void Join(std::vector<Instance*>& list, bool& inOrder, Instance& instance);
  static void InCreationOrder(std::vector<Instance*>& list, bool& inOrder);
  void GridInsert(Instance& instance);
  void GridRemove(Instance& instance);
  // Visits the instances of an event's list that existed when the phase began.
  void RunPhase(Event event, const std::function<void(Instance&)>& call);
  void DeliverAsync();
  void RunBeginStep();
  void RunAlarms();
  void RunMotion();
  void MoveAlongPath(Instance& instance);
  void RunCollisions();
  void RunAnimation();
  void RunDrawing();
  void CatchError(const Instance& instance, Event event, std::string_view what);

  std::vector<std::unique_ptr<Instance>> owned_;
  // Every registered instance in creation order, including those destroyed this frame.
  std::vector<Instance*> all_;
  std::vector<std::vector<Instance*>> byKind_;
  std::vector<std::vector<Instance*>> byEvent_;
  // The instances that a phase has work for, whatever their kinds: running alarms, motion or paths,
  // a sprite to animate and draw.
  std::vector<Instance*> alarmed_;
  std::vector<Instance*> movers_;
  std::vector<Instance*> sprited_;
  std::vector<Instance*> moved_;
  // The instances awake now (active and not destroyed) in no order, and how often one woke.
  std::vector<Instance*> awake_;
  std::uint64_t wakings_ = 0;
  // An instance listed as sprited lost its sprite, so the list must be swept.
  bool spritesCleared_ = false;
  bool alarmedInOrder_ = true;
  bool moversInOrder_ = true;
  bool spritedInOrder_ = true;
  IdTable byId_;
  std::vector<Instance*> byHandle_;
  std::vector<std::uint32_t> freeHandles_;
  // Destroyed since the last collection, to be freed.
  std::vector<Instance*> dead_;
  int nextId_ = kFirstInstanceId;
  int acting_ = 0;
  std::uint64_t nextOrder_ = 1;
  std::uint64_t frame_ = 0;

  SpatialGrid grid_;
  std::deque<AsyncEvent> async_;
  std::function<void()> guiOverlay_;
  std::function<void(World&)> inputSource_;
  ErrorCatcher errors_;
  Painter* painter_ = nullptr;
  Camera camera_;
  Layers layers_;
  ParticleStore particles_;
  double roomWidth_ = 0;
  double roomHeight_ = 0;
  std::function<void()> pendingRoom_;
  int roomIndex_ = -1;
};

// The one world of the running game.
World& TheWorld();
// A fresh world without any instance, for tests; never from inside a frame. Ids and creation order go
// on counting, so nothing is ever reused within a run.
void ResetWorld();

// Creates an instance of kind T: registers it, runs its create event at once and returns a typed
// reference, which reads as absent when the create event destroyed it.
template <class T>
Ref<T> Create(double x, double y, double depth) {
  Instance* made = TheWorld().Create(KindOf<T>(), x, y, depth);
  return Ref<T>(made ? dynamic_cast<T*>(made) : nullptr);
}
template <class T>
Ref<T> Create(double x, double y) {
  Instance* made = TheWorld().Create(KindOf<T>(), x, y);
  return Ref<T>(made ? dynamic_cast<T*>(made) : nullptr);
}

inline void DestroyInstance(Instance& instance, bool runDestroyEvent = true) {
  TheWorld().Destroy(instance, runDestroyEvent);
}

template <class Visit>
void World::ForEachInstanceOf(KindId filter, Visit&& visit) {
  if (filter.index >= static_cast<int>(byKind_.size())) return;
  const std::vector<Instance*>& list = filter ? byKind_[filter.index] : all_;
  const std::size_t count = list.size();
  for (std::size_t i = 0; i < count; ++i) {
    Instance* instance = list[i];
    if (!instance->gone_) visit(*instance);
  }
}

template <class Visit>
void World::ForEach(KindId filter, Visit&& visit) {
  if (filter.index >= static_cast<int>(byKind_.size())) return;
  const std::vector<Instance*>& list = filter ? byKind_[filter.index] : all_;
  const std::size_t count = list.size();
  for (std::size_t i = 0; i < count; ++i) {
    // Indexed afresh each time: creations during the walk may move the list.
    Instance* instance = list[i];
    if (instance->gone_ || !instance->active_) continue;
    if constexpr (std::is_same_v<decltype(visit(*instance)), bool>) {
      if (!visit(*instance)) return;
    } else {
      visit(*instance);
    }
  }
}
