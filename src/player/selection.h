#pragma once

#include <initializer_list>
#include <vector>

#include "engine/base/math.h"
#include "engine/runtime/kind.h"

class Instance;
class objPlayer;

// What the held tool would act on this frame: with a mouse the thing under the pointer, with a pad or
// touch the first thing met along a short ray toward the aim point. Too far from the player's middle
// and it is nothing. The choice is the local player's selectionData, which the item uses read, and by
// which world objects and creatures know that they are aimed at.

// The first instance of the first of `kinds` that has one in the square of `half` pixels round `point`,
// in the world's order, `self` left out, passing over kinds whose kind or direct parent is excluded.
Instance* SelectionGet(const Instance& self, Vec2 point, std::initializer_list<KindId> kinds,
                       const std::vector<KindId>& excluded, double half);

// Entry 0 (the instance's id, or -4) or 1 (the kind) of the local player's selection; -4 without one.
int GetSelectionData(int index);
bool GetSelectionWater();
// How far the player reaches with what it holds, in pixels.
double GetSelectionDistance(const objPlayer& player);

// Rebuilds the player's selection from nothing.
void SelectTarget(objPlayer& player);
