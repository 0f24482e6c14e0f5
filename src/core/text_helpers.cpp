/*
 * Splits, joins and trims texts byte by byte, each result a fresh copy; StringSplit leans on
 * StringSplitExt and then drops one trailing empty field.
 */
#include "core/text_helpers.h"

std::vector<std::string> StringSplitExt(std::string_view text, std::string_view separator) {
  std::vector<std::string> fields;
  if (text.empty() || separator.empty()) return fields;
  std::size_t start = 0;
  for (std::size_t match = text.find(separator); match != std::string_view::npos;
       match = text.find(separator, start)) {
    fields.emplace_back(text.substr(start, match - start));
    start = match + separator.size();
  }
  // What follows the last match, possibly nothing: "a,," split at "," gives "a", "" and "".
  fields.emplace_back(text.substr(start));
  return fields;
}

std::vector<std::string> StringSplit(std::string_view text, std::string_view separator) {
  // An empty separator comes here too and returns the text whole.
  if (separator.size() != 1)
    return text.empty() ? std::vector<std::string>{} : std::vector{std::string(text)};
  std::vector<std::string> fields = StringSplitExt(text, separator);
  // Just one empty field goes, so "a,," keeps "a" and "".
  if (!fields.empty() && fields.back().empty()) fields.pop_back();
  return fields;
}

std::string StringJoin(const std::vector<std::string>& parts, std::string_view separator) {
  std::string joined;
  for (const std::string& part : parts) {
    joined += part;
    joined += separator;
  }
  return joined;
}

std::string StringTrim(std::string_view text) {
  // Without the cast, bytes above 127, as in UTF-8 letters, would be negative where char is signed
  // and be trimmed as blanks.
  const auto blank = [](char c) { return static_cast<unsigned char>(c) <= 32; };
  std::size_t first = 0;
  std::size_t last = text.size();
  while (first < last && blank(text[first])) ++first;
  while (last > first && blank(text[last - 1])) --last;
  return std::string(text.substr(first, last - first));
}

std::string Strip(std::string_view text, std::string_view replacement) {
  std::string result(text);
  const auto feed = result.find('\n');
  if (feed != std::string::npos) result.replace(feed, 1, replacement);
  return result;
}
