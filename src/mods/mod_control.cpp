/*
 * Finds, compiles, starts and shuts down the mods, and carries calls and events from the game into
 * their code. One ModControl object owns the interpreter and the mod records; CompileStage moves
 * the load order through records, sources, programs and Main, one piece of work for each step.
 * Everything that enters mod code goes through ModCall, which keeps track of the running mod.
 * Event lists and stage lists hold bare pointers to the records that activeMods owns, so Shutdown
 * empties them together. The free functions ahead of the controller deal with the log, the mod
 * folders, their configuration files and the saved load order.
 */
#include "mods/mod_control.h"

#include <algorithm>
#include <array>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <system_error>

#include "content/content_registry.h"
#include "core/game_init.h"
#include "core/game_state.h"
#include "engine/base/log.h"
#include "engine/io/files.h"
#include "engine/runtime/kind.h"
#include "engine/runtime/room.h"
#include "engine/runtime/world.h"
#include "frontend/transition.h"
#include "mods/api/mod_engine.h"
#include "mods/mod_events.h"
#include "mods/mod_host.h"
#include "mods/mod_objects.h"
#include "mods/mod_scope.h"
#include "mods/mods_screen.h"
#include "mods/script_call.h"
#include "objects/creatures/parNPC.h"

namespace fs = std::filesystem;
using json = nlohmann::json;

// Persistence matters because the compile state, the interpreter and the records must outlast a
// change of room.
TILLWICK_KIND(ModControl, {.visible = false, .persistent = true});

namespace {

// A mod listens by defining a function with exactly one of these names. "Main" and "OnShutdown"
// are not among them: CompileStage and Shutdown call those directly. The array's size must be
// changed along with the list, since a size too large would add empty names.
constexpr std::array<std::string_view, 41> kEventNames = {"OnArrowHit",
                                                          "OnChatMessage",
                                                          "OnDialogAsync",
                                                          "OnDig",
                                                          "OnDraw",
                                                          "OnDrawEnd",
                                                          "OnDrawGUI",
                                                          "OnDrawGUIEnd",
                                                          "OnEntityInteract",
                                                          "OnFeatComplete",
                                                          "OnHTTPAsync",
                                                          "OnItemBuy",
                                                          "OnItemDrop",
                                                          "OnItemGet",
                                                          "OnItemSell",
                                                          "OnItemUse",
                                                          "OnLevelUp",
                                                          "OnLoad",
                                                          "OnLoadEnd",
                                                          "OnMobDeath",
                                                          "OnMobSpawn",
                                                          "OnNetworkAsync",
                                                          "OnNewGame",
                                                          "OnPlayerDamage",
                                                          "OnResourceDestroy",
                                                          "OnResourceSpawn",
                                                          "OnRoomLoad",
                                                          "OnSave",
                                                          "OnSaveEnd",
                                                          "OnSleep",
                                                          "OnStep",
                                                          "OnStepBegin",
                                                          "OnStepEnd",
                                                          "OnStructureBuild",
                                                          "OnStructureCraft",
                                                          "OnStructureDestroy",
                                                          "OnStructureInteract",
                                                          "OnStructureSpawn",
                                                          "OnSystemStep",
                                                          "OnToolSwitch",
                                                          "OnZoneGenerate"};

// An event whose handler fires the same event again, directly or through the game, ends that call with
// an error at this depth instead of running the stack out.
constexpr int kEventNesting = 8;

// Holds the one controller. ModControlCreate fills it and OnCleanUp empties it; the rest of the
// game reads it through TheModControl.
Ref<ModControl>& Current() {
  static Ref<ModControl> control;
  return control;
}

std::string Separator() { return "\n" + std::string(63, '-') + "\n"; }

std::ofstream& TraceFile() {
  // Opened afresh in each data folder the game works in: once a launch, and again whenever it changes.
  static std::ofstream file;
  // Starts empty, so as long as there is no data folder no file is opened.
  static fs::path openedIn;
  if (DataFolder() != openedIn) {
    openedIn = DataFolder();
    file.close();
    // Drops the error state that the former file or a write without an open file left, so that it
    // does not carry over to the new one.
    file.clear();
    std::error_code error;
    if (!openedIn.empty()) {
      // An error here is ignored: if the folder cannot be made, the file does not open, and the
      // lines still reach the game's own log.
      fs::create_directories(openedIn / "mods", error);
      file.open(openedIn / "mods" / "log.txt", std::ios::trunc);
    }
  }
  return file;
}

// The overload with an error code makes an unreadable or missing path count as no folder instead
// of throwing.
bool IsFolder(const fs::path& path) {
  std::error_code error;
  return fs::is_directory(path, error);
}

// A missing file, broken JSON and a top level that is not an object all give nothing; callers
// cannot tell them apart.
std::optional<json> ReadJsonObject(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  json parsed = json::parse(in, nullptr, false);
  if (parsed.is_discarded() || !parsed.is_object()) return std::nullopt;
  return parsed;
}

// Collects script paths under one folder, its own files before those of its subfolders, each group
// sorted by name. With b.vexl, a.vexl and lib/z.vexl the order is a, b, lib/z. The paths in the
// result start with the text in shown, while root is the canonical mod folder that links are
// measured against.
void WalkScripts(const fs::path& root, const fs::path& folder, const std::string& shown,
                 std::set<fs::path>& entered, std::vector<std::string>& out, int depth) {
  std::error_code error;
  const fs::path real = fs::canonical(folder, error);
  // The set of canonical paths stops links that lead back to a folder already walked; the depth
  // bound limits how far the recursion goes.
  if (error || depth > 32 || !entered.insert(real).second) return;
  std::vector<std::pair<std::string, fs::path>> entries;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
    entries.emplace_back(entry.path().filename().string(), entry.path());
  }
  // The file system promises no order. Sorting makes the order of compiling, and later of running
  // the files' top-level code, the same on each launch.
  std::sort(entries.begin(), entries.end());
  std::vector<std::pair<std::string, fs::path>> folders;
  for (const auto& [name, path] : entries) {
    const std::string display = shown + "/" + name;
    if (IsFolder(path)) {
      // A link may lead only to a folder inside the mod, and every folder is walked once.
      const fs::path target = fs::canonical(path, error);
      if (error) continue;
      // Compares whole path components, not characters. The target lies inside when all components
      // of the root were matched, so "/mods/oakland" does not count as inside "/mods/oak".
      const auto [rootEnd, targetEnd] = std::mismatch(root.begin(), root.end(), target.begin(), target.end());
      if (rootEnd != root.end()) continue;
      folders.emplace_back(display, path);
    } else if (display.find(".vexl") != std::string::npos) {
      out.push_back(display);
    }
  }
  for (const auto& [display, path] : folders) WalkScripts(root, path, display, entered, out, depth + 1);
}

