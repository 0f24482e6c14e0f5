/*
 * Lets mods attach functions to instances, runs these on the instances' events, and saves the
 * variables that mods flag. An objModEmpty carries its own method record, while that of a
 * parObject instance sits in a table by instance id, made on the first assignment or flagging.
 * ModMethodsOf hides this difference from the code that assigns, runs and saves. SaveModVariables
 * and RestoreModVariables carry the flagged values as a JSON array that runs parallel to the list
 * of names.
 */
#include "mods/mod_objects.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <unordered_map>

#include "engine/audio/audio.h"
#include "engine/base/format.h"
#include "engine/graphics/sprite.h"
#include "engine/runtime/kind.h"
#include "engine/runtime/reflection.h"
#include "engine/runtime/room.h"
#include "engine/runtime/script_host.h"
#include "engine/runtime/world.h"
#include "mods/mod_control.h"
#include "mods/mod_host.h"
#include "mods/mod_scope.h"

using json = nlohmann::json;

TILLWICK_KIND(objModEmpty, {});

namespace {

// The methods of world objects, by instance id; an entry goes with its instance.
std::unordered_map<int, ModMethods>& ObjectMethods() {
  static std::unordered_map<int, ModMethods> methods;
  return methods;
}

Instance* Live(double id) {
  // Ids arrive as doubles from script code. The negated range test also refuses NaN, which fails
  // every comparison, and the floor test refuses fractions such as 12.5; only then does the cast
  // keep the value.
  if (!(id >= kFirstInstanceId && id <= 2147483647.0) || std::floor(id) != id) return nullptr;
  Instance* instance = TheWorld().Find(static_cast<int>(id));
  return instance && instance->Exists() ? instance : nullptr;
}

bool IsWorldObject(const Instance& instance) {
  // Looked up once, on the first call. If no kind has this name, no instance counts as a world
  // object.
  static const KindId object = FindKind("parObject");
  return object && instance.IsKind(object);
}

std::size_t Slot(ModMethodEvent event) { return static_cast<std::size_t>(event); }

}  // namespace

ModMethods* ModMethodsOf(Instance& instance, bool create) {
  auto& all = ObjectMethods();
  // The common case, every step and draw of every world object: no mod gave any of them a method.
  if (all.empty() && !create) {
    // A mod object's record is not in the table, so an empty table says nothing about it and it
    // must still be recognised here.
    auto* empty = dynamic_cast<objModEmpty*>(&instance);
    return empty ? &empty->methods : nullptr;
  }
  if (auto* empty = dynamic_cast<objModEmpty*>(&instance)) return &empty->methods;
  if (!IsWorldObject(instance)) return nullptr;
  const auto found = all.find(instance.Id());
  if (found != all.end()) return &found->second;
  // Null therefore has two meanings for a caller that does not create: the instance can carry no
  // methods, or it has been given none yet.
  if (!create) return nullptr;
  // Ids are never reused, so entries of gone instances only take room: sweep them now and then.
  if (all.size() > 256) {
    std::erase_if(all, [](const auto& entry) { return !Live(entry.first); });
  }
  // An unordered_map keeps its elements in place when it grows, so a pointer to another instance's
  // record stays good after this insertion. It ends when its own entry is erased.
  return &all[instance.Id()];
}

bool RunModMethods(Instance& instance, ModMethodEvent event) {
  // World objects ask on every step and draw: without any methods given out that is one test.
  if (ObjectMethods().empty() && instance.Kind() != KindOf<objModEmpty>()) return true;
  ModMethods* methods = ModMethodsOf(instance);
  if (!methods || methods->lists[Slot(event)].empty()) return true;
  // Taken before the first call, because a method may end the instance and its reference must not
  // be used after that.
  const int id = instance.Id();
  // A copy: a method may assign methods of its own.
  const std::vector<WrapperTarget> list = methods->lists[Slot(event)];
  for (const WrapperTarget& method : list) {
    CallWrapper(method, {});
    // Asked after each method, so the methods behind the one that ended the instance are not run.
    if (!Live(id)) return false;
  }
  return true;
}

void RunWorldObjectGuiMethods() {
  if (ObjectMethods().empty()) return;
  // Ids first: a method may give out methods of its own or end its object.
  std::vector<int> ids;
  for (const auto& [id, methods] : ObjectMethods()) {
    if (!methods.lists[Slot(ModMethodEvent::DrawGui)].empty()) ids.push_back(id);
  }
  // The table has no order to rely on; sorting by id draws the objects in the same order from
  // frame to frame.
  std::sort(ids.begin(), ids.end());
  for (const int id : ids) {
    // Looked up again for each id, since a method run earlier in this loop may have ended a later
    // object.
    if (Instance* instance = Live(id)) RunModMethods(*instance, ModMethodEvent::DrawGui);
  }
}

