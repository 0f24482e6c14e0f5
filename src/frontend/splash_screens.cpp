/*
 * Takes the player through the timed screens before the title, each one ending in a room change. A
 * logo screen moves along in its step: `fade` first falls and later climbs, and at 1.5 the virtual
 * `Finish` picks the room. Input is read at the end of the step, so a skip shapes the fade from
 * the step after. Drawing puts the art down first and the black cover over it. The loading bar has
 * no cover and leaves its room change to its destruction.
 */
#include "frontend/splash_screens.h"

#include <algorithm>
#include <string>

#include "assets/art/ui.h"
#include "assets/sound/effects.h"
#include "core/easing.h"
#include "core/game_init.h"
#include "core/game_options.h"
#include "core/game_state.h"
#include "engine/graphics/draw.h"
#include "engine/graphics/sprite.h"
#include "engine/graphics/text_outline.h"
#include "engine/input/input.h"
#include "engine/input/vk.h"
#include "engine/io/files.h"
#include "engine/runtime/kind.h"
#include "engine/runtime/random.h"
#include "engine/runtime/room.h"
#include "engine/runtime/world.h"
#include "frontend/room_names.h"
#include "input/logical_input.h"
#include "ui/draw_state.h"
#include "world/world_control.h"

TILLWICK_KIND(objFanArtFetch, {});
TILLWICK_KIND(objQuenbyhallLogoMobile, {});
TILLWICK_KIND(objLoadingControl, {});
TILLWICK_KIND(objSaveExplain, {});

namespace {

// The splash art is drawn for a 320 x 180 screen; the GUI shows it this much larger.
double ArtScale() { return GuiHeight() / 180.0; }

// Any key, any mouse button or tap, or the pad's confirm button, in this frame.
bool SkipPressed() {
  // Without input devices nothing can be pressed, so the screen just runs its time.
  Input* devices = WorldDevices();
  if (!devices) return false;
  const Platform platform = GameInput().platform;
  // Keys count on the desktops only, while the mouse buttons below are asked for on every
  // platform.
  if (IsDesktop(platform) && devices->KeyPressed(vk::kAnyKey)) return true;
  for (const int button : {mouse::kLeft, mouse::kRight, mouse::kMiddle}) {
    if (devices->MousePressed(button)) return true;
  }
  const int slot = GameInput().gamepadIndex;
  // The Switch confirms with a different face button from the other platforms.
  const int confirm = platform == Platform::Switch ? pad::kFace2 : pad::kFace1;
  return devices->PadConnected(slot) && devices->PadDown(slot, confirm);
}

}  // namespace

double SplashTextScale(std::string_view text, double scale) {
  // The text is measured in the current font, so the font must be set before the call. On a
  // 1280-wide GUI the limit is 1177.6: a text 800 wide at scale 2 would take 1600, so the scale
  // drops to 2 * 1177.6 / 1600 = 1.472.
  const double width = TextWidth(text) * scale;
  const double room = GuiWidth() * 0.92;
  return width > room ? scale * room / width : scale;
}

bool SplashConfigPresent(bool phoneRule) {
  // `phoneRule` matters on the Xbox One alone: false lets it pass without looking for a file, true
  // sends it to the same file check as the phones.
  const Platform platform = GameInput().platform;
  if (IsDesktop(platform)) return FileExists("config.txt") || FileExists("config");
  if (platform == Platform::XboxOne && !phoneRule) return true;
  return FileExists("gameConfig");
}

// --- The shared timeline -------------------------------------------------------------------------------

