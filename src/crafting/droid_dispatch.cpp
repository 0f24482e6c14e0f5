/*
 * Pairs the droids in follow mode with work around the local player in a single pass. Each chore
 * follows the same path: Gather collects awake instances that pass a test, then the finds are
 * shuffled and written into droids as a target and a mode. Two pieces of state link the chores:
 * the list of droids still idle, and a count of places left that Gather lowers with each find. An
 * earlier chore therefore takes places from the later ones, and reordering the blocks changes the
 * priorities.
 */
#include "crafting/droid_dispatch.h"

#include <vector>

#include "combat/livestock.h"
#include "content/content_registry.h"
#include "content/gear.h"
#include "content/item.h"
#include "core/box_gap.h"
#include "engine/runtime/random.h"
#include "engine/runtime/room.h"
#include "engine/runtime/world.h"
#include "inventory/holdings.h"
#include "inventory/inventory.h"
#include "inventory/storage.h"
#include "objects/creatures/companions.h"
#include "objects/creatures/parEnemy.h"
#include "objects/placed/parHerb.h"
#include "objects/placed/parNatural.h"
#include "objects/placed/parResource.h"
#include "player/objPlayer.h"
#include "quests/dungeons/dungeon_rooms.h"
#include "resources/objTreasureChest.h"
#include "resources/wild_plant.h"
#include "world/world_control.h"

namespace {

double GapToPlayer(const Instance& candidate, const objPlayer& player) {
  return BoxGap(candidate.BoundingBox(), player.BoundingBox());
}

// An instance that is not a GameObject counts as asleep. Gather runs this before its test, which
// is why the tests may cast to GameObject without checking.
bool Awake(const Instance& instance) {
  const auto* thing = dynamic_cast<const GameObject*>(&instance);
  return thing && thing->active;
}

// Gathers up to `wanted` instances of the kind that pass the test, in instance order.
template <class Test>
void Gather(KindId kind, int& wanted, std::vector<Instance*>& out, Test test) {
  // A kind that FindKind did not find ends here, so callers pass its result on unchecked.
  if (!kind || wanted <= 0) return;
  TheWorld().ForEach(kind, [&](Instance& instance) {
    // The walk itself is not cut short; once the quota is used up, the remaining instances fall
    // through here. The first matches in instance order fill the quota, not the nearest ones.
    if (wanted <= 0 || !Awake(instance) || !test(instance)) return;
    out.push_back(&instance);
    wanted -= 1;
  });
}

// A store that can take the item: the bag, else a vault in view.
bool SomeStoreTakes(Item item) {
  // The bag is asked first, so the vaults are walked only when it has no room.
  if (HasEmptySlot(ToId(item))) return true;
  bool found = false;
  if (const KindId vault = FindKind("objVault")) {
    TheWorld().ForEach(vault, [&](Instance& instance) {
      if (found || !Awake(instance)) return;
      if (const auto* store = dynamic_cast<const StorageOwner*>(&instance))
        found = HasEmptySlot(ToId(item), *store);
    });
  }
  return found;
}

// Unlike the laser loop, this ignores the shot alarm, so a droid still cooling can take these
// chores.
void HandOut(std::vector<Instance*>& candidates, std::vector<objDroid*>& idle, int mode) {
  Shuffle(candidates);
  for (Instance* candidate : candidates) {
    if (idle.empty()) return;
    objDroid* droid = idle.front();
    idle.erase(idle.begin());
    // The mark outlasts this call: the pickup, trap, chest and animal tests refuse a marked
    // candidate, which keeps a second droid from being sent to it on a later pass.
    if (auto* thing = dynamic_cast<GameObject*>(candidate)) thing->targetedByDroid = true;
    // NOLINTNEXTLINE(clang-analyzer-core.NonNullParamChecker): the candidates are live instances
    droid->target = Ref<Instance>(*candidate);
    droid->targetMode = mode;
  }
}

}  // namespace

