#include "frontend/main_menu.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string_view>

#include "assets/art/extras.h"
#include "assets/art/ui.h"
#include "assets/sound/effects.h"
#include "core/easing.h"
#include "core/game_options.h"
#include "core/game_state.h"
#include "core/localization.h"
#include "engine/audio/audio.h"
#include "engine/graphics/draw.h"
#include "engine/graphics/sprite.h"
#include "engine/graphics/text_outline.h"
#include "engine/input/input.h"
#include "engine/runtime/clock.h"
#include "engine/runtime/kind.h"
#include "engine/runtime/random.h"
#include "engine/runtime/room.h"
#include "engine/runtime/world.h"
#include "frontend/account_dialogs.h"
#include "frontend/age_rating.h"
#include "frontend/extras.h"
#include "frontend/mode_select.h"
#include "frontend/muti_create_room.h"
#include "frontend/muti_join_room.h"
#include "frontend/room_names.h"
#include "frontend/save_select.h"
#include "frontend/transition.h"
#include "input/glyphs.h"
#include "input/logical_input.h"
#include "mods/chat_console.h"
#include "mods/mods_screen.h"
#include "platform/account.h"
#include "platform/console_sdk.h"
#include "platform/display_area.h"
#include "platform/xbox_services.h"
#include "save/game_config.h"
#include "ui/box_draw.h"
#include "ui/common_dialog.h"
#include "ui/draw_state.h"
#include "ui/ui_input.h"
#include "world/world_control.h"

TILLWICK_KIND(objMainMenuControl, {});
TILLWICK_KIND(objNewMainMenuButton, {.depth = -1});
TILLWICK_KIND(ObjMainMenuFolder, {.parent = "objAnimEase", .depth = -2});
TILLWICK_KIND(objTitleMenuAnim, {.depth = 100});
TILLWICK_KIND(objTitleMenuAnimMuti, {.depth = 99});
TILLWICK_KIND(objMainMenuButton, {.depth = -1});