void SplashScreen::OnStep() {
  // Counted before use, so the first step already sees frame 1.
  ++frame;
  // Steps 1 to 89 bring the alpha to 0.89, and the faster rate then fills it by step 91.
  imageAlpha = std::min(1.0, imageAlpha + (frame < 90 ? 0.01 : 0.1));
  if (frame < 120 && !skip) {
    // Nothing stops the fall at 0: after 119 steps `fade` is about -4.95. That depth is what holds
    // the art in view, since the climb of 0.02 a step needs some 247 steps to get back to 0 and
    // the cover shows again only then.
    fade -= 0.05;
  } else {
    // A skip climbs 0.145 a step instead of 0.02. From the lowest point, -4.95, that reaches 1.5
    // in 45 steps rather than 323.
    fade += 0.02 + (skip ? 0.125 : 0);
  }
  // The cover is opaque from 1 on, so the stretch up to 1.5 is a pause on black, 25 steps long
  // without a skip.
  if (fade >= 1.5) Finish();
}

void SplashScreen::OnEndStep() {
  // Once set, `skip` stays set, and neither the file nor the input is asked for again.
  if (!skip && SkipAllowed() && SkipPressed()) skip = true;
}

bool SplashScreen::SkipAllowed() const { return SplashConfigPresent(false); }

void SplashScreen::DrawCover() const {
  SetColor(colors::kBlack);
  // `fade` runs well below 0 and above 1, so it is clamped before it serves as an alpha.
  SetAlpha(std::clamp(fade, 0.0, 1.0));
  DrawRectangle(0, -3, GuiWidth(), GuiHeight() + 3);
  DrawReset();
}

// --- Fan art ----------------------------------------------------------------------------------------------

void objFanArtFetch::OnStep() {
  // No picture address is set for this edition, so there is nothing to wait for. The Xbox One signs a
  // console user in first.
  RoomGoto(GameInput().platform == Platform::XboxOne ? "rmXboxLogin" : kPublisherLogoRoomName);
}

// --- Publisher logo --------------------------------------------------------------------------------------

void objQuenbyhallLogoMobile::OnCreate() {
  // The longer side counts as the width, so a portrait window gives the same numbers as a
  // landscape one.
  const double w = std::max(GuiWidth(), GuiHeight());
  const double h = std::min(GuiWidth(), GuiHeight());
  // On a window wider than 16:9 the logo is drawn narrower, as the 16:9 frame is stretched over it.
  xscale = (h / 180) / (w / 320) * (w / h) / (16.0 / 9);
  yscale = 1;
  // The voice is kept so that leaving the screen can stop it.
  sound = SoundPlay(sndQuenbyhall2);
  imageIndex = 0;
  // `OnStep` moves `imageIndex` itself, so the automatic animation is held at zero.
  imageSpeed = 0;
}

void objQuenbyhallLogoMobile::OnStep() {
  // The logo's animation plays once and holds its last frame.
  const SpriteInfo& logo = GetSprite(sprQuenbyhallLogo);
  // Speed is turned into frames per step at 60 steps a second: a 30-per-second sprite moves half a
  // frame each step. The cap is the last valid index, 19 for 20 frames.
  imageIndex = std::min<double>(logo.FrameCount() - 1, imageIndex + logo.framesPerSecond / 60.0);
  SplashScreen::OnStep();
}

void objQuenbyhallLogoMobile::OnGui() {
  const double s = ArtScale();
  SetTextureFilter(true);
  DrawSpriteExt(sprQuenbyhallLogo, imageIndex, GuiWidth() / 2.0, GuiHeight() / 2.0, s * xscale, s * yscale, 0,
                colors::kWhite, imageAlpha);
  SetTextureFilter(false);
  DrawReset();
  DrawCover();
}

void objQuenbyhallLogoMobile::Finish() {
  // A skip can end the screen before the jingle does.
  if (VoicePlaying(sound)) VoiceStop(sound);
  RoomGoto(kLoadingRoomName);
}

void objQuenbyhallLogoMobile::OnRoomEnd() {
  // Covers a room change that did not come through `Finish`. After `Finish` the voice is already
  // stopped and the check finds nothing to do.
  if (CurrentRoomName() == kPublisherLogoRoomName && VoicePlaying(sound)) VoiceStop(sound);
}

