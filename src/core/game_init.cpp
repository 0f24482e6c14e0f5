#include "core/game_init.h"

#include <cmath>

#include "combat/objBomb.h"
#include "content/content_registry.h"
#include "content/item_table.h"
#include "content/structure.h"
#include "core/game_options.h"
#include "core/game_state.h"
#include "core/localization.h"
#include "crafting/placement_ghost.h"
#include "engine/audio/audio.h"
#include "engine/base/log.h"
#include "engine/input/input.h"
#include "engine/io/files.h"
#include "engine/runtime/room.h"
#include "engine/runtime/world.h"
#include "frontend/account_dialogs.h"
#include "frontend/menu_state.h"
#include "frontend/room_names.h"
#include "frontend/screenshot.h"
#include "input/logical_input.h"
#include "input/touch_hud.h"
#include "input/touch_routing.h"
#include "inventory/bottles.h"
#include "inventory/droids.h"
#include "inventory/food.h"
#include "inventory/place_item.h"
#include "inventory/reward_queue.h"
#include "inventory/shovel.h"
#include "inventory/toolbar.h"
#include "inventory/tools.h"
#include "mods/mod_control.h"
#include "net/session/room_change.h"
#include "net/session/shared_chest.h"
#include "objects/creatures/companions.h"
#include "objects/world_flags.h"
#include "platform/platform_services.h"
#include "player/buffs.h"
#include "player/feats.h"
#include "player/objPlayer.h"
#include "player/objSpiritOrbAllocation.h"
#include "player/skills.h"
#include "quests/dungeons/dungeon_rooms.h"
#include "quests/npcs/npc_records.h"
#include "resources/objBobber.h"
#include "resources/objNewSeed.h"
#include "save/game_config.h"
#include "save/load/game_save.h"
#include "save/load/save_state.h"
#include "save/mobile_cloud.h"
#include "ui/draw_state.h"
#include "ui/effects/glow_orders.h"
#include "ui/ui_input.h"
#include "world/current_lands.h"
#include "world/dirt.h"
#include "world/floors.h"
#include "world/game_world.h"
#include "world/land_spawner.h"
#include "world/light_control.h"
#include "world/world_control.h"

GuiSizing ComputeGuiSize(int displayWidth, int displayHeight, int viewWidth, int viewHeight) {
  GuiSizing sizing;
  if (displayWidth <= 0 || displayHeight <= 0 || viewWidth <= 0 || viewHeight <= 0) return sizing;
  const double a = static_cast<double>(displayWidth) / displayHeight;
  const double r = static_cast<double>(viewWidth) / viewHeight;
  sizing.mobileAspectRatio = a;
  if (a >= r) {
    const double width = viewHeight * a;
    sizing.width = static_cast<int>(std::lround(width));
    sizing.height = viewHeight;
    sizing.screenGuiRatio = displayWidth / width;
  } else {
    sizing.width = viewWidth;
    sizing.height = static_cast<int>(std::lround(viewWidth / a));
    sizing.screenGuiRatio = 1;
  }
  return sizing;
}

GuiSizing& TheGuiSizing() {
  static GuiSizing sizing;
  return sizing;
}

std::string_view FirstRoom(Platform platform) {
  switch (platform) {
    case Platform::Linux:
    case Platform::Windows:
    case Platform::MacOs:
    case Platform::Uwp:
    case Platform::XboxOne: return kFanArtRoomName;
    default: return kPublisherLogoRoomName;
  }
}

bool StartupCrashGuard(Platform platform) {
  // Only Windows catches errors instead of stopping on them.
  if (platform != Platform::Windows || !TheWorld().Errors().Pending()) return false;
  if (const IoStatus deleted = FileDelete("config.txt"); !deleted)
    LogWarning("config.txt could not be deleted after a caught error: {}", deleted.error);
  return true;
}

void InitTillwick() {
  // The capture tool lives for the whole run; world and HUD code read whether it is at work.
  ScreenshotCreate();
  InputInit();
  // The stored settings and bindings replace the defaults just made.
  LoadGameConfig();
  TouchControllerCreate();
  TouchHudCreate();
  BuildGameFonts();
  // The island shapes live for the whole run; rebuilding the content leaves them be.
  InitIslandGroups();
  // The platform's services, and a console's own start.
  PlatformStartUp();
}

void BuildGameContent(ContentRegistry& registry) {
  BuildItems(registry);
  BuildGearCategories(registry);
  BuildStructures(registry);
  BuildNpcs(registry);
  BuildCosmetics(registry);
  BuildSpawns(registry);
  BuildZones(registry);
}

