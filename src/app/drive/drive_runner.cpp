#include "app/drive/drive_runner.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <set>
#include <stdexcept>
#include <thread>
#include <utility>

#include "app/dev_tools.h"
#include "app/drive/drive_platform.h"
#include "app/drive/drive_script_host.h"
#include "app/game_host.h"
#include "content/content_registry.h"
#include "content/item_table.h"
#include "content/structure.h"
#include "core/game_options.h"
#include "core/localization.h"
#include "engine/audio/audio.h"
#include "engine/base/log.h"
#include "engine/graphics/draw.h"
#include "engine/graphics/renderer.h"
#include "engine/input/input.h"
#include "engine/runtime/camera.h"
#include "engine/runtime/kind.h"
#include "engine/runtime/queries.h"
#include "engine/runtime/random.h"
#include "engine/runtime/room.h"
#include "engine/runtime/script_host.h"
#include "engine/runtime/world.h"
#include "engine/script/interpreter.h"
#include "frontend/game_mode.h"
#include "frontend/main_menu.h"
#include "frontend/menu_state.h"
#include "frontend/mode_select.h"
#include "frontend/restart_game.h"
#include "frontend/room_names.h"
#include "frontend/save_select.h"
#include "frontend/transition.h"
#include "frontend/xbox_login.h"
#include "frontend/zeplo_login.h"
#include "input/glyphs.h"
#include "input/logical_input.h"
#include "inventory/gain_item.h"
#include "inventory/holdings.h"
#include "inventory/inventory.h"
#include "inventory/player_slot_grid.h"
#include "inventory/storage.h"
#include "inventory/uiInventory.h"
#include "menus/info_panel.h"
#include "menus/land_offer.h"
#include "mods/mod_control.h"
#include "mods/mod_scope.h"
#include "net/session/objNetManager.h"
#include "net/session/roles.h"
#include "objects/game_object.h"
#include "objects/parZOZavObject.h"
#include "objects/placed/parResource.h"
#include "platform/account.h"
#include "player/cosmetic_look.h"
#include "player/feats.h"
#include "player/gear_queries.h"
#include "player/objPlayer.h"
#include "player/skills.h"
#include "save/game_config.h"
#include "save/load/game_load.h"
#include "save/load/game_save.h"
#include "save/save_export.h"
#include "save/save_slots.h"
#include "ui/common_dialog.h"
#include "ui/ui_manager.h"
#include "ui/ui_node.h"
#include "world/current_lands.h"
#include "world/dirt.h"
#include "world/floors.h"
#include "world/game_world.h"
#include "world/instance_registry.h"
#include "world/land_grid.h"
#include "world/music_fader.h"
#include "world/objPurchaseLand.h"
#include "world/weather_control.h"
#include "world/world_control.h"

namespace {

// Names of the pad's buttons and axes as scripts write them.
int PadCode(std::string_view name) {
  static const std::pair<std::string_view, int> kCodes[] = {
      {"A", pad::kFace1},
      {"B", pad::kFace2},
      {"X", pad::kFace3},
      {"Y", pad::kFace4},
      {"LB", pad::kLeftShoulder},
      {"RB", pad::kRightShoulder},
      {"LT", pad::kLeftTrigger},
      {"RT", pad::kRightTrigger},
      {"Select", pad::kSelect},
      {"Start", pad::kStart},
      {"LeftStick", pad::kLeftStickPress},
      {"RightStick", pad::kRightStickPress},
      {"Up", pad::kPadUp},
      {"Down", pad::kPadDown},
      {"Left", pad::kPadLeft},
      {"Right", pad::kPadRight},
      {"LeftX", pad::kLeftStickX},
      {"LeftY", pad::kLeftStickY},
      {"RightX", pad::kRightStickX},
      {"RightY", pad::kRightStickY},
  };
  for (const auto& [text, code] : kCodes) {
    if (text == name) return code;
  }
  return 0;
}

}  // namespace

DriveRunner::DriveRunner(GameHost& host, std::uint64_t seed, bool realtime, std::FILE* out, std::FILE* err)
    : host_(host),
      realtime_(realtime),
      out_(out),
      err_(err),
      scriptHost_(std::make_unique<DriveScriptHost>()),
      interpreter_(std::make_unique<script::Interpreter>()),
      monkeyDice_(seed ^ 0x6d6f6e6b6579) {
  interpreter_->SetHost(scriptHost_.get());
  errorWatch_ =
      AddLogListener([this](LogLevel level, std::string_view) { errorsLogged_ += level == LogLevel::Error; });
  // A text the game shows that English lacks reads as nothing to the player: it fails the run, as an
  // error the game logs, once for each key. A key a mod asks for is the mod's own (it may well have
  // none), so only the game's own lookups count.
  SetMissingTextListener([missing = std::set<std::string>()](std::string_view key) mutable {
    if (InsideMod()) return;
    if (missing.insert(std::string(key)).second) LogError("No English text for the key \"{}\"", key);
  });
  RegisterGameFunctions();
  // What drive expressions have beyond the language itself.
  interpreter_->RegisterFunction("count(kind:number)", [](script::NativeCall& call) {
    return script::Value(TheWorld().Count(KindId{ToInt(call.Number(0))}));
  });
  // Culled ones too, as the instance registry lists them.
  interpreter_->RegisterFunction("countAll(kind:number)", [](script::NativeCall& call) {
    const KindId kind{ToInt(call.Number(0))};
    if (kind.index < 0 || kind.index >= static_cast<int>(Kinds().size())) return script::Value(0.0);
    return script::Value(static_cast<double>(TrueInstanceNumber(kind)));
  });
  interpreter_->RegisterFunction("create(kind:number, x:number, y:number)", [](script::NativeCall& call) {
    const KindId kind{ToInt(call.Number(0))};
    if (kind.index < 0 || kind.index >= static_cast<int>(Kinds().size())) {
      call.interpreter.RaiseError("create needs an object kind");
      return script::Value();
    }
    Instance* made = TheWorld().Create(kind, call.Number(1), call.Number(2));
    return made ? script::Value(made->Id()) : script::Value();
  });
  // Arranges a scene: every instance of the kind goes, asleep ones too, but the first `keep`; or the one
  // instance named by its id. They vanish without their destroy events, so nothing drops and no
  // experience comes of it.
  interpreter_->RegisterFunction("destroy(kind:number, keep?:number)", [](script::NativeCall& call) {
    if (const int id = ToInt(call.Number(0)); id >= kFirstInstanceId) {
      Instance* instance = Ref<Instance>::FromId(id).Get();
      if (instance) DestroyInstance(*instance, false);
      return script::Value(instance ? 1.0 : 0.0);
    }
    const KindId kind{ToInt(call.Number(0))};
    if (kind.index < 0 || kind.index >= static_cast<int>(Kinds().size())) {
      call.interpreter.RaiseError("destroy needs an object kind");
      return script::Value();
    }
    const int keep = call.Count() > 1 ? ToInt(call.Number(1)) : 0;
    std::vector<Ref<Instance>> found;
    if (TrueInstanceList(kind)) {
      for (int i = 0; i < TrueInstanceNumber(kind); ++i) {
        if (GameObject* instance = TrueInstanceFind(kind, i)) found.emplace_back(*instance);
      }
    } else {
      // Kinds the registry does not list, such as banners and other screen-only things.
      for (int i = 0; Instance* instance = TheWorld().Nth(kind, i); ++i) found.emplace_back(*instance);
    }
    for (std::size_t i = static_cast<std::size_t>(std::max(keep, 0)); i < found.size(); ++i) {
      if (Instance* instance = found[i].Get()) DestroyInstance(*instance, false);
    }
    return script::Value(static_cast<double>(found.size()));
  });
}

DriveRunner::~DriveRunner() { SetMissingTextListener({}); }

