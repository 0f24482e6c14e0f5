#include "objects/creatures/parBoss.h"

TILLWICK_KIND(parBoss, {.parent = "parEnemy"});

bool IsBoss(const Instance& instance) { return instance.IsKind(KindOf<parBoss>()); }
