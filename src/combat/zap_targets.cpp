/*
 * Picks a random lightning target by drawing and rejecting, without building a list of candidates.
 * Each try draws a family, then one of its instances, and tests it against the rules for that
 * family and then the distance. Since rejected draws use up tries, nullptr can come back even when
 * a valid target stands within reach.
 */
#include "combat/zap_targets.h"

#include <cmath>

#include "engine/runtime/kind.h"
#include "engine/runtime/random.h"
#include "objects/creatures/parEnemy.h"
#include "objects/placed/parHerb.h"
#include "objects/placed/parObject.h"
#include "objects/placed/parSpecialObject.h"
#include "objects/placed/parStructure.h"
#include "world/instance_registry.h"

namespace {

constexpr int kTries = 60;

bool Named(const Instance& instance, std::initializer_list<std::string_view> names) {
  for (const std::string_view name : names) {
    if (instance.KindName() == name) return true;
  }
  return false;
}

}  // namespace

GameObject* ZapTargetNear(const Instance& from, double reach, bool narrow, const Instance* passOver,
                          bool awakeOnly) {
  const KindId families[] = {KindOf<parObject>(), KindOf<parHerb>(), KindOf<parEnemy>()};
  for (int attempt = 0; attempt < kTries; ++attempt) {
    // The family is drawn before the instance, so a family with 3 members is tried as often as one
    // with 300.
    const KindId family = families[IRandom(2)];
    const int count = TrueInstanceNumber(family);
    if (count <= 0) continue;
    const int index = static_cast<int>(IRandom(count - 1));
    GameObject* candidate = awakeOnly ? TrueInstanceFindSafe(family, index) : TrueInstanceFind(family, index);
    if (!candidate || !candidate->Exists() || candidate == passOver) continue;
    if (family == KindOf<parObject>()) {
      if (candidate->Is<parStructure>() || candidate->Is<parSpecialObject>()) continue;
      // A charged receptor would otherwise strike itself to pieces and its puzzle with it.
      if (narrow && Named(*candidate, {"objGiantBeet", "objGiantBeetSmaller", "objReceptor"})) continue;
    } else if (family == KindOf<parHerb>()) {
      const auto* plant = dynamic_cast<const parHerb*>(candidate);
      // A growing plant at image 0 or 1 is not ripe yet and is skipped; plants that do not grow
      // pass at any image.
      if (plant && plant->grows && plant->imageIndex < 2) continue;
      if (narrow && Named(*candidate, {"objMushroom"})) continue;
    } else if (narrow && Named(*candidate, {"objSpikes"})) {
      continue;
    }
    // A target exactly at the limit counts: offsets of 3 and 4 give distance 5, which a reach of 5
    // accepts.
    if (std::hypot(candidate->x - from.x, candidate->y - from.y) <= reach) return candidate;
  }
  return nullptr;
}
