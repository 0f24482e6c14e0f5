#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// What one record of a save chunk reads back as. Every number code (the integers, floats, booleans and
// decoded items, which are item ids with -4 for none) comes back as a double; texts as text; arrays and
// flags as a row of numbers or texts; a list as its elements, each a small map of fields.

// The type codes as the file stores them.
enum class SaveCode : std::uint8_t {
  U8 = 1,
  S8 = 2,
  U16 = 3,
  S16 = 4,
  U32 = 5,
  S32 = 6,
  F32 = 8,
  Bool = 10,
  String = 11,
  Array = 16,
  List = 17,
  Item = 18,
  Flags = 19,
};

// Codes that a plain record or an array element may carry.
bool IsScalarCode(SaveCode code);
bool IsKnownCode(std::uint8_t code);

struct SaveFields;

struct SaveValue {
  using Numbers = std::vector<double>;
  using Texts = std::vector<std::string>;
  using List = std::vector<SaveFields>;

  std::variant<double, std::string, Numbers, Texts, List> value;

  // Each gives the value when it is of that kind, else nullptr: a reader never takes a text for a
  // number or a list for an array.
  const double* Number() const { return std::get_if<double>(&value); }
  const std::string* Text() const { return std::get_if<std::string>(&value); }
  const Numbers* NumberArray() const { return std::get_if<Numbers>(&value); }
  const Texts* TextArray() const { return std::get_if<Texts>(&value); }
  const List* Elements() const { return std::get_if<List>(&value); }
};

// The records of a chunk or of one list element, by key name. A later record of a name replaces an
// earlier one, whatever the types.
struct SaveFields {
  std::map<std::string, SaveValue, std::less<>> values;

  const SaveValue* Find(std::string_view key) const {
    const auto found = values.find(key);
    return found == values.end() ? nullptr : &found->second;
  }
  const double* Number(std::string_view key) const { return Typed(key, &SaveValue::Number); }
  const std::string* Text(std::string_view key) const { return Typed(key, &SaveValue::Text); }
  const SaveValue::Numbers* NumberArray(std::string_view key) const {
    return Typed(key, &SaveValue::NumberArray);
  }
  const SaveValue::Texts* TextArray(std::string_view key) const { return Typed(key, &SaveValue::TextArray); }
  const SaveValue::List* Elements(std::string_view key) const { return Typed(key, &SaveValue::Elements); }

 private:
  template <class Value>
  const Value* Typed(std::string_view key, const Value* (SaveValue::*get)() const) const {
    const SaveValue* found = Find(key);
    return found ? (found->*get)() : nullptr;
  }
};
