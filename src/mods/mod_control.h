#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/runtime/instance.h"
#include "engine/script/interpreter.h"

// The mod controller: finds the mods of the load order "mods/settings.json", compiles each into a
// program of the interpreter one stage per frame, runs their "Main", hands them the named game events
// and calls their functions for the game. One instance lives for the whole process.

inline constexpr std::string_view kModApiVersion = "1.0.1";
inline constexpr std::string_view kModSettingsFile = "mods/settings.json";
inline constexpr std::string_view kGameOwner = "Tillwick";
inline constexpr int kModFunctionBase = 700000;

// The slots of a mod record, as mods number them.
enum class ModData {
  Name,
  Author,
  Path,
  Sources,
  Program,
  ID,
  OnlineFriendly,
  TargetAPIVersion,
  Dependencies,
  SaveData,
  Count
};

struct ModRecord {
  std::string name = "defaultName";
  std::string author = "defaultAuthor";
  // The folder as the load order writes it; `folder` is where it was found on the disk.
  std::string path;
  std::string folder;
  std::vector<script::Source> sources;
  script::ProgramId program;
  std::string id = "defaultID";
  bool onlineFriendly = false;
  std::string targetApiVersion = "0.0.0";
  std::vector<std::string> dependencies;
  std::string saveData = "{}";
};

// The mod ID: the author followed by the letters A-Z and a-z of the name.
std::string ModIdOf(std::string_view author, std::string_view name);

// The script files of a folder: its own first, then those of its subfolders, depth first, each level in
// name order. A path counts when it contains ".vexl". Links are followed only to folders inside `root`
// that the walk has not entered yet, so a link loop ends.
std::vector<std::string> ModFindVEXLFiles(const std::string& folder);

// Where a load-order entry is on the disk: an absolute path as it stands, any other below the data
// folder. Nothing when no folder is there.
std::optional<std::string> ModFolderOnDisk(std::string_view entry);

// A record for the mod folder at `entry`, or nothing after an error trace: no folder, no configuration,
// one that is no JSON object, or one whose four keys are missing or of the wrong types.
std::unique_ptr<ModRecord> ModCreate(std::string_view entry);

// A file of the running mod, by a path relative to its folder: the mod's own file when it is there,
// else the game's asset of that name. Absolute paths, "..", and links that lead out of the mod's folder
// are refused with a reason.
struct ModFile {
  std::string path;  // a real path on the disk
  std::string error;
};
ModFile ModResolveFile(const ModRecord& mod, std::string_view relative);

// The load order as the file holds it; nothing when the file is missing or does not read.
std::optional<std::vector<std::string>> ReadLoadOrder();
bool WriteLoadOrder(const std::vector<std::string>& order);

class ModControl : public Instance {
 public:
  void OnCreate() override;
  void OnBeginStep() override;
  void OnRoomStart() override;
  void OnCleanUp() override;

  // One stage of the compile (user event 0) and the shutdown of every mod (user event 1).
  void CompileStage();
  void Shutdown();
  // The shutdown, then a compile from its first stage in the next begin step.
  void RequestRecompile();
  // The shutdown and the whole compile in one go, for a running game that cannot wait the frames: the
  // content is rebuilt and every mod's Main runs again before this returns.
  void RecompileAtOnce();
  bool Compiling() const { return compiling; }

  // -1 the function is missing, 3 finished, 4 failed; the result of a finished call lands in `result`.
  int ModCall(ModRecord& mod, std::string_view function, std::span<const script::Value> args = {},
              script::Value* result = nullptr, int number = -1);
  void FireEvent(std::string_view name, std::span<const script::Value> args);

  const std::vector<std::unique_ptr<ModRecord>>& ActiveMods() const { return activeMods; }
  ModRecord* ModAt(int position);
  // The record of the mod whose code runs; nothing outside mod code.
  ModRecord* Running();
  int ModFindIndex(std::string_view id) const;
  // The ID of the first active mod of that name, or nothing.
  std::optional<std::string> ModFind(std::string_view name) const;
  bool ModIsOnline(std::string_view id) const { return ModFindIndex(id) >= 0; }

  script::Interpreter& Interpreter() { return *interpreter; }
  std::vector<std::pair<int, int>>& AssetCache() { return assetCache; }

  int modCurrent = -4;
  int compileState = 0;
  bool compiling = false;
  int iter = 0;
  // Whether code of a mod ran since the last shutdown: content that it made stays in the game even
  // when its Main then failed.
  bool modCodeRan = false;

 private:
  void RegisterListeners(ModRecord& mod);
  void Finish();

  std::unique_ptr<script::Interpreter> interpreter;
  std::vector<std::unique_ptr<ModRecord>> activeMods;
  std::vector<std::pair<std::string, std::vector<ModRecord*>>> eventListeners;
  std::vector<std::pair<int, int>> assetCache;
  std::vector<std::string> loadOrder;
  std::vector<ModRecord*> indexedMods;
  std::vector<ModRecord*> modsToInit;
};

// The controller, made once by GameInit; nothing before that.
ModControl* TheModControl();
void ModControlCreate();

// Every message of the mod system: the developer log, and the file "mods/log.txt" of the data folder,
// which starts afresh at every launch.
void Trace(std::string_view line);
// One framed block of the developer log: the time, the caller, then each value on a line of its own.
// The text of the block, as written.
// The caller is taken where Print is called, as a default argument; compilers whose library lacks
// std::source_location have the same built-ins.
struct PrintCaller {
  const char* function = "";
  const char* file = "";
  int line = 0;
  static PrintCaller Here(const char* function = __builtin_FUNCTION(), const char* file = __builtin_FILE(),
                          int line = __builtin_LINE()) {
    return {function, file, line};
  }
};
std::string Print(std::span<const std::string> values, PrintCaller caller = PrintCaller::Here());

// The functions, constants and asset names that mods see; the controller registers them once.
void ModApiInit(script::Interpreter& interpreter);
