#include <gtest/gtest.h>

#include <memory>
#include <string_view>

#include "crafting/machines/objLighthouse.h"
#include "engine/runtime/kind.h"
#include "inventory/stores/objVault.h"
#include "objects/game_object.h"
#include "objects/objects_fixture.h"
#include "objects/placed/parObject.h"
#include "objects/placed/parResource.h"
#include "objects/placed/parStructure.h"

namespace {

class tstCask : public parObject {};
TILLWICK_KIND(tstCask, {.parent = "parObject"});

struct Parentage {
  std::string_view kind;
  std::string_view parent;
};

// The whole tree of parent kinds. The player hangs below parAlly, livestock below parCritter; rules test
// the direct parent, so each line here matters.
constexpr Parentage kTree[] = {
    {"parZOZavObject", ""},          {"parSolid", "parZOZavObject"},
    {"parObject", "parSolid"},       {"parSpecialObject", "parObject"},
    {"parNatural", "parObject"},     {"parStructure", "parObject"},
    {"parHerb", "parZOZavObject"},   {"parResource", "parZOZavObject"},
    {"parEntity", "parZOZavObject"}, {"parAlly", "parEntity"},
    {"parNPC", "parEntity"},         {"parFamiliar", "parEntity"},
    {"parPathfind", "parEntity"},    {"parEnemy", "parPathfind"},
    {"parCritter", "parPathfind"},
};

TEST(ParentTree, EveryParentKindHasItsDirectParent) {
  for (const Parentage& row : kTree) {
    SCOPED_TRACE(row.kind);
    const KindId kind = FindKind(row.kind);
    ASSERT_TRUE(kind);
    EXPECT_EQ(KindName(KindParent(kind)), row.parent);
  }
}

TEST(ParentTree, ExactlyDescendsAndDirectParentAreDifferentQuestions) {
  const KindId special = FindKind("parSpecialObject");
  const KindId object = FindKind("parObject");
  const KindId solid = FindKind("parSolid");
  const KindId enemy = FindKind("parEnemy");
  const KindId entity = FindKind("parEntity");

  EXPECT_TRUE(IsExactly(special, special));
  EXPECT_FALSE(IsExactly(special, object));
  EXPECT_TRUE(DescendsFrom(special, solid));
  EXPECT_FALSE(DescendsFrom(special, special));
  EXPECT_TRUE(DirectParentIs(special, object));
  EXPECT_FALSE(DirectParentIs(special, solid));
  // An enemy is a creature two steps down, never a solid.
  EXPECT_TRUE(DescendsFrom(enemy, entity));
  EXPECT_FALSE(DirectParentIs(enemy, entity));
  EXPECT_FALSE(DescendsFrom(enemy, solid));
  // The shared C++ base of all of them is no kind at all.
  EXPECT_FALSE(KindOf<GameObject>());
}

// The walks for vaults, structures, ground items and lighthouses go through their kinds' lists, which
// only holds when every class deriving from one of them is registered below its kind.
TEST(ParentTree, EveryClassOfAWalkedKindIsRegisteredBelowIt) {
  const auto below = [](const KindInfo& info, const Instance& made, auto* typed, KindId kind) {
    if (dynamic_cast<decltype(typed)>(&made)) {
      EXPECT_TRUE(IsKindOrChild(info.id, kind)) << info.name;
    }
  };
  int made = 0;
  for (const KindInfo& info : Kinds()) {
    if (!info.make) continue;
    const std::unique_ptr<Instance> instance = info.make();
    below(info, *instance, static_cast<const parStructure*>(nullptr), KindOf<parStructure>());
    below(info, *instance, static_cast<const parResource*>(nullptr), KindOf<parResource>());
    below(info, *instance, static_cast<const objVault*>(nullptr), KindOf<objVault>());
    below(info, *instance, static_cast<const objLighthouse*>(nullptr), KindOf<objLighthouse>());
    ++made;
  }
  EXPECT_GT(made, 100);
}

TEST_F(ObjectsTest, ModsAndTheDriveToolReachTheSharedFieldsByName) {
  tstCask& cask = Place<tstCask>(0, 0);
  ASSERT_TRUE(FindField(cask, "hp").SetReal(4));
  EXPECT_DOUBLE_EQ(cask.hp, 4);
  EXPECT_EQ(FindField(cask, "canAttack").GetBool(), true);
  // The drawn squash is the game's own field; the mask keeps its scale.
  ASSERT_TRUE(FindField(cask, "xscale").SetReal(3));
  EXPECT_DOUBLE_EQ(cask.xscale, 3);
  EXPECT_DOUBLE_EQ(static_cast<Instance&>(cask).xscale, 1);
}

// A host's world was numbered before it began to host, so its counter never goes back; what a client
// makes itself is numbered in a range of its own, which restarts with each session.
TEST_F(ObjectsTest, NetworkIdsOfHostAndClientNeverMeet) {
  const std::uint32_t first = Place<tstCask>(0, 0).zozav_uuid;
  EXPECT_GE(first, 1001u);
  resetZOZavUUIDIndexer();
  EXPECT_EQ(Place<tstCask>(16, 0).zozav_uuid, first + 1) << "a new session renumbers nothing the host holds";
  SetNetRole(NetRole::Client);
  const std::uint32_t own = Place<tstCask>(32, 0).zozav_uuid;
  EXPECT_GE(own, 0x80000000u + 1001u);
  resetZOZavUUIDIndexer();
  EXPECT_EQ(Place<tstCask>(48, 0).zozav_uuid, 0x80000000u + 1001u);
  SetNetRole(NetRole::NotConnected);
}

}  // namespace
