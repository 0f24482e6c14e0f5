#include "enemies/enemy_frame.h"

#include <algorithm>
#include <cmath>

#include "combat/damage.h"
#include "core/box_gap.h"
#include "engine/runtime/queries.h"
#include "engine/runtime/random.h"
#include "engine/runtime/world.h"
#include "frontend/menu_state.h"
#include "net/session/roles.h"
#include "objects/creatures/parAlly.h"
#include "objects/creatures/parEnemy.h"
#include "player/objPlayer.h"
#include "world/world_control.h"

namespace {

// Creatures stop a pixel short of the player, who blocks their steps: a touch reaches that far.
constexpr int kContactReach = 2;

}  // namespace

bool OwningMachine() { return isNotConnect() || isHost(); }

Instance* EngagedPlayer(const parEnemy& self, double range, bool anyDistance) {
  Instance* nearest = InstanceNearest(self.x, self.y, KindOf<parAlly>());
  if (!nearest) return nullptr;
  if (anyDistance || BoxGap(self.BoundingBox(), nearest->BoundingBox()) <= range) return nearest;
  return nullptr;
}

bool AttackAllowed(bool ignoreMenus) {
  const WorldControl* control = TheWorldControl();
  if (control && (control->sleeping || control->cutscene)) return false;
  return ignoreMenus || !IsMenuOpen();
}

bool HurtTouchedPlayer(parEnemy& self, double dmg) {
  objPlayer* player = LocalPlayer();
  if (!player || player->invulFrames > 0 || !Touching(self, *player)) return false;
  return DmgPlayer(dmg);
}

bool Touching(const Instance& self, const Instance& other) {
  const Box a = self.BoundingBox();
  const Box b = other.BoundingBox();
  const Box reach{a.left - kContactReach, a.top - kContactReach, a.right + kContactReach,
                  a.bottom + kContactReach};
  return reach.Overlaps(b);
}

double DriftSpeed(double low, double high, double factor) {
  return RandomRange(low, high) * Choose({-factor, 0.0, factor});
}
