/*
 * Handles RGBA pictures in memory and moves them to and from PNG files through SDL. Colours are
 * kept unmultiplied by alpha, which is why BlendOver divides by the resulting opacity. Blit and
 * BlendOver clip at the target's edges, and Crop fills what lies outside its source with
 * transparent pixels. Both SDL paths free the surfaces they make, and TakeSurface frees the one it
 * is given as well.
 */
#include "image.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <cstring>
#include <stdexcept>

Box OpaqueBounds(const Image& image) {
  Box box{image.width, image.height, -1, -1};
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      // Any alpha above 0 counts here, unlike Image::Solid, so faint shadows survive trimming.
      if (image.At(x, y).a == 0) continue;
      box.left = std::min(box.left, x);
      box.top = std::min(box.top, y);
      box.right = std::max(box.right, x);
      box.bottom = std::max(box.bottom, y);
    }
  }
  return box.Empty() ? Box{} : box;
}

// Replaces pixels outright: transparent ones in `source` erase what was there.
void Blit(Image& target, const Image& source, int x, int y) {
  for (int sy = 0; sy < source.height; ++sy) {
    for (int sx = 0; sx < source.width; ++sx) {
      if (target.Inside(x + sx, y + sy)) target.At(x + sx, y + sy) = source.At(sx, sy);
    }
  }
}

void BlendOver(Image& target, const Image& source, int x, int y) {
  for (int sy = 0; sy < source.height; ++sy) {
    for (int sx = 0; sx < source.width; ++sx) {
      if (!target.Inside(x + sx, y + sy)) continue;
      const Pixel top = source.At(sx, sy);
      Pixel& bottom = target.At(x + sx, y + sy);
      // With these cases out of the way `bottom` has some opacity and `top` is not full, so `out`
      // is above 0 and the division in `mix` is sound.
      if (top.a == 255 || bottom.a == 0) {
        if (top.a > 0) bottom = top;
        continue;
      }
      const double a = top.a / 255.0;
      // The lower pixel counts only as far as the upper lets it through. Alpha 128 over alpha 128
      // gives about 0.502 + 0.250, stored as 192; red 200 at alpha 128 over an opaque 100 gives
      // 150.
      const double b = bottom.a / 255.0 * (1 - a);
      const double out = a + b;
      auto mix = [&](std::uint8_t p, std::uint8_t q) {
        return static_cast<std::uint8_t>(Round((p * a + q * b) / out));
      };
      bottom = {mix(top.r, bottom.r), mix(top.g, bottom.g), mix(top.b, bottom.b),
                static_cast<std::uint8_t>(Round(out * 255))};
    }
  }
}

Image Crop(const Image& image, const Box& box) {
  if (box.Empty()) return {};
  Image result(box.Width(), box.Height());
  for (int y = 0; y < result.height; ++y) {
    for (int x = 0; x < result.width; ++x) {
      if (image.Inside(box.left + x, box.top + y)) result.At(x, y) = image.At(box.left + x, box.top + y);
    }
  }
  return result;
}

Image Enlarge(const Image& image, int factor) {
  Image result(image.width * factor, image.height * factor);
  for (int y = 0; y < result.height; ++y) {
    // Integer division repeats pixels without blending: at factor 3, columns 0 to 2 all read
    // column 0.
    for (int x = 0; x < result.width; ++x) result.At(x, y) = image.At(x / factor, y / factor);
  }
  return result;
}

Image TakeSurface(SDL_Surface* surface) {
  // RGBA32 means the bytes r, g, b, a in memory on any machine, the same layout as Pixel.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(surface);
  if (!rgba) return {};
  Image image(rgba->w, rgba->h);
  SDL_LockSurface(rgba);
  for (int y = 0; y < rgba->h; ++y) {
    // Copies row by row, because a surface's pitch may be wider than its pixels.
    std::memcpy(&image.At(0, y), static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch,
                static_cast<std::size_t>(rgba->w) * 4);
  }
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  return image;
}

Image LoadPng(const std::string& path) {
  SDL_Surface* loaded = IMG_Load(path.c_str());
  if (!loaded) throw std::runtime_error("cannot read " + path + ": " + IMG_GetError());
  Image image = TakeSurface(loaded);
  // TakeSurface reports a failed conversion as an empty image, which becomes an error here.
  if (image.width == 0) throw std::runtime_error("cannot convert " + path + ": " + SDL_GetError());
  return image;
}

void SavePng(const Image& image, const std::string& path) {
  // SDL wants writable pixels and the surface borrows these without copying, so `copy` must
  // outlive it.
  Image copy = image;
  // An empty image is saved as a single transparent pixel, so that a file is still written.
  if (copy.width == 0 || copy.height == 0) copy = Image(1, 1);
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(copy.pixels.data(), copy.width, copy.height, 32,
                                                            copy.width * 4, SDL_PIXELFORMAT_RGBA32);
  if (!surface) throw std::runtime_error("cannot make a surface for " + path + ": " + SDL_GetError());
  const int result = IMG_SavePNG(surface, path.c_str());
  SDL_FreeSurface(surface);
  if (result != 0) throw std::runtime_error("cannot write " + path + ": " + IMG_GetError());
}
