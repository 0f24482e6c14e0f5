/*
 * Plays the studio logo and then the credits roll. objVelkinLogo is a splash screen whose Finish
 * enters the credits room. On creation objCredits calls LayoutCredits once, which turns the
 * numbered texts of the language file into a flat list of CreditsLine at fixed positions. The
 * lines themselves never move after that: OnStep lowers one scroll offset, and both the mouse test
 * in OnStep and the drawing in OnGui add it to a line's y, so the two must keep doing it alike.
 * Leave is the way out, and its kill flag ends the handling of input.
 */
#include "frontend/credits.h"

#include <algorithm>
#include <cmath>

#include "app/edition.h"
#include "assets/art/extras.h"
#include "assets/art/npcs.h"
#include "assets/art/structures.h"
#include "assets/art/ui.h"
#include "assets/music.h"
#include "assets/sound/effects.h"
#include "core/easing.h"
#include "core/game_options.h"
#include "core/game_state.h"
#include "core/localization.h"
#include "engine/audio/audio.h"
#include "engine/base/format.h"
#include "engine/graphics/draw.h"
#include "engine/graphics/sprite.h"
#include "engine/graphics/text_outline.h"
#include "engine/input/input.h"
#include "engine/input/vk.h"
#include "engine/runtime/kind.h"
#include "engine/runtime/random.h"
#include "engine/runtime/room.h"
#include "engine/runtime/world.h"
#include "frontend/room_names.h"
#include "frontend/transition.h"
#include "input/logical_input.h"
#include "platform/account.h"
#include "platform/display_area.h"
#include "ui/draw_state.h"
#include "ui/screen_buttons.h"
#include "ui/ui_input.h"
#include "world/music_fader.h"
#include "world/world_control.h"

TILLWICK_KIND(objVelkinLogo, {});
TILLWICK_KIND(objCredits, {});

namespace {

constexpr Color kOrange{255, 160, 64};
constexpr double kListSpacing = 25;
// The credits are laid out in GUI pixels; the roll's pictures are drawn this much larger than theirs.
constexpr double kPortraitScale = 2;
constexpr double kLogoScale = 2.5;

}  // namespace

// --- Studio logo -----------------------------------------------------------------------------------------

std::string_view VelkinThanks(std::string_view language) {
  // The line breaks are part of the text, since the drawing call gets no wrap width. A language
  // without its own line here, Japanese among them, gets the English one.
  if (language == "chinese") return "感谢游玩《Tillwick》，\n愿你的群岛日益繁荣。";
  if (language == "chinese_traditional") return "感謝遊玩《Tillwick》，\n願你的群島日益繁榮。";
  return "Thank you for\nplaying Tillwick.\nMay your islands\ngrow and grow!";
}

void objVelkinLogo::OnCreate() {
  x = GuiWidth() / 2.0;
  y = GuiHeight() / 2.0;
  // The GUI keeps the shape of the art on every window, so the logo needs no correction for a screen
  // wider than 16:9: squeezed, it would be an egg on a phone.
  aspect = 1;
  xscale = 3;
  yscale = 3 * aspect;
}

void objVelkinLogo::OnStep() {
  // The sounds hang on one exact step and are left out once skip is set, while the growth below
  // runs from that step on whether or not it is set.
  if (frame + 1 == 90 && !skip) {
    SoundPlay(sndVelkinLogo);
    SoundPlay(sndChooseSkill);
  }
  if (frame + 1 >= 90) {
    scaleAnim = std::min(100, scaleAnim + 1);
    xscale = EaseBetweenValues(3, 3.5, scaleAnim, 60, Ease::ElasticOut);
    yscale = EaseBetweenValues(3 * aspect, 3.5 * aspect, scaleAnim, 60, Ease::ElasticOut);
    imageAngle = EaseBetweenValues(15, 0, scaleAnim, 60, Ease::ElasticOut);
  }
  SplashScreen::OnStep();
}