void DriveRunner::RegisterGameFunctions() {
  RegisterPlatformDriveFunctions(*interpreter_);
  // The developers' tools, as a developer calls them by hand (app/dev_tools.h).
  interpreter_->RegisterFunction("GetInfo()", [](script::NativeCall&) {
    GetInfo();
    return script::Value();
  });
  interpreter_->RegisterFunction("GenerateLanguage()", [](script::NativeCall&) {
    GenerateLanguage();
    return script::Value();
  });
  interpreter_->RegisterFunction("CosmeticsGenerate()", [](script::NativeCall&) {
    CosmeticsGenerate();
    return script::Value();
  });
  // A text as the player reads it now.
  interpreter_->RegisterFunction(
      "Localize(key:string)", [](script::NativeCall& call) { return script::Value(Localize(call.Text(0))); });
  interpreter_->RegisterFunction("AsEnum(enumName:string, value:number, withPrefix?:number)",
                                 [](script::NativeCall& call) {
                                   const bool prefix = !call.Arg(2).IsUndefined() && call.Number(2) != 0;
                                   return script::Value(AsEnum(call.Text(0), call.Number(1), prefix));
                                 });
  // The frame-rate log of the first instance of a kind; the number of lines it wrote.
  interpreter_->RegisterFunction("FPSUpdate(kind:number)", [](script::NativeCall& call) {
    Instance* caller = TheWorld().Nth(KindId{ToInt(call.Number(0))}, 0);
    return script::Value(static_cast<double>(FPSUpdate(caller ? caller->Id() : -4).size()));
  });
  // What the first instance of `from` finds of `kind` toward a point, as an instance id; -4 for none.
  interpreter_->RegisterFunction(
      "ControllerScan(from:number, x:number, y:number, kind:number)", [](script::NativeCall& call) {
        Instance* caller = TheWorld().Nth(KindId{ToInt(call.Number(0))}, 0);
        Instance* found =
            caller ? ControllerScan(*caller, call.Number(1), call.Number(2), KindId{ToInt(call.Number(3))})
                   : nullptr;
        return script::Value(found ? found->Id() : -4);
      });
  std::vector<std::pair<std::string, double>> items;
  const auto& names = ItemMemberNames();
  for (std::size_t id = 0; id < names.size(); ++id) items.emplace_back(names[id], static_cast<double>(id));
  interpreter_->RegisterEnum("Item", items);
  interpreter_->RegisterFunction("ItemCount(item:number, vault?:number)", [](script::NativeCall& call) {
    const bool vault = call.Arg(1).IsUndefined() || call.Number(1) != 0;
    return script::Value(ItemCount(ToInt(call.Number(0)), vault));
  });
  interpreter_->RegisterFunction("MonkeySaves()",
                                 [this](script::NativeCall&) { return script::Value(MonkeySaves()); });
  // Frames run since the script began, and whether the game has been asked to quit.
  interpreter_->RegisterFunction(
      "FramesRun()", [this](script::NativeCall&) { return script::Value(static_cast<double>(framesRun_)); });
  interpreter_->RegisterFunction(
      "QuitAsked()", [this](script::NativeCall&) { return script::Value(host_.QuitRequested()); });
  interpreter_->RegisterFunction("IsMenuOpen()",
                                 [](script::NativeCall&) { return script::Value(IsMenuOpen()); });
  // A store's slot as [item, count, lock or price], read from the first instance of the kind.
  interpreter_->RegisterFunction(
      "StoreSlot(kind:number, slot:number, field:number)", [](script::NativeCall& call) {
        Instance* found = TheWorld().Nth(KindId{ToInt(call.Number(0))}, 0);
        auto* store = dynamic_cast<StorageOwner*>(found);
        const int slot = ToInt(call.Number(1));
        const int field = ToInt(call.Number(2));
        if (!store || slot < 0 || slot >= kStorageSlots || field < 0 || field > 2) return script::Value();
        const StorageSlot& stored = store->slot[static_cast<std::size_t>(slot)];
        return script::Value(field == 0 ? stored.item : field == 1 ? stored.count : stored.lock);
      });
  // Arranging a game: a structure shown in the build menu, a skill learned as the skill screen learns
  // it, for scripts that need what it unlocks.
  interpreter_->RegisterFunction("UnlockStructure(structure:number)", [](script::NativeCall& call) {
    ContentRegistry* content = GameContent();
    StructureRecord* record = content ? StructureEdit(*content, ToInt(call.Number(0))) : nullptr;
    if (record) record->unlocked = true;
    return script::Value(record != nullptr);
  });
  interpreter_->RegisterFunction("LearnSkill(skill:number)", [](script::NativeCall& call) {
    LearnSkill(ToInt(call.Number(0)));
    return script::Value();
  });
  // The item id in a usable slot of the bag (-4 for an empty slot or none past the usable ones).
  interpreter_->RegisterFunction("BagSlot(slot:number)", [](script::NativeCall& call) {
    const std::optional<Holdings> holdings = LocalHoldings();
    const int slot = ToInt(call.Number(0));
    if (!holdings || slot < 0 || slot >= static_cast<int>(holdings->Usable().size()))
      return script::Value(-4);
    return script::Value(holdings->Usable()[static_cast<std::size_t>(slot)].item);
  });
  // What the bag holds, slot by slot, as the names of the items ("Wood x12, Stone x3").
  interpreter_->RegisterFunction("Bag()", [](script::NativeCall&) {
    std::string text;
    if (const std::optional<Holdings> holdings = LocalHoldings()) {
      const auto& names = ItemMemberNames();
      for (const InventorySlot& slot : holdings->Usable()) {
        if (slot.count <= 0 || slot.item < 0 || slot.item >= static_cast<int>(names.size())) continue;
        if (!text.empty()) text += ", ";
        text += std::string(names[slot.item]) + " x" + std::to_string(slot.count);
      }
    }
    return script::Value(text);
  });
  // What lies on the ground: each item with its stack and place ("Coal x3 at 600,680").
  interpreter_->RegisterFunction("Ground()", [](script::NativeCall&) {
    std::string text;
    const auto& names = ItemMemberNames();
    TheWorld().ForEachInstance([&](Instance& instance) {
      const auto* lying = dynamic_cast<const parResource*>(&instance);
      if (!lying) return;
      const int item = static_cast<int>(lying->item);
      if (!text.empty()) text += ", ";
      text += (item >= 0 && item < static_cast<int>(names.size()) ? std::string(names[item]) : "?") + " x" +
              std::to_string(lying->stack) + " at " + std::to_string(ToInt(lying->x.Get())) + "," +
              std::to_string(ToInt(lying->y.Get()));
    });
    return script::Value(text);
  });
  // The mods that the last compile left active.
  interpreter_->RegisterFunction("ModsActive()", [](script::NativeCall&) {
    const ModControl* control = TheModControl();
    return script::Value(control ? static_cast<int>(control->ActiveMods().size()) : 0);
  });
  // A two-player session as the lobby starts it: 1 hosts, 2 joins the room of the code.
  interpreter_->RegisterFunction("beginMutiPlay(mode:number, code?:string)", [](script::NativeCall& call) {
    const int mode = ToInt(call.Number(0));
    if (call.Arg(1).IsUndefined()) {
      beginMutiPlay(mode);
    } else {
      beginMutiPlay(mode, std::string(call.Text(1)));
    }
    return script::Value();
  });
  // Plays this machine as a session's host or partner without a relay, for screens that differ there;
  // "none" hands the role back to the session.
  interpreter_->RegisterFunction("StandInRole(role:string)", [](script::NativeCall& call) {
    const std::string role(call.Text(0));
    SetNetRole(role == "host" ? NetRole::Host : role == "client" ? NetRole::Client : NetRole::NotConnected);
    return script::Value();
  });
  interpreter_->RegisterFunction("ExitRoom()", [](script::NativeCall&) {
    ExitRoom();
    return script::Value();
  });
  // The code the host's players see, and how many players the session holds.
  interpreter_->RegisterFunction("NetRoomCode()", [](script::NativeCall&) {
    const objNetManager* manager = NetManager();
    return script::Value(manager ? manager->getCurrRoomID() : std::string());
  });
  interpreter_->RegisterFunction("NetMembers()", [](script::NativeCall&) {
    const objNetManager* manager = NetManager();
    return script::Value(manager ? static_cast<double>(manager->playersConnectIDList.size()) : 0.0);
  });
  // The networked things that a snapshot carries, as "kind#id" sorted: two machines of one session that
  // agree hold the same list.
  interpreter_->RegisterFunction("NetInstances()", [](script::NativeCall&) {
    std::vector<KindId> parents;
    for (const char* name : {"parHerb", "parObject", "objBridge", "objBomb", "objDigSpot", "parEntity"})
      if (const KindId kind = FindKind(name)) parents.push_back(kind);
    std::vector<KindId> skipped;
    for (const char* name : {"objPlayer", "objClientPlayer", "objDroid"})
      if (const KindId kind = FindKind(name)) skipped.push_back(kind);
    std::vector<std::string> names;
    TheWorld().ForEachInstance([&](Instance& instance) {
      const auto* networked = dynamic_cast<const parZOZavObject*>(&instance);
      if (!networked || !instance.Exists()) return;
      const auto is = [&](const std::vector<KindId>& kinds) {
        return std::any_of(kinds.begin(), kinds.end(), [&](KindId kind) { return instance.IsKind(kind); });
      };
      if (!is(parents) || is(skipped)) return;
      names.push_back(std::string(KindName(instance.Kind())) + "#" + std::to_string(networked->zozav_uuid));
    });
    std::sort(names.begin(), names.end());
    std::string text;
    for (const std::string& name : names) text += (text.empty() ? "" : " ") + name;
    return script::Value(text);
  });
  // The side panel's team chat, oldest line first; "" past its end or without the panel.
  interpreter_->RegisterFunction("TeamChatLine(index:number)", [](script::NativeCall& call) {
    const objNewInfoPanel* panel = TheInfoPanel();
    const int index = ToInt(call.Number(0));
    if (!panel || index < 0 || index >= panel->team_draw_send_msg_list.Size())
      return script::Value(std::string());
    return script::Value(panel->team_draw_send_msg_list.At(index).text);
  });
  // How many floors are laid, of one kind or of all.
  interpreter_->RegisterFunction("FloorCount(kind?:number)", [](script::NativeCall& call) {
    std::size_t laid = 0;
    for (int kind = 0; kind < kFloorKinds; ++kind) {
      if (call.Arg(0).IsUndefined() || ToInt(call.Number(0)) == kind) laid += TheFloors().Cache(kind).size();
    }
    return script::Value(static_cast<double>(laid));
  });
  // How many cells of tilled soil the room holds.
  interpreter_->RegisterFunction("SoilCount()", [](script::NativeCall&) {
    return script::Value(static_cast<double>(DirtHandles().size()));
  });
  interpreter_->RegisterFunction("LandsOwned()",
                                 [](script::NativeCall&) { return script::Value(GetLandsOwned()); });
  // Arranges the deal of lands: the template leaves its biome's pool (biomes from 0, grass), so no land
  // bought later is laid from it. Whether it was there.
  interpreter_->RegisterFunction("LandPoolRemove(biome:number, template:number)",
                                 [](script::NativeCall& call) {
                                   const int biome = ToInt(call.Number(0));
                                   LandPools& pools = TheGameWorld().pools;
                                   if (biome < 0 || biome >= static_cast<int>(pools.size())) {
                                     call.interpreter.RaiseError("LandPoolRemove needs a biome from 0 to 4");
                                     return script::Value();
                                   }
                                   std::vector<int>& pool = pools[static_cast<std::size_t>(biome)];
                                   return script::Value(std::erase(pool, ToInt(call.Number(1))) > 0);
                                 });
  interpreter_->RegisterFunction("RestartGame()", [](script::NativeCall&) {
    RestartGame();
    return script::Value();
  });
  interpreter_->RegisterFunction("HasSkill(skill:number)", [](script::NativeCall& call) {
    return script::Value(HasSkill(ToInt(call.Number(0))));
  });
  // The deaths of this game so far, counted as they happen (the saved count catches up at the next save).
  interpreter_->RegisterFunction(
      "Deaths()", [](script::NativeCall&) { return script::Value(ThePlayerWorld().deathCount); });
  // Whether the player wears the gear item (a tool, a weapon, an amulet ...).
  interpreter_->RegisterFunction("HasGear(item:number)", [](script::NativeCall& call) {
    return script::Value(HasGearItem(ToInt(call.Number(0))));
  });
  // Arranges a category's gear without the reward pop-up: the player wears the category's item of that
  // tier (1 the first); false when there is no such tier.
  interpreter_->RegisterFunction("WearGear(category:number, tier:number)", [](script::NativeCall& call) {
    const ContentRegistry* content = GameContent();
    objPlayer* player = LocalPlayer();
    const GearCategoryRecord* record = content ? GearCategoryGet(*content, ToInt(call.Number(0))) : nullptr;
    const int tier = ToInt(call.Number(1));
    if (!player || !record || tier < 1 || tier > static_cast<int>(record->items.size()))
      return script::Value(false);
    player->Wear(record->index, record->items[tier - 1]);
    return script::Value(true);
  });
  // The feat table and the banner showing now (-4 for none).
  interpreter_->RegisterFunction("FeatUnlocked(feat:number)", [](script::NativeCall& call) {
    return script::Value(FeatDone(ToInt(call.Number(0))));
  });
  interpreter_->RegisterFunction("FeatProgress(feat:number)", [](script::NativeCall& call) {
    const int feat = ToInt(call.Number(0));
    return feat >= 0 && feat < kFeatCount ? script::Value(Feats().progress[feat]) : script::Value();
  });
  interpreter_->RegisterFunction("FeatSet(feat:number, progress:number)", [](script::NativeCall& call) {
    FeatSet(ToInt(call.Number(0)), call.Number(1));
    return script::Value();
  });
  // A feat completed long ago: marked done without its banner, its mod event or its achievement.
  interpreter_->RegisterFunction("FeatComplete(feat:number)", [](script::NativeCall& call) {
    const int feat = ToInt(call.Number(0));
    if (feat >= 0 && feat < kFeatCount) {
      Feats().unlocked[feat] = true;
      Feats().progress[feat] = 100;
    }
    return script::Value();
  });
  // The game's dice set to a seed, so that a draw of chance a few frames on comes out as a script needs.
  interpreter_->RegisterFunction("RandomSeed(seed:number)", [](script::NativeCall& call) {
    SetRandomSeed(static_cast<std::uint64_t>(ToInt(call.Number(0))));
    return script::Value();
  });
  // The worn cosmetic of a type (0 head to 3 wings), dressing the player, and whether one is available.
  interpreter_->RegisterFunction("Worn(type:number)", [](script::NativeCall& call) {
    const objPlayer* player = LocalPlayer();
    const int type = ToInt(call.Number(0));
    return player && type >= 0 && type < 4 ? script::Value(player->cosmetic[type]) : script::Value();
  });
  interpreter_->RegisterFunction("CosmeticSet(type:number, cosmetic:number)", [](script::NativeCall& call) {
    CosmeticSet(ToInt(call.Number(0)), ToInt(call.Number(1)));
    return script::Value();
  });
  interpreter_->RegisterFunction("CosmeticAvailable(cosmetic:number)", [](script::NativeCall& call) {
    return script::Value(CosmeticUnlockedNow(ToInt(call.Number(0))));
  });
  // The feats ever completed on this installation, which unlock the extras, and the extras announced.
  interpreter_->RegisterFunction("SetFeatsEverCompleted(count:number)", [](script::NativeCall& call) {
    TheGameConfig().totalFeatsAchieved = call.Number(0);
    return script::Value();
  });
  interpreter_->RegisterFunction(
      "ExtrasAnnounced()", [](script::NativeCall&) { return script::Value(TheGameConfig().extrasUnlocked); });
  // The track that the music is playing or fading toward.
  interpreter_->RegisterFunction("MusicTrack()", [](script::NativeCall&) {
    const SoundId track =
        TheMusicFader().trackTarget ? TheMusicFader().trackTarget : TheMusicFader().trackCurrent;
    return script::Value(track ? SoundName(track) : std::string());
  });
  interpreter_->RegisterFunction("CompletedFeats()",
                                 [](script::NativeCall&) { return script::Value(Feats().completedFeats); });
  interpreter_->RegisterFunction("FeatBanner()",
                                 [](script::NativeCall&) { return script::Value(TheFeatBanner().feat); });
  interpreter_->RegisterFunction(
      "SaveGame()", [](script::NativeCall&) { return script::Value(SaveGame() == SaveOutcome::Saved); });
  interpreter_->RegisterFunction("OptionsGet(slot:number)", [](script::NativeCall& call) {
    const OptionValue value = OptionSlot(GameOptions(), ToInt(call.Number(0)));
    if (const auto* text = std::get_if<std::string>(&value)) return script::Value(*text);
    return script::Value(std::get<double>(value));
  });
  // An item's name as the content holds it, in the language the content was built in.
  interpreter_->RegisterFunction("ItemName(item:number)", [](script::NativeCall& call) {
    const ItemRecord* record = GameItem(ToInt(call.Number(0)));
    return record ? script::Value(record->name) : script::Value();
  });
  // The first item of that name, such as one a mod made; -1 when there is none.
  interpreter_->RegisterFunction("ItemFind(name:string)", [](script::NativeCall& call) {
    const ContentRegistry* content = GameContent();
    const std::string name(call.Arg(0).Text());
    if (content) {
      for (std::size_t i = 0; i < content->items.size(); ++i)
        if (content->items[i] && content->items[i]->name == name)
          return script::Value(static_cast<double>(i));
    }
    return script::Value(-1.0);
  });
  // Whether the item's recipe can be made (its `Unlocked` field).
  interpreter_->RegisterFunction("ItemUnlocked(item:number)", [](script::NativeCall& call) {
    const ItemRecord* record = GameItem(ToInt(call.Number(0)));
    return script::Value(record && record->unlocked);
  });
  // Whether the structure has a place in the build menu (its `BuildMenu` field is set), where it stands
  // as "???????" until it is unlocked; and whether it is unlocked, so that its entry can be chosen.
  for (const bool unlocked : {false, true}) {
    interpreter_->RegisterFunction(
        unlocked ? "StructureUnlocked(structure:number)" : "StructureInBuildMenu(structure:number)",
        [unlocked](script::NativeCall& call) {
          const ContentRegistry* content = GameContent();
          const StructureRecord* record = content ? StructureGet(*content, ToInt(call.Number(0))) : nullptr;
          if (!record) return script::Value(false);
          return script::Value(unlocked ? record->unlocked : record->buildMenu.has_value());
        });
  }
  // The pad's rumble that feedback code starts, stopped by the world controller after `frames`.
  interpreter_->RegisterFunction("PadRumble(left:number, right:number, frames:number)",
                                 [](script::NativeCall& call) {
                                   PadRumble(call.Number(0), call.Number(1), ToInt(call.Number(2)));
                                   return script::Value();
                                 });
  // The slots in the order the save lists show their rows, as "2,0,1".
  interpreter_->RegisterFunction("SaveListOrder()", [](script::NativeCall&) {
    std::string order;
    if (const ContentRegistry* content = GameContent()) {
      for (const SlotSummary& row : BuildSlotList(*content, GameInput().platform).rows)
        order += (order.empty() ? "" : ",") + std::to_string(row.slot);
    }
    return script::Value(order);
  });
  // A slot as the save export writes it, "" when it cannot be exported.
  interpreter_->RegisterFunction("SlotText(slot:number)", [](script::NativeCall& call) {
    auto text = ExportSlotText(ToInt(call.Number(0)));
    return script::Value(text ? *text : std::string());
  });
  // Whether the display waits for its refresh now.
  interpreter_->RegisterFunction(
      "DisplayVsync()", [this](script::NativeCall&) { return script::Value(host_.GetInput().Vsync()); });
  // What the system clipboard holds.
  interpreter_->RegisterFunction("Clipboard()", [this](script::NativeCall&) {
    return script::Value(host_.GetInput().Platform().ClipboardText());
  });
  // A setting no screen offers, such as the language a mod may choose.
  interpreter_->RegisterFunction("OptionsSet(slot:number, value:any)", [](script::NativeCall& call) {
    const script::Value& value = call.Arg(1);
    const OptionValue option =
        value.IsString() ? OptionValue(std::string(value.Text())) : OptionValue(call.Number(1));
    return script::Value(SetOptionSlot(GameOptions(), ToInt(call.Number(0)), option));
  });
  // The bindings as the input layer holds them, and the glyph frame a prompt for an input shows now.
  for (const bool pad : {false, true}) {
    interpreter_->RegisterFunction(
        pad ? "PadBinding(input:number, slot:number)" : "KeyBinding(input:number, slot:number)",
        [pad](script::NativeCall& call) {
          const int input = ToInt(call.Number(0));
          const int slot = ToInt(call.Number(1));
          if (input < 0 || input >= kInputCount || slot < 0 || slot > 1) return script::Value();
          const InputGlobals& globals = GameInput();
          return script::Value((pad ? globals.gamepadInputs : globals.keyboardInputs)[input][slot]);
        });
  }
  interpreter_->RegisterFunction("PromptGlyph(input:number)", [](script::NativeCall& call) {
    const int input = ToInt(call.Number(0));
    if (input < 0 || input >= kInputCount) return script::Value();
    return script::Value(GlyphFind(static_cast<LogicalInput>(input)));
  });
  // Whether a logical input is down this frame, or in the first frame of a press, whichever device
  // drives it.
  for (const auto& [signature, query] : {std::pair{"InputDown(input:number)", &InputCheckDown},
                                         std::pair{"InputPressed(input:number)", &InputCheckPressed}}) {
    interpreter_->RegisterFunction(signature, [query = query](script::NativeCall& call) {
      const int input = ToInt(call.Number(0));
      if (input < 0 || input >= kInputCount) return script::Value();
      return script::Value(query(static_cast<LogicalInput>(input)));
    });
  }
  // What a player sees of a menu node: its drawn scale ("scale") and opacity ("alpha"), how far its hover
  // spring has come ("spring", 100 at rest) and whether it holds the menu's selection ("selected").
  interpreter_->RegisterFunction("UiNode(name:string, what:string)", [](script::NativeCall& call) {
    const std::string name(call.Text(0));
    const std::string what(call.Text(1));
    script::Value found;
    TheWorld().ForEach<uiManager>([&](uiManager& menu) {
      for (const uiNode* node : menu.LiveNodes()) {
        if (node->name != name) continue;
        if (what == "scale") found = script::Value(node->trueXscale);
        if (what == "alpha") found = script::Value(node->trueAlpha);
        if (what == "spring") found = script::Value(node->anim);
        if (what == "selected") found = script::Value(menu.selectedNode == node);
      }
    });
    return found;
  });
  // Whether any voice of the sound of that name ("sndDialogue") plays.
  interpreter_->RegisterFunction("SoundPlaying(name:string)", [](script::NativeCall& call) {
    return script::Value(SoundPlaying(SoundFind(call.Text(0))));
  });
  interpreter_->RegisterFunction("KeyGlyph(code:number)", [](script::NativeCall& call) {
    return script::Value(GlyphFrameForCode(ToInt(call.Number(0)), true));
  });
  interpreter_->RegisterFunction("GainItem(item:number, quantity:?number)", [](script::NativeCall& call) {
    GainItem(ToInt(call.Number(0)), call.Arg(1).IsUndefined() ? 1 : ToInt(call.Number(1)));
    return script::Value();
  });
  // The weather as mods make it, so that a script can bring a spell where the camera looks.
  interpreter_->RegisterEnum(
      "WeatherType",
      {{"Clear", 0}, {"Fog", 1}, {"Rain", 2}, {"Snow", 3}, {"Dust", 4}, {"Smoke", 5}, {"CoinRain", 6}});
  interpreter_->RegisterFunction(
      "WeatherInstanceCreate(type:number, strength:number, timer:number, x1:number, y1:number, x2:number, "
      "y2:number, fadeSpeed:?number)",
      [](script::NativeCall& call) {
        const double fade = call.Arg(7).IsUndefined() ? WeatherRecord::kDefaultFadeSpeed : call.Number(7);
        return script::Value(WeatherInstanceCreate(static_cast<WeatherType>(ToInt(call.Number(0))),
                                                   call.Number(1), call.Number(2), call.Number(3),
                                                   call.Number(4), call.Number(5), call.Number(6), fade));
      });
  interpreter_->RegisterFunction("WeatherInstanceStopAll()", [](script::NativeCall&) {
    WeatherInstanceStopAll();
    return script::Value();
  });
}

