#include <gtest/gtest.h>

#include <random>

#include "content/content_registry.h"
#include "content/item_ids.h"
#include "content/structure.h"
#include "crafting/crafting_job.h"
#include "crafting/station.h"
#include "engine/runtime/world.h"
#include "inventory/drop_item.h"
#include "inventory/gain_item.h"
#include "inventory/inventory.h"
#include "inventory/stores/objVault.h"
#include "inventory/stores/storage_screen.h"
#include "objects/placed/parResource.h"
#include "player/objPlayer.h"
#include "save/load/game_run.h"
#include "save/load/zone_chunk.h"
#include "save/save_container.h"

namespace {

// In the running game, a furnace's jobs started, cancelled and finished, wood dropped from the bag,
// ground items merging and being picked up, wood moved one at a time or a stack at a time either way
// on the vault's screen, a vault paying for jobs and the island saved and loaded again, in a seeded
// random order: the wood in the bag, the vault, the queue and on the ground, with each coal counted as
// the two wood it was made of, always adds up to what the player began with.
class Conservation : public GameRun {
 protected:
  static constexpr int kWood = ToId(Item::Wood);
  static constexpr int kCoal = ToId(Item::Coal);

  void Find() {
    furnace_ = dynamic_cast<objFurnace*>(TheWorld().Nth(KindOf<objFurnace>(), 0));
    vault_ = dynamic_cast<objVault*>(TheWorld().Nth(KindOf<objVault>(), 0));
  }
  static int OnGround(int item) {
    int count = 0;
    TheWorld().ForEachInstanceOf<parResource>([&](parResource& ground) {
      if (ToId(ground.item) == item && !ground.kill) count += ground.stack;
    });
    return count;
  }
  int Total() const {
    const int queued = furnace_->HasJob() ? furnace_->crafting[1] : 0;
    return ItemCount(kWood) + OnGround(kWood) + 2 * (ItemCount(kCoal) + OnGround(kCoal) + queued);
  }
  // The island as the save writes it, read back in place of the furnace, the vault and the ground.
  void Reload() {
    SaveContainer zone(*GameContent());
    WriteZoneChunk(*zone.CreateChunk("DATA", true));
    const auto fields = zone.Find("DATA")->Parse();
    ASSERT_TRUE(fields) << fields.error;
    for (KindId kind : {KindOf<objFurnace>(), KindOf<objVault>(), KindOf<parResource>()}) {
      TheWorld().ForEachInstanceOf(kind, [](Instance& gone) { DestroyInstance(gone, false); });
    }
    Frames(1);
    ApplyZoneChunk(*fields);
    Find();
    ASSERT_TRUE(furnace_ && vault_);
  }

  // One unit or the whole stack of a slot holding `item`, on the bag's side or the vault's, asked of the
  // vault's screen as the mouse asks it; the screen acts in the next frame.
  // True when something moved.
  bool MoveOnScreen(int item, bool fromVault, bool all) {
    if (!screen_.Get()) {
      screen_ = Create<objStorageInventory>(vault_->x, vault_->y);
      screen_->owner = Ref<Instance>(*vault_);
    }
    objStorageInventory& screen = *screen_.Get();
    const int bag = LocalPlayer()->inventorySize;
    int selected = -1;
    if (fromVault) {
      for (int i = 0; i < vault_->maxSlots; ++i) {
        if (vault_->slot[static_cast<std::size_t>(i)].item == item) selected = bag + 1 + i;
      }
    } else {
      for (int i = 0; i < bag; ++i) {
        if (LocalPlayer()->items.inventory[static_cast<std::size_t>(i)].item == item) selected = i;
      }
    }
    if (selected < 0) return false;
    const int before = ItemCount(item, false);
    screen.grid.slotSelected = selected;
    screen.moveInputCd = 0;
    (all ? screen.grid.discardInput : screen.grid.useInput) = true;
    Frames(1);
    return ItemCount(item, false) != before;
  }

  objFurnace* furnace_ = nullptr;
  objVault* vault_ = nullptr;
  Ref<objStorageInventory> screen_;
};

TEST_F(Conservation, WoodIsNeitherMadeNorLostWhateverHappens) {
  objPlayer& player = *LocalPlayer();
  Create<objFurnace>(player.x + 48, player.y)->structure = ToId(Structure::Furnace);
  Create<objVault>(player.x - 48, player.y);
  Find();
  GainItem(kWood, 30);
  vault_->slot[0] = {kWood, 20, kNoItem};
  const int start = Total();
  ASSERT_EQ(start, 50);
  std::mt19937 dice(11);
  int reloads = 0;
  int moves = 0;
  for (int step = 0; step < 400; ++step) {
    const int roll = static_cast<int>(dice() % 10);
    if (roll == 0) {
      StartCraftingJob(*furnace_, kCoal, 1 + static_cast<int>(dice() % 6), dice() % 3 == 0);
    } else if (roll == 1 && dice() % 4 == 0) {
      CancelCraftingJob(*furnace_);
    } else if (roll == 2) {
      const int n = std::min(ItemCount(kWood, false), 1 + static_cast<int>(dice() % 9));
      if (n > 0) {
        RemoveItem(kWood, n);
        DropItem(player, Item::Wood, n, {.forced = true});
      }
    } else if (roll == 3) {
      // The player walks over what lies on the ground.
      TheWorld().ForEach<parResource>([](parResource& ground) {
        ground.PickUp();
        return true;
      });
    } else if (roll == 5) {
      if (MoveOnScreen(dice() % 2 == 0 ? kWood : kCoal, dice() % 2 == 0, dice() % 3 == 0)) ++moves;
    } else if (roll == 4 && reloads < 6) {
      ++reloads;
      Reload();
    } else {
      Frames(1 + static_cast<int>(dice() % 40));
    }
    ASSERT_EQ(Total(), start) << "step " << step << ", roll " << roll;
  }
  EXPECT_GT(reloads, 0);
  EXPECT_GT(moves, 0);
}

}  // namespace
