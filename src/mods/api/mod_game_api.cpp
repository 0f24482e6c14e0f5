/*
 * Registers the game's functions with the script interpreter under names that begin with two
 * colons, so that mods can call them. ModFunctionInit hands Bind a signature text and a C++
 * function for each name; the helpers above it turn script values into checked ids, recipes,
 * wrappers and records before the game is touched. A request that cannot be met mostly ends in a
 * thrown BindError, while many plain numbers are clamped into range instead. The slot readers
 * return an empty Value for a record that does not exist, whereas the matching editors throw. The
 * content registry, the running mod and the local player are the state shared here.
 */
#include <algorithm>
#include <cmath>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <vector>

#include "app/dev_tools.h"
#include "combat/damage.h"
#include "combat/objExplosion.h"
#include "content/content_registry.h"
#include "content/cosmetic.h"
#include "content/enemy.h"
#include "content/gear.h"
#include "content/item.h"
#include "content/save_id.h"
#include "content/structure.h"
#include "content/use_script.h"
#include "content/zone.h"
#include "core/localization.h"
#include "crafting/lighthouse_reach.h"
#include "engine/base/format.h"
#include "engine/graphics/sprite.h"
#include "engine/runtime/random.h"
#include "engine/runtime/world.h"
#include "input/binding_capture.h"
#include "input/logical_input.h"
#include "inventory/drop_item.h"
#include "inventory/food.h"
#include "inventory/gain_item.h"
#include "inventory/inventory.h"
#include "inventory/item_use.h"
#include "inventory/toolbar.h"
#include "mods/api/mod_api_tables.h"
#include "mods/api/mod_bind.h"
#include "mods/mod_control.h"
#include "mods/mod_objects.h"
#include "mods/mod_wrapper.h"
#include "objects/creatures/parEntity.h"
#include "objects/hit_object.h"
#include "objects/player_find.h"
#include "objects/solid_grid.h"
#include "player/cosmetic_look.h"
#include "player/objPlayer.h"
#include "player/progress_queries.h"
#include "player/skills.h"
#include "quests/npcs/npc_records.h"
#include "resources/resource_spawn.h"
#include "ui/effects/dust_record.h"
#include "ui/effects/fire_effect.h"
#include "ui/effects/glow_orders.h"
#include "ui/effects/objZap.h"
#include "world/current_lands.h"
#include "world/game_world.h"
#include "world/instance_registry.h"
#include "world/land_grid.h"
#include "world/landfill.h"
#include "world/weather_control.h"
#include "world/zone_travel.h"

// The game's own functions as mods call them. Each runs as the mod code's current instance (the two
// colons); ids, kinds and record slots are the numbers of the enumerations (Item.Wood, ItemData.Name).

using modapi::Bind;
using modapi::BindError;
using script::NativeCall;
using script::Value;