bool DriveRunner::Run(const DriveCommand& command) {
  const int before = errorsLogged_;
  if (!RunCommand(command)) return false;
  // The error a fault raises is the one the script asked for.
  if (command.verb == DriveVerb::Fault) return true;
  if (errorsLogged_ != before) return Fail(command, "the game logged an error (above)");
  return true;
}

bool DriveRunner::Fail(const DriveCommand& command, const std::string& what) {
  if (quiet_) return false;
  if (command.file.empty()) {
    std::fprintf(err_, "line %d: %s\n", command.line, what.c_str());
  } else {
    std::fprintf(err_, "%s line %d: %s\n", command.file.c_str(), command.line, what.c_str());
  }
  return false;
}

void DriveRunner::Frames(int count) {
  using Clock = std::chrono::steady_clock;
  auto next = Clock::now();
  for (int i = 0; i < count && !host_.QuitRequested(); ++i) {
    SetPictureDrawing(drawPictures_);
    host_.Step();
    ++framesRun_;
    if (realtime_) {
      next += std::chrono::microseconds(16667);
      std::this_thread::sleep_until(next);
    }
  }
}

bool DriveRunner::Evaluate(const DriveCommand& command, bool expression, std::string& text, bool& truthy) {
  // The room's name changes between commands; constants are read when code is compiled.
  interpreter_->RegisterConstant("room", script::Value(CurrentRoomName()));
  const script::CallResult result = interpreter_->Evaluate(command.code, {}, expression);
  if (result.status != script::CallStatus::Finished) {
    text = result.error.empty() ? "the code did not run" : result.error;
    return false;
  }
  text = script::ToText(result.value);
  truthy = result.value.Truthy();
  return true;
}

