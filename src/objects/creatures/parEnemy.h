#pragma once

#include "objects/creatures/parPathfind.h"

// Everything that fights the player: table-driven enemies and the bosses.
class parEnemy : public parPathfind {};