bool HasModMethods(Instance& instance, ModMethodEvent event) {
  const ModMethods* methods = ModMethodsOf(instance);
  return methods && !methods->lists[Slot(event)].empty();
}

bool ModRunsDefault(Instance& instance, ModMethodEvent event) {
  if (ObjectMethods().empty() && instance.Kind() != KindOf<objModEmpty>()) return true;
  const ModMethods* methods = ModMethodsOf(instance);
  return !methods || methods->run[Slot(event)];
}

double ModObjectSpawn(double x, double y, double depth, bool persistent) {
  // Persistent objects may be made in the main menu; others get -4 there, the same answer as a
  // failed creation.
  if (!persistent && CurrentRoomName() == "rmMainMenu") {
    Trace("Cannot use this function in the main menu!");
    return -4;
  }
  objModEmpty* made = Create<objModEmpty>(x, y, depth).Get();
  if (!made) return -4;
  // Outside mod code the running ID is empty, and so is the owner.
  made->modIndex = std::string(RunningModId());
  made->persistent = persistent;
  return made->Id();
}

void InstanceAssignMethod(double id, std::string_view event, const script::Value& wrapper, bool runDefault) {
  Instance* instance = Live(id);
  ModMethods* methods = instance ? ModMethodsOf(*instance, true) : nullptr;
  if (!methods) {
    Trace("Can only assign methods to objects that inherit from parObject, or instances created with "
          "ModObjectSpawn!");
    return;
  }
  std::string name(event);
  // Event names match in any case: "DrawGUI" and "drawgui" give the same event. The unsigned char
  // matters, because tolower is undefined for negative values other than EOF.
  std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
  static const std::pair<std::string_view, ModMethodEvent> kEvents[] = {
      {"step", ModMethodEvent::Step},         {"draw", ModMethodEvent::Draw},
      {"drawgui", ModMethodEvent::DrawGui},   {"destroy", ModMethodEvent::Destroy},
      {"interact", ModMethodEvent::Interact}, {"cleanup", ModMethodEvent::CleanUp}};
  for (const auto& [eventName, slot] : kEvents) {
    if (eventName != name) continue;
    // A mod object has nothing to interact with; its interact list is kept but never run.
    methods->lists[Slot(slot)].push_back(WrapperTargetOf(wrapper));
    // The flag belongs to the event, not to the method, so the last assignment decides: after one
    // method with true and a second with false, both methods run and the default does not.
    methods->run[Slot(slot)] = runDefault;
    // A world object keeps its own switches for the events whose behaviour it has.
    static const std::pair<ModMethodEvent, std::string_view> kFlags[] = {
        {ModMethodEvent::Step, "runStepEvent"},
        {ModMethodEvent::Destroy, "runDestroyEvent"},
        {ModMethodEvent::CleanUp, "runCleanUpEvent"}};
    for (const auto& [flagged, field] : kFlags) {
      if (flagged != slot || !IsWorldObject(*instance)) continue;
      // An object without such a field is passed over. Draw, DrawGui and Interact have no switch
      // in this table; for them the flag stands in the record alone, where ModRunsDefault reads
      // it.
      if (const FieldSlot own = FindField(*instance, field)) own.SetNumber(runDefault ? 1 : 0);
    }
    return;
  }
  Trace("Invalid event to assing to!");
}

void InstanceFlagVariables(double id, const std::vector<std::string>& names, bool add) {
  Instance* instance = Live(id);
  ModMethods* methods = instance ? ModMethodsOf(*instance, true) : nullptr;
  if (!methods) {
    Trace(add ? "Can only flag variables for objects that inherit from parObject, or instances created with "
                "ModObjectSpawn!"
              : "Can only remove serialization variables for objects that inherit from parObject, or "
                "instances created with ModObjectSpawn!");
    return;
  }
  // Each name is kept once, in the order of first flagging, which is also the order of the saved
  // values. Adding a known name or removing an unknown one changes nothing.
  std::vector<std::string>& list = methods->serialization;
  for (const std::string& name : names) {
    const auto at = std::find(list.begin(), list.end(), name);
    if (add && at == list.end()) list.push_back(name);
    if (!add && at != list.end()) list.erase(at);
  }
}

void DestroyModObjects() {
  std::vector<Instance*> all;
  // Collected first, so that the walk over the world is over before any instance is destroyed.
  TheWorld().ForEach(KindOf<objModEmpty>(), [&](Instance& instance) { all.push_back(&instance); });
  for (Instance* instance : all) DestroyInstance(*instance);
}

void ReleaseModAssets(const std::vector<std::pair<int, int>>& cache) {
  // Sprites (kind 1) and sound streams (kind 2) that mod code loaded; one that is gone already is skipped.
  for (const auto& [kind, handle] : cache) {
    if (kind == 1 && SpriteExists(SpriteId{handle})) DeleteSprite(SpriteId{handle});
    if (kind == 2 && SoundExists(SoundId{handle})) SoundRemove(SoundId{handle});
  }
}