bool objQuenbyhallLogoMobile::SkipAllowed() const { return SplashConfigPresent(true); }

// --- Loading ----------------------------------------------------------------------------------------------

void objLoadingControl::OnStep() {
  if (anim >= 119) {
    DestroyInstance(*this);
    return;
  }
  // With no target the bar needs 119 steps and the next one destroys it. With a target, steps of 2
  // to 8 fill it in 15 to 60 steps.
  anim += TheGameEntry().roomGotoTarget.empty() ? 1 : RandomRange(2, 8);
}

void objLoadingControl::OnDestroy() {
  std::string& target = TheGameEntry().roomGotoTarget;
  if (!target.empty()) {
    // `target` refers to the shared field, so the name is copied before the clearing empties it.
    // Clearing it keeps a later loading screen from going to the same room again.
    const std::string room = target;
    target.clear();
    RoomGoto(room);
  } else {
    RoomGotoNext();
  }
}

void objLoadingControl::OnGui() {
  // A fast run can jump past 119, and stopping here keeps the bar's frame index at 118 or lower.
  if (anim >= 119) return;
  const double s = ArtScale();
  const double cx = GuiWidth() / 2.0;
  const double cy = GuiHeight() / 2.0;
  // The night sky covers any window; the bar keeps the size of the art.
  const double cover = std::max(s, GuiWidth() / 320.0);
  DrawSpriteExt(sprLoadingBg, 0, cx, cy, cover, cover, 0, colors::kWhite, 1);
  DrawSpriteExt(sprLoadingBar, std::floor(anim), cx, cy, s, s, 0, colors::kWhite, 1);
}

// --- Autosave notice -----------------------------------------------------------------------------------

struct SaveExplainText {
  const char* language;
  const char* line1;
  const char* line2;
  // Moves both lines down together, in GUI units.
  double offset;
  // The icon's scale over this is the text's scale, so a larger divisor suits longer lines: at
  // scale 3.5, 2 gives 1.75 and 3 gives about 1.17.
  double divisor;
  // The distance of each line from the middle, the first above and the second below.
  double spacing;
};

namespace {

constexpr SaveExplainText kSaveExplainTexts[] = {
    {"chinese", "本游戏使用自动保存功能。", "当显示此图标时请不要关闭你的Nintendo Switch或按下HOME键。", 5, 2,
     80},
    {"chinese_traditional", "本遊戲使用自動保存功能。",
     "當顯示此圖示時請不要關閉你的Nintendo Switch或按下HOME鍵。", 5, 2, 80},
    {"french", "ce jeu intègre une fonction de sauvegarde automatique.",
     "n'éteignez pas votre console nintendo switch et n'appuyez\npas sur le bouton home quand cette icône "
     "est affichée.",
     20, 3, 80},
    {"german", "Dieses Spiel speichert automatisch.",
     "Schalte deine Nintendo Switch nicht aus\nund drücke auch nicht auf den HOME-Knopf,\nwährend dieses "
     "Symbol erscheint.",
     25, 2, 100},
    {"japanese", "このゲームはオートセーブに対応しています。",
     "アイコンが表示されている間は、Nintendo "
     "Switchの電源を切ったり、\nHOMEボタンを押したりしないでください。",
     15, 2, 80},
    {"korean", "이 게임은 자동으로 저장됩니다.",
     "아이콘이 표시되고 있는 동안은 Nintendo Switch의 전원을 끄거나 \nHOME 버튼을 누르지 마세요.", 15, 2, 80},
    {"portuguese", "este jogo salva automaticamente.",
     "não desligue seu nintendo switch ou pressione o botão home\nenquanto este ícone for exibido.", 20, 3,
     80},
    {"russian", "В игре работает функция автоматического сохранения.",
     "Не выключайте Nintendo Switch и не нажимайте кнопку HOME,\nпока отображается значок.", 10, 2, 80},
    {"spanish", "este juego utiliza una función de guardado automático.",
     "no apagues tu nintendo switch ni pulses el botón home\nmientras se muestre este icono.", 20, 3, 80},
    {"thai", "เกมนี้ใช้ฟีเจอร์เซฟอัตโนมัติ", "ห้ามปิด Nintendo Switch หรือกดปุ่ม HOME ระหว่างที่ไอคอนปรากฏอยู่", 10, 2, 80},
    {"turkish", "bu oyun otomatik kayıt sistemine sahip.",
     "simge görünürken nintendo switch'ini\nkapatma veya home düğmesine basma.", 20, 2.5, 80},
};
constexpr SaveExplainText kSaveExplainDefault = {
    "",
    "This game uses an autosave feature.",
    "Do not turn off your Nintendo Switch or press\nthe HOME Button while the icon is displayed.",
    0,
    2,
    80};

}  // namespace