void objVelkinLogo::OnGui() {
  const double cx = GuiWidth() / 2.0;
  const double cy = GuiHeight() / 2.0;
  DrawSpriteExt(sprVelkinLogo, 0, cx - 150, cy, xscale * 1.5, yscale * 1.5, imageAngle, colors::kWhite,
                imageAlpha);
  const std::string_view language = GameOptions().language;
  // The main font holds the Latin lines with their capitals as well as the Chinese ones.
  SetFont(GetMainFont());
  SetHAlign(HAlign::Center);
  SetVAlign(VAlign::Middle);
  const std::string_view thanks = VelkinThanks(language);
  DrawTextOutline(cx + 150, cy - 40, thanks, colors::kWhite, imageAlpha, SplashTextScale(thanks, xscale / 2),
                  SplashTextScale(thanks, yscale / 2), 0);
  DrawReset();
  DrawCover();
}

void objVelkinLogo::Finish() { RoomGoto("rmCredits"); }

// --- Layout ------------------------------------------------------------------------------------------------

int LogoIndexOf(std::string_view language) {
  if (language == "chinese") return 1;
  if (language == "japanese") return 2;
  return 0;
}

std::vector<std::string> CreditsList(std::string_view prefix) {
  std::vector<std::string> list;
  for (int i = 0;; ++i) {
    // Numbering must run from 0 without a gap: with texts 0, 1 and 3 the loop stops at 2 and the
    // last one never shows. An empty text ends the list in the same way.
    std::string text = LocalizeOptional(Format("{}{}", prefix, i));
    if (text.empty()) break;
    list.push_back(std::move(text));
  }
  return list;
}

std::vector<CreditsLine> LayoutCredits(double top, double cx) {
  using Kind = CreditsLine::Kind;
  std::vector<CreditsLine> out;
  double y = top;
  // Takes its height as an argument rather than from y, so that a list can place its entries
  // without moving the cursor; the callers below advance y by hand.
  auto add = [&](Kind kind, double at, double x, std::string text, std::string second = {}, int index = 0) {
    out.push_back({kind, at, x, std::move(text), std::move(second), index});
  };
  auto heading = [&](std::string_view key) { add(Kind::Heading, y, cx + 5, Localize(key)); };
  // Does not advance y, which lets two portraits stand side by side at cx - 80 and cx + 80. The
  // index also picks the caption, the picture frame, the link and the slot in objCredits::hover,
  // so it has to stay below kPortraits.
  auto portrait = [&](int index, double x) {
    add(Kind::Portrait, y, x, Localize(Format("creditsPortrait{}", index)), "", index);
  };
  // A list one entry every `spacing`; returns where the next entry would stand.
  auto list = [&](double from, std::string_view prefix, Kind kind, int colour, double spacing) {
    double at = from;
    for (std::string& text : CreditsList(prefix)) {
      add(kind, at, cx, std::move(text), "", colour);
      at += spacing;
    }
    return at;
  };
  auto pairs = [&](double from, std::string_view roles, std::string_view names) {
    const std::vector<std::string> role = CreditsList(roles);
    const std::vector<std::string> name = CreditsList(names);
    double at = from;
    // The shorter list sets the count: a role without a name of the same number, or the reverse,
    // is dropped.
    for (std::size_t i = 0; i < std::min(role.size(), name.size()); ++i) {
      add(Kind::Pair, at, cx, role[i], name[i]);
      at += kListSpacing;
    }
    return at;
  };

  add(Kind::Logo, y, cx, "");
  y += 200;
  heading("creditsHeadGame");
  y += 60;
  portrait(0, cx);
  y += 100;
  heading("creditsHeadArt");
  y += 60;
  portrait(1, cx - 80);
  portrait(2, cx + 80);
  y += 120;
  portrait(3, cx - 80);
  portrait(4, cx + 80);
  y += 150;
  heading("creditsHeadAudio");
  y += 60;
  portrait(5, cx - 80);
  portrait(6, cx + 80);
  y += 150;
  heading("creditsHeadProgramming");
  y += 70;
  portrait(7, cx - 80);
  portrait(8, cx + 80);
  y += 100;
  heading("creditsHeadCommunity");
  y += 60;
  portrait(9, cx);
  y += 150;
  heading("creditsHeadPublisher");
  y += 60;
  y = pairs(y, "creditsPublisherRole", "creditsPublisherName") + 150;
  heading("creditsHeadLocalization");
  y += 60;
  y = pairs(y, "creditsLocalizationRole", "creditsLocalizationName") + 150;
  heading("creditsHeadPort");
  y += 60;
  add(Kind::Line, y, cx, Localize("creditsPortBy"), "", 1);
  const double programmersEnd = list(y + kListSpacing, "creditsPortProgrammer", Kind::Line, 0, kListSpacing);
  // Takes back the spacing that list adds after its last entry, so the next caption stands 50
  // below the last name. With the caption at 1000 and two names at 1025 and 1050, list returns
  // 1075 and y becomes 1100. With no names y ends 50 below the caption itself.
  y = programmersEnd - kListSpacing + 50;
  add(Kind::Line, y, cx, Localize("creditsTestingBy"), "", 1);
  const double testersEnd = list(y + kListSpacing, "creditsTester", Kind::Line, 0, kListSpacing);
  y = testersEnd - kListSpacing + 50;
  add(Kind::Line, y, cx, Localize("creditsAdditionalArt"), "", 1);
  y += 175;
  heading("creditsHeadThanks");
  y += 60;
  y = list(y, "creditsThanks", Kind::Thanks, 0, 120) + 100;
  heading("creditsHeadModerators");
  y += 40;
  y = list(y, "creditsModerator", Kind::SmallName, 0, kListSpacing) + 100;
  heading("creditsHeadMembers");
  y += 40;
  y = list(y, "creditsMember", Kind::SmallName, 0, kListSpacing) + 200;
  heading("creditsHeadSupporters");
  y += 100;
  y = list(y, "creditsSupporter", Kind::Line, 2, kListSpacing) + 200;
  add(Kind::Closing, y, cx, Localize("creditsClosing"));
  y += 100;
  add(Kind::Dance, y, cx, "");
  return out;
}