SavedModObject SaveModVariables(Instance& instance) {
  SavedModObject saved;
  const ModMethods* methods = ModMethodsOf(instance);
  if (!methods || methods->serialization.empty()) return saved;
  // A world object leaves the owner empty; only mod objects record one.
  if (const auto* empty = dynamic_cast<const objModEmpty*>(&instance)) saved.owner = empty->modIndex;
  json values = json::array();
  for (const std::string& name : methods->serialization) {
    script::Value value;
    // Read through the mods' own host, so a sealed field is refused here as well and is saved as
    // null.
    const script::FieldAccess read = TheModScriptHost().ReadField(instance.Id(), {-1, name}, value);
    // The name is kept even when the read fails, and a null then fills its place, so that keys[i]
    // and values[i] stay paired. With 2.5, "oak" and a map flagged, the data is [2.5,"oak",null].
    saved.keys.push_back(name);
    const bool kept = read == script::FieldAccess::Ok && !value.IsUndefined();
    if (kept && value.IsString()) {
      values.push_back(std::string(value.Text()));
    } else if (kept && value.IsNumeric()) {
      values.push_back(value.Number());
    } else {
      values.push_back(nullptr);
    }
  }
  saved.data = values.dump();
  return saved;
}

void RestoreModVariables(Instance& instance, const std::vector<std::string>& keys, const std::string& data) {
  const json values = json::parse(data, nullptr, false);
  // Broken text parses to a discarded value, which is no array either: nothing is written and
  // nothing flagged.
  if (!values.is_array()) return;
  std::vector<std::string> flagged;
  // Ends at the shorter of the two lists, so a name without a value is neither written nor
  // flagged.
  for (std::size_t i = 0; i < keys.size() && i < values.size(); ++i) {
    const json& value = values[i];
    script::Value written;
    if (value.is_string()) {
      written = script::Value(value.get<std::string>());
    } else if (value.is_number() || value.is_boolean()) {
      written = script::Value(value.get<double>());
    }
    if (!written.IsUndefined()) TheModScriptHost().WriteField(instance.Id(), {-1, keys[i]}, written);
    // Flagged even when the value was null and the variable left alone, so the next save lists the
    // name again.
    flagged.push_back(keys[i]);
  }
  InstanceFlagVariables(instance.Id(), flagged, true);
}

std::vector<SavedModObject> SavedModObjects() {
  std::vector<SavedModObject> out;
  TheWorld().ForEach(KindOf<objModEmpty>(), [&](Instance& instance) {
    SavedModObject saved = SaveModVariables(instance);
    // A mod object without flagged variables is not saved at all.
    if (!saved.keys.empty()) out.push_back(std::move(saved));
  });
  return out;
}

void RestoreModObject(const SavedModObject& saved) {
  const ModControl* control = TheModControl();
  if (!control || !control->ModIsOnline(saved.owner)) return;
  objModEmpty* made = Create<objModEmpty>(0, 0, 0).Get();
  if (!made) return;
  // The owner comes from the save, not from the running mod as in ModObjectSpawn.
  made->modIndex = saved.owner;
  RestoreModVariables(*made, saved.keys, saved.data);
}

// --- objModEmpty ------------------------------------------------------------------------------------

// Its dust first, then the mod's methods; a method that ends it ends the event.
void objModEmpty::OnStep() {
  if (dustEnabled) DustEntityStep(dustParticles);
  RunModMethods(*this, ModMethodEvent::Step);
}

// The dust under everything, then the methods, then its own sprite unless a method switched that off.
void objModEmpty::OnDraw() {
  if (dustEnabled) DustEntityDraw(dustParticles);
  // False means that this object is gone, so none of its members may be touched afterwards.
  if (!RunModMethods(*this, ModMethodEvent::Draw)) return;
  if (methods.run[Slot(ModMethodEvent::Draw)] && Sprite()) DrawSelf();
}

void DustEntityToggle(Instance& instance, bool on) {
  auto* object = dynamic_cast<objModEmpty*>(&instance);
  if (!object) {
    Trace("DustEntityToggle can only be used on instances of objModEmpty!");
    return;
  }
  object->dustEnabled = on;
}

void objModEmpty::OnGui() { RunModMethods(*this, ModMethodEvent::DrawGui); }

void objModEmpty::OnDestroy() { RunModMethods(*this, ModMethodEvent::Destroy); }

void objModEmpty::OnCleanUp() {
  RunModMethods(*this, ModMethodEvent::CleanUp);
  // Cleared after the last methods have run, which also drops the flagged names and sets the
  // default flags back to true.
  methods = ModMethods{};
}