void DriveRunner::PushGuiPointer(double x, double y) {
  Input& input = host_.GetInput();
  const Vec2 window = input.GuiLetterbox().ToWindow({x, y});
  input.Push(InputEvent::MouseMove(window.x, window.y));
}

// Where a player points at a thing: the part of it nearest to them, a little inside its edge, which
// for a large thing is nearer than its middle and so within the reach of a tool or a hand.
Vec2 AimPoint(const Instance& target, double fromX, double fromY) {
  const Box box = target.BoundingBox();
  if (box.Empty()) return {target.x.Get(), target.y.Get()};
  constexpr double kInset = 4;
  const double insetX = std::min(kInset, (box.right - box.left) / 2.0);
  const double insetY = std::min(kInset, (box.bottom - box.top) / 2.0);
  return {std::clamp(fromX, box.left + insetX, box.right - insetX),
          std::clamp(fromY, box.top + insetY, box.bottom - insetY)};
}

bool DriveRunner::Key(const DriveCommand& command) {
  const int key = vk::KeyFromName(command.words[1]);
  if (key == vk::kNoKey) return Fail(command, "\"" + command.words[1] + "\" is no key");
  Input& input = host_.GetInput();
  const std::string& action = command.words[0];
  if (action != "up") input.Push(InputEvent::Key(key, true));
  if (action != "down") input.Push(InputEvent::Key(key, false));
  return true;
}

