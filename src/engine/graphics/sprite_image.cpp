/*
 * Makes a sprite from an image file at run time, with the picture as an atlas page of its own, cut
 * into equal frames side by side. The frames need the page number, so the page is added first and
 * takes over the pixels last.
 */
#include "engine/graphics/sprite_image.h"

#include <algorithm>
#include <string>

#include "engine/graphics/renderer.h"
#include "engine/graphics/sprite.h"

namespace {

// The bottom-left pixel gives the background colour, and every pixel of that colour goes,
// connected or not. The image must not be empty.
void RemoveBackground(Image& image, bool smooth) {
  const std::size_t corner = static_cast<std::size_t>(image.height - 1) * image.width * 4;
  const std::uint8_t key[3] = {image.rgba[corner], image.rgba[corner + 1], image.rgba[corner + 2]};
  std::vector<bool> removed(static_cast<std::size_t>(image.width) * image.height, false);
  for (std::size_t i = 0; i < removed.size(); ++i) {
    std::uint8_t* p = &image.rgba[i * 4];
    if (p[0] == key[0] && p[1] == key[1] && p[2] == key[2]) {
      p[3] = 0;
      removed[i] = true;
    }
  }
  if (!smooth) return;
  // Pixels that touch the removed background keep half their opacity.
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      const std::size_t i = static_cast<std::size_t>(y) * image.width + x;
      if (removed[i]) continue;
      const bool edge = (x > 0 && removed[i - 1]) || (x + 1 < image.width && removed[i + 1]) ||
                        (y > 0 && removed[i - image.width]) ||
                        (y + 1 < image.height && removed[i + image.width]);
      // Halved once however many neighbours were removed: 255 becomes 127.
      if (edge) image.rgba[i * 4 + 3] /= 2;
    }
  }
}

}  // namespace

SpriteId LoadSpriteImage(std::string_view path, int frames, bool removeBackground, bool smooth, int originX,
                         int originY) {
  std::optional<Image> image = LoadImageFile(path);
  if (!image || image->width <= 0 || image->height <= 0) return {};
  // At most one frame per pixel column, so frameWidth is at least 1. A width of 100 in 3 frames
  // gives 33 each and leaves the last column unused.
  frames = std::clamp(frames, 1, image->width);
  if (removeBackground) RemoveBackground(*image, smooth);
  const int frameWidth = image->width / frames;
  SpriteInfo info{.name = std::string(path),
                  .width = frameWidth,
                  .height = image->height,
                  .originX = originX,
                  .originY = originY};
  info.box = {0, 0, frameWidth - 1, image->height - 1};
  const int page = AddAtlasPage(std::string(path));
  for (int i = 0; i < frames; ++i)
    info.frames.push_back({page, i * frameWidth, 0, frameWidth, image->height});
  SetAtlasPageImage(page, std::move(*image));
  return AddSprite(std::move(info));
}
