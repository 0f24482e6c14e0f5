#include "engine/graphics/sprite.h"
