/*
 * Holds one replaceable callback in a function-local static, built at first use, so static
 * initialisers elsewhere can already set it.
 */
#include "crafting/lighthouse_reach.h"

#include <utility>

namespace {

LighthouseSource& Source() {
  static LighthouseSource source;
  return source;
}

}  // namespace

void SetLighthouseSource(LighthouseSource source) { Source() = std::move(source); }

std::vector<LighthouseReach> Lighthouses() { return Source() ? Source()() : std::vector<LighthouseReach>{}; }