// "mods/Oak/scripts/Grow.vexl" gives "Grow". Without a slash, rfind gives npos, and adding one
// wraps to 0, so the whole name is kept. The result is the function name under which the file's
// top-level code is called.
std::string FunctionNameOf(const std::string& file) {
  std::string base = file.substr(file.rfind('/') + 1);
  if (const auto at = base.find(".vexl"); at != std::string::npos) base.erase(at, 5);
  return base;
}

// "2.1" gives 2; "v2" and an empty text give -1, which the compile reports as no usable version.
int FirstDigit(const std::string& version) {
  return !version.empty() && version[0] >= '0' && version[0] <= '9' ? version[0] - '0' : -1;
}

}  // namespace

// Writes each line to the game's log and to the mods' own log file.
void Trace(std::string_view line) {
  Log(LogLevel::Debug, Format("[mods] {}", line));
  if (std::ofstream& file = TraceFile()) {
    file << line << '\n';
    // Flushed at every line, so what was traced before a crash is in the file.
    file.flush();
  }
}

// Builds a framed block with the time, the place of the call and one line for each value, logs it
// and also returns it. It goes to the game's log alone, not to the mods' file.
std::string Print(std::span<const std::string> values, PrintCaller caller) {
  const std::string rule(63, '-');
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32] = {};
  std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &local);
  std::string text = "\n" + rule + "\nPrint at: " + stamp + "\n";
  text += Format("From: {} ({}:{})", caller.function, caller.file, caller.line);
  for (const std::string& value : values) text += "\n>> " + value;
  text += "\n" + rule + "\n";
  Log(LogLevel::Debug, text);
  return text;
}

// The author is taken whole, but only the ASCII letters of the name: author "Ada" and name "Big
// Trees 2" give "AdaBigTrees".
std::string ModIdOf(std::string_view author, std::string_view name) {
  std::string id(author);
  for (const char c : name) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) id += c;
  }
  return id;
}

