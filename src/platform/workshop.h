#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/platform.h"

// The desktop store's workshop, served by this program itself: the items that the player subscribes to
// are listed in "workshop.json" of the data folder, in the order that the store gives them, each by
// its install folder (absolute, or relative to the data folder):
//   {"subscribed": ["/home/me/workshop/1203", "workshop/880", null]}
// An item that is not a text (not installed yet) has no folder. Only the desktop store's own editions
// (Windows, macOS, Linux) have the workshop; elsewhere nobody subscribes to anything.

bool WorkshopAvailable(Platform platform);

// The install folders of the subscribed items, in the store's order; nothing for an item without one.
// No file, or one that does not read as such (named in a warning): no items.
std::vector<std::optional<std::string>> ModGetWorkshop();
