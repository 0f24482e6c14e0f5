/*
 * Checks how scripts reach game instances through a host, here a FakeHost whose instances and
 * fields are plain data that the tests can inspect. A kind's name such as objPlayer stands for its
 * instances, a number for one instance, and self and other for those the call or a with block runs
 * as. Scripts read and write the host's own data, so each test starts from a fresh set.
 */
#include <gtest/gtest.h>

#include "engine/script/script_fixture.h"

using namespace script;
using namespace script::testing;

namespace {

class ScriptHostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Instance 100 is of kind 1, which scripts call objPlayer; 200 and 201 are of kind 2, objTree.
    host.instances[100] = {1, {{"hp", Value(10)}, {"x", Value(5)}}};
    host.instances[200] = {2, {{"hp", Value(3)}}};
    host.instances[201] = {2, {{"hp", Value(4)}}};
    vm.SetHost(&host);
  }
  // Declared before vm so that it is destroyed after it, as vm is given a pointer to it.
  FakeHost host;
  Interpreter vm;
};

}  // namespace

TEST_F(ScriptHostTest, KindsAndFieldsResolveWhenCompilingWhereTheKindIsKnown) {
  EXPECT_EQ(Outcome(vm, "return objPlayer.hp + objPlayer.x;"), "15");
  // A known kind lets the compiler turn hp and x into the field numbers 0 and 1, while self.hp
  // below is recorded as -1.
  EXPECT_EQ(host.reads, (std::vector<int>{0, 1}));
  host.reads.clear();
  EXPECT_EQ(Outcome(vm, "return self.hp;", {100, kNoInstance}), "10");
  EXPECT_EQ(host.reads, (std::vector<int>{-1}));  // by name at run time
  EXPECT_EQ(Outcome(vm, "var p = 100; p.hp -= 4; return p.hp;"), "6");
}

TEST_F(ScriptHostTest, WritingAKindsFieldWritesEveryInstance) {
  EXPECT_EQ(Outcome(vm, "objTree.hp = 0; objTree.seen = true;"), "undefined");
  EXPECT_EQ(host.instances[200].fields["hp"].Number(), 0);
  EXPECT_EQ(host.instances[201].fields["hp"].Number(), 0);
  EXPECT_TRUE(host.instances[201].fields["seen"].Truthy());
  EXPECT_EQ(host.instances[100].fields["hp"].Number(), 10);
}

TEST_F(ScriptHostTest, WithRunsAsEachInstanceAndOtherIsTheCaller) {
  // Self becomes 200 and then 201 while other stays 100, and after the block self is 100 again.
  EXPECT_EQ(Outcome(vm,
                    "var log = \"\";\n"
                    "with (objTree) { self.hp += 1; log += self + \"<\" + other + \" \"; }\n"
                    "return log + self;",
                    {100, kNoInstance}),
            "200<100 201<100 100");
  EXPECT_EQ(host.instances[200].fields["hp"].Number(), 4);
  EXPECT_EQ(Outcome(vm, "var n = 0; with (objTree) { n++; break; } return n;"), "1");
  EXPECT_EQ(Outcome(vm, "var n = 0; with (objTree) { if (self == 200) continue; n += self; } return n;"),
            "201");
  // Returning from inside the with must also restore self: f gives 200, and the caller still sees
  // 100.
  EXPECT_EQ(Outcome(vm, "function f() { with (objTree) return self; } var a = f(); return string(a) + self;",
                    {100, kNoInstance}),
            "200100");
  // An instance that does not exist makes the body run zero times and is no error.
  EXPECT_EQ(Outcome(vm, "with (12345) { error(\"no such instance\"); } return 1;"), "1");
}

TEST_F(ScriptHostTest, MissingInstancesAndFieldsAreErrors) {
  EXPECT_EQ(Outcome(vm, "return objPlayer.mana;"), "error: test.vexl:1: instance 100 has no field mana");
  host.instances.erase(100);
  EXPECT_EQ(Outcome(vm, "return objPlayer.hp;"), "error: test.vexl:1: no instance of kind 1 to read hp from");
  host.instances[200].fields["name"] = Value("oak");
  EXPECT_EQ(Outcome(vm, "var t = 200;\nt.name = [1];"),
            "error: test.vexl:2: the field name of instance 200 cannot hold a value of type array");
  EXPECT_EQ(Outcome(vm, "var a = [1]; return a.hp;"),
            "error: test.vexl:1: expected an instance or a kind, not array");
}
