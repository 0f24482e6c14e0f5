#include "engine/runtime/queries.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/runtime/fixture.h"

namespace {

using ::testing::ElementsAre;

class tstBlock : public Instance {};
TILLWICK_KIND(tstBlock, {.solid = true});

class tstStone : public tstBlock {};
TILLWICK_KIND(tstStone, {.parent = "tstBlock", .solid = true});

// A C++ helper base shared by two kinds, which is no parent kind of theirs.
class tstCritterBase : public Instance {};
class tstMoth : public tstCritterBase {};
TILLWICK_KIND(tstMoth, {});

class tstToucher : public Instance {
 public:
  std::vector<int> touched;
  void OnCollision(Instance& other) override { touched.push_back(other.Id()); }
};
TILLWICK_KIND(tstToucher, {.collidesWith = {"tstBlock"}});

// Names no kind to collide with, and so takes its parent's.
class tstToucherChild : public tstToucher {};
TILLWICK_KIND(tstToucherChild, {.parent = "tstToucher"});

class QueriesTest : public RuntimeTest {
 protected:
  Instance& Put(KindId kind, double x, double y, int size = 16) {
    Instance* made = world().Create(kind, x, y);
    made->SetSprite(SquareSprite("sprSquare" + std::to_string(size), size));
    return *made;
  }
  std::vector<Instance*> AtPoint(double x, double y, KindId filter) {
    std::vector<Instance*> found;
    CollisionPointList(x, y, filter, true, nullptr, found);
    return found;
  }
};

TEST_F(QueriesTest, KindFiltersTakeDescendantsAndResultsComeInCreationOrder) {
  Instance& stone = Put(KindOf<tstStone>(), 0, 0);
  Instance& block = Put(KindOf<tstBlock>(), 8, 8);
  Instance& moth = Put(KindOf<tstMoth>(), 4, 4);
  EXPECT_THAT(AtPoint(10, 10, KindOf<tstBlock>()), ElementsAre(&stone, &block));
  EXPECT_THAT(AtPoint(10, 10, KindOf<tstStone>()), ElementsAre(&stone));
  EXPECT_THAT(AtPoint(10, 10, kAnyKind), ElementsAre(&stone, &block, &moth));
  EXPECT_EQ(InstancePosition(10, 10, KindOf<tstMoth>()), &moth);
  // Parentage is data: the helper base is no kind, and the stone descends from the block only.
  EXPECT_FALSE(KindOf<tstCritterBase>());
  EXPECT_TRUE(DescendsFrom(KindOf<tstStone>(), KindOf<tstBlock>()));
  EXPECT_FALSE(DescendsFrom(KindOf<tstBlock>(), KindOf<tstBlock>()));
  EXPECT_TRUE(DirectParentIs(KindOf<tstStone>(), KindOf<tstBlock>()));
  EXPECT_FALSE(KindParent(KindOf<tstMoth>()));
  // Ordered lists go by distance from the point instead.
  std::vector<Instance*> ordered;
  CollisionCircleList(23, 23, 30, kAnyKind, true, nullptr, ordered, true);
  EXPECT_THAT(ordered, ElementsAre(&block, &moth, &stone));
}

TEST_F(QueriesTest, PlaceQueriesPutTheCallersMaskElsewhere) {
  Instance& mover = Put(KindOf<tstMoth>(), 0, 0);
  Instance& wall = Put(KindOf<tstBlock>(), 32, 0);
  Put(KindOf<tstMoth>(), 0, 32);
  // Edges are inclusive: at x = 16 the mover covers 16..31 and misses the wall.
  EXPECT_FALSE(PlaceMeeting(mover, 16, 0, KindOf<tstBlock>()));
  EXPECT_TRUE(PlaceMeeting(mover, 17, 0, KindOf<tstBlock>()));
  EXPECT_EQ(InstancePlace(mover, 17, 0, kAnyKind), &wall);
  // Only solids make a place unfree; any instance makes it not empty.
  EXPECT_TRUE(PlaceFree(mover, 0, 20));
  EXPECT_FALSE(PlaceEmpty(mover, 0, 20));
  EXPECT_TRUE(PlaceEmpty(mover, 0, 20, KindOf<tstBlock>()));
  // The caller never meets itself.
  EXPECT_TRUE(PlaceEmpty(mover, 0, 0));
  MoveContactSolid(mover, 0, 100);
  EXPECT_DOUBLE_EQ(mover.x, 16);
  EXPECT_DOUBLE_EQ(DistanceToInstance(mover, wall), 1);
  // Nothing in the way of a far move: it goes a bounded way at most, rather than holding the frame.
  Instance& roamer = Put(KindOf<tstMoth>(), 0, -200);
  MoveContactSolid(roamer, 90, 1e308);
  MoveOutsideSolid(roamer, 90, 1e308);
  EXPECT_DOUBLE_EQ(roamer.y, -200 - 65536);
  // A moved instance is found where it went, at once.
  wall.x = 100;
  EXPECT_TRUE(PlaceFree(mover, 17, 0));
  EXPECT_EQ(CollisionRectangle(100, 0, 101, 1, kAnyKind, false, nullptr), &wall);
}

TEST_F(QueriesTest, DeactivatedAndDestroyedInstancesAreInvisibleToQueries) {
  Instance& sleeper = Put(KindOf<tstBlock>(), 0, 0);
  Instance& awake = Put(KindOf<tstBlock>(), 200, 0);
  world().Deactivate(sleeper);
  EXPECT_TRUE(AtPoint(4, 4, kAnyKind).empty());
  EXPECT_EQ(InstanceNearest(0, 0, KindOf<tstBlock>()), &awake);
  world().Activate(sleeper);
  EXPECT_THAT(AtPoint(4, 4, kAnyKind), ElementsAre(&sleeper));
  // Regions: deactivate what lies outside a view, then wake what is inside another.
  world().DeactivateRegion(-10, -10, 50, 50, false);
  EXPECT_FALSE(awake.Active());
  EXPECT_TRUE(sleeper.Active());
  world().ActivateRegion(190, -10, 50, 50, true);
  EXPECT_TRUE(awake.Active());
  world().DeactivateKind(KindOf<tstBlock>(), &awake);
  EXPECT_FALSE(sleeper.Active());
  EXPECT_EQ(world().Count(KindOf<tstBlock>()), 1);
  world().ActivateAll();
  DestroyInstance(sleeper);
  EXPECT_TRUE(AtPoint(4, 4, kAnyKind).empty());
}

// Waking goes back into the grid only at the next query; what happens to the instance meanwhile must
// still show there.
TEST_F(QueriesTest, AWokenInstanceIsFoundWhereItIsAtTheNextQuery) {
  Instance& sleeper = Put(KindOf<tstBlock>(), 0, 0);
  world().Deactivate(sleeper);
  // Woken and put to sleep again before any query: nothing finds it.
  world().Activate(sleeper);
  world().Deactivate(sleeper);
  EXPECT_TRUE(AtPoint(4, 4, kAnyKind).empty());
  // Woken, then moved before the query: found where it went, not where it slept.
  world().Activate(sleeper);
  sleeper.x = 100;
  EXPECT_TRUE(AtPoint(4, 4, kAnyKind).empty());
  EXPECT_THAT(AtPoint(104, 4, kAnyKind), ElementsAre(&sleeper));
  // Asleep again after it was found, then woken and destroyed before a query.
  world().Deactivate(sleeper);
  EXPECT_TRUE(AtPoint(104, 4, kAnyKind).empty());
  world().Activate(sleeper);
  DestroyInstance(sleeper);
  EXPECT_TRUE(AtPoint(104, 4, kAnyKind).empty());
  // A woken instance meets others in the frame's collision events as well.
  Instance& toucher = Put(KindOf<tstToucher>(), 200, 200);
  Instance& stone = Put(KindOf<tstStone>(), 205, 205);
  world().Deactivate(stone);
  world().Activate(stone);
  world().RunFrame();
  EXPECT_THAT(static_cast<tstToucher&>(toucher).touched, ElementsAre(stone.Id()));
}

TEST_F(QueriesTest, CollisionEventsRunBetweenTheNamedKinds) {
  Instance& toucher = Put(KindOf<tstToucher>(), 0, 0);
  Instance& stone = Put(KindOf<tstStone>(), 10, 10);
  Put(KindOf<tstMoth>(), 5, 5);
  Put(KindOf<tstBlock>(), 50, 50);
  world().RunFrame();
  EXPECT_THAT(static_cast<tstToucher&>(toucher).touched, ElementsAre(stone.Id()));
  world().Deactivate(stone);
  world().RunFrame();
  EXPECT_EQ(static_cast<tstToucher&>(toucher).touched.size(), 1u);
}

TEST_F(QueriesTest, AChildCollidesWithWhatItsParentCollidesWith) {
  Instance& child = Put(KindOf<tstToucherChild>(), 100, 100);
  Instance& block = Put(KindOf<tstBlock>(), 110, 110);
  world().RunFrame();
  EXPECT_THAT(static_cast<tstToucher&>(child).touched, ElementsAre(block.Id()));
}

TEST_F(QueriesTest, ShapesAndMovementHelpers) {
  Instance& block = Put(KindOf<tstBlock>(), 10, 10);
  EXPECT_EQ(CollisionLine(0, 0, 30, 30, kAnyKind, true, nullptr), &block);
  EXPECT_EQ(CollisionLine(0, 30, 5, 30, kAnyKind, true, nullptr), nullptr);
  EXPECT_EQ(CollisionEllipse(0, 0, 12, 12, kAnyKind, true, nullptr), &block);
  EXPECT_EQ(CollisionCircle(0, 0, 5, kAnyKind, true, nullptr), nullptr);
  EXPECT_EQ(CollisionPoint(10, 10, kAnyKind, true, &block), nullptr);
  EXPECT_DOUBLE_EQ(DistanceToPoint(block, 30, 10), 5);

  Instance& ball = Put(KindOf<tstMoth>(), 40, 10);
  ball.SetHspeed(-4);
  ball.SetVspeed(0);
  ball.x = 27;
  MoveBounceSolid(ball);
  EXPECT_DOUBLE_EQ(ball.Hspeed(), 4);
  MoveSnap(ball, 16, 16);
  EXPECT_TRUE(PlaceSnapped(ball, 16, 16));
  EXPECT_DOUBLE_EQ(ball.x, 32);
  MoveTowardsPoint(ball, 32, 0, 3);
  EXPECT_DOUBLE_EQ(ball.Direction(), 90);
  world().SetRoomSize(100, 100);
  ball.x = -20;
  MoveWrap(ball, true, false, 10);
  EXPECT_DOUBLE_EQ(ball.x, 100);
}

}  // namespace

namespace {

TEST_F(RuntimeTest, TypedWalksVisitTheKindAndItsDescendantsInCreationOrder) {
  Ref<tstBlock> block = Create<tstBlock>(0, 0);
  Create<tstMoth>(0, 0);
  Ref<tstStone> stone = Create<tstStone>(0, 0);
  Ref<tstBlock> later = Create<tstBlock>(0, 0);
  std::vector<int> seen;
  world().ForEach<tstBlock>([&](tstBlock& each) {
    seen.push_back(each.Id());
    return each.Id() != stone.Id();
  });
  // The walk stopped after the stone when asked to.
  EXPECT_THAT(seen, ElementsAre(block.Id(), stone.Id()));
  EXPECT_EQ(world().Count(KindOf<tstBlock>()), 3);
  EXPECT_EQ(world().Count(kAnyKind), 4);
  EXPECT_EQ(world().Nth(KindOf<tstBlock>(), 2), later.Get());
  EXPECT_EQ(Cast<tstStone>(world().Nth(KindOf<tstBlock>(), 1)), stone.Get());
  EXPECT_EQ(Cast<tstStone>(later.Get()), nullptr);
}

}  // namespace
