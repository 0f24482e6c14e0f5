#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/asset_ids.h"
#include "engine/runtime/event.h"
#include "engine/runtime/reflection.h"

// A kind is what the game calls an object: rock, player, menu node. Each kind is one C++ class with
// typed fields and virtual events, registered beside its class with TILLWICK_KIND:
//
//   class objRock : public parObject { ... };
//   TILLWICK_KIND(objRock, {.parent = "parObject", .sprite = spr::Rock, .solid = true});
//
// There is no central list. Kinds are numbered by their sorted names, so two copies of one build agree
// on every number that a save or a message carries. Parentage is data, named in the registration: a C++
// helper base that several kinds share is not a parent kind unless it is registered and named.

class Instance;

// The number of a kind. The default one stands for "none" and tests false.
struct KindId {
  int index = -1;

  explicit constexpr operator bool() const { return index >= 0; }
  friend constexpr bool operator==(KindId, KindId) = default;
};

// Where a kind filter is asked for, "any kind at all".
inline constexpr KindId kAnyKind{};

// What a kind's registration states. Everything but the parent has a default.
struct KindSpec {
  std::string_view parent;
  SpriteId sprite;
  // The mask used for collisions when it differs from the sprite.
  SpriteId mask;
  double depth = 0;
  bool visible = true;
  bool solid = false;
  bool persistent = false;
  // Runs its begin step before every other instance's (the world controller's privilege).
  bool beginStepFirst = false;
  // Kinds whose overlapping instances raise this kind's collision event, descendants included. A kind
  // also collides with whatever its parents collide with.
  std::vector<std::string_view> collidesWith;
};

struct KindInfo {
  std::string name;
  KindId id;
  KindId parent;
  SpriteId sprite;
  SpriteId mask;
  double depth = 0;
  bool visible = true;
  bool solid = false;
  bool persistent = false;
  bool beginStepFirst = false;
  // The events the class defines itself or inherits from a class that defines them.
  EventMask events;
  std::vector<KindId> collidesWith;
  // Parent first, then its parent, and so on.
  std::vector<KindId> ancestors;
  std::unique_ptr<Instance> (*make)() = nullptr;
  const FieldTable* fields = nullptr;
};

// Every kind in number order. The first call settles the numbering; kinds registered later are refused.
std::span<const KindInfo> Kinds();
const KindInfo& GetKind(KindId kind);
KindId FindKind(std::string_view name);
std::string_view KindName(KindId kind);
KindId KindParent(KindId kind);

// Parentage as the rules ask it.
inline bool IsExactly(KindId kind, KindId other) { return kind == other; }
// True when `ancestor` is a parent, grandparent, ... of `kind`; a kind does not descend from itself.
bool DescendsFrom(KindId kind, KindId ancestor);
inline bool DirectParentIs(KindId kind, KindId parent) { return parent && KindParent(kind) == parent; }
// The kind filter of queries and collision events: the kind itself or one of its descendants.
inline bool IsKindOrChild(KindId kind, KindId filter) { return kind == filter || DescendsFrom(kind, filter); }

namespace kinds {

void Register(std::string_view name, const KindSpec& declared, std::unique_ptr<Instance> (*make)(),
              EventMask events, const FieldTable* fields, int* slot);
// The kind of registration `slot`, once the numbering is settled.
KindId FromSlot(int slot);

template <class T>
struct Slot {
  static inline int registration = -1;
};

}  // namespace kinds

// The kind registered for class T; none for a helper base that is not a kind.
template <class T>
KindId KindOf() {
  return kinds::FromSlot(kinds::Slot<T>::registration);
}

template <class T>
struct KindRegistration {
  KindRegistration(std::string_view name, const KindSpec& declared) {
    const FieldTable* fields = nullptr;
    if constexpr (requires { T::ReflectedFields(); }) fields = &T::ReflectedFields();
    kinds::Register(
        name, declared, []() -> std::unique_ptr<Instance> { return std::make_unique<T>(); }, EventsOf<T>(),
        fields, &kinds::Slot<T>::registration);
  }
};

#define TILLWICK_KIND(Class, ...) \
  static const KindRegistration<Class> kKindRegistration##Class { #Class, KindSpec __VA_ARGS__ }