// Turns a load-order entry into a canonical folder. Relative entries start at the data folder,
// absolute ones are taken as they are; an entry that leads to no existing folder gives nothing.
std::optional<std::string> ModFolderOnDisk(std::string_view entry) {
  if (entry.empty()) return std::nullopt;
  fs::path path(entry);
  if (!path.is_absolute()) {
    if (DataFolder().empty()) return std::nullopt;
    path = DataFolder() / path;
  }
  std::error_code error;
  const fs::path real = fs::canonical(path, error);
  if (error || !IsFolder(real)) return std::nullopt;
  return real.string();
}

// Results begin with the folder exactly as passed in, not with its canonical form. The compile
// relies on this when it cuts the folder's length off each path.
std::vector<std::string> ModFindVEXLFiles(const std::string& folder) {
  std::vector<std::string> out;
  std::set<fs::path> entered;
  std::error_code error;
  const fs::path root = fs::canonical(folder, error);
  if (error) return out;
  WalkScripts(root, root, folder, entered, out, 0);
  return out;
}

// Builds a record from the mod's modConfig.json. Each failure is traced and gives null, which
// makes the compile pass over this mod and go on with the next. The record keeps the entry as
// written in path, for messages, and the canonical folder in folder, for file access.
std::unique_ptr<ModRecord> ModCreate(std::string_view entry) {
  auto record = std::make_unique<ModRecord>();
  record->path = std::string(entry);
  const std::string configPath = record->path + "/modConfig.json";
  const std::optional<std::string> folder = ModFolderOnDisk(entry);
  const fs::path config = folder ? fs::path(*folder) / "modConfig.json" : fs::path();
  std::error_code error;
  if (!folder || !fs::is_regular_file(config, error)) {
    Trace("ERROR: Missing config file at path: '" + configPath + "'!");
    return nullptr;
  }
  const std::optional<json> parsed = ReadJsonObject(config);
  if (!parsed) {
    Trace("ERROR: Config is unreadable at path: '" + configPath + "'!");
    return nullptr;
  }
  // Each key must be there and of its type; a configuration that is not skips the mod with a trace.
  struct Key {
    const char* name;
    // A pointer to the JSON type test, so that one loop checks presence and type for all keys. The
    // reads below it can then convert without throwing.
    bool (json::*test)() const noexcept;
    const char* type;
  };
  for (const Key& key : {Key{"name", &json::is_string, "a text"}, Key{"author", &json::is_string, "a text"},
                         Key{"targetAPIVersion", &json::is_string, "a text"},
                         Key{"dependencies", &json::is_array, "an array"}}) {
    const auto found = parsed->find(key.name);
    if (found == parsed->end()) {
      Trace(std::string("ERROR: Config is missing key: '") + key.name + "'!");
      return nullptr;
    }
    if (!((*found).*key.test)()) {
      Trace(std::string("ERROR: Config key '") + key.name + "' is not " + key.type + " at path: '" +
            configPath + "'!");
      return nullptr;
    }
  }
  record->folder = *folder;
  record->name = (*parsed)["name"].get<std::string>();
  record->author = (*parsed)["author"].get<std::string>();
  record->targetApiVersion = (*parsed)["targetAPIVersion"].get<std::string>();
  for (const json& dependency : (*parsed)["dependencies"]) {
    // An entry that is no text is kept as its JSON text: the number 5 becomes "5".
    record->dependencies.push_back(dependency.is_string() ? dependency.get<std::string>()
                                                          : dependency.dump());
  }
  record->id = ModIdOf(record->author, record->name);
  return record;
}

