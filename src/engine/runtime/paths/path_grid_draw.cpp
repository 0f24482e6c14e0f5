/*
 * Paints each cell as a rectangle coloured by whether it is blocked, at a quarter of the current
 * alpha, then puts back the colour and alpha it found.
 */
#include "engine/graphics/draw.h"
#include "engine/runtime/paths/path_grid.h"

void DrawPathGrid(PathGrid& grid) {
  const Color color = GetColor();
  const double alpha = GetAlpha();
  SetAlpha(0.25 * alpha);
  for (int row = 0; row < grid.Rows(); ++row) {
    for (int column = 0; column < grid.Columns(); ++column) {
      SetColor(grid.Blocked(column, row) ? colors::kRed : colors::kLime);
      const double left = grid.Left() + column * grid.CellWidth();
      const double top = grid.Top() + row * grid.CellHeight();
      DrawRectangle(left, top, left + grid.CellWidth() - 1, top + grid.CellHeight() - 1);
    }
  }
  SetColor(color);
  SetAlpha(alpha);
}