bool DriveRunner::Hold(const DriveCommand& command) {
  const std::string& name = command.words[0];
  const auto& items = ItemMemberNames();
  const auto found = std::find(items.begin(), items.end(), name);
  if (found == items.end()) return Fail(command, "\"" + name + "\" is no item");
  const int item = static_cast<int>(found - items.begin());
  const objPlayer* player = LocalPlayer();
  if (!player) return Fail(command, "there is no player to hold it");
  if (std::find(player->toolbar.begin(), player->toolbar.end(), item) == player->toolbar.end())
    return Fail(command, "no " + name + " is on the toolbar");
  if (!TakeInHand(item)) return Fail(command, "the player does not hold " + name);
  return true;
}

bool DriveRunner::TakeInHand(int item) {
  const objPlayer* player = LocalPlayer();
  if (!player) return false;
  const auto entry = std::find(player->toolbar.begin(), player->toolbar.end(), item);
  if (entry == player->toolbar.end()) return false;
  const int slot = static_cast<int>(entry - player->toolbar.begin());
  Input& input = host_.GetInput();
  if (slot < 10) {
    const int key = '0' + (slot + 1) % 10;
    input.Push(InputEvent::Key(key, true));
    input.Push(InputEvent::Key(key, false));
    Frames(2);
    player = LocalPlayer();
    if (!player) return false;
  }
  // Past the tenth, one notch of the wheel a frame, up toward the start or down toward the end.
  for (std::size_t notch = 0; notch < player->toolbar.size() && player->HeldItem() != item; ++notch) {
    input.Push(InputEvent::Wheel(player->toolSelected > slot ? 1 : -1));
    Frames(2);
    player = LocalPlayer();
    if (!player) return false;
  }
  return player->HeldItem() == item;
}

namespace {

// `least FIELD`: the instance of the kind whose field is least; `FIELD VALUE`: the one nearest the point
// among those whose field holds the value (asleep out of view or not).
Instance* PickInstance(KindId kind, const std::string& field, std::optional<double> wanted, double fromX,
                       double fromY) {
  const bool least = !wanted;
  Instance* best = nullptr;
  double bestScore = 0;
  TheWorld().ForEachInstance([&](Instance& instance) {
    if (!IsKindOrChild(instance.Kind(), kind) || !instance.Exists()) return;
    const std::optional<double> value = FindField(instance, field).GetNumber();
    if (!value) return;
    if (!least && *value != *wanted) return;
    const double score = least ? *value : std::hypot(instance.x - fromX, instance.y - fromY);
    if (!best || score < bestScore) best = &instance, bestScore = score;
  });
  return best;
}

}  // namespace

bool DriveRunner::Mouse(const DriveCommand& command) {
  Input& input = host_.GetInput();
  const std::string& action = command.words[0];
  if (command.verb == DriveVerb::MouseMove) {
    PushGuiPointer(command.numbers[0], command.numbers[1]);
    return true;
  }
  if (command.verb == DriveVerb::MouseOver) {
    const KindId kind = FindKind(command.words[1]);
    if (!kind) return Fail(command, "\"" + command.words[1] + "\" is no object kind");
    // The one nearest the player, whom a player looks at; without one in view (a room of menus keeps it
    // out of sight), nearest the middle of the view.
    const Camera& camera = TheWorld().GetCamera();
    const objPlayer* player = LocalPlayer();
    const bool seen = player && player->x >= camera.x && player->x <= camera.x + camera.width &&
                      player->y >= camera.y && player->y <= camera.y + camera.height;
    const double fromX = seen ? player->x.Get() : camera.x + camera.width / 2;
    const double fromY = seen ? player->y.Get() : camera.y + camera.height / 2;
    Instance* target = nullptr;
    if (command.words.size() <= 2) {
      target = InstanceNearest(fromX, fromY, kind);
    } else if (command.words[2] == "least") {
      target = PickInstance(kind, command.words.back(), std::nullopt, fromX, fromY);
    } else {
      target = PickInstance(kind, command.words.back(), command.numbers[0], fromX, fromY);
    }
    if (!target) {
      return Fail(command, "no " + command.words[1] + " is in the room" +
                               (command.words.size() > 2 ? " with such a " + command.words.back() : ""));
    }
    if (target->Is<objPurchaseLand>() && GameOptions().inputMethod == InputMethod::KeyboardMouse) {
      return PointAtLand(command, static_cast<objPurchaseLand&>(*target));
    }
    const Vec2 aim = AimPoint(*target, fromX, fromY);
    return PointAtRoom(command, aim.x, aim.y);
  }
  if (command.verb == DriveVerb::MouseAt) return PointAtRoom(command, command.numbers[0], command.numbers[1]);
  const int button = command.words[1] == "left" ? mouse::kLeft : mouse::kRight;
  if (action != "up") input.Push(InputEvent::MouseButton(button, true));
  if (action != "down") input.Push(InputEvent::MouseButton(button, false));
  return true;
}

