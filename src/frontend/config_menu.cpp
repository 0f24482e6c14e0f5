#include "frontend/config_menu.h"

#include <algorithm>
#include <cmath>

#include "assets/art/ui.h"
#include "assets/sound/effects.h"
#include "core/easing.h"
#include "core/game_init.h"
#include "core/game_options.h"
#include "core/game_state.h"
#include "core/localization.h"
#include "engine/audio/audio.h"
#include "engine/base/format.h"
#include "engine/base/log.h"
#include "engine/graphics/draw.h"
#include "engine/graphics/sprite.h"
#include "engine/graphics/text_outline.h"
#include "engine/input/input.h"
#include "engine/runtime/clock.h"
#include "engine/runtime/kind.h"
#include "engine/runtime/random.h"
#include "engine/runtime/room.h"
#include "engine/runtime/world.h"
#include "frontend/main_menu.h"
#include "input/input_update.h"
#include "input/logical_input.h"
#include "mods/mod_control.h"
#include "mods/mod_data.h"
#include "mods/mod_events.h"
#include "net/session/objNetManager.h"
#include "net/session/roles.h"
#include "net/session/session_globals.h"
#include "platform/display_area.h"
#include "player/objPlayer.h"
#include "save/config_files.h"
#include "save/game_config.h"
#include "save/load/game_load.h"
#include "save/load/game_save.h"
#include "ui/box_draw.h"
#include "ui/common_dialog.h"
#include "ui/draw_state.h"
#include "ui/screen_buttons.h"
#include "world/notices.h"
#include "world/world_control.h"

TILLWICK_KIND(objConfigMenu, {.parent = "parMenu"});

namespace {

enum Alarm { kExitNextFrame = 0, kLeaveRoom = 1, kExitAfterLeave = 2 };

// The page stands as a tab of the player menu, or alone (from the title).
bool InsidePlayerMenu() {
  const KindId playerMenu = FindKind("objPlayerMenu");
  return playerMenu && TheWorld().Any(playerMenu);
}

constexpr int kFirstRow = 3;
constexpr int kForceLeaveRow = 22;
constexpr int kRebindRow = 23;
constexpr int kExitRow = 24;
constexpr int kBaseRowsPerColumn = 9;
constexpr double kRowSpacing = 50;
constexpr double kColumnGap = 550;
// The menu kit's boxes (sprTextBox) and the slider's leaf green.
constexpr int kParchmentBox = 0;
constexpr int kWoodenBox = 3;
constexpr int kFieldBox = 6;
constexpr Color kSliderFill{88, 171, 78};
constexpr Color kSliderShine{155, 214, 90};

constexpr const char* kNameKeys[objConfigMenu::kRows] = {nullptr,
                                                         nullptr,
                                                         nullptr,
                                                         "configSound",
                                                         "configMusic",
                                                         "configInput",
                                                         nullptr,
                                                         nullptr,
                                                         "configToast",
                                                         "configGlyph",
                                                         "configAOE",
                                                         "configZoom",
                                                         "configScreenFlash",
                                                         "configScreenShake",
                                                         "configXP",
                                                         "configFloat",
                                                         "configBounce",
                                                         "configCameraPan",
                                                         "configWeather",
                                                         "configCanBuilding",
                                                         "configCanBuyIsland",
                                                         "configCanUseStorehouse",
                                                         nullptr,
                                                         "configRebind",
                                                         nullptr};

Platform CurrentPlatform() { return GameInput().platform; }
bool OnConsole() { return GroupOf(CurrentPlatform()) == PlatformGroup::Console; }
bool OnDesktop() { return GroupOf(CurrentPlatform()) == PlatformGroup::Desktop; }

bool GamepadConnected() {
  const Input* devices = WorldDevices();
  return devices && devices->PadConnected(GameInput().gamepadIndex);
}

OptionStepContext StepContext() {
  return {.languages = GameLanguages().order,
          .gamepadConnected = GamepadConnected(),
          .console = OnConsole(),
          .desktop = OnDesktop()};
}

bool* PermissionOf(int row) {
  SessionGlobals& permissions = TheSession();
  switch (row) {
    case 19: return &permissions.ClientCanBuilding;
    case 20: return &permissions.ClientCanBuyIsland;
    case 21: return &permissions.ClientCanUseRepository;
    default: return nullptr;
  }
}

std::string YesNo(bool value) { return Localize(value ? "configYes" : "configNo"); }

double Pitch() { return CosmeticRange(0.85, 1.15); }

bool Controller() { return GameOptions().IsGamepad(); }

// Outlined in every language: the rows stand on a pale sheet.
void DrawRowText(double x, double y, std::string_view text, double scale, Color color, double alpha) {
  DrawTextOutline(x, y, text, color, alpha, scale, scale, 0);
}

}  // namespace

