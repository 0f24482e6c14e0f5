#pragma once

#include "objects/parents/parEntity.h"

// Companions of the player, which creatures, projectiles and the target selection pass over.
class parFamiliar : public parEntity {};
