#include "world/world_control.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <utility>

#include "assets/art/structures.h"
#include "assets/art/terrain.h"
#include "assets/art/ui.h"
#include "assets/music.h"
#include "combat/objArrow.h"
#include "content/content_registry.h"
#include "content/gear.h"
#include "content/item.h"
#include "content/structure.h"
#include "core/box_gap.h"
#include "core/easing.h"
#include "core/game_init.h"
#include "core/game_options.h"
#include "core/game_state.h"
#include "core/localization.h"
#include "core/platform.h"
#include "core/sound_throttle.h"
#include "crafting/crafting_job.h"
#include "crafting/droid_dispatch.h"
#include "crafting/machines/objLighthouse.h"
#include "crafting/machines/objMiningRod.h"
#include "crafting/machines/objPowerPlant.h"
#include "crafting/object_process.h"
#include "crafting/placement_ghost.h"
#include "engine/base/log.h"
#include "engine/graphics/draw.h"
#include "engine/graphics/text_outline.h"
#include "engine/input/input.h"
#include "engine/input/prompts.h"
#include "engine/input/window.h"
#include "engine/runtime/random.h"
#include "engine/runtime/reflection.h"
#include "engine/runtime/room.h"
#include "engine/runtime/world.h"
#include "frontend/account_dialogs.h"
#include "frontend/error_handler.h"
#include "frontend/game_mode.h"
#include "frontend/menu_music.h"
#include "frontend/menu_state.h"
#include "frontend/screenshot.h"
#include "input/glyphs.h"
#include "input/input_update.h"
#include "input/logical_input.h"
#include "input/touch_layout.h"
#include "input/touch_routing.h"
#include "inventory/artifact_followers.h"
#include "inventory/bottles.h"
#include "inventory/item_pop_up.h"
#include "inventory/stores/objMarket.h"
#include "inventory/toolbar.h"
#include "menus/info_panel.h"
#include "menus/objMobileGameOptionBtnContrl.h"
#include "menus/objPlayerMenu.h"
#include "mods/chat_console.h"
#include "mods/mod_events.h"
#include "mods/mod_objects.h"
#include "net/session/objNetManager.h"
#include "net/session/roles.h"
#include "net/session/room_change.h"
#include "net/session/room_snapshot.h"
#include "net/session/shared_chest.h"
#include "objects/creatures/companions.h"
#include "objects/creatures/entity_process.h"
#include "objects/creatures/parEntity.h"
#include "objects/creatures/parPathfind.h"
#include "objects/path_rebuild.h"
#include "objects/placed/footprint.h"
#include "objects/placed/parNatural.h"
#include "objects/placed/parObject.h"
#include "objects/player_find.h"
#include "objects/solid_grid.h"
#include "objects/status_tick.h"
#include "objects/world_flags.h"
#include "platform/display_area.h"
#include "platform/objLeaderboardDisplay.h"
#include "platform/result_screen.h"
#include "platform/rich_presence.h"
#include "player/feats.h"
#include "player/objPlayer.h"
#include "player/skill_room.h"
#include "player/skills.h"
#include "quests/dungeons/dungeon_rooms.h"
#include "quests/dungeons/dungeon_table.h"
#include "quests/npcs/objVelkin.h"
#include "quests/npcs/quest_npcs.h"
#include "resources/herb_process.h"
#include "resources/objTreasureChest.h"
#include "resources/resource_spawn.h"
#include "resources/void/void_mode.h"
#include "save/config_files.h"
#include "save/game_config.h"
#include "save/load/game_load.h"
#include "save/load/game_save.h"
#include "save/save_slots.h"
#include "ui/draw_message.h"
#include "ui/draw_state.h"
#include "ui/screen_buttons.h"
#include "ui/speech_text.h"
#include "ui/ui_input.h"
#include "world/current_lands.h"
#include "world/dirt.h"
#include "world/floors.h"
#include "world/game_world.h"
#include "world/hud.h"
#include "world/instance_registry.h"
#include "world/land_spawner.h"
#include "world/light_control.h"
#include "world/music_fader.h"
#include "world/notices.h"
#include "world/objTileSpawn.h"
#include "world/open_water.h"
#include "world/time_control.h"
#include "world/water.h"
#include "world/weather_control.h"
#include "world/world_camera.h"
#include "world/zone_travel.h"

TILLWICK_KIND(WorldControl, {.depth = -9999, .persistent = true, .beginStepFirst = true});

