#pragma once

#include <array>
#include <span>
#include <vector>

#include "engine/runtime/kind.h"
#include "engine/runtime/ref.h"

class GameObject;

// The island holds far more placed things than the view shows. Those off screen are culled: put to
// sleep so they run no events and draw nothing, and woken when the camera comes back. A culled thing
// still exists for the game, so the registry lists every live instance of the registered kinds, asleep
// or not, and its queries count and find them all. An asleep instance that a query hands out is woken
// only until the next frame seam (ClearTemporaryInstances); nobody keeps one across events.
//
// Solids, plants, creatures, ground items and bridges register themselves in their create events and
// leave in their clean-up. The scheduler of the world controller runs the culling passes.

// The 13 parent kinds that keep a list of their descendants, in the order they are filed.
std::span<const KindId> RegistryParents();

// Files the instance under its own kind and under each listed parent it descends from, awake.
void TrueInstanceInit(GameObject& self);
// Takes it out of every list of the registry, its stash record and the temporary lists included.
void TrueInstanceCleanup(GameObject& self);

// Counts the kind's listed instances, asleep ones included; a kind without a list counts its awake ones.
int TrueInstanceNumber(KindId kind);
// The index-th listed instance, woken until the next seam when it sleeps; nullptr past the end.
GameObject* TrueInstanceFind(KindId kind, int index);
// As TrueInstanceFind, but nullptr for an instance that is asleep right now.
GameObject* TrueInstanceFindSafe(KindId kind, int index);
// As TrueInstanceFind, but an asleep instance is handed out as it is, without waking it: for work that
// only reads or counts its fields.
GameObject* TrueInstancePeek(KindId kind, int index);
// The kind's list itself, or nullptr for a kind without one (yet). It stays where it is for the whole
// run, so a walk that looks it up once may read it afresh at every step as it shrinks or grows.
const std::vector<Ref<GameObject>>* TrueInstanceList(KindId kind);
// Whether the kind has any listed instance (awake ones for a kind without a list).
bool TrueInstanceExists(KindId kind);
// Whether the instance is awake; a culled one is woken until the next seam and counts.
bool TrueInstanceExists(const Ref<GameObject>& instance);
// The listed instance nearest to (x, y), ties to the earlier one; every culled one of the kind is woken
// for the comparison. nullptr when the kind has none.
GameObject* TrueInstanceNearest(KindId kind, double x, double y);
// Destroys every listed instance of the kind.
void TrueInstanceDestroyAll(KindId kind, bool runDestroyEvent = true);

// Culled and not woken for now.
bool IsDeactivated(const GameObject& instance);

// Wakes every culled instance of the kind, or the one instance, until the next seam.
void TemporaryActivate(KindId kind);
void TemporaryActivate(GameObject& instance);
// Puts every awake instance of the kind, or the one instance, to sleep until the next seam; `active`
// keeps its value. One that was only woken for now simply goes back to sleep.
void TemporaryDeactivate(KindId kind);
void TemporaryDeactivate(GameObject& instance);
// While the whole room is being photographed everything is awake, and temporary wakes do nothing.
void SetScreenshotCapture(bool running);

// The frame seam: what queries woke goes back to sleep, and what was put aside wakes again.
void ClearTemporaryInstances();

// The culling pass over the awake instances of a kind and its descendants.
void CullObject(KindId kind);
// Wakes for good the culled instances whose boxes the camera meets again.
void ProcessCulls();

// The cell of the cull grid, one per land, clamped to the grid.
inline constexpr int kCullCells = 7;
inline constexpr int kCullCellSize = 192;
int CullCellOf(double x, double y);
// How many stash records a cell holds, and how many instances are culled, for the tests and the
// save writer's put-back.
int CullCellCount(int cell);
int DeactivatedCount();
// Puts every instance of a stash record back to sleep, after work that woke everything at once.
void ResleepCulled();

// At room end: every list, every cell and the temporary lists are emptied.
void RegistryClear();
