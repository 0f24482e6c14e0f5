#pragma once

#include <stdexcept>
#include <string>

namespace script {

// A fault of mod code: thrown inside the interpreter and caught where the call began, so that it ends
// that call alone. Its text already names the file and line where the interpreter knows them.
class ScriptError : public std::runtime_error {
 public:
  explicit ScriptError(const std::string& text) : std::runtime_error(text) {}
};

}  // namespace script