namespace {

// What the node menus read this step: the pointer and typing from the devices, the four directions and
// Interact from the logical inputs.
void UiInputUpdate(Input& devices) {
  UiInput input = UiInputFromDevices(devices);
  input.up = InputCheckDown(LogicalInput::Up);
  input.right = InputCheckDown(LogicalInput::Right);
  input.down = InputCheckDown(LogicalInput::Down);
  input.left = InputCheckDown(LogicalInput::Left);
  input.interactPressed = InputCheckPressed(LogicalInput::Interact);
  input.interactHeld = InputCheckDown(LogicalInput::Interact);
  input.interactReleased = InputCheckReleased(LogicalInput::Interact);
  input.onSwitch = GameInput().platform == GamePlatform::Switch;
  TheUiInput() = std::move(input);
}

constexpr std::string_view kGameRoom = "rmGame";
constexpr int kSystemPhases = 20;
constexpr int kBeetFeat = 20;
// The build grid's opacity while a building is being placed.
constexpr double kBuildGridAlpha = 0.25;
// A structure's reach shows at an eighth of its own opacity.
constexpr double kAreaCircleShare = 8;

Input*& WorldInput() {
  static Input* devices = nullptr;
  return devices;
}

Ref<WorldControl>& Current() {
  static Ref<WorldControl> current;
  return current;
}

bool InRoom(std::string_view name) { return CurrentRoomName() == name; }

double AspectRatio() {
  const int width = GuiWidth();
  const int height = GuiHeight();
  return width > 0 && height > 0 ? static_cast<double>(width) / height : 16.0 / 9;
}

// The status tick of every listed instance of a kind, so that fires burn out and poison wears off off
// screen too. An asleep one is woken for a tick that acts and put back after; its timers alone count
// down as it sleeps.
void StatusTicks(KindId kind) {
  // Every object of the island goes through here each frame, so its list is looked up once.
  const std::vector<Ref<GameObject>>* list = nullptr;
  const auto listed = [&] {
    if (!list) list = TrueInstanceList(kind);
    return list;
  };
  const auto number = [&] { return listed() ? static_cast<int>(list->size()) : TrueInstanceNumber(kind); };
  for (int i = 0; i < number(); ++i) {
    GameObject* object = listed() ? (*list)[static_cast<std::size_t>(i)].Get() : TrueInstancePeek(kind, i);
    if (!object) continue;
    if (!object->Active() && !StatusTickActs(*object)) {
      HandleObjectCooldowns(*object);
      continue;
    }
    object = TrueInstanceFind(kind, i);
    const Ref<GameObject> held(*object);
    if (HandleObjectCooldowns(*object)) {
      --i;
      continue;
    }
    // The query woke it until the seam; an instance culled all along goes straight back to sleep.
    if (GameObject* still = held.Get(); still && still->tempActive) {
      still->tempActive = false;
      TheWorld().Deactivate(*still);
    }
  }
}

// What holds the creatures back from engaging: a cutscene, the player asleep or driving a locomotive.
bool EngagementPossible(const WorldControl& control) {
  const parEntity* player = PlayerFind(0);
  const Instance* ridden = player ? player->onMinecart.Get() : nullptr;
  if (ridden && ridden->KindName() == "objLocomotive") return false;
  return !control.cutscene && !control.sleeping;
}

// Carries out the stamp steps that need the world's objects. Clearing a cell takes away the solid
// standing there; the template's objects and resources need their kinds, which come with the objects
// of the island.
// Creates what a stamp places, for the kinds that exist; a legend object whose kind the game does not
// have yet is left out, as the test of shipped templates records.
void CreateStampObject(const PlacedObject& placed) {
  const KindId kind = FindKind(LandObjectName(placed.object));
  if (!kind) return;
  Instance* made = TheWorld().Create(kind, placed.x, placed.y);
  if (!made) return;
  if (!placed.msg.empty()) FindField(*made, "msg").SetText(placed.msg);
  if (!placed.msgId.empty()) FindField(*made, "msgID").SetText(placed.msgId);
  if (placed.puzzle) FindField(*made, "puzzle").SetBool(true);
  if (placed.survivesDay) FindField(*made, "survivesDay").SetBool(true);
  if (placed.bigSkeleton) FindField(*made, "bigSkeleton").SetBool(true);
}

void PlaceStampStep(const StampStep& step) {
  switch (step.action) {
    case StampStep::Action::Create: CreateStampObject(step.placed); return;
    case StampStep::Action::Resource:
      SpawnStampResource(TheGameWorld().terrain.lands, step.x, step.y);
      return;
    case StampStep::Action::Appear: Create<objTileSpawn>(step.x, step.y); return;
    case StampStep::Action::Ground: return;
    case StampStep::Action::Clear: break;
  }
  const auto spared = [&](const Instance& solid) {
    const std::string_view name = solid.KindName();
    return name == "objDruidTree" || name == "objFireTempleEntrance" ||
           (step.sparesMuseum && name == "objMuseum");
  };
  const auto at = [&](const Instance& instance) {
    const Box box = instance.BoundingBox();
    return step.x >= box.left && step.x <= box.right && step.y >= box.top && step.y <= box.bottom;
  };
  std::vector<Instance*> found;
  TheWorld().ForEach(FindKind("parSolid"), [&](Instance& solid) {
    if (at(solid) && !spared(solid)) found.push_back(&solid);
  });
  if (const KindId bridge = FindKind("objBridge")) {
    TheWorld().ForEach(bridge, [&](Instance& instance) {
      if (at(instance) && std::find(found.begin(), found.end(), &instance) == found.end())
        found.push_back(&instance);
    });
  }
  for (Instance* instance : found) DestroyInstance(*instance);
}

// Rooms where the character is played, outside the island: not the menus, the skill and feat screens
// or the credits, which never hold the saved character, nor the moment before the first room.
bool KeepsCharacter() {
  if (CurrentRoom() < 0) return false;
  for (const std::string_view room : {"rmMainMenu", "rmSkillGrid", "rmFeats", "rmInputSelect", "rmModCompile",
                                      "rmXboxLogin", "rmCredits"}) {
    if (InRoom(room)) return false;
  }
  return true;
}

// The upgrade of a worn rod can be made again: every load locks the upgrades, and wearing the base rod
// is what earns its recipe.
void UnlockUpgradedRods() {
  const objPlayer* player = LocalPlayer();
  ContentRegistry* content = GameContent();
  if (!player || !content) return;
  const std::pair<Gear, Item> kRods[] = {{Gear::FireRod, Item::MeteorRod},
                                         {Gear::ThunderRod, Item::StormRod},
                                         {Gear::IceRod, Item::BlizzardRod},
                                         {Gear::NecroRod, Item::DeathRod}};
  for (const auto& [category, upgrade] : kRods) {
    const auto index = static_cast<std::size_t>(ToId(category));
    if (index >= player->gearCurrent.size() || player->gearCurrent[index] == kNoItem) continue;
    if (ItemRecord* record = ItemEdit(*content, ToId(upgrade))) record->unlocked = true;
  }
}

// A single island stays the one island: its game has no landfill to make and no bridges to build.
void LockSingleIslandReach() {
  ContentRegistry* content = GameContent();
  if (!content || !IsSingleIsland()) return;
  if (ItemRecord* landfill = ItemEdit(*content, ToId(Item::Landfill))) landfill->unlocked = false;
  if (StructureRecord* bridge = StructureEdit(*content, ToId(Structure::Bridge))) bridge->buildMenu.reset();
}

void DrawWaterEdgesLayer() {
  const std::vector<Vec2>& edges = TheGameWorld().waterEdges;
  if (!edges.empty()) DrawWaterEdges(edges, {.sprite = sprWaterTile});
}

// The game room away from the main island, in `zone`: the island waits in its zone file, and only what a
// save there writes of it stays in memory (the lands owned and their pools). The ground starts empty,
// a room wide, drawn with `tilesets`.
GameWorld& BeginSideZone(int zone, std::optional<BiomeTilesets> tilesets) {
  SetCurrentZone(zone);
  TheGameEntry().zoneLoadTarget.clear();
  ThePlayerWorld().inMainZone = false;
  {
    GameWorld& old = TheGameWorld();
    const LandGrid lands = old.terrain.lands;
    const LandPools pools = old.pools;
    const LandTemplates* templates = old.templates;
    ResetGameWorld();
    GameWorld& fresh = TheGameWorld();
    fresh.terrain.lands = lands;
    fresh.pools = pools;
    fresh.templates = templates;
  }
  GameWorld& game = TheGameWorld();
  game.terrain.mainZone = false;
  game.terrain.zoneTilesets = std::move(tilesets);
  game.terrain.ResizeZone(kRoomCells, kRoomCells);
  SetCurrentLands(&game.terrain.lands);
  return game;
}

// The room's layers for a zone away from the main island: its floor tilemap, its floors, and what is
// drawn after the instances and the dirt.
void BindSideZoneLayers(GameWorld& game, Layers& layers) {
  game.terrain.UnbindLayer();
  if (!game.terrain.InitTilemap(layers)) LogWarning("The island room has no layer \"Floor\"");
  game.terrain.bridgeAt = BridgeStandsAt;
  game.floors.Bind(layers, [] { return TheWorld().TakeOrder(); });
  if (Layer* instances = layers.Find("Instances")) instances->afterDraw = ClearTemporaryInstances;
  if (Layer* dirt = layers.Find("Dirt")) dirt->afterDraw = DrawDirtLayer;
}

// The game room in the void: the island waits in its zone file while a level is laid on empty ground.
// The partner of a two-player game gets the host's level instead (`hostLevel`), which the host's pieces
// then fill, and a controller that follows the host's clock.
void EnterVoidZone(Layers& layers, const SnapshotVoidLevel* hostLevel = nullptr) {
  GameWorld& game = BeginSideZone(static_cast<int>(Zone::Void), VoidTilesets());
  SetSpawnGroundSource([] {
    SpawnGround ground;
    Terrain& terrain = TheGameWorld().terrain;
    const World& room = TheWorld();
    ground.lands = &terrain.lands;
    ground.singleZone = true;
    ground.zoneWidth = ground.roomWidth = room.RoomWidth();
    ground.zoneHeight = ground.roomHeight = room.RoomHeight();
    ground.facts = GatherSpawnFacts(terrain.lands);
    ground.water = [&terrain](double px, double py) { return terrain.WaterCollision(px, py); };
    return ground;
  });
  BindSideZoneLayers(game, layers);
  if (hostLevel) {
    VoidZoneFollow(hostLevel->level, hostLevel->timerCurrent, hostLevel->timerMax,
                   hostLevel->levelIsComplete);
    return;
  }
  PlacePlayerForNewGame();
  MakeCompanions();
  VoidZoneStart();
}

// The game room as a zone other than the main island and the void: the debug ground or a mod's zone.
// Like the void, it keeps the island's lands owned and their pools for the saves made here. On the
// first visit its ground is laid out (one open area, or an island at the middle land); later visits
// rebuild it from its own file. Either way the game-wide state and the character come from the slot.
// The partner of a two-player game gets the ground bare instead (`forPartner`): the host's pieces lay
// it and fill it.
void EnterOtherZone(Layers& layers, int zone, bool forPartner = false) {
  const ZoneRecord& record = *GameZone(zone);
  GameWorld& game = BeginSideZone(zone, ZoneTilesetsOf(record));
  const World& room = TheWorld();
  const Box area = ZoneArea(record, room.RoomWidth(), room.RoomHeight());
  const bool single = record.type != ZoneType::Islands;
  SetSpawnGroundSource([single, area] {
    SpawnGround ground;
    Terrain& terrain = TheGameWorld().terrain;
    const World& current = TheWorld();
    ground.lands = &terrain.lands;
    ground.singleZone = single;
    ground.zoneWidth = area.right - area.left;
    ground.zoneHeight = area.bottom - area.top;
    ground.roomWidth = current.RoomWidth();
    ground.roomHeight = current.RoomHeight();
    ground.facts = GatherSpawnFacts(terrain.lands);
    ground.water = [&terrain](double px, double py) { return terrain.WaterCollision(px, py); };
    ground.floor = [](double px, double py) { return GetTilemap(px, py).has_value(); };
    ground.dirt = [](double px, double py) { return CheckDirt(px, py); };
    return ground;
  });
  BindSideZoneLayers(game, layers);
  if (forPartner) return;

  const bool kept = SaveFileExists(TheGame().saveFile) && ZoneFileKept(record.saveId);
  if (!kept) {
    if (single) {
      ZoneGenerateSingle(game.terrain, area);
      ModEventFire("OnZoneGenerate", {{"zoneName", std::string_view(record.name)}});
    } else {
      const IslandRecord* island = IslandFind(0, "genericGenerated");
      ZoneUnlockIsland(game.terrain, kStartLandColumn, kStartLandRow,
                       island ? island->kind : IslandKind::Full, Rng());
    }
  }
  PlacePlayerForNewGame();
  if (SaveFileExists(TheGame().saveFile)) {
    if (ZoneLoadInit().outcome == LoadOutcome::Refused) {
      DrawMessage(Localize("saveDamaged"));
      if (TheRooms().Find("rmMainMenu") >= 0) RoomGoto("rmMainMenu");
      return;
    }
    // A zone seen for the first time: the character stands in its middle, wherever it stood before.
    if (!kept) PlacePlayerForNewGame();
    LockSingleIslandReach();
  }
  UnlockUpgradedRods();
  MakeCompanions();
}

}  // namespace

