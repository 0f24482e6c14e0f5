#include "resources/objTreeSapling.h"

#include "assets/art/resources.h"

TILLWICK_KIND(objTreeSapling, {.parent = "parHerb", .sprite = sprTreeSapling});

namespace {

constexpr double kGrowthSeconds = 240;

}  // namespace

void objTreeSapling::OnCreate() {
  parHerb::OnCreate();
  imageIndex = 0;
  grows = true;
  growthRate = kGrowthSeconds * 60;
}

// Not the parent's: a sapling leaves no experience, sound or drops.
void objTreeSapling::OnDestroy() {}