void objSaveExplain::OnCreate() {
  // Its texts speak of the Switch's power and HOME buttons, so only the Switch shows it.
  if (GameInput().platform != Platform::Switch) {
    // `text_` stays null on this path, which is how the step and the drawing know that the notice
    // is being passed over.
    RoomGoto(kInputSelectRoomName);
    return;
  }
  xscale = yscale = 3;
  // The English text stands unless a row below matches the language exactly.
  text_ = &kSaveExplainDefault;
  for (const SaveExplainText& entry : kSaveExplainTexts) {
    if (GameOptions().language == entry.language) text_ = &entry;
  }
}

void objSaveExplain::OnStep() {
  // Returning before the shared timeline also keeps `Finish` from asking for the room a second
  // time.
  if (!text_) return;
  // The shared step raises `frame` only at the end of this method, so `frame + 1` is the number of
  // the current step. The sound plays once, on step 90.
  if (frame + 1 == 90 && !skip) SoundPlay(sndBuildOpen);
  if (frame + 1 >= 90) {
    scaleAnim = std::min(100, scaleAnim + 1);
    xscale = yscale = EaseBetweenValues(3, 3.5, scaleAnim, 60, Ease::ElasticOut);
    imageAngle = EaseBetweenValues(15, 0, scaleAnim, 60, Ease::ElasticOut);
  }
  SplashScreen::OnStep();
}

void objSaveExplain::OnGui() {
  constexpr double kIconArt = 1.5;
  if (!text_) return;
  const double cx = GuiWidth() / 2.0;
  const double cy = GuiHeight() / 2.0;
  // The 16-pixel icon at the size of the studio logo's art, which springs the same way.
  DrawSpriteExt(sprSaveIcon, 0, cx, cy, xscale * kIconArt, yscale * kIconArt, imageAngle, colors::kWhite,
                imageAlpha);
  // The main font in every language: the lines keep their capitals (the HOME Button), which the
  // lower-case sprite font has not.
  SetFont(GetMainFont());
  SetHAlign(HAlign::Center);
  SetVAlign(VAlign::Middle);
  // The text follows the icon's spring, and the width limit is applied anew in each draw.
  const double s1 = SplashTextScale(text_->line1, xscale / text_->divisor);
  const double s2 = SplashTextScale(text_->line2, yscale / text_->divisor);
  // With the German row, offset 25 and spacing 100, the lines sit 75 above and 125 below the
  // middle.
  DrawTextOutline(cx, cy - text_->spacing + text_->offset, text_->line1, colors::kWhite, imageAlpha, s1, s1,
                  0);
  DrawTextOutline(cx, cy + text_->spacing + text_->offset, text_->line2, colors::kWhite, imageAlpha, s2, s2,
                  0);
  DrawReset();
  DrawCover();
}

void objSaveExplain::Finish() { RoomGoto(kInputSelectRoomName); }

bool objSaveExplain::SkipAllowed() const { return SplashConfigPresent(true); }
