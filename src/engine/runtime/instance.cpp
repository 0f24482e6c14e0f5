/*
 * Holds the state changes of an instance and tells the world about those it has to act on. Setters
 * store the new value first and then notify, so the world reads the finished state; flags such as
 * registered_, gone_ and inMovers_ hold back calls that are not needed. Speed with direction and
 * hspeed with vspeed describe one velocity, and the setters of either pair recompute the other.
 * Named extras and the table of built-in variables give access by string, with table writes to
 * guarded values going through the same setters.
 */
#include "engine/runtime/instance.h"

#include <algorithm>

#include "engine/graphics/sprite.h"
#include "engine/runtime/collision/mask.h"
#include "engine/runtime/world.h"

Instance::Instance() = default;
Instance::~Instance() = default;

// An instance with moved_ already up is not reported again, so a run of changes costs no further
// calls while the flag stands.
void Instance::Touched() {
  if (registered_ && !moved_ && !gone_) TheWorld().Touched(*this);
}

// Going from no sprite to one reports SpriteChanged unless inSprited_ is already up, and going
// back to none reports SpriteCleared. A swap between two sprites while inSprited_ is up needs
// neither and ends in Touched alone.
void Instance::SetSprite(SpriteId sprite) {
  if (sprite == sprite_) return;
  sprite_ = sprite;
  if (sprite_ && registered_ && !inSprited_ && !gone_) TheWorld().SpriteChanged(*this);
  if (!sprite_ && inSprited_) TheWorld().SpriteCleared();
  Touched();
}

void Instance::MotionChanged() {
  if (!registered_ || inMovers_ || gone_) return;
  // Friction alone moves nothing, so it takes a speed, a gravity or a path to be reported.
  // Dropping back to zero is not announced from here.
  if (speed_ != 0 || gravity_ != 0 || path_) TheWorld().MotionChanged(*this);
}

void Instance::SetFriction(double friction) {
  friction_ = friction;
  MotionChanged();
}

void Instance::SetGravity(double gravity) {
  gravity_ = gravity;
  MotionChanged();
}

void Instance::SetGravity(double gravity, double direction) {
  // The direction goes in before the call below, which may notify the world, so both halves of the
  // gravity are in place by then.
  gravityDirection_ = direction;
  SetGravity(gravity);
}

void Instance::SetMask(SpriteId mask) {
  if (mask == mask_) return;
  mask_ = mask;
  Touched();
}

int Instance::ImageNumber() const { return GetSprite(sprite_).FrameCount(); }

// Worked out afresh from the current position, scale and angle at each call, so keep the result
// when it is needed repeatedly. Without an existing mask sprite the box is a default one.
Box Instance::BoundingBox() const {
  const SpriteId mask = Mask();
  if (!SpriteExists(mask)) return {};
  const CollisionShape shape(Mask::FromSprite(GetSprite(mask)), {x, y, xscale, yscale, angle});
  return shape.Bounds();
}

// Keeps the heading and accepts a negative speed, which stays negative in speed_ until a velocity
// setter recomputes it as a length.
void Instance::SetSpeed(double speed) {
  speed_ = speed;
  hspeed_ = LengthDirX(speed, direction_);
  vspeed_ = LengthDirY(speed, direction_);
  MotionChanged();
}

// Turning leaves the speed as it is and so cannot set a resting instance moving, which is why
// MotionChanged is not called.
void Instance::SetDirection(double direction) {
  direction_ = WrapAngle(direction);
  hspeed_ = LengthDirX(speed_, direction_);
  vspeed_ = LengthDirY(speed_, direction_);
}

void Instance::SetMotion(double direction, double speed) {
  // Must precede SetSpeed, which derives both velocity components from direction_.
  direction_ = WrapAngle(direction);
  SetSpeed(speed);
}

namespace {

// Speed and direction from a velocity; a velocity of nothing keeps the old heading.
void FromVelocity(double hspeed, double vspeed, double& speed, double& direction) {
  // A length is never negative: a velocity of (3, 4) gives speed 5, and so does (-3, -4), with the
  // difference carried by the direction.
  speed = std::hypot(hspeed, vspeed);
  if (speed > 0) direction = PointDirection(0, 0, hspeed, vspeed);
}

}  // namespace

void Instance::SetHspeed(double hspeed) {
  hspeed_ = hspeed;
  FromVelocity(hspeed_, vspeed_, speed_, direction_);
  MotionChanged();
}

