/*
 * Runs and draws the skill grid as a menu window. OnStep counts down the delays, gathers the ways
 * to close into one request, then hands the pointer to selection, the open details or scrolling,
 * in that order. OnGui draws from the same NodeCentre and UnlockButton geometry that presses are
 * tested against, so a change there moves picture and hit area together. It also measures the
 * scroll limit that OnStep clamps to.
 */
#include "player/skill_window.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "assets/art/items.h"
#include "assets/art/ui.h"
#include "assets/sound/effects.h"
#include "core/localization.h"
#include "engine/audio/audio.h"
#include "engine/graphics/draw.h"
#include "engine/runtime/kind.h"
#include "engine/runtime/random.h"
#include "engine/runtime/world.h"
#include "input/logical_input.h"
#include "net/session/objNetManager.h"
#include "net/session/roles.h"
#include "player/skill_look.h"
#include "player/skills.h"
#include "ui/draw_state.h"
#include "ui/ui_input.h"

TILLWICK_KIND(objSkillGridWindowsControl, {.parent = "parMenu"});

namespace {

constexpr Color kGrey = Color::FromNumber(8421504);
constexpr Color kLearnedYellow = Color::FromNumber(65535);
// Three countdowns share this length, and they can add up: a tap outside the window waits 10 steps
// to raise the close request, then 10 more before the instance goes.
constexpr int kTapDelay = 10;

void PlayVaried(SoundId sound) { SoundPlay(sound, {.pitch = CosmeticRange(0.9, 1.1)}); }

}  // namespace

// A window 392 wide gives (392 - 40) / 8 / 44 = 1, so a cell, node plus gap, takes 44 times the
// scale.
void objSkillGridWindowsControl::OnCreate() {
  PlaceCentred(kTile);
  // Eight columns fill the window's width.
  skillScale = (width - 2 * kGap) / 8 / (kNodeSize + kGap);
}

// The outer margin stays unscaled while half a scaled gap precedes the first node. At scale 1,
// column 0 is centred at left + 42 and column 7 at left + 350. The scroll offset is zero or
// negative, so scrolling moves rows up.
Vec2 objSkillGridWindowsControl::NodeCentre(int column, int row) const {
  const double s = skillScale;
  return {left + kGap + kGap * s / 2 + kNodeSize * s / 2 + column * (kNodeSize + kGap) * s,
          top + kGap + scrollYOffset + kGap * s / 2 + kNodeSize * s / 2 + row * (kNodeSize + kGap) * s};
}

bool objSkillGridWindowsControl::InsideContent(Vec2 p) const {
  return p.x >= left && p.x <= left + width && p.y >= top + 34 && p.y <= top + height - 2;
}

// The box is centred 40 above the window's bottom edge, so it spans from 60 to 20 above it.
std::array<double, 4> objSkillGridWindowsControl::UnlockButton() const {
  const double w = 160;
  const double h = 40;
  const double cx = left + width / 2;
  const double cy = top + height - h;
  return {cx - w / 2, cy - h / 2, cx + w / 2, cy + h / 2};
}

bool objSkillGridWindowsControl::MayLearn() { return isHost() || isNotConnect(); }

// LearnSkill does not test the skill's state or the points, so the caller must have passed
// MayLearn and LearnableNow. The selection is cleared only after it has been used; -4 matches no
// skill.
void objSkillGridWindowsControl::unlockSkill() {
  LearnSkill(skillSelected);
  skillSelected = -4;
  if (objNetManager* manager = NetManager(); manager && isHost()) manager->isCanSyncSkill = true;
}