// Points at a place of the room through the current view.
bool DriveRunner::PointAtRoom(const DriveCommand& command, double worldX, double worldY) {
  Input& input = host_.GetInput();
  const Camera& camera = TheWorld().GetCamera();
  if (camera.width <= 0 || camera.height <= 0) return Fail(command, "the room has no view to point into");
  PushGuiPointer((worldX - camera.x) * input.GuiWidth() / camera.width,
                 (worldY - camera.y) * input.GuiHeight() / camera.height);
  return true;
}

// A land on offer is the whole land under its flag. The Buy Land view leans after the pointer, so the
// land moves as it is pointed at, and a far one can drift under the menu's tab bar, where a click never
// reaches it. A player follows it with the pointer, into the part of the land nearest the middle of the
// view, and closer to that edge of it while the land stays under the bar, until the cursor stands on it
// and the pointer is clear of the menu's controls.
bool DriveRunner::PointAtLand(const DriveCommand& command, objPurchaseLand& marker) {
  const Ref<objPurchaseLand> land(marker);
  constexpr double kHalf = kLandSize / 2.0;
  constexpr std::array<double, 3> kInsets{kLandSize / 4.0, kLandSize / 8.0, 8};
  constexpr int kTriesPerInset = 4;
  constexpr int kSettleFrames = 180;
  constexpr int kStillFrames = 10;
  for (std::size_t attempt = 0; attempt < kInsets.size() * kTriesPerInset; ++attempt) {
    const double inset = kInsets[attempt / kTriesPerInset];
    const Camera& camera = TheWorld().GetCamera();
    const double middleX = camera.x + camera.width / 2;
    const double middleY = camera.y + camera.height / 2;
    if (!PointAtRoom(command, std::clamp(middleX, land->x - kHalf + inset, land->x + kHalf - inset),
                     std::clamp(middleY, land->y - kHalf + inset, land->y + kHalf - inset))) {
      return false;
    }
    // Until the view stops leaning: it starts a frame after the pointer moves and eases for a second.
    for (int frame = 0, still = 0; frame < kSettleFrames && still < kStillFrames; ++frame) {
      const double lastX = camera.x, lastY = camera.y;
      Frames(1);
      still = std::abs(camera.x - lastX) < 0.25 && std::abs(camera.y - lastY) < 0.25 ? still + 1 : 0;
    }
    if (!land || land->kill) return Fail(command, "the land is no longer on offer");
    const std::vector<LandOfferHost*> hosts = LandOfferHosts();
    const bool chosen = std::ranges::any_of(
        hosts, [&](const LandOfferHost* host) { return host->selectedLand.Get() == land.Get(); });
    const bool overControls =
        std::ranges::any_of(hosts, [](const LandOfferHost* host) { return host->PointerOverControls(); });
    if (chosen && !overControls) return true;
  }
  return Fail(command,
              "the land under the pointer is not chosen: the view leans it under the menu's controls");
}

// Points at what a player sees on a menu: a node by its name, or the bag slot that holds an item.
bool DriveRunner::MouseOverMenu(const DriveCommand& command) {
  const std::string& what = command.words[1];
  const std::string& name = command.words[2];
  if (what == "slot") {
    const auto& items = ItemMemberNames();
    const auto found = std::find(items.begin(), items.end(), name);
    if (found == items.end()) return Fail(command, "\"" + name + "\" is no item");
    const int item = static_cast<int>(found - items.begin());
    uiInventory* bag = nullptr;
    TheWorld().ForEach<uiInventory>([&](uiInventory& menu) { bag = &menu; });
    const std::optional<Holdings> holdings = LocalHoldings();
    if (!holdings) return Fail(command, "there is no player to hold the bag");
    const auto slots = holdings->Usable();
    const auto at =
        std::find_if(slots.begin(), slots.end(), [&](const InventorySlot& s) { return s.item == item; });
    if (at == slots.end()) return Fail(command, "no " + name + " is in the bag");
    // The store screens draw the bag themselves, at rest at the grid's own places.
    if (!bag && TheWorld().Any(FindKind("parMenu"))) {
      const Vec2 c = PlayerSlotCentre(static_cast<int>(at - slots.begin()), GuiWidth(), GuiHeight());
      PushGuiPointer(c.x, c.y);
      return true;
    }
    if (!bag || !bag->itemGrid) return Fail(command, "the bag is not open");
    const uiNode& grid = *bag->itemGrid;
    const int slot = static_cast<int>(at - slots.begin());
    const int columns = std::max(1, grid.gridWidth);
    const int rows = std::max(1, grid.gridHeight);
    const UiRect& area = grid.gridFullArea;
    const int row = slot / columns;
    PushGuiPointer(area.left + (slot % columns + 0.5) * (area.right - area.left) / columns,
                   area.top + (row + 0.5) * (area.bottom - area.top) / rows);
    return true;
  }
  const uiNode* node = nullptr;
  TheWorld().ForEach<uiManager>([&](uiManager& menu) {
    for (const uiNode* candidate : menu.LiveNodes()) {
      if (candidate->name == name && candidate->alpha > 0) node = candidate;
    }
  });
  if (!node) {
    // What is there instead, to tell a renamed node from a closed menu.
    std::string shown;
    TheWorld().ForEach<uiManager>([&](uiManager& menu) {
      for (const uiNode* candidate : menu.LiveNodes()) {
        if (!candidate->name.empty() && candidate->alpha > 0 && shown.size() < 600)
          shown += " \"" + candidate->name + "\"";
      }
    });
    return Fail(command, "no menu shows a node named " + name +
                             (shown.empty() ? "; no menu is open" : "; shown:" + shown));
  }
  PushGuiPointer(node->trueX + node->trueWidth / 2, node->trueY + node->trueHeight / 2);
  return true;
}

bool DriveRunner::Pad(const DriveCommand& command) {
  Input& input = host_.GetInput();
  const std::string& action = command.words[0];
  if (action == "connect" || action == "disconnect") {
    const int slot = command.numbers.empty() ? 0 : ToInt(command.numbers[0]);
    if (slot >= pad::kSlots) return Fail(command, "pads have slots 0 to " + std::to_string(pad::kSlots - 1));
    input.Push(action == "connect" ? InputEvent::PadConnected(slot, "Drive pad")
                                   : InputEvent::PadDisconnected(slot));
    return true;
  }
  const int code = PadCode(command.words[1]);
  const bool axis = code >= pad::kFirstAxis;
  if (code == 0 || axis != (action == "axis")) {
    return Fail(command, "\"" + command.words[1] + "\" is no pad " + (action == "axis" ? "axis" : "button"));
  }
  if (axis) {
    input.Push(InputEvent::PadAxis(0, code, Clamp(command.numbers[0], -1, 1)));
  } else {
    input.Push(InputEvent::PadButton(0, code, action == "down"));
  }
  return true;
}

// The view follows the player a little behind; what the pointer then aims at is only certain once it
// has caught up, as a player waits for the screen to stop moving before pointing.
void DriveRunner::SettleCamera() {
  const Camera& camera = TheWorld().GetCamera();
  for (int frame = 0, still = 0; frame < kSettleFrames && still < 5; ++frame) {
    const double x = camera.x;
    const double y = camera.y;
    Frames(1);
    still = std::abs(camera.x - x) < 0.25 && std::abs(camera.y - y) < 0.25 ? still + 1 : 0;
  }
}

