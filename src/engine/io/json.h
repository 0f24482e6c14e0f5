#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "engine/io/io_result.h"

// A JSON value as configuration files, language files and mods exchange them. Objects keep their keys
// in the order they were read or set, so a file written back reads the same to a person. Numbers are
// doubles, like every real of the game.
class JsonValue {
 public:
  enum class Kind { Null, Bool, Number, String, Array, Object };
  using Array = std::vector<JsonValue>;
  using Member = std::pair<std::string, JsonValue>;
  using Object = std::vector<Member>;

  JsonValue() = default;
  JsonValue(std::nullptr_t) {}
  JsonValue(bool value) : value_(value) {}
  JsonValue(double value) : value_(value) {}
  JsonValue(int value) : value_(static_cast<double>(value)) {}
  JsonValue(std::string value) : value_(std::move(value)) {}
  JsonValue(std::string_view value) : value_(std::string(value)) {}
  JsonValue(const char* value) : value_(std::string(value)) {}
  JsonValue(Array value) : value_(std::move(value)) {}
  JsonValue(Object value) : value_(std::move(value)) {}
  static JsonValue MakeArray() { return JsonValue(Array{}); }
  static JsonValue MakeObject() { return JsonValue(Object{}); }

  Kind GetKind() const { return static_cast<Kind>(value_.index()); }
  bool IsBool() const { return GetKind() == Kind::Bool; }
  bool IsNumber() const { return GetKind() == Kind::Number; }
  bool IsString() const { return GetKind() == Kind::String; }
  bool IsArray() const { return GetKind() == Kind::Array; }
  bool IsObject() const { return GetKind() == Kind::Object; }

  // Each gives the value of its kind, or the empty one (false, 0, "", no items) for any other kind.
  bool AsBool() const;
  double AsNumber() const;
  const std::string& AsString() const;
  const Array& Items() const;
  const Object& Members() const;
  // These turn a value of another kind into an empty array or object first.
  Array& Items();
  Object& Members();

  // The member of that key in an object, or nullptr.
  const JsonValue* Find(std::string_view key) const;
  JsonValue* Find(std::string_view key);
  // Replaces the member in its place, or adds it at the end.
  JsonValue& Set(std::string_view key, JsonValue value);
  bool Remove(std::string_view key);
  void Push(JsonValue value) { Items().push_back(std::move(value)); }

  friend bool operator==(const JsonValue&, const JsonValue&) = default;

 private:
  std::variant<std::monostate, bool, double, std::string, Array, Object> value_;
};

// Where a text stops being JSON, counted from 1; the column counts bytes.
struct JsonError {
  int line = 0;
  int column = 0;
  std::string message;

  std::string Text() const;
};

struct JsonParseResult {
  JsonValue value;
  bool ok = false;
  JsonError error;

  explicit operator bool() const { return ok; }
};

// Nesting deeper than this is refused, so that a hostile file cannot exhaust the stack.
inline constexpr int kJsonMaxDepth = 512;

JsonParseResult JsonParse(std::string_view text);
// Whole numbers up to 2^53 are written without a fraction; NaN and the infinities become null, as JSON
// has no words for them. `indent` above 0 spreads the text over lines.
std::string JsonWrite(const JsonValue& value, int indent = 0);

// A file of the game's folders, read and parsed. A missing or unreadable file and bad JSON are errors,
// the last with its line and column.
IoResult<JsonValue> JsonReadFile(std::string_view path);
// Exactly the JSON text and nothing after it, through the safe replace.
IoStatus JsonWriteFile(std::string_view path, const JsonValue& value, int indent = 0);