objConfigMenu* OpenConfigMenu(const Instance& opener) {
  objConfigMenu* found = nullptr;
  TheWorld().ForEach<objConfigMenu>([&](objConfigMenu& page) { found = &page; });
  if (found) return found;
  return Create<objConfigMenu>(0, 0, opener.depth - 1).Get();
}

void objConfigMenu::OnCreate() {
  if (const WorldControl* world = TheWorldControl()) depth = std::min(depth, world->depth - 1);
  currentVsync = GameOptions().vsync;
  startLanguage = GameOptions().language;
  optionSelected = kFirstRow;
  // Inside the player menu that menu's own button closes both; alone, the page brings one of its own.
  if (!InsidePlayerMenu()) {
    exitButton = CreateExitButton(*this, ExitButtonLeftX(), 60);
  }
}

void objConfigMenu::OnDestroy() {
  SaveGameConfig();
  // Closed during play, the settings keep the game's state too.
  const bool characterWritten = LocalPlayer() && SaveGameOptions() == SaveOutcome::Saved;
  // The rows never change the language, but a mod may have while the page was open. The content's names
  // are in the language they were built in: the game is saved, the content rebuilt in the new language
  // and the character read back from the save, so nothing of the game goes with the old names.
  if (GameOptions().language != startLanguage && !gameExit) ApplyLanguageChange(characterWritten);
}

void ApplyLanguageChange(bool characterWritten) {
  SelectLanguage(GameOptions().language);
  const bool playing = LocalPlayer() != nullptr;
  // The rebuild forgets what the game changed in the content; reading the character back brings it
  // back. That needs the character on disk as it stands now: read from an older save, the player would
  // lose what was gained since. A partner's file holds only its character, not the host's world.
  const bool kept =
      !playing || ((SaveGame() == SaveOutcome::Saved || characterWritten) && !TheGameEntry().doNotSave);
  if (!kept) {
    LogWarning("The content keeps its names until the title: the game could not be saved");
  } else {
    // What mods added goes with the old content: they run again from their Main, in the new language,
    // before the character is read back, so that their items are there to be read. What each kept for
    // the save stays with it, and in a game they hear the load as after a continue.
    ModControl* mods = TheModControl();
    const bool modded = mods && !TheGameEntry().isPure;
    if (modded) {
      const std::vector<std::pair<std::string, std::string>> modData = ModSaveEntries();
      mods->RecompileAtOnce();
      ApplyModSaveEntries(modData);
    } else {
      RebuildGameContent();
    }
    if (playing && !ReloadGame())
      LogWarning("The saved character could not be read back after the language changed");
    if (playing && modded) {
      ModEventFire("OnLoad", {});
      ModEventFire("OnLoadEnd", {});
    }
  }
  // The title's buttons label themselves again on their next frame.
  TheWorld().ForEach<objNewMainMenuButton>([](objNewMainMenuButton& button) { button.SetAlarm(0, 1); });
}

bool objConfigMenu::InSession() const { return !isNotConnect(); }
bool objConfigMenu::Host() const { return InSession() && isHost(); }

bool objConfigMenu::RebindOpen() const {
  const KindId rebind = FindKind("objRebindMenu");
  return rebind && TheWorld().Any(rebind);
}

