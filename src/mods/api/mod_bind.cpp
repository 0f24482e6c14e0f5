/*
 * Turns the loose values that mods pass into checked engine handles and gives bound functions to
 * the interpreter. The handle conversions take the number out with NumberOf, then check that such
 * an asset, surface, kind or instance exists. A failure throws BindError, which Wrap turns into a
 * script error before the bound function runs. Instances are looked up through LiveInstance, also
 * when an id stands for its kind.
 */
#include "mods/api/mod_bind.h"

#include <cmath>

#include "engine/audio/audio.h"
#include "engine/base/format.h"
#include "engine/graphics/sprite.h"
#include "engine/runtime/world.h"
#include "mods/mod_control.h"

namespace modapi {

Instance* LiveInstance(double id) {
  // NaN fails this range test too, and the test stands before the cast, so the conversion to int
  // cannot overflow. A fractional id is refused, not cut down to another instance's id.
  if (!(id >= kFirstInstanceId && id <= INT32_MAX) || id != std::floor(id)) return nullptr;
  Instance* instance = TheWorld().Find(static_cast<int>(id));
  return instance && instance->Exists() ? instance : nullptr;
}

KindId FilterOf(double number) {
  if (number == -3) return kAnyKind;
  if (Instance* instance = LiveInstance(number)) return instance->Kind();
  // Valid kind indexes end one below the count: with 40 kinds, 39 passes, while 40 and 2.5 go on
  // to the throw.
  if (number >= 0 && number < static_cast<double>(Kinds().size()) && number == std::floor(number))
    return KindId{static_cast<int>(number)};
  throw BindError{Format("no such object {}", script::NumberToText(number))};
}

std::string ValueText(const script::Value& value) {
  try {
    return script::ToText(value, 1 << 16);
  } catch (const std::exception&) {
    return "[...]";
  }
}

Instance* CallingInstance(const script::NativeCall& call) {
  if (Instance* acting = LiveInstance(static_cast<double>(call.scope.self))) return acting;
  return TheModControl();
}

// Raises where CallingInstance falls back to the mod controller: a reference cannot say that there
// is no instance.
Instance& SelfOf(const script::NativeCall& call) {
  if (Instance* self = LiveInstance(static_cast<double>(call.scope.self))) return *self;
  throw BindError{"the calling instance does not exist"};
}

namespace {
double NumberOf(const script::Value& v, std::string_view what) {
  if (!v.IsNumeric()) throw BindError{Format("expected {} handle", what)};
  return v.Number();
}
}  // namespace

SpriteId Convert<SpriteId>::From(const script::Value& v) {
  const SpriteId sprite{ToInt(NumberOf(v, "a sprite"))};
  if (!SpriteExists(sprite)) throw BindError{Format("no such sprite {}", sprite.index)};
  return sprite;
}

SoundId Convert<SoundId>::From(const script::Value& v) {
  const SoundId sound{ToInt(NumberOf(v, "a sound"))};
  if (!SoundExists(sound)) throw BindError{Format("no such sound {}", sound.index)};
  return sound;
}

SurfaceId Convert<SurfaceId>::From(const script::Value& v) {
  const SurfaceId surface{ToInt(NumberOf(v, "a surface"))};
  if (!SurfaceExists(surface)) throw BindError{Format("no such surface {}", surface.index)};
  return surface;
}

FontId Convert<FontId>::From(const script::Value& v) {
  const FontId font{ToInt(NumberOf(v, "a font"))};
  if (!FontExists(font)) throw BindError{Format("no such font {}", font.index)};
  return font;
}

KindId Convert<KindId>::From(const script::Value& v) { return FilterOf(NumberOf(v, "an object")); }

Instance& Convert<Instance>::From(const script::Value& v) {
  if (Instance* instance = LiveInstance(NumberOf(v, "an instance"))) return *instance;
  throw BindError{Format("no such instance {}", script::NumberToText(v.Number()))};
}

void Register(script::Interpreter& interpreter, std::string_view signature, script::NativeFunction function) {
  const std::size_t open = signature.find('(');
  // Leading colons are dropped from the name only: ":foo(a:number)" is registered as "foo", with
  // its signature passed on whole.
  std::string name(signature.substr(0, open));
  while (!name.empty() && name.front() == ':') name.erase(name.begin());
  const std::string error = interpreter.RegisterFunction(signature, std::move(function), name);
  if (!error.empty()) Trace("The function " + std::string(signature) + " was not offered to mods: " + error);
}

}  // namespace modapi