ContentRegistry& RebuildGameContent() {
  static ContentRegistry registry;
  registry = ContentRegistry{};
  BuildGameContent(registry);
  SetGameContent(&registry);
  SetUiContent(&registry);
  // The toolbar's list of gear follows the registry it was built from.
  ToolbarInit();
  return registry;
}

void GameInit(Input& devices) {
  // The input method is left as it stands: the input-select room chooses it, after this has run.
  // A new game hears the volumes of the settings as they stand.
  AudioGroupSetGain(AudioGroup::Effects, GameOptions().soundVolume);
  AudioGroupSetGain(AudioGroup::Music, GameOptions().musicVolume);
  ResetGameState();
  // Rewards of the last game never pop up in this one.
  RewardQueue().clear();
  GlowOrders().clear();
  ResetKeptSaveState();
  SetSlotWritesRefused(false);
  // The phones' cloud saves: made once, it lives for the rest of the run.
  MobileCloudCreate();
  // The texts first, so that the registry's names are in the player's language.
  LoadLanguages(GameLanguages());
  SelectLanguage(GameOptions().language);
  RegisterToolUses();
  RegisterBombUse();
  RegisterConsumableUses();
  RegisterBottleUses();
  RegisterSharedChestUses();
  RegisterFishingUse();
  SetDroidSpawner(SpawnDroid);
  RegisterPlacingUses();
  RegisterShovelUse();
  RegisterSeedUse();
  DirtClear();
  ContentRegistry& registry = RebuildGameContent();
  // Every game starts with only the four roots of the skill tree open.
  SkillsNewGame();
  // Learning a skill opens the buildings it names in the build menu and moves the skills feat.
  TheSkillWorld() =
      SkillWorld{.registry = &registry,
                 .unlockStructure =
                     [](int structure) {
                       ContentRegistry* content = GameContent();
                       if (StructureRecord* record = content ? StructureEdit(*content, structure) : nullptr)
                         record->unlocked = true;
                     },
                 .learnedFeatProgress = [](double progress) { FeatSet(76, progress); }};
  ThePlayerWorld().registry = &registry;
  ResetGameWorld();
  // The lands of the game that went with the old world are no longer there to be asked about.
  SetCurrentLands(nullptr);
  GlowOrders().clear();
  PlayerWorld& player = ThePlayerWorld();
  player.devices = &devices;
  player.terrain = &TheGameWorld().terrain;
  player.landsOwned = [] { return TheGameWorld().terrain.lands.GetLandsOwned(); };
  // A boss's chamber halves what the player's work costs.
  player.inBossRoom = PlayerInBossRoom;
  player.floorAt = [](double x, double y) {
    const std::optional<int> floor = GetTilemap(x, y);
    if (!floor) return 0;
    return *floor == static_cast<int>(FloorKind::Railroad) ? 1 : 2;
  };
  player.hasBuff = BuffRunning;
  player.announceBuff = AnnounceNewBuff;
  player.openSpiritOrbScreen = OpenSpiritOrbAllocation;
  player.inGameRoom = true;
  player.inMainZone = true;
  player.deathCount = 0;
  // A death is kept at once, so that quitting cannot take it back.
  // A death on the island is saved at once, so that quitting on the death screen does not undo it.
  player.onDeath = [] {
    if (CurrentRoomName() == "rmGame") SaveGame();
    SaveGameOptions();
  };
  player.inCutscene = [] {
    const WorldControl* control = TheWorldControl();
    return control && control->cutscene;
  };
  // A menu, a placement ghost or the planting cursor takes the player's input: no walking, swinging or
  // switching meanwhile.
  // So does the result screen of a void run, until it has gone, and a bed until morning.
  player.holdsPlayer = [] {
    if (const WorldControl* control = TheWorldControl(); control && control->sleeping) return true;
    const KindId voidResult = FindKind("objVoidLeaderboard");
    return IsMenuOpen() || PlacementGhostOpen() || SeedCursorOpen() || InviteDialogWaiting() ||
           SignedOutNoticeOpen() || (voidResult && TheWorld().Any(voidResult));
  };
  TheWaterTest() = [](double x, double y, bool horizontal, double lookAhead) {
    if (CurrentRoomName() != "rmGame") return false;
    return TheGameWorld().terrain.WaterCollisionWithOffset(x, y, horizontal ? "Horizontal" : "Vertical",
                                                           lookAhead);
  };
  SetWorldInput(&devices);
  // The mod controller once per process, before the world controller that fires the named events.
  ModControlCreate();
  WorldControlCreate();
}

void PlacePlayerForNewGame() {
  if (LocalPlayer()) return;
  const GameWorld& game = TheGameWorld();
  Create<objPlayer>(game.spawnPlayerX, game.spawnPlayerY);
}
