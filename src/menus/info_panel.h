#pragma once

#include <string>
#include <vector>

#include "engine/base/color.h"
#include "engine/base/math.h"
#include "engine/runtime/instance.h"
#include "engine/runtime/reflection.h"

class Input;

// A log of at most 50 lines: while it has room a line is added at the end; once full the newest
// overwrites the oldest, and the reading order starts after it.
template <class Entry>
struct RingLog {
  static constexpr int kSize = 50;
  std::vector<Entry> entries;
  int offset = 0;

  void Add(Entry entry) {
    if (static_cast<int>(entries.size()) < kSize) {
      entries.push_back(std::move(entry));
      return;
    }
    entries[static_cast<std::size_t>(offset)] = std::move(entry);
    offset = (offset + 1) % kSize;
  }
  // Oldest first.
  const Entry& At(int i) const {
    const int n = static_cast<int>(entries.size());
    return entries[static_cast<std::size_t>(n < kSize ? i : (i + offset) % kSize)];
  }
  int Size() const { return static_cast<int>(entries.size()); }
};

// The side panel on the left edge of the game screen, slid in and out by the handle beside it. It
// shows the pinned recipe (Formula), the items picked up (Record) and, while the game is connected to
// the relay, the two players and their chat (Team). The world controller makes it once, in the island
// room, and it lives on for the whole run, its logs and pinned view with it. The HUD lets it show and
// work only while no other screen covers play.
class objNewInfoPanel : public Instance {
 public:
  enum Tab { kTeam = 0, kFormula = 1, kRecord = 2 };
  static constexpr int kMaxTyped = 36;
  static constexpr int kMaxShown = 30;
  static constexpr double kMoveDuration = 0.3;

  // Geometry, from the GUI size at creation.
  double panelW = 0, panelH = 0;
  double tabH = 36, tabW = 0;
  double posTop = 0, posX = 0, posY = 0;
  double btnRot = 180;
  bool isOpen = false;
  bool bStartMove = false;
  bool isDraw = true;
  int tabCount = 2;
  int tabIndex = kFormula;
  std::string tabLabels[3];

  // The slide.
  double moveStart = 0, moveFrom = 0, moveTo = 0, rotFrom = 0, rotTo = 0;

  // The content area of the chosen tab.
  double maskArea_PosX1 = 0, maskArea_PosY1 = 0, maskArea_PosX2 = 0, maskArea_PosY2 = 0;

  struct Record {
    int item = 0;
    int count = 0;
  };
  struct ChatLine {
    std::string text;
    Color colour = colors::kWhite;
  };
  RingLog<Record> record_textList;
  RingLog<ChatLine> team_draw_send_msg_list;

  std::string team_draw_send_msg_input_text;
  bool team_draw_send_msg_start_input = false;
  // Where the chat field and the send button were last drawn.
  double fieldX1 = 0, fieldY1 = 0, fieldX2 = 0, fieldY2 = 0;
  double sendX1 = 0, sendY1 = 0, sendX2 = 0, sendY2 = 0;
  bool keyboardAsked = false;

  double scroll_y_offset = 0, scroll_y_pre = 0, scroll_y_max = 0;
  bool scroll_disable = false;
  bool scroll_start_check = false;
  bool scroll_to_end = false;

  double team_draw_owner_hp = 0;
  double team_draw_member_hp = 0;

  void OnCreate() override;
  void OnBeginStep() override;
  void OnStep() override;
  void OnAlarm(int index) override;
  void OnGui() override;

  void initFormulaInfo();
  void initScroll();
  void add_record(int item, int count);
  void add_team_dialog(const std::string& text, Color colour);
  void freshScroll(double contentBottom, double lineHeight);
  void hide_input_vk_msg();
  // Sends the typed line to the partner and logs it; the placeholder sends nothing.
  void Send();
  // Starts the slide toward the other side.
  void Toggle() { SetAlarm(1, 1); }

  TILLWICK_FIELDS(objNewInfoPanel, Instance, panelW, panelH, posTop, posX, posY, isOpen, bStartMove, isDraw,
                  tabCount, tabIndex, team_draw_send_msg_input_text, team_draw_send_msg_start_input,
                  scroll_y_offset, scroll_y_max, scroll_disable, scroll_start_check, scroll_to_end)

 private:
  bool Idle() const;
  bool Tapped(const Input& devices, double x1, double y1, double x2, double y2) const;
  void TabSet();
  void Slide();
  void ContentArea();
  void Typing(Input& devices);
  void ShowKeyboard(Input& devices);
  void FollowDrag(const Input& devices);
  void draw_team_tab_teamList();
  void draw_team_tab();
  void draw_formula_tab();
  void draw_record_tab();
  double HandleY() const;
  double formulaBottom_ = 0;

 public:
  // Centre x of the handle that slides the panel in and out.
  double HandleX() const;
};

// The panel, or nullptr before the world controller made it.
objNewInfoPanel* TheInfoPanel();
bool InfoPanelExists();
// The chat line is taking text: the touch controls, the button bar and the chest button rest.
bool InfoPanelTyping();
bool InfoPanelScrolling();
// What the pick-up of ground items and the session's chat tell the panel; nothing without one.
void InfoPanelAddRecord(int item, int count);
void InfoPanelAddTeamDialog(const std::string& text, int colour);
// A line received from the partner as the chat log keeps it: no control characters, and no longer than
// the partner's chat field can make it.
std::string PartnerChatLine(const std::string& text);
// The HUD's hand-off each frame: hidden first, then shown at `top` when nothing covers play.
void InfoPanelHide();
void InfoPanelShowAt(double top);
// Slides the panel shut when it stands open, as a screen or a button comes up over play.
void InfoPanelClose();
// The pointer (GUI pixels) is on the panel's handle, its board or its chat bar, or on the HUD's chest
// button: a click there is for them, not for the held tool.
bool InfoPanelUnderPointer(Vec2 pointer);
// The display name as the panel and its messages show it: eight characters, then "...".
std::string TeamDisplayName(const std::string& name);
