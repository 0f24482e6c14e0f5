/*
 * Finds fields by name and reads or writes them through the accessor functions stored in their
 * tables. A lookup on an instance walks its class's chain of tables and then its extra variables,
 * while global structs sit in a registry keyed by name. Both give a FieldSlot, which pairs an
 * object's address with a field description and owns neither, so it must not outlive the object.
 * An empty slot means nothing was found.
 */
#include "engine/runtime/reflection.h"

#include <algorithm>
#include <map>

#include "engine/runtime/instance.h"

// The nearest class wins, so a field hides one of the same name in a base. The result points into
// the table's vector and stays valid only while that vector is unchanged.
const Field* FieldTable::Find(std::string_view name) const {
  for (const FieldTable* table = this; table; table = table->base) {
    for (const Field& field : table->fields) {
      if (field.name == name) return &field;
    }
  }
  return nullptr;
}

namespace {

// These types share the readNumber and writeNumber accessors; MakeField leaves both null for texts
// and lists.
bool IsNumeric(FieldType type) { return type != FieldType::Text && type != FieldType::List; }

// Extra variables of mods are reached through these two, with the variable itself as the object.
const Field kExtraNumber{
    .name = "",
    .type = FieldType::Real,
    .readNumber = [](const void* o) { return static_cast<const ExtraVariable*>(o)->number; },
    .writeNumber =
        [](void* o, double v) {
          static_cast<ExtraVariable*>(o)->number = v;
          return true;
        },
};
const Field kExtraText{
    .name = "",
    .type = FieldType::Text,
    .readText = [](const void* o) { return static_cast<const ExtraVariable*>(o)->text; },
    .writeText = [](void* o, std::string_view v) { static_cast<ExtraVariable*>(o)->text = std::string(v); },
};

// Both pointers are borrowed: the registered struct and its table must stay alive as long as
// lookups can happen.
struct GlobalStruct {
  void* object = nullptr;
  const FieldTable* table = nullptr;
};

// Built on first use, because TILLWICK_GLOBALS registers during static initialization, possibly
// before this file's own statics are ready. The transparent std::less<> lets find take a
// string_view without making a string.
std::map<std::string, GlobalStruct, std::less<>>& Globals() {
  static std::map<std::string, GlobalStruct, std::less<>> globals;
  return globals;
}

}  // namespace

std::optional<double> FieldSlot::GetNumber() const {
  if (!field_ || !IsNumeric(field_->type)) return std::nullopt;
  return field_->readNumber(object_);
}

// Enumerations count as integers here, but a Real field is refused rather than rounded.
std::optional<std::int64_t> FieldSlot::GetInt() const {
  if (!field_ || (field_->type != FieldType::Int && field_->type != FieldType::Enum)) return std::nullopt;
  return ToInt64(field_->readNumber(object_));
}

// Int fields are accepted too, since the number channel already carries them as doubles.
std::optional<double> FieldSlot::GetReal() const {
  if (!field_ || (field_->type != FieldType::Real && field_->type != FieldType::Int)) return std::nullopt;
  return field_->readNumber(object_);
}

std::optional<bool> FieldSlot::GetBool() const {
  if (!field_ || field_->type != FieldType::Bool) return std::nullopt;
  return field_->readNumber(object_) != 0;
}

std::optional<std::string> FieldSlot::GetText() const {
  if (!field_ || field_->type != FieldType::Text) return std::nullopt;
  return field_->readText(object_);
}

std::optional<int> FieldSlot::GetId() const {
  if (!field_ || field_->type != FieldType::InstanceRef) return std::nullopt;
  return ToInt(field_->readNumber(object_));
}

bool FieldSlot::SetNumber(double value) const {
  if (!field_ || !IsNumeric(field_->type)) return false;
  return field_->writeNumber(object_, value);
}

bool FieldSlot::SetInt(std::int64_t value) const {
  if (!field_ || field_->type == FieldType::Text || field_->type == FieldType::Bool ||
      field_->type == FieldType::InstanceRef) {
    return false;
  }
  return field_->writeNumber(object_, static_cast<double>(value));
}

