/*
 * Holds the one shared registry, constructed at the first call.
 */
#include "content/game_content.h"

#include "content/content_registry.h"

ContentRegistry& GameContent() {
  static ContentRegistry registry;
  return registry;
}
