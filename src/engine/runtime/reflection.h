#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/base/math.h"

// Reflection lets the drive tool, mods and saved mod variables reach fields by name, while game code
// keeps plain typed members. A class lists its fields once, next to their declarations:
//
//   class objPlayer : public parEntity {
//    public:
//     double energy = 100;
//     int level = 1;
//     TILLWICK_FIELDS(objPlayer, parEntity, energy, level)
//   };
//
// The list yields typed accessors; there is no dynamic value type here, so the script layer converts
// at its own border. Numbers, booleans, enumerations and instance references share the number channel;
// texts have their own. A fixed array or a vector of numbers is a list, read and written by element.

class Instance;

enum class FieldType { Int, Real, Bool, Text, Enum, InstanceRef, List };

// One listed field and how to read and write it in an object of the class that lists it.
struct Field {
  std::string_view name;
  FieldType type = FieldType::Real;
  double (*readNumber)(const void* object) = nullptr;
  // False when the value does not fit: a reference to an instance of the wrong kind.
  bool (*writeNumber)(void* object, double value) = nullptr;
  std::string (*readText)(const void* object) = nullptr;
  void (*writeText)(void* object, std::string_view value) = nullptr;
  // Lists: their length, and their elements as numbers.
  int (*length)(const void* object) = nullptr;
  double (*readElement)(const void* object, int index) = nullptr;
  void (*writeElement)(void* object, int index, double value) = nullptr;
  // Growing lists (vectors) only.
  void (*appendElement)(void* object, double value) = nullptr;
};

// The fields of one class. `base` holds those of the class it derives from, if that lists any.
struct FieldTable {
  const FieldTable* base = nullptr;
  // Turns an instance of the listing class into the address its accessors expect.
  void* (*fromInstance)(Instance* instance) = nullptr;
  std::vector<Field> fields;

  // Searches this class, then its bases.
  const Field* Find(std::string_view name) const;
};

// A found field together with the object it lives in. Reads of the wrong type give nullopt; writes of
// the wrong type give false and change nothing.
class FieldSlot {
 public:
  FieldSlot() = default;
  FieldSlot(void* object, const Field* field) : object_(object), field_(field), name_(field->name) {}
  FieldSlot(void* object, const Field* field, std::string_view name)
      : object_(object), field_(field), name_(name) {}

  explicit operator bool() const { return field_ != nullptr; }
  std::string_view Name() const { return name_; }
  FieldType Type() const { return field_->type; }
  bool IsText() const { return field_->type == FieldType::Text; }

  std::optional<std::int64_t> GetInt() const;
  std::optional<double> GetReal() const;
  std::optional<bool> GetBool() const;
  std::optional<std::string> GetText() const;
  // The instance id a reference holds, 0 for none.
  std::optional<int> GetId() const;
  // Any field but a text, as a number: the script layer's view.
  std::optional<double> GetNumber() const;

  bool SetInt(std::int64_t value) const;
  bool SetReal(double value) const;
  bool SetBool(bool value) const;
  bool SetText(std::string_view value) const;
  bool SetId(int id) const;
  bool SetNumber(double value) const;

  // Lists: 0 elements for any other field; reads and writes outside the list give nullopt and false.
  int Length() const;
  std::optional<double> GetElement(int index) const;
  bool SetElement(int index, double value) const;
  // Adds an element at the end of a list that can grow; false for any other field.
  bool Append(double value) const;
  bool CanGrow() const;

 private:
  void* object_ = nullptr;
  const Field* field_ = nullptr;
  std::string_view name_;
};

// The fields of `instance` by name: its class's listed fields, then the variables mods added to it.
FieldSlot FindField(Instance& instance, std::string_view name);
// Every listed field of the instance's class and its bases, nearest class first.
std::vector<const Field*> ListFields(const Instance& instance);