// Finds a file named by a mod, in the mod's folder first and then among the game's assets. The
// result has either a path or an error text, with the other left empty.
ModFile ModResolveFile(const ModRecord& mod, std::string_view relative) {
  const fs::path given(relative);
  // Backslashes are refused on every platform, so "art\tree.png" fails the same way everywhere and
  // a mod must write "art/tree.png".
  if (relative.empty() || given.is_absolute() || relative.find('\\') != std::string_view::npos)
    return {{}, Format("\"{}\" is not a path inside the mod's folder", relative)};
  for (const fs::path& part : given) {
    // Any ".." component is refused, even in "a/../b", which would end up inside again.
    if (part == "..") return {{}, Format("\"{}\" climbs out of the mod's folder", relative)};
  }
  std::error_code error;
  if (!mod.folder.empty()) {
    const fs::path root = fs::canonical(mod.folder, error);
    const fs::path candidate = root / given;
    // A file that the mod does not have is no error yet; the search goes on to the assets.
    if (!error && fs::exists(candidate, error)) {
      const fs::path real = fs::canonical(candidate, error);
      // Compared after links are resolved, because a link inside the folder can point elsewhere
      // without any ".." in its name.
      const auto [rootEnd, realEnd] = std::mismatch(root.begin(), root.end(), real.begin(), real.end());
      if (error || rootEnd != root.end())
        return {{}, Format("\"{}\" leads out of the mod's folder", relative)};
      return {real.string(), {}};
    }
  }
  // The game's own assets are the fallback; the file layer keeps that inside its folder.
  auto asset = ResolvePath(relative, FileArea::Assets);
  if (!asset) return {{}, asset.error};
  // The path may be well formed and still name nothing; only here does a missing file become an
  // error.
  if (!fs::exists(*asset, error)) return {{}, Format("there is no file \"{}\"", relative)};
  return {asset->string(), {}};
}

// Nothing means that there is no usable list, and the compile then writes a new file. An empty
// array is a valid order without mods. Entries that are not texts are dropped.
std::optional<std::vector<std::string>> ReadLoadOrder() {
  if (DataFolder().empty()) return std::nullopt;
  const std::optional<json> parsed = ReadJsonObject(DataFolder() / kModSettingsFile);
  if (!parsed) return std::nullopt;
  const auto order = parsed->find("loadOrder");
  if (order == parsed->end() || !order->is_array()) return std::nullopt;
  std::vector<std::string> out;
  for (const json& entry : *order) {
    if (entry.is_string()) out.push_back(entry.get<std::string>());
  }
  return out;
}

bool WriteLoadOrder(const std::vector<std::string>& order) {
  // The file's other keys stay as they were: only the load order is the game's to change.
  std::optional<json> file;
  if (!DataFolder().empty()) file = ReadJsonObject(DataFolder() / kModSettingsFile);
  // A missing or unreadable file starts again as an empty object that gets just the load order.
  if (!file) file = json::object();
  (*file)["loadOrder"] = order;
  return static_cast<bool>(FileWriteText(kModSettingsFile, file->dump(2)));
}

// --- The controller --------------------------------------------------------------------------------

ModControl* TheModControl() { return Current().Get(); }

// A second call changes nothing while a controller exists.
void ModControlCreate() {
  if (Current().Get()) return;
  Current() = Create<ModControl>(0, 0);
}

// Prepares the interpreter and the hooks into the game, but compiles nothing: compiling stays
// false until OnRoomStart or a recompile request sets it.
void ModControl::OnCreate() {
  interpreter = std::make_unique<script::Interpreter>();
  // Mod functions are numbered from this base upward. ModCall uses the same base to tell whether a
  // number belongs to a mod.
  interpreter->SetFunctionBase(kModFunctionBase);
  interpreter->SetHost(&TheModScriptHost());
  Trace(Separator() + "Beginning modding initilization...");
  // A negative position means that no mod is running, since ModAt answers null for it.
  modCurrent = -4;
  eventListeners.clear();
  // One entry for each known event is made here. Later code fills and empties the listener lists
  // but leaves the entries themselves alone.
  for (const std::string_view name : kEventNames)
    eventListeners.emplace_back(std::string(name), std::vector<ModRecord*>());
  Trace("Exposing base game...");
  ModApiInit(*interpreter);
  compileState = 0;
  compiling = false;
  iter = 0;
  // The file asks for its own content: the list is written only if a file of that name is already
  // there, and it replaces what the file held. api.vexl works the same way for the interpreter's
  // listing.
  if (FileExists("api-debug.vexl")) {
    Trace("Dumping active functions...");
    std::vector<std::string> lines;
    for (const script::FunctionInfo* info : interpreter->Functions())
      lines.push_back(info->signature.text + " // " + info->script);
    std::sort(lines.begin(), lines.end());
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    (void)FileWriteText("api-debug.vexl", text);
  }
  Trace("Mod initialization complete!" + Separator());
  if (FileExists("api.vexl")) (void)FileWriteText("api.vexl", interpreter->Listing());

  // An NPC's quest callback that a mod gave runs in the NPC's scope.
  TheNpcNetwork().scriptCall = [](const ScriptRef<NpcScript>& script, parNPC& npc) {
    ScriptCall(script, npc);
  };
  // Calls into mods from game data, and the named events while any mod listens.
  SetModFunctionCaller([](std::string_view owner, std::string_view function, int number,
                          std::span<const script::Value> args) -> std::optional<script::Value> {
    // The controller is looked up at every call instead of being captured, so the function holds
    // no pointer to one that is gone.
    ModControl* control = TheModControl();
    if (!control) return std::nullopt;
    const int position = control->ModFindIndex(owner);
    if (position < 0) return std::nullopt;
    script::Value result;
    // Status 3 is the only success. An unknown owner, a missing function and an error in the mod
    // all come back as nothing, so the game can fall back.
    if (control->ModCall(*control->activeMods[position], function, args, &result, number) != 3)
      return std::nullopt;
    return result;
  });
}

