#pragma once

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/base/math.h"
#include "save/save_container.h"
#include "save/save_value.h"

// A chunk's records are described once, as a function template that names each field with its key and
// code; the writer and the reader below both walk that description, so the two directions cannot drift
// apart. The reader assigns a field only when the chunk has its key with a value of the right kind, so a
// damaged or foreign record never lands in a field of another type; those refusals are counted.

class RecordWriter {
 public:
  static constexpr bool kReading = false;
  explicit RecordWriter(SaveChunk& chunk) : chunk_(chunk) {}

  // Each gives true, as the reader does for a record it took, so a description may ask either.
  template <class T>
  bool Number(std::string_view key, SaveCode code, T& value) {
    chunk_.Write(key, code, static_cast<double>(value));
    return true;
  }
  bool Text(std::string_view key, std::string& value) {
    chunk_.WriteText(key, value);
    return true;
  }
  bool Item(std::string_view key, int& item) {
    chunk_.WriteItem(key, item);
    return true;
  }
  // Items are an array of element code Item.
  bool Numbers(std::string_view key, SaveCode elementCode, std::vector<double>& values) {
    chunk_.WriteArray(key, elementCode, values);
    return true;
  }
  bool Texts(std::string_view key, std::vector<std::string>& values) {
    chunk_.WriteTextArray(key, values);
    return true;
  }
  void Flags(std::string_view key, std::vector<bool>& flags) { chunk_.WriteFlags(key, flags); }
  template <class Element, class Describe>
  void List(std::string_view key, std::vector<Element>& elements, Describe describe) {
    chunk_.WriteList(key, elements.size());
    for (Element& element : elements) {
      chunk_.BeginElement();
      describe(*this, element);
      chunk_.EndElement();
    }
  }
  // A number that files keep as decimal text, for values that outgrow the integer codes.
  bool DecimalText(std::string_view key, double& value);

  SaveChunk& Chunk() { return chunk_; }

 private:
  SaveChunk& chunk_;
};

class RecordReader {
 public:
  static constexpr bool kReading = true;
  // A reader may be told to take finite numbers only, for fields where infinity or NaN would leave an
  // instance unplayable: such a number is then refused like a record of the wrong kind.
  enum class NumberRule { Any, FiniteOnly };
  explicit RecordReader(const SaveFields& fields, NumberRule rule = NumberRule::Any)
      : fields_(fields), finiteOnly_(rule == NumberRule::FiniteOnly) {}

  // Each gives whether it took the record.
  template <class T>
  bool Number(std::string_view key, SaveCode, T& value) {
    const SaveValue* found = fields_.Find(key);
    if (!found) return false;
    const double* number = found->Number();
    if (!number || (finiteOnly_ && !std::isfinite(*number))) return Refuse();
    if constexpr (std::is_same_v<T, bool>) {
      value = *number != 0;
    } else if constexpr (std::is_same_v<T, int>) {
      value = ToInt(*number);
    } else if constexpr (std::is_integral_v<T> || std::is_enum_v<T>) {
      value = static_cast<T>(ToInt64(*number));
    } else {
      value = static_cast<T>(*number);
    }
    return true;
  }
  bool Text(std::string_view key, std::string& value) { return Take(key, &SaveValue::Text, value); }
  bool Item(std::string_view key, int& item) { return Number(key, SaveCode::Item, item); }
  bool Numbers(std::string_view key, SaveCode, std::vector<double>& values) {
    return Take(key, &SaveValue::NumberArray, values);
  }
  bool Texts(std::string_view key, std::vector<std::string>& values) {
    return Take(key, &SaveValue::TextArray, values);
  }
  void Flags(std::string_view key, std::vector<bool>& flags);
  template <class Element, class Describe>
  void List(std::string_view key, std::vector<Element>& elements, Describe describe) {
    const SaveValue* found = fields_.Find(key);
    if (!found) return;
    const SaveValue::List* stored = found->Elements();
    if (!stored) {
      Refuse();
      return;
    }
    elements.clear();
    for (const SaveFields& fields : *stored) {
      RecordReader element(fields, finiteOnly_ ? NumberRule::FiniteOnly : NumberRule::Any);
      Element value{};
      describe(element, value);
      refused_ += element.refused_;
      elements.push_back(std::move(value));
    }
  }
  bool DecimalText(std::string_view key, double& value);

  bool Has(std::string_view key) const { return fields_.Find(key) != nullptr; }
  const SaveFields& Fields() const { return fields_; }
  // How many records were there but of the wrong kind.
  int Refused() const { return refused_; }

 private:
  bool Refuse() {
    ++refused_;
    return false;
  }
  template <class Value, class Getter>
  bool Take(std::string_view key, Getter getter, Value& value) {
    const SaveValue* found = fields_.Find(key);
    if (!found) return false;
    const Value* typed = (found->*getter)();
    if (!typed) return Refuse();
    if constexpr (std::is_same_v<Value, SaveValue::Numbers>) {
      if (finiteOnly_ && !std::ranges::all_of(*typed, [](double v) { return std::isfinite(v); }))
        return Refuse();
    }
    value = *typed;
    return true;
  }

  const SaveFields& fields_;
  bool finiteOnly_ = false;
  int refused_ = 0;
};

// Reads back the decimal text of a count or of coins; infinity and NaN become the largest u32.
double DecimalFromText(const std::string& text);
std::string DecimalToText(double value);
