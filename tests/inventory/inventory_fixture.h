/*
 * Builds the world that the inventory tests share: a player with a bag, a vault and a chest kind,
 * and a small item table. SetUp empties the global lists, fills the table, assigns the use scripts
 * from it, then places the player and starts recording mod events as text. Tests reach the bag
 * through held() or the helpers built on it. TearDown withdraws the listener and the table, since
 * both belong to the fixture.
 */
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "content/content_registry.h"
#include "content/item_table.h"
#include "core/game_options.h"
#include "inventory/droids.h"
#include "inventory/food.h"
#include "inventory/holdings.h"
#include "inventory/new_items.h"
#include "inventory/reward_queue.h"
#include "inventory/storage.h"
#include "inventory/toolbar.h"
#include "mods/mod_events.h"
#include "objects/creatures/parEntity.h"
#include "objects/objects_fixture.h"
#include "objects/placed/parObject.h"
#include "objects/placed/parResource.h"

// A player that carries items, with the skills, buffs and worn gear a test gives it.
class tstCarrier : public parEntity, public ItemCarrier {
 public:
  // The player's own fields that the inventory reaches through Carried.
  CarriedItems items;
  int inventorySize = kInventoryStartSize;
  double coins = 0;
  double coinGain = 1;
  std::vector<int> toolbar;
  int toolSelected = 0;
  double energy = 100;
  double energyMax = 100;
  double eat = -1;
  std::map<int, int> worn;
  std::set<int> buffsRunning;
  std::vector<int> announced;
  int toolSwitches = 0;

  // Callers change the player through the result: Fill writes through a temporary Holdings and the
  // bag keeps the change. The values are matched by position, so their order must follow that of
  // Holdings.
  Holdings Carried() override {
    return {items.inventory,     inventorySize, coins,  coinGain,  toolbar, items.toolbarGearWhitelist,
            items.toolbarLocked, toolSelected,  energy, energyMax, eat};
  }
  int WornGear(int category) const override {
    // A category with nothing worn answers kNoItem. Looking it up with operator[] would insert an
    // entry, which a const method cannot do.
    auto found = worn.find(category);
    return found == worn.end() ? kNoItem : found->second;
  }
  bool HasBuff(int buff) const override { return buffsRunning.contains(buff); }
  void AnnounceBuff(int buff) override { announced.push_back(buff); }
  void OnToolSwitch() override { ++toolSwitches; }
  void Wear(int category, int item) override { worn[category] = item; }
  void OpenSpiritOrbScreen() override { ++orbScreens; }
  int orbScreens = 0;
};

// Storage that reports itself as a vault; the chest below differs just in keeping the inherited
// answer.
class tstVault : public parObject, public StorageOwner {
 public:
  bool IsVault() const override { return true; }
};

class tstChest : public parObject, public StorageOwner {};

