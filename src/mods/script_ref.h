#pragma once

#include <string>

// A behaviour that a content record holds, such as what using an item does: either one of the game's
// own functions, or a function in a mod's program, named together with the mod that owns it. Mods see
// both as the three-entry array ["wrapper", owner, target].
template <class Signature>
struct ScriptRef {
  Signature* game = nullptr;
  // Set for a mod's function: the mod's ID and the function's name in its program.
  std::string modOwner;
  std::string modFunction;

  bool Empty() const { return game == nullptr && modFunction.empty(); }
  bool IsMod() const { return !modFunction.empty(); }
  friend bool operator==(const ScriptRef&, const ScriptRef&) = default;
};
