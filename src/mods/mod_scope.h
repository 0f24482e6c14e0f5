#pragma once

#include <string>
#include <string_view>

// Whether game code runs on a mod's behalf. The mod system opens a scope around every call into a mod's
// program; content made inside one is stamped with that mod's ID, and nested calls into another mod
// stamp with the innermost.
bool InsideMod();
// The ID of the mod whose code is running; empty outside mod code.
std::string_view RunningModId();

class ModCallScope {
 public:
  explicit ModCallScope(std::string modId);
  ~ModCallScope();
  ModCallScope(const ModCallScope&) = delete;
  ModCallScope& operator=(const ModCallScope&) = delete;

 private:
  std::string previous_;
  bool wasInside_;
};
