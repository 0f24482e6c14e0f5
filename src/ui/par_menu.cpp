/*
 * Registers the menu parent as a kind with empty settings.
 */
#include "ui/par_menu.h"

#include "engine/runtime/kind.h"

TILLWICK_KIND(parMenu, {});
