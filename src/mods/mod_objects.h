#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/runtime/instance.h"
#include "engine/script/value.h"
#include "mods/mod_wrapper.h"
#include "ui/effects/dust_record.h"

// What mods put into the world of their own: an empty instance that does what the mod's methods say
// (`objModEmpty`), and the methods and saved variables that mods attach to it or to any world object.

enum class ModMethodEvent { Step, Draw, DrawGui, Destroy, CleanUp, Interact, Count };

// The methods of one instance, each event's list with the flag whether its own behaviour still runs,
// and the names of its variables that go into the save.
struct ModMethods {
  std::array<std::vector<WrapperTarget>, static_cast<std::size_t>(ModMethodEvent::Count)> lists;
  std::array<bool, static_cast<std::size_t>(ModMethodEvent::Count)> run = {true, true, true,
                                                                           true, true, true};
  std::vector<std::string> serialization;
};

class objModEmpty : public Instance {
 public:
  void OnStep() override;
  void OnDraw() override;
  void OnGui() override;
  void OnDestroy() override;
  void OnCleanUp() override;

  std::string modIndex;
  // While on, the object steps and draws its own dust (DustEntityAdd).
  bool dustEnabled = false;
  DustList dustParticles;
  ModMethods methods;
  TILLWICK_FIELDS(objModEmpty, Instance, modIndex, dustEnabled)
};

// The method record of an instance that may carry methods (objModEmpty and the parObject family);
// nothing for any other instance. `create` makes the record of a world object on its first use.
ModMethods* ModMethodsOf(Instance& instance, bool create = false);
// Runs an event's methods in order, as the instance; false when the instance is gone afterwards.
bool RunModMethods(Instance& instance, ModMethodEvent event);
// The GUI methods of world objects, which have no GUI draw of their own: run once a frame by the world
// controller's GUI draw, each as its object.
void RunWorldObjectGuiMethods();
// Whether a mod has given the instance any method for the event.
bool HasModMethods(Instance& instance, ModMethodEvent event);
// Whether the instance's own behaviour in the event runs (true without methods).
bool ModRunsDefault(Instance& instance, ModMethodEvent event);

double ModObjectSpawn(double x, double y, double depth, bool persistent);
// Switches the dust of a mod object on or off; for any other instance the mod log says so and nothing
// changes.
void DustEntityToggle(Instance& instance, bool on);
void InstanceAssignMethod(double instance, std::string_view event, const script::Value& wrapper,
                          bool runDefault);
void InstanceFlagVariables(double instance, const std::vector<std::string>& names, bool add);
// Entering the mod-compile room ends every mod object, persistent ones included.
void DestroyModObjects();
// The shutdown's release of sprites and sound streams that mod code made.
void ReleaseModAssets(const std::vector<std::pair<int, int>>& cache);

// The saved form: the flagged variables' names and their values as JSON text, with the owner's ID.
struct SavedModObject {
  std::string owner;
  std::vector<std::string> keys;
  std::string data;
};
// The flagged variables of one instance; no keys when none are flagged.
SavedModObject SaveModVariables(Instance& instance);
void RestoreModVariables(Instance& instance, const std::vector<std::string>& keys, const std::string& data);
std::vector<SavedModObject> SavedModObjects();
// A saved mod object of an active mod comes back at (0, 0) with its variables; others are passed by.
void RestoreModObject(const SavedModObject& saved);