WorldControl* TheWorldControl() { return Current().Get(); }

Ref<WorldControl> WorldControlCreate() {
  if (WorldControl* old = Current().Get()) DestroyInstance(*old);
  Current() = Create<WorldControl>(0, 0);
  return Current();
}

void SetWorldInput(Input* devices) {
  WorldInput() = devices;
  // Questions put to the player (a mod's text or number prompt) show over everything.
  if (devices) {
    TheWorld().SetGuiOverlay([devices] {
      if (!devices->PromptQueue().Active()) return;
      // The panel's colours and alignments are its own; the next frame draws with what was set before.
      const Color color = GetColor();
      const double alpha = GetAlpha();
      const FontId font = GetFont();
      const HAlign halign = GetHAlign();
      const VAlign valign = GetVAlign();
      const BlendMode blend = GetBlendMode();
      DrawPrompts(devices->PromptQueue(), GuiWidth(), GuiHeight());
      SetColor(color);
      SetAlpha(alpha);
      SetFont(font);
      SetHAlign(halign);
      SetVAlign(valign);
      SetBlendMode(blend);
    });
  } else {
    TheWorld().SetGuiOverlay({});
  }
}
Input* WorldDevices() { return WorldInput(); }

void PadRumble(double left, double right, int frames) {
  if (GameOptions().inputMethod == InputMethod::KeyboardMouse) return;
  Input* devices = WorldInput();
  // The world controller's alarm is what stops a pulse (and its step what fades the Switch's motors):
  // without one, a rumble started here would never end.
  WorldControl* control = TheWorldControl();
  if (!devices || !control) return;
  Vibrate(*devices, left, right);
  control->SetAlarm(0, frames);
}

void SpawnOwnedLand(double x, double y, Biome biome) {
  GameWorld& game = TheGameWorld();
  LandSpawner spawner{game.terrain,          game.pools,    *game.templates, false, Localize("signpost0"),
                      Localize("signpost1"), PlaceStampStep};
  game.waterEdges = SpawnLand(spawner, x, y, biome, Rng()).waterEdges;
  FeatWaterproof();
}

void WorldControl::OnCreate() {
  TheWorldFlags().spawnResource = kFirstRespawnFrames;
  TheWorldFlags().starfallTimer = 0;
  // The first pad's sticks ignore a quarter of their travel, so a worn stick does not creep.
  if (Input* devices = WorldInput()) devices->SetPadDeadZone(0, 0.25);
  zoom = 1;
  MakeView(kViewHeight);
  OnUserEvent(0);
  AudioStopAll();
  MusicFaderVoiceStopped();
  depth = -9999;
  // The game draws its own pointer (the GUI draw's end), above every menu.
  ShowSystemPointer(false);
  if (!Current()) Current() = Ref<WorldControl>(*this);
  ClearToasts();
  TheSaveIcon() = SaveIcon{};
  TheHeartPops() = {};
  SetAlarm(2, kRichPresenceFirstFrames);
}

void WorldControl::MakeView(double height) {
  viewHeight = height;
  viewWidth = viewHeight * AspectRatio();
  Camera& camera = TheWorld().GetCamera();
  camera.width = viewWidth;
  camera.height = viewHeight;
  camera.x = x - viewWidth / 2;
  camera.y = y - viewHeight / 2;
  camera.angle = 0;
  camera.follow.Reset();
  defaultZoomWidth = viewWidth;
  defaultZoomHeight = viewHeight;
  // The first game of an installation lays out the touch controls for this screen.
  FirstRunTouchLayout(GameOptions(), Mobile().art, GuiWidth(), GuiHeight(), SafeInsetRightGui());
}

void WorldControl::OnUserEvent(int number) {
  if (number != 0) return;
  stringOpenMenu = Localize("uiOpenMenu");
  stringReward = Localize("uiReward");
}

void WorldControl::OnAlarm(int index) {
  if (index == 0 && WorldInput()) Vibrate(*WorldInput(), 0, 0);
  // The desktop's rich presence follows the game every half minute.
  if (index == 2) {
    RichPresenceUpdate();
    SetAlarm(2, kRichPresenceEveryFrames);
  }
  // The title's music, a second after it shows: one of the six forest tunes.
  if (index == 3) {
    if (const auto track = MusicForRoom("rmMainMenu")) PlayMusic(*track);
  }
}