namespace {

constexpr std::string_view kSettingsScreen = "objMobileSettingMenuContrl";
constexpr std::string_view kCreditsRoom = "rmVelkinLogin2";

objMainMenuControl* Control() {
  return Cast<objMainMenuControl>(TheWorld().Nth(KindOf<objMainMenuControl>(), 0));
}

ObjMainMenuFolder* Folder() {
  return Cast<ObjMainMenuFolder>(TheWorld().Nth(KindOf<ObjMainMenuFolder>(), 0));
}

bool KindOpen(std::string_view name) {
  const KindId kind = FindKind(name);
  return kind && TheWorld().Any(kind);
}

// Opens a screen by its kind's name one depth step in front of the world controller; a screen that
// is not part of the game leaves the press without effect.
void OpenScreen(std::string_view name) {
  const KindId kind = FindKind(name);
  if (!kind) return;
  const WorldControl* world = TheWorldControl();
  TheWorld().Create(kind, 0, 0, world ? world->depth - 1 : -1);
}

// The screens in front of the menu that stop its buttons.
bool CoveringScreenOpen() {
  if (TheWorld().Any(KindOf<uiSaveSelect>()) || TheWorld().Any(KindOf<uiModeSelect>())) return true;
  if (CommonDialogOpen()) return true;
  for (std::string_view name :
       {"uiMutiCreateRoom", "uiMutiJoinRoom", "uiMutiSaveSelect", "uiMutiGameModeSelect",
        "objNetRoomNotFound", "objNetRoomFullDialog", "obj8AgePlusDialog", "objZeploLogoutDialog",
        "objSaveDataDelDialog", "objMobileSettingMenuContrl", "uiModding", "objExtras"}) {
    if (KindOpen(name)) return true;
  }
  return false;
}

bool SideScreenOpen() { return KindOpen(kSettingsScreen) || KindOpen("objExtras"); }

SpriteId RoleSprite(MainMenuRole role) {
  switch (role) {
    case MainMenuRole::Play: return sprMainMenuPlay;
    case MainMenuRole::Multiplayer: return sprMainMenuMutiPlay;
    case MainMenuRole::CreateRoom: return sprMainMenuCreateRoom;
    case MainMenuRole::JoinRoom: return sprMainMenuJoinRoom;
    case MainMenuRole::Back: return sprMainMenuBack;
    case MainMenuRole::Settings: return sprMainMenuOptions2;
    case MainMenuRole::Notice: return sprMainMenuNotice;
    case MainMenuRole::Community: return sprMainMenuCommunity2;
    case MainMenuRole::Credits: return sprMainMenuCredits2;
    case MainMenuRole::Extras: return sprMainMenuExtras;
  }
  return sprMainMenuPlay;
}

bool LanguageIs(std::string_view language) { return GameOptions().language == language; }

// Play and Co-op have their names painted in English on their second frame; in every other language
// they show the bare first frame with the name written on it.
bool PaintedName(MainMenuRole role) {
  return (role == MainMenuRole::Play || role == MainMenuRole::Multiplayer) && LanguageIs("english");
}

const char* RoleLabel(MainMenuRole role) {
  if (PaintedName(role)) return nullptr;
  switch (role) {
    case MainMenuRole::Play: return "uiPlayStart";
    case MainMenuRole::Multiplayer: return "uiMutiPlay";
    case MainMenuRole::CreateRoom: return "uiMutiCreateRoom";
    case MainMenuRole::JoinRoom: return "uiMutiJoinRoom";
    case MainMenuRole::Back: return "uiBack";
    case MainMenuRole::Settings: return "uiConfig";
    case MainMenuRole::Notice: return "uiNotice";
    case MainMenuRole::Community: return "uiCommunity";
    case MainMenuRole::Credits: return "uiCredits";
    case MainMenuRole::Extras: return "uiExtras";
    default: return nullptr;
  }
}

// The small buttons' lines under the folder.
int SmallLine(MainMenuRole role) {
  switch (role) {
    case MainMenuRole::Settings: return 1;
    case MainMenuRole::Notice: return 2;
    case MainMenuRole::Community: return 3;
    case MainMenuRole::Credits: return 4;
    default: return 0;
  }
}

bool SubMenuRole(MainMenuRole role) {
  return role == MainMenuRole::CreateRoom || role == MainMenuRole::JoinRoom || role == MainMenuRole::Back;
}

void PlaySelectSound() { SoundPlay(sndDialogue, {.pitch = CosmeticRange(0.85, 1.15)}); }
void PlayConfirmSound() { SoundPlay(sndUiSelectFinal, {.pitch = CosmeticRange(0.9, 1.1)}); }

Vec2 PointerInMenu() {
  const Vec2 p = TheUiInput().pointer;
  const double s = MainMenuScale();
  return {p.x / s, (p.y - MainMenuTop()) / s};
}

// The plain title scene and the co-op one over it.
void SetTitleAlpha(double plain, double coop) {
  TheWorld().ForEach<objTitleMenuAnim>([&](objTitleMenuAnim& scene) { scene.alpha = plain; });
  TheWorld().ForEach<objTitleMenuAnimMuti>([&](objTitleMenuAnimMuti& scene) { scene.alpha = coop; });
}

objNewMainMenuButton* MakeButton(MainMenuRole role, double x, double y, bool hidden) {
  objNewMainMenuButton* button = Create<objNewMainMenuButton>(x, y).Get();
  if (!button) return nullptr;
  button->role = role;
  button->hide = hidden;
  button->SetSprite(RoleSprite(role));
  button->imageSpeed = 0;
  return button;
}

}  // namespace

double MainMenuScale() {
  if (GuiHeight() <= 0 || GuiWidth() <= 0) return 4;
  return std::min(GuiHeight() / kMainMenuHeight, GuiWidth() / kMainMenuBaseWidth);
}
double MainMenuWidth() { return GuiWidth() / MainMenuScale(); }
double MainMenuTop() { return (GuiHeight() - kMainMenuHeight * MainMenuScale()) / 2; }
Vec2 MainMenuToGui(double x, double y) { return {x * MainMenuScale(), y * MainMenuScale() + MainMenuTop()}; }

// --- Controller ---------------------------------------------------------------------------------------