void Instance::SetVspeed(double vspeed) {
  vspeed_ = vspeed;
  FromVelocity(hspeed_, vspeed_, speed_, direction_);
  MotionChanged();
}

// Adds the push as a vector, so the speeds do not simply sum: a push of 4 at right angles to a
// motion of 3 gives 5, along a heading between the two.
void Instance::AddMotion(double direction, double speed) {
  hspeed_ += LengthDirX(speed, direction);
  vspeed_ += LengthDirY(speed, direction);
  FromVelocity(hspeed_, vspeed_, speed_, direction_);
  MotionChanged();
}

// An index outside the alarms reads as -1, and SetAlarm ignores such an index.
int Instance::Alarm(int index) const {
  if (index < 0 || index >= kAlarmCount) return -1;
  return alarms_[index];
}

void Instance::SetAlarm(int index, double frames) {
  if (index < 0 || index >= kAlarmCount) return;
  alarms_[index] = ToInt(frames);
  // Zero and negative values are stored without telling the world; a positive count is reported
  // once, until inAlarmList_ drops again.
  if (alarms_[index] > 0 && registered_ && !inAlarmList_ && !gone_) TheWorld().AlarmsChanged(*this);
}

void Instance::StartPath(const Path& path, double speed, PathEndAction end, bool absolute) {
  // The instance owns a copy, so the caller's path may change or go away. The copy is made before
  // the old path is released, so passing the instance's current path works too.
  path_ = std::make_unique<Path>(path);
  // Position runs from 0 to 1, and a negative speed begins at the far end to travel backwards.
  pathFollow.position = speed < 0 ? 1 : 0;
  pathFollow.speed = speed;
  pathFollow.endAction = end;
  pathFollow.absolute = absolute;
  // The starting point is recorded before an absolute path moves the instance below, so it holds
  // where the instance stood when the call was made.
  pathFollow.startX = x;
  pathFollow.startY = y;
  if (absolute) {
    // PathFollowPoint reads pathFollow, so its fields have to be filled in by now. A path that is
    // not absolute leaves the instance where it is.
    const Vec2 start = PathFollowPoint(*path_, pathFollow);
    x = start.x;
    y = start.y;
  }
  MotionChanged();
}

// The instance stays where the path left it, and its own speed and direction are untouched.
void Instance::EndPath() {
  path_.reset();
  pathFollow.speed = 0;
}

// A linear search by exact name, null when there is none. Use the pointer at once, as adding or
// removing extras may move the elements.
ExtraVariable* Instance::FindExtra(std::string_view name) {
  for (ExtraVariable& extra : extras_) {
    if (extra.name == name) return &extra;
  }
  return nullptr;
}

// Creates the extra on first use and otherwise overwrites it, even if it held text; the unused
// half is reset so that no old value lingers behind isText.
ExtraVariable& Instance::SetExtraNumber(std::string_view name, double value) {
  ExtraVariable* extra = FindExtra(name);
  if (!extra) extra = &extras_.emplace_back(ExtraVariable{.name = std::string(name)});
  extra->isText = false;
  extra->number = value;
  extra->text.clear();
  return *extra;
}

ExtraVariable& Instance::SetExtraText(std::string_view name, std::string_view value) {
  ExtraVariable* extra = FindExtra(name);
  if (!extra) extra = &extras_.emplace_back(ExtraVariable{.name = std::string(name)});
  extra->isText = true;
  extra->number = 0;
  extra->text = value;
  return *extra;
}

// Returns whether an extra of that name was there to remove.
bool Instance::RemoveExtra(std::string_view name) {
  return std::erase_if(extras_, [name](const ExtraVariable& extra) { return extra.name == name; }) > 0;
}

void Instance::DrawSelf() { TheWorld().DrawInstanceSprite(*this); }

namespace {

// Read and Write are captureless lambdas given as template arguments, so the accessors below need
// no captured state. Writing through a setter keeps its side effects: setting "speed" by name also
// updates hspeed and vspeed and may notify the world.
template <auto Read, auto Write>
Field Property(std::string_view name, FieldType type) {
  return Field{
      .name = name,
      .type = type,
      .readNumber = [](const void* o) { return Read(*static_cast<const Instance*>(o)); },
      .writeNumber =
          [](void* o, double v) {
            Write(*static_cast<Instance*>(o), v);
            return true;
          },
  };
}

// Ids are the store's to give; a write is refused.
Field ReadOnlyId() {
  return Field{
      .name = "id",
      .type = FieldType::Int,
      .readNumber = [](const void* o) { return static_cast<double>(static_cast<const Instance*>(o)->Id()); },
      .writeNumber = [](void*, double) { return false; },
  };
}

// The accessors cast the void pointer straight back to Instance, so it has to be made from an
// Instance pointer, as here, and not from a derived class's address.
void* Itself(Instance* instance) { return instance; }

}  // namespace