// Game-wide state lives in plain structs, one for each owning folder, listed by name.
void RegisterGlobals(std::string_view name, void* object, const FieldTable& table);
// "name.field" or a bare field name, searched through every registered struct in name order.
FieldSlot FindGlobal(std::string_view path);

// Lists a global struct: TILLWICK_GLOBALS(WorldState, gWorldState) beside its definition, where the
// struct itself lists its fields with TILLWICK_FIELDS(WorldState, NoFields, ...).
#define TILLWICK_GLOBALS(Struct, object)                            \
  static const bool kGlobals##Struct = [] {                         \
    RegisterGlobals(#Struct, &(object), Struct::ReflectedFields()); \
    return true;                                                    \
  }()

// Stands for "no base with listed fields".
struct NoFields {};

namespace reflection {

template <class T>
struct IsRef : std::false_type {};

template <class T>
struct ListOf {
  static constexpr bool kIsList = false;
};
template <class T, std::size_t N>
struct ListOf<std::array<T, N>> {
  static constexpr bool kIsList = true;
  using Element = T;
};
template <class T>
struct ListOf<std::vector<T>> {
  static constexpr bool kIsList = true;
  using Element = T;
};

template <class E>
double ElementToNumber(const E& element) {
  if constexpr (std::is_same_v<E, bool>) {
    return element ? 1.0 : 0.0;
  } else {
    return static_cast<double>(element);
  }
}

template <class E>
E NumberToElement(double value) {
  if constexpr (std::is_same_v<E, bool>) {
    return !NearlyEqual(value, 0);
  } else if constexpr (std::is_floating_point_v<E>) {
    return static_cast<E>(value);
  } else {
    return static_cast<E>(ToInt64(value));
  }
}

template <class T>
const FieldTable* TableOrNull() {
  if constexpr (std::is_same_v<T, NoFields>) {
    return nullptr;
  } else {
    return &T::ReflectedFields();
  }
}

// Defined beside Ref, which needs the instance store.
template <class RefType>
struct RefAccess;

template <class C, auto Member>
Field MakeField(std::string_view name) {
  using M = std::remove_cvref_t<decltype(std::declval<C&>().*Member)>;
  Field field{.name = name};
  if constexpr (std::is_same_v<M, bool>) {
    field.type = FieldType::Bool;
    field.readNumber = [](const void* o) { return static_cast<const C*>(o)->*Member ? 1.0 : 0.0; };
    field.writeNumber = [](void* o, double v) {
      static_cast<C*>(o)->*Member = !NearlyEqual(v, 0);
      return true;
    };
  } else if constexpr (std::is_enum_v<M>) {
    field.type = FieldType::Enum;
    field.readNumber = [](const void* o) { return static_cast<double>(static_cast<const C*>(o)->*Member); };
    field.writeNumber = [](void* o, double v) {
      static_cast<C*>(o)->*Member = static_cast<M>(ToInt64(v));
      return true;
    };
  } else if constexpr (std::is_integral_v<M>) {
    field.type = FieldType::Int;
    field.readNumber = [](const void* o) { return static_cast<double>(static_cast<const C*>(o)->*Member); };
    field.writeNumber = [](void* o, double v) {
      static_cast<C*>(o)->*Member = static_cast<M>(ToInt64(v));
      return true;
    };
  } else if constexpr (std::is_floating_point_v<M>) {
    field.type = FieldType::Real;
    field.readNumber = [](const void* o) { return static_cast<double>(static_cast<const C*>(o)->*Member); };
    field.writeNumber = [](void* o, double v) {
      static_cast<C*>(o)->*Member = static_cast<M>(v);
      return true;
    };
  } else if constexpr (std::is_same_v<M, std::string>) {
    field.type = FieldType::Text;
    field.readText = [](const void* o) { return static_cast<const C*>(o)->*Member; };
    field.writeText = [](void* o, std::string_view v) { static_cast<C*>(o)->*Member = std::string(v); };
  } else if constexpr (ListOf<M>::kIsList) {
    using E = typename ListOf<M>::Element;
    static_assert(std::is_arithmetic_v<E> || std::is_enum_v<E>, "only lists of numbers can be listed");
    field.type = FieldType::List;
    field.length = [](const void* o) { return static_cast<int>((static_cast<const C*>(o)->*Member).size()); };
    field.readElement = [](const void* o, int i) {
      return ElementToNumber((static_cast<const C*>(o)->*Member)[static_cast<std::size_t>(i)]);
    };
    field.writeElement = [](void* o, int i, double v) {
      (static_cast<C*>(o)->*Member)[static_cast<std::size_t>(i)] = NumberToElement<E>(v);
    };
    if constexpr (std::is_same_v<M, std::vector<E>>) {
      field.appendElement = [](void* o, double v) {
        (static_cast<C*>(o)->*Member).push_back(NumberToElement<E>(v));
      };
    }
  } else if constexpr (IsRef<M>::value) {
    field.type = FieldType::InstanceRef;
    field.readNumber = [](const void* o) {
      return static_cast<double>(RefAccess<M>::Id(static_cast<const C*>(o)->*Member));
    };
    field.writeNumber = [](void* o, double v) {
      return RefAccess<M>::Assign(static_cast<C*>(o)->*Member, ToInt(v));
    };
  } else {
    static_assert(sizeof(M) == 0, "this field type cannot be listed");
  }
  return field;
}

template <class C>
void* FromInstance(Instance* instance) {
  if constexpr (std::is_base_of_v<Instance, C>) {
    return static_cast<C*>(instance);
  } else {
    (void)instance;
    return nullptr;
  }
}

}  // namespace reflection