void WorldControl::OnAsync(const AsyncEvent& event) {
  if (event.kind == AsyncKind::Http || event.kind == AsyncKind::Networking ||
      event.kind == AsyncKind::Dialog) {
    if (const auto* result = event.Payload<ModAsyncResult>()) {
      const std::string_view name = event.kind == AsyncKind::Http         ? "OnHTTPAsync"
                                    : event.kind == AsyncKind::Networking ? "OnNetworkAsync"
                                                                          : "OnDialogAsync";
      ModEventFire(name, {ModEventValue::Map("result", result->map)});
    }
    return;
  }
  if (event.kind != AsyncKind::System || !WorldInput()) return;
  if (const auto* message = event.Payload<SystemMessage>()) HandlePadMessage(*WorldInput(), *message);
}

InputFrameFacts WorldInputFacts() {
  InputFrameFacts facts;
  if (const objPlayer* player = LocalPlayer()) {
    facts.playerExists = true;
    facts.playerCanMove = player->canMove;
    facts.playerFacing = player->facing;
    facts.playerOnMinecart = player->onMinecart.Get() != nullptr;
    const int held = ToolSelected();
    if (held != kNoItem) {
      // An empty hand is no bow, even with no bow worn.
      for (const Gear gear : {Gear::Bow, Gear::ThunderRod, Gear::IceRod, Gear::FireRod, Gear::NecroRod})
        facts.bowOrRodHeld = facts.bowOrRodHeld || player->WornGear(ToId(gear)) == held;
      if (const ContentRegistry* registry = GameContent()) {
        if (const ItemRecord* record = ItemGet(*registry, held)) facts.toolIcon = record->sprite;
      }
    }
  }
  facts.menuOpen = IsMenuOpen();
  facts.infoPanelExists = InfoPanelExists();
  facts.chatEntryActive = InfoPanelTyping();
  facts.panelScrolling = InfoPanelScrolling();
  facts.dialogShown = SignedOutNoticeOpen() || InviteDialogWaiting();
  const KindId wipe = FindKind("objTransition");
  const KindId death = FindKind("objPlayerDeath");
  facts.wipeShown = wipe && TheWorld().Any(wipe);
  facts.deathShown = death && TheWorld().Any(death);
  facts.exitButtonPressed = ExitButtonPressed();
  if (const WorldControl* control = TheWorldControl())
    facts.cutsceneCover = std::clamp(control->cutsceneAlpha, 0.0, 1.0);
  return facts;
}

void WorldControl::OnBeginStep() {
  // The session manager lives for the whole run, from the first frame on.
  EnsureNetManager();
  if (Input* devices = WorldInput()) {
    InputUpdate(*devices, WorldInputFacts());
    UiInputUpdate(*devices);
  }
  ModEventFire("OnStepBegin", {});
  // The chat console on the desktops, after the inputs and the mods' begin step.
  if (Input* devices = WorldInput(); devices && GroupOf(GameInput().platform) == PlatformGroup::Desktop)
    ChatConsoleStep(*devices);
  ClearTemporaryInstances();
  GameOptions().fullscreen = WorldInput() ? WorldInput()->Fullscreen() : GameOptions().fullscreen;
  MusicFaderStep(GameOptions().musicVolume);
  if (InRoom("rmSkillGrid") || InRoom("rmFeats")) return;
  HandleDroids();
  RunSystemPhase(runSystemChecksTimer);
  if (++runSystemChecksTimer >= kSystemPhases) {
    runSystemChecksTimer = 0;
    ModEventFire("OnSystemStep", {});
  }
  SpeedRunClock();
}

// The clock of a game counts its frames until the mode's goal is met; in that frame the run ends on
// its result screen. A void level that has not yet taken back the saved game holds the clock, so a run
// finished before is not finished again.
void WorldControl::SpeedRunClock() {
  GameState& game = TheGame();
  if (game.speedRunComplete || VoidLevelPending()) return;
  game.speedTime += 1;
  if (TimedRunGoalMet()) CompleteTimedRun();
}

void WorldControl::RunSystemPhase(int phase) {
  static const auto kind = [](const char* name) { return FindKind(name); };
  switch (phase) {
    case 0:
      HandleQueue();
      CullObject(kind("parStructure"));
      PathfindProcess(EngagementPossible(*this));
      break;
    case 1: CullObject(kind("parResource")); break;
    case 2: CullObject(kind("parAlly")); break;
    case 3: CullObject(kind("parHerb")); break;
    case 4: ProcessCulls(); break;
    case 5:
      HandleQueue();
      if (const KindId bridge = kind("objBridge")) CullObject(bridge);
      PathfindProcess(EngagementPossible(*this));
      break;
    case 6: CullObject(kind("parEnemy")); break;
    case 7: CullObject(kind("parSpecialObject")); break;
    case 8: CullObject(kind("parNatural")); break;
    case 9: CullObject(kind("parCritter")); break;
    case 10:
      HandleQueue();
      ProcessCulls();
      PathfindProcess(EngagementPossible(*this));
      PathRebuild();
      break;
    case 11: CullObject(kind("parNPC")); break;
    case 12: CullObject(kind("parFamiliar")); break;
    case 13: HerbProcess(DirtIrrigatedCell); break;
    case 14: DirtProcess(); break;
    case 15:
      HandleQueue();
      ProcessCulls();
      PathfindProcess(EngagementPossible(*this));
      break;
    case 16: StatusTicks(kind("parEntity")); break;
    case 17:
      HandleMiners();
      EntityProcess();
      break;
    case 18:
      CraftingTick();
      StatusTicks(kind("parObject"));
      break;
    case 19: ObjectProcess(); break;
    default: break;
  }
}

void WorldControl::OnStep() {
  ClearTemporaryInstances();
  ModEventFire("OnStep", {});
  EaseBuildGrid();
  KeepOneFollower<objLanternArtifact>();
  KeepOneFollower<objHaloArtifact>();
  SwitchRumbleStep();
  EnsureGameOptionBar();
  if (!InRoom(kGameRoom)) return;
  fireHeadAnim += 0.25;
  if (fireHeadAnim > 9) fireHeadAnim = 0;
  // An account that signed out while the island is played is told of at once.
  SignedOutNoticeStep();
  // A new world chosen to be hosted starts hosting once it runs.
  if (objNetManager* manager = NetManager(); manager && manager->bAutoStartConnectWithHost) {
    manager->bAutoStartConnectWithHost = false;
    beginMutiPlay(1);
  }
  // The void grows nothing back and no star falls there.
  if (IsVoidZone()) return;
  RespawnResources();
  ForceStarfall();
}

template <class Follower>
void WorldControl::KeepOneFollower() {
  const KindId kind = KindOf<Follower>();
  while (TrueInstanceNumber(kind) >= 2) {
    GameObject* first = TrueInstanceFind(kind, 0);
    if (!first) break;
    DestroyInstance(*first);
  }
}

