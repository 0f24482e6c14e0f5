#pragma once

#include <map>
#include <string>

#include "image.h"

// The colours that sprite rows are written in: one character each. "." is always transparent.
// A line reads `CHAR RRGGBB [ALPHA]`; the alpha (0 to 255, default 255) makes soft shadows and glows.
struct Palette {
  std::map<char, Pixel> colors;

  // Throws a SourceError for a malformed line or a character given twice.
  static Palette Parse(const std::string& text, const std::string& file);
  static Palette Load(const std::string& path);

  // The colour of `c`, or null when the palette lacks it.
  const Pixel* Find(char c) const;
};
