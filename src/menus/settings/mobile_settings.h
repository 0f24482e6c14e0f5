#pragma once

#include <string_view>

#include "engine/runtime/reflection.h"
#include "ui/anim_ease.h"

// The full-screen settings panel of the phone layout, opened from the title screen and, in play, from
// the settings button of the phone button bar. A column of tabs on the left (Game, Sound, Display,
// Screen, Keys, Account), the chosen tab's rows on the right, a close button at the foot of the column
// and, in play, a button that leaves for the title screen. Rows edit the option list in place, so a
// change shows at once; the configuration is written when the screen goes.
//
// Its layout is taken once, at creation, from the GUI size and the sprites; it does not follow a later
// change of the GUI size. While it exists a menu counts as open.
class objMobileSettingMenuContrl : public objAnimEase {
 public:
  // Set by the in-game opener right after creation: shows the back-to-title button, shifts the close
  // button on very wide windows and hides the account section.
  bool inGame = false;
  // 0 Game, 1 Sound, 2 Display, 3 Screen, 4 Keys, 5 Account.
  int currSelectBtn = 0;
  // Which knob is held; at most one at a time.
  bool mainAreaGameOpt_ZoomScrollStartChange = false;
  bool mainAreaSoundOpt_SoundScrollStartChange = false;
  bool mainAreaSoundOpt_MusicScrollStartChange = false;
  // 25 in play once the window is at least twice as wide as high, for the rest of the screen's life.
  double btnBackOffsetY = 0;

  void OnCreate() override;
  void OnDestroy() override;
  void OnStep() override;
  void OnAlarm(int index) override;
  void OnGui() override;

  // The two row widgets. A checkbox row reacts only on its box, a slider only on its knob.
  void drawMainAreaChkBoxEle(double y, std::string_view label, bool ticked);
  void drawMainAreaScrollBarEle(double y, std::string_view label, double fraction);
  static double GetTabBtnOffsetX(bool selected) { return selected ? 20 : 0; }

  // Each tab draws its rows afresh from the options, and takes a tap at a GUI point.
  void drawGameOptionMenu();
  void checkGameOptionMenu(double px, double py);
  void drawSoundOptionMenu();
  void checkSoundOptionMenu(double px, double py);
  void drawDisplayOptionMenu();
  void checkDisplayOptionMenu(double px, double py);
  void drawScreenOptionMenu();
  void checkScreenOptionMenu(double px, double py);
  void drawKeysOptionMenu();
  void checkKeysOptionMenu(double px, double py);
  void drawSDKMenu();
  void checkSDKMenu(double px, double py);
  // A held knob follows the finger's x: the zoom knob, and the music or the sound knob.
  void checkHoldGameOption(double fingerX);
  void checkHoldSoundOption(double fingerX);

  // One account-tab button: a box `width` x `height` centred at (x, y), scaled by `press`, its label
  // and an icon frame (-1 for none).
  void drawBtn(int iconFrame, double x, double y, double width, double height, double press,
               double labelScale, std::string_view labelKey);
  static bool checkBtn(double px, double py, double x, double y, double width, double height);
  // What a tap on an account-tab button does: a sound, its press animation, then its call.
  void clickSDKMenu(std::string_view actionId);

  // The layout, in GUI pixels, as the screen measured it at creation.
  struct Layout {
    double w = 0, h = 0;
    // The height of one line of row text.
    double textH = 0;
    double frameW = 0, frameH = 0;
    double mainW = 0, mainH = 0, mainX = 0, mainY = 0;
    double columnW = 0, columnX = 0;
    double tabW = 0, tabH = 0;
    // The close button's hit area and its centre line.
    double closeW = 0, closeH = 0, closeY = 0;
    double rowW = 0, rowH = 0, labelX = 0, rightX = 0, firstRowY = 0;
    double checkboxScale = 1, knobScale = 1, barThickness = 0;
  };
  const Layout& GetLayout() const { return layout_; }
  // Tab k's centre (k 0 to 5 the tabs, 6 back to the title), unshifted.
  double TabY(int k) const;
  // The y of the slider bar's centre line of a slider row centred at `rowY`.
  double BarY(double rowY) const { return rowY + layout_.rowH / 2 - 15; }
  // Row centres of the tabs, as the tab rows stand.
  double GameRowY(int row) const;
  double SoundRowY(int row) const;
  double ListRowY(int row) const { return layout_.firstRowY + row * (layout_.rowH + 20); }
  // The privacy section's top line: lower on the title screen, where the account section stands.
  double PrivacyY() const { return layout_.firstRowY + (inGame ? -20 : 174); }

  TILLWICK_FIELDS(objMobileSettingMenuContrl, objAnimEase, inGame, currSelectBtn,
                  mainAreaGameOpt_ZoomScrollStartChange, mainAreaSoundOpt_SoundScrollStartChange,
                  mainAreaSoundOpt_MusicScrollStartChange, btnBackOffsetY)

 private:
  bool Paused() const;
  bool InCheckbox(double px, double py, double rowY) const;
  bool InKnob(double px, double py, double rowY, double fraction) const;
  double SliderFraction(double fingerX) const;
  // A checkbox row's slot flips; texts go between "yes" and "no".
  void TapCheckbox(bool& flag);
  void EndDrag();
  void PressClose();
  bool CustomLayoutRowShown() const;

  Layout layout_;
};

// Opens the screen one depth in front of `opener` unless one is open already; in play `inGame` is set.
// Returns whether a new screen was made.
bool OpenMobileSettings(const Instance& opener, bool inGame);