// What was worked grows back on the owned lands in waves, every 5 to 15 seconds while there is less of
// it than 18 things a land; more lands bring bigger waves.
void WorldControl::RespawnResources() {
  WorldFlags& flags = TheWorldFlags();
  if (isClient()) {
    // The host's world grows; the partner's is sent.
    flags.spawnResource = 999;
    return;
  }
  SpawnGround ground = CurrentSpawnGround();
  const int lands = GetLandsOwned();
  const int wave = lands > 2 ? 1 + static_cast<int>(std::ceil(lands / 8.0)) : 1;
  const int cap = ground.singleZone ? kSingleZoneResourceCap : kResourcesPerLand * lands;
  if (TrueInstanceNumber(KindOf<parNatural>()) >= cap) return;
  if (--flags.spawnResource > 0) return;
  // A zone of one kind or none never grows anything back.
  if (CurrentZoneSpawns().size() <= 1) return;
  flags.spawnResource = 60 * RandomRange(5, 15);
  OccupancySnapshot snapshot = ResourceSnapshot(ground);
  for (int i = 0; i < wave; ++i) ResourceSpawn(snapshot, ground, std::nullopt);
}

// A star falls at least once every 75 minutes of play; one that finds no place tries again a quarter of
// that later.
void WorldControl::ForceStarfall() {
  WorldFlags& flags = TheWorldFlags();
  const double waited = flags.starfallTimer++;
  if (waited < kStarfallTimeout) return;
  SpawnGround ground = CurrentSpawnGround();
  const bool fell = ResourceSpawnSingle(ground, static_cast<int>(Spawn::Starfall), {}, false, false);
  flags.starfallTimer = fell ? 0 : std::ceil(kStarfallTimeout * 0.75);
}

void WorldControl::OnEndStep() {
  ModEventFire("OnStepEnd", {});
  ClearTemporaryInstances();
  TheFloors().EndFrame();
  // The clocks of a game run in every room but the title: its play time, the bookcase's rest and the
  // markets' restock.
  if (!InRoom("rmMainMenu")) {
    TheGame().playTime += 1;
    if (TheGame().freeScrollTimer > 0) TheGame().freeScrollTimer -= 1;
    MarketRestockTick();
  }
  UpdateCamera();
  // A name banner across the screen (a boss's, on the island).
  static const KindId nameBanner = FindKind("objDungeonIntro");
  const bool bannerShown = nameBanner && TheWorld().Any(nameBanner);
  // The open-menu hint stands while the room-start timer runs, until the hint has been given. It keeps
  // out of the way of a dialogue, of the menus themselves, of a name banner's band, of a feat banner
  // (whose box comes down onto the hint's band), and of any words spoken near the player (its own, a
  // sign's), whose box would run into it over the player's head.
  if (InRoom(kGameRoom)) {
    const bool talking = TheWorld().Any(KindOf<objText>());
    const bool featShown = TheFeatBanner().opacity > 0;
    const bool showHint = Alarm(1) > 0 && !TheGame().hints[1] && !cutscene && !IsMenuOpen() && !talking &&
                          !bannerShown && !featShown;
    initTutorialAlpha = Approach(initTutorialAlpha, showHint ? 1 : 0, 0.05);
  }
  if (PlayerFind(0)) {
    showXpUi = Approach(showXpUi, IsMenuOpen() ? 0 : 1, 0.1);
    ToastsStep();
    HeartPopsStep();
  }
  FeatStep(CurrentFeatFacts());
  // The feat banner waits under what already stands in its band: the player menu's tab bar, a name
  // banner, and a reward pop-up whose item and name fill the screen.
  FeatBannerStep(TheWorld().Any(KindOf<objPlayerMenu>()) || TheWorld().Any(KindOf<objItemGet>()) ||
                 bannerShown);
  SaveIconStep();
}

// The point the camera follows on the island: the mean of the player and three targets that start on
// the player. A chest close by takes the second, a flying arrow the first two, a dialogue's speaker all
// three, so each leans the view a quarter, half or three quarters of the way toward it.
Vec2 WorldControl::CameraTarget(const parEntity& player) const {
  const Vec2 p{player.x, player.y};
  Vec2 t1 = p, t2 = p, t3 = p;
  // A placement ghost or a seed cursor under the pointer is not leaned toward: the view would slide
  // on under a pointer held still, and the ghost with it, until the player could not aim at a cell.
  const auto nearest = [&p](auto& best, double& distance, Instance& candidate) {
    const double d = std::hypot(candidate.x - p.x, candidate.y - p.y);
    if (d < distance) {
      distance = d;
      best = &candidate;
    }
  };
  Instance* chest = nullptr;
  double chestDistance = std::numeric_limits<double>::infinity();
  TheWorld().ForEach<objTreasureChest>([&](objTreasureChest& c) { nearest(chest, chestDistance, c); });
  if (chest && chestDistance <= 128) t2 = {chest->x, chest->y};
  // In the tomb and the cave the view leans a quarter of the way toward the middle of the chamber the
  // player stands in, so that a chamber shows whole more often than it shows the wall behind.
  if (InRoom("rmAncientTomb") || InRoom("rmCrystalCave")) {
    if (const objDungeonRoom* region = DungeonRegionAt(p.x, p.y)) t3 = {region->x, region->y};
  }
  if (GameOptions().cameraPan) {
    Instance* arrow = nullptr;
    double arrowDistance = std::numeric_limits<double>::infinity();
    TheWorld().ForEach<objArrow>([&](objArrow& a) { nearest(arrow, arrowDistance, a); });
    if (arrow && !static_cast<objArrow*>(arrow)->dontFollow && arrowDistance <= 288)
      t1 = t2 = {arrow->x, arrow->y};
  }
  if (cutscene) {
    const Instance* speaker = nullptr;
    TheWorld().ForEach<objText>([&](objText& box) {
      if (!speaker && box.owner) speaker = box.owner.Get();
    });
    if (speaker) {
      const bool queen = speaker->Kind() == FindKind("objFairyQueen");
      t1 = t2 = t3 = {speaker->x, speaker->y - (queen ? 32 : 0)};
    }
  }
  return {(p.x + t1.x + t2.x + t3.x) / 4, (p.y + t1.y + t2.y + t3.y) / 4};
}

