/*
 * Looks ids up in the world at the moment of use, so one that names nothing is ignored by
 * HitObject and refused by CanHit.
 */
#include "objects/hit_object.h"

#include "engine/runtime/world.h"
#include "objects/creatures/parEnemy.h"
#include "objects/placed/parHerb.h"
#include "objects/placed/parObject.h"

namespace {

constexpr double kFirstRipeFrame = 2;

}  // namespace

void HitObject(int id) {
  if (Instance* instance = TheWorld().Find(id)) TheWorld().RunUserEvent(*instance, GameObject::kHit);
}

bool CanHit(int id) {
  const Instance* instance = TheWorld().Find(id);
  if (!instance) return false;
  if (instance->Is<parObject>() || instance->Is<parEnemy>()) return true;
  if (const auto* herb = dynamic_cast<const parHerb*>(instance)) {
    // A growing plant at frame 1.5 is refused and at 2 accepted; one that does not grow skips the
    // frame test.
    return herb->visible && !(herb->grows && herb->imageIndex < kFirstRipeFrame);
  }
  return false;
}
