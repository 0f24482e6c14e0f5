#pragma once

#include <string_view>

#include "engine/base/asset_ids.h"

// Sprites made at run time from an image file, as mods load them: the picture is cut into `frames`
// strips of equal width side by side, and gets an atlas page of its own.

// `removeBackground` makes every pixel of the colour of the bottom-left pixel transparent, and `smooth`
// then softens the edges that this leaves. None, and a logged warning, when the file cannot be read.
SpriteId LoadSpriteImage(std::string_view path, int frames, bool removeBackground, bool smooth, int originX,
                         int originY);