void WorldControl::UpdateCamera() {
  Options& options = GameOptions();
  World& world = TheWorld();
  Camera& camera = world.GetCamera();

  // The camera point starts as the centre of the view as it stands.
  double pointX = camera.x + camera.width / 2;
  double pointY = camera.y + camera.height / 2;

  double z = zoom;
  if (InRoom(kGameRoom) && !cutscene) {
    if (const auto stepped = ZoomOfOption(options.zoom)) z = *stepped;
  }
  overlayAlpha = Approach(overlayAlpha, 0, 0.025);
  cutsceneAlpha = Approach(cutsceneAlpha, cutscene ? 1 : 0, 0.08);
  z = std::clamp(z, 0.5, 2.25);
  // The player menu looks wider over the island on its Build and Buy Land tabs, by a factor of the
  // player's own zoom.
  z *= PlayerMenuZoomFactor();
  // The phone bar's build and buy-land views look wider still.
  z *= GameOptionBarZoomFactor();

  const double factor = options.screenShake ? z + hitZoom : z;
  const double width = std::lerp(camera.width, factor * defaultZoomWidth, 0.08);
  const double height = std::lerp(camera.height, factor * defaultZoomHeight, 0.08);
  camera.width = width;
  camera.height = height;

  if (parEntity* player = PlayerFind(0)) {
    const Vec2 target = CameraTarget(*player);
    pointX = target.x;
    pointY = target.y;
  } else if (InRoom(kGameRoom)) {
    // Until the player stands (a partner joining waits for the host's world), the camera looks at
    // where it will appear.
    pointX = TheGameWorld().spawnPlayerX;
    pointY = TheGameWorld().spawnPlayerY;
  }
  // The Buy Land tab looks at its cursor, or where a drag took the view.
  if (const std::optional<Vec2> menuPoint = PlayerMenuCameraPoint()) {
    pointX = menuPoint->x;
    pointY = menuPoint->y;
  }
  // So does the bar's buy-land mode.
  if (const std::optional<Vec2> barPoint = GameOptionBarCameraPoint()) {
    pointX = barPoint->x;
    pointY = barPoint->y;
  }
  // The skill room aims between its centre, the chosen skill and the pointer.
  double follow = 0.1;
  if (const std::optional<SkillGridCamera> grid = SkillGridCameraAim()) {
    pointX = grid->aim.x;
    pointY = grid->aim.y;
    follow = grid->fraction;
  }
  pointX = std::round(pointX / 6) * 6;
  pointY = std::round(pointY / 6) * 6;
  x = std::lerp(x.Get(), pointX, follow);
  y = std::lerp(y.Get(), pointY, follow);

  if (!options.screenShake) shake = 0;
  PlaceView(width, height);

  shake = Approach(shake, 0, 0.15);
  hitZoom = Approach(hitZoom, 0, 0.01);
}

void WorldControl::ViewOnto(double px, double py) {
  x = std::round(px / 6) * 6;
  y = std::round(py / 6) * 6;
  const Camera& camera = TheWorld().GetCamera();
  PlaceView(camera.width, camera.height);
}

void WorldControl::ViewOntoPlayer() {
  if (InRoom("rmSkillGrid") || InRoom("rmFeats")) return;
  if (const parEntity* player = PlayerFind(0)) ViewOnto(player->x, player->y);
}

void WorldControl::PlaceView(double width, double height) {
  World& world = TheWorld();
  Camera& camera = world.GetCamera();
  const int surfaceWidth = GuiWidth() > 0 ? GuiWidth() : 1280;
  const double pixel = viewWidth / surfaceWidth;
  const auto snap = [pixel](double value) { return pixel > 0 ? std::round(value / pixel) * pixel : value; };
  const double roomWidth = world.RoomWidth();
  const double roomHeight = world.RoomHeight();
  // A view wider than its room keeps its left at 0. The trivia show's stage may reach past the room.
  double left = snap(x - width / 2 + shake);
  double top = snap(y - height / 2 + shake);
  double right = left + width;
  double bottom = top + height;
  if (!TriviaShowRunning()) {
    left = std::max(std::min(left, roomWidth - width), 0.0);
    top = std::max(std::min(top, roomHeight - height), 0.0);
    right = std::clamp(left + width, width, std::max(width, roomWidth));
    bottom = std::clamp(top + height, height, std::max(height, roomHeight));
  }

  CameraRect& rect = TheCameraRect();
  rect = {left, top, right, bottom};
  camera.follow.Reset();
  camera.x = left;
  camera.y = top;
  camera.angle = shake;
}

void WorldControl::OnDrawBegin() { ClearTemporaryInstances(); }

void WorldControl::OnDraw() {
  ClearTemporaryInstances();
  ModEventFire("OnDraw", {});
  DrawBuildGrid();
  DrawAreaCircles();
  ModEventFire("OnDrawEnd", {});
}

void WorldControl::EaseBuildGrid() {
  const double target = TheWorld().Any(KindOf<objNewBuilding>()) ? kBuildGridAlpha : 0;
  if (drawAlpha != target) drawAlpha = SmoothApproach(drawAlpha, target, 0.05);
}

// The reach of each mining rod, power plant and lighthouse fades in round it while the player stands
// within it: always, only while a building is being placed, or never, as the settings say. Ones out
// of view are woken for the moment and put back to sleep.
void WorldControl::DrawAreaCircles() {
  const AoeMode mode = GameOptions().showAoe;
  const bool placing = TheWorld().Any(KindOf<objNewBuilding>()) && !TriviaShowRunning();
  if (mode == AoeMode::No || (mode == AoeMode::BuildOnly && !placing)) return;
  const parEntity* player = PlayerFind(0);
  for (const KindId kind : {KindOf<objMiningRod>(), KindOf<objPowerPlant>(), KindOf<objLighthouse>()}) {
    for (int i = 0; i < TrueInstanceNumber(kind); ++i) {
      const bool asleep = TrueInstanceFindSafe(kind, i) == nullptr;
      GameObject* structure = TrueInstanceFind(kind, i);
      if (!structure) continue;
      const double reach = FindField(*structure, "aoe").GetNumber().value_or(0);
      const FieldSlot shown = FindField(*structure, "aoeAlpha");
      const bool within = player && BoxGap(structure->BoundingBox(), player->BoundingBox()) <= reach;
      const double opacity =
          Approach(shown.GetNumber().value_or(0), within ? structure->alpha / kAreaCircleShare : 0, 0.009);
      shown.SetNumber(opacity);
      DrawAreaCircle(structure->x, structure->y, reach, opacity * kAreaCircleShare);
      if (asleep) {
        structure->tempActive = false;
        TheWorld().Deactivate(*structure);
      }
    }
  }
}

// The cell lines over the whole island room while a building is placed, fading in and out with it.
void WorldControl::DrawBuildGrid() const {
  if (drawAlpha == 0) return;
  SetColor(colors::kBlack);
  SetAlpha(drawAlpha);
  for (int at = 0; at < kRoomSize; at += kCellSize) {
    DrawLine(at, 0, at, kRoomSize);
    DrawLine(0, at, kRoomSize, at);
  }
  SetAlpha(1);
  SetColor(colors::kWhite);
}

void WorldControl::OnPostDraw() {
  // A caught error ends the game here and shows the error screen instead.
  if (HandleCaughtErrors()) return;
  // The scheduler has already moved on to the next phase: every tenth frame the sounds may start again.
  if (runSystemChecksTimer % 10 == 0) PlaySoundProcess();
}

// Last of every frame's drawing: the pointer above every menu while the mouse is the input, and black
// beyond the GUI area, where menus may reach when the window's shape is not the GUI's.
void WorldControl::OnGuiEnd() {
  if (GameOptions().inputMethod == InputMethod::KeyboardMouse) {
    const Vec2 pointer = TheUiInput().pointer;
    const double scale = 1.5 * TheGame().uiScale;
    DrawSpriteExt(sprMouseCursor, 0, pointer.x, pointer.y, scale, scale, 0, colors::kWhite, 1);
  }
  const double width = GuiWidth(), height = GuiHeight();
  const Color color = GetColor();
  const double alpha = GetAlpha();
  SetColor(colors::kBlack);
  SetAlpha(1);
  DrawRectangle(-1000, -1000, width + 1000, 0);
  DrawRectangle(-1000, height, width + 1000, height + 1000);
  DrawRectangle(-1000, 0, 0, height);
  DrawRectangle(width, 0, width + 1000, height);
  SetColor(color);
  SetAlpha(alpha);
}