bool objConfigMenu::RowTakesSlot(int row) const {
  switch (row) {
    case 1:
    case 2:
    case 6:
    case 7: return false;
    // The key bindings are a keyboard and pad matter: only desktops list them, once their screen exists.
    case kRebindRow: return OnDesktop() && FindKind("objRebindMenu");
    case 5:
      // Keyboard and mouse stay a choice on a desktop, so its row is always there.
      if (OnConsole()) return false;
      return OnDesktop() || GamepadConnected();
    case 9: return !OnConsole() && GameOptions().inputMethod != InputMethod::Touch;
    default: return row >= 0 && row < kRows;
  }
}

int objConfigMenu::RowsPerColumn() const {
  int taken = 0;
  for (int row = 0; row < kRows; ++row) taken += RowTakesSlot(row) ? 1 : 0;
  // Two columns always; a longer list makes them longer rather than running off the side.
  return std::max(kBaseRowsPerColumn, (taken + 1) / 2);
}

double objConfigMenu::RowSpacing() const {
  const double top = GuiHeight() / 122.0 + 135;
  const int perColumn = RowsPerColumn();
  // The last row keeps its whole rectangle on the screen.
  const double room = (GuiHeight() - 30 - top) / std::max(1, perColumn - 1);
  return std::min(kRowSpacing, room);
}

bool objConfigMenu::RowPlace(int row, Place& place) const {
  if (!RowTakesSlot(row)) return false;
  int slot = 0;
  for (int before = 0; before < row; ++before) slot += RowTakesSlot(before) ? 1 : 0;
  const int perColumn = RowsPerColumn();
  const int column = slot / perColumn;
  const int k = slot % perColumn;
  place.x = GuiWidth() / 2.0 - kColumnGap / 2 + kColumnGap * column;
  place.y = GuiHeight() / 122.0 + 135 + RowSpacing() * k;
  return true;
}

bool objConfigMenu::RowShowsName(int row) const {
  if (row == 0 || row == kForceLeaveRow || row == kExitRow) return false;
  if (row >= 19 && row <= 21) return InSession() && CurrentRoomName() == "rmGame";
  return kNameKeys[row] != nullptr && RowTakesSlot(row);
}

bool objConfigMenu::RowHasArrows(int row) const {
  if (row == kRebindRow) return false;
  if (row >= 19 && row <= 21) return RowShowsName(row) && Host();
  return RowShowsName(row);
}

std::string objConfigMenu::RowValue(int row) const {
  const Options& options = GameOptions();
  switch (row) {
    case 5:
      if (options.inputMethod == InputMethod::Touch) return "touch";
      if (OnDesktop() && options.inputMethod == InputMethod::KeyboardMouse) return Localize("configKeyboard");
      return Localize("configController");
    case 8:
      return options.toastNotifications == ToastMode::Yes  ? Localize("configYes")
             : options.toastNotifications == ToastMode::No ? Localize("configNo")
                                                           : Localize("configNewOnly");
    case 9:
      return options.glyphFormat == GlyphStyle::Xbox  ? "xbox"
             : options.glyphFormat == GlyphStyle::Ps4 ? "ps4"
                                                      : "switch";
    case 10:
      return options.showAoe == AoeMode::Yes  ? Localize("configYes")
             : options.showAoe == AoeMode::No ? Localize("configNo")
                                              : Localize("configOnlyBuilding");
    case 12: return YesNo(options.screenFlash);
    case 13: return YesNo(options.screenShake);
    case 14: return YesNo(options.xpPopups);
    case 15: return YesNo(options.floatAnimations);
    case 16: return YesNo(options.bouncyAnimations);
    case 17: return YesNo(options.cameraPan);
    case 18: return YesNo(options.weather);
    case 19:
    case 20:
    case 21: return RowShowsName(row) ? YesNo(*PermissionOf(row)) : "";
    case kForceLeaveRow: return Host() && CurrentRoomName() == "rmGame" ? Localize("configForceToLeave") : "";
    case kExitRow: return Localize("configExit");
    default: return "";
  }
}