namespace {

// Throwing form of GameContent(): the id checks, editors and creators use it, so a call made
// before the content exists ends in a BindError and not in a null dereference. The slot readers
// test GameContent() themselves, because for them no content just means an empty answer.
ContentRegistry& Content() {
  if (!GameContent()) throw BindError{"the game's content is not there yet"};
  return *GameContent();
}

// Gate for script numbers that serve as ids or slots: 3 passes, 2.5 is refused and so is NaN,
// which is unequal to its own floor. The sign and size are not checked, so -4 passes and each
// caller must test its own range.
int Whole(double number, std::string_view what) {
  // Infinity equals its own floor, so it needs the separate finiteness test.
  if (number != std::floor(number) || !std::isfinite(number))
    throw BindError{Format("{} must be whole", what)};
  return ToInt(number);
}

// Returns the id only if the registry holds such an item. Its shape, a double in and an int out,
// also lets it be passed to IdsOf as the check for each element.
int ItemId(double item) {
  const int id = Whole(item, "an item id");
  if (!ItemGet(Content(), id)) throw BindError{Format("no such item {}", id)};
  return id;
}

// An amount that is left out counts as 1. Zero is accepted, so the functions that take the result
// must cope with an amount of nothing.
int Quantity(std::optional<double> quantity) {
  const double count = quantity.value_or(1);
  // Written as a negated range because NaN fails both comparisons and is thereby refused along
  // with negative and oversized amounts.
  if (!(count >= 0 && count <= 1e6)) throw BindError{"quantities run from 0 to 1000000"};
  return ToInt(count);
}

Value Array(NativeCall& call, std::vector<Value> items) {
  return call.interpreter.NewArray(std::move(items));
}

// A dust record as a mod holds it: x, y, speed, direction, target scale, x and y scale, frame speed,
// frame, colour, fade, opacity, spin, angle and sprite, by slot number.
constexpr std::size_t kDustSlots = 15;
// Two-way link between one dust record and the script array a mod holds for it. Push copies the
// record into the array, Pull copies the array back, and the slot numbers in both must agree, as
// must the size kDustSlots.
class ModDustRecord : public DustMirror {
 public:
  explicit ModDustRecord(Value array) : slots(std::move(array)) {}
  // Takes the mod's changes over into the record. Slots that no longer hold a number leave their
  // field as it was, so one bad entry does not spoil the others.
  bool Pull(DustRecord& record) const override {
    if (!slots.IsArray()) return false;
    const std::vector<Value>& items = slots.Items();
    // The mod can resize its array. Any other length returns false with the record untouched,
    // which also keeps the fixed indices below within bounds.
    if (items.size() != kDustSlots) return false;
    // Slots 0 to 8, in slot order. The position in this list is the slot number, so a field cannot
    // be moved here without moving it in Push as well.
    double* numbers[] = {&record.x,         &record.y,           &record.speed,
                         &record.direction, &record.targetScale, &record.xscale,
                         &record.yscale,    &record.frameSpeed,  &record.frame};
    for (std::size_t i = 0; i < std::size(numbers); ++i)
      if (items[i].IsNumeric()) *numbers[i] = items[i].Number();
    // The colour keeps just its low 24 bits: 0x1000005 becomes 5. The step through an unsigned
    // number makes the mask well defined for a negative input too, so that -1 turns into 0xFFFFFF.
    if (items[9].IsNumeric())
      record.color = Color::FromNumber(static_cast<std::uint32_t>(ToInt(items[9].Number())) & 0xFFFFFF);
    // Slots 10 to 13, continuing after the colour in slot 9; the offset of 10 in the loop belongs
    // to that layout.
    double* rest[] = {&record.fade, &record.alpha, &record.spin, &record.angle};
    for (std::size_t i = 0; i < std::size(rest); ++i)
      if (items[10 + i].IsNumeric()) *rest[i] = items[10 + i].Number();
    // A number that names no sprite leaves the sprite it had.
    if (items[14].IsNumeric() && SpriteExists(SpriteId{ToInt(items[14].Number())}))
      record.sprite = SpriteId{ToInt(items[14].Number())};
    return true;
  }
  // Overwrites all the slots with the record's present values, so a change the mod made since the
  // last Pull is lost if Push runs first.
  void Push(const DustRecord& record) override {
    // The same shape test as in Pull: without it, an array that the mod has shortened would be
    // written past its end.
    if (!slots.IsArray() || slots.Items().size() != kDustSlots) return;
    std::vector<Value>& items = slots.Items();
    // The order here defines the slot numbers that mods use. Colour and sprite go out as plain
    // numbers, the forms that Pull reads back from slots 9 and 14.
    const double values[] = {record.x,
                             record.y,
                             record.speed,
                             record.direction,
                             record.targetScale,
                             record.xscale,
                             record.yscale,
                             record.frameSpeed,
                             record.frame,
                             static_cast<double>(record.color.Number()),
                             record.fade,
                             record.alpha,
                             record.spin,
                             record.angle,
                             static_cast<double>(record.sprite.index)};
    for (std::size_t i = 0; i < kDustSlots; ++i) items[i] = Value(values[i]);
  }
  // The script array itself, handed to the mod by DustEntityAdd. Holding it here is what lets Pull
  // see the entries the mod has written.
  Value slots;
};

// Turns a list of ids into a script array of numbers. The cast lets it serve for plain integers as
// well as for enumeration values such as Skill.
template <class T>
Value Numbers(NativeCall& call, const std::vector<T>& ids) {
  std::vector<Value> items;
  for (const T& id : ids) items.emplace_back(static_cast<double>(id));
  return Array(call, std::move(items));
}

// Gives a recipe as nested pairs, for example [[5, 2], [7, 1]]. RecipeOf accepts that form, so a
// mod can read a blueprint, change it and write it back.
Value Recipe(NativeCall& call, const std::vector<RecipeRow>& rows) {
  std::vector<Value> items;
  for (const RecipeRow& row : rows) items.push_back(Array(call, {Value(row.item), Value(row.count)}));
  return Array(call, std::move(items));
}

// A recipe as mods write it: [[item, count], ...] or [item, count, item, count ...].
std::vector<RecipeRow> RecipeOf(const Value& value) {
  // An empty array is a valid recipe with no rows, while a value that is no array at all is
  // refused.
  if (!value.IsArray()) throw BindError{"a recipe is an array"};
  std::vector<RecipeRow> rows;
  const auto& items = value.Items();
  // Shared by both written forms. It refuses a nested array where a number belongs, which catches
  // a flat recipe with a pair mixed in further on.
  auto add = [&](const Value& item, const Value& count) {
    if (!item.IsNumeric() || !count.IsNumeric()) throw BindError{"a recipe holds item ids and counts"};
    // The item must exist, but the count is merely pulled into range: a count of 0 becomes 1.
    rows.push_back({ItemId(item.Number()), std::clamp(ToInt(count.Number()), 1, 1000000)});
  };
  // The first element alone decides how the whole array is read. [[5, 2], [7, 1]] and [5, 2, 7, 1]
  // both give the rows (5, 2) and (7, 1).
  if (!items.empty() && items[0].IsArray()) {
    for (const Value& row : items) {
      if (!row.IsArray() || row.Items().size() != 2) throw BindError{"a recipe row is [item, count]"};
      add(row.Items()[0], row.Items()[1]);
    }
  } else {
    // An odd length would make the loop below read one element past the end on its last step.
    if (items.size() % 2 != 0) throw BindError{"a recipe pairs each item with a count"};
    for (std::size_t i = 0; i < items.size(); i += 2) add(items[i], items[i + 1]);
  }
  // The limit counts rows, not elements, so the flat form may hold up to 32 numbers.
  if (rows.size() > 16) throw BindError{"a recipe has at most 16 rows"};
  return rows;
}

// Reads an array of numbers and passes each through the caller's check, which may throw, clamp or
// convert. Order and duplicates are kept, and an empty array gives an empty list.
std::vector<int> IdsOf(const Value& value, const std::function<int(double)>& check) {
  if (!value.IsArray()) throw BindError{"expected an array of ids"};
  std::vector<int> ids;
  for (const Value& id : value.Items()) {
    if (!id.IsNumeric()) throw BindError{"expected an array of ids"};
    ids.push_back(check(id.Number()));
  }
  return ids;
}

// The name under which mods know a use script of the game.
std::string UseScriptName(UseScript script) {
  // Indexed by the value of UseScript, with an empty name at 0; the searches in RefOf and
  // WrapperOf therefore start at 1. These texts are what mods write in wrappers, so changing one
  // breaks mods that use it.
  static const char* const names[] = {"",
                                      "UseAnimalFeed",
                                      "UseBomb",
                                      "UseBottle",
                                      "UseBottledFairy",
                                      "UseBottledRainbow",
                                      "UseBottledWater",
                                      "UseConsume",
                                      "UseDye",
                                      "UseFishingRod",
                                      "UseHammer",
                                      "UseLandfill",
                                      "UseNuclearMachinery",
                                      "UseObliterator",
                                      "UsePickaxe",
                                      "UsePlaceableItem",
                                      "UsePotion",
                                      "UseRepairKit",
                                      "UseScroll",
                                      "UseSeed",
                                      "UseSharedRepositoryScroll",
                                      "UseShovel",
                                      "UseSigil",
                                      "UseSpiritOrb",
                                      "UseSword"};
  // Catches a script added to the enumeration without a name here. It compares the lengths alone,
  // so the order still has to be kept by hand.
  static_assert(std::size(names) == static_cast<std::size_t>(UseScript::Count));
  return names[static_cast<int>(script)];
}

// What a wrapper names, as a content record keeps it: a mod's function, or one of the game's item uses.
template <class Signature>
ScriptRef<Signature> RefOf(const Value& wrapper) {
  // Splits the wrapper into owner and function. A reference to a mod keeps the owner's id and the
  // function's name or number, not a pointer; a reference to the game keeps a C++ function
  // pointer.
  const WrapperTarget target = WrapperTargetOf(wrapper);
  if (!target.Valid()) throw BindError{"expected a script wrapper"};
  ScriptRef<Signature> ref;
  if (target.owner != kGameOwner) {
    // The owning mod has to be active at the moment the reference is made; otherwise the content
    // would name a function nobody can supply.
    if (!TheModControl() || TheModControl()->ModFindIndex(target.owner) < 0)
      throw BindError{Format("no mod {} is active", target.owner)};
    ref.modOwner = target.owner;
    ref.modFunction = target.function;
    // A function is kept either by name or by number. With a name present the number is set to -1,
    // and WrapperOf uses the same test of an empty name to choose between them.
    ref.modNumber = target.function.empty() ? target.number : -1;
    return ref;
  }
  // Functions of the game can be kept only where an item use is expected. For the other signatures
  // this block is not compiled, and a wrapper of the game falls through to the error.
  if constexpr (std::is_same_v<Signature, ItemUseFunction>) {
    for (int script = 1; script < static_cast<int>(UseScript::Count); ++script) {
      ItemUseFunction* use = UseScriptFunction(static_cast<UseScript>(script));
      // A script without a function is skipped even if its name matches, so ref.game is not null
      // once it is returned from here.
      if (use && UseScriptName(static_cast<UseScript>(script)) == target.function) {
        ref.game = use;
        return ref;
      }
    }
  }
  throw BindError{Format("the game's {} cannot be kept here", target.function)};
}

// The reverse of RefOf: a record made from the game's "UseBomb" holds a function pointer, and the
// search below leads from it back to that name. A reference that holds nothing gives an empty
// Value.
Value WrapperOf(NativeCall& call, const ScriptRef<ItemUseFunction>& ref) {
  if (ref.IsMod()) {
    return MakeWrapper(call.interpreter, ref.modOwner,
                       ref.modFunction.empty() ? Value(ref.modNumber) : Value(ref.modFunction));
  }
  if (!ref.game) return {};
  for (int script = 1; script < static_cast<int>(UseScript::Count); ++script) {
    // If two scripts shared one function, the lower number would win, since the search stops at
    // the first match.
    if (UseScriptFunction(static_cast<UseScript>(script)) == ref.game)
      return MakeWrapper(call.interpreter, std::string(kGameOwner),
                         Value(UseScriptName(static_cast<UseScript>(script))));
  }
  return {};
}

// --- Items ---

Value ItemSlot(NativeCall& call, double item, double slot) {
  // Reads leniently: missing content, an unknown id or a fractional id gives an empty Value, so a
  // mod can probe for an item. The slot is looked at only once a record is found, so an unknown
  // slot throws for an existing item alone.
  const ItemRecord* r = GameContent() ? ItemGet(*GameContent(), ToInt(item)) : nullptr;
  // ToInt has already made an index out of the number, so a fraction such as 3.7 has to be turned
  // away here or it would answer for a neighbouring item.
  if (!r || item != std::floor(item)) return {};
  switch (static_cast<ItemData>(Whole(slot, "a slot"))) {
    case ItemData::Sprite: return Value(r->sprite.index);
    case ItemData::Name: return Value(r->name);
    case ItemData::Type: return Value(static_cast<int>(r->type));
    case ItemData::Value: return Value(r->value);
    case ItemData::Healing: return Value(r->healing);
    case ItemData::Energy: return Value(r->energy);
    case ItemData::Blueprint: return Recipe(call, r->blueprint);
    // The time is asked of ItemCraftingTime and not read off the record; where that function has
    // no answer, the mod gets an empty Value.
    case ItemData::CraftingTime: {
      const auto time = ItemCraftingTime(*GameContent(), r->index);
      return time ? Value(*time) : Value();
    }
    case ItemData::Damage: return Value(r->damage);
    case ItemData::Description: return Value(r->description);
    // An item without a structure reads as -1, the same as for the tilemap and gear category
    // below. OptionalId turns a negative number back into nothing, so structure and tilemap
    // survive being read and written back.
    case ItemData::Structure: return r->structure ? Value(*r->structure) : Value(-1);
    case ItemData::Tilemap: return r->tilemap ? Value(*r->tilemap) : Value(-1);
    case ItemData::Unlocked: return Value(r->unlocked);
    case ItemData::SubType: return Value(static_cast<int>(r->subType));
    case ItemData::Index: return Value(r->index);
    case ItemData::Source: return Value(r->source);
    case ItemData::OnUse: return WrapperOf(call, r->onUse);
    case ItemData::SaveID: return Value(r->saveId);
    case ItemData::OnDestroySound: return Value(r->onDestroySound.index);
    case ItemData::SkillScalers: return Numbers(call, r->skillScalers);
    case ItemData::GearCategory: return r->gearCategory ? Value(*r->gearCategory) : Value(-1);
    default: throw BindError{"no such item slot"};
  }
}

double NumberOf(const Value& v) {
  if (!v.IsNumeric()) throw BindError{"expected a number"};
  return v.Number();
}
std::string TextOf(const Value& v) {
  if (!v.IsString()) throw BindError{"expected a text"};
  return std::string(v.Text());
}
// Any negative number means none, and the wholeness test comes after that, so -0.5 also counts as
// none while 1.5 is refused.
std::optional<int> OptionalId(const Value& v) {
  const double n = NumberOf(v);
  if (n < 0) return std::nullopt;
  return Whole(n, "an id");
}

// Writes one slot of an existing item, whether the game or a mod made it. The value is converted
// before it is assigned, so a BindError from a conversion leaves the field as it was.
void ItemSlotEdit(double item, double slot, Value value) {
  ItemRecord* r = ItemEdit(Content(), ItemId(item));
  switch (static_cast<ItemData>(Whole(slot, "a slot"))) {
    case ItemData::Sprite: r->sprite = modapi::Convert<SpriteId>::From(value); break;
    // Names are stored in lower case, so "Iron Bar" is kept as "iron bar". The description keeps
    // its letters as written.
    case ItemData::Name: r->name = LowerCase(TextOf(value)); break;
    // Out-of-range kinds are clamped so that the cast yields a value from the allowed span: 9
    // becomes 2. ItemCreateFromMod uses the same limits, and the two places have to change
    // together.
    case ItemData::Type: r->type = static_cast<ItemType>(std::clamp(ToInt(NumberOf(value)), 0, 2)); break;
    case ItemData::Value: r->value = std::clamp(NumberOf(value), 0.0, 1e12); break;
    // Healing, energy and damage have no limits here, so negative numbers are accepted.
    case ItemData::Healing: r->healing = NumberOf(value); break;
    case ItemData::Energy: r->energy = NumberOf(value); break;
    case ItemData::Blueprint: r->blueprint = RecipeOf(value); break;
    // The lower limit of 1 keeps a written time from being zero or negative.
    case ItemData::CraftingTime: r->craftingTime = std::clamp(NumberOf(value), 1.0, 1e7); break;
    case ItemData::Damage: r->damage = NumberOf(value); break;
    case ItemData::Description: r->description = TextOf(value); break;
    case ItemData::Structure: {
      const auto id = OptionalId(value);
      // A missing structure is refused before the record changes; a negative number skips this
      // test and clears the link.
      if (id && !StructureGet(Content(), *id)) throw BindError{"no such structure"};
      r->structure = id;
      break;
    }
    case ItemData::Tilemap: r->tilemap = OptionalId(value); break;
    case ItemData::Unlocked: r->unlocked = value.Truthy(); break;
    case ItemData::SubType:
      r->subType = static_cast<ItemSubType>(std::clamp(ToInt(NumberOf(value)), 0, 7));
      break;
    case ItemData::OnUse:
      // An undefined value takes the use away. Otherwise RefOf accepts a function of an active mod
      // or one of the game's item uses by name.
      r->onUse = value.IsUndefined() ? ScriptRef<ItemUseFunction>{} : RefOf<ItemUseFunction>(value);
      break;
    case ItemData::OnDestroySound: r->onDestroySound = modapi::Convert<SoundId>::From(value); break;
    case ItemData::SkillScalers: {
      std::vector<Skill> skills;
      // Skill numbers are clamped and not refused: a number past the end becomes the last skill
      // and a negative one becomes skill 0. Several bad numbers can therefore end up as the same
      // skill.
      for (const int id :
           IdsOf(value, [](double n) { return std::clamp(ToInt(n), 0, static_cast<int>(Skill::Count) - 1); }))
        skills.push_back(static_cast<Skill>(id));
      r->skillScalers = std::move(skills);
      break;
    }
    // The index, source, save id and gear category are the game's to keep.
    default: throw BindError{"that item slot cannot be changed"};
  }
}

// The parameters stand in the order of the signature text that ModFunctionInit binds this to. Both
// have to be changed together, or arguments would land in the wrong fields.
double ItemCreateFromMod(std::optional<double> index, std::optional<std::string> name,
                         std::optional<std::string> description, std::optional<double> sprite,
                         std::optional<double> type, std::optional<double> subType,
                         std::optional<double> value, std::optional<double> healing,
                         std::optional<double> energy, Value blueprint, Value onUse,
                         std::optional<double> craftingTime, std::optional<bool> unlocked,
                         std::optional<double> damage, std::optional<double> structure,
                         std::optional<double> tilemap, std::optional<double> onDestroySound,
                         Value skillScalers) {
  ContentRegistry& content = Content();
  ItemCreateArgs args;
  if (index) {
    const int id = Whole(*index, "an item id");
    // A mod changes what it made, never the game's own items in place.
    if (id < static_cast<int>(Item::Count) + 2 || id > 100000)
      throw BindError{"that item id belongs to the game"};
    args.index = id;
  }
  // Arguments the mod left out stay unset in args, which leaves the choice of a default to
  // ItemCreate. Filling one in here would hide from it that the mod gave nothing.
  args.name = name;
  args.description = description;
  // The raw number goes through the same conversion that ItemSlotEdit uses, so sprites are checked
  // alike when an item is made and when it is edited.
  if (sprite) args.sprite = modapi::Convert<SpriteId>::From(Value(*sprite));
  if (type) args.type = static_cast<ItemType>(std::clamp(ToInt(*type), 0, 2));
  if (subType) args.subType = static_cast<ItemSubType>(std::clamp(ToInt(*subType), 0, 7));
  args.value = value;
  args.healing = healing;
  args.energy = energy;
  // Arrays and wrappers arrive as plain Values, so being left out shows as undefined and not as an
  // empty optional.
  if (!blueprint.IsUndefined()) args.blueprint = RecipeOf(blueprint);
  if (!onUse.IsUndefined()) args.onUse = RefOf<ItemUseFunction>(onUse);
  if (craftingTime) args.craftingTime = std::clamp(*craftingTime, 1.0, 1e7);
  args.unlocked = unlocked;
  args.damage = damage;
  if (structure) {
    if (!StructureGet(content, ToInt(*structure))) throw BindError{"no such structure"};
    args.structure = ToInt(*structure);
  }
  if (tilemap) args.tilemap = ToInt(*tilemap);
  if (onDestroySound) args.onDestroySound = modapi::Convert<SoundId>::From(Value(*onDestroySound));
  if (!skillScalers.IsUndefined()) {
    std::vector<Skill> skills;
    for (const int id : IdsOf(skillScalers, [](double n) {
           return std::clamp(ToInt(n), 0, static_cast<int>(Skill::Count) - 1);
         }))
      skills.push_back(static_cast<Skill>(id));
    args.skillScalers = std::move(skills);
  }
  return ItemCreate(content, args);
}

// --- Structures ---

int StructureId(double structure) {
  const int id = Whole(structure, "a structure id");
  if (!StructureGet(Content(), id)) throw BindError{Format("no such structure {}", id)};
  return id;
}

// Reads one slot under the same rules as ItemSlot: no such structure gives an empty Value, and an
// unknown slot of an existing one throws.
Value StructureSlot(NativeCall& call, double structure, double slot) {
  const StructureRecord* r = GameContent() ? StructureGet(*GameContent(), ToInt(structure)) : nullptr;
  if (!r || structure != std::floor(structure)) return {};
  switch (static_cast<StructureData>(Whole(slot, "a slot"))) {
    // Sprite and object are held in the record by name. They are looked up on each read, so the
    // mod receives the index that belongs to the name now.
    case StructureData::Sprite: return Value(FindSprite(r->sprite).index);
    case StructureData::Object: return Value(FindKind(r->object).index);
    case StructureData::Name: return Value(r->name);
    case StructureData::Description: return Value(r->description);
    case StructureData::Size: return Value(r->size);
    case StructureData::Blueprint: return Recipe(call, r->blueprint);
    case StructureData::Type: return Value(static_cast<int>(r->type));
    case StructureData::Index: return Value(r->index);
    case StructureData::Items: return Numbers(call, *r->items);
    case StructureData::Producer: return Value(r->producer);
    case StructureData::Scaling: return Value(r->scaling);
    case StructureData::Unlocked: return Value(r->unlocked);
    // A structure without a build-menu tab reads as -1, which cannot be confused with the first
    // tab, number 0.
    case StructureData::BuildMenu: return r->buildMenu ? Value(static_cast<int>(*r->buildMenu)) : Value(-1);
    case StructureData::GearCategories: return Numbers(call, *r->gearCategories);
    case StructureData::Source: return Value(r->source);
    case StructureData::SaveID: return Value(r->saveId);
    case StructureData::Placeable: return Value(r->placeable);
    default: throw BindError{"no such structure slot"};
  }
}

// Changes a structure in place. Numbers with a natural range are clamped, so a size of 0 becomes 1
// and a size of 20 becomes 8.
void StructureSlotEdit(double structure, double slot, Value value) {
  StructureRecord* r = StructureEdit(Content(), StructureId(structure));
  switch (static_cast<StructureData>(Whole(slot, "a slot"))) {
    // Stores the sprite's name and not its number, matching the lookup by name in StructureSlot.
    case StructureData::Sprite: r->sprite = GetSprite(modapi::Convert<SpriteId>::From(value)).name; break;
    case StructureData::Name: r->name = LowerCase(TextOf(value)); break;
    case StructureData::Description: r->description = TextOf(value); break;
    case StructureData::Size: r->size = std::clamp(ToInt(NumberOf(value)), 1, 8); break;
    case StructureData::Blueprint: r->blueprint = RecipeOf(value); break;
    case StructureData::Type:
      r->type = static_cast<StructureType>(
          std::clamp(ToInt(NumberOf(value)), 0, static_cast<int>(StructureType::Count) - 1));
      break;
    // Puts a fresh list behind the pointer and leaves the old one alone, so whatever else shares
    // the old list does not change with it. Each id must name an existing item.
    case StructureData::Items: r->items = std::make_shared<std::vector<int>>(IdsOf(value, ItemId)); break;
    case StructureData::Producer: r->producer = value.Truthy(); break;
    case StructureData::Scaling: r->scaling = std::clamp(NumberOf(value), 0.0, 1000.0); break;
    case StructureData::Unlocked: r->unlocked = value.Truthy(); break;
    case StructureData::Placeable: r->placeable = value.Truthy(); break;
    // The object, index, build-menu tab, gear categories, source and save id stay as made.
    default: throw BindError{"that structure slot cannot be changed"};
  }
}

// Parameters follow the order of the bound signature text, as in ItemCreateFromMod, and what is
// left out stays unset for StructureCreate to settle.
double StructureCreateFromMod(std::optional<double> index, std::optional<std::string> name,
                              std::optional<std::string> description, std::optional<double> type,
                              std::optional<double> sprite, std::optional<double> object, Value blueprint,
                              std::optional<double> size, std::optional<bool> producer, Value items,
                              std::optional<bool> unlocked, std::optional<double> buildMenu,
                              Value gearCategories, std::optional<bool> placeable) {
  // Fetched first, so that a call without content stops here. The check on gear categories further
  // down dereferences GameContent() directly and depends on this.
  ContentRegistry& content = Content();
  StructureCreateArgs args;
  if (index) {
    const int id = Whole(*index, "a structure id");
    if (id < static_cast<int>(Structure::Count) || id > 100000)
      throw BindError{"that structure id belongs to the game"};
    args.index = id;
  }
  args.name = name;
  args.description = description;
  if (type)
    args.type =
        static_cast<StructureType>(std::clamp(ToInt(*type), 0, static_cast<int>(StructureType::Count) - 1));
  if (sprite) args.sprite = GetSprite(modapi::Convert<SpriteId>::From(Value(*sprite))).name;
  (void)object;  // a mod's structure is always the generic mod structure
  if (!blueprint.IsUndefined()) args.blueprint = RecipeOf(blueprint);
  if (size) args.size = std::clamp(ToInt(*size), 1, 8);
  args.producer = producer;
  if (!items.IsUndefined()) args.items = std::make_shared<std::vector<int>>(IdsOf(items, ItemId));
  args.unlocked = unlocked;
  // An unknown tab is refused here, unlike the type and the size, which are clamped.
  if (buildMenu) {
    const int tab = ToInt(*buildMenu);
    if (tab < 0 || tab >= static_cast<int>(BuildMenuCategory::Count))
      throw BindError{"no such build-menu tab"};
    args.buildMenu = static_cast<BuildMenuCategory>(tab);
  }
  if (!gearCategories.IsUndefined())
    args.gearCategories = std::make_shared<std::vector<int>>(IdsOf(gearCategories, [](double n) {
      // The categories must already exist, so a mod has to create its gear category before the
      // structure that lists it.
      if (!GearCategoryGet(*GameContent(), ToInt(n))) throw BindError{"no such gear category"};
      return ToInt(n);
    }));
  args.placeable = placeable;
  return StructureCreate(content, args);
}

// --- Gear ---

int GearId(double gear) {
  const int id = Whole(gear, "a gear category");
  if (!GearCategoryGet(Content(), id)) throw BindError{Format("no such gear category {}", id)};
  return id;
}

// Serves both GearGet and GearCategoryGet. Apart from the worn piece, which belongs to the player,
// the slots come from the category record.
Value GearSlot(NativeCall& call, double gear, double slot) {
  const GearCategoryRecord* r = GameContent() ? GearCategoryGet(*GameContent(), ToInt(gear)) : nullptr;
  if (!r || gear != std::floor(gear)) return {};
  switch (static_cast<GearData>(Whole(slot, "a slot"))) {
    case GearData::Name: return Value(r->name);
    case GearData::Items: return Numbers(call, r->items);
    case GearData::Current: {
      // The result is -4 when there is no local player, or when the player's list of worn gear is
      // too short to reach this category. The length test also guards the index that follows.
      const objPlayer* player = LocalPlayer();
      const int category = r->index;
      return player && category < static_cast<int>(player->gearCurrent.size())
                 ? Value(player->gearCurrent[category])
                 : Value(-4);
    }
    case GearData::Toolbar: return Value(r->toolbar);
    case GearData::Rotates: return Value(r->rotates);
    case GearData::Index: return Value(r->index);
    case GearData::Source: return Value(r->source);
    case GearData::SaveID: return Value(r->saveId);
    default: throw BindError{"no such gear slot"};
  }
}

// Changes name, item list or one of the two flags. The worn piece can be read through GearSlot but
// not set here, and the index, source and save id are refused as well.
void GearSlotEdit(double gear, double slot, Value value) {
  GearCategoryRecord* r = GearCategoryEdit(Content(), GearId(gear));
  switch (static_cast<GearData>(Whole(slot, "a slot"))) {
    case GearData::Name: r->name = TextOf(value); break;
    // Replaces the whole list and requires each item to exist. To extend the list, mods have
    // GearCategoryAddItems.
    case GearData::Items: r->items = IdsOf(value, ItemId); break;
    case GearData::Toolbar: r->toolbar = value.Truthy(); break;
    case GearData::Rotates: r->rotates = value.Truthy(); break;
    default: throw BindError{"that gear slot cannot be changed"};
  }
}

// --- NPCs ---

int NpcId(double npc) {
  const int id = Whole(npc, "an NPC id");
  if (!NPCGet(Content(), id)) throw BindError{Format("no such NPC {}", id)};
  return id;
}

// Turns a script array into the lines of one quest state. A single entry that is no text makes the
// whole call fail, so dialogue is not taken over in part.
std::vector<std::string> Lines(const Value& dialogue) {
  if (!dialogue.IsArray()) throw BindError{"dialogue is an array of texts"};
  std::vector<std::string> lines;
  for (const Value& line : dialogue.Items()) {
    if (!line.IsString()) throw BindError{"dialogue is an array of texts"};
    lines.emplace_back(line.Text());
  }
  // The lower limit matters as much as the upper one: it promises that a quest state added from
  // here has at least one line to say.
  if (lines.empty() || lines.size() > 64) throw BindError{"dialogue has 1 to 64 lines"};
  return lines;
}

Value NpcSlot(NativeCall& call, double npc, double slot) {
  const NpcRecord* r = GameContent() ? NPCGet(*GameContent(), ToInt(npc)) : nullptr;
  if (!r || npc != std::floor(npc)) return {};
  switch (static_cast<NPCData>(Whole(slot, "a slot"))) {
    case NPCData::Index: return Value(r->index);
    case NPCData::Name: return Value(r->name);
    case NPCData::Quests: {
      std::vector<Value> names;
      // Only the quest names go out. They come in the order of the container that holds the
      // quests; the QuestOrder slot gives the separately kept order.
      for (const auto& [name, quest] : r->quests) names.emplace_back(name);
      return Array(call, std::move(names));
    }
    case NPCData::SaveID: return Value(r->saveId);
    case NPCData::Source: return Value(r->source);
    case NPCData::QuestOrder: {
      std::vector<Value> names(r->questOrder.begin(), r->questOrder.end());
      return Array(call, std::move(names));
    }
    default: throw BindError{"no such NPC slot"};
  }
}

// --- The world ---

objPlayer& Player() {
  // For calls that make no sense without a player, such as placing landfill. Code that can do
  // without one, such as GearSlot, asks LocalPlayer() and handles null itself.
  objPlayer* player = LocalPlayer();
  if (!player) throw BindError{"there is no player"};
  return *player;
}

// Checks the number before the cast, so no value outside the enumeration reaches the input
// functions.
LogicalInput InputOf(double input) {
  const int id = Whole(input, "an input");
  if (id < 0 || id >= kInputCount) throw BindError{Format("no such input {}", id)};
  return static_cast<LogicalInput>(id);
}

// Common path of nearly all the Use functions bound below. It runs the game's routine directly
// with the given item, whatever kind of item that is, and passes on its result.
bool UseBy(UseScript script, double item) {
  ItemUseFunction* use = UseScriptFunction(script);
  // With no function behind the script the answer is false, and the item id is then not even
  // checked. Otherwise an unknown item throws before the routine runs.
  return use && use(ItemId(item));
}

// --- Cosmetics ---

int CosmeticId(double cosmetic) {
  const int id = Whole(cosmetic, "a cosmetic id");
  if (!CosmeticGet(Content(), id)) throw BindError{Format("no such cosmetic {}", id)};
  return id;
}

// Reads a cosmetic under the lenient rules of the other slot readers. It needs no interpreter,
// since none of its slots is an array or a wrapper.
Value CosmeticSlot(double cosmetic, double slot) {
  const CosmeticRecord* r = GameContent() ? CosmeticGet(*GameContent(), ToInt(cosmetic)) : nullptr;
  if (!r || cosmetic != std::floor(cosmetic)) return {};
  switch (static_cast<CosmeticData>(Whole(slot, "a slot"))) {
    case CosmeticData::Index: return Value(r->index);
    case CosmeticData::Name: return Value(r->name);
    case CosmeticData::Type: return Value(r->type);
    case CosmeticData::Unlocked: return Value(r->unlocked);
    case CosmeticData::Idle: return Value(r->idle);
    case CosmeticData::Walk: return Value(r->walk);
    case CosmeticData::Offset: return Value(0);  // pieces are drawn at the body's own point
    // A cosmetic tied to no feat reads as -4. Written back through CosmeticSlotEdit, that negative
    // number clears the feat again.
    case CosmeticData::Feat: return r->feat ? Value(*r->feat) : Value(-4);
    case CosmeticData::Source: return Value(r->source);
    case CosmeticData::SaveID: return Value(r->saveId);
    default: throw BindError{"no such cosmetic slot"};
  }
}

// Sprite number for the idle and walk slots. The value -4 is let through as it is, ahead of the
// conversion, and anything else has to convert as a sprite.
int SpriteNumber(const Value& value) {
  const double n = NumberOf(value);
  if (n == -4) return -4;
  return modapi::Convert<SpriteId>::From(value).index;
}

void CosmeticSlotEdit(double cosmetic, double slot, Value value) {
  CosmeticRecord* r = CosmeticEdit(Content(), CosmeticId(cosmetic));
  switch (static_cast<CosmeticData>(Whole(slot, "a slot"))) {
    case CosmeticData::Name: r->name = TextOf(value); break;
    case CosmeticData::Type: r->type = std::clamp(ToInt(NumberOf(value)), 0, kCosmeticTypes - 1); break;
    case CosmeticData::Unlocked: r->unlocked = value.Truthy(); break;
    case CosmeticData::Idle: r->idle = SpriteNumber(value); break;
    case CosmeticData::Walk: r->walk = SpriteNumber(value); break;
    case CosmeticData::Feat: {
      // Numbers from 0 to 102 are kept and any other clears the feat, so 103 and -4 both mean
      // none. CosmeticCreate applies the same bounds, which must stay equal to these.
      const int feat = ToInt(NumberOf(value));
      r->feat = feat >= 0 && feat < 103 ? std::optional(feat) : std::nullopt;
      break;
    }
    default: throw BindError{"that cosmetic slot cannot be changed"};
  }
}

// The slots of the enemy table as mods read them (EnemyData).
Value EnemySlot(NativeCall& call, double enemy, double slot) {
  // The range is tested before the number becomes an index, and the negated form also turns NaN
  // away. Slots here are bare numbers that have to match EnemySlotEdit.
  if (!(enemy >= 0 && enemy < EnemyCount()) || enemy != std::floor(enemy)) return {};
  const int number = ToInt(enemy);
  const AddedEnemy* added = EnemyAdded(number);
  // Numbers from kGameEnemies on belong to mods, which may choose their own ids, so a number
  // within the count can still have no enemy behind it.
  if (number >= kGameEnemies && !added) return {};
  const EnemyRecord& r = EnemyGet(static_cast<Enemy>(number));
  switch (Whole(slot, "a slot")) {
    case 0: return Value(std::string(r.name));
    case 1: return Value(r.damage);
    case 2: return Value(r.hp);
    case 3: return Value(r.attackSpeedMin);
    case 4: return Value(r.attackSpeedMax);
    case 5: return Value(r.xpMin);
    case 6: return Value(r.xpMax);
    case 7: return Value(static_cast<int>(r.type));
    case 8: return Value(number);
    case 9: {
      // Only an enemy added by a mod can have such a callback; without one the slot reads as an
      // empty Value.
      if (!added || !added->initCallback.IsMod()) return {};
      const auto& ref = added->initCallback;
      return MakeWrapper(call.interpreter, ref.modOwner,
                         ref.modFunction.empty() ? Value(ref.modNumber) : Value(ref.modFunction));
    }
    // An enemy with no added row is reported as owned by the game.
    case 10: return Value(added ? added->source : std::string(kGameOwner));
    case 11: return Value(EnemySaveId(number));
    default: throw BindError{"no such enemy slot"};
  }
}

// Changes an enemy made by a mod; the game's own are refused. After each accepted edit the upper
// limits are raised if needed, so that minimum and maximum stay in order.
void EnemySlotEdit(double enemy, double slot, Value value) {
  AddedEnemy* added = EnemyAdded(ToInt(enemy));
  if (!added || enemy != std::floor(enemy)) throw BindError{"only an enemy that a mod made is changed"};
  EnemyRecord& r = added->record;
  switch (Whole(slot, "a slot")) {
    case 0:
      // The row's text is set first and the record's name is taken from it, so the two agree. The
      // row's save id is left as it was built at creation, despite the new name.
      added->name = LowerCase(TextOf(value));
      r.name = added->name;
      break;
    case 1: r.damage = std::clamp(NumberOf(value), 0.0, 1000.0); break;
    case 2: r.hp = std::clamp(NumberOf(value), 1.0, 1e9); break;
    case 3: r.attackSpeedMin = std::clamp(NumberOf(value), 1.0, 1e6); break;
    case 4: r.attackSpeedMax = std::clamp(NumberOf(value), 1.0, 1e6); break;
    case 5: r.xpMin = std::clamp(NumberOf(value), 0.0, 1000.0); break;
    case 6: r.xpMax = std::clamp(NumberOf(value), 0.0, 1000.0); break;
    // Any number from 1 up means a raider and anything below it the base type, so this slot has no
    // invalid number.
    case 7: r.type = NumberOf(value) >= 1 ? EnemyType::Raider : EnemyType::Base; break;
    case 9:
      added->initCallback = value.IsUndefined() ? ScriptRef<void(Instance&)>{} : RefOf<NpcScript>(value);
      break;
    default: throw BindError{"that enemy slot cannot be changed"};
  }
  // Minimum and maximum are edited one at a time, so either edit can cross them. With limits 100
  // and 180, setting the minimum to 200 lifts the maximum to 200; setting the maximum to 50 puts
  // it back at 100.
  r.attackSpeedMax = std::max(r.attackSpeedMax, r.attackSpeedMin);
  r.xpMax = std::max(r.xpMax, r.xpMin);
}

// Builds a complete row for EnemyAdd. Unlike the item and structure creators it settles the
// defaults itself, so the limits used here and in EnemySlotEdit need to be kept alike.
double EnemyCreateFromMod(std::optional<double> index, std::optional<std::string> name,
                          std::optional<double> type, std::optional<double> damage, std::optional<double> hp,
                          std::optional<double> attackMin, std::optional<double> attackMax,
                          std::optional<double> xpMin, std::optional<double> xpMax, Value initCallback) {
  // The running mod supplies the source and the first half of the save id, so the call is refused
  // when no mod code is running.
  ModRecord* mod = TheModControl() ? TheModControl()->Running() : nullptr;
  if (!mod) throw BindError{"only a mod makes enemies"};
  std::optional<int> at;
  if (index) {
    at = Whole(*index, "an enemy id");
    // A given id must lie beyond the game's enemies and is at most 100000; with none given, the
    // empty optional leaves the place to EnemyAdd.
    if (*at < kGameEnemies || *at > 100000) throw BindError{"that enemy id belongs to the game"};
  }
  AddedEnemy row;
  row.name = LowerCase(name.value_or("unnamed enemy"));
  row.source = mod->id;
  // Built from the name after it has been put in lower case, so the spelling in capitals makes no
  // difference to the save id.
  row.saveId = SaveIdConstruct(mod->id, row.name);
  EnemyRecord& r = row.record;
  if (type) r.type = *type >= 1 ? EnemyType::Raider : EnemyType::Base;
  r.damage = std::clamp(damage.value_or(1), 0.0, 1000.0);
  r.hp = std::clamp(hp.value_or(3), 1.0, 1e9);
  r.attackSpeedMin = std::clamp(attackMin.value_or(180), 1.0, 1e6);
  // The minimum is both the default and the lower bound: a minimum of 240 with no maximum gives
  // 240 for both. The minimum was clamped to at most 1e6 just above, which keeps the bounds of
  // this clamp in the order it requires.
  r.attackSpeedMax = std::clamp(attackMax.value_or(r.attackSpeedMin), r.attackSpeedMin, 1e6);
  r.xpMin = std::clamp(xpMin.value_or(1), 0.0, 1000.0);
  // With neither limit given, the range is 1 to 2. With a minimum of 5 alone, the default is the
  // larger of 2 and 5, so both become 5.
  r.xpMax = std::clamp(xpMax.value_or(std::max(2.0, r.xpMin)), r.xpMin, 1000.0);
  if (!initCallback.IsUndefined()) row.initCallback = RefOf<NpcScript>(initCallback);
  return EnemyAdd(std::move(row), at);
}

// --- Spawn kinds and zones ---

constexpr std::string_view kFirstPartyRule = "EligibleCheckFirstParty";
// Highest id, itself allowed, for spawn kinds and zones. The error texts spell the number out, so
// they need changing along with it.
constexpr int kMostRecords = 100000;

// A spawn kind's rule as mods pass it: the game's own routine by its name, or a function of an active mod.
void SetSpawnRule(SpawnRecord& record, const Value& wrapper) {
  // Both forms of rule are cleared first, so that replacing one kind with the other does not leave
  // the old one beside it. An undefined wrapper then simply means no rule.
  record.firstParty = false;
  record.eligibleCheck = {};
  if (wrapper.IsUndefined()) return;
  const WrapperTarget target = WrapperTargetOf(wrapper);
  // This name has to be recognised before RefOf is called, since RefOf refuses functions of the
  // game for anything but item uses. The rule is remembered as a flag and not as a function.
  if (target.Valid() && target.owner == kGameOwner && target.function == kFirstPartyRule) {
    record.firstParty = true;
    return;
  }
  record.eligibleCheck = RefOf<SpawnWeightFunction>(wrapper);
}

int SpawnKindId(double kind) {
  const int id = Whole(kind, "a spawn kind");
  if (!SpawnGet(Content(), id)) throw BindError{Format("no such spawn kind {}", id)};
  return id;
}

// An unknown type is refused and not clamped, because it decides whether the record's id is read
// as an object or as an enemy.
SpawnType SpawnTypeOf(const Value& value) {
  const int type = Whole(NumberOf(value), "a spawn type");
  if (type != 0 && type != 1) throw BindError{"spawn types are SpawnType.Object and SpawnType.Enemy"};
  return static_cast<SpawnType>(type);
}

// Makes a spawn kind. Ids from 0 up are allowed, with no stretch kept back for the game as there
// is for items or zones.
double SpawnCreateFromMod(std::optional<double> index, double type, double id, Value eligibleCheck) {
  std::optional<int> at;
  if (index) {
    at = Whole(*index, "a spawn kind");
    if (*at < 0 || *at > kMostRecords) throw BindError{"spawn kinds run from 0 to 100000"};
  }
  // A scratch record: SetSpawnRule sorts the wrapper into a flag or a reference, and just those
  // two parts are passed on.
  SpawnRecord rule;
  SetSpawnRule(rule, eligibleCheck);
  return SpawnCreate(Content(), at, SpawnTypeOf(Value(type)), Whole(id, "an object or enemy id"),
                     rule.firstParty, rule.eligibleCheck);
}

// Reads a spawn kind. The fraction test comes before the lookup here, with the same outcome as in
// the other readers: an empty Value.
Value SpawnSlot(NativeCall& call, double kind, double slot) {
  const SpawnRecord* r =
      GameContent() && kind == std::floor(kind) ? SpawnGet(*GameContent(), ToInt(kind)) : nullptr;
  if (!r) return {};
  switch (static_cast<SpawnData>(Whole(slot, "a slot"))) {
    case SpawnData::Index: return Value(r->index);
    case SpawnData::ID: return Value(r->id);
    case SpawnData::EligibleCheck:
      // The flag is turned back into the wrapper that SetSpawnRule recognises, so a rule can be
      // copied from one spawn kind to another by reading and writing it.
      if (r->firstParty)
        return MakeWrapper(call.interpreter, std::string(kGameOwner), Value(kFirstPartyRule));
      if (!r->eligibleCheck.IsMod()) return {};
      return MakeWrapper(call.interpreter, r->eligibleCheck.modOwner,
                         r->eligibleCheck.modFunction.empty() ? Value(r->eligibleCheck.modNumber)
                                                              : Value(r->eligibleCheck.modFunction));
    case SpawnData::Type: return Value(static_cast<int>(r->type));
    case SpawnData::Source: return Value(r->source);
    default: throw BindError{"no such spawn slot"};
  }
}

// Changes a spawn kind that exists. Unlike with the other records, the source can be written here,
// while the index stays fixed.
void SpawnSlotEdit(double kind, double slot, Value value) {
  SpawnRecord* r = SpawnEdit(Content(), SpawnKindId(kind));
  switch (static_cast<SpawnData>(Whole(slot, "a slot"))) {
    // Wholeness is the sole test; that the number names an existing object or enemy is not checked
    // at this point.
    case SpawnData::ID: r->id = Whole(NumberOf(value), "an object or enemy id"); break;
    case SpawnData::EligibleCheck: SetSpawnRule(*r, value); break;
    case SpawnData::Type: r->type = SpawnTypeOf(value); break;
    case SpawnData::Source: r->source = TextOf(value); break;
    default: throw BindError{"that spawn slot cannot be changed"};
  }
}

// Separates three cases: no number given stays empty, kNoTileset passes as a deliberate choice of
// none, and any other number must name a tileset that exists.
std::optional<int> TilesetNumber(std::optional<double> number) {
  if (!number) return std::nullopt;
  const int tileset = Whole(*number, "a tileset number");
  if (tileset != kNoTileset && !ZoneTileset(tileset))
    throw BindError{Format("there is no tileset {}", tileset)};
  return tileset;
}

// Collects a zone's description for ZoneCreate. Sizes are clamped, while a wrong type, tileset or
// id is refused.
double ZoneCreateFromMod(std::optional<double> index, std::optional<std::string> name,
                         std::optional<double> type, std::optional<double> width,
                         std::optional<double> height, std::optional<double> top, std::optional<double> cliff,
                         std::optional<double> detail, Value spawns) {
  ZoneArgs args;
  if (index) {
    args.index = Whole(*index, "a zone id");
    if (*args.index < static_cast<int>(Zone::Count) || *args.index > kMostRecords)
      throw BindError{"zones 0 to 2 are the game's; a mod's run from 3 to 100000"};
  }
  // The name gets its default here; the other arguments stay unset when left out.
  args.name = name.value_or("unnamed zone");
  if (type) {
    const int t = Whole(*type, "a zone type");
    if (t != 0 && t != 1) throw BindError{"zone types are ZoneType.Islands and ZoneType.Single"};
    args.type = static_cast<ZoneType>(t);
  }
  // Shared by width and height: nothing given stays nothing, and a number is limited to 0 to
  // 100000 pixels.
  const auto side = [](std::optional<double> pixels) -> std::optional<double> {
    if (!pixels) return std::nullopt;
    // Must come before the clamp, because std::clamp returns NaN unchanged and would quietly turn
    // infinity into the upper limit.
    if (!std::isfinite(*pixels)) throw BindError{"a zone's size is a number of pixels"};
    return std::clamp(*pixels, 0.0, 1e5);
  };
  args.width = side(width);
  args.height = side(height);
  args.topTileset = TilesetNumber(top);
  args.cliffTileset = TilesetNumber(cliff);
  args.detailTileset = TilesetNumber(detail);
  if (!spawns.IsUndefined())
    args.spawns = IdsOf(spawns, [](double kind) {
      // Only the range is checked, not whether the kind exists, so this step does not force a mod
      // to make its spawn kinds before the zone.
      const int id = Whole(kind, "a spawn kind");
      if (id < 0 || id > kMostRecords) throw BindError{"spawn kinds run from 0 to 100000"};
      return id;
    });
  return ZoneCreate(Content(), args);
}

// Reads one slot of a zone under the same lenient rules as SpawnSlot. There is no matching editor
// among the functions bound below.
Value ZoneSlot(NativeCall& call, double zone, double slot) {
  const ZoneRecord* r =
      GameContent() && zone == std::floor(zone) ? ZoneGet(*GameContent(), ToInt(zone)) : nullptr;
  if (!r) return {};
  switch (static_cast<ZoneData>(Whole(slot, "a slot"))) {
    case ZoneData::Index: return Value(r->index);
    case ZoneData::Name: return Value(r->name);
    case ZoneData::Type: return Value(static_cast<int>(r->type));
    case ZoneData::Width: return Value(r->width);
    case ZoneData::Height: return Value(r->height);
    case ZoneData::TopTileset: return Value(r->topTileset);
    case ZoneData::CliffTileset: return Value(r->cliffTileset);
    case ZoneData::DetailTileset: return Value(r->detailTileset);
    case ZoneData::Spawns: return Numbers(call, r->spawns);
    case ZoneData::Source: return Value(r->source);
    case ZoneData::SaveID: return Value(r->saveId);
    default: throw BindError{"no such zone slot"};
  }
}

// How many times over a yield at the point grows by the lighthouses that reach it.
double LighthouseFactor(double x, double y) {
  // The bonus compounds, as each lighthouse adds half of the factor reached so far: one gives 1.5,
  // two give 2.25 and three give 3.375. The order in which they are visited does not matter.
  constexpr double kBonus = 0.5;
  double factor = 1;
  for (const LighthouseReach& lighthouse : Lighthouses()) {
    // A point exactly on the edge of the reach counts as reached. With no lighthouse in reach the
    // factor stays 1, so a yield multiplied by it is unchanged.
    if (std::hypot(lighthouse.position.x - x, lighthouse.position.y - y) <= lighthouse.aoe)
      factor += factor * kBonus;
  }
  return factor;
}

}  // namespace