// The built-in variables that files, mods and the drive tool reach by name.
const FieldTable& Instance::ReflectedFields() {
  // Built on the first call and shared by all instances afterwards. Members that need a setter or
  // a Get() go through Property; plain ones are bound directly by MakeField.
  static const FieldTable table{
      nullptr,
      &Itself,
      {
          ReadOnlyId(),
          Property<[](const Instance& i) { return i.x.Get(); }, [](Instance& i, double v) { i.x = v; }>(
              "x", FieldType::Real),
          Property<[](const Instance& i) { return i.y.Get(); }, [](Instance& i, double v) { i.y = v; }>(
              "y", FieldType::Real),
          reflection::MakeField<Instance, &Instance::xprevious>("xprevious"),
          reflection::MakeField<Instance, &Instance::yprevious>("yprevious"),
          reflection::MakeField<Instance, &Instance::xstart>("xstart"),
          reflection::MakeField<Instance, &Instance::ystart>("ystart"),
          reflection::MakeField<Instance, &Instance::depth>("depth"),
          reflection::MakeField<Instance, &Instance::visible>("visible"),
          reflection::MakeField<Instance, &Instance::solid>("solid"),
          reflection::MakeField<Instance, &Instance::persistent>("persistent"),
          Property<[](const Instance& i) { return static_cast<double>(i.Sprite().index); },
                   [](Instance& i, double v) { i.SetSprite(SpriteId{ToInt(v)}); }>("sprite", FieldType::Int),
          Property<[](const Instance& i) { return static_cast<double>(i.MaskOverride().index); },
                   [](Instance& i, double v) { i.SetMask(SpriteId{ToInt(v)}); }>("mask", FieldType::Int),
          reflection::MakeField<Instance, &Instance::imageIndex>("imageIndex"),
          reflection::MakeField<Instance, &Instance::imageSpeed>("imageSpeed"),
          Property<[](const Instance& i) { return i.xscale.Get(); },
                   [](Instance& i, double v) { i.xscale = v; }>("xscale", FieldType::Real),
          Property<[](const Instance& i) { return i.yscale.Get(); },
                   [](Instance& i, double v) { i.yscale = v; }>("yscale", FieldType::Real),
          Property<[](const Instance& i) { return i.angle.Get(); },
                   [](Instance& i, double v) { i.angle = v; }>("angle", FieldType::Real),
          Property<[](const Instance& i) { return static_cast<double>(i.blend.Number()); },
                   [](Instance& i, double v) {
                     // Passes through 64 bits because a colour number can exceed the int range,
                     // then keeps the low 32 bits: 4294967295 survives whole, and -1 becomes the
                     // same value.
                     i.blend = Color::FromNumber(static_cast<std::uint32_t>(ToInt64(v)));
                   }>("blend", FieldType::Int),
          reflection::MakeField<Instance, &Instance::alpha>("alpha"),
          Property<[](const Instance& i) { return i.Speed(); }, [](Instance& i, double v) { i.SetSpeed(v); }>(
              "speed", FieldType::Real),
          Property<[](const Instance& i) { return i.Direction(); },
                   [](Instance& i, double v) { i.SetDirection(v); }>("direction", FieldType::Real),
          Property<[](const Instance& i) { return i.Hspeed(); },
                   [](Instance& i, double v) { i.SetHspeed(v); }>("hspeed", FieldType::Real),
          Property<[](const Instance& i) { return i.Vspeed(); },
                   [](Instance& i, double v) { i.SetVspeed(v); }>("vspeed", FieldType::Real),
          Property<[](const Instance& i) { return i.Friction(); },
                   [](Instance& i, double v) { i.SetFriction(v); }>("friction", FieldType::Real),
          Property<[](const Instance& i) { return i.Gravity(); },
                   [](Instance& i, double v) { i.SetGravity(v); }>("gravity", FieldType::Real),
          Property<[](const Instance& i) { return i.GravityDirection(); },
                   [](Instance& i, double v) { i.SetGravity(i.Gravity(), v); }>("gravityDirection",
                                                                                FieldType::Real),
      },
  };
  return table;
}