void objMainMenuControl::OnCreate() {
  // The first opening of a launch follows the first compile of the mods; every later one shuts them
  // down, builds the content afresh and compiles them again.
  if (!TheGameEntry().firstBootup) CommandRecompile();
  TheGameEntry().firstBootup = false;
  x = MainMenuWidth() / 2;
  y = kMainMenuHeight / 2;
  Lock(45);

  Create<objTitleMenuAnim>(0, 0);
  Create<objTitleMenuAnimMuti>(0, 0);
  // The large buttons at the left: Play and Co-op around the middle, the sub-menu's three dividing
  // the height into four equal gaps.
  const SpriteInfo& sprite = GetSprite(sprMainMenuPlay);
  const double w = sprite.width * 0.75;
  const double h = sprite.height * 0.75;
  const double H = kMainMenuHeight;
  // A phone's cut-outs keep the buttons' pictures: the large ones stand clear of the left one, the
  // folder and its buttons of the right one.
  const double bx = w / 2 + 20 + SafeInsetLeftGui() / MainMenuScale();
  const double folderX = MainMenuWidth() - 16 - SafeInsetRightGui() / MainMenuScale();
  MakeButton(MainMenuRole::Play, bx, H / 2 - h / 2 - 10, false);
  MakeButton(MainMenuRole::Multiplayer, bx, H / 2 + h / 2 + 10, false);
  // The extras sit under the two ways into a game, and leave with them for the co-op choice.
  MakeButton(MainMenuRole::Extras, bx, H / 2 + 3 * h / 2 + 24, false);
  MakeButton(MainMenuRole::CreateRoom, bx, (H - 3 * h) / 4 + h / 2 + 10, true);
  MakeButton(MainMenuRole::JoinRoom, bx, 2 * (H - 3 * h) / 4 + 3 * h / 2, true);
  MakeButton(MainMenuRole::Back, bx, 3 * (H - 3 * h) / 4 + 5 * h / 2 - 10, true);
  Create<ObjMainMenuFolder>(folderX, 10);
  for (const MainMenuRole role :
       {MainMenuRole::Settings, MainMenuRole::Notice, MainMenuRole::Community, MainMenuRole::Credits}) {
    MakeButton(role, folderX, 10, false);
  }
  // A desktop game is left from its title; phones and consoles have their own way out.
  const Platform platform = GameInput().platform;
  if (platform == Platform::Windows || platform == Platform::Linux || platform == Platform::MacOs) {
    if (objMainMenuButton* quit = Create<objMainMenuButton>(MainMenuWidth() - 44, H - 12).Get()) {
      quit->SetSprite(sprMainMenuCornerButtons);
      quit->imageIndex = 2;
      quit->imageSpeed = 0;
    }
    // The mods are a desktop matter too: their folder lives beside the saves.
    if (objMainMenuButton* mods = Create<objMainMenuButton>(MainMenuWidth() - 44, H - 28).Get()) {
      mods->SetSprite(sprMainMenuCornerButtons);
      mods->imageIndex = 3;
      mods->imageSpeed = 0;
    }
  }
  // Where the publisher account is signed in: the account button, the watch that follows a sign-out
  // back to the login, and the age rating at the foot of the screen.
  if (AccountSignInRequired()) {
    Create<objZeploUserCenterControl>(0, 0);
    Create<objRellamUserBtn>(0, 0);
    Create<obj8AgePlusBtn>(0, 0);
  }
}

void objMainMenuControl::OnStep() {
  moveInputCd = std::max(0.0, moveInputCd - 1);
  anim = std::min(100.0, anim + 1);
  scale = EaseBetweenValues(0, 0.3, anim, 120, Ease::ElasticOut);
  imageAlpha = std::min(1.0, imageAlpha + 0.1);
  if (noDrawLogo) {
    yOff = Approach(yOff, 200, 10);
  } else {
    yOff = EaseBetweenValues(100, 0, anim, 100, Ease::ElasticOut);
  }
  displayAlpha = Approach(displayAlpha, KindOpen("uiModding") ? 0 : 1, 0.1);
  // The Xbox One's profile switch: X held for a second lets the user go.
  if (GameInput().platform == Platform::XboxOne) {
    // The pad in hand counts whatever the input method, as the console's own buttons do.
    const Input* devices = WorldDevices();
    const bool held = InputCheckDown(LogicalInput::X) ||
                      (devices && devices->PadDown(GameInput().gamepadIndex, pad::kFace3));
    profileSwitchHeld = held ? profileSwitchHeld + 1 : 0;
    if (profileSwitchHeld == 60) XboxOneProfileSwitch();
  }
  if (TheUiInput().pointerPressed) {
    tapped = true;
    const Vec2 p = PointerInMenu();
    tapX = p.x;
    tapY = p.y;
  }
  if (TheWorld().Any(KindOf<uiModeSelect>())) return;
  for (std::string_view name : {"uiMutiCreateRoom", "uiMutiJoinRoom", "uiMutiGameModeSelect"}) {
    if (KindOpen(name)) return;
  }
  PadNavigation();
}

bool objMainMenuControl::CornerButtonsShown() const {
  return bDrawLog && !KindOpen("uiModding") && !CoveringScreenOpen();
}

