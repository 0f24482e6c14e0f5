#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct SDL_Surface;

#include "engine/base/math.h"

// A picture in 8-bit RGBA, the baker's working material from source rows to atlas pages.

struct Pixel {
  std::uint8_t r = 0;
  std::uint8_t g = 0;
  std::uint8_t b = 0;
  std::uint8_t a = 0;

  friend constexpr bool operator==(Pixel, Pixel) = default;
};

// A pixel at this opacity or more counts as solid for boxes, masks and outlines; soft shadows stay below.
inline constexpr int kSolidAlpha = 128;

struct Image {
  int width = 0;
  int height = 0;
  std::vector<Pixel> pixels;

  Image() = default;
  Image(int w, int h) : width(w), height(h), pixels(static_cast<std::size_t>(w) * h) {}

  bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
  Pixel& At(int x, int y) { return pixels[static_cast<std::size_t>(y) * width + x]; }
  const Pixel& At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
  bool Solid(int x, int y) const { return Inside(x, y) && At(x, y).a >= kSolidAlpha; }
  friend bool operator==(const Image&, const Image&) = default;
};

// The smallest box holding every pixel that is not fully transparent; empty for a blank image.
Box OpaqueBounds(const Image& image);
// Copies `source` with its top-left corner at (x, y); pixels outside `target` are dropped.
void Blit(Image& target, const Image& source, int x, int y);
// Mixes `source` over what is there by its alpha.
void BlendOver(Image& target, const Image& source, int x, int y);
Image Crop(const Image& image, const Box& box);
// Each pixel becomes a square of `factor` pixels.
Image Enlarge(const Image& image, int factor);

// Throw std::runtime_error with the reason when the file cannot be read or written.
Image LoadPng(const std::string& path);
void SavePng(const Image& image, const std::string& path);
// The pixels of an SDL surface, which it frees, as RGBA; an empty image when they cannot be converted.
Image TakeSurface(SDL_Surface* surface);