void HandleDroids() {
  const WorldControl* control = TheWorldControl();
  if (control && control->cutscene) return;
  objPlayer* player = LocalPlayer();
  std::vector<objDroid*> idle;
  TheWorld().ForEach<objDroid>([&](objDroid& droid) {
    if (droid.targetMode == objDroid::kFollow) idle.push_back(&droid);
  });
  // Places left, lowered by Gather for each candidate found rather than each droid sent. With 5
  // idle droids, 2 enemies and 2 items in reach it goes 5, 3, 1, and the last droid follows. It
  // never exceeds the number of droids in the idle list.
  int pending = static_cast<int>(idle.size());
  if (pending == 0 || !player) return;
  const auto near = [&](const Instance& candidate, bool strictly) {
    const double gap = GapToPlayer(candidate, *player);
    // The laser needs a gap under the reach and the other chores accept equality: at exactly 192
    // an item is fetched but an enemy is not shot.
    return strictly ? gap < kDroidReach : gap <= kDroidReach;
  };

  std::vector<Instance*> attacks;
  Gather(KindOf<parNatural>(), pending, attacks, [&](Instance& instance) {
    return !static_cast<GameObject&>(instance).usable && near(instance, true);
  });
  const KindId mushroom = FindKind("objMushroom");
  Gather(KindOf<parHerb>(), pending, attacks, [&](Instance& instance) {
    const auto& herb = static_cast<parHerb&>(instance);
    if (mushroom && instance.Kind() == mushroom) return false;
    if (const auto* wild = dynamic_cast<const WildPlant*>(&instance); wild && wild->first == 0) return false;
    // A herb that grows is a target only from image 2 on; one that does not grow qualifies at any
    // image.
    return (!herb.grows || herb.imageIndex >= 2) && near(instance, true);
  });
  const KindId spikes = FindKind("objSpikes");
  const KindId dummy = FindKind("objDummy");
  Gather(KindOf<parEnemy>(), pending, attacks, [&](Instance& instance) {
    if ((spikes && instance.Kind() == spikes) || (dummy && instance.Kind() == dummy)) return false;
    return near(instance, true);
  });
  // The three gathers filled the list kind by kind, so without the shuffle natural resources would
  // always get the first ready droids.
  Shuffle(attacks);
  std::size_t cursor = 0;
  for (Instance* candidate : attacks) {
    // A droid still cooling from its last shot stays idle; the same candidate goes to the next one.
    while (cursor < idle.size() && idle[cursor]->Alarm(0) > 0) cursor += 1;
    // No ready droid remains. The unserved candidates have already used up places, so as many
    // droids may stay idle this pass without being offered another chore.
    if (cursor >= idle.size()) break;
    objDroid* droid = idle[cursor];
    // Erasing moves the next droid into this position, so the cursor must not advance here.
    idle.erase(idle.begin() + static_cast<std::ptrdiff_t>(cursor));
    droid->target = Ref<Instance>(*candidate);
    droid->laserTarget = droid->target;
    droid->targetMode = objDroid::kAttack;
    droid->laserAlphaTarget = 1;
    droid->laserHit = false;
    // This is the alarm tested above, so the droid gets no new laser target until its atkSpd count
    // has run down.
    droid->SetAlarm(0, droid->atkSpd);
    droid->SetAlarm(1, 30);
  }

  if (pending > 0) {
    std::vector<Instance*> pickups;
    Gather(KindOf<parResource>(), pending, pickups, [&](Instance& instance) {
      const auto& item = static_cast<parResource&>(instance);
      if (item.kill || item.targetedByDroid || item.Alarm(parResource::kMergeAlarm) > 0) return false;
      const ItemRecord* record = GameItem(ToId(item.item));
      if (record && record->type == ItemType::Gear) return false;
      // The store check comes last because it may walk all vaults; it runs only for items within
      // reach.
      return near(instance, false) && SomeStoreTakes(item.item);
    });
    HandOut(pickups, idle, objDroid::kCollect);
  }
  const ItemCarrier* carrier = LocalCarrier();
  // Without a carrier this is false, and the traps are still served.
  const bool net = carrier && carrier->WornGear(ToId(Gear::FishNet)) != kNoItem;
  if (pending > 0 && CurrentRoomName() == "rmGame" && !net) {
    std::vector<Instance*> traps;
    Gather(FindKind("objFishTrap"), pending, traps, [&](Instance& instance) {
      const auto& trap = static_cast<GameObject&>(instance);
      return trap.usable && !trap.targetedByDroid && near(instance, false);
    });
    HandOut(traps, idle, objDroid::kFishTrap);
  }
  if (pending > 0) {
    std::vector<Instance*> chests;
    Gather(KindOf<objTreasureChestSmall>(), pending, chests, [&](Instance& instance) {
      const auto& chest = static_cast<objTreasureChestSmall&>(instance);
      // In a dungeon a droid leaves alone what stands in a chamber the player has not yet opened up.
      const objDungeonRoom* chamber =
          control && control->currentDungeon != -4 ? DungeonRegionAt(chest.x, chest.y) : nullptr;
      // Outside a dungeon, or where no region is found, the chamber is null and the chest is
      // judged by the remaining conditions alone.
      if (chamber && chamber->opaque) return false;
      return chest.imageSpeed != 1 && chest.usable && !chest.targetedByDroid && !chest.openedByDroid &&
             !chest.Sealed() && near(instance, false);
    });
    HandOut(chests, idle, objDroid::kChest);
  }
  if (pending > 0) {
    std::vector<Instance*> animals;
    Gather(KindOf<parCritter>(), pending, animals, [&](Instance& instance) {
      const auto* animal = dynamic_cast<const LivestockBody*>(&instance);
      return animal && animal->Pettable() && animal->petDelay <= 0 && !animal->targetedByDroid &&
             near(instance, false);
    });
    HandOut(animals, idle, objDroid::kAnimal);
  }
  // These droids are in follow mode already; what matters is pointing them at the player again and
  // dropping any old target.
  for (int i = 0; i < pending && !idle.empty(); ++i) {
    objDroid* droid = idle.front();
    idle.erase(idle.begin());
    droid->following = Ref<Instance>(*player);
    droid->target = {};
    droid->targetMode = objDroid::kFollow;
  }
}
