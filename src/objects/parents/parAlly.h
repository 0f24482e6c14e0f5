#pragma once

#include "objects/parents/parEntity.h"

// The player characters: the local player and the other player's avatar. Enemies go after this.
class parAlly : public parEntity {};
