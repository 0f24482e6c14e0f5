#pragma once

#include <vector>

// Items gained while the player had none of them, for the pick-up toast in its "new only" mode.
std::vector<int>& NewItems();