void objConfigMenu::HandleArrow(int row, int direction) {
  if (row >= kFirstRow && row <= 18) {
    if (StepOption(GameOptions(), static_cast<Option>(row), direction, StepContext())) {
      if (Input* devices = WorldDevices()) Vibrate(*devices, 0, 0);
    }
    if (row == static_cast<int>(Option::ToastNotifications)) ClearToasts();
    Pop(row);
    SoundPlay(sndUiScroll, {.pitch = Pitch()});
  }
  if (Host()) {
    if (bool* permission = PermissionOf(row)) {
      *permission = !*permission;
      Pop(row);
      SoundPlay(sndUiScroll, {.pitch = Pitch()});
    }
    // Whatever changed, the partner hears the permissions again.
    if (objNetManager* manager = NetManager()) manager->syncRoomInfo();
  }
}

void objConfigMenu::Select(int row) {
  if (row == optionSelected) return;
  optionSelected = row;
  Pop(row);
  SoundPlay(sndDialogue, {.pitch = Pitch()});
}

void objConfigMenu::MoveSelection(int direction) {
  // Rows 3 to 24 in order; Up from the exit goes to the last option row, as the exit closes the list.
  if (direction < 0 && optionSelected == kExitRow) {
    Select(18);
    return;
  }
  int row = optionSelected;
  for (int tries = 0; tries < kRows; ++tries) {
    row += direction;
    if (row > kExitRow) row = kFirstRow;
    if (row < kFirstRow) row = kExitRow;
    if (RowTakesSlot(row)) break;
  }
  Select(row);
}

void objConfigMenu::Normalize() {
  Options& options = GameOptions();
  options.soundVolume = std::clamp(options.soundVolume, 0.0, 1.0);
  options.musicVolume = std::clamp(options.musicVolume, 0.0, 1.0);
  if (NormalizeInputMethod(options, StepContext())) {
    if (Input* devices = WorldDevices()) Vibrate(*devices, 0, 0);
  }
  // A changed vsync resets the display with it, except on Linux, whose display keeps vsync on.
  if (options.vsync != currentVsync && CurrentPlatform() != Platform::Linux) {
    if (Input* devices = WorldDevices()) devices->SetVsync(options.vsync);
    currentVsync = options.vsync;
  }
  AudioGroupSetGain(AudioGroup::Effects, options.soundVolume);
  AudioGroupSetGain(AudioGroup::Music, options.musicVolume);
}

void objConfigMenu::Activate(int row) {
  if (row == kRebindRow) {
    if (const KindId rebind = FindKind("objRebindMenu"); rebind && !RebindOpen()) {
      TheWorld().Create(rebind, 0, 0, depth - 1);
    }
    return;
  }
  if (row == kForceLeaveRow && Host()) {
    if (TheCommonDialogExits().forceToLeave) TheCommonDialogExits().forceToLeave();
    return;
  }
  if (row != kExitRow) return;
  if (InSession()) {
    gameExitWhenConfirm = true;
  } else {
    SetAlarm(kExitNextFrame, 1);
  }
}

void objConfigMenu::StartExit() {
  const CommonDialogExits& exits = TheCommonDialogExits();
  if (!exits.saveAndReturn) {
    LogWarning("The settings page cannot leave for the title: nothing is connected to save and leave");
    return;
  }
  Pop(optionSelected);
  SoundPlay(sndUiScroll, {.pitch = Pitch()});
  if (const KindId playerMenu = FindKind("objPlayerMenu")) {
    TheWorld().ForEach(playerMenu, [](Instance& menu) {
      if (auto* parent = dynamic_cast<parMenu*>(&menu)) parent->kill = true;
    });
  }
  kill = true;
  gameExit = true;
  exits.saveAndReturn(x, y, depth);
}

void objConfigMenu::OnAlarm(int index) {
  switch (index) {
    case kExitNextFrame:
    case kExitAfterLeave: StartExit(); break;
    case kLeaveRoom:
      if (TheCommonDialogExits().exitRoom) TheCommonDialogExits().exitRoom();
      SetAlarm(kExitAfterLeave, 10);
      break;
    default: break;
  }
}