// Takes back the hooks set in OnCreate and RegisterListeners, because they lead into this object.
void ModControl::OnCleanUp() {
  TheNpcNetwork().scriptCall = {};
  SetModEventListener({});
  SetModFunctionCaller({});
  // Only the current controller empties the slot; another one held there stays.
  if (Current().Get() == this) Current().Reset();
}

void ModControl::OnBeginStep() {
  // One stage call for each step lets the game go on running while mods load. Three mods take four
  // steps in stage 1: one for each mod, and one that finds the list at its end.
  if (compiling) CompileStage();
  if (!activeMods.empty()) ModEngineFrame();
}

void ModControl::OnRoomStart() {
  // Only the compile room starts this work; every other room start passes by.
  if (CurrentRoomName() != "rmModCompile") return;
  DestroyModObjects();
  // The first boot stays in the room until Finish leaves it. A later visit moves on at once with
  // the mods as they are.
  if (TheGameEntry().firstBootup) {
    compileState = 0;
    compiling = true;
  } else {
    RoomGotoNext();
  }
}

// Shuts the present mods down before it returns, and leaves the compiling to the following steps.
void ModControl::RequestRecompile() {
  Shutdown();
  compileState = 0;
  compiling = true;
  iter = 0;
}

// Runs all stages within this call, for callers that need the mods ready on return. The loop ends
// because both the last stage and a failed compile clear the flag.
void ModControl::RecompileAtOnce() {
  RequestRecompile();
  while (compiling) CompileStage();
}

ModRecord* ModControl::ModAt(int position) {
  if (position < 0 || position >= static_cast<int>(activeMods.size())) return nullptr;
  return activeMods[position].get();
}

// Needs mod code on the interpreter as well as a valid position, so nothing is reported between
// calls.
ModRecord* ModControl::Running() {
  return interpreter && interpreter->Running() ? ModAt(modCurrent) : nullptr;
}

// A position holds only until the active list changes: when a mod fails to start, it is erased and
// those behind it move up. Keep the ID, not the position.
int ModControl::ModFindIndex(std::string_view id) const {
  for (std::size_t i = 0; i < activeMods.size(); ++i) {
    if (activeMods[i]->id == id) return static_cast<int>(i);
  }
  return -1;
}

// Searches by the display name; with equal names the first in load order wins.
std::optional<std::string> ModControl::ModFind(std::string_view name) const {
  for (const auto& mod : activeMods) {
    if (mod->name == name) return mod->id;
  }
  return std::nullopt;
}

