/*
 * Runs the sliding side panel as one instance that takes touches in its step, changes state on
 * alarms and draws itself in its GUI event. Each step either feeds the chat line, follows a scroll
 * drag, or moves the slide and tests taps, in that order of precedence. Drawing is more than
 * output: it measures the tab contents for the scroll limits and stores the chat field and send
 * button rectangles that the next step tests taps against. The free functions let other code add
 * log lines, show, hide or close the panel and ask about its state, and they do nothing or answer
 * false for a panel that does not exist.
 */
#include "menus/info_panel.h"

#include <algorithm>
#include <cmath>

#include "assets/art/ui.h"
#include "assets/sound/effects.h"
#include "content/content_registry.h"
#include "content/item.h"
#include "core/localization.h"
#include "crafting/pinned_recipe.h"
#include "engine/audio/audio.h"
#include "engine/graphics/draw.h"
#include "engine/graphics/sprite.h"
#include "engine/graphics/text_outline.h"
#include "engine/input/input.h"
#include "engine/runtime/clock.h"
#include "engine/runtime/random.h"
#include "engine/runtime/room.h"
#include "engine/runtime/world.h"
#include "frontend/menu_state.h"
#include "input/touch_routing.h"
#include "input/virtual_keyboard.h"
#include "menus/objMobileGameOptionBtnContrl.h"
#include "net/session/objNetManager.h"
#include "net/session/roles.h"
#include "net/session/shared_chest.h"
#include "platform/display_area.h"
#include "player/objClientPlayer.h"
#include "player/objPlayer.h"
#include "ui/common_dialog.h"
#include "ui/draw_state.h"
#include "ui/number_text.h"
#include "ui/screen_buttons.h"
#include "world/world_control.h"

// Being persistent, the panel outlives a room change, so OnStep has to destroy it itself when the
// front end is back.
TILLWICK_KIND(objNewInfoPanel, {.depth = -1, .persistent = true});

namespace {

// Toggle() in the header sets alarm 1 by its number, so kSlide must keep that value.
enum Alarm { kEndTyping = 0, kSlide = 1, kKeyboardWait = 2 };

constexpr Color kGrey = Color{128, 128, 128};
constexpr double kMemberBarHeight = 36;
constexpr double kChatBarHeight = 45;
constexpr double kSendWidth = 90;
constexpr double kSendHeight = 40;
// The handle's picture.
constexpr double kHandleW = 24;
constexpr double kHandleH = 32;
// The HUD's chest button, as shared_chest.cpp places it.
constexpr double kChestButtonX = 784;
constexpr double kChestButtonY = 110;

void PlayPitched(SoundId sound) { SoundPlay(sound, {.pitch = CosmeticRange(0.9, 1.1)}); }

// Can be null; callers test the result before they use it.
Input* Devices() { return WorldDevices(); }

// This text doubles as the mark for "nothing typed": ShowKeyboard and Send compare the field with
// it. Its translation has to fit in kMaxShown characters, because drawing cuts the field to that
// length and a cut placeholder would no longer compare equal.
std::string Placeholder() { return Localize("uiInfoPanelSendMsgDefaultText"); }

// The rooms where the panel rests: the menus, the loading rooms, the sign-in, and the studio logo and
// roll of the credits.
bool RestingRoom() {
  const std::string_view room = CurrentRoomName();
  for (const std::string_view name : {"rmLoading", "rmZOZavClientLoading", "rmMainMenu", "rmZeploLogin",
                                      "rmVelkinLogin2", "rmCredits", "rmInputSelect", "rmModCompile"}) {
    if (room == name) return true;
  }
  return false;
}

// Without an option bar the answer is false, so the panel keeps working.
bool BuyLandMode() {
  const objMobileGameOptionBtnContrl* bar = TheGameOptionBar();
  return bar && bar->bStartBuyLandMode;
}

// All four edges count as inside, so a point on the border of two tabs lies in both and the first
// one tested wins.
bool Inside(Vec2 p, double x1, double y1, double x2, double y2) {
  return p.x >= x1 && p.x <= x2 && p.y >= y1 && p.y <= y2;
}

// Cuts a text to `count` characters of UTF-8, never inside one.
std::string CutCharacters(const std::string& text, std::size_t count) {
  // Bytes of the form 10xxxxxx continue a character and are not counted. The cut falls on the
  // first byte of the character after the last one kept: "héllo" cut to 2 stops at byte 3, the
  // first "l", and gives "hé".
  std::size_t seen = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if ((byte & 0xC0) != 0x80) {
      if (seen == count) return text.substr(0, i);
      ++seen;
    }
  }
  return text;
}