// --- The roll ----------------------------------------------------------------------------------------------

void objCredits::OnCreate() {
  exitButton = CreateExitButton(*this, ExitButtonLeftX(), 60);
  if (WorldControl* world = TheWorldControl()) world->zoom = 1.5;
  PlayMusic(musicCredits);
  x = GuiWidth() / 2.0;
  y = GuiHeight() / 2.0;
  // The top is the middle of the screen, so the logo starts centred and the rest comes up from
  // below. Texts and positions are read here once and stay as they are for the whole roll.
  lines = LayoutCredits(y, x);
}

bool objCredits::SpedUp() const {
  const Input* devices = WorldDevices();
  if (GameOptions().inputMethod == InputMethod::KeyboardMouse) {
    // A keyboard player needs the window in focus, so keys typed into another program do not hurry
    // the roll. Of the mouse buttons just the right one counts.
    return devices && devices->Focused() &&
           (devices->KeyDown(vk::kAnyKey) || devices->MouseDown(mouse::kRight));
  }
  return InputCheckDown(LogicalInput::X) || InteractDown() || InputCheckDown(LogicalInput::Y);
}

void objCredits::Leave() {
  // OnStep returns early on this flag, so Leave runs once and the zoom put back to 1 below is not
  // overwritten with 1.5 by the next step.
  kill = true;
  if (WorldControl* world = TheWorldControl()) world->zoom = 1;
  TransitionThroughLoading(kMainMenuRoomName);
  SoundPlay(sndUiSelect, {.pitch = CosmeticRange(0.9, 1.1)});
  if (objExitButton* button = exitButton.Get()) {
    button->kill = true;
    button->pressed = false;
  }
}

void objCredits::OnStep() {
  // 1 and 2.
  scroll -= 0.35;
  // Comes on top of the steady 0.35, which makes 3.35 pixels a step: a stretch of 335 pixels
  // passes in 100 steps instead of about 957.
  if (SpedUp()) scroll -= 3;
  // 3.
  initAnim = std::min(100.0, initAnim + 1);
  initScale = ElasticEaseOutShortcut(0, 1, initAnim, 120);
  danceAnim = danceAnim > 9 ? 0 : danceAnim + 0.25;
  // 4.
  if (kill) return;
  if (WorldControl* world = TheWorldControl()) world->zoom = 1.5;
  objExitButton* button = exitButton.Get();
  if (InputCheckPressed(LogicalInput::Menu) || (button && button->pressed)) Leave();
  // The portraits that lead to a page, under the mouse.
  const UiInput& input = TheUiInput();
  const bool mouse = GameOptions().inputMethod == InputMethod::KeyboardMouse;
  for (const CreditsLine& line : lines) {
    if (line.kind != CreditsLine::Kind::Portrait) continue;
    const int i = line.index;
    // A portrait whose link text is missing or empty does not react to the mouse at all. The same
    // key goes to OpenEditionPage below.
    const std::optional<std::string> link = EditionText(Format("creditsLink{}", i));
    const bool linked = link && !link->empty();
    const bool over =
        std::abs(input.pointer.x - line.x) <= 50 && std::abs(input.pointer.y - (line.y + scroll)) <= 50;
    if (mouse && linked && over) {
      // Grows to 0.05 at most; OnGui turns that into a picture scale of 2.1 instead of 2 and a
      // caption scale of 0.4 instead of 0.3.
      hover[i] = Approach(hover[i], 0.05, 0.01);
      if (input.pointerPressed) {
        OpenEditionPage(Format("creditsLink{}", i));
        SoundPlay(sndUiSelectFinal, {.pitch = CosmeticRange(0.9, 1.1)});
      }
    } else {
      hover[i] = Approach(hover[i], 0, 0.01);
    }
  }
}

