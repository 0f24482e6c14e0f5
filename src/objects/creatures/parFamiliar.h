#pragma once

#include "objects/creatures/parEntity.h"

// Companions of the player, which creatures, projectiles and the target selection pass over.
class parFamiliar : public parEntity {};
