#pragma once

#include <string>

// A behaviour that a content record holds, such as what using an item does: either one of the game's
// own functions, or a function in a mod's program, named together with the mod that owns it. Mods see
// both as the three-entry array ["wrapper", owner, target]; a mod's target is a function's name or its
// number in the mod's program.
template <class Signature>
struct ScriptRef {
  Signature* game = nullptr;
  // Set for a mod's function: the mod's ID and the function's name, or its number when the mod gave one.
  std::string modOwner;
  std::string modFunction;
  int modNumber = -1;

  bool Empty() const { return game == nullptr && !IsMod(); }
  bool IsMod() const { return !modFunction.empty() || modNumber >= 0; }
  friend bool operator==(const ScriptRef&, const ScriptRef&) = default;
};