#define TILLWICK_REFLECT_PARENS ()
// Enough rescans for 81 fields.
#define TILLWICK_REFLECT_EXPAND(...) \
  TILLWICK_REFLECT_EXPAND4(TILLWICK_REFLECT_EXPAND4(TILLWICK_REFLECT_EXPAND4(__VA_ARGS__)))
#define TILLWICK_REFLECT_EXPAND4(...) \
  TILLWICK_REFLECT_EXPAND3(TILLWICK_REFLECT_EXPAND3(TILLWICK_REFLECT_EXPAND3(__VA_ARGS__)))
#define TILLWICK_REFLECT_EXPAND3(...) \
  TILLWICK_REFLECT_EXPAND2(TILLWICK_REFLECT_EXPAND2(TILLWICK_REFLECT_EXPAND2(__VA_ARGS__)))
#define TILLWICK_REFLECT_EXPAND2(...) \
  TILLWICK_REFLECT_EXPAND1(TILLWICK_REFLECT_EXPAND1(TILLWICK_REFLECT_EXPAND1(__VA_ARGS__)))
#define TILLWICK_REFLECT_EXPAND1(...) __VA_ARGS__
#define TILLWICK_REFLECT_EACH(Self, ...) \
  __VA_OPT__(TILLWICK_REFLECT_EXPAND(TILLWICK_REFLECT_EACH_STEP(Self, __VA_ARGS__)))
#define TILLWICK_REFLECT_EACH_STEP(Self, first, ...) \
  reflection::MakeField<Self, &Self::first>(#first), \
      __VA_OPT__(TILLWICK_REFLECT_EACH_AGAIN TILLWICK_REFLECT_PARENS(Self, __VA_ARGS__))
#define TILLWICK_REFLECT_EACH_AGAIN() TILLWICK_REFLECT_EACH_STEP

// Lists the fields of `Self`, whose nearest base with listed fields is `Base` (NoFields for none).
#define TILLWICK_FIELDS(Self, Base, ...)                                                            \
 public:                                                                                            \
  static const FieldTable& ReflectedFields() {                                                      \
    static const FieldTable table{reflection::TableOrNull<Base>(), &reflection::FromInstance<Self>, \
                                  std::vector<Field>{TILLWICK_REFLECT_EACH(Self, __VA_ARGS__)}};    \
    return table;                                                                                   \
  }
