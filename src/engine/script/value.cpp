/*
 * Manages the counted storage behind Value, and does its printing and equality. Copying a Value
 * raises the count in the shared string or array; dropping the last one deletes the object and
 * takes its bytes off liveBytes, the running total for all scripts. ToText prints through
 * AppendText, which recurses into arrays, and Equal leaves arrays, boxes and native functions to
 * SameReference.
 */
#include "engine/script/value.h"

#include <charconv>
#include <cmath>

#include "engine/base/math.h"
#include "engine/script/error.h"

namespace script {
namespace {

// What an object adds here must come off again in the same amount when it dies, since the total is
// unsigned and would wrap below zero.
std::size_t liveBytes = 0;

// Deeper than this, printing gives up: no sensible data nests so far, and a cycle would never end.
constexpr int kMaxPrintDepth = 32;

void Unlink(ArrayObject* array);

void AppendText(std::string& out, const Value& value, int depth, std::size_t limit) {
  switch (value.Type()) {
    case ValueType::Undefined: out += "undefined"; return;
    case ValueType::Bool: out += value.Number() != 0 ? "true" : "false"; return;
    case ValueType::Number: out += NumberToText(value.Number()); return;
    case ValueType::String: out += value.Text(); return;
    case ValueType::Box:
      out += BoxKindName(value.Kind());
      out += ' ';
      out += std::to_string(value.Handle());
      return;
    case ValueType::Native: out += "native " + std::to_string(value.NativeIndex()); return;
    case ValueType::Array: break;
  }
  // The outermost array has depth 0, so 32 levels print and the 33rd throws, even when it is
  // empty.
  if (depth >= kMaxPrintDepth) throw ScriptError("array nests too deep to print (does it contain itself?)");
  out += '[';
  bool first = true;
  for (const Value& item : value.Items()) {
    if (!first) out += ", ";
    first = false;
    if (item.IsString()) {
      out += '"';
      out += item.Text();
      out += '"';
    } else {
      AppendText(out, item, depth + 1, limit);
    }
    // Checking after each item, at every level, stops an array that holds the same large array
    // many times while the text is still growing.
    if (out.size() > limit) {
      throw ScriptError("string too long (" + std::to_string(out.size()) + " bytes)");
    }
  }
  out += ']';
}

}  // namespace

std::size_t LiveScriptBytes() { return liveBytes; }
void CountScriptBytes(std::ptrdiff_t change) { liveBytes += change; }

Value::Value(std::string_view text) : type_(ValueType::String) {
  string_ = new StringObject{1, std::string(text)};
  liveBytes += text.size() + sizeof(StringObject);
  CountScriptWork(text.size());
}

Value Value::Array(std::vector<Value> items) {
  auto* array = new ArrayObject;
  array->items = std::move(items);
  // Counts the capacity, not the size, and notes the figure in the array, because the vector may
  // have grown by the time ReleaseCounted subtracts it.
  array->countedBytes = array->items.capacity() * sizeof(Value) + sizeof(ArrayObject);
  liveBytes += array->countedBytes;
  return FromArray(array);
}

// Takes over one reference without raising refs: Array passes an object whose count is already 1.
// A caller whose array is also held elsewhere must raise the count first.
Value Value::FromArray(ArrayObject* array) {
  Value value;
  value.type_ = ValueType::Array;
  value.array_ = array;
  return value;
}

// A box is only a kind and a number and is not counted, so copying or dropping it leaves the
// container alone.
Value Value::Box(BoxKind kind, std::int64_t handle) {
  Value value;
  value.type_ = ValueType::Box;
  value.kind_ = static_cast<std::uint8_t>(kind);
  value.handle_ = handle;
  return value;
}

Value Value::Native(int index) {
  Value value;
  value.type_ = ValueType::Native;
  value.handle_ = index;
  return value;
}

std::string_view Value::Text() const { return string_->text; }
std::vector<Value>& Value::Items() const { return array_->items; }

bool Value::Truthy() const {
  switch (type_) {
    case ValueType::Undefined: return false;
    case ValueType::Bool:
    case ValueType::Number: return number_ != 0;
    case ValueType::String: return !string_->text.empty();
    default: return true;
  }
}

void Value::RetainCounted() const {
  if (type_ == ValueType::String) {
    ++string_->refs;
  } else if (type_ == ValueType::Array) {
    ++array_->refs;
  }
}

void Value::ReleaseCounted() {
  if (type_ == ValueType::String) {
    if (--string_->refs == 0) {
      liveBytes -= string_->text.size() + sizeof(StringObject);
      delete string_;
    }
  } else if (type_ == ValueType::Array) {
    if (--array_->refs == 0) {
      // Arrays die one after another from a list rather than inside each other, so that a chain of
      // arrays nested a million deep cannot exhaust the stack.
      // Never destroyed: values held by objects that outlive it at the program's exit still die here.
      static std::vector<ArrayObject*>& dying = *new std::vector<ArrayObject*>;
      static bool draining = false;
      ArrayObject* array = array_;
      type_ = ValueType::Undefined;
      Unlink(array);
      liveBytes -= array->countedBytes;
      dying.push_back(array);
      // A release set off by the loop below ends here once its array is queued; the outer call
      // picks it up.
      if (draining) return;
      draining = true;
      while (!dying.empty()) {
        ArrayObject* next = dying.back();
        dying.pop_back();
        // Taking the items out lets them die at the end of this round, after the pop. If a holds
        // the last reference to b, and b to c, then a's items queue b, b's items queue c, and the
        // stack stays flat.
        std::vector<Value> items = std::move(next->items);
        delete next;
      }
      draining = false;
    }
  }
  type_ = ValueType::Undefined;
}

namespace {
void Unlink(ArrayObject* array) {
  if (array->previous != nullptr) array->previous->next = array->next;
  if (array->next != nullptr) array->next->previous = array->previous;
  array->previous = array->next = nullptr;
}
}  // namespace

// Numbers, texts and undefined give false even against themselves; Equal settles those before it
// asks here.
bool SameReference(const Value& a, const Value& b) {
  if (a.type_ != b.type_) return false;
  switch (a.type_) {
    case ValueType::Array: return a.array_ == b.array_;
    case ValueType::Box: return a.kind_ == b.kind_ && a.handle_ == b.handle_;
    case ValueType::Native: return a.handle_ == b.handle_;
    default: return false;
  }
}

std::string_view TypeName(ValueType type) {
  switch (type) {
    case ValueType::Undefined: return "undefined";
    case ValueType::Bool: return "bool";
    case ValueType::Number: return "number";
    case ValueType::String: return "string";
    case ValueType::Array: return "array";
    case ValueType::Box: return "box";
    case ValueType::Native: return "native function";
  }
  return "?";
}

std::string_view BoxKindName(BoxKind kind) {
  switch (kind) {
    case BoxKind::List: return "list";
    case BoxKind::Map: return "map";
    case BoxKind::Grid: return "grid";
  }
  return "?";
}

std::string NumberToText(double number) {
  if (std::isnan(number)) return "nan";
  if (std::isinf(number)) return number > 0 ? "inf" : "-inf";
  // Below 1e15 the cast to long long fits, so 3.0 prints as 3; larger whole numbers go through
  // to_chars.
  if (number == std::trunc(number) && std::fabs(number) < 1e15) {
    return std::to_string(static_cast<long long>(number));
  }
  char buffer[32];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, number);
  return std::string(buffer, result.ptr);
}

std::string ToText(const Value& value, std::size_t limit) {
  if (value.IsString()) {
    CountScriptWork(value.Text().size());
    return std::string(value.Text());
  }
  std::string out;
  AppendText(out, value, 0, limit);
  CountScriptWork(out.size());
  return out;
}

bool Equal(const Value& a, const Value& b) {
  // Comes before the type test so that true equals 1.
  if (a.IsNumeric() && b.IsNumeric()) return NearlyEqual(a.Number(), b.Number());
  if (a.Type() != b.Type()) return false;
  switch (a.Type()) {
    case ValueType::Undefined: return true;
    case ValueType::String:
      if (a.StringObj() == b.StringObj()) return true;
      // Unequal lengths settle it without reading the texts, so work is charged only when the
      // bytes are compared.
      if (a.Text().size() != b.Text().size()) return false;
      CountScriptWork(a.Text().size());
      return a.Text() == b.Text();
    default: return SameReference(a, b);
  }
}

}  // namespace script
