#pragma once

#include "content/item_ids.h"

class GameObject;

// The yield rule: how a harvest's base count becomes the number of items dropped. Every harvest in the
// game passes the same chain (the amulet's bonus, half again for each lighthouse that reaches the
// node, more again while lucky, then rounding), so rocks, plants, animals, fish and stars stay in step.

// How a lighthouse's reach is measured: to the node's box from the lighthouse's foot, or box to box;
// None leaves the lighthouses out of the chain, for drops they do not enrich.
enum class Coverage { Point, Box, None };

// The count after the chain, before rounding: the giant crystal sizes its extra drops on it.
double YieldCount(const GameObject& node, double base, Coverage coverage = Coverage::Point);
// True when machines, droids or fire took the node down and the player has learned automation: the
// drops then go straight into the inventory.
bool AutoCollects(const GameObject& node);
// Drops `base` of `item` through the whole chain at the node; returns the count dropped.
int DropYield(GameObject& node, Item item, double base, Coverage coverage = Coverage::Point,
              bool autoCollect = true);
// The gem roll of mineral nodes: with `basePercent` per cent (more when lucky, more with prospecting) one
// gem of the four, outside the chain, with its chime. True when a gem fell.
bool RollGem(GameObject& node, double basePercent);
// A uniform real draw from 0 to 100 that passes at `percent` or below.
bool Chance(double percent);
