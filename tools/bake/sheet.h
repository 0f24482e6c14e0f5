#pragma once

#include "baked_topic.h"

// A picture of a whole topic for looking over the art: each sprite at twice its size with its frames
// side by side on a checked ground that shows transparency, its name underneath, and its origin and
// collision box marked in the first frame.
Image ContactSheet(const BakedTopic& topic);