void objCredits::OnGui() {
  using Kind = CreditsLine::Kind;
  const double W = GuiWidth();
  const double H = GuiHeight();
  const double cx = W / 2;
  SetColor(colors::kBlack);
  // Solid while fadeIn is above two thirds, then thinning to one third as the opening fade runs
  // out.
  SetAlpha(std::min(1.0, 1.0 / 3 + fadeIn));
  DrawRectangle(cx - 225 * initScale, 0, cx + 225 * initScale, H);
  DrawReset();
  for (const CreditsLine& line : lines) {
    const double at = line.y + scroll;
    // Pictures reach beyond their centre point, so a line is dropped only when that point is more
    // than 200 pixels off the screen. The plain text kinds use the tighter test further down.
    if (at < -200 || at > H + 200) continue;
    SetHAlign(HAlign::Center);
    SetVAlign(VAlign::Middle);
    switch (line.kind) {
      case Kind::Logo:
        DrawSpriteExt(sprTillwickLogo, LogoIndexOf(GameOptions().language), line.x, at, kLogoScale,
                      kLogoScale, 0, colors::kWhite, 1);
        break;
      case Kind::Heading:
      case Kind::Closing:
        SetFont(Fonts().font);
        DrawTextTransformed(line.kind == Kind::Closing ? cx : line.x, at, line.text, 0.5, 0.5, 0);
        break;
      case Kind::Portrait: {
        // The caption stands under the picture, clear of the heading above it.
        const double h = hover[line.index];
        DrawSpriteExt(sprGlow, 0, line.x, at + 26, 2, 0.6, 0, colors::kBlack, 0.35);
        DrawSpriteExt(sprCreditsPortraits, line.index, line.x, at, kPortraitScale * (1 + h),
                      kPortraitScale * (1 + h), 0, colors::kWhite, 1);
        SetFont(Fonts().font);
        SetVAlign(VAlign::Top);
        DrawTextTransformed(line.x + 5, at + 30, line.text, 0.3 + 2 * h, 0.3 + 2 * h, 0);
        break;
      }
      case Kind::Pair:
        if (at <= 0 || at >= H) break;
        SetFont(GetMainFont());
        DrawTextOutline(cx - 100, at, line.text, kOrange, 1, 0.75, 0.75, 0);
        DrawTextOutline(cx + 100, at, line.second, colors::kWhite, 1, 0.75, 0.75, 0);
        break;
      case Kind::Line:
      case Kind::Thanks:
      case Kind::SmallName: {
        if (at <= 0 || at >= H) break;
        SetFont(GetMainFont());
        // The supporters' names stand at full size, the community's a little smaller than the rest.
        const double k = line.kind == Kind::SmallName ? 0.8 * 0.75 : line.index == 2 ? 1 : 0.75;
        DrawTextOutline(cx, at, line.text, line.index == 1 ? kOrange : colors::kWhite, 1, k, k, 0);
        break;
      }
      case Kind::Dance: DrawSpriteExt(sprVelkinDance, danceAnim, cx, at, 4, 4, 0, colors::kWhite, 1); break;
    }
    DrawReset();
  }
  if (fadeIn > 0) {
    // Lowered here and not in OnStep, so the fade lasts about twenty draws. It is drawn last and
    // covers the column and the lines.
    fadeIn = std::max(0.0, fadeIn - 0.05);
    SetColor(colors::kBlack);
    SetAlpha(fadeIn);
    DrawRectangle(0, 0, W, H);
    DrawReset();
  }
}
