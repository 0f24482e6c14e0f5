/*
 * Checks that fields listed with TILLWICK_FIELDS can be found, read and written by name, on
 * instances through FindField and on global structs through FindGlobal. A lookup gives a slot onto
 * the live member, so the tests write through the slot and read the member, or the reverse.
 * Unknown names and refused writes come back as false. Variables added to an instance at run time
 * answer to the same lookup, after the listed fields.
 */
#include "engine/runtime/reflection.h"

#include <gtest/gtest.h>

#include "engine/runtime/fixture.h"

namespace {

enum class Mood { Calm, Angry };

class tstCreature : public Instance {
 public:
  double hp = 10;
  int level = 1;
  TILLWICK_FIELDS(tstCreature, Instance, hp, level)
};
TILLWICK_KIND(tstCreature, {});

class tstHero : public tstCreature {
 public:
  bool sleeping = false;
  std::string name = "Ada";
  Mood mood = Mood::Calm;
  Ref<tstCreature> pet;
  std::array<int, 2> crafting = {-4, 0};
  std::vector<double> prompt = {0, 0, 0};
  // Naming tstCreature as the base makes hp and level reachable on a hero without listing them
  // again.
  TILLWICK_FIELDS(tstHero, tstCreature, sleeping, name, mood, pet, crafting, prompt)
};
// The parent kind is given by name, apart from the C++ base class.
TILLWICK_KIND(tstHero, {.parent = "tstCreature"});

struct tstWeather {
  double rain = 0.25;
  int storms = 2;
  // NoFields ends the chain for a struct with no listed base.
  TILLWICK_FIELDS(tstWeather, NoFields, rain, storms)
};
tstWeather gWeather;
TILLWICK_GLOBALS(tstWeather, gWeather);

TEST_F(RuntimeTest, FieldsAreReadAndWrittenByNameWithTheirTypes) {
  Ref<tstHero> hero = Create<tstHero>(4, 5);
  Ref<tstCreature> cat = Create<tstCreature>(0, 0);
  Ref<tstHero> other = Create<tstHero>(0, 0);

  // Own fields, a parent class's fields and the built-in ones.
  EXPECT_EQ(FindField(*hero, "name").GetText(), "Ada");
  EXPECT_EQ(FindField(*hero, "hp").GetReal(), 10);
  EXPECT_EQ(FindField(*hero, "level").GetInt(), 1);
  EXPECT_EQ(FindField(*hero, "x").GetReal(), 4);
  EXPECT_EQ(FindField(*hero, "sleeping").GetBool(), false);
  EXPECT_FALSE(FindField(*hero, "nothing"));
  EXPECT_EQ(FindField(*hero, "id").GetInt(), hero.Id());
  // The id can be read but not written.
  EXPECT_FALSE(FindField(*hero, "id").SetInt(5));

  EXPECT_TRUE(FindField(*hero, "hp").SetReal(2.5));
  EXPECT_TRUE(FindField(*hero, "level").SetInt(7));
  EXPECT_TRUE(FindField(*hero, "name").SetText("Bo"));
  // Enums are written by their number; 1 is Angry.
  EXPECT_TRUE(FindField(*hero, "mood").SetNumber(1));
  EXPECT_TRUE(FindField(*hero, "sleeping").SetBool(true));
  EXPECT_EQ(hero->hp, 2.5);
  EXPECT_EQ(hero->level, 7);
  EXPECT_EQ(hero->name, "Bo");
  EXPECT_EQ(hero->mood, Mood::Angry);
  EXPECT_TRUE(hero->sleeping);

  // Wrong types change nothing.
  EXPECT_FALSE(FindField(*hero, "name").SetNumber(3));
  EXPECT_FALSE(FindField(*hero, "hp").SetText("a lot"));
  EXPECT_FALSE(FindField(*hero, "name").GetReal());
  EXPECT_EQ(hero->name, "Bo");

  // References take ids of the right kind only; the hero is a creature, the plain creature no hero.
  EXPECT_TRUE(FindField(*hero, "pet").SetId(cat.Id()));
  EXPECT_EQ(hero->pet.Get(), cat.Get());
  EXPECT_TRUE(FindField(*hero, "pet").SetId(other.Id()));
  // A refused id keeps the old reference, as the next line shows, whereas -4 is accepted and
  // empties it.
  EXPECT_FALSE(FindField(*hero, "pet").SetId(999999));
  EXPECT_EQ(FindField(*hero, "pet").GetId(), other.Id());
  EXPECT_TRUE(FindField(*hero, "pet").SetId(-4));
  EXPECT_FALSE(hero->pet);

  // Lists of numbers go by element, inside their length only.
  const FieldSlot crafting = FindField(*hero, "crafting");
  EXPECT_EQ(crafting.Length(), 2);
  EXPECT_EQ(crafting.GetElement(0), -4);
  EXPECT_TRUE(crafting.SetElement(1, 12.7));
  // The elements are ints, so 12.7 loses its fraction.
  EXPECT_EQ(hero->crafting[1], 12);
  // Index 2 is one past the end; a write there is refused and does not grow the list.
  EXPECT_FALSE(crafting.SetElement(2, 1));
  EXPECT_FALSE(crafting.GetElement(-1));
  EXPECT_FALSE(crafting.SetNumber(3));
  EXPECT_TRUE(FindField(*hero, "prompt").SetElement(2, 0.5));
  EXPECT_EQ(hero->prompt[2], 0.5);
  // A field that is not a list has length 0.
  EXPECT_EQ(FindField(*hero, "hp").Length(), 0);

  // Built-in motion stays consistent through reflection as well.
  EXPECT_TRUE(FindField(*hero, "hspeed").SetNumber(3));
  // The write must go through the motion code: a bare store into hspeed would leave the overall
  // speed behind.
  EXPECT_EQ(hero->Speed(), 3);
  EXPECT_TRUE(FindField(*hero, "x").SetNumber(40));
  EXPECT_EQ(hero->x, 40);
}

TEST_F(RuntimeTest, ModVariablesLiveBesideTheListedFields) {
  Ref<tstCreature> creature = Create<tstCreature>(0, 0);
  EXPECT_FALSE(FindField(*creature, "glow"));
  creature->SetExtraNumber("glow", 0.5);
  creature->SetExtraText("owner", "modA");
  EXPECT_EQ(FindField(*creature, "glow").GetReal(), 0.5);
  EXPECT_EQ(FindField(*creature, "owner").GetText(), "modA");
  EXPECT_EQ(FindField(*creature, "owner").Name(), "owner");
  EXPECT_TRUE(FindField(*creature, "glow").SetNumber(2));
  // Writing through the slot changes the instance's stored variable, not a copy of it.
  EXPECT_EQ(creature->FindExtra("glow")->number, 2);
  // A listed field wins over a mod variable of the same name.
  creature->SetExtraNumber("hp", 99);
  // 10 is the member's own value; the 99 is stored but hidden behind it.
  EXPECT_EQ(FindField(*creature, "hp").GetReal(), 10);
  EXPECT_TRUE(creature->RemoveExtra("glow"));
  EXPECT_FALSE(FindField(*creature, "glow"));
  // What remains is "owner" and the hidden "hp".
  EXPECT_EQ(creature->ExtraVariables().size(), 2u);
}

TEST(Reflection, GlobalStructsAreListedByName) {
  EXPECT_EQ(FindGlobal("tstWeather.rain").GetReal(), 0.25);
  // A field can be found by its bare name as well as with the struct's name in front.
  EXPECT_EQ(FindGlobal("storms").GetInt(), 2);
  EXPECT_TRUE(FindGlobal("tstWeather.storms").SetInt(5));
  EXPECT_EQ(gWeather.storms, 5);
  EXPECT_FALSE(FindGlobal("tstWeather.snow"));
  EXPECT_FALSE(FindGlobal("nowhere.rain"));
  // The struct is global and outlives the test, so the starting value is put back for whatever
  // reads it next.
  gWeather.storms = 2;
}

TEST(Kinds, NumbersFollowSortedNamesAndParentsAreData) {
  const auto kinds = Kinds();
  // Strictly less, so the names are sorted and no two kinds share one.
  for (std::size_t i = 1; i < kinds.size(); ++i) EXPECT_LT(kinds[i - 1].name, kinds[i].name);
  EXPECT_EQ(FindKind("tstHero"), KindOf<tstHero>());
  EXPECT_EQ(KindName(KindOf<tstHero>()), "tstHero");
  EXPECT_EQ(KindParent(KindOf<tstHero>()), KindOf<tstCreature>());
  EXPECT_FALSE(FindKind("tstNobody"));
  // The events a class defines decide which phases visit it.
  EXPECT_FALSE(GetKind(KindOf<tstHero>()).events.Has(Event::Step));
}

}  // namespace
