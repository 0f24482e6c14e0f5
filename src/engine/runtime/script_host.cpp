/*
 * Lets script code reach the running world: names become kind numbers, numbers become instances or
 * kinds, and field reads and writes go through FieldSlot. Each access looks its instance up again
 * by id, so a script that holds the id of a destroyed instance gets NoInstance. SlotValue and
 * WriteSlot convert between slots and script values, and the host's own methods use them for
 * listed fields.
 */
#include "engine/runtime/script_host.h"

#include "engine/base/math.h"
#include "engine/runtime/kind.h"
#include "engine/runtime/reflection.h"
#include "engine/runtime/world.h"
#include "engine/script/value.h"

namespace {

// The range is tested before the id is narrowed to int, since a large id cut down to 32 bits could
// match some other instance.
Instance* Live(script::InstanceId id) {
  if (id < kFirstInstanceId || id > INT32_MAX) return nullptr;
  Instance* instance = TheWorld().Find(static_cast<int>(id));
  return instance && instance->Exists() ? instance : nullptr;
}

}  // namespace

std::optional<int> WorldScriptHost::FindKind(std::string_view name) const {
  const KindId kind = ::FindKind(name);
  if (!kind) return std::nullopt;
  return kind.index;
}

// Fields are found by name when the instance is reached: a descendant lists more fields than its
// kind, so a number fixed at compile time would not fit every instance that a name reaches.
std::optional<int> WorldScriptHost::FindField(int, std::string_view) const { return std::nullopt; }

script::Target WorldScriptHost::TargetOf(double number) const {
  const std::int64_t id = ToInt64(number);
  // A number with a fraction names nothing: whatever whole number 3.5 is turned into, it differs
  // from 3.5.
  if (static_cast<double>(id) != number) return {};
  // Instances are tried before kinds, so a number that would fit both means the instance.
  if (Live(id)) return {script::Target::Type::Instance, id};
  if (id >= 0 && id < static_cast<std::int64_t>(Kinds().size())) return {script::Target::Type::Kind, id};
  return {};
}

void WorldScriptHost::InstancesOf(int kind, std::vector<script::InstanceId>& out) const {
  if (kind < 0 || kind >= static_cast<int>(Kinds().size())) return;
  // Ids are appended to what `out` already holds.
  TheWorld().ForEach(KindId{kind}, [&](Instance& instance) { out.push_back(instance.Id()); });
}

script::FieldAccess WorldScriptHost::ReadField(script::InstanceId id, script::FieldName field,
                                               script::Value& out) {
  Instance* instance = Live(id);
  if (!instance) return script::FieldAccess::NoInstance;
  const FieldSlot slot = ::FindField(*instance, field.name);
  if (!slot) return script::FieldAccess::NoField;
  out = SlotValue(slot);
  return script::FieldAccess::Ok;
}

script::FieldAccess WorldScriptHost::WriteField(script::InstanceId id, script::FieldName field,
                                                const script::Value& value) {
  Instance* instance = Live(id);
  if (!instance) return script::FieldAccess::NoInstance;
  const FieldSlot slot = ::FindField(*instance, field.name);
  if (!slot) {
    // An unlisted name can take text or a number; another type, such as an array, gives WrongType
    // and adds nothing.
    if (value.IsString()) {
      instance->SetExtraText(field.name, value.Text());
    } else if (value.IsNumeric()) {
      instance->SetExtraNumber(field.name, value.Number());
    } else {
      return script::FieldAccess::WrongType;
    }
    return script::FieldAccess::Ok;
  }
  return WriteSlot(slot, value);
}

script::Value SlotValue(const FieldSlot& slot) {
  if (slot.IsText()) return script::Value(slot.GetText().value_or(""));
  if (slot.Type() == FieldType::List) {
    std::vector<script::Value> items;
    // An element that cannot be read becomes 0, so the array keeps the list's length and its
    // indexes.
    for (int i = 0; i < slot.Length(); ++i) items.emplace_back(slot.GetElement(i).value_or(0));
    return script::Value::Array(std::move(items));
  }
  if (slot.Type() == FieldType::Bool) return script::Value(slot.GetBool().value_or(false));
  return script::Value(slot.GetNumber().value_or(0));
}

namespace {

// A list takes an array of numbers as long as itself, or longer where the list can grow; nothing of it
// changes otherwise.
bool WriteList(const FieldSlot& slot, const script::Value& value) {
  const std::vector<script::Value>& items = value.Items();
  const int length = slot.Length();
  if (static_cast<int>(items.size()) < length) return false;
  // The items are checked before the first write, so one text among the numbers leaves the list as
  // it was.
  for (const script::Value& item : items) {
    if (!item.IsNumeric()) return false;
  }
  if (static_cast<int>(items.size()) > length && !slot.CanGrow()) return false;
  for (std::size_t i = 0; i < items.size(); ++i) {
    const int at = static_cast<int>(i);
    // `length` is the length before any append. A growing list of 3 that is given 5 items has 0 to
    // 2 set and 3 and 4 appended.
    if (at < length ? !slot.SetElement(at, items[i].Number()) : !slot.Append(items[i].Number())) return false;
  }
  return true;
}

}  // namespace

script::FieldAccess WriteSlot(const FieldSlot& slot, const script::Value& value) {
  // A value of the wrong type for a listed field changes nothing, and the mod is told why.
  bool written = false;
  // The slot decides which value type is taken, with no conversion between text and numbers; the
  // last branch serves both bool and number slots.
  if (slot.Type() == FieldType::List) {
    written = value.IsArray() && WriteList(slot, value);
  } else if (slot.IsText()) {
    written = value.IsString() && slot.SetText(value.Text());
  } else if (value.IsNumeric()) {
    written = slot.SetNumber(value.Number());
  }
  return written ? script::FieldAccess::Ok : script::FieldAccess::WrongType;
}
