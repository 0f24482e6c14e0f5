#pragma once

#include "save/global_chunk.h"

// The time of day and the band clocks of the weather, as the global chunk of a save holds them. The
// clocks live in the island room's controllers; a save reads them from there and a load gives them
// back when the room's controllers stand. Running weather is not kept.

// The live values, each taken from `stored` where its controller does not exist (outside the island).
DayAndWeather CurrentDayAndWeather(const DayAndWeather& stored);
// Writes the values into whichever of the two controllers exist.
void RestoreDayAndWeather(const DayAndWeather& day);