void objConfigMenu::OnStep() {
  // The key bindings screen covers the page, its exit button included.
  if (objExitButton* button = exitButton.Get()) button->bNoDraw = RebindOpen();
  if (RebindOpen()) return;
  if (objExitButton* button = exitButton.Get(); button && button->pressed && !kill) {
    // The button counts as Menu: the page closes and the button fades out with it.
    button->pressed = false;
    button->kill = true;
    kill = true;
    SoundPlay(sndMenuClose);
  }
  Input* devices = WorldDevices();
  const bool pressed = devices && (devices->TouchPressed(0) || devices->TouchPressed(1));
  const Vec2 point = devices ? devices->TouchGui(devices->TouchPressed(0) ? 0 : 1) : Vec2{};
  const double cx = GuiWidth() / 2.0;
  const double h = GuiHeight();

  if (gameExitWhenConfirm) {
    if (pressed && point.y >= h / 2 + 29 && point.y <= h / 2 + 127) {
      if (point.x >= cx - 309 && point.x <= cx - 15) {
        gameExitWhenConfirm = false;
      } else if (point.x >= cx + 15 && point.x <= cx + 309) {
        gameExitWhenConfirm = false;
        if (isHost() && TheCommonDialogExits().forceToLeave) TheCommonDialogExits().forceToLeave();
        SetAlarm(kLeaveRoom, 10);
      }
    }
    return;
  }

  if (kill) {
    imageAlpha -= 0.1;
    if (imageAlpha <= 0) {
      DestroyInstance(*this);
      return;
    }
  } else {
    imageAlpha = std::min(1.0, imageAlpha + 0.08);
  }
  arrowAnim = Wave(0, 1, 2, 0, Clock().Milliseconds() / 1000);
  for (int row = 0; row < kRows; ++row) {
    if (optionAnim[row] < 100) optionAnim[row] += 1;
    optionScale[row] = ElasticEaseOutShortcut(0.5, 1, optionAnim[row], 60);
  }

  // Held directions repeat every 10 frames; the first held of Down, Up, Left, Right acts.
  if (moveInputCd > 0) {
    --moveInputCd;
  } else if (Controller() && InputCheckDown(LogicalInput::Down)) {
    MoveSelection(+1);
    moveInputCd = 10;
  } else if (Controller() && InputCheckDown(LogicalInput::Up)) {
    MoveSelection(-1);
    moveInputCd = 10;
  } else if (InputCheckDown(LogicalInput::Left) || InputCheckDown(LogicalInput::Right)) {
    if (RowHasArrows(optionSelected)) {
      HandleArrow(optionSelected, InputCheckDown(LogicalInput::Left) ? -1 : +1);
    }
    moveInputCd = 10;
  }

  // Pointer: a press on a row selects it, a press by an arrow steps it.
  int tappedRow = -1;
  if (pressed) {
    for (int row = 0; row < kRows; ++row) {
      Place place;
      if (!RowPlace(row, place)) continue;
      if (RowHasArrows(row)) {
        if (std::abs(point.x - (place.x + 180)) <= 25 && std::abs(point.y - place.y) <= 25)
          HandleArrow(row, +1);
        if (std::abs(point.x - place.x) <= 25 && std::abs(point.y - place.y) <= 25) HandleArrow(row, -1);
      }
      if (point.x < place.x - 200 || point.x > place.x + 200 || std::abs(point.y - place.y) > 25) continue;
      const bool selectable =
          RowShowsName(row) || row == kExitRow || (row == kForceLeaveRow && Host() && !RowValue(row).empty());
      if (!selectable) continue;
      Select(row);
      tappedRow = row;
    }
  }

  Normalize();

  // Commands: Interact on the selected row with a pad; a tap or click on the row itself otherwise.
  if (TheWorld().RoomChangePending()) return;
  int activated = -1;
  if (Controller()) {
    if (InteractPress() && moveInputCd == 0) activated = optionSelected;
  } else if (tappedRow >= 0) {
    activated = tappedRow;
  }
  if (activated == kExitRow || activated == kForceLeaveRow || activated == kRebindRow) Activate(activated);
}

