#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/runtime/world.h"
#include "objects/creatures/parAlly.h"
#include "objects/objects_fixture.h"
#include "objects/placed/parNatural.h"
#include "ui/effects/objZap.h"

namespace {

class tstZapCaster : public parAlly {};
TILLWICK_KIND(tstZapCaster, {.parent = "parAlly"});

class tstZapRock : public parNatural {
 public:
  void OnCreate() override {
    parNatural::OnCreate();
    hp = hpMax = 1000;
  }
};
TILLWICK_KIND(tstZapRock, {.parent = "parNatural"});

// Two rocks side by side, a third far off, and the player whose blow a bolt takes a third of.
class ZapTest : public ObjectsTest {
 protected:
  void SetUp() override {
    ObjectsTest::SetUp();
    caster = &Place<tstZapCaster>(60, 100);
    caster->dmg = 4;
    Players().push_back(Ref<parEntity>(caster));
    first = &Place<tstZapRock>(100, 100);
    beside = &Place<tstZapRock>(130, 100);
    far = &Place<tstZapRock>(400, 400);
  }
  int Zaps() { return world().Count(KindOf<objZap>()); }
  void RunFrames(int frames) {
    for (int i = 0; i < frames; ++i) world().RunFrame();
  }
  // Until the last bolt of every chain has faded.
  void Settle() {
    for (int i = 0; i < 2000 && Zaps() > 0; ++i) world().RunFrame();
  }

  tstZapCaster* caster = nullptr;
  tstZapRock* first = nullptr;
  tstZapRock* beside = nullptr;
  tstZapRock* far = nullptr;
};

// A puzzle's receptor beside the struck rock is never leapt to: it would be struck to pieces.
TEST_F(ZapTest, ABoltLeapsFromItsTargetToTheThingBesideIt) {
  auto* receptor = dynamic_cast<GameObject*>(world().Create(FindKind("objReceptor"), 100, 130, 0));
  ASSERT_TRUE(receptor);
  const double whole = receptor->hp;
  // A leap is a chance of 5 in 100 in each of the bolt's last six steps: over 60 bolts one comes.
  for (int bolt = 0; bolt < 60 && beside->hp == 1000; ++bolt) {
    ZapAt(*caster, *first);
    Settle();
  }
  EXPECT_LT(beside->hp, 1000) << "struck only by a bolt that leapt from its neighbour";
  EXPECT_EQ(receptor->hp, whole);
  EXPECT_EQ(far->hp, 1000) << "beyond 48 pixels nothing leaps";
  EXPECT_EQ(std::fmod(1000 - first->hp, 2), 0) << "each blow is a third of 4, rounded up";
  EXPECT_EQ(caster->dmg, 4);
}

TEST_F(ZapTest, NoBoltLeapsWhileEightAreAbout) {
  int most = 0;
  for (int round = 0; round < 20; ++round) {
    for (int i = 0; i < 8; ++i) ZapAt(*caster, *first);
    while (Zaps() > 0 && most <= 8) {
      RunFrames(1);
      most = std::max(most, Zaps());
    }
  }
  EXPECT_LE(most, 8);
  EXPECT_LE(first->hp, 1000 - 20 * 8 * 2);
}

// A rock charged by a watcher's beam throws bolts at itself and its neighbour, never at the far one.
TEST_F(ZapTest, AnElectrifiedObjectStrikesWhatStandsNear) {
  first->hitByWatcher = 200;
  RunFrames(120);
  EXPECT_LT(first->hp + beside->hp, 2000);
  EXPECT_EQ(far->hp, 1000);
  first->hitByWatcher = 0;
  RunFrames(1);
  Settle();
  const double after = first->hp + beside->hp;
  RunFrames(120);
  EXPECT_EQ(first->hp + beside->hp, after) << "uncharged, it throws no more";
}

}  // namespace