void ModFunctionInit(script::Interpreter& in) {
  // --- Start-up, texts ---
  Bind(in, "::LocalizationAddKey(map:string, key:string, newString:string)", LocalizationAddKey);
  // Loads a JSON object of key and text pairs from a file of the running mod into the given
  // language. Problems with the file are logged and answered with false; only a call outside a mod
  // throws.
  Bind(in, "::LocalizationMerge(map:string, file:string)", [](std::string language, std::string path) {
    ModRecord* mod = TheModControl() ? TheModControl()->Running() : nullptr;
    // The mod is needed because the path is resolved against it by ModResolveFile.
    if (!mod) throw BindError{"only a mod merges its texts"};
    // A file that is not there or not readable merges nothing and says so: the mod goes on without it.
    const ModFile file = ModResolveFile(*mod, path);
    if (!file.error.empty()) {
      Trace("LocalizationMerge: " + file.error);
      return false;
    }
    // The stream's name hides the interpreter parameter inside this function, so nothing can be
    // bound from here.
    std::ifstream in(file.path, std::ios::binary);
    // The last argument switches exceptions off: broken JSON, or a stream that could not be
    // opened, comes back as a discarded value and is caught by the next test.
    const auto parsed = nlohmann::json::parse(in, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) {
      Trace("LocalizationMerge: " + path + " holds no JSON object");
      return false;
    }
    // Only texts are texts: a number or a list under a key is passed by.
    for (const auto& [key, text] : parsed.items()) {
      // For {"a": "x", "b": 3} just the key a is added, and the call still returns true.
      if (text.is_string()) LocalizationAddKey(language, key, text.get<std::string>());
    }
    return true;
  });
  Bind(in, "::Localize(key:string)", [](std::string key) { return Localize(key); });

  // --- Content: items, structures, gear categories, NPCs ---
  Bind(in,
       "::ItemCreate(?index:?number, ?name:?string, ?description:?string, ?sprite:?number, ?type:?number, "
       "?subType:?number, ?value:?number, ?healing:?number, ?energy:?number, ?blueprint:?array, "
       "?onUse:?ScriptWrapper, ?craftingTime:?number, ?unlocked:?bool, ?damage:?number, ?structure:?number, "
       "?tilemap:?number, ?onDestroySound:?number, ?SkillScalers:?array)",
       ItemCreateFromMod);
  Bind(in, "::ItemEdit(item:number, dataType:number, newValue:any)", ItemSlotEdit);
  Bind(in, "::ItemGet(item:number, dataType:number)", ItemSlot);
  // Takes any number of items after the category. They are all checked before the first is added,
  // so one bad id leaves the category unchanged.
  Bind(in, "::GearCategoryAddItems(index:number, ...item:number)", [](NativeCall& call, double gear) {
    const int id = GearId(gear);
    std::vector<int> items;
    // Argument 0 is the category itself, so the items begin at 1. The same holds for
    // StructureAddItem.
    for (std::size_t i = 1; i < call.Count(); ++i) items.push_back(ItemId(call.Number(i)));
    GearCategoryAddItems(Content(), id, items);
  });
  Bind(in, "::GearCategoryCreate(index:?number, name:string, ?toolbar:bool, ?rotates:bool)",
       [](std::optional<double> index, std::string name, std::optional<bool> toolbar,
          std::optional<bool> rotates) {
         // The two flags are passed on as optionals, so GearCategoryCreate can tell a flag that
         // was left out from one set to false.
         GearCategoryCreateArgs args{.name = std::move(name), .toolbar = toolbar, .rotates = rotates};
         if (index) {
           const int id = Whole(*index, "a gear category");
           // Ids below Gear::Count are the game's. A given id must lie from there up to 100000,
           // and with none given the choice is left to GearCategoryCreate.
           if (id < static_cast<int>(Gear::Count) || id > 100000)
             throw BindError{"that category belongs to the game"};
           args.index = id;
         }
         return GearCategoryCreate(Content(), args);
       });
  // The same reader is bound a second time as GearGet, so a change to GearSlot shows under both
  // names.
  Bind(in, "::GearCategoryGet(gear:number, dataType:number)", GearSlot);
  Bind(in, "::GearEdit(gear:number, dataType:number, newValue:any)", GearSlotEdit);
  Bind(in, "::GearGet(gear:number, dataType:number)", GearSlot);
  Bind(in, "::GearGetNext(index:number)", [](double gear) {
    const int id = GearId(gear);
    const objPlayer* player = LocalPlayer();
    // Stays empty without a player, for a category beyond the player's list, or when the worn
    // entry is negative, which GearSlot also uses for none. GearGetNext thus gets either a usable
    // item or nothing to start from.
    std::optional<int> current;
    if (player && id < static_cast<int>(player->gearCurrent.size()) && player->gearCurrent[id] >= 0)
      current = player->gearCurrent[id];
    return GearGetNext(Content(), id, current);
  });
  // Adds items to an existing structure; as for gear, all ids are checked before the registry is
  // touched.
  Bind(in, "::StructureAddItem(structure:number, ...item:number)", [](NativeCall& call, double structure) {
    const int id = StructureId(structure);
    std::vector<int> items;
    for (std::size_t i = 1; i < call.Count(); ++i) items.push_back(ItemId(call.Number(i)));
    StructureAddItem(Content(), id, items);
  });
  Bind(in,
       "::StructureCreate(?index:?number, ?name:?string, ?description:?string, ?type:?number, "
       "?sprite:?number, "
       "?object:?number, ?blueprint:?array, ?size:?number, ?producer:?bool, ?items:?array, ?unlocked:?bool, "
       "?buildMenu:?number, ?gearCategories:?array, ?placeable:?bool)",
       StructureCreateFromMod);
  Bind(in, "::StructureEdit(structure:number, dataType:number, newValue:any)", StructureSlotEdit);
  Bind(in, "::StructureGet(structure:number, dataType:number)", StructureSlot);
  Bind(in, "::NPCCreate(index:?number, name:string)", [](std::optional<double> index, std::string name) {
    std::optional<int> id;
    if (index) {
      id = Whole(*index, "an NPC id");
      // The upper limit for NPC ids is 10000, lower than the 100000 used for the other kinds of
      // record.
      if (*id < static_cast<int>(NPC::Count) || *id > 10000)
        throw BindError{"that NPC id belongs to the game"};
    }
    return NPCCreate(Content(), id, name);
  });
  // Adds a state with lines alone. Next state, item requirement and callback can be given only
  // through NPCQuestAddState.
  Bind(in, "::NPCQuestAddRandomState(npc:number, questName:string, stateName:string, dialogue:array)",
       [](double npc, std::string quest, std::string state, Value dialogue) {
         NPCQuestAddRandomState(Content(), NpcId(npc), quest, state, Lines(dialogue));
       });
  Bind(
      in,
      "::NPCQuestAddState(npc:number, questName:string, stateName:string, dialogue:array, stateNext:?string, "
      "itemRequirement:?array, callBack:?array)",
      [](double npc, std::string quest, std::string state, Value dialogue, std::optional<std::string> next,
         Value requirement, Value callback) {
        // Either empty, meaning nothing is required, or exactly two numbers: the item id and then
        // the count. [12, 0] becomes 12 and 1, because the count is raised to at least 1.
        std::vector<int> needs;
        if (!requirement.IsUndefined()) {
          const auto& pair = requirement.Items();
          if (pair.size() != 2 || !pair[0].IsNumeric() || !pair[1].IsNumeric())
            throw BindError{"an item requirement is [item, count]"};
          needs = {ItemId(pair[0].Number()), std::clamp(ToInt(pair[1].Number()), 1, 1000000)};
        }
        QuestCallback call;
        // Without a callback the default QuestCallback goes through. With one, RefOf takes a mod's
        // function only, since the game's functions can be kept just for item uses.
        if (!callback.IsUndefined()) {
          call.kind = QuestCallback::Kind::Script;
          call.script = RefOf<NpcScript>(callback);
        }
        NPCQuestAddState(Content(), NpcId(npc), quest, state, Lines(dialogue), next, needs, call);
      });
  Bind(in, "::NPCQuestCreate(npc:number, name:string)",
       [](double npc, std::string name) { NPCQuestCreate(Content(), NpcId(npc), name); });
  // Works on the instance whose code is running, so the mod calls it from the NPC's own code and
  // names no NPC.
  Bind(in, "::NPCSetQuest(questName:string)",
       [](NativeCall& call, std::string quest) { NPCSetQuest(modapi::SelfOf(call), quest); });
  Bind(in, "::NPCSetState(stateName:string)",
       [](NativeCall& call, std::string state) { NPCSetState(modapi::SelfOf(call), state); });
  Bind(in, "::NPCGet(npc:number, dataType:number)", NpcSlot);
  Bind(in,
       "::CosmeticCreate(?index:?number, ?name:?string, ?type:number, ?idle:number, ?walk:number, "
       "?feat:?number, "
       "?unlocked:number)",
       [](std::optional<double> index, std::optional<std::string> name, std::optional<double> type,
          std::optional<double> idle, std::optional<double> walk, std::optional<double> feat,
          std::optional<double> unlocked) {
         CosmeticArgs args{.name = name};
         if (index) {
           const int id = Whole(*index, "a cosmetic id");
           // A cosmetic made by a mod starts at kGameCosmetics; lower ids are the game's.
           if (id < kGameCosmetics || id > 100000) throw BindError{"that cosmetic id belongs to the game"};
           args.index = id;
         }
         // Type and feat follow the limits of CosmeticSlotEdit: the type is clamped, and a feat
         // outside 0 to 102 is left unset.
         if (type) args.type = std::clamp(ToInt(*type), 0, kCosmeticTypes - 1);
         if (idle) args.idle = SpriteNumber(Value(*idle));
         if (walk) args.walk = SpriteNumber(Value(*walk));
         if (feat && *feat >= 0 && *feat < 103) args.feat = ToInt(*feat);
         // This flag arrives as a number and not as a truth value, so anything other than 0
         // unlocks the cosmetic.
         if (unlocked) args.unlocked = *unlocked != 0;
         return CosmeticCreate(Content(), args);
       });
  Bind(in, "::CosmeticEdit(cosmetic:number, dataType:number, newValue:any)", CosmeticSlotEdit);
  Bind(in, "::CosmeticGet(cosmetic:number, dataType:number)", CosmeticSlot);
  Bind(in, "::CosmeticSet(type:number, cosmetic:number)", [](double type, double cosmetic) {
    const int t = Whole(type, "a cosmetic type");
    // The type is refused here where the editor would clamp it, because a clamped number would
    // dress the player in a different place than the mod asked for.
    if (t < 0 || t >= kCosmeticTypes) throw BindError{"cosmetic types are 0 to 3"};
    CosmeticSet(t, CosmeticId(cosmetic));
  });
  Bind(in,
       "::EnemyCreate(?index:?number, ?name:?string, ?type:?number, ?damage:?number, ?hp:?number, "
       "?attackSpeedMin:?number, ?attackSpeedMax:?number, ?xpMin:?number, ?xpMax:?number, "
       "?initCallback:?ScriptWrapper)",
       EnemyCreateFromMod);
  Bind(in, "::EnemyEdit(enemy:number, dataType:number, newValue:any)", EnemySlotEdit);
  Bind(in, "::EnemyGet(enemy:number, dataType:number)", EnemySlot);

  // The type and id are required, and a rule that is undefined gives a spawn kind without one.
  Bind(in, "::SpawnCreate(index:?number, type:number, id:number, eligibleCheck:array)", SpawnCreateFromMod);
  Bind(in, "::SpawnEdit(spawn:number, dataType:number, newValue:any)", SpawnSlotEdit);
  Bind(in, "::SpawnGet(spawn:number, dataType:number)", SpawnSlot);
  Bind(in,
       "::ZoneCreate(index:?number, name:?string, type:?number, width:?number, height:?number, "
       "topTileset:?number, cliffTileset:?number, detailTileset:?number, ?spawns:array)",
       ZoneCreateFromMod);
  Bind(in, "::ZoneGet(zone:number, dataType:number)", ZoneSlot);

  // --- Effects ---
  Bind(in, "::FireEffect(?colorOne:number, ?colorTwo:number)",
       [](NativeCall& call, std::optional<Color> one, std::optional<Color> two) {
         FireEffect(modapi::SelfOf(call), one.value_or(colors::kWhite),
                    two.value_or(Color::FromNumber(65535)));
       });
  Bind(in, "::GlowOrderCreate(id:number, scale:number, color:number)",
       [](Instance& instance, double scale, Color color) {
         // The clamp keeps a mod from asking for a negative or enormous glow; a scale of 100
         // becomes 64.
         GlowOrderCreate(instance, std::clamp(scale, 0.0, 64.0), color);
       });
  // A mote of dust in the calling creature's own dust, which it steps and draws. The mod gets the record
  // as an array of its 15 slots and may change them by number.
  Bind(in, "::DustEntityAdd(x:number, y:number)", [](NativeCall& call, double x, double y) -> Value {
    Instance& self = modapi::SelfOf(call);
    // Finds the dust list of the caller. Creatures and mod objects are separate classes that each
    // keep their own, hence the two casts; for any other instance no list is found.
    DustList* list = nullptr;
    if (auto* entity = dynamic_cast<parEntity*>(&self)) list = &entity->dustParticles;
    if (auto* object = dynamic_cast<objModEmpty*>(&self)) list = &object->dustParticles;
    if (!list) throw BindError{"only a creature or a mod object keeps dust"};
    // A full list is no error: at 512 motes the call adds nothing and returns an empty Value, so
    // the mod has to test the result before using its slots.
    if (list->size() >= 512) return {};
    DustRecord& record = DustEntityAdd(*list, x, y);
    // The array must be made with all its slots at once, because Push ignores an array of any
    // other length.
    auto mirror = std::make_shared<ModDustRecord>(Array(call, std::vector<Value>(kDustSlots)));
    // Fills the array before the mod sees it, so that the first read of a slot gives the mote's
    // real starting values.
    mirror->Push(record);
    // Shared ownership ties the mirror to the record, so the link outlives this call.
    record.mirror = mirror;
    return mirror->slots;
  });
  Bind(in, "::DustEntityToggle(id:number, toggle:bool)",
       [](Instance& instance, bool on) { DustEntityToggle(instance, on); });
  // A bolt from the calling instance that strikes the target, or without one something near it.
  Bind(in, "::ZapSpawn(?targetID:number)", [](NativeCall& call, std::optional<double> target) -> Instance* {
    Instance& self = modapi::SelfOf(call);
    Instance* aim = target ? modapi::LiveInstance(*target) : nullptr;
    // A target that was named but is gone is an error. Passing null on instead would make the bolt
    // pick something near, which the mod did not ask for.
    if (target && !aim) throw BindError{"no such instance"};
    return ZapSpawn(self, aim).Get();
  });
  Bind(in, "::GlowOrderRemove(id:number)", [](Instance& instance) { return GlowOrderRemove(instance); });

  // --- Input ---
  Bind(in, "::InputCheckDown(input:number)", [](double input) { return InputCheckDown(InputOf(input)); });
  Bind(in, "::InputCheckPressed(input:number)",
       [](double input) { return InputCheckPressed(InputOf(input)); });
  Bind(in, "::InputCheckReleased(input:number)",
       [](double input) { return InputCheckReleased(InputOf(input)); });
  Bind(in, "::InputReassign(input:number, slot:number, bind:number, type:string)",
       [](double input, double slot, double bind, std::string type) {
         const int s = ToInt(slot);
         if (s < 0 || s > 1) throw BindError{"binding slots are 0 and 1"};
         const int code = ToInt(bind);
         // Checked ahead of the reassignment, so an unknown code leaves the present binding alone.
         if (!BindingCodeKnown(code))
           throw BindError{Format("no key, button or stick has the code {}", code)};
         InputReassign(InputOf(input), s, code, type);
       });

  // --- The world: lands, water, instances, weather ---
  Bind(in, "::GetBiome(x:number, y:number)",
       [](double x, double y) { return static_cast<int>(GetBiome(x, y)); });
  Bind(in, "::HasIsland(x:number, y:number)", [](double x, double y) {
    const LandGrid* lands = CurrentLands();
    // Places outside the positive range are answered with false before the coordinates become grid
    // indices; the upper bound keeps the conversion to a whole number within reach.
    if (!lands || x < 0 || y < 0 || x >= 1e7 || y >= 1e7) return false;
    const int column = LandOf(x), row = LandOf(y);
    // Width and height are tested first, and the short circuit keeps HasIsland from being asked
    // about a cell beyond the grid.
    return column < lands->owned.Width() && row < lands->owned.Height() && lands->HasIsland(column, row);
  });
  // Acts on behalf of the local player whichever instance calls it, and throws when there is none.
  // RemoveLandfill does the same.
  Bind(in, "::PlaceLandfill(x:number, y:number)", [](double x, double y) { PlaceLandfill(Player(), x, y); });
  Bind(in, "::RemoveLandfill(x:number, y:number)",
       [](double x, double y) { RemoveLandfill(Player(), x, y); });
  Bind(in, "::WaterCollision(x:real, y:real)",
       [](double x, double y) { return TheGameWorld().terrain.WaterCollision(x, y); });
  Bind(in, "::ZoneCurrent()", ZoneCurrent);
  // Going to a zone saves the game and restarts the game room in it.
  Bind(in, "::ZoneGoTo(zone:number)", [](double zone) {
    const int id = Whole(zone, "a zone id");
    // Refused before anything is saved or restarted, so a wrong zone number leaves the running
    // game as it is.
    if (!GameZone(id)) throw BindError{Format("no such zone {}", id)};
    ZoneGoTo(id);
  });
  Bind(in, "::TrueInstanceExists(obj/id:number)", [](double obj) {
    // The number may be an instance or a kind. A live instance is tried first, and only when there
    // is none is the number read as a kind.
    if (Instance* one = modapi::LiveInstance(obj)) {
      auto* object = dynamic_cast<GameObject*>(one);
      // TrueInstanceExists takes world objects only; any other instance has already been found
      // alive, which is answer enough.
      return object ? TrueInstanceExists(Ref<GameObject>(object)) : true;
    }
    return TrueInstanceExists(modapi::FilterOf(obj));
  });
  Bind(in, "::TrueInstanceFind(obj:number, index:number)", [](KindId kind, double index) -> Instance* {
    // A negative index gives no instance and is not an error, so a loop that counts down past 0
    // gets a null.
    return index < 0 ? nullptr : TrueInstanceFind(kind, ToInt(index));
  });
  Bind(in, "::TrueInstanceNearest(obj:number)", [](NativeCall& call, KindId kind) -> Instance* {
    Instance& self = modapi::SelfOf(call);
    // The distance is measured from the calling instance, so the answer depends on whose code is
    // running.
    return TrueInstanceNearest(kind, self.x, self.y);
  });
  Bind(in, "::TrueInstanceNumber(obj:number)", [](KindId kind) { return TrueInstanceNumber(kind); });
  Bind(in,
       "::WeatherInstanceCreate(type:number, strength:number, timer:number, x1:number, y1:number, x2:number, "
       "y2:number, ?fadeSpeed:number)",
       [](double type, double strength, double timer, double x1, double y1, double x2, double y2,
          std::optional<double> fade) {
         const int kind = ToInt(type);
         if (kind < 0 || kind > 6) throw BindError{"weather types are 0 to 6"};
         // Strength, timer and fade are clamped, while the type is refused when wrong. A timer of
         // -50 becomes -1, the lowest value let through, and the fade speed cannot fall below
         // 0.0001, so it is not zero or negative.
         return WeatherInstanceCreate(
             static_cast<WeatherType>(kind), std::clamp(strength, 0.0, 10.0), std::clamp(timer, -1.0, 1e9),
             x1, y1, x2, y2, std::clamp(fade.value_or(WeatherRecord::kDefaultFadeSpeed), 0.0001, 1.0));
       });
  Bind(in, "::WeatherInstanceStop(id:number)", [](double id) { WeatherInstanceStop(ToInt(id)); });
  Bind(in, "::WeatherInstanceStopAll()", WeatherInstanceStopAll);

  // --- Creatures and combat ---
  Bind(in, "::CanHit(id:number)", [](Instance& target) { return CanHit(target.Id()); });
  // The damage is held between 0 and 1000, so a negative number cannot work as healing. The result
  // of DmgPlayer goes back to the mod.
  Bind(in, "::DmgPlayer(dmg:number, avoidDodge:bool)",
       [](double damage, bool avoidDodge) { return DmgPlayer(std::clamp(damage, 0.0, 1000.0), avoidDodge); });
  Bind(in, "::ExplosionCreate(x:number, y:number, diameter:number, damagePlayer:bool)",
       [](NativeCall& call, double x, double y, double diameter, bool damagePlayer) -> Instance* {
         // The diameter is limited to 2048, and the calling instance is passed along with the
         // explosion.
         return ExplosionCreate(x, y, std::clamp(diameter, 0.0, 2048.0), damagePlayer,
                                modapi::CallingInstance(call));
       });
  Bind(in, "::HitObject(id:number)", [](Instance& target) { HitObject(target.Id()); });
  // An index outside 0 to 8 gives no instance and throws nothing.
  Bind(in, "::PlayerFind(index:number)",
       [](double index) -> Instance* { return index < 0 || index > 8 ? nullptr : PlayerFind(ToInt(index)); });
  // The grid argument is accepted and ignored, so calls that pass one still work. The caller must
  // be a GameObject, because that is what the solid grid functions take.
  Bind(in, "::SolidClean(?grid:real)", [](NativeCall& call, std::optional<double>) {
    auto* self = dynamic_cast<GameObject*>(&modapi::SelfOf(call));
    if (!self) throw BindError{"only a world object stands on the solid grid"};
    SolidClean(*self);
  });
  // Counterpart of SolidClean under the same conditions: the grid argument has no effect, and the
  // calling instance must be a world object.
  Bind(in, "::SolidInit(?grid:real)", [](NativeCall& call, std::optional<double>) {
    auto* self = dynamic_cast<GameObject*>(&modapi::SelfOf(call));
    if (!self) throw BindError{"only a world object stands on the solid grid"};
    SolidInit(*self);
  });

  // --- The player ---
  Bind(in, "::AmuletCalculate(howMany:number)", [](double count) { return AmuletCalculate(count); });
  Bind(in, "::HasSkill(skill:real)", [](double skill) {
    const int id = ToInt(skill);
    // An unknown skill number answers false and does not throw; the range test stands before the
    // call, so HasSkill sees valid numbers only.
    return id >= 0 && id < static_cast<int>(Skill::Count) && HasSkill(id);
  });

  // --- Resources ---
  Bind(in, "::LighthouseCalculate(x:number, y:number)", LighthouseFactor);
  Bind(in, "::ResourceSnapshot(?tilemaps:bool)", [](NativeCall& call, std::optional<bool> tilemaps) {
    // Held by the game for the mod between the snapshot and its spawns; a mod holds one at a time.
    (void)call;
    // Returns the handle that ResourceSpawn takes as its first argument. Leaving the argument out
    // is the same as passing true.
    return HoldModSnapshot(CurrentSpawnGround(), tilemaps.value_or(true));
  });
  Bind(in, "::ResourceSpawn(snapshot, ?obj, ?area, ?avoids)",
       [](NativeCall& call, Value handle, Value spawn, Value area, Value avoids) -> Instance* {
         SpawnGround ground = CurrentSpawnGround();
         // Tested first, because both the snapshot and the placement need some ground to work on:
         // the lands or a single zone.
         if (!ground.lands && !ground.singleZone) throw BindError{"nothing to spawn on here"};
         // The mod's own snapshot takes each placement, so that a wave never overlaps; without a
         // snapshot that is still held, one is made for this placement alone.
         OccupancySnapshot* held = handle.IsNumeric() ? HeldModSnapshot(handle.Number()) : nullptr;
         OccupancySnapshot once;
         // Made only when no held snapshot was found, so a series of spawns with a valid handle
         // does not build a new one each time. It lives in this call and is gone afterwards, so
         // the next call knows nothing of this placement.
         if (!held) once = ResourceSnapshot(ground);
         OccupancySnapshot& snapshot = held ? *held : once;
         // Stays empty when no kind, a negative number or something that is no number was passed,
         // and ResourceSpawn receives it in that state.
         std::optional<int> kind;
         if (spawn.IsNumeric() && spawn.Number() >= 0) kind = ToInt(spawn.Number());
         // The length of the array picks the form: [x1, y1, x2, y2] style with four numbers is a
         // box, two numbers are a cell. Anything else, including an array of three, leaves the
         // default area.
         SpawnArea where;
         if (area.IsArray() && area.Items().size() == 4) {
           const auto& a = area.Items();
           where = SpawnBox{NumberOf(a[0]), NumberOf(a[1]), NumberOf(a[2]), NumberOf(a[3])};
         } else if (area.IsArray() && area.Items().size() == 2) {
           where = SpawnCell{NumberOf(area.Items()[0]), NumberOf(area.Items()[1])};
         }
         (void)call;
         // Avoidance is on unless the mod says otherwise: with fewer than four arguments it counts
         // as true, and a fourth argument counts by its own truth.
         return ResourceSpawn(snapshot, ground, kind, where, call.Count() < 4 || avoids.Truthy());
       });

  // --- The bag, the toolbar and item uses ---
  Bind(in, "::DropItem(x:number, y:number, item:number, quantity:number)",
       [](NativeCall& call, double x, double y, double item, double quantity) {
         Instance* caller = modapi::CallingInstance(call);
         DropItem(*caller, static_cast<Item>(ItemId(item)), Quantity(quantity), {.at = Vec2{x, y}});
       });
  // Without a quantity this gives one item. Item and quantity are both checked before the call, as
  // in RemoveItem and SellItem.
  Bind(in, "::GainItem(item:number, ?quantity:number)",
       [](double item, std::optional<double> quantity) { GainItem(ItemId(item), Quantity(quantity)); });
  // The vault is counted in unless the mod passes false.
  Bind(in, "::ItemCount(item:number, ?vault:bool)",
       [](double item, std::optional<bool> vault) { return ItemCount(ItemId(item), vault.value_or(true)); });
  Bind(in, "::RemoveItem(item:number, ?quantity:number)",
       [](double item, std::optional<double> quantity) { RemoveItem(ItemId(item), Quantity(quantity)); });
  Bind(in, "::SellItem(item:number, ?quantity:number)",
       [](double item, std::optional<double> quantity) { SellItem(ItemId(item), Quantity(quantity)); });
  Bind(in, "::UseItem(item:number)", [](double item) { return UseItem(ItemId(item)); });
  Bind(in, "::ToolbarAdd(item:?number, ?index:number)",
       [](std::optional<double> item, std::optional<double> index) {
         // No item is passed on as -4 and no index as -1. A given index is clamped to -1 to 64, so
         // any negative one has the same effect as leaving it out.
         ToolbarAdd(item ? ItemId(*item) : -4, index ? std::clamp(ToInt(*index), -1, 64) : -1);
       });
  Bind(in, "::ToolbarRefresh(forced)", [](Value forced) { ToolbarRefresh(forced.Truthy()); });
  Bind(in, "::ToolbarRemove(item:number)", [](double item) { ToolbarRemove(ItemId(item)); });
  Bind(in, "::ToolbarSelect(item:number)", [](double item) { ToolbarSelect(ItemId(item)); });
  Bind(in, "::ToolSelected()", ToolSelected);
  // This and the bindings below that call UseBy differ only in the script they name. Each has to
  // fit the name in UseScriptName, since that is how a mod refers to the same use when it keeps it
  // as an item's OnUse.
  Bind(in, "::UseAnimalFeed(item:number)", [](double item) { return UseBy(UseScript::AnimalFeed, item); });
  Bind(in, "::UseBomb(item:number)", [](double item) { return UseBy(UseScript::Bomb, item); });
  Bind(in, "::UseBottle(item:number)", [](double item) { return UseBy(UseScript::Bottle, item); });
  // Called directly and not through UseBy, because an item use takes only the item and this one
  // also takes whether to give the bottle; left out, that is true.
  Bind(in, "::UseBottledFairy(item:number, ?giveBottle:bool)", [](double item, std::optional<bool> give) {
    return UseBottledFairy(ItemId(item), give.value_or(true));
  });
  Bind(in, "::UseBottledRainbow(item:number)",
       [](double item) { return UseBy(UseScript::BottledRainbow, item); });
  Bind(in, "::UseBottledWater(item:number)",
       [](double item) { return UseBy(UseScript::BottledWater, item); });
  Bind(in, "::UseConsume(item:number)", [](double item) { return UseBy(UseScript::Consume, item); });
  Bind(in, "::UseDye(item:number)", [](double item) { return UseBy(UseScript::Dye, item); });
  Bind(in, "::UseFishingRod(item:number)", [](double item) { return UseBy(UseScript::FishingRod, item); });
  Bind(in, "::UseHammer(item:number)", [](double item) { return UseBy(UseScript::Hammer, item); });
  Bind(in, "::UseLandfill(item:number)", [](double item) { return UseBy(UseScript::Landfill, item); });
  Bind(in, "::UseNuclearMachinery(item:number)",
       [](double item) { return UseBy(UseScript::NuclearMachinery, item); });
  Bind(in, "::UseObliterator(item:number)", [](double item) { return UseBy(UseScript::Obliterator, item); });
  Bind(in, "::UsePickaxe(item:number)", [](double item) { return UseBy(UseScript::Pickaxe, item); });
  Bind(in, "::UsePlaceableItem(item:number)",
       [](double item) { return UseBy(UseScript::PlaceableItem, item); });
  Bind(in, "::UsePotion(item:number)", [](double item) { return UseBy(UseScript::Potion, item); });
  Bind(in, "::UseRepairKit(item:number)", [](double item) { return UseBy(UseScript::RepairKit, item); });
  Bind(in, "::UseScroll(item:number)", [](double item) { return UseBy(UseScript::Scroll, item); });
  Bind(in, "::UseSeed(item:number)", [](double item) { return UseBy(UseScript::Seed, item); });
  Bind(in, "::UseShovel(item:number)", [](double item) { return UseBy(UseScript::Shovel, item); });
  Bind(in, "::UseSigil(item:number)", [](double item) { return UseBy(UseScript::Sigil, item); });
  Bind(in, "::UseSpiritOrb(item:number)", [](double item) { return UseBy(UseScript::SpiritOrb, item); });
  Bind(in, "::UseSword(item:number)", [](double item) { return UseBy(UseScript::Sword, item); });

  // --- The developers' tools ---
  Bind(in, "::GetInfo()", [] { GetInfo(); });
  Bind(in, "::GenerateLanguage()", [] { GenerateLanguage(); });
  Bind(in, "::CosmeticsGenerate()", [] { CosmeticsGenerate(); });
  Bind(in, "::AsEnum(enumName:string, value:number, ?withPrefix:?bool)",
       [](NativeCall& call, std::string name, double value, std::optional<bool> withPrefix) {
         // The interpreter is passed along with the name and value, and the prefix is left off
         // unless the mod asks for it.
         return AsEnum(&call.interpreter, name, value, withPrefix.value_or(false));
       });
  // Passes the number of the calling instance and not a reference, so no live instance is looked
  // up here.
  Bind(in, "::FPSUpdate()", [](NativeCall& call) { FPSUpdate(static_cast<int>(call.scope.self)); });
  Bind(
      in,
      "::ChatDraw(x:number, y:number, width:number, height:number, colour:number, alpha:number, text:string, "
      "?data:?number)",
      [](double x, double y, double width, double height, Color colour, double alpha, std::string text,
         std::optional<Color> data) { ChatDraw(x, y, width, height, colour, alpha, text, data); });
  Bind(in, "::ControllerScan(x:number, y:number, obj:number)",
       [](NativeCall& call, double x, double y, KindId kind) {
         return ControllerScan(modapi::SelfOf(call), x, y, kind);
       });
}