void objMainMenuControl::PadNavigation() {
  const InputMethod method = GameOptions().inputMethod;
  if (method != InputMethod::Gamepad1 && method != InputMethod::Gamepad2 && method != InputMethod::Gamepad3)
    return;
  if (SideScreenOpen() || TheWorld().Any(KindOf<uiSaveSelect>()) || KindOpen("uiMutiSaveSelect")) return;
  // Only the buttons on show take part: a hidden or folded-away button is out of reach of the pad as
  // it is of the pointer.
  std::vector<objNewMainMenuButton*> usable;
  for (const auto& ref : buttons) {
    if (objNewMainMenuButton* button = ref.Get(); button && !button->hide && button->alpha >= 0.5)
      usable.push_back(button);
  }
  // After them the corner buttons, top to bottom, which the pointer reaches on the desktops.
  std::vector<objMainMenuButton*> corners;
  if (CornerButtonsShown()) {
    TheWorld().ForEach<objMainMenuButton>([&](objMainMenuButton& corner) { corners.push_back(&corner); });
    std::sort(corners.begin(), corners.end(),
              [](const objMainMenuButton* a, const objMainMenuButton* b) { return a->y < b->y; });
  }
  // A corner button chosen before a screen covered them stays chosen until they show again.
  if (cornerSelected.Get() && !CornerButtonsShown()) return;
  if (usable.empty()) return;
  const int buttonCount = static_cast<int>(usable.size());
  const int count = buttonCount + static_cast<int>(corners.size());
  int current = -1;
  if (objMainMenuButton* corner = cornerSelected.Get()) {
    const auto at = std::find(corners.begin(), corners.end(), corner);
    if (at != corners.end()) current = buttonCount + static_cast<int>(at - corners.begin());
  } else {
    const auto at = std::find(usable.begin(), usable.end(), itemSelected.Get());
    if (at != usable.end()) current = static_cast<int>(at - usable.begin());
  }
  if (current < 0) {
    cornerSelected.Reset();
    itemSelected = Ref<objNewMainMenuButton>(*usable.front());
    current = 0;
  }
  const UiInput& input = TheUiInput();
  auto select = [&](int index) {
    moveInputCd = 15;
    PlaySelectSound();
    if (index >= buttonCount) {
      itemSelected.Reset();
      cornerSelected = Ref<objMainMenuButton>(*corners[index - buttonCount]);
      return;
    }
    cornerSelected.Reset();
    objNewMainMenuButton* chosen = usable[index];
    itemSelected = Ref<objNewMainMenuButton>(*chosen);
    buttonSelected = index;
    chosen->flash = 20;
    chosen->anim = 0;
    // The folder has no place in the walk; reaching a button under it unfolds it, so that the pad
    // finds Community and Credits too.
    if (ObjMainMenuFolder* folder = Folder(); folder && !chosen->Large() && !folder->open) folder->Toggle();
  };
  if (moveInputCd <= 0) {
    if (input.down) {
      select((current + 1) % count);
    } else if (input.up) {
      select((current + count - 1) % count);
    } else if ((input.left || input.right) && buttonCount >= 2 && current >= buttonCount - 2 &&
               current < buttonCount) {
      select(current == buttonCount - 1 ? buttonCount - 2 : buttonCount - 1);
    }
  }
  if (input.interactPressed && moveInputCd <= 0) {
    moveInputCd = 15;
    tapped = false;
    if (objMainMenuButton* corner = cornerSelected.Get()) {
      PlayConfirmSound();
      corner->Run();
    } else if (objNewMainMenuButton* chosen = itemSelected.Get()) {
      chosen->flash = 20;
      TheWorld().RunUserEvent(*chosen, 0);
      PlayConfirmSound();
    }
  }
}

void objMainMenuControl::OnGui() {
  if (!bDrawLog) return;
  const double s = MainMenuScale();
  const double frame = LanguageIs("chinese") ? 1 : LanguageIs("japanese") ? 2 : 0;
  // The logo springs to its full size as `scale` reaches 0.3; it spans a third of the screen then.
  const double k = 1.25 * scale / 0.3 * s * 0.56;
  DrawSpriteExt(sprTillwickLogo, frame, GuiWidth() / 2.0, (36 - yOff) * s + MainMenuTop(), k, k, 0,
                colors::kWhite, imageAlpha * displayAlpha);
  if (GameInput().platform == Platform::XboxOne) DrawXboxProfile();
}