void DriveRunner::ClickGui(double x, double y) {
  Input& input = host_.GetInput();
  PushGuiPointer(x, y);
  Frames(8);
  input.Push(InputEvent::MouseButton(mouse::kLeft, true));
  Frames(1);
  input.Push(InputEvent::MouseButton(mouse::kLeft, false));
  Frames(1);
}

void DriveRunner::ChooseNode(uiManager& menu, const uiNode& node, Vec2 at) {
  if (!GameOptions().IsGamepad()) {
    ClickGui(at.x, at.y);
    return;
  }
  // The list's cursor is where the pad's directions would bring it; the menus take no pointer then.
  Input& input = host_.GetInput();
  menu.selectedNode = const_cast<uiNode*>(&node);
  const int padSlot = std::max(0, GameInput().gamepadIndex);
  const int button = GamepadBinding(LogicalInput::Interact)[0];
  Frames(8);
  input.Push(InputEvent::PadButton(padSlot, button, true));
  Frames(1);
  input.Push(InputEvent::PadButton(padSlot, button, false));
  Frames(1);
}

namespace {

// The centre of a node as last laid out, once it is in view and no longer moving.
std::optional<Vec2> Clickable(const uiNode* node) {
  if (!node || node->destroyed || UINodeEaseIsActive(*node) || node->trueAlpha < 0.99) return std::nullopt;
  if (node->bbox.right <= node->bbox.left) return std::nullopt;
  return Vec2{(node->bbox.left + node->bbox.right) / 2, (node->bbox.top + node->bbox.bottom) / 2};
}

template <class T>
T* First() {
  return Cast<T>(TheWorld().Nth(KindOf<T>(), 0));
}

}  // namespace

bool DriveRunner::IntoGame(const DriveCommand& command, std::optional<int> slot) {
  Input& input = host_.GetInput();
  // The pointer goes back where it was once the game is in, so a script sees the island as it would
  // after any other way in.
  const Vec2 rest = input.MouseGui();
  for (int frame = 0; frame < kNewGameFrames; ++frame) {
    const std::string_view room = CurrentRoomName();
    if (room == kGameRoomName && !TransitionRunning()) {
      if (slot && LastLoad().outcome == LoadOutcome::Refused) {
        return Fail(command,
                    "save slot " + std::to_string(*slot) + " could not be loaded: " + LastLoad().error);
      }
      if (const objPlayer* player = LocalPlayer(); player && player->canMove) {
        PushGuiPointer(rest.x, rest.y);
        SettleCamera();
        return true;
      }
    }
    // The sign-ins, as their players do them: a pad's A on the console's prompt; the agreement ticked
    // and the sign-in button tapped on the account's screen.
    if (room == "rmXboxLogin" && !TransitionRunning()) {
      const objXboxOneLogin* screen = First<objXboxOneLogin>();
      if (screen && screen->state == 0 && screen->anim > 10) {
        if (!input.PadConnected(0)) {
          input.Push(InputEvent::PadConnected(0, "Drive pad"));
          Frames(2);
        }
        input.Push(InputEvent::PadButton(0, pad::kFace1, true));
        Frames(1);
        input.Push(InputEvent::PadButton(0, pad::kFace1, false));
      }
      Frames(1);
      continue;
    }
    if (room == "rmZeploLogin" && !TransitionRunning()) {
      const objZeploLoginBtnSet* screen = First<objZeploLoginBtnSet>();
      if (screen && !screen->bCanRoomGoToNext && !CommonDialogOpen() && !AccountSignInShowing()) {
        if (!GameOptions().agreementAccepted) {
          ClickGui(screen->cx - 374, screen->cy + 185);
          continue;
        }
        if (isZeploSDKInitialized()) {
          ClickGui(screen->cx, screen->cy + 105);
          continue;
        }
      }
      Frames(1);
      continue;
    }
    if (room != kMainMenuRoomName || TransitionRunning()) {
      // The start-up screens: a key now and then, as an impatient player skips them where they may.
      if (room != kGameRoomName && frame % 15 == 0) {
        input.Push(InputEvent::Key(vk::kSpace, true));
        input.Push(InputEvent::Key(vk::kSpace, false));
      }
      Frames(1);
      continue;
    }
    if (uiModeSelect* modes = First<uiModeSelect>()) {
      if (slot) return Fail(command, "the mode selection opened on the way to a saved slot");
      const bool hard = command.verb == DriveVerb::NewGame && !command.words.empty();
      const uiNode* icon = modes->ModeIcon(hard ? kModeHard : kModeClassic);
      const uiNode* play = modes->PlayButton();
      std::optional<Vec2> at;
      if (modes->state == "selectMode" && icon && icon->interactable) at = Clickable(icon);
      if (modes->state == "modeDetail" && play && play->interactable) at = Clickable(play);
      if (at && !modes->kill) {
        ChooseNode(*modes, modes->state == "selectMode" ? *icon : *play, *at);
      } else {
        Frames(1);
      }
      continue;
    }
    if (uiSaveSelect* list = First<uiSaveSelect>(); list && !list->kill) {
      const uiNode* target = slot ? list->PlayButtonOf(*slot) : list->NewGameEntry();
      if (!target &&
          list->saveButtonList.size() == static_cast<std::size_t>(list->saveCount) + (slot ? 0 : 1)) {
        return Fail(command, slot ? "slot " + std::to_string(*slot) + " is not in the save list"
                                  : "the save list offers no new game");
      }
      if (const auto at = Clickable(target)) {
        ChooseNode(*list, *target, *at);
      } else {
        Frames(1);
      }
      continue;
    }
    const objMainMenuControl* control = First<objMainMenuControl>();
    objNewMainMenuButton* playButton = nullptr;
    TheWorld().ForEach<objNewMainMenuButton>([&](objNewMainMenuButton& button) {
      if (button.role == MainMenuRole::Play) playButton = &button;
    });
    if (control && !control->Locked() && playButton && !playButton->hide && playButton->xOff <= 0 &&
        !TheWorld().Any(KindOf<uiSaveSelect>())) {
      const Vec2 at = MainMenuToGui(playButton->x, playButton->y);
      ClickGui(at.x, at.y);
      continue;
    }
    Frames(1);
  }
  return Fail(command, "no player could move after " + std::to_string(kNewGameFrames) + " frames");
}

namespace {

// Up, left, down, right.
using Directions = std::array<bool, 4>;

// Holds the directions as the player's controls take them: the direction keys, or with a pad as the input
// its left stick pushed all the way.
void HoldDirections(Input& input, const Directions& want) {
  if (OnGamepad()) {
    const int slot = std::max(0, GameInput().gamepadIndex);
    const auto axis = [&](int less, int more) { return (want[more] ? 1.0 : 0.0) - (want[less] ? 1.0 : 0.0); };
    input.Push(InputEvent::PadAxis(slot, pad::kLeftStickX, axis(1, 3)));
    input.Push(InputEvent::PadAxis(slot, pad::kLeftStickY, axis(0, 2)));
    return;
  }
  const int keys[] = {vk::Key('W'), vk::Key('A'), vk::Key('S'), vk::Key('D')};
  for (int k = 0; k < 4; ++k) input.Push(InputEvent::Key(keys[k], want[k]));
}

}  // namespace

