#pragma once

#include <stdexcept>
#include <string>

// A fault in an asset source. Its text starts with "file:line: " so that editors and the build log
// lead straight to it.
class SourceError : public std::runtime_error {
 public:
  SourceError(const std::string& file, int line, const std::string& message)
      : std::runtime_error(file + ":" + std::to_string(line) + ": " + message), file_(file), line_(line) {}

  const std::string& File() const { return file_; }
  int Line() const { return line_; }

 private:
  std::string file_;
  int line_;
};
