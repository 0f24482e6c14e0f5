#pragma once

#include "objects/creatures/parEntity.h"

// The player characters: the local player and the other player's avatar. Enemies go after this.
class parAlly : public parEntity {};
