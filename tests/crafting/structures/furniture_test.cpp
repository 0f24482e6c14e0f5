/*
 * Creates furniture in a sprited test world and checks what it drops, how long its lights last and
 * which picture a flower pot shows. Pieces come from Make and are destroyed through
 * DestroyInstance, after which the fixture's drops_ holds what they gave back. No frame is run, so
 * the values checked are those set at creation.
 */
#include "crafting/structures/furniture.h"

#include <gtest/gtest.h>

#include "../crafting_fixture.h"
#include "app/game_host.h"
#include "engine/graphics/sprite.h"
#include "engine/runtime/world.h"
#include "world/game_world.h"

namespace {

class FurnitureTest : public SpritedCraftingTest {
 protected:
  void SetUp() override {
    SpritedCraftingTest::SetUp();
    // Brick and coal are the brazier's ingredients and must be registered before its price can be
    // given back. The base SetUp runs first.
    for (Item item : {Item::Brick, Item::Coal}) AddItem(item, 1, {}, {});
  }
  template <class T>
  T& Make(double x = 200, double y = 200) {
    // The reference is good only while the instance lives; the caller doesn't own it.
    return *Create<T>(x, y).Get();
  }
};

TEST_F(FurnitureTest, APlacedPieceGivesItsItemBackAndTheBuiltBrazierItsPrice) {
  struct Case {
    std::function<Instance&()> make;
    std::vector<Drop> drops;
  };
  const Case cases[] = {
      {[&]() -> Instance& { return Make<objBench>(); }, {{Item::Bench, 1, false}}},
      {[&]() -> Instance& { return Make<objThrone>(); }, {{Item::Throne, 1, false}}},
      {[&]() -> Instance& { return Make<objFairyStatue>(); }, {{Item::FairyStatue, 1, false}}},
      {[&]() -> Instance& { return Make<objBeetStatue>(); }, {{Item::BeetStatue, 1, false}}},
      {[&]() -> Instance& { return Make<objFlowerPot>(); }, {{Item::FlowerPot, 1, false}}},
      {[&]() -> Instance& { return Make<objTorch>(); }, {{Item::Torch, 1, false}}},
      {[&]() -> Instance& { return Make<objBrazier>(); }, {{Item::Brick, 2, false}, {Item::Coal, 2, false}}},
  };
  for (const Case& c : cases) {
    // Drops pile up in drops_, so without this a case would also see those of the pieces before
    // it.
    drops_.clear();
    Instance& made = c.make();
    // The name is copied while the piece still exists, for use in the message after its
    // destruction.
    const std::string name(made.KindName());
    DestroyInstance(made);
    EXPECT_EQ(drops_, c.drops) << name;
  }
}

TEST_F(FurnitureTest, LightsLastSoManyBlowsOfTheDamageThePlayerHadWhenPlacingThem) {
  const double damage = PlayerDamage();
  ASSERT_GT(damage, 0);
  for (bool architecture : {false, true}) {
    Learn(architecture ? std::initializer_list<Skill>{Skill::Architecture} : std::initializer_list<Skill>{});
    // A factor on hit points: a torch takes 3 blows of the player's damage without Architecture
    // and 6 with it, a brazier 5 and 10.
    const double twice = architecture ? 2 : 1;
    objTorch& torch = Make<objTorch>();
    objBrazier& brazier = Make<objBrazier>(240, 200);
    EXPECT_EQ(torch.hpMax, 3 * damage * twice);
    EXPECT_EQ(brazier.hpMax, 5 * damage * twice);
    EXPECT_EQ(torch.hp, torch.hpMax);
    EXPECT_EQ(torch.lightRadius, 0.5);
    EXPECT_EQ(brazier.lightRadius, 0.7);
    EXPECT_TRUE(torch.crafted) << "Autorepair mends what the player made";
  }
}

TEST_F(FurnitureTest, AFlowerPotKeepsOneStillBloom) {
  bool seen[4] = {};
  for (int i = 0; i < 40; ++i) {
    // Two rows of twenty, one pot to a 16-pixel cell: pot 19 stands at (312, 400) and pot 20 at
    // (8, 416). If the four pictures come up evenly, forty pots miss one about once in 25,000
    // runs.
    objFlowerPot& pot = Make<objFlowerPot>(16.0 * (i % 20) + 8, 400 + 16.0 * (i / 20));
    // The range is asserted because imageIndex is used below as an index into seen.
    ASSERT_GE(pot.imageIndex, 0);
    ASSERT_LT(pot.imageIndex, 4);
    EXPECT_EQ(pot.imageSpeed, 0);
    seen[static_cast<int>(pot.imageIndex)] = true;
  }
  EXPECT_TRUE(seen[0] && seen[1] && seen[2] && seen[3]);
}

}  // namespace
