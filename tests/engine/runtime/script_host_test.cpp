#include "engine/runtime/script_host.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "engine/runtime/fixture.h"
#include "engine/runtime/reflection.h"
#include "engine/script/script_fixture.h"

namespace {

class tstSmith : public Instance {
 public:
  std::vector<int> worn = {3, 7, -4};
  std::array<double, 2> heat = {0, 0};
  TILLWICK_FIELDS(tstSmith, Instance, worn, heat)
};
TILLWICK_KIND(tstSmith, {});

class WorldScriptTest : public RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    vm.SetHost(&host);
  }
  WorldScriptHost host;
  script::Interpreter vm;
};

}  // namespace

// The world hands out a copy of a listed field: an element written through the field must reach the
// instance, not the copy.
TEST_F(WorldScriptTest, AnElementOfAListedFieldIsWrittenToTheInstance) {
  Ref<tstSmith> first = Create<tstSmith>(0, 0);
  Ref<tstSmith> second = Create<tstSmith>(0, 0);
  second->worn = {10, 20, 30};
  const std::string self = std::to_string(first.Id());

  EXPECT_EQ(script::testing::Outcome(vm, "var s = " + self + "; s.worn[2] = 5; s.worn[0] += 1; s.heat[1]++;"),
            "undefined");
  EXPECT_EQ(first->worn, (std::vector<int>{4, 7, 5}));
  EXPECT_EQ(first->heat[1], 1);
  // A kind reaches each of its instances, each keeping the rest of its own list.
  EXPECT_EQ(script::testing::Outcome(vm, "tstSmith.worn[1] = -4; return tstSmith.worn[1];"), "-4");
  EXPECT_EQ(first->worn, (std::vector<int>{4, -4, 5}));
  EXPECT_EQ(second->worn, (std::vector<int>{10, -4, 30}));
  // Whole lists: as long, or longer where the list can grow.
  EXPECT_EQ(script::testing::Outcome(vm, "var s = " + self + "; s.worn = [1, 2, 3, 4]; s.heat = [8, 9];"),
            "undefined");
  EXPECT_EQ(first->worn, (std::vector<int>{1, 2, 3, 4}));
  EXPECT_EQ(first->heat[0], 8);

  // What cannot be written fails, naming the field, and changes nothing.
  const std::string id = "instance " + self;
  const std::vector<std::pair<std::string, std::string>> faults = {
      {"s.worn[4] = 1;", "index 4 is past the end of the field worn of " + id + " (4 elements)"},
      {"s.heat[2] = 1;", "index 2 is past the end of the field heat of " + id + " (2 elements)"},
      {"s.worn[0] = \"iron\";", "the field worn of " + id + " cannot hold a value of type string"},
      {"s.heat = [1, 2, 3];", "the field heat of " + id + " cannot hold a value of type array"},
      {"s.worn = [1];", "the field worn of " + id + " cannot hold a value of type array"},
      {"s.x[0] = 1;", "the field x of " + id + " is not a list"},
      {"s.forge[0] = 1;", id + " has no field forge"},
  };
  for (const auto& [code, error] : faults) {
    EXPECT_EQ(script::testing::Outcome(vm, "var s = " + self + ";\n" + code), "error: test.vexl:2: " + error)
        << code;
  }
  EXPECT_EQ(first->worn, (std::vector<int>{1, 2, 3, 4}));
  EXPECT_EQ(first->heat[0], 8);
}
