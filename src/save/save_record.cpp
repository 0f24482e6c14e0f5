/*
 * Holds the non-template parts of the record writer and reader, and the decimal text form both use
 * for large numbers.
 */
#include "save/save_record.h"

#include <cstdlib>

#include "engine/base/format.h"

double DecimalFromText(const std::string& text) {
  const double value = std::strtod(text.c_str(), nullptr);
  // Text such as "1e999" overflows to infinity in strtod and lands here; text with no number gives
  // 0.
  if (!std::isfinite(value)) return 4294967295.0;
  return value;
}

std::string DecimalToText(double value) {
  if (std::isnan(value)) return "0";
  // Below 1e15 a double holds whole numbers exactly and fits a long long, so 2500000 is written as
  // "2500000".
  if (value == std::trunc(value) && std::fabs(value) < 1e15)
    return Format("{}", static_cast<long long>(value));
  return Format("{}", value);
}

bool RecordWriter::DecimalText(std::string_view key, double& value) {
  chunk_.WriteText(key, DecimalToText(value));
  return true;
}

bool RecordReader::DecimalText(std::string_view key, double& value) {
  const SaveValue* found = fields_.Find(key);
  if (!found) return false;
  const std::string* text = found->Text();
  if (!text) return Refuse();
  value = DecimalFromText(*text);
  return true;
}

void RecordReader::Flags(std::string_view key, std::vector<bool>& flags) {
  const SaveValue* found = fields_.Find(key);
  // A missing key leaves the caller's flags as they were.
  if (!found) return;
  const SaveValue::Numbers* stored = found->NumberArray();
  if (!stored) {
    Refuse();
    return;
  }
  flags.assign(stored->size(), false);
  for (std::size_t i = 0; i < stored->size(); ++i) flags[i] = (*stored)[i] != 0;
}
