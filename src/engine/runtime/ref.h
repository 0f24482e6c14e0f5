#pragma once

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/runtime/instance.h"
#include "engine/runtime/reflection.h"

// A handle to an instance, for every field and list that names one. It holds the id and the creation
// order, so it reads as absent once its instance is gone, and never comes back to life even when a
// room places a new instance under the same fixed id. A deactivated instance is still reachable.

// The live instance with this id, active or not; nullptr when there is none.
Instance* LookupInstance(int id);

// Thrown when an absent instance is used through ->; the event's error catcher gets it.
class MissingInstance : public std::runtime_error {
 public:
  explicit MissingInstance(int id)
      : std::runtime_error("instance " + std::to_string(id) + " does not exist") {}
};

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(T* instance) {
    if (instance && instance->Exists()) {
      id_ = instance->Id();
      order_ = instance->Order();
    }
  }
  Ref(T& instance) : Ref(&instance) {}
  template <class U>
  requires(std::is_base_of_v<T, U> && !std::is_same_v<T, U>) Ref(const Ref<U>& other) : Ref(other.Get()) {}

  // The instance of the id when it is a live T.
  static Ref FromId(int id) {
    Instance* found = LookupInstance(id);
    return Ref(found ? dynamic_cast<T*>(found) : nullptr);
  }

  T* Get() const {
    if (id_ == 0) return nullptr;
    Instance* found = LookupInstance(id_);
    if (!found || found->Order() != order_ || !found->Exists()) return nullptr;
    return static_cast<T*>(found);
  }
  explicit operator bool() const { return Get() != nullptr; }
  T* operator->() const { return &**this; }
  T& operator*() const {
    T* found = Get();
    if (!found) throw MissingInstance(id_);
    return *found;
  }

  // The id files and mods see; 0 for a reference that was never set.
  int Id() const { return id_; }
  void Reset() { *this = Ref(); }

  // Empty unless the instance is a U.
  template <class U>
  Ref<U> As() const {
    return Ref<U>(dynamic_cast<U*>(Get()));
  }

  friend bool operator==(const Ref& a, const Ref& b) { return a.id_ == b.id_ && a.order_ == b.order_; }

 private:
  int id_ = 0;
  std::uint64_t order_ = 0;
};

template <class T>
struct std::hash<Ref<T>> {
  std::size_t operator()(const Ref<T>& ref) const noexcept { return std::hash<int>()(ref.Id()); }
};

// A checked cast for an instance in hand: nullptr unless it is a T. The answer is kept for each kind
// and class, so walks that cast many instances of a few kinds pay for one dynamic_cast per kind.
template <class T>
T* Cast(Instance* instance) {
  if (!instance) return nullptr;
  const int kind = instance->Kind().index;
  if (kind < 0) return dynamic_cast<T*>(instance);
  struct Known {
    const std::type_info* type = nullptr;
    bool isT = false;
  };
  thread_local std::vector<Known> known;
  if (static_cast<std::size_t>(kind) >= known.size()) known.resize(static_cast<std::size_t>(kind) + 1);
  Known& entry = known[static_cast<std::size_t>(kind)];
  const std::type_info* type = &typeid(*instance);
  if (entry.type != type) {
    T* cast = dynamic_cast<T*>(instance);
    entry = {type, cast != nullptr};
    return cast;
  }
  if (!entry.isT) return nullptr;
  // The class is a T: a T that derives from Instance is reached without a search.
  if constexpr (std::is_base_of_v<Instance, T> && requires { static_cast<T*>(instance); }) {
    return static_cast<T*>(instance);
  } else {
    return dynamic_cast<T*>(instance);
  }
}

namespace reflection {

template <class T>
struct IsRef<Ref<T>> : std::true_type {};

template <class T>
struct RefAccess<Ref<T>> {
  static int Id(const Ref<T>& ref) { return ref ? ref.Id() : 0; }
  // 0 and negative ids clear the reference; an id of another kind's instance is refused.
  static bool Assign(Ref<T>& ref, int id) {
    if (id <= 0) {
      ref.Reset();
      return true;
    }
    Ref<T> found = Ref<T>::FromId(id);
    if (!found) return false;
    ref = found;
    return true;
  }
};

}  // namespace reflection
