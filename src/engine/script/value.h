#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// A value of the mod script language. It lives only at the border between mod code and the game: the
// interpreter, the host glue and the drive tool use it, game logic never does.
//
// Numbers are doubles; true and false are their own type but count as 1 and 0 in arithmetic. Strings
// are immutable and shared; arrays are shared by reference and may hold arrays (two dimensions). A box
// refers to a list, map or grid kept in a ContainerStore. A native value refers to a function that the
// host registered, so mod code can hand it over as a callback.

namespace script {

enum class ValueType : std::uint8_t { Undefined, Bool, Number, String, Array, Box, Native };
enum class BoxKind : std::uint8_t { List, Map, Grid };

struct StringObject;
struct ArrayObject;

class Value {
 public:
  Value() = default;
  Value(double number) : type_(ValueType::Number) { number_ = number; }
  Value(int number) : Value(static_cast<double>(number)) {}
  Value(bool flag) : type_(ValueType::Bool) { number_ = flag ? 1 : 0; }
  Value(const char* text) : Value(std::string_view(text)) {}
  Value(std::string_view text);
  Value(const std::string& text) : Value(std::string_view(text)) {}
  static Value Array(std::vector<Value> items = {});
  static Value FromArray(ArrayObject* array);  // takes a new reference
  static Value Box(BoxKind kind, std::int64_t handle);
  static Value Native(int index);

  Value(const Value& other) : type_(other.type_), kind_(other.kind_), bits_(other.bits_) { Retain(); }
  Value(Value&& other) noexcept : type_(other.type_), kind_(other.kind_), bits_(other.bits_) {
    other.type_ = ValueType::Undefined;
  }
  Value& operator=(const Value& other) {
    if (this != &other) {
      other.Retain();
      Release();
      type_ = other.type_;
      kind_ = other.kind_;
      bits_ = other.bits_;
    }
    return *this;
  }
  Value& operator=(Value&& other) noexcept {
    if (this != &other) {
      Release();
      type_ = other.type_;
      kind_ = other.kind_;
      bits_ = other.bits_;
      other.type_ = ValueType::Undefined;
    }
    return *this;
  }
  ~Value() { Release(); }

  ValueType Type() const { return type_; }
  bool IsUndefined() const { return type_ == ValueType::Undefined; }
  // Numbers and booleans both pass for numbers, as the signature checks want.
  bool IsNumeric() const { return type_ == ValueType::Number || type_ == ValueType::Bool; }
  bool IsString() const { return type_ == ValueType::String; }
  bool IsArray() const { return type_ == ValueType::Array; }
  bool IsBox() const { return type_ == ValueType::Box; }

  double Number() const { return number_; }  // only when IsNumeric()
  std::string_view Text() const;             // only when IsString()
  const StringObject* StringObj() const { return string_; }
  ArrayObject* ArrayObj() const { return array_; }  // only when IsArray()
  std::vector<Value>& Items() const;                // only when IsArray()
  BoxKind Kind() const { return static_cast<BoxKind>(kind_); }
  std::int64_t Handle() const { return handle_; }  // boxes
  int NativeIndex() const { return static_cast<int>(handle_); }

  // Undefined, false, 0 and "" are false; everything else is true.
  bool Truthy() const;

  friend bool SameReference(const Value& a, const Value& b);

  // For the virtual machine's hot paths: replace the value with a number or a flag in place.
  void SetNumber(double number) {
    if (IsCounted()) Release();
    type_ = ValueType::Number;
    number_ = number;
  }
  void SetBool(bool flag) {
    if (IsCounted()) Release();
    type_ = ValueType::Bool;
    number_ = flag ? 1 : 0;
  }
  void Clear() { Release(); }

 private:
  bool IsCounted() const { return type_ == ValueType::String || type_ == ValueType::Array; }
  void Retain() const {
    if (IsCounted()) RetainCounted();
  }
  void Release() {
    if (IsCounted()) ReleaseCounted();
    type_ = ValueType::Undefined;
  }
  void RetainCounted() const;
  void ReleaseCounted();

  ValueType type_ = ValueType::Undefined;
  std::uint8_t kind_ = 0;
  union {
    double number_;
    StringObject* string_;
    ArrayObject* array_;
    std::int64_t handle_;
    std::uint64_t bits_ = 0;
  };
};

struct StringObject {
  std::uint32_t refs = 1;
  std::string text;
};

// Arrays made while a program runs are linked into that program's list, so that destroying the
// program can empty them all, cycles included.
struct ArrayObject {
  std::uint32_t refs = 1;
  std::vector<Value> items;
  void* owner = nullptr;
  std::size_t countedBytes = 0;
  ArrayObject* previous = nullptr;
  ArrayObject* next = nullptr;
};

// Memory held by script strings and arrays, across every program. The interpreter refuses to grow
// past its limit, so a script cannot exhaust the game's memory.
std::size_t LiveScriptBytes();
void CountScriptBytes(std::ptrdiff_t change);

// Bytes walked by operations whose cost grows with their operands (long texts, mostly). The running
// call pays for them from its budget at its next check, a unit for every 16 bytes, so that a loop
// over a huge text ends like any endless loop instead of stalling the game.
namespace detail {
inline std::size_t pendingWorkBytes = 0;
}
inline void CountScriptWork(std::size_t bytes) { detail::pendingWorkBytes += bytes; }
inline std::int64_t TakeScriptWork() {
  auto units = static_cast<std::int64_t>(detail::pendingWorkBytes / 16);
  detail::pendingWorkBytes %= 16;
  return units;
}

std::string_view TypeName(ValueType type);
std::string_view BoxKindName(BoxKind kind);

// Text for printing and concatenation: whole numbers plain, others as short as they read back.
// Throws ScriptError for arrays nested deeper than the interpreter prints (a cycle, usually), and for
// text that would pass the limit.
std::string ToText(const Value& value, std::size_t limit = 16 << 20);
std::string NumberToText(double number);

// Script equality: numbers within 1e-5, strings by content, arrays and boxes by reference.
bool Equal(const Value& a, const Value& b);

}  // namespace script