void WorldControl::OnGui() {
  ClearTemporaryInstances();
  DrawToasts();
  ModEventFire("OnDrawGUI", {});
  RunWorldObjectGuiMethods();
  const double width = GuiWidth();
  const double height = GuiHeight();
  const Color color = GetColor();
  const double alpha = GetAlpha();
  if (GameOptions().screenFlash && overlayAlpha > 0) {
    SetColor(Color::FromNumber(static_cast<std::uint32_t>(overlayColor)));
    SetAlpha(overlayAlpha);
    DrawRectangle(0, 0, width, height);
  }
  // The status panel and the toolbar belong to the local player; the skill and feat rooms show neither,
  // and a cutscene keeps the toolbar out of its picture.
  // The museum's socket picker lays the bag where the status panel stands, so the panel gives way.
  const KindId picker = FindKind("objSocketMenu");
  const bool museumPicker = InRoom("rmMuseum") && picker && TheWorld().Any(picker);
  // A run's result screen covers the world, and its exit button stands where the portrait would.
  const bool resultShown = ResultScreenShown();
  if (InRoom(kGameRoom) && initTutorialAlpha > 0 && !resultShown) DrawOpenMenuHint();
  if (const auto* player = dynamic_cast<const objPlayer*>(PlayerFind(0));
      player && !InRoom("rmSkillGrid") && !InRoom("rmFeats") && !TriviaShowRunning() && !ScreenshotActive() &&
      !museumPicker && !resultShown) {
    SetColor(color);
    SetAlpha(alpha);
    // Behind a menu the toolbar goes; the bag of the player menu shows it over its own backdrop.
    DrawHud(*player, !HudToolbarHidden(), showXpUi);
  }
  DrawFeatBanner();
  DrawSaveIcon(SafeInsetRightGui());
  SetColor(colors::kBlack);
  if (cutsceneAlpha > 0) {
    SetAlpha(cutsceneAlpha);
    DrawRectangle(0, 0, width, 80 * cutsceneAlpha);
    DrawRectangle(0, height - 80 * cutsceneAlpha, width, height);
  }
  // Every room fades in from black over 50 frames; the mod compiler's room keeps its black.
  if (fadeIn > 0 && !InRoom("rmModCompile")) {
    SetAlpha(fadeIn);
    DrawRectangle(0, 0, width, height);
    fadeIn = std::max(fadeIn - 0.02, 0.0);
  }
  SetColor(color);
  SetAlpha(alpha);
  ModEventFire("OnDrawGUIEnd", {});
}

// A dark band across the upper middle of the screen with the menu button's glyph and "Open menu".
void WorldControl::DrawOpenMenuHint() const {
  const double a = initTutorialAlpha;
  const double cx = GuiWidth() / 2.0;
  const double cy = GuiHeight() / 2.0 - 150 * a;
  // The glow is 32 pixels across: a soft band some 640 by 96 pixels.
  DrawSpriteExt(sprGlow, 0, cx, cy, 20, 3, 0, colors::kBlack, a / 3);
  const double textWidth = TextWidth(stringOpenMenu) * 2;
  // The glyph stands just left of the text, whatever its length in the player's language. A touch
  // screen has no menu button to show: there the phone bar's bag button, which opens the menu, stands in.
  if (GameOptions().inputMethod == InputMethod::Touch) {
    const double scale = 0.6;
    const double x = cx - textWidth / 2 - 40;
    DrawSpriteExt(sprGameOptionBtnBgYellow, 0, x, cy, scale, scale, 0, colors::kWhite, a);
    DrawSpriteExt(sprMenuTabIcons, 1, x, cy, scale * 1.5, scale * 1.5, 0, colors::kWhite, a);
  } else if (const int frame = GlyphFind(LogicalInput::Menu); frame >= 0) {
    const double scale = GlyphScaleFor(3);
    DrawSpriteExt(Glyph(), frame, cx - textWidth / 2 - 32, cy, scale, scale, 0, colors::kWhite, a);
  }
  SetHAlign(HAlign::Center);
  SetVAlign(VAlign::Middle);
  if (IsFontWestern()) {
    SetColor(colors::kWhite);
    SetAlpha(a);
    DrawTextTransformed(cx + 9, cy, stringOpenMenu, 2, 2, 0);
  } else {
    DrawTextOutline(cx, cy, stringOpenMenu, colors::kWhite, a, 2, 2, 0);
  }
  DrawReset();
}

void WorldControl::OnRoomStart() {
  StartRoom();
  // The island's player is made by this room start and so misses a room start of its own, which brings
  // the view to the player in every other room.
  if (InRoom(kGameRoom)) ViewOntoPlayer();
  if (InRoom(kGameRoom)) ApplyHiddenSwitches();
}

void ApplyHiddenSwitches() {
  // The consoles keep no hidden switches.
  if (IsConsole(GameInput().platform)) return;
  const HiddenSwitches& switches = TheGameConfig().switches;
  // The switch for players who would rather spare the giant beets hands out their feat.
  if (switches.monster != 0 && !FeatDone(kBeetFeat)) FeatSet(kBeetFeat, 100);
  if (switches.rainbows == 0) return;
  // Everything on the island shimmers: things for good, creatures for five minutes. The landmarks and
  // the dungeon doors keep their own colours, and so does the player.
  TheWorld().ForEach<parObject>([](parObject& object) {
    if (KeepsOwnColours(object)) return;
    object.rainbow = 9999 * 60;
  });
  TheWorld().ForEach<parEntity>([](parEntity& entity) {
    if (!dynamic_cast<objPlayer*>(&entity)) entity.rainbow = 300 * 60;
  });
}

