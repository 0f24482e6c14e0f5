#pragma once

#include <functional>

// The growth of every plant, run by the world loop once every 20 frames: each growing plant below its
// ripe frame gathers 20 frames of growth, 50 on irrigated soil, and moves on a stage when it has
// gathered its rate. A sapling that has grown becomes a tree; a flower opening takes one of its colours.

// Whether the soil of cell (column, row) of 16 pixels is irrigated; none: no soil is.
using IrrigationTest = std::function<bool(int column, int row)>;
void HerbProcess(const IrrigationTest& irrigated = {});