void objSkillGridWindowsControl::SelectStep() {
  const UiInput& input = TheUiInput();
  // This runs before the press test because the countdown must go on in steps without a press. If
  // the pointer is still held when it ends, the details stay shut, which leaves a drag begun on
  // the selected node to scroll.
  if (detailDelay > 0 && --detailDelay == 0 && !input.pointerHeld) skillDetailOpen = true;
  if (!input.pointerPressed) return;
  const double half = kNodeSize * skillScale / 2;
  for (int row = 0; row < kSkillGridSize; ++row) {
    for (int column = 0; column < kSkillGridSize; ++column) {
      const int skill = kSkillGrid[row][column];
      if (Skills().unlocked[skill] == SkillState::Hidden) continue;
      const Vec2 c = NodeCentre(column, row);
      if (std::abs(input.pointer.x - c.x) > half || std::abs(input.pointer.y - c.y) > half) continue;
      if (skill != skillSelected) {
        skillSelected = skill;
        PlayVaried(sndUiSelect);
      } else {
        PlayVaried(sndSkillView);
        detailDelay = kTapDelay;
      }
      return;
    }
  }
}

void objSkillGridWindowsControl::OnStep() {
  if (destroyDelay > 0) {
    if (--destroyDelay == 0) DestroyInstance(*this);
    return;
  }
  // 1.
  cursorAnim = cursorAnim >= 30 ? 0 : cursorAnim + 1;
  if (InputCheckPressed(LogicalInput::Menu) || kill) {
    isExitOrBackPress = true;
    // Cleared at once, or the request would come back each step and close the window right after
    // the details.
    kill = false;
  }
  if (closeDelay > 0 && --closeDelay == 0) isExitOrBackPress = true;
  // 2. A close request shuts the details first, then the window.
  if (isExitOrBackPress) {
    isExitOrBackPress = false;
    if (skillDetailOpen) {
      PlayVaried(sndSkillCancelView);
      skillDetailOpen = false;
    } else {
      PlayVaried(sndMenuClose);
      destroyDelay = kTapDelay;
      return;
    }
  }
  SelectStep();

  const UiInput& input = TheUiInput();
  // 3.
  if (skillDetailOpen) {
    if (input.pointerPressed) {
      const auto [bl, bt, br, bb] = UnlockButton();
      const bool onButton =
          input.pointer.x >= bl && input.pointer.x <= br && input.pointer.y >= bt && input.pointer.y <= bb;
      if (onButton && MayLearn() && LearnableNow(skillSelected)) {
        unlockSkill();
        PlayVaried(sndChooseSkill);
        skillDetailOpen = false;
      } else if (!InsideWindow(input.pointer)) {
        closeDelay = kTapDelay;
      }
    }
    return;
  }
  // 4.
  if (scrollStartCheck) {
    if (!input.pointerHeld) {
      scrollStartCheck = false;
    } else {
      // scrollYPre holds the pointer's y less the offset at the press, so the grabbed spot follows
      // the pointer. Pressing at 200 with offset -30 stores 230, and moving to 150 gives -80, or
      // -60 if scrollYMax is 60. The max keeps the lower bound from passing 0 when the grid fits,
      // as clamp needs ordered bounds.
      scrollYOffset = std::clamp(input.pointer.y - scrollYPre, -std::max(scrollYMax, 0.0), 0.0);
    }
    return;
  }
  if (!input.pointerPressed) return;
  // 5 and 6.
  if (InsideContent(input.pointer)) {
    scrollStartCheck = true;
    scrollYPre = input.pointer.y - scrollYOffset;
  } else if (!InsideWindow(input.pointer)) {
    closeDelay = kTapDelay;
  }
}

