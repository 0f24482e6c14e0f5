#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/base/asset_ids.h"
#include "engine/base/color.h"
#include "engine/base/math.h"
#include "engine/input/gestures.h"
#include "engine/runtime/event.h"
#include "engine/runtime/kind.h"
#include "engine/runtime/paths/path.h"
#include "engine/runtime/reflection.h"

// An instance is one thing in the room: a rock, a menu node, the world controller. It is an object of
// its kind's class, made by Create<objRock>(x, y, depth) and never by its constructor alone; the
// instance store owns it and frees it at the end of the frame in which it was destroyed.
//
// Events are virtual operations. A child calls its parent's version where it needs to, first, last, in
// the middle or not at all. A class that does not define an event costs that phase nothing.

class Instance;

// A position or transform value. The collision grid must hear about every change, so writes go through
// here; reads are plain doubles (take a copy as `double left = x;`, since `auto` would try to copy the
// tracker itself, which is refused).
class Tracked {
 public:
  explicit Tracked(Instance* owner, double value = 0) : owner_(owner), value_(value) {}
  Tracked(const Tracked&) = delete;

  operator double() const { return value_; }
  double Get() const { return value_; }
  Tracked& operator=(double value) {
    if (value != value_) {
      value_ = value;
      Touch();
    }
    return *this;
  }
  Tracked& operator=(const Tracked& other) {
    if (this != &other) *this = other.value_;
    return *this;
  }
  Tracked& operator+=(double amount) { return *this = value_ + amount; }
  Tracked& operator-=(double amount) { return *this = value_ - amount; }
  Tracked& operator*=(double factor) { return *this = value_ * factor; }
  Tracked& operator/=(double divisor) { return *this = value_ / divisor; }
  Tracked& operator++() { return *this = value_ + 1; }
  Tracked& operator--() { return *this = value_ - 1; }

 private:
  void Touch();

  Instance* owner_;
  double value_;
};

inline constexpr int kAlarmCount = 12;

// A variable that a mod added to one instance. Numbers and texts only; the script layer converts.
struct ExtraVariable {
  std::string name;
  bool isText = false;
  double number = 0;
  std::string text;
};

class Instance {
 public:
  Instance();
  virtual ~Instance();
  Instance(const Instance&) = delete;
  Instance& operator=(const Instance&) = delete;

  // --- Identity -------------------------------------------------------------------------------------

  // Never reused within a run; room-placed instances keep the id of their room file.
  int Id() const { return id_; }
  KindId Kind() const { return kind_; }
  const KindInfo& Info() const { return GetKind(kind_); }
  std::string_view KindName() const { return ::KindName(kind_); }
  // Creation order: walks and query results follow it.
  std::uint64_t Order() const { return order_; }
  // True from registration until the destroy and clean-up events have run.
  bool Exists() const { return registered_ && !gone_; }
  // False while deactivated: no events, invisible to queries, fields still readable.
  bool Active() const { return active_; }
  bool IsKind(KindId filter) const { return IsKindOrChild(kind_, filter); }
  template <class T>
  bool Is() const {
    return IsKindOrChild(kind_, KindOf<T>());
  }

  // --- Events ---------------------------------------------------------------------------------------

  virtual void OnCreate() {}
  virtual void OnDestroy() {}
  // After the destroy event, and at room end for every instance that does not persist.
  virtual void OnCleanUp() {}
  virtual void OnAsync(const AsyncEvent& event) { (void)event; }
  virtual void OnBeginStep() {}
  virtual void OnAlarm(int index) { (void)index; }
  // A tap, drag or flick of a finger (the mouse is finger 0), as the input module made it out this frame.
  virtual void OnGesture(const Gesture& gesture) { (void)gesture; }
  virtual void OnStep() {}
  virtual void OnPathEnd() {}
  // `other` overlaps this instance and is of a kind the registration names in collidesWith.
  virtual void OnCollision(Instance& other) { (void)other; }
  virtual void OnEndStep() {}
  // The frame index ran past its last frame, or below its first while running backwards.
  virtual void OnAnimationEnd() {}
  virtual void OnDrawBegin() {}
  // Draws the sprite unless a kind defines its own drawing.
  virtual void OnDraw() { DrawSelf(); }
  virtual void OnDrawEnd() {}
  virtual void OnPostDraw() {}
  virtual void OnGuiBegin() {}
  virtual void OnGui() {}
  virtual void OnGuiEnd() {}
  virtual void OnRoomStart() {}
  virtual void OnRoomEnd() {}
  // The game names its user events (OnHit, OnUse) and routes numbers to them here.
  virtual void OnUserEvent(int number) { (void)number; }

