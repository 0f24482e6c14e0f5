/*
 * Registers parBoss beneath parEnemy, which puts bosses among the enemy kinds.
 */
#include "objects/creatures/parBoss.h"

TILLWICK_KIND(parBoss, {.parent = "parEnemy"});