// Calls one function of a mod, by name or, if the name is empty, by number. Returns -1 when the
// program is gone or lacks the function, otherwise the interpreter's status: 3 for success, 4 for
// an execution error.
int ModControl::ModCall(ModRecord& mod, std::string_view function, std::span<const script::Value> args,
                        script::Value* result, int number) {
  // Calls can nest when one mod reaches another. Each return path puts the former position back,
  // so the outer mod is again the running one.
  const int remembered = modCurrent;
  modCurrent = ModFindIndex(mod.id);
  const bool byNumber = function.empty() && number >= 0;
  // A number must lie from the base up to the base plus the count of functions: with four
  // functions, base to base + 3.
  const bool present = interpreter->Alive(mod.program) &&
                       (byNumber ? number >= kModFunctionBase &&
                                       number - kModFunctionBase <
                                           static_cast<int>(interpreter->FunctionNames(mod.program).size())
                                 : interpreter->FunctionNumber(mod.program, function).has_value());
  if (!present) {
    Trace("Error: File does not have the given method!");
    modCurrent = remembered;
    return -1;
  }
  // Set before the call, so code that fails halfway counts as well. The last stage reads this flag
  // when it decides whether the game is pure.
  modCodeRan = true;
  // Mod code runs in the scope of the instance that is acting now. Zero means none and is replaced
  // by the interpreter's own mark for that.
  const int acting = TheWorld().ActingInstance();
  const script::Scope scope{acting ? acting : script::kNoInstance, acting ? acting : script::kNoInstance};
  script::CallResult call;
  {
    // The braces end this scope before the drawing state is closed and before the result is
    // judged.
    ModCallScope running(mod.id);
    call = byNumber ? interpreter->Call(mod.program, number, args, scope)
                    : interpreter->Call(mod.program, function, args, scope);
  }
  // What the outermost call left open in the drawing state is closed, whatever became of it.
  if (!interpreter->Running()) ModEngineCallEnded();
  const int status = static_cast<int>(call.status);
  if (status == 4) {
    Trace("Execution error: " + call.error);
  } else if (status != 3) {
    Trace("Strange state! " + std::to_string(status));
  }
  // On any other status the caller's result keeps the value it had.
  if (status == 3 && result) *result = std::move(call.value);
  modCurrent = remembered;
  return status;
}

// Calls the listeners of one event in the order they registered. A name that is not in the list
// does nothing.
void ModControl::FireEvent(std::string_view name, std::span<const script::Value> args) {
  // Counts firings of all events together, not of each name. Eight may be nested; the ninth is
  // refused, even if the handlers fire different events in turn.
  static int nesting = 0;
  for (auto& [event, listeners] : eventListeners) {
    if (event != name) continue;
    if (listeners.empty()) return;
    if (nesting >= kEventNesting) {
      // Raised in the handler that fired it, which ends there; the outer handlers go on.
      if (interpreter->Running()) interpreter->RaiseError(Format("{} fired itself too deeply", name));
      // This line covers a firing that did not come from running mod code, where there is no
      // handler to end.
      Trace(Format("Execution error: {} fired itself {} deep; the firing was dropped", name, nesting));
      return;
    }
    ++nesting;
    // A copy: a handler may end the compile that owns the list.
    const std::vector<ModRecord*> handlers = listeners;
    for (ModRecord* mod : handlers) {
      // Compared as addresses: a record that left the active list is not touched again.
      const bool active = std::any_of(activeMods.begin(), activeMods.end(),
                                      [mod](const auto& record) { return record.get() == mod; });
      if (active) ModCall(*mod, name, args);
    }
    --nesting;
    return;
  }
}

// Adds the mod to the list of every event that one of its functions is named after. The lists keep
// the record's address, so they must be cleared when the records go, as Shutdown does.
void ModControl::RegisterListeners(ModRecord& mod) {
  for (const std::string& function : interpreter->FunctionNames(mod.program)) {
    for (auto& [event, listeners] : eventListeners) {
      if (event != function) continue;
      Trace("Registering mod as an event listener for " + function + "...");
      listeners.push_back(&mod);
    }
  }
  // The one branch of every firing stays the only cost until some mod listens.
  SetModEventListener([](std::string_view name, const std::vector<ModEventValue>& values) {
    ModControl* control = TheModControl();
    if (!control) return;
    std::vector<script::Value> args;
    args.reserve(values.size());
    script::Interpreter& interpreter = control->Interpreter();
    for (const ModEventValue& value : values) {
      // Each event value becomes the matching script value. A map arrives as a handle number and
      // is boxed, so that the mod receives a typed reference.
      switch (value.type) {
        case ModEventValue::Type::Number: args.emplace_back(value.value); break;
        case ModEventValue::Type::Text: args.emplace_back(value.text); break;
        case ModEventValue::Type::Map:
          args.push_back(interpreter.Box(script::BoxKind::Map, static_cast<std::int64_t>(value.value)));
          break;
        case ModEventValue::Type::Array: {
          // The list of numbers is built up as script values first, one for each number.
          std::vector<script::Value> items(value.numbers.begin(), value.numbers.end());
          args.push_back(script::Value::Array(std::move(items)));
          break;
        }
      }
    }
    control->FireEvent(name, args);
  });
}