// A world with a player at (400, 400), a camera over the whole room and a small item table: stone,
// wood, coal and the foods, potions and tools the tests use, with their standard values.
class InventoryTest : public ObjectsTest {
 protected:
  void SetUp() override {
    ObjectsTest::SetUp();
    SetGameContent(&content);
    // These lists are global and outlive a test, so entries left by an earlier one would upset the
    // counts of the next.
    ToolbarWhitelist().clear();
    RewardQueue().clear();
    FollowingDroids().clear();
    AssignedDroids() = 0;
    ResourceCache().clear();
    NewItems().clear();
    GameOptions().toastNotifications = ToastMode::Yes;
    GameOptions().inputMethod = InputMethod::KeyboardMouse;
    // Positions beyond 1000 on either axis are off screen, which tests of distant drops rely on.
    world().GetCamera() = {.x = 0, .y = 0, .width = 1000, .height = 1000};

    for (Item item :
         {Item::Wood, Item::Stone, Item::Coal, Item::Coin, Item::Droid, Item::Bottle, Item::Bomb}) {
      Define(item);
    }
    Define(Item::Berry).energy = 5;
    Define(Item::Pizza) = {.healing = 3, .energy = 110};
    Define(Item::BottledMilk) = {.healing = 1, .energy = 30};
    Define(Item::HealingPotion) = {.healing = 4, .energy = 230};
    Define(Item::Thunderbolt).subType = ItemSubType::Potion;
    Define(Item::GreedyMixture).subType = ItemSubType::Potion;
    Define(Item::BottledFairy) = {.healing = 3, .energy = 90};
    Define(Item::SpiritOrb);
    Define(Item::Ruby).value = 50;
    Define(Item::SageScroll).subType = ItemSubType::Scroll;
    Define(Item::SeedBeet).subType = ItemSubType::Seed;
    Define(Item::StoneFloor).subType = ItemSubType::Tile;
    for (Item gear : {Item::BasicPickaxe, Item::NecroRod}) {
      ItemRecord& record = Define(gear);
      record.type = ItemType::Gear;
      record.gearCategory = gear == Item::BasicPickaxe ? ToId(Gear::Pickaxe) : ToId(Gear::NecroRod);
    }
    RegisterConsumableUses();
    // Scripts are assigned from the records as they stand now. A test that changes an item's type
    // later has to call this again.
    AssignUseScripts(content);

    player = &Place<tstCarrier>(400, 400);
    player->hp = player->hpMax = 10;
    Players().push_back(Ref<parEntity>(player));
    SetModEventListener([this](std::string_view name, const std::vector<ModEventValue>& values) {
      // An event without values is stored as its bare name. Otherwise the first value follows, cut
      // to a whole number: 3.7 under the name "sold" is stored as "sold 3". An array shows its
      // first number, so it must hold at least one.
      if (values.empty()) return events.push_back(std::string(name));
      const ModEventValue& first = values[0];
      const double shown = first.type == ModEventValue::Type::Array ? first.numbers.front() : first.value;
      events.push_back(std::string(name) + " " + std::to_string(int(shown)));
    });
  }
  void TearDown() override {
    // The listener captures this fixture, so it has to go before the fixture does; a later event
    // would otherwise write to a destroyed list.
    SetModEventListener({});
    SetGameContent(nullptr);
    ObjectsTest::TearDown();
  }

  // Stores a record that has just its id and a test sprite, then returns the stored one, so that a
  // caller's edits reach the registry and not the local copy.
  ItemRecord& Define(Item item) {
    ItemRecord record;
    record.index = ToId(item);
    record.sprite = SquareSprite("sprTestItem", 8);
    StoreRecord(content.items, record);
    return *ItemEdit(content, ToId(item));
  }
  Holdings held() { return player->Carried(); }
  // The grid's usable slots as (item, count) pairs, empty ones included.
  std::vector<InventorySlot> Grid() {
    return {held().inventory.begin(), held().inventory.begin() + held().inventorySize};
  }
  // Writes from slot 0 on and leaves the slots after the given ones as they were. The list must
  // not be longer than the inventory.
  void Fill(std::vector<InventorySlot> slots) {
    for (std::size_t i = 0; i < slots.size(); ++i) held().inventory[i] = slots[i];
  }
  // The limit is separate from the contents: two slots given with the default limit of 6 leave
  // room for four more stacks.
  tstVault& AddVault(std::vector<StorageSlot> slots, int maxSlots = 6) {
    tstVault& vault = Place<tstVault>(100, 100);
    vault.maxSlots = maxSlots;
    for (std::size_t i = 0; i < slots.size(); ++i) vault.slot[i] = slots[i];
    return vault;
  }
  // The ground items of one item that are still lying there, by stack.
  std::vector<int> Ground(Item item) {
    std::vector<int> stacks;
    world().ForEach<parResource>([&](parResource& ground) {
      // A picked-up item stays in the world while it fades out, so those marked kill have to be
      // left out.
      if (ground.item == item && !ground.kill) stacks.push_back(ground.stack);
    });
    return stacks;
  }
  void RunFrames(int frames) {
    for (int i = 0; i < frames; ++i) world().RunFrame();
  }

  ContentRegistry content;
  tstCarrier* player = nullptr;
  std::vector<std::string> events;
};