// The Xbox One's signed-in user at the lower left, and how to change profile at the lower right.
void objMainMenuControl::DrawXboxProfile() const {
  const bool western = IsFontWestern();
  auto text = [&](double x, double y, std::string line, HAlign align) {
    if (western) {
      for (char& c : line) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    SetFont(western ? Fonts().font : GetMainFont());
    SetHAlign(align);
    SetVAlign(VAlign::Bottom);
    if (western) {
      SetAlpha(imageAlpha * displayAlpha);
      DrawTextTransformed(x, y, line, 0.75, 0.75, 0);
    } else {
      DrawTextOutline(x, y, line, colors::kWhite, imageAlpha * displayAlpha, 1, 1, 0);
    }
    return TextWidth(line) * (western ? 0.75 : 1);
  };
  // Above the account button and the notice line that share the foot of the screen. The user stands over
  // the way to change profile: the lower left belongs to the Extras button.
  const double bottom = GuiHeight() - 100.0;
  text(GuiWidth() - 16.0, bottom - 40, ConsoleUserName(TheXbox().xboxOneUserId), HAlign::Right);
  const double width = text(GuiWidth() - 16.0, bottom, Localize("xbox_changeprofile"), HAlign::Right);
  if (const int glyph = GlyphFind(LogicalInput::X); glyph >= 0) {
    DrawSpriteExt(Glyph(), glyph, GuiWidth() - 44.0 - width, bottom - 13, 2.5, 2.5, 0, colors::kWhite,
                  imageAlpha * displayAlpha);
  }
  DrawReset();
}

// --- Buttons ------------------------------------------------------------------------------------------

bool objNewMainMenuButton::Large() const { return SmallLine(role) == 0; }

bool objNewMainMenuButton::Selected() const {
  const objMainMenuControl* control = Control();
  return control && control->itemSelected.Get() == this;
}

void objNewMainMenuButton::OnCreate() {
  SetAlarm(0, 1);
  SetTitleAlpha(1, 0);
}

void objNewMainMenuButton::OnAlarm(int index) {
  if (index != 0) return;
  objMainMenuControl* control = Control();
  if (control) {
    const bool known = std::any_of(control->buttons.begin(), control->buttons.end(),
                                   [&](const Ref<objNewMainMenuButton>& ref) { return ref.Get() == this; });
    if (!known) control->buttons.push_back(Ref<objNewMainMenuButton>(*this));
  }
  // The first frame of Play and Co-op is their art without the painted name.
  const bool bare = (role == MainMenuRole::Play || role == MainMenuRole::Multiplayer) && !PaintedName(role);
  imageIndex = bare ? 0 : 1;
  if (role == MainMenuRole::Extras) {
    collX = 45;
    collY = 13;
    // The badge: extras unlocked among the first eight since the extras were last opened.
    if (ExtrasUnlockedAmong(ExtrasFeatTotal(), 8) > TheGameConfig().extrasUnlocked) attention = true;
  } else if (Large()) {
    collX = 48;
    collY = 15;
  } else {
    collX = 14;
    collY = 9;
  }
  if (const char* key = RoleLabel(role)) text = Localize(key);
  if (role == MainMenuRole::Play && !labelled && control)
    control->itemSelected = Ref<objNewMainMenuButton>(*this);
  labelled = true;
}

bool objNewMainMenuButton::Inside(double mx, double my) const {
  const double cx = Large() ? x - xOff : x;
  const double cy = Large() ? y : y - yOff;
  return std::abs(mx - cx) <= collX && std::abs(my - cy) <= collY;
}

void objNewMainMenuButton::OnStep() {
  // The small buttons follow the folder.
  if (!Large()) {
    if (const ObjMainMenuFolder* folder = Folder()) {
      x = folder->x;
      y = folder->y + SmallLine(role) * 24 - 4;
      alpha = 1;
      if (role == MainMenuRole::Community || role == MainMenuRole::Credits) {
        y = y - 48 * folder->fade;
        alpha = std::max(0.0, 1 - 1.5 * folder->fade);
      }
    }
  }
  if (alpha < 0.5) return;
  flash = std::max(0.0, flash - 1);
  const bool out = hide;
  xOff = out ? Approach(xOff, 200, 6) : Approach(xOff, 0, 8);
  if (!Large()) yOff = out ? Approach(yOff, 100, 6) : Approach(yOff, 0, 8);
  if (xOff <= 25) {
    anim = std::min(100.0, anim + 1);
    scale = EaseBetweenValues(0.75, 1, anim, 60, Ease::ElasticOut);
  }
  cursorAnim += 1;
  if (CoveringScreenOpen()) return;
  objMainMenuControl* control = Control();
  if (!control || hide) return;

  const UiInput& input = TheUiInput();
  const Vec2 p = PointerInMenu();
  const bool keyboard = GameOptions().inputMethod == InputMethod::KeyboardMouse;
  const bool inPlace = Large() ? xOff <= 0 : (xOff <= 0 && yOff <= 0);
  const bool side = SideScreenOpen();
  if (keyboard && !Selected() && !control->Locked() && !side && inPlace && Inside(p.x, p.y)) {
    control->itemSelected = Ref<objNewMainMenuButton>(*this);
    anim = 0;
    flash = 20;
    PlaySelectSound();
    control->Lock(5);
  }
  if (input.pointerPressed && !control->Locked() && !side && xOff <= 0 && Inside(p.x, p.y)) {
    control->itemSelected = Ref<objNewMainMenuButton>(*this);
    anim = 0;
    flash = 20;
    PlaySelectSound();
    TheWorld().RunUserEvent(*this, 0);
    control->Lock(15);
    PlayConfirmSound();
    return;
  }
  if (!Selected()) return;
  if (keyboard && input.interactPressed && !control->Locked()) {
    flash = 20;
    anim = 0;
    TheWorld().RunUserEvent(*this, 0);
    control->Lock(15);
    PlayConfirmSound();
  }
  if (keyboard && !Inside(p.x, p.y) && Selected()) control->itemSelected.Reset();
}

void objNewMainMenuButton::OnUserEvent(int number) {
  if (number == 0) Activate();
}

void objNewMainMenuButton::Activate() {
  attention = false;
  if (alpha < 0.5 || TransitionRunning()) return;
  const WorldControl* world = TheWorldControl();
  const double front = world ? world->depth - 1 : -1;
  switch (role) {
    case MainMenuRole::Play: Create<uiSaveSelect>(0, 0, front); break;
    case MainMenuRole::Multiplayer:
      ChangeToMutiMenu(true);
      // The co-op choice stands before the scene of two islanders.
      SetTitleAlpha(0, 1);
      break;
    case MainMenuRole::CreateRoom:
      OpenScreen("uiMutiCreateRoom");
      if (FindKind("uiMutiCreateRoom")) ChangeToCreateOrJoinRoom(true);
      break;
    case MainMenuRole::JoinRoom:
      OpenScreen("uiMutiJoinRoom");
      if (FindKind("uiMutiJoinRoom")) ChangeToCreateOrJoinRoom(true);
      break;
    case MainMenuRole::Back:
      ChangeToMutiMenu(false);
      SetTitleAlpha(1, 0);
      break;
    case MainMenuRole::Settings:
      if (!KindOpen(kSettingsScreen)) OpenScreen(kSettingsScreen);
      break;
    // The publisher platform's pages, through the account kit; an edition without their addresses
    // opens nothing.
    case MainMenuRole::Notice: openRellamBillboard(); break;
    case MainMenuRole::Community: openRellamMoment(); break;
    case MainMenuRole::Credits:
      if (TheRooms().Find(kCreditsRoom) >= 0) TransitionThroughLoading(kCreditsRoom);
      break;
    case MainMenuRole::Extras:
      if (!TheWorld().Any(KindOf<objExtras>())) Create<objExtras>(GuiWidth() / 2.0, GuiHeight() / 2.0, front);
      break;
  }
}

void objNewMainMenuButton::OnGui() {
  if (alpha <= 0) return;
  const double s = MainMenuScale();
  const bool large = Large();
  const double size = role == MainMenuRole::Extras ? 0.9 : large ? 1 : 0.75;
  const double dx = large ? x - xOff : x;
  const double dy = large ? y : y - yOff;
  const Vec2 at = MainMenuToGui(dx, dy);
  const double gx = at.x;
  const double gy = at.y;
  const double k = scale * size * s;
  const double frame = std::min<double>(imageIndex, GetSprite(Sprite()).FrameCount() - 1);
  DrawSpriteExt(Sprite(), frame, gx, gy, k, k, 0, colors::kWhite, alpha);
  if (flash > 0) {
    SetFlatColor(colors::kWhite);
    DrawSpriteExt(Sprite(), frame, gx, gy, k, k, 0, colors::kWhite, alpha * flash / 30);
    SetFlatColor(std::nullopt);
  }
  if (attention) {
    const double pulse = Wave(0, 1, 1, 0, Clock().Milliseconds() / 1000);
    const Color badge = MergeColor(Color{0, 255, 255}, Color{255, 255, 0}, pulse);
    SetFlatColor(badge);
    DrawSpriteExt(Sprite(), frame, gx, gy, k, k, 0, colors::kWhite, pulse / 2);
    SetFlatColor(std::nullopt);
    DrawTextOutline(gx - GetSprite(Sprite()).width / 2.0 * s, gy - 3 * s, "!", badge, 1,
                    (0.75 + pulse) * s / 2, (0.75 + pulse) * s / 2,
                    Wave(-10, 10, 1, 0, Clock().Milliseconds() / 1000));
  }
  if (labelled && !text.empty()) {
    double textScale = large ? scale / 1.5 : scale * 0.4;
    if (LanguageIs("russian") || LanguageIs("german")) textScale -= 0.2;
    if (LanguageIs("french")) textScale -= 0.1;
    SetFont(GetMainFont());
    if (large) {
      // Every large label is written as large as the names painted on Play and Co-op, so that the
      // co-op screen's Host, Join and Close read like the title's buttons.
      const bool titleButton =
          role == MainMenuRole::Extras || role == MainMenuRole::Play || role == MainMenuRole::Multiplayer;
      const double t = textScale * s / 4 * 3.2;
      DrawTextOutline(gx + (titleButton ? 8 : 5) * s, gy - 1 * s, text, colors::kWhite, alpha, t, t, 0);
    } else {
      // The small labels at 0.7 of the large ones, big enough to read under the 18-pixel icons.
      const double t = textScale * 0.7 * s / 4 * 3.2;
      DrawTextOutline(gx, gy + 11 * s, text, colors::kWhite, alpha, t, t, 0);
    }
    DrawReset();
  }
  const objMainMenuControl* control = Control();
  const bool touch = GameOptions().inputMethod == InputMethod::Touch;
  // A screen over the title hides the box, which would show through its backdrop.
  if (Selected() && !touch && control && !hide && !CoveringScreenOpen()) {
    const double pulse = Wave(1, 1.1, 0.6, 0, Clock().Milliseconds() / 1000);
    DrawBox(sprCursorBig, 1, gx - collX * pulse * s * size, gy - collY * pulse * s * size,
            gx + collX * pulse * s * size, gy + collY * pulse * s * size, 1);
  }
}

// --- Corner buttons --------------------------------------------------------------------------------

bool objMainMenuButton::Inside(Vec2 p) const {
  return std::abs(p.x - x) <= 32 && std::abs(p.y - y) <= 16 / 2.0 + 2;
}

void objMainMenuButton::Run() {
  if (TransitionRunning()) return;
  switch (static_cast<int>(imageIndex)) {
    case 0:
      if (!KindOpen(kSettingsScreen)) OpenScreen(kSettingsScreen);
      break;
    case 1:
      if (TheRooms().Find(kCreditsRoom) >= 0) TransitionThroughLoading(kCreditsRoom);
      break;
    case 3: ModsScreenOpen(); break;
    default:
      if (Input* devices = WorldDevices()) devices->Push(InputEvent::Close());
      break;
  }
}

void objMainMenuButton::OnStep() {
  grow = Approach(grow, selected ? 0.1 : 0, 0.01);
  const objMainMenuControl* control = Control();
  if (!control || KindOpen(kSettingsScreen) || CoveringScreenOpen() || control->bDrawLog == false) {
    selected = false;
    return;
  }
  const UiInput& input = TheUiInput();
  const Vec2 p = PointerInMenu();
  const bool inside = Inside(p);
  if (GameOptions().IsGamepad()) {
    // The pad's walk selects; the mouse of a desktop still runs what it presses.
    if (control->cornerSelected.Get() == this && !selected)
      SoundPlay(sndDialogue, {.pitch = CosmeticRange(0.9, 1.1)});
    selected = control->cornerSelected.Get() == this;
    if (inside && input.pointerPressed) Run();
    return;
  }
  if (GameOptions().inputMethod == InputMethod::Touch) {
    if (input.pointerPressed && inside) {
      if (selected) {
        Run();
      } else {
        selected = true;
      }
    } else if (input.pointerPressed) {
      selected = false;
    }
    return;
  }
  if (inside && !selected) SoundPlay(sndDialogue, {.pitch = CosmeticRange(0.9, 1.1)});
  selected = inside;
  if (selected && input.pointerPressed) Run();
}

void objMainMenuButton::OnGui() {
  const objMainMenuControl* control = Control();
  if (!control || !control->bDrawLog || KindOpen("uiModding")) return;
  const double s = MainMenuScale();
  const Vec2 at = MainMenuToGui(x, y);
  const double k = (1 + grow) * s * 0.75;
  static const char* kLabels[] = {"uiConfig", "uiCredits", "uiExit", "uiModding"};
  const int frame = std::clamp(static_cast<int>(imageIndex), 0, 3);
  DrawSpriteExt(sprMainMenuCornerButtons, frame, at.x - 16 * s * 0.75, at.y, k, k, 0, colors::kWhite, 1);
  SetFont(GetMainFont());
  SetHAlign(HAlign::Left);
  DrawTextOutline(at.x - 4 * s * 0.75, at.y, Localize(kLabels[frame]), colors::kWhite, 1,
                  (1 + grow) * s / 4 * 1.4, (1 + grow) * s / 4 * 1.4, 0);
  DrawReset();
  if (selected && GameOptions().inputMethod != InputMethod::Touch) {
    const double pulse = Wave(1.2, 1.4, 1, 0, Clock().Milliseconds() / 1000);
    DrawBox(sprCursorBig, 1, at.x - 32 * pulse * s * 0.6, at.y - 16 * pulse * s * 0.4,
            at.x + 32 * pulse * s * 0.6, at.y + 16 * pulse * s * 0.4, 1);
  }
}

// --- Folder -------------------------------------------------------------------------------------------

void ObjMainMenuFolder::OnCreate() {
  SetSprite(sprFoldSettingBtn);
  imageIndex = 1;
  imageSpeed = 0;
  homeY = y;
  StartAnimEase("mainMenuSettingFold", 0, 1, 50, Ease::ElasticOut);
}

void ObjMainMenuFolder::OnStep() {
  objAnimEase::OnStep();
  fade = GetAnimEase("mainMenuSettingFold", open ? 0 : 1);
  y = hide ? Approach(y, -200, 8) : Approach(y, homeY, 8);
  const objMainMenuControl* control = Control();
  if (hide || !control || control->Locked() || CoveringScreenOpen()) return;
  const UiInput& input = TheUiInput();
  const Vec2 p = PointerInMenu();
  if (input.pointerPressed && std::abs(p.x - x) <= 10 && std::abs(p.y - y) <= 7) {
    PlaySelectSound();
    Toggle();
  }
}

void ObjMainMenuFolder::Toggle() {
  open = !open;
  imageIndex = open ? 0 : 1;
  StartAnimEase("mainMenuSettingFold", fade, open ? 0 : 1, 50, Ease::ElasticOut);
}

void ObjMainMenuFolder::OnGui() {
  const double s = MainMenuScale();
  const Vec2 at = MainMenuToGui(x, y);
  DrawSpriteExt(sprFoldSettingBtn, imageIndex, at.x, at.y, s * 0.75, s * 0.75, 0, colors::kWhite, 1);
}

// --- Title scene --------------------------------------------------------------------------------------

void objTitleMenuAnim::OnGui() {
  const SpriteInfo& scene = GetSprite(sprTitleMenuAnim);
  // The scene covers the whole screen, centred; a screen of another shape loses a little at its edges.
  const double k = std::max(GuiHeight() / static_cast<double>(scene.height),
                            GuiWidth() / static_cast<double>(scene.width));
  const double left = (GuiWidth() - scene.width * k) / 2;
  const double top = (GuiHeight() - scene.height * k) / 2;
  const double frame = std::fmod(Clock().Milliseconds() / 1000 * scene.framesPerSecond, scene.FrameCount());
  DrawSpriteExt(sprTitleMenuAnim, frame, left, top, k, k, 0, colors::kWhite, alpha);
}

void objTitleMenuAnimMuti::OnCreate() {
  // The co-op scene keeps its shape on a screen wider than 16:9, as the title's buttons do.
  xscale = yscale = 1;
}

void objTitleMenuAnimMuti::OnGui() {
  if (alpha <= 0) return;
  const SpriteInfo& scene = GetSprite(sprTitleMenuAnimMuti);
  const double k = std::max(GuiHeight() / static_cast<double>(scene.height),
                            GuiWidth() / static_cast<double>(scene.width));
  const double left = (GuiWidth() - scene.width * k * xscale) / 2;
  const double top = (GuiHeight() - scene.height * k * yscale) / 2;
  const double frame = std::fmod(Clock().Milliseconds() / 1000 * scene.framesPerSecond, scene.FrameCount());
  DrawSpriteExt(sprTitleMenuAnimMuti, frame, left, top, k * xscale, k * yscale, 0, colors::kWhite, alpha);
}

// --- Sub-menu switches ------------------------------------------------------------------------------

void ChangeToMutiMenu(bool show) {
  TheWorld().ForEach<objNewMainMenuButton>(
      [&](objNewMainMenuButton& button) { button.hide = SubMenuRole(button.role) ? !show : show; });
  if (objMainMenuControl* control = Control()) {
    control->itemSelected.Reset();
    control->cornerSelected.Reset();
    control->bDrawLog = !show;
  }
  for (std::string_view name : {"objZeploUserCenterControl", "obj8AgePlusBtn"}) {
    if (const KindId kind = FindKind(name)) {
      TheWorld().ForEach(kind, [&](Instance& instance) { instance.visible = !show; });
    }
  }
  if (ObjMainMenuFolder* folder = Folder()) folder->hide = show;
}

void ChangeToCreateOrJoinRoom(bool open) {
  TheWorld().ForEach<objNewMainMenuButton>([&](objNewMainMenuButton& button) {
    if (SubMenuRole(button.role)) button.hide = open;
  });
  if (objMainMenuControl* control = Control()) {
    control->itemSelected.Reset();
    control->noDrawLogo = open;
  }
  SetTitleAlpha(open ? 0 : 1, open ? 0 : 1);
  TheWorld().ForEach<uiMutiCreateRoom>([&](uiMutiCreateRoom& screen) { screen.bDrawBG = open; });
  TheWorld().ForEach<uiMutiJoinRoom>([&](uiMutiJoinRoom& screen) { screen.bDrawBG = open; });
}

void MainMenuModdingClosed() {
  const objMainMenuControl* control = Control();
  // The sub-menu is on show when the logo is not.
  const bool subMenu = control && !control->bDrawLog;
  TheWorld().ForEach<objNewMainMenuButton>(
      [&](objNewMainMenuButton& button) { button.hide = SubMenuRole(button.role) ? !subMenu : subMenu; });
}