bool FieldSlot::SetReal(double value) const {
  if (!field_ || (field_->type != FieldType::Real && field_->type != FieldType::Int)) return false;
  // An Int field converts the value with ToInt64 in its own writer, so a fraction is not kept
  // there.
  return field_->writeNumber(object_, value);
}

bool FieldSlot::SetBool(bool value) const {
  if (!field_ || field_->type != FieldType::Bool) return false;
  return field_->writeNumber(object_, value ? 1 : 0);
}

bool FieldSlot::SetText(std::string_view value) const {
  if (!field_ || field_->type != FieldType::Text) return false;
  field_->writeText(object_, value);
  return true;
}

bool FieldSlot::SetId(int id) const {
  if (!field_ || field_->type != FieldType::InstanceRef) return false;
  // The reference's own Assign decides: 0 or a negative id clears it, and an id without a live
  // instance of the right class gives false and leaves the old reference in place.
  return field_->writeNumber(object_, id);
}

int FieldSlot::Length() const {
  if (!field_ || field_->type != FieldType::List) return 0;
  return field_->length(object_);
}

std::optional<double> FieldSlot::GetElement(int index) const {
  // Length is 0 for an empty slot or a field that is not a list, so this one check also guards the
  // accessor call below.
  if (index < 0 || index >= Length()) return std::nullopt;
  return field_->readElement(object_, index);
}

bool FieldSlot::SetElement(int index, double value) const {
  if (index < 0 || index >= Length()) return false;
  field_->writeElement(object_, index, value);
  return true;
}

// Only vectors get an appendElement; a std::array keeps its length and answers false.
bool FieldSlot::CanGrow() const { return field_ && field_->type == FieldType::List && field_->appendElement; }

bool FieldSlot::Append(double value) const {
  if (!field_ || field_->type != FieldType::List || !field_->appendElement) return false;
  field_->appendElement(object_, value);
  return true;
}

FieldSlot FindField(Instance& instance, std::string_view name) {
  const FieldTable* table = instance.Info().fields;
  // A class without a table of its own still exposes the fields listed by Instance.
  if (!table) table = &Instance::ReflectedFields();
  for (const FieldTable* level = table; level; level = level->base) {
    for (const Field& field : level->fields) {
      // The address is converted by the level that lists the field, because its accessors cast
      // back from void* to exactly that class, and a base may sit at another address within the
      // object.
      if (field.name == name) return FieldSlot(level->fromInstance(&instance), &field);
    }
  }
  // Listed fields come first, so an extra variable cannot shadow one. The variable itself serves
  // as the object, and its name is passed along because the shared descriptors have an empty one.
  if (ExtraVariable* extra = instance.FindExtra(name)) {
    return FieldSlot(extra, extra->isText ? &kExtraText : &kExtraNumber, extra->name);
  }
  return {};
}

std::vector<const Field*> ListFields(const Instance& instance) {
  const FieldTable* table = instance.Info().fields;
  if (!table) table = &Instance::ReflectedFields();
  std::vector<const Field*> fields;
  for (const FieldTable* level = table; level; level = level->base) {
    // A name listed by both a class and its base appears twice, the nearer one first. Extra
    // variables are left out.
    for (const Field& field : level->fields) fields.push_back(&field);
  }
  return fields;
}

void RegisterGlobals(std::string_view name, void* object, const FieldTable& table) {
  // Registering a name again replaces the earlier entry.
  Globals()[std::string(name)] = {object, &table};
}

FieldSlot FindGlobal(std::string_view path) {
  const auto& globals = Globals();
  // "WorldState.hour" splits at index 10 into struct "WorldState" and field "hour". A known struct
  // without that field gives an empty slot; the others are not tried.
  const std::size_t dot = path.find('.');
  if (dot != std::string_view::npos) {
    auto found = globals.find(path.substr(0, dot));
    if (found == globals.end()) return {};
    const Field* field = found->second.table->Find(path.substr(dot + 1));
    return field ? FieldSlot(found->second.object, field) : FieldSlot();
  }
  // For a bare name shared by several structs, the one whose registered name sorts first wins,
  // whatever the order of registration.
  for (const auto& [name, global] : globals) {
    if (const Field* field = global.table->Find(path)) return FieldSlot(global.object, field);
  }
  return {};
}