std::size_t CharacterCount(const std::string& text) {
  return static_cast<std::size_t>(std::count_if(
      text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// Line ends and backspaces, also as the two characters some keyboards type for them, are no text.
std::string CleanTyped(std::string text) {
  for (const std::string_view escaped : {"\\n", "\\r", "\\b"}) {
    // The search starts over after each cut because the joined ends can form the same pair again:
    // a backslash, a backslash, "n", "n" loses its middle two and leaves one more pair to remove.
    for (std::size_t at = text.find(escaped); at != std::string::npos; at = text.find(escaped))
      text.erase(at, escaped.size());
  }
  std::erase_if(text, [](char c) { return c == '\n' || c == '\r' || c == '\b'; });
  return text;
}

// Steps back over continuation bytes to the character's first byte, so a backspace removes "é"
// whole and leaves valid UTF-8. An empty text stays as it is.
void DropLastCharacter(std::string& text) {
  if (text.empty()) return;
  std::size_t at = text.size() - 1;
  while (at > 0 && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) --at;
  text.erase(at);
}

void DrawOutlined(double x, double y, const std::string& text, Color colour, double scale = 1) {
  DrawTextOutline(x, y, text, colour, 1, scale, scale, 0);
}

// Initialising this constant is what registers the test; the comma operator then yields true, and
// the value itself carries nothing.
const bool kChatEntryTestRegistered = (SetChatEntryTest(&InfoPanelTyping), true);

}  // namespace

// Eight characters stay whole, while nine or more become eight and "...", so a result has at most
// eleven. PartnerChatLine counts on that limit.
std::string TeamDisplayName(const std::string& name) {
  return CharacterCount(name) > 8 ? CutCharacters(name, 8) + "..." : name;
}

// Walks the world on each call and takes the first panel that still exists, so callers should not
// keep the pointer across steps: OnStep may destroy the panel.
objNewInfoPanel* TheInfoPanel() {
  objNewInfoPanel* found = nullptr;
  TheWorld().ForEach<objNewInfoPanel>([&](objNewInfoPanel& panel) {
    if (!found && panel.Exists()) found = &panel;
  });
  return found;
}

bool InfoPanelExists() { return TheInfoPanel() != nullptr; }
bool InfoPanelTyping() {
  const objNewInfoPanel* panel = TheInfoPanel();
  return panel && panel->team_draw_send_msg_start_input;
}
// True from the press in the content area until FollowDrag finds both fingers lifted.
bool InfoPanelScrolling() {
  const objNewInfoPanel* panel = TheInfoPanel();
  return panel && panel->scroll_start_check;
}
void InfoPanelAddRecord(int item, int count) {
  if (objNewInfoPanel* panel = TheInfoPanel()) panel->add_record(item, count);
}
std::string PartnerChatLine(const std::string& text) {
  // A partner's line is a name of at most eight characters and "...", a colon and what was typed; a
  // longer one, or one with line ends, did not come from the chat field and is cut to that shape.
  constexpr std::size_t kLongest = 8 + 3 + 1 + objNewInfoPanel::kMaxTyped;
  // The cut to 8 + 3 + 1 + 36 = 48 characters comes last, so control characters that are removed
  // do not use up the length. Bytes from 0x80 up pass the filter, which keeps UTF-8 letters whole.
  std::string line = CleanTyped(text);
  std::erase_if(line, [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; });
  return CutCharacters(line, kLongest);
}
void InfoPanelAddTeamDialog(const std::string& text, int colour) {
  if (objNewInfoPanel* panel = TheInfoPanel())
    panel->add_team_dialog(PartnerChatLine(text),
                           Color::FromNumber(static_cast<std::uint32_t>(colour) & 0xFFFFFF));
}
// isDraw gates both OnStep and OnGui. A slide that is under way gets no steps while hidden, but
// its clock runs on, so it may finish at once when the panel is shown again.
void InfoPanelHide() {
  TheWorld().ForEach<objNewInfoPanel>([](objNewInfoPanel& panel) { panel.isDraw = false; });
}
void InfoPanelClose() {
  // The slide alarm reverses whatever state it finds, so without the isOpen test a closed panel
  // would open here.
  TheWorld().ForEach<objNewInfoPanel>([](objNewInfoPanel& panel) {
    if (panel.isOpen) panel.SetAlarm(kSlide, 1);
  });
}
void InfoPanelShowAt(double top) {
  TheWorld().ForEach<objNewInfoPanel>([&](objNewInfoPanel& panel) {
    panel.isDraw = true;
    panel.posTop = top;
  });
}
bool InfoPanelUnderPointer(Vec2 p) {
  // Tested first because the chest button does not depend on the panel being there or being shown.
  if (SharedChestButtonShown() &&
      Inside(p, kChestButtonX, kChestButtonY, kChestButtonX + 48, kChestButtonY + 48))
    return true;
  const objNewInfoPanel* panel = TheInfoPanel();
  if (!panel || !panel->isDraw) return false;
  const double hx = panel->HandleX();
  if (Inside(p, hx - kHandleW / 2, panel->posTop, hx + kHandleW / 2, panel->posTop + kHandleH)) return true;
  if (!panel->isOpen) return false;
  if (Inside(p, panel->posX - panel->panelW / 2, panel->posTop, panel->posX + panel->panelW / 2,
             panel->posTop + panel->panelH))
    return true;
  // The bar's backplate reaches 10 beyond the field on the left and 10 beyond the send button on
  // the right, so the margins between and around them count as well. The rectangles are those of
  // the last draw.
  return panel->tabIndex == objNewInfoPanel::kTeam && panel->tabCount == 3 &&
         Inside(p, panel->fieldX1 - 10, panel->sendY1, panel->sendX2 + 10, panel->sendY2);
}

// --- Life -----------------------------------------------------------------------------------------------

void objNewInfoPanel::OnCreate() {
  // A GUI of 1280 by 720 gives a panel of 320 by 324; the caps take over from 1600 wide and 1200
  // high.
  panelW = std::min(GuiWidth() * 0.25, 400.0);
  panelH = std::min(GuiHeight() * 0.45, 540.0);
  tabCount = 2;
  tabIndex = kFormula;
  tabW = panelW / tabCount;
  // posX is the centre of the board, so minus half the width puts its right edge at x = 0, just
  // out of sight.
  posX = -panelW / 2;
  btnRot = 180;
  isOpen = false;
  isDraw = true;
  tabLabels[kTeam] = Localize("uiInfoPanelTabTeam");
  tabLabels[kFormula] = Localize("uiInfoPanelTabFormula");
  tabLabels[kRecord] = Localize("uiInfoPanelTabRecord");
  team_draw_send_msg_input_text = Placeholder();
}

// Refills the pinned recipe and puts the view at its top. scroll_to_end is left alone, as the
// Formula tab does not go through freshScroll, where that flag is read.
void objNewInfoPanel::initFormulaInfo() {
  if (uiPinnedRecipe* recipe = ThePinnedRecipe()) recipe->InitFormulaInfo();
  scroll_y_offset = scroll_y_pre = scroll_y_max = 0;
  scroll_start_check = false;
  scroll_disable = false;
}

// Used on a change of tab. With scroll_to_end set, the next draw of a log jumps to its newest
// line.
void objNewInfoPanel::initScroll() {
  scroll_y_offset = scroll_y_pre = scroll_y_max = 0;
  scroll_start_check = false;
  scroll_disable = false;
  scroll_to_end = true;
}

// The flag is set whichever tab is shown, and freshScroll acts on it at the next draw of a log.
void objNewInfoPanel::add_record(int item, int count) {
  record_textList.Add({item, count});
  scroll_to_end = true;
}

void objNewInfoPanel::add_team_dialog(const std::string& text, Color colour) {
  team_draw_send_msg_list.Add({text, colour});
  scroll_to_end = true;
}

// Called at the end of drawing a log, with the unscrolled position of its last line. scroll_y_max
// is how far the content overflows the area: a last line at 300, an area 200 high and a line
// height of 26 give 300 - 200 + 13 + 10 = 123, so the offset runs from -123 to 0. A negative
// result means that everything fits, and scrolling is switched off.
void objNewInfoPanel::freshScroll(double contentBottom, double lineHeight) {
  scroll_y_max = contentBottom - (maskArea_PosY2 - maskArea_PosY1) + lineHeight / 2 + 10;
  scroll_disable = scroll_y_max < 0;
  if (scroll_to_end) {
    // The flag falls only in a draw that finds the offset already at the end, so the jump is made
    // in one draw and confirmed in a later one. While the log is too short to scroll the flag
    // stays up, and the view follows as soon as lines overflow.
    if (std::abs(scroll_y_offset + scroll_y_max) < 0.1) scroll_to_end = false;
    scroll_y_offset = -scroll_y_max;
  }
  // The inner max keeps the lower bound at or below 0; std::clamp requires its bounds in order.
  scroll_y_offset = std::clamp(scroll_y_offset, -std::max(scroll_y_max, 0.0), 0.0);
}

// Stops OnStep only. Keyboard notices are still taken in OnBeginStep, and OnAlarm does not ask
// here.
bool objNewInfoPanel::Idle() const {
  if (RestingRoom() || CommonDialogOpen() || BuyLandMode()) return true;
  // A notice that holds the island (the account signed out, a partner's invitation) takes every tap.
  if (WorldInputFacts().dialogShown) return true;
  return false;
}

// Reacts to the moment of the press, by either of the first two fingers, and not to a finger held
// down or sliding in.
bool objNewInfoPanel::Tapped(const Input& devices, double x1, double y1, double x2, double y2) const {
  for (int finger = 0; finger < 2; ++finger) {
    if (devices.TouchPressed(finger) && Inside(devices.TouchGui(finger), x1, y1, x2, y2)) return true;
  }
  return false;
}

// The handle rides on the panel's right edge, but never inside a notch at the left edge of the display:
// a closed panel leaves it just clear of the cut-out, where a thumb can reach it.
double objNewInfoPanel::HandleX() const {
  // A closed panel has its right edge at 0. With no inset the handle's centre is at 0 + 12 + 5 =
  // 17, and with an inset of 44 it is at 61.
  return std::max(posX + panelW / 2, SafeInsetLeftGui()) + kHandleW / 2 + 5;
}
double objNewInfoPanel::HandleY() const { return posTop + kHandleH / 2; }

void objNewInfoPanel::OnBeginStep() {
  // The platform tells of its keyboard as a system notice.
  if (Input* devices = Devices()) {
    // The notices go to vk_update_status before the step, where Typing asks vk_is_delete and
    // vk_is_commit.
    for (const SystemMessage& message : devices->TakeKeyboardMessages()) vk_update_status(message);
  }
}

void objNewInfoPanel::OnStep() {
  // The panel's logs and pin belong to one game: once the front end runs again, the next game (maybe
  // another save) starts with a fresh panel.
  const std::string_view room = CurrentRoomName();
  // Must come before Idle(), which is also true in these two rooms and would return before the
  // panel is destroyed.
  if (room == "rmInputSelect" || room == "rmMainMenu") {
    if (Input* devices = Devices(); devices && team_draw_send_msg_start_input) {
      devices->HideVirtualKeyboard();
      vk_clear_status();
    }
    DestroyInstance(*this);
    return;
  }
  Input* devices = Devices();
  if (Idle()) return;
  // While the keyboard is up, a press of the first finger anywhere ends the typing. This stands
  // before the isDraw test, so it works for a hidden panel too.
  if (devices && VirtualKeyboardOn() && devices->TouchPressed(0) && team_draw_send_msg_start_input) {
    hide_input_vk_msg();
    return;
  }
  if (!isDraw) return;
  // While the line takes text, tabs, handle, slide and scrolling all wait.
  if (team_draw_send_msg_start_input) {
    if (devices) Typing(*devices);
    return;
  }
  TabSet();
  // posTop can change from frame to frame through InfoPanelShowAt, so the centre is worked out
  // again before anything is tested against it.
  posY = posTop + panelH / 2;
  // A drag keeps the step to itself until it is released, so a finger that wanders over a tab or
  // the handle does not press it.
  if (scroll_start_check && devices) {
    FollowDrag(*devices);
    return;
  }
  // Slide moves posX and ContentArea derives its rectangle from it, so this order keeps the area
  // level with the board. No taps are taken while the board moves.
  Slide();
  ContentArea();
  if (bStartMove || !devices) return;
  // The handle, unless a screen with its own exit button stands over play.
  const double hx = HandleX(), hy = HandleY();
  if (!ExitButtonExists() &&
      Tapped(*devices, hx - kHandleW / 2, hy - kHandleH / 2, hx + kHandleW / 2, hy + kHandleH / 2)) {
    Toggle();
    return;
  }
  if (!isOpen) return;
  const double left = posX - panelW / 2;
  const double top = posY - panelH / 2;
  for (int k = 0; k < tabCount; ++k) {
    // With two tabs the Team tab is left out, so places 0 and 1 stand for tab ids 1 and 2. OnGui
    // uses the same mapping, and the two must agree.
    const int tab = tabCount == 3 ? k : k + 1;
    if (Tapped(*devices, left + tabW * k, top, left + tabW * (k + 1), top + tabH)) {
      PlayPitched(sndUiSelectFinal);
      initScroll();
      tabIndex = tab;
      // The Team tab's area starts lower than the others', so the rectangle is renewed at once.
      ContentArea();
      return;
    }
  }
  if (devices->TouchPressed(0) &&
      Inside(devices->TouchGui(0), maskArea_PosX1, maskArea_PosY1, maskArea_PosX2, maskArea_PosY2)) {
    if (scroll_disable) return;
    // Stores the press relative to the current offset so that the view does not jump: at offset
    // -50 a press at y = 300 stores 350, and moving to 280 gives 280 - 350 = -70.
    scroll_y_pre = devices->TouchGui(0).y - scroll_y_offset;
    scroll_start_check = true;
  }
  if (tabIndex != kTeam) return;
  if (Tapped(*devices, fieldX1, fieldY1, fieldX2, fieldY2)) {
    PlayPitched(sndUiSelectFinal);
    ShowKeyboard(*devices);
    // Typing does not start here. The alarm checks whether the keyboard has come up and tries
    // again every 5 steps until it has.
    SetAlarm(kKeyboardWait, 5);
    Mobile().deviceL = -1;
    Mobile().deviceR = -1;
    return;
  }
  if (Tapped(*devices, sendX1, sendY1, sendX2, sendY2)) {
    PlayPitched(sndUiSelectFinal);
    Send();
  }
}

// Acts only when the connection changes. Connecting adds the Team tab and selects it; losing the
// connection removes it and falls back to Formula, so tabIndex does not point at a tab that is
// gone. A panel 320 wide then has tabs of about 107 instead of 160.
void objNewInfoPanel::TabSet() {
  const bool connected = !isNotConnect();
  if (tabCount == 2 && connected) {
    tabCount = 3;
    tabIndex = kTeam;
  } else if (tabCount == 3 && !connected) {
    tabCount = 2;
    tabIndex = kFormula;
    if (team_draw_send_msg_start_input) hide_input_vk_msg();
  } else {
    return;
  }
  tabW = panelW / tabCount;
}

void objNewInfoPanel::OnAlarm(int index) {
  Input* devices = Devices();
  switch (index) {
    case kEndTyping: team_draw_send_msg_start_input = false; break;
    case kSlide:
      // The slide starts from the present posX. isOpen still tells the state being left, since
      // Slide flips it only on arrival.
      moveStart = Clock().Milliseconds();
      moveFrom = posX;
      bStartMove = true;
      if (isOpen) {
        moveTo = -panelW / 2;
        rotFrom = 0;
        rotTo = 180;
        PlayPitched(sndMenuClose);
      } else {
        // An open board has its left edge 10 clear of the inset: half of 320 plus 10 puts the
        // centre at 170 when there is no inset.
        moveTo = 10 + panelW / 2 + SafeInsetLeftGui();
        rotFrom = 180;
        // 360 and not 0, so the handle turns onward from 180 in the same direction.
        rotTo = 360;
        PlayPitched(sndMenuOpen);
      }
      break;
    case kKeyboardWait:
      if (VirtualKeyboardOn()) {
        team_draw_send_msg_start_input = true;
        // Drops whatever was typed before the line began to take text.
        if (devices) devices->SetTypedText("");
      } else {
        SetAlarm(kKeyboardWait, 5);
      }
      break;
    default: break;
  }
}

// A quadratic ease in and out over the 0.3 s of the slide, on the real clock.
void objNewInfoPanel::Slide() {
  if (!bStartMove) return;
  // With a start at -160 and a goal of 170, d is 330. At 0.075 s u is 0.5 and posX is -160 + 165 *
  // 0.25 = -118.75; at 0.15 s the second half takes over at the midpoint, 5; at 0.225 s v is 0.5
  // and posX is 128.75. The rotation follows the same curve, 90 degrees in each half.
  const double t = (Clock().Milliseconds() - moveStart) / 1000;
  const double u = t / (kMoveDuration / 2);
  const double d = moveTo - moveFrom;
  // Lands on the exact goal however late this step comes. The remainder turns 360 into 0, the
  // angle from which the next closing starts.
  if (t >= kMoveDuration) {
    posX = moveTo;
    btnRot = std::fmod(rotTo, 360);
    bStartMove = false;
    isOpen = !isOpen;
    return;
  }
  if (u < 1) {
    posX = moveFrom + d / 2 * u * u;
    btnRot = rotFrom + 90 * u * u;
  } else {
    const double v = u - 1;
    posX = moveFrom - d / 2 * (v * (v - 2) - 1);
    btnRot = rotFrom - 90 * (v * (v - 2) - 1);
  }
}

void objNewInfoPanel::ContentArea() {
  const double left = posX - panelW / 2, right = posX + panelW / 2;
  const double top = posY - panelH / 2, bottom = posY + panelH / 2;
  if (tabIndex == kTeam) {
    maskArea_PosX1 = left + 5;
    // The two member bars end 6 + 36 + 6 + 36 = 84 below the tabs, so 86 leaves a gap of 2. This
    // number has to follow kMemberBarHeight and the gaps in draw_team_tab_teamList.
    maskArea_PosY1 = top + tabH + 86;
    maskArea_PosX2 = right - 5;
    maskArea_PosY2 = bottom - 5;
  } else {
    maskArea_PosX1 = left + 3;
    maskArea_PosY1 = top + tabH + 3;
    maskArea_PosX2 = right - 3;
    maskArea_PosY2 = bottom - 3;
  }
}

void objNewInfoPanel::FollowDrag(const Input& devices) {
  // The drag ends when both fingers are up. If the first lifts while the second is still down, the
  // second takes over.
  if (!devices.TouchDown(0) && !devices.TouchDown(1)) {
    scroll_start_check = false;
    return;
  }
  const double y = devices.TouchDown(0) ? devices.TouchGui(0).y : devices.TouchGui(1).y;
  scroll_y_offset = std::clamp(y - scroll_y_pre, -std::max(scroll_y_max, 0.0), 0.0);
}

// --- The chat line ----------------------------------------------------------------------------------------

void objNewInfoPanel::ShowKeyboard(Input& devices) {
  // Only the placeholder is cleared; a line left unsent stays and is continued.
  devices.ShowVirtualKeyboard();
  if (team_draw_send_msg_input_text == Placeholder()) team_draw_send_msg_input_text.clear();
}

void objNewInfoPanel::Typing(Input& devices) {
  bool asked = false;
  if (Tapped(devices, fieldX1, fieldY1, fieldX2, fieldY2)) {
    PlayPitched(sndUiSelectFinal);
    ShowKeyboard(devices);
    asked = true;
  }
  if (!VirtualKeyboardOn()) SetAlarm(kEndTyping, 1);
  // The typed text is a buffer: it is added to the line and emptied at once, or the same
  // characters would be added again in the next step.
  team_draw_send_msg_input_text += CleanTyped(devices.TypedText());
  devices.SetTypedText("");
  if (devices.KeyPressed(vk::kBackspace) || vk_is_delete(devices))
    DropLastCharacter(team_draw_send_msg_input_text);
  const bool outside =
      devices.TouchPressed(0) && !Inside(devices.TouchGui(0), fieldX1, fieldY1, fieldX2, fieldY2);
  // Each of these ways of ending keeps the line in the field; none of them sends it.
  if (devices.KeyPressed(vk::kEnter) || vk_is_commit(devices) || (asked && !VirtualKeyboardOn()) || outside) {
    hide_input_vk_msg();
    return;
  }
  team_draw_send_msg_input_text = CutCharacters(team_draw_send_msg_input_text, kMaxTyped);
}

// Closes the keyboard but leaves team_draw_send_msg_start_input set until the kEndTyping alarm
// fires, so for that while OnStep still goes to Typing and not to the tabs and handle.
void objNewInfoPanel::hide_input_vk_msg() {
  if (team_draw_send_msg_input_text.empty()) team_draw_send_msg_input_text = Placeholder();
  PlayPitched(sndUiSelectFinal);
  SetAlarm(kEndTyping, 10);
  if (Input* devices = Devices()) devices->HideVirtualKeyboard();
  vk_clear_status();
}

void objNewInfoPanel::Send() {
  if (team_draw_send_msg_input_text != Placeholder()) {
    const objNetManager* manager = NetManager();
    // A player called "Moonfarmer" who types "hi" sends and logs "Moonfarm...:hi". Without a
    // manager the name is empty and the line is only logged.
    const std::string line = TeamDisplayName(manager ? manager->zoZavConnectName : std::string()) + ":" +
                             team_draw_send_msg_input_text;
    if (objNetManager* net = NetManager()) net->TeamSendMessage(line);
    add_team_dialog(line, colors::kWhite);
  }
  team_draw_send_msg_input_text = Placeholder();
}

// --- Drawing ---------------------------------------------------------------------------------------------

void objNewInfoPanel::OnGui() {
  // A common dialog stops the panel but leaves it in sight.
  if (RestingRoom() || BuyLandMode() || !isDraw) return;
  const double w = GuiWidth(), h = GuiHeight();
  // Drawn before the board so that the dimming lies over the game and under the panel.
  if (VirtualKeyboardOn() && team_draw_send_msg_start_input) {
    SetColor(colors::kBlack);
    SetAlpha(0.5);
    DrawRectangle(0, 0, w, h);
    DrawReset();
  }
  const double left = posX - panelW / 2, top = posTop;
  DrawSpriteNineSlice(sprPanelBg, 0, left, top, panelW, panelH);
  DrawSpriteExt(sprPanelBtn, 0, HandleX(), HandleY(), 1, 1, btnRot,
                ExitButtonExists() ? kGrey : colors::kWhite, 1);
  // The tabs along the top, the chosen one lit.
  SetFont(GetMainFont());
  for (int k = 0; k < tabCount; ++k) {
    const int tab = tabCount == 3 ? k : k + 1;
    const bool chosen = tab == tabIndex;
    const Color tint = chosen ? colors::kWhite : kGrey;
    const double x1 = left + tabW * k;
    DrawSpriteNineSlice(sprInfoPanelTabBg, chosen ? 0 : 1, x1 + 2, top + 2, tabW - 4, tabH - 2);
    const double cx = x1 + tabW / 2;
    // Measured at the 0.8 the label is drawn with; otherwise icon and label would sit off the
    // tab's centre.
    const double labelWidth = TextWidth(tabLabels[tab]) * 0.8;
    DrawSpriteExt(sprInfoPanelIcon, tab, cx - labelWidth / 2 - 10, top + tabH / 2 + 1, 1, 1, 0, tint, 1);
    SetHAlign(HAlign::Left);
    SetVAlign(VAlign::Middle);
    DrawOutlined(cx - labelWidth / 2 + 2, top + tabH / 2 + 1, tabLabels[tab], tint, 0.8);
  }
  DrawReset();
  // Drawn before the clip is set, because the member bars lie above the content area and the chat
  // bar to the right of the board.
  if (tabIndex == kTeam) draw_team_tab_teamList();
  if (!isOpen && !bStartMove) return;
  SetFont(GetMainFont());
  SetClip(Box{static_cast<int>(maskArea_PosX1), static_cast<int>(maskArea_PosY1),
              static_cast<int>(maskArea_PosX2), static_cast<int>(maskArea_PosY2)});
  switch (tabIndex) {
    case kTeam: draw_team_tab(); break;
    case kFormula: draw_formula_tab(); break;
    case kRecord: draw_record_tab(); break;
    default: break;
  }
  // The clip has to be lifted again, or it would go on cutting what is drawn next.
  SetClip(std::nullopt);
  SetBlendMode(BlendMode::Normal);
  DrawReset();
}

void objNewInfoPanel::draw_team_tab_teamList() {
  const objNetManager* manager = NetManager();
  const double left = posX - panelW / 2 + 5;
  const double barW = panelW - 10;
  double y = posTop + tabH + 6;
  SetFont(GetMainFont());
  // Draws one row and moves y down for the next, so the order of the calls is the order on screen.
  // An absent player gets the other icon frame, with no name or health.
  const auto bar = [&](bool present, bool leader, const std::string& name, double hp) {
    DrawSpriteNineSlice(sprPanelArea, 0, left, y, barW, kMemberBarHeight);
    const double cy = y + kMemberBarHeight / 2;
    DrawSpriteExt(sprTeamMemberIcon, present ? 0 : 1, left + 18, cy, 1, 1, 0, colors::kWhite, 1);
    if (present) {
      if (leader) DrawSpriteExt(sprTeamLeader, 0, left + 18, cy - 14, 1, 1, 0, colors::kWhite, 1);
      SetHAlign(HAlign::Left);
      SetVAlign(VAlign::Middle);
      DrawOutlined(left + 38, cy, TeamDisplayName(name), colors::kWhite, 0.8);
      SetHAlign(HAlign::Right);
      DrawOutlined(left + barW - 8, cy, NumDisplay(std::floor(hp)), colors::kWhite, 0.8);
      const double numberW = TextWidth(NumDisplay(std::floor(hp))) * 0.8;
      DrawSpriteExt(sprProfileBarIcon, 0, left + barW - 20 - numberW, cy, 1.2, 1.2, 0, colors::kWhite, 1);
    }
    y += kMemberBarHeight + 6;
  };
  // Without a local player the last known health stays on show; the partner's row below works the
  // same way.
  if (const objPlayer* player = LocalPlayer()) team_draw_owner_hp = player->hp;
  bar(true, isHost(), manager ? manager->zoZavConnectName : std::string(), team_draw_owner_hp);
  // The partner: the member id that is not this machine's, and its avatar.
  const objClientPlayer* other = nullptr;
  if (manager) {
    std::optional<std::int32_t> partner;
    // Until this machine has an id of its own, every id in the list passes as the partner's; with
    // several candidates the last one wins.
    for (const std::int32_t id : manager->playersConnectIDList) {
      if (!manager->zoZavConnectId || id != *manager->zoZavConnectId) partner = id;
    }
    for (const Ref<Instance>& avatar : manager->otherPlayerInsList) {
      const auto* found = dynamic_cast<const objClientPlayer*>(avatar.Get());
      if (found && partner && found->connectID == *partner) other = found;
    }
  }
  if (other) team_draw_member_hp = other->hp;
  bar(other && !other->connectName.empty(), isClient(), other ? other->connectName : std::string(),
      team_draw_member_hp);
  DrawReset();

  // The chat bar to the right of the open panel: the field and the send button.
  if (!isOpen || bStartMove) return;
  // For a panel 320 wide the bar is 384: the field runs from 10 to 274 and the button from 284 to
  // 374, counted from the bar's left edge. These rectangles are kept for OnStep, Typing and
  // InfoPanelUnderPointer.
  const double barWidth = 1.2 * panelW;
  const double x1 = maskArea_PosX2 + 10;
  const double cy = posTop + tabH / 2 + 60;
  const double y1 = cy - kChatBarHeight / 2;
  DrawSpriteNineSlice(sprPanelBg, 0, x1, y1, barWidth, kChatBarHeight);
  fieldX1 = x1 + 10;
  fieldY1 = cy - (kSendHeight - 5) / 2;
  fieldX2 = x1 + barWidth - kSendWidth - 20;
  fieldY2 = cy + (kSendHeight - 5) / 2;
  sendX1 = fieldX2 + 10;
  sendY1 = cy - kSendHeight / 2;
  sendX2 = sendX1 + kSendWidth;
  sendY2 = cy + kSendHeight / 2;
  // Shortens the stored line itself and not just its picture, so Send passes on what the field
  // shows.
  team_draw_send_msg_input_text = CutCharacters(team_draw_send_msg_input_text, kMaxShown);
  DrawSpriteNineSlice(sprPanelArea, 0, fieldX1, fieldY1, fieldX2 - fieldX1, fieldY2 - fieldY1);
  SetFont(GetMainFont());
  SetHAlign(HAlign::Left);
  SetVAlign(VAlign::Middle);
  const bool placeholder = team_draw_send_msg_input_text == Placeholder();
  SetColor(placeholder ? kGrey : colors::kWhite);
  // A copy, so that the caret does not get into the line that is sent. It shows for 30 frames and
  // is gone for 30.
  std::string shown = team_draw_send_msg_input_text;
  // A caret blinks while the line takes text.
  if (team_draw_send_msg_start_input && (Clock().Frames() / 30) % 2 == 0) shown += "|";
  DrawTextTransformed(fieldX1 + 8, cy, shown, 0.7, 0.7, 0);
  DrawSpriteNineSlice(sprPanelSendMsgBtn, 0, sendX1, sendY1, kSendWidth, kSendHeight);
  SetHAlign(HAlign::Center);
  DrawOutlined((sendX1 + sendX2) / 2, cy, Localize("uiInfoPanelSendMsgBtn"), colors::kWhite, 0.8);
  DrawReset();
}

void objNewInfoPanel::draw_team_tab() {
  SetFont(GetMainFont());
  const double lineHeight = TextHeight("A") * 0.7;
  const double width = maskArea_PosX2 - maskArea_PosX1 - 10;
  // y is the middle of a line, hence the half line height at the top.
  double y = maskArea_PosY1 + lineHeight / 2 + scroll_y_offset;
  SetHAlign(HAlign::Left);
  SetVAlign(VAlign::Middle);
  double last = 0;
  for (int i = 0; i < team_draw_send_msg_list.Size(); ++i) {
    const ChatLine& line = team_draw_send_msg_list.At(i);
    std::string text = line.text;
    // A line too wide for the panel breaks once, before its 25th character.
    if (TextWidth(text) * 0.7 > width && CharacterCount(text) > 24) {
      // head is an exact prefix, so its size in bytes is where the rest begins, whatever letters
      // it holds.
      const std::string head = CutCharacters(text, 24);
      text = head + "\n" + text.substr(head.size());
    }
    SetColor(line.colour);
    DrawTextTransformed(maskArea_PosX1 + 5, y, text, 0.7, 0.7, 0);
    // The scroll is taken out again, since freshScroll needs a position that does not change as
    // the view moves. A broken line counts one line height more, both here and for the next line's
    // y.
    last = y - scroll_y_offset - maskArea_PosY1;
    y += lineHeight + 8;
    if (text.find('\n') != std::string::npos) {
      y += lineHeight;
      last += lineHeight;
    }
  }
  DrawReset();
  freshScroll(last, lineHeight + 8);
}

void objNewInfoPanel::draw_formula_tab() {
  const uiPinnedRecipe* recipe = ThePinnedRecipe();
  if (!recipe || recipe->formulaSelected == -4) return;
  SetFont(GetMainFont());
  const double textH = TextHeight("A");
  const double contentW = maskArea_PosX2 - maskArea_PosX1;
  const double top = maskArea_PosY1 + scroll_y_offset;
  SetHAlign(HAlign::Left);
  SetVAlign(VAlign::Top);
  SetColor(colors::kWhite);
  DrawTextTransformed(20, top + 6, recipe->formulaName, 1.0, 1.0, 0);
  // The recipe's picture at a quarter of the width, its ingredients beside it.
  double spriteCy = top + 6 + textH + 10;
  double sy = 1;
  if (recipe->formulaSprite) {
    const SpriteInfo& art = GetSprite(recipe->formulaSprite);
    // Scales the picture to a quarter of the area: 320 wide with art of 16 gives 5. Art without a
    // width keeps scale 1, which avoids a division by zero.
    sy = art.width > 0 ? contentW / 4 / art.width : 1;
    spriteCy += art.height * sy / 2;
    DrawSpriteExt(recipe->formulaSprite, 0, maskArea_PosX1 + contentW / 8 + 4, spriteCy, sy, sy, 0,
                  colors::kWhite, 1);
  }
  const std::size_t n = recipe->formulaTextList.size();
  const double spriteH = recipe->formulaSprite ? GetSprite(recipe->formulaSprite).height * sy : 0;
  // More ingredients start higher beside the picture: at a height of 80 the first row is 44 above
  // its centre for one, 60 for two and 64 otherwise, before half a text height is added.
  double y = spriteCy - spriteH * (n == 1 ? 0.55 : n == 2 ? 0.75 : 0.8) + textH / 2;
  const double textLeft = maskArea_PosX1 + contentW / 4 + 16;
  SetVAlign(VAlign::Middle);
  for (const uiPinnedRecipe::Row& row : recipe->formulaTextList) {
    // Makes each icon one and a half text lines high, whatever the size of its art.
    const double iconScale = row.sprite ? 1.5 * textH / std::max(1, GetSprite(row.sprite).height) : 1;
    if (row.sprite) DrawSpriteExt(row.sprite, 0, textLeft + 8, y, iconScale, iconScale, 0, colors::kWhite, 1);
    SetColor(row.colour);
    SetHAlign(HAlign::Left);
    DrawTextTransformed(textLeft + 22, y, row.name, 0.7, 0.7, 0);
    SetHAlign(HAlign::Right);
    DrawTextTransformed(maskArea_PosX2 - 5, y, row.text, 0.7, 0.7, 0);
    y += 20 + (row.sprite ? GetSprite(row.sprite).height : 16);
  }
  y += textH + 40 - 20;
  SetColor(colors::kWhite);
  SetHAlign(HAlign::Right);
  DrawTextTransformed(maskArea_PosX2 - 5, y, recipe->formulaMaxText, 0.8, 0.8, 0);
  DrawReset();
  // The limit is worked out while the view stands at its top.
  if (scroll_y_offset == 0) {
    // y includes scroll_y_offset, so it measures the content only at offset 0; at another offset
    // the limit would shrink as the view scrolls.
    const double height = maskArea_PosY2 - maskArea_PosY1;
    scroll_y_max = y + textH / 2 + 10 - maskArea_PosY1 - height;
    scroll_disable = scroll_y_max < 0;
  }
}

void objNewInfoPanel::draw_record_tab() {
  if (record_textList.Size() == 0) return;
  SetFont(GetMainFont());
  const double space = TextHeight(" ");
  double y = maskArea_PosY1 + 10 + scroll_y_offset;
  double last = 0;
  SetHAlign(HAlign::Left);
  SetVAlign(VAlign::Top);
  for (int i = 0; i < record_textList.Size(); ++i) {
    const Record& entry = record_textList.At(i);
    const ItemRecord* item = GameItem(entry.item);
    // An unknown item takes no room: y and last stay as they were.
    if (!item) continue;
    const SpriteInfo& art = GetSprite(item->sprite);
    const double s = art.height > 0 ? 1.5 * space / art.height : 1;
    // Adding the scaled origin puts the picture's top left corner at y, wherever the art has its
    // origin.
    DrawSpriteExt(item->sprite, 0, maskArea_PosX1 + 8 + art.originX * s, y + art.originY * s, s, s, 0,
                  colors::kWhite, 1);
    SetColor(colors::kWhite);
    DrawTextTransformed(maskArea_PosX1 + 16 + 1.5 * space, y + 2,
                        item->name + " (" + NumDisplay(entry.count) + ")", 0.75, 0.75, 0);
    last = y - scroll_y_offset - maskArea_PosY1;
    y += art.height + 10;
  }
  DrawReset();
  // last is the top of the last entry, and 26 makes freshScroll leave 13 + 10 = 23 below it.
  freshScroll(last, 26);
}