// Does one piece of work and returns. The states run 0, 1, 2, 3, 4, 5, 7, 6: cleaning is 7 and
// comes before the closing state 6. The iter field counts through the list of the current state
// and must be back at 0 when the next looping state begins.
void ModControl::CompileStage() {
  switch (compileState) {
    case 0: {
      Trace("Indexing load order...");
      std::optional<std::vector<std::string>> order = ReadLoadOrder();
      if (!order) {
        Trace("Failed to load 'mods/settings.json'! Generating a new one...");
        order.emplace();
        // Writes an empty order, so the next launch finds a valid file. The compile then goes
        // through its remaining states without mods.
        WriteLoadOrder(*order);
      }
      loadOrder = std::move(*order);
      indexedMods.clear();
      iter = 0;
      compileState = 1;
      break;
    }
    case 1: {
      if (iter >= static_cast<int>(loadOrder.size())) {
        iter = 0;
        compileState = 2;
        break;
      }
      // Advances before the checks below, so an entry that is turned down is passed over and not
      // tried again in the next step.
      const std::string path = loadOrder[iter++];
      if (!ModFolderOnDisk(path)) {
        Trace("Load order calls for a mod at '" + path + "', but no directory was found there!");
        break;
      }
      Trace("Constructing meta data for " + path + "...");
      std::unique_ptr<ModRecord> record = ModCreate(path);
      if (!record) break;
      const int target = FirstDigit(record->targetApiVersion);
      const int current = FirstDigit(std::string(kModApiVersion));
      // Only a warning: a mod built for an older version is still loaded, as is one whose version
      // cannot be read.
      if (target >= 0 && current > target) {
        Trace("Warning! " + record->name + "is built for API version " + record->targetApiVersion +
              ", but the current version is " + std::string(kModApiVersion));
      } else if (target < 0) {
        Trace("Warning! " + record->name + " names no API version that starts with a digit: '" +
              record->targetApiVersion + "'");
      }
      // Taken before the move, which leaves record empty. The bare pointer stays good while
      // activeMods grows, since only the owning pointers move, not the records.
      indexedMods.push_back(record.get());
      activeMods.push_back(std::move(record));
      break;
    }
    case 2:
      Trace("Loading files...");
      modsToInit.clear();
      compileState = 3;
      break;
    case 3: {
      // Compiles one mod for each step, with all its files as a single program.
      if (iter >= static_cast<int>(indexedMods.size())) {
        iter = 0;
        compileState = 4;
        break;
      }
      ModRecord& mod = *indexedMods[iter++];
      Trace("Loading files for mod: " + mod.name + "...");
      std::vector<std::string> seen;
      for (const std::string& file : ModFindVEXLFiles(mod.folder)) {
        // Shown from the load-order entry, so that a message names the file as the modder knows it.
        const std::string shown = mod.path + file.substr(mod.folder.size());
        Trace("Loading file: " + shown + "...");
        std::ifstream in(file, std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::string name = shown;
        // "mods/Oak/Main.vexl" becomes "Oak/Main.vexl", a shorter name for the interpreter's
        // messages.
        if (const auto at = name.find("mods/"); at != std::string::npos) name.erase(at, 5);
        mod.sources.push_back({name, std::move(text), FunctionNameOf(shown)});
      }
      const script::CompileResult compiled = interpreter->Compile(mod.sources);
      // One mod that does not compile ends the whole load and shuts down the others too. A mod
      // that fails later, in its own code, is removed alone.
      if (!compiled.error.empty() || !compiled.program) {
        Trace("Mod failed to init! " + compiled.error);
        Trace("Exiting compile...");
        compileState = 6;
        compiling = false;
        Shutdown();
        if (CurrentRoomName() == "rmModCompile") Finish();
        // Must leave at once: Shutdown has freed the record that mod refers to.
        return;
      }
      mod.program = compiled.program;
      modsToInit.push_back(&mod);
      break;
    }
    case 4:
      Trace("Initializing mods...");
      compileState = 5;
      break;
    case 5: {
      if (iter >= static_cast<int>(modsToInit.size())) {
        iter = 0;
        compileState = 7;
        break;
      }
      ModRecord& mod = *modsToInit[iter++];
      Trace("Invoking main method for: " + mod.name + "...");
      // The top-level code of each file first, in file order, so that its globals hold their first values.
      bool ready = true;
      for (const script::Source& source : mod.sources) {
        // Main waits until all top-level code has run. A file for which the program has no
        // function is passed over.
        if (source.function == "Main" || !interpreter->FunctionNumber(mod.program, source.function)) continue;
        if (ModCall(mod, source.function) != 3) {
          ready = false;
          break;
        }
      }
      // The order of the test matters: Main does not run once a file's top-level code has failed.
      if (!ready || ModCall(mod, "Main") != 3) {
        const auto at = std::find_if(activeMods.begin(), activeMods.end(),
                                     [&](const auto& record) { return record.get() == &mod; });
        // Searched for by address, because the mod's own code has run since the reference was
        // taken and the list may have changed.
        if (at != activeMods.end()) {
          // The program is destroyed while the record still holds its handle. The stage lists keep
          // the stale pointer, but iter has already passed it and state 7 empties them.
          interpreter->Destroy(mod.program);
          activeMods.erase(at);
        }
        break;
      }
      Trace("Main method ran succesfully. Registering...");
      Trace("Generated ID for mod '" + mod.name + "' is '" + mod.id + "'");
      // Only a mod whose Main succeeded gets events. Mods earlier in the order can therefore
      // already receive events while a later one starts.
      RegisterListeners(mod);
      break;
    }
    case 7:
      Trace("Cleaning...");
      // These lists point into the records and have no use once every mod has started or been
      // removed.
      indexedMods.clear();
      modsToInit.clear();
      compileState = 6;
      break;
    case 6:
      Trace("Finished loading and initializing mods!");
      // A mod whose Main failed may have left content behind: the game is pure only when no mod code ran.
      TheGameEntry().isPure = activeMods.empty() && !modCodeRan;
      Trace("Mods active: " + std::to_string(activeMods.size()));
      // Cleared before the room changes and the screen is rebuilt, so the next step starts no
      // further stage.
      compiling = false;
      if (CurrentRoomName() == "rmModCompile") Finish();
      ModsScreenRebuild();
      break;
    default: compiling = false; break;
  }
}

// Leaves the compile room, after a successful load as well as after a failed one. Find gives a
// negative number when the room does not exist.
void ModControl::Finish() {
  // The account sign-in comes next where there is one; this build goes straight on to the title.
  if (TheRooms().Find("rmZeploLogin") >= 0) {
    TransitionToRoom("rmZeploLogin");
  } else {
    RoomGotoNext();
  }
}

// Takes the mods down in a fixed order: their own OnShutdown, the event hook, the programs, the
// records, then assets and content. It does not touch the compile state, which the callers set
// themselves.
void ModControl::Shutdown() {
  // In the compile room the mods' shutdown functions are left out; the rest of the work is the
  // same.
  if (CurrentRoomName() != "rmModCompile") {
    Trace("Invoking shutdown methods...");
    // The loop walks a list of its own, because mod code runs inside it and could change the
    // active one.
    std::vector<ModRecord*> mods;
    for (const auto& mod : activeMods) mods.push_back(mod.get());
    for (ModRecord* mod : mods) {
      if (interpreter->Alive(mod->program)) ModCall(*mod, "OnShutdown");
    }
  }
  Trace("Shutting down all mods...");
  // Taken off after the last calls into the mods and before the programs go, so that nothing done
  // below fires an event into them.
  SetModEventListener({});
  ModEngineShutdown();
  for (const auto& mod : activeMods) {
    if (interpreter->Alive(mod->program)) interpreter->Destroy(mod->program);
  }
  // Frees the records. The two stage lists and the listener lists point to them and are emptied
  // along with them.
  activeMods.clear();
  indexedMods.clear();
  modsToInit.clear();
  Trace("Cleaning up all data...");
  for (auto& [event, listeners] : eventListeners) listeners.clear();
  loadOrder.clear();
  Trace("Cleaning up " + std::to_string(assetCache.size()) + " mod assets...");
  // Released once the programs that could use these assets have been destroyed.
  ReleaseModAssets(assetCache);
  assetCache.clear();
  // What mods added to the content goes with it; a registry is rebuilt only where the game has built one.
  if (GameContent()) RebuildGameContent();
  // Comes last because the OnShutdown calls above set the flag again. With the content rebuilt, a
  // load without mods can count as pure.
  modCodeRan = false;
  Trace("All mods shut down!");
}
