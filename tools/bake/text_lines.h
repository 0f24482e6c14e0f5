#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The line-by-line reading that every source format of the baker shares: "#" starts a comment, blank
// lines are skipped, and each line keeps its number for error messages.

struct SourceLine {
  int number = 0;
  std::string text;                // without the comment, trimmed
  std::vector<std::string> words;  // split at spaces and tabs
};

std::vector<SourceLine> SplitSourceLines(std::string_view text);
// Throws a SourceError when the file cannot be read.
std::string ReadSourceFile(const std::string& path);

// The cursor over one line's words; each Take throws a SourceError that names the file and the line.
class WordReader {
 public:
  WordReader(const std::string& file, const SourceLine& line, std::size_t first = 1)
      : file_(file), line_(line), next_(first) {}

  bool Done() const { return next_ >= line_.words.size(); }
  std::string_view Peek() const { return Done() ? std::string_view() : std::string_view(line_.words[next_]); }
  std::string TakeWord(std::string_view what);
  double TakeNumber(std::string_view what);
  int TakeInt(std::string_view what);
  // Takes the word when it is `word`.
  bool TakeIf(std::string_view word);
  void ExpectEnd();
  [[noreturn]] void Fail(const std::string& message) const;

 private:
  const std::string& file_;
  const SourceLine& line_;
  std::size_t next_;
};

bool IsIdentifier(std::string_view name);