void WorldControl::StartRoom() {
  ModEventFire("OnRoomLoad", {});
  OnUserEvent(0);
  TheWorldFlags().roomEnd = false;
  World& world = TheWorld();
  ResizePathGrid(world.RoomWidth(), world.RoomHeight());
  fadeIn = 1;
  cutscene = false;
  // The island's land and sea count only on the island: in a dungeon they neither hold the player back
  // nor pull a player they think stuck back onto the land.
  TheGameWorld().terrain.inGameRoom = InRoom(kGameRoom);
  ThePlayerWorld().inGameRoom = InRoom(kGameRoom);

  // The island starts the same however long the title was up: the view stands on the player (or, for a
  // partner still waiting for the host's world, comes in from the same corner) and the scheduler begins
  // at its first phase.
  if (InRoom(kGameRoom)) {
    x = y = 0;
    runSystemChecksTimer = 0;
    // A speed run is completed anew in every visit of the island.
    TheGame().speedRunComplete = false;
  }
  MakeView(InRoom("rmMainMenu") ? kMainMenuViewHeight : kViewHeight);
  shake = 0;
  hitZoom = 0;
  overlayAlpha = 0;
  overlayColor = 0xFFFFFF;
  cutsceneAlpha = 0;

  if (!InRoom(kGameRoom)) {
    // The dungeons test an unscarred run; the title starts its music a second after it shows.
    for (const std::string_view dungeon : {"rmAncientTomb", "rmSkullMaze", "rmCrystalCave", "rmFireTemple"}) {
      if (InRoom(dungeon)) unscarred = true;
    }
    if (InRoom("rmMainMenu")) SetAlarm(3, 60);
    // A dungeon or tower greets the player with its name and its tune.
    DungeonArrival();
    // The loading room on the way here took the light controller; the dark dungeons need it back to
    // draw their darkness, which only lanterns and fires cut.
    if (DarknessStrength(0) > 0 && !TheWorld().Any(KindOf<LightControl>()))
      Create<LightControl>(0, 0, depth + 1);
    // The player of any other playing room is the saved character.
    if (KeepsCharacter() && LocalPlayer() && SaveFileExists(TheGame().saveFile)) LoadPlayer(false);
    if (KeepsCharacter() && LocalPlayer()) MakeCompanions();
    return;
  }
  LockSingleIslandReach();
  zoom = 0.75;
  currentDungeon = -4;
  SetAlarm(1, 480);
  // The side panel is made once and stays for the rest of the run.
  if (!InfoPanelExists()) Create<objNewInfoPanel>(0, 0, -1);

  Ref<TimeControl> clock = Create<TimeControl>(0, 0, depth + 1);
  Create<WeatherControl>(0, 0, depth + 1);
  if (!TheWorld().Any(KindOf<LightControl>())) Create<LightControl>(0, 0, depth + 1);

  if (ZoneTargetIsVoid() && !isClient()) {
    EnterVoidZone(world.GetLayers());
    return;
  }
  if (const objNetManager* manager = NetManager(); manager && isClient()) {
    if (const std::optional<SnapshotVoidLevel> level = SnapshotVoid(*manager)) {
      EnterVoidZone(world.GetLayers(), &*level);
      return;
    }
    // The host stands in a zone of a mod, which this machine has too (the session left otherwise).
    if (const std::optional<SnapshotZone> zone = SnapshotOtherZone(*manager); zone && zone->zone) {
      if (GameZone(*zone->zone)) {
        EnterOtherZone(world.GetLayers(), *zone->zone, true);
        ModEventFire("OnNewGame", {});
        return;
      }
    }
  }
  if (!isClient()) {
    std::optional<std::string> saved;
    if (TheGameEntry().zoneLoadTarget.empty() && TheGame().loadedGame && SaveFileExists(TheGame().saveFile))
      saved = SavedZoneCurrent(TheGame().saveFile);
    const int zone = ZoneToEnter(saved);
    if (zone != static_cast<int>(Zone::Main) && zone != static_cast<int>(Zone::Void) && GameZone(zone)) {
      EnterOtherZone(world.GetLayers(), zone);
      return;
    }
  }
  SetCurrentZone(static_cast<int>(Zone::Main));
  ThePlayerWorld().inMainZone = true;
  TheGameWorld().terrain.mainZone = true;
  TheGameWorld().terrain.zoneTilesets.reset();

  // A game entered from a save starts from an empty island, which the save then fills; the character
  // of a partner who has played only in others' games gets a new island, laid as for a new game.
  const bool fromSlot = TheGame().loadedGame && !isClient();
  const bool partnerCharacter = fromSlot && NewPartnerSlot(TheGame().saveFile);
  const bool fromSave = fromSlot && !partnerCharacter;
  if (fromSlot) {
    const LandTemplates* templates = TheGameWorld().templates;
    ResetGameWorld();
    TheGameWorld().templates = templates;
  }
  GameWorld& game = TheGameWorld();
  SetCurrentLands(&game.terrain.lands);
  SetSpawnGroundSource([] {
    SpawnGround ground;
    Terrain& terrain = TheGameWorld().terrain;
    ground.lands = &terrain.lands;
    ground.facts = GatherSpawnFacts(terrain.lands);
    ground.water = [&terrain](double px, double py) { return terrain.WaterCollision(px, py); };
    // Roads, floors and tilled fields stay clear of what grows back.
    ground.floor = [](double px, double py) { return GetTilemap(px, py).has_value(); };
    ground.dirt = [](double px, double py) { return CheckDirt(px, py) != nullptr; };
    return ground;
  });
  Layers& layers = world.GetLayers();
  if (!game.terrain.InitTilemap(layers)) LogWarning("The island room has no layer \"Floor\"");
  game.terrain.bridgeAt = BridgeStandsAt;
  game.floors.Bind(layers, [] { return TheWorld().TakeOrder(); });
  if (Layer* edges = layers.Find("WaterEdges")) edges->afterDraw = DrawWaterEdgesLayer;
  if (Layer* instances = layers.Find("Instances")) instances->afterDraw = ClearTemporaryInstances;
  if (Layer* dirt = layers.Find("Dirt")) dirt->afterDraw = DrawDirtLayer;

  if (isClient()) {
    // The partner's island comes from the host.
    ModEventFire("OnNewGame", {});
    CalciverousUpdate();
    return;
  }
  if (fromSave) {
    PlacePlayerForNewGame();
    bBackToGameMap = false;
    if (ZoneLoadInit().outcome == LoadOutcome::Refused) {
      // The slot stays as it is on disk; the player hears why and goes back to the menu.
      DrawMessage(Localize("saveDamaged"));
      if (TheRooms().Find("rmMainMenu") >= 0) RoomGoto("rmMainMenu");
      return;
    }
    // The game's mode comes with the save.
    LockSingleIslandReach();
    UnlockUpgradedRods();
    CalciverousUpdate();
    MakeCompanions();
    return;
  }
  // A new game: the starting land, unless this game's island already stands (a second visit).
  if (game.terrain.lands.HasIsland(kStartLandColumn, kStartLandRow)) {
    PlacePlayerForNewGame();
    CalciverousUpdate();
    MakeCompanions();
    return;
  }
  if (static_cast<int>(game.templates->lands.size()) < kLandTemplatesNeeded) {
    LogError("A new game needs the land templates, and they are not there: {}", game.templates->error);
    return;
  }
  SpawnOwnedLand(LandCentre(kStartLandColumn), LandCentre(kStartLandRow), Biome::Grass);
  PlacePlayerForNewGame();
  // The partner's character, gear and all, stands where a new game's player does, in a new game's day.
  if (partnerCharacter && !LoadNewPartnerCharacter()) {
    DrawMessage(Localize("saveDamaged"));
    if (TheRooms().Find("rmMainMenu") >= 0) RoomGoto("rmMainMenu");
    return;
  }
  if (clock) {
    clock->timer = kNewGameDayTimer;
    if (partnerCharacter) clock->lightState = static_cast<int>(LightState::Day);
  }
  MakeCompanions();
  // The collectors' feats follow the starting gear, as every load works them out again.
  FeatToolCollector();
  FeatAccessoryCollector();
  // The new island is kept at once, so the slot holds the game from its first frame and every later
  // start of this room comes back to it from the slot.
  if ((partnerCharacter || ClaimSlotForNewGame()) && SaveGame() == SaveOutcome::Saved)
    TheGame().loadedGame = true;
  ModEventFire("OnNewGame", {});
}

void WorldControl::OnRoomEnd() {
  TheWorldFlags().roomEnd = true;
  // Leaving a playing room keeps the character, unless whoever left has just saved.
  if (!InRoom(kGameRoom) && KeepsCharacter() && LocalPlayer() && !TheGame().asyncExit) SaveGameOptions();
  TheGame().asyncExit = false;
  // The settings are on disk at the end of every room, so a choice made there (the account agreement's
  // tick among them) is kept for the next start.
  if (const IoStatus written = SaveGameConfig(); !written)
    LogWarning("The settings were not kept: {}", written.error);
  if (Input* devices = WorldInput()) Vibrate(*devices, 0, 0);
  RegistryClear();
  ClearSolidGrid();
  DirtClear();
  TheCameraRect() = {};
}