  // The sprite at the instance's frame, place, scale, angle, blend and alpha.
  void DrawSelf();

  // --- Place ----------------------------------------------------------------------------------------

  Tracked x{this};
  Tracked y{this};
  // Where the instance was when the frame began.
  double xprevious = 0;
  double yprevious = 0;
  double xstart = 0;
  double ystart = 0;
  // Larger depths draw first.
  double depth = 0;
  bool visible = true;
  bool solid = false;
  bool persistent = false;

  // --- Look -----------------------------------------------------------------------------------------

  SpriteId Sprite() const { return sprite_; }
  void SetSprite(SpriteId sprite);
  // The collision mask: the override when one is set, else the sprite.
  SpriteId Mask() const { return mask_ ? mask_ : sprite_; }
  SpriteId MaskOverride() const { return mask_; }
  void SetMask(SpriteId mask);
  int ImageNumber() const;
  // Fractional; the animation runs it by imageSpeed times the sprite's own rate, either way.
  double imageIndex = 0;
  double imageSpeed = 1;
  Tracked xscale{this, 1};
  Tracked yscale{this, 1};
  Tracked angle{this, 0};
  Color blend = colors::kWhite;
  double alpha = 1;

  // The collision box in room pixels; empty without a mask.
  Box BoundingBox() const;

  // --- Built-in motion, applied after the step ------------------------------------------------------

  // Speed and direction, and hspeed and vspeed, describe one velocity; setting either pair keeps the
  // other in step.
  double Speed() const { return speed_; }
  double Direction() const { return direction_; }
  double Hspeed() const { return hspeed_; }
  double Vspeed() const { return vspeed_; }
  void SetSpeed(double speed);
  void SetDirection(double direction);
  void SetHspeed(double hspeed);
  void SetVspeed(double vspeed);
  void SetMotion(double direction, double speed);
  // Adds a velocity of `speed` toward `direction` to the current one.
  void AddMotion(double direction, double speed);
  // Taken off the speed each frame until it stops.
  double Friction() const { return friction_; }
  void SetFriction(double friction);
  double Gravity() const { return gravity_; }
  double GravityDirection() const { return gravityDirection_; }
  void SetGravity(double gravity);
  void SetGravity(double gravity, double direction);

  // --- Alarms ---------------------------------------------------------------------------------------

  // Frames left; 0 or less is idle. Alarms count down whether or not the kind handles them.
  int Alarm(int index) const;
  // The value is truncated toward zero.
  void SetAlarm(int index, double frames);

  // --- Paths ----------------------------------------------------------------------------------------

  // Follows a copy of `path` at `speed` pixels a frame (negative runs it backwards). With `absolute`
  // the path's points are room positions; otherwise the path starts where the instance stands. The
  // built-in motion moves it along after the step, and the path end event comes at either end.
  void StartPath(const Path& path, double speed, PathEndAction end, bool absolute);
  void EndPath();
  bool OnPath() const { return path_ != nullptr; }
  const Path* CurrentPath() const { return path_.get(); }
  // Position (0 at the start, 1 at the end), speed, scale, orientation and end action, as they run.
  PathFollow pathFollow;

  // --- Variables that mods add ----------------------------------------------------------------------

  const std::vector<ExtraVariable>& ExtraVariables() const { return extras_; }
  ExtraVariable* FindExtra(std::string_view name);
  ExtraVariable& SetExtraNumber(std::string_view name, double value);
  ExtraVariable& SetExtraText(std::string_view name, std::string_view value);
  bool RemoveExtra(std::string_view name);

  static const FieldTable& ReflectedFields();

 private:
  friend class World;
  friend class Tracked;

  void Touched();
  // Puts the instance on the built-in motion's list when it has anything to do there.
  void MotionChanged();

