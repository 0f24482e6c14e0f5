/*
 * Cuts source text into numbered lines of words, then hands the words out one by one with checks.
 * SplitSourceLines drops comments and blank lines but still counts them, so the numbers in errors
 * match the file. WordReader starts at the second word by default and keeps only references, so
 * the file name and the line must outlive it.
 */
#include "text_lines.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>

#include "source_error.h"

std::vector<SourceLine> SplitSourceLines(std::string_view text) {
  std::vector<SourceLine> lines;
  int number = 0;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    ++number;
    start = end + 1;
    // The cut falls at the first "#" even inside a word: "a#b" leaves "a".
    if (const auto hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
    SourceLine parsed{number, {}, {}};
    std::size_t i = 0;
    while (i < line.size()) {
      while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
      std::size_t j = i;
      while (j < line.size() && line[j] != ' ' && line[j] != '\t' && line[j] != '\r') ++j;
      if (j > i) parsed.words.emplace_back(line.substr(i, j - i));
      i = j;
    }
    if (parsed.words.empty()) continue;
    // Rebuilt from the words, so any run of spaces or tabs becomes a single space.
    for (const auto& word : parsed.words) parsed.text += (parsed.text.empty() ? "" : " ") + word;
    lines.push_back(std::move(parsed));
  }
  return lines;
}

// Binary mode leaves carriage returns in the text; SplitSourceLines treats them as blanks.
std::string ReadSourceFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw SourceError(path, 0, "cannot be read");
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string WordReader::TakeWord(std::string_view what) {
  if (Done()) Fail("expected " + std::string(what));
  return line_.words[next_++];
}

double WordReader::TakeNumber(std::string_view what) {
  const std::string word = TakeWord(what);
  double value = 0;
  const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
  // The whole word must be used up, so "12px" fails. from_chars also accepts "inf" and "nan",
  // which the last test turns away.
  if (error != std::errc() || end != word.data() + word.size() || !std::isfinite(value)) {
    Fail("expected " + std::string(what) + ", found \"" + word + "\"");
  }
  return value;
}

int WordReader::TakeInt(std::string_view what) {
  const std::string word = TakeWord(what);
  int value = 0;
  const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
  // "3.5" stops at the dot and fails here, as does a value too large for an int.
  if (error != std::errc() || end != word.data() + word.size()) {
    Fail("expected " + std::string(what) + " (a whole number), found \"" + word + "\"");
  }
  return value;
}

bool WordReader::TakeIf(std::string_view word) {
  if (Done() || line_.words[next_] != word) return false;
  ++next_;
  return true;
}

void WordReader::ExpectEnd() {
  if (!Done()) Fail("unexpected \"" + line_.words[next_] + "\"");
}

void WordReader::Fail(const std::string& message) const { throw SourceError(file_, line_.number, message); }

// Accepts "_x2" but not "2x" or an empty name. The casts matter because the character tests are
// undefined for negative char values.
bool IsIdentifier(std::string_view name) {
  if (name.empty() || !(std::isalpha(static_cast<unsigned char>(name[0])) || name[0] == '_')) return false;
  for (char c : name) {
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_')) return false;
  }
  return true;
}