void objSkillGridWindowsControl::OnGui() {
  const double gw = GuiWidth();
  const double gh = GuiHeight();
  // 1 and 2.
  SetColor(colors::kBlack);
  SetAlpha(0.3);
  DrawRectangle(0, 0, gw, gh);
  SetAlpha(1);
  SetColor(colors::kWhite);
  DrawSpriteNineSlice(sprPanel, 0, left, top, width, height);
  // 3.
  SetColor(colors::kBlack);
  SetAlpha(0.8);
  DrawRectangle(left + 2, top + 2, left + width - 2, top + 32);
  SetAlpha(1);
  SetFont(GetMainFont());
  SetHAlign(HAlign::Center);
  SetVAlign(VAlign::Middle);
  DrawSkillText(gw / 2, top + 18, Localize("uiSkillPoints") + ": " + std::to_string(GetPlayerSkillPoints()),
                1, colors::kWhite);

  // 4. The nodes, clipped to the content area.
  const double s = skillScale;
  const double contentTop = top + 34;
  const double contentBottom = top + height - 2;
  for (int row = 0; row < kSkillGridSize; ++row) {
    for (int column = 0; column < kSkillGridSize; ++column) {
      const int skill = kSkillGrid[row][column];
      const SkillState state = Skills().unlocked[skill];
      if (state == SkillState::Hidden) continue;
      const Vec2 c = NodeCentre(column, row);
      // Only nodes wholly above or below the content area are skipped; one that straddles an edge
      // is drawn in full.
      if (c.y + kNodeSize * s / 2 < contentTop || c.y - kNodeSize * s / 2 > contentBottom) continue;
      const bool learned = state == SkillState::Learned;
      const Color tint = learned ? colors::kWhite : kGrey;
      const double opacity = learned ? 1 : 0.5;
      DrawSpriteExt(SkillBorderSprite(skill), learned ? 2 : 0, c.x, c.y, s, s, 0, tint, opacity);
      DrawSpriteExt(sprSkills, skill, c.x, c.y, s, s, 0, tint, opacity);
      if (skill == skillSelected) {
        const double size = kNodeSize * s;
        // Whole-number division holds a frame for three steps; the counter's 0 to 30 gives frames
        // 0 to 10.
        const int cursorFrame = cursorAnim / 3;
        DrawSpriteStretched(sprCursor2x2, cursorFrame, c.x - size / 2, c.y - size / 2, size, size);
        DrawSkillText(c.x, c.y + size / 2 + 8, GetSkillData(skill, 0), 1,
                      learned ? kLearnedYellow : colors::kWhite);
      }
    }
  }
  // 5. How far the grid reaches below the window, measured while unscrolled.
  if (scrollYOffset == 0) {
    // This works out as 354 times the scale, less the height: 54 at scale 1 and height 300.
    // NodeCentre includes the scroll offset, so measuring during a scroll would shrink the limit.
    scrollYMax = NodeCentre(7, 7).y - (top + 20) - height + kNodeSize * s;
  }

  // 6. The details.
  if (skillDetailOpen && skillSelected >= 0 && skillSelected < kSkillCount) {
    SetColor(colors::kBlack);
    SetAlpha(0.5);
    DrawRectangle(left, top, left + width, top + height);
    SetAlpha(1);
    // The range check above matters here, since -4 would index outside the array.
    const SkillState state = Skills().unlocked[skillSelected];
    const double big = 1.5 * s;
    const double cx = left + width / 2 - 1.5 * kNodeSize * s;
    const double cy = top + height / 2;
    DrawSpriteExt(SkillBorderSprite(skillSelected), state == SkillState::Learned ? 2 : 1, cx, cy, big, big, 0,
                  colors::kWhite, 1);
    DrawSpriteExt(sprSkills, skillSelected, cx, cy, big, big, 0, colors::kWhite, 1);
    SetHAlign(HAlign::Left);
    DrawSkillText(left + width / 2, cy, GetSkillData(skillSelected, 1), 1, colors::kWhite, 1, gw / 3);
    if (MayLearn() && state == SkillState::Available) {
      const auto [bl, bt, br, bb] = UnlockButton();
      // Grey means available but not learnable now, for want of a point or because the skill is
      // not implemented; the press in OnStep applies the same test.
      const Color tint = LearnableNow(skillSelected) ? colors::kWhite : kGrey;
      DrawSpriteNineSlice(sprButton, 0, bl, bt, br - bl, bb - bt, tint, 1);
      SetHAlign(HAlign::Center);
      DrawSkillText((bl + br) / 2, (bt + bb) / 2, Localize("uiSkillWindowUnlock"), 1, tint);
    }
  }
  DrawReset();
}

void OpenSkillWindow() {
  // A window counting down to its destruction still exists, so a call in those steps opens
  // nothing.
  if (TheWorld().Any(KindOf<objSkillGridWindowsControl>())) return;
  Create<objSkillGridWindowsControl>(0, 0, -100);
}
