#pragma once

#include "baked_topic.h"

// A picture of a whole topic for looking over the art: each sprite at twice its size with its frames
// side by side on a checked ground that shows transparency, its name underneath, and after the frames
// the first one dimmed with its collision box and origin marked.
Image ContactSheet(const BakedTopic& topic);