void objConfigMenu::OnGui() {
  const double w = GuiWidth();
  const double h = GuiHeight();
  const double cx = w / 2;
  const double a = imageAlpha;
  DrawReset();
  SetColor(colors::kBlack);
  SetAlpha(a / 1.5);
  DrawRectangle(0, 0, w, h);
  SetColor(colors::kWhite);
  SetAlpha(1);
  if (gameExitWhenConfirm) {
    DrawSprite(sprNetExitGame, 0, cx, h / 2);
    DrawTextOutlineColor(cx, h / 2 - 60, Localize("uiCommonDialogNetTitle"), 1.6, 1.6, colors::kBlack,
                         colors::kWhite);
    DrawTextOutlineColor(cx - 162, h / 2 + 78, Localize("uiCancel"), 1.6, 1.6, colors::kBlack,
                         colors::kWhite);
    DrawTextOutlineColor(cx + 162, h / 2 + 78, Localize("uiOk"), 1.6, 1.6, colors::kBlack, colors::kWhite);
    DrawReset();
    return;
  }
  const bool console = OnConsole();
  const double top = console ? h / 122 - 1 : h / 122 + 83;
  // The parchment panel of the other menus, as tall as its rows, with the title on a wooden plate.
  double lastRowY = top;
  for (int row = 0; row < kRows; ++row) {
    if (Place place; RowPlace(row, place)) lastRowY = std::max(lastRowY, place.y);
  }
  const double halfWidth = 550 * a;
  const double bottom = std::min(h - 8, top + (lastRowY + 45 - top) * a);
  DrawBox(sprTextBox, kParchmentBox, cx - halfWidth, top, cx + halfWidth, bottom, a);
  // Inside the player menu its tab bar names the page, and a plate would stand over the tabs.
  if (!console && !InsidePlayerMenu()) {
    const double plateHalf = 150 * a;
    DrawBox(sprTextBox, kWoodenBox, cx - plateHalf, top - 30 * a, cx + plateHalf, top + 30 * a, a);
    DrawRowText(cx, top, Localize("uiConfig"), 1.5 * a, colors::kWhite, a);
  }
  for (int row = 0; row < kRows; ++row) {
    Place place;
    if (!RowPlace(row, place)) continue;
    const double x = place.x;
    const double y = place.y;
    if (row == optionSelected) {
      // The chosen row stands on a wooden plate, as a button of the kit.
      DrawBox(sprTextBox, kWoodenBox, x - 215, y - 24, x + 215, y + 24, 0.9 * a);
    }
    const double offset = row == kForceLeaveRow || row == kExitRow ? 75 : 0;
    const Color color = row == kExitRow                        ? Color{255, 160, 64}
                        : row == kForceLeaveRow                ? Color{0, 128, 0}
                        : row >= 19 && row <= 21 && isClient() ? Color{128, 128, 128}
                                                               : colors::kWhite;
    const double scale = optionScale[row];
    if (RowShowsName(row)) DrawRowText(x - 130 - offset, y, Localize(kNameKeys[row]), scale, color, a);
    if (row == 3 || row == 4 || row == 11) {
      const Options& options = GameOptions();
      const double fraction = row == 3   ? options.soundVolume
                              : row == 4 ? options.musicVolume
                                         : options.zoom / 100;
      const double f = std::clamp(fraction, 0.0, 1.0);
      // A sunken field of the kit, filled in leaf green as far as the value goes.
      DrawBox(sprTextBox, kFieldBox, x + 36, y - 13, x + 144, y + 13, a);
      SetAlpha(a);
      SetColor(kSliderFill);
      if (f > 0) DrawRectangle(x + 40, y - 8, x + 40 + 100 * f, y + 8);
      SetColor(kSliderShine);
      if (f > 0) DrawRectangle(x + 40, y - 8, x + 40 + 100 * f, y - 5);
      SetColor(colors::kWhite);
      SetAlpha(1);
    } else if (const std::string value = RowValue(row); !value.empty()) {
      DrawRowText(x + 100 - offset, y, value, scale, color, a);
    }
    if (RowHasArrows(row)) {
      DrawSpriteExt(sprSettingArrow, 0, x + 180 + 5 * arrowAnim, y, scale, scale, 0, colors::kWhite, a);
      DrawSpriteExt(sprSettingArrow, 0, x - 5 * arrowAnim, y, -scale, scale, 0, colors::kWhite, a);
    }
  }
  DrawReset();
}