  int id_ = 0;
  KindId kind_;
  std::uint64_t order_ = 0;
  bool registered_ = false;
  bool active_ = true;
  // The destroy or clean-up has begun; a second destroy does nothing.
  bool dying_ = false;
  bool gone_ = false;
  // Waiting in the store's list of instances whose box must be brought up to date.
  bool moved_ = false;
  // Woken but not yet put back into the collision grid: that waits for the next query, so that an
  // instance woken for a moment and put to sleep again costs the grid nothing.
  bool gridPending_ = false;
  bool inAlarmList_ = false;
  bool inMovers_ = false;
  bool inSprited_ = false;
  // Its place among the awake instances, counted from 1; 0 while asleep or gone.
  std::uint32_t awakeSlot_ = 0;
  std::uint32_t gridHandle_ = 0;
  Box gridBox_;

  SpriteId sprite_;
  SpriteId mask_;
  double speed_ = 0;
  double direction_ = 0;
  double hspeed_ = 0;
  double vspeed_ = 0;
  double friction_ = 0;
  double gravity_ = 0;
  double gravityDirection_ = 270;
  std::array<int, kAlarmCount> alarms_{};
  std::unique_ptr<Path> path_;
  std::vector<ExtraVariable> extras_;
};

inline void Tracked::Touch() {
  if (owner_) owner_->Touched();
}

template <class T>
EventMask EventsOf() {
  static_assert(std::is_base_of_v<Instance, T>);
  EventMask mask;
  auto defines = [&mask](Event event, bool overridden) {
    if (overridden) mask.Add(event);
  };
  defines(Event::Create, !std::is_same_v<decltype(&T::OnCreate), void (Instance::*)()>);
  defines(Event::Destroy, !std::is_same_v<decltype(&T::OnDestroy), void (Instance::*)()>);
  defines(Event::CleanUp, !std::is_same_v<decltype(&T::OnCleanUp), void (Instance::*)()>);
  defines(Event::Async, !std::is_same_v<decltype(&T::OnAsync), void (Instance::*)(const AsyncEvent&)>);
  defines(Event::BeginStep, !std::is_same_v<decltype(&T::OnBeginStep), void (Instance::*)()>);
  defines(Event::Alarm, !std::is_same_v<decltype(&T::OnAlarm), void (Instance::*)(int)>);
  defines(Event::Input, !std::is_same_v<decltype(&T::OnGesture), void (Instance::*)(const Gesture&)>);
  defines(Event::Step, !std::is_same_v<decltype(&T::OnStep), void (Instance::*)()>);
  defines(Event::PathEnd, !std::is_same_v<decltype(&T::OnPathEnd), void (Instance::*)()>);
  defines(Event::Collision, !std::is_same_v<decltype(&T::OnCollision), void (Instance::*)(Instance&)>);
  defines(Event::EndStep, !std::is_same_v<decltype(&T::OnEndStep), void (Instance::*)()>);
  defines(Event::AnimationEnd, !std::is_same_v<decltype(&T::OnAnimationEnd), void (Instance::*)()>);
  defines(Event::DrawBegin, !std::is_same_v<decltype(&T::OnDrawBegin), void (Instance::*)()>);
  defines(Event::Draw, !std::is_same_v<decltype(&T::OnDraw), void (Instance::*)()>);
  defines(Event::DrawEnd, !std::is_same_v<decltype(&T::OnDrawEnd), void (Instance::*)()>);
  defines(Event::PostDraw, !std::is_same_v<decltype(&T::OnPostDraw), void (Instance::*)()>);
  defines(Event::GuiBegin, !std::is_same_v<decltype(&T::OnGuiBegin), void (Instance::*)()>);
  defines(Event::Gui, !std::is_same_v<decltype(&T::OnGui), void (Instance::*)()>);
  defines(Event::GuiEnd, !std::is_same_v<decltype(&T::OnGuiEnd), void (Instance::*)()>);
  defines(Event::RoomStart, !std::is_same_v<decltype(&T::OnRoomStart), void (Instance::*)()>);
  defines(Event::RoomEnd, !std::is_same_v<decltype(&T::OnRoomEnd), void (Instance::*)()>);
  defines(Event::User, !std::is_same_v<decltype(&T::OnUserEvent), void (Instance::*)(int)>);
  return mask;
}