// Holds the direction toward the target, as a player would, until the player stands within
// `near` pixels of it. Walls are walked along by the motion's own side step; a player held up for long
// has met something it cannot pass.
bool DriveRunner::WalkTo(const DriveCommand& command, double targetX, double targetY, double near,
                         bool passing) {
  Input& input = host_.GetInput();
  const auto release = [&] { HoldDirections(input, {}); };
  double bestDistance = 1e18;
  int sinceCloser = 0;
  Directions held = {};
  for (int frame = 0; frame < kWalkFrames; ++frame) {
    const objPlayer* player = LocalPlayer();
    if (!player) {
      release();
      return Fail(command, "there is no player to walk");
    }
    if (walkBreak_ && walkBreak_()) {
      walkBroken_ = true;
      release();
      return false;
    }
    const double dx = targetX - player->x;
    const double dy = targetY - player->y;
    const double distance = std::hypot(dx, dy);
    if (distance <= near) {
      if (passing) return true;
      release();
      SettleCamera();
      return true;
    }
    if (distance < bestDistance - 0.5) {
      bestDistance = distance;
      sinceCloser = 0;
    } else if (++sinceCloser > kWalkStuckFrames) {
      release();
      return Fail(command, Format("the player is stuck at ({}, {}), {} pixels short", NumberText(player->x),
                                  NumberText(player->y), NumberText(distance)));
    }
    // Up, left, down, right; an axis that is nearly lined up is let go, so the walk does not zigzag.
    const Directions want = {dy<-2, dx<-2, dy> 2, dx> 2};
    if (want != held) HoldDirections(input, want);
    held = want;
    Frames(1);
  }
  release();
  return Fail(command, "the player did not get there within " + std::to_string(kWalkFrames) + " frames");
}

void DriveRunner::LeanInto(double targetX, double targetY) {
  Input& input = host_.GetInput();
  double last = 1e18;
  for (int frame = 0; frame < kLeanFrames; ++frame) {
    const objPlayer* player = LocalPlayer();
    if (!player) break;
    const double dx = targetX - player->x;
    const double dy = targetY - player->y;
    const double distance = std::hypot(dx, dy);
    // Stopped by it, or no nearer: there.
    if (distance > last - 0.1) break;
    last = distance;
    HoldDirections(input, {dy<-2, dx<-2, dy> 2, dx> 2});
    Frames(1);
  }
  HoldDirections(input, {});
  SettleCamera();
}

bool DriveRunner::RunCommand(const DriveCommand& command) {
  switch (command.verb) {
    case DriveVerb::NewGame: return IntoGame(command, std::nullopt);
    case DriveVerb::Continue: return IntoGame(command, ToInt(command.numbers[0]));
    case DriveVerb::WalkTo: return WalkTo(command, command.numbers[0], command.numbers[1], 4);
    case DriveVerb::WalkToKind: {
      const KindId kind = FindKind(command.words[0]);
      if (!kind) return Fail(command, "\"" + command.words[0] + "\" is no object kind");
      const objPlayer* player = LocalPlayer();
      if (!player) return Fail(command, "there is no player to walk");
      const bool byField = command.words.size() == 2;
      Instance* target = byField
                             ? PickInstance(kind, command.words[1], command.numbers[0], player->x, player->y)
                             : InstanceNearest(player->x, player->y, kind);
      // Something off screen is asleep, and a player still walks to it.
      if (!target && !byField) target = TrueInstanceNearest(kind, player->x, player->y);
      if (!target) {
        return Fail(command, "no " + command.words[0] + " is in the room" +
                                 (byField ? " with such a " + command.words[1] : ""));
      }
      // To the spot so far off its position, where the script names one.
      const std::size_t offset = byField ? 1 : 0;
      if (command.numbers.size() == offset + 2) {
        return WalkToSpot(command, target->x + command.numbers[offset],
                          target->y + command.numbers[offset + 1]);
      }
      // Beside a solid thing, within the reach of a tool; onto anything else, such as an item lying
      // on the ground, which may still be rolling: it is followed until the player stands on it.
      const int id = target->Id();
      // Creatures stand in the way as solids do.
      const KindId solid = FindKind("parSolid");
      const KindId creature = FindKind("parEntity");
      const bool isSolid = (solid && IsKindOrChild(target->Kind(), solid)) ||
                           (creature && IsKindOrChild(target->Kind(), creature));
      for (int attempt = 0;; ++attempt) {
        Box box = target->BoundingBox();
        if (box.Empty()) {
          box = {ToInt(target->x.Get()), ToInt(target->y.Get()), ToInt(target->x.Get()),
                 ToInt(target->y.Get())};
        }
        const double centreX = (box.left + box.right) / 2.0;
        const double centreY = (box.top + box.bottom) / 2.0;
        if (isSolid ? !WalkBeside(command, id) : !WalkPath(command, centreX, centreY, nullptr)) return false;
        // Up against it, as a player walks into what they mean to use.
        if (isSolid) LeanInto(centreX, centreY);
        target = TheWorld().Find(id);
        const objPlayer* walker = LocalPlayer();
        if (isSolid || !target || !walker || attempt >= kFollowAttempts ||
            std::hypot(target->x - walker->x, target->y - walker->y) <= kFollowNear) {
          return true;
        }
      }
    }
    case DriveVerb::Gather: return Gather(command);
    case DriveVerb::Fight: return Fight(command);
    case DriveVerb::Place: return Place(command);
    case DriveVerb::Collect: return Collect(command);
    case DriveVerb::Craft: return Craft(command);
    case DriveVerb::CloseMenus: return CloseMenus(command);
    case DriveVerb::Wait: Frames(ToInt(command.numbers[0])); return true;
    case DriveVerb::Until: {
      const int limit = ToInt(command.numbers[0]);
      std::string text;
      bool truthy = false;
      for (int frame = 0;; ++frame) {
        if (!Evaluate(command, true, text, truthy)) return Fail(command, text);
        if (truthy) return true;
        if (frame >= limit)
          return Fail(command, "still " + text + " after " + std::to_string(limit) + " frames");
        Frames(1);
      }
    }
    case DriveVerb::Key: return Key(command);
    case DriveVerb::Hold: return Hold(command);
    case DriveVerb::Type: host_.GetInput().Push(InputEvent::Typed(command.words[0])); return true;
    case DriveVerb::MouseMove:
    case DriveVerb::MouseAt:
    case DriveVerb::MouseOver:
    case DriveVerb::MouseButton: return Mouse(command);
    case DriveVerb::MouseOverMenu: return MouseOverMenu(command);
    case DriveVerb::Wheel: host_.GetInput().Push(InputEvent::Wheel(command.numbers[0])); return true;
    case DriveVerb::Touch: {
      const std::string& action = command.words[0];
      const InputEventType type = action == "down"   ? InputEventType::TouchDown
                                  : action == "move" ? InputEventType::TouchMove
                                                     : InputEventType::TouchUp;
      Input& input = host_.GetInput();
      const Vec2 window = input.GuiLetterbox().ToWindow({command.numbers[1], command.numbers[2]});
      input.Push(InputEvent::Touch(type, ToInt(command.numbers[0]), window.x, window.y));
      return true;
    }
    case DriveVerb::Pad: return Pad(command);
    case DriveVerb::Monkey: return Monkey(command, ToInt(command.numbers[0]));
    case DriveVerb::Print:
    case DriveVerb::Expect:
    case DriveVerb::Do: {
      std::string text;
      bool truthy = false;
      if (!Evaluate(command, command.verb != DriveVerb::Do, text, truthy)) return Fail(command, text);
      if (command.verb == DriveVerb::Print) {
        // At once: a script run beside another reads what this one prints while it runs.
        std::fprintf(out_, "%s\n", text.c_str());
        std::fflush(out_);
      }
      if (command.verb == DriveVerb::Expect && !truthy) {
        return Fail(command, "expected " + command.code + ", found " + text);
      }
      return true;
    }
    case DriveVerb::Fault: {
      const std::string text = command.words[0];
      TheWorld().RunGuarded("drive fault", [&] { throw std::runtime_error(text); });
      return true;
    }
    case DriveVerb::Include: return Fail(command, "include needs a script read from a file");
    case DriveVerb::Shot:
      if (!DrawsPixels()) return Fail(command, "shot needs --render");
      if (!host_.SaveShot(command.words[0]))
        return Fail(command, "the picture " + command.words[0] + " was not written");
      return true;
  }
  return Fail(command, "unknown command");
}
