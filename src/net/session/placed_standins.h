#pragma once

class Instance;

// A partner entering the host's dungeon throws away its own copies of the room's world objects and
// creatures and makes them again from the host's snapshot, under new ids. What the room wired by placed
// id (a barrier's triggers, a wire's owners, a watcher's triggers) would then name nothing. Before the
// rebuild the partner notes each placed instance's kind and place; after it, each new instance takes
// the id of the nearest noted one of its kind, and lookups by placed id find the stand-in.

void RememberPlacedInstances();
void MatchRebuiltInstances();
// The live instance with this id, or else the stand-in made for it; nullptr when there is neither.
Instance* LookupPlaced(int id);
