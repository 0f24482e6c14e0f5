#pragma once

#include "engine/base/asset_ids.h"
#include "engine/base/color.h"

// The frame round every panel and slot, and the pies that show progress. A box sprite is a 3 x 3 grid
// of equal squares: the corners keep their size, the middle strips stretch along the edges and the
// middle pixel fills the inside. None of these keeps anything between calls.

// Fills (x1, y1)-(x2, y2) untinted at `alpha`; leaves the draw alpha at 1.
void DrawBox(SpriteId sprite, double frame, double x1, double y1, double x2, double y2, double alpha);
// As DrawBox with every piece tinted.
void DrawBoxExt(SpriteId sprite, double frame, double x1, double y1, double x2, double y2, double alpha,
                Color color);

// A pie of radius 8 filled `angle` degrees (0 to 360) clockwise from 12 o'clock at alpha 0.75: the crafting
// progress over stations and machines. Ends with DrawReset, also when nothing is filled.
void DrawTimerFast(double x, double y, Color color, double angle);
// `value` / `maximum` of a turn, from 12 o'clock clockwise in 64 whole sections; nothing up to one
// section. Keeps the draw colour and leaves the alpha at 1: the experience ring of the HUD.
void DrawSector(double x, double y, double value, double maximum, Color color, double radius, double alpha);
