#pragma once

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

  template <class T>
  void Number(std::string_view key, SaveCode code, T& value) {
    chunk_.Write(key, code, static_cast<double>(value));
  }
  void Text(std::string_view key, std::string& value) { chunk_.WriteText(key, value); }
  void Item(std::string_view key, int& item) { chunk_.WriteItem(key, item); }
  // Items are an array of element code Item.
  void Numbers(std::string_view key, SaveCode elementCode, std::vector<double>& values) {
    chunk_.WriteArray(key, elementCode, values);
  }
  void Texts(std::string_view key, std::vector<std::string>& values) { chunk_.WriteTextArray(key, values); }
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
  void DecimalText(std::string_view key, double& value);

  SaveChunk& Chunk() { return chunk_; }

 private:
  SaveChunk& chunk_;
};

class RecordReader {
 public:
  static constexpr bool kReading = true;
  explicit RecordReader(const SaveFields& fields) : fields_(fields) {}

  template <class T>
  void Number(std::string_view key, SaveCode, T& value) {
    const SaveValue* found = fields_.Find(key);
    if (!found) return;
    const double* number = found->Number();
    if (!number) return Refuse();
    if constexpr (std::is_same_v<T, bool>) {
      value = *number != 0;
    } else if constexpr (std::is_same_v<T, int>) {
      value = ToInt(*number);
    } else if constexpr (std::is_integral_v<T> || std::is_enum_v<T>) {
      value = static_cast<T>(ToInt64(*number));
    } else {
      value = static_cast<T>(*number);
    }
  }
  void Text(std::string_view key, std::string& value) { Take(key, &SaveValue::Text, value); }
  void Item(std::string_view key, int& item) { Number(key, SaveCode::Item, item); }
  void Numbers(std::string_view key, SaveCode, std::vector<double>& values) {
    Take(key, &SaveValue::NumberArray, values);
  }
  void Texts(std::string_view key, std::vector<std::string>& values) {
    Take(key, &SaveValue::TextArray, values);
  }
  void Flags(std::string_view key, std::vector<bool>& flags);
  template <class Element, class Describe>
  void List(std::string_view key, std::vector<Element>& elements, Describe describe) {
    const SaveValue* found = fields_.Find(key);
    if (!found) return;
    const SaveValue::List* stored = found->Elements();
    if (!stored) return Refuse();
    elements.clear();
    for (const SaveFields& fields : *stored) {
      RecordReader element(fields);
      Element value{};
      describe(element, value);
      refused_ += element.refused_;
      elements.push_back(std::move(value));
    }
  }
  void DecimalText(std::string_view key, double& value);

  bool Has(std::string_view key) const { return fields_.Find(key) != nullptr; }
  const SaveFields& Fields() const { return fields_; }
  // How many records were there but of the wrong kind.
  int Refused() const { return refused_; }

 private:
  void Refuse() { ++refused_; }
  template <class Value, class Getter>
  void Take(std::string_view key, Getter getter, Value& value) {
    const SaveValue* found = fields_.Find(key);
    if (!found) return;
    const Value* typed = (found->*getter)();
    if (!typed) return Refuse();
    value = *typed;
  }

  const SaveFields& fields_;
  int refused_ = 0;
};

// Reads back the decimal text of a count or of coins; infinity and NaN become the largest u32.
double DecimalFromText(const std::string& text);
std::string DecimalToText(double value);
