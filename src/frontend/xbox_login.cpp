/*
 * Signs a player in on the Xbox One before the publisher logo. `state` carries the flow: 0 waits
 * for a button, 1 for the account picker's answer, 2 resets the file cache, 3 steps it until it is
 * ready and 4 has asked for the next room. The step drives all of these but the answer, which
 * arrives as an async event and moves 1 on to 2 or back to 0. On other platforms the screen passes
 * straight to the logo, and the step and drawing do nothing.
 */
#include "frontend/xbox_login.h"

#include <algorithm>
#include <cctype>

#include "assets/art/ui.h"
#include "core/easing.h"
#include "core/game_options.h"
#include "core/localization.h"
#include "core/platform.h"
#include "engine/base/log.h"
#include "engine/graphics/draw.h"
#include "engine/graphics/text_outline.h"
#include "engine/input/input.h"
#include "engine/runtime/kind.h"
#include "engine/runtime/room.h"
#include "engine/runtime/world.h"
#include "frontend/room_names.h"
#include "input/glyphs.h"
#include "input/logical_input.h"
#include "platform/console_sdk.h"
#include "platform/xbox_services.h"
#include "save/console_file_cache.h"
#include "ui/draw_state.h"
#include "world/world_control.h"

TILLWICK_KIND(objXboxOneLogin, {});

namespace {

struct PromptRow {
  std::string_view language;
  std::string_view before;
  // The number of spaces left in the line for the button glyph.
  int blanks;
  std::string_view after;
  std::string_view loading;
  // Offsets of the prompt line, multiplied by the text scale when drawn: -9 at scale 2 moves it 18
  // to the left.
  double x;
  double y;
};

// The prompt in the languages whose words the sign-in screen carries itself; every other language takes
// the English texts.
constexpr PromptRow kPrompts[] = {
    {"chinese", "按下", 5, "开始", "正在登录中...", -7, -9},
    {"chinese_traditional", "按下", 5, "開始", "正在登錄中...", -7, -9},
    {"french", "Appuyez sur", 2, "pour commencer", "Chargement...", 0, 0},
    {"german", "Drücke", 5, "zum Starten", "Lädt...", -10, -9},
    {"japanese", "", 4, "を押してスタート", "ローディング中…", -9, -9},
    {"korean", "", 4, "를 눌러 시작", "불러오는 중...", -9, -7},
    {"portuguese", "Pressione", 2, "para começar", "Carregando...", 0, 0},
    {"russian", "Нажмите", 6, "чтобы начать", "Загрузка...", -9, -9},
    {"spanish", "Pulsa", 2, "para comenzar", "Cargando...", 0, 0},
    {"thai", "กด", 4, "เพื่อเริ่ม", "กำลังโหลด", -8, -7},
    {"turkish", "Başlamak için", 2, "'ya bas", "Yükleniyor...", -8, 0},
};

std::string Lower(std::string text) {
  // The cast matters because `tolower` is undefined for negative values, which the bytes of
  // accented UTF-8 letters can be as plain `char`.
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

}  // namespace

void objXboxOneLogin::OnCreate() {
  if (GameInput().platform != Platform::XboxOne) {
    RoomGoto(kPublisherLogoRoomName);
    return;
  }
  // The suspend guards are removed only when the system controller is first made, so coming back
  // to this screen repeats neither.
  if (!TheWorld().Any(KindOf<XboxOneSystemControl>())) {
    LogDebug("The Xbox One system controller starts");
    Create<XboxOneSystemControl>(0, 0);
    TheWorld().ForEach<XboxOneSuspendControl>([](XboxOneSuspendControl& guard) { DestroyInstance(guard); });
  }
  opacity = anim = scale = yOff = promptScale = 0;
  TheXbox().xboxOneUserId = -1;
  state = 0;
  // Fills in the texts before the first draw needs them.
  OnUserEvent(0);
}

void objXboxOneLogin::OnUserEvent(int number) {
  if (number != 0) return;
  const std::string& language = GameOptions().language;
  const PromptRow* row = nullptr;
  for (const PromptRow& candidate : kPrompts) {
    if (candidate.language == language) row = &candidate;
  }
  if (row) {
    promptTextBeforeGlyph = row->before;
    // A count of 5 gives five spaces, and their drawn width decides where the glyph goes.
    promptTextGlyphPlaceholder = std::string(row->blanks, ' ');
    promptTextAfterGlyph = row->after;
    loadingText = row->loading;
    textXAdjust = row->x;
    textYAdjust = row->y;
  } else {
    promptTextBeforeGlyph = Localize("uiXboxPressBefore");
    promptTextGlyphPlaceholder = "  ";
    promptTextAfterGlyph = Localize("uiXboxPressAfter");
    loadingText = Localize("uiXboxLoading");
    textXAdjust = textYAdjust = 0;
  }
  // The western font takes lower-case text and no offsets, so a row's `x` and `y` count only with
  // the other font.
  if (IsFontWestern()) {
    promptTextBeforeGlyph = Lower(promptTextBeforeGlyph);
    promptTextAfterGlyph = Lower(promptTextAfterGlyph);
    loadingText = Lower(loadingText);
    textXAdjust = textYAdjust = 0;
  }
}

void objXboxOneLogin::OnStep() {
  if (GameInput().platform != Platform::XboxOne) return;
  anim = std::min(100.0, anim + 1);
  scale = ElasticEaseOutShortcut(0, 0.3, anim, 120);
  // Runs from 100 to 0, which brings the logo down from y 60 to y 160.
  yOff = ElasticEaseOutShortcut(100, 0, anim, 100);
  promptScale = ElasticEaseOutShortcut(0, 1, anim, 120);
  opacity = std::min(1.0, opacity + 0.1);
  // States 1 and 4 fall to the default: the first waits for `OnAsync`, the second for the room
  // change.
  switch (state) {
    case 0: {
      const Input* devices = WorldDevices();
      for (int slot = 0; devices && slot < pad::kSlots; ++slot) {
        if (devices->PadPressed(slot, pad::kFace1) || devices->PadPressed(slot, pad::kStart)) {
          // The pad that pressed becomes the game's pad, and `OnAsync` later asks for the user of
          // this slot.
          GameInput().gamepadIndex = slot;
          ConsoleShowAccountPicker(slot, 0);
          state = 1;
          // Leaves the loop at the first slot that pressed, so one picker opens even when two pads
          // press together.
          break;
        }
      }
      break;
    }
    case 2:
      state = 3;
      // A cache left from an earlier sign-in starts over; the first one starts with its making.
      XboxFileCache().Reset();
      break;
    case 3:
      XboxFileCache().Step();
      if (XboxFileCache().InitializationComplete()) {
        // Leaving state 3 keeps the next step from asking for the room again.
        state = 4;
        RoomGoto(kPublisherLogoRoomName);
      }
      break;
    default: break;
  }
}

void objXboxOneLogin::OnAsync(const AsyncEvent& event) {
  // Dialog answers count only while the picker is awaited.
  if (event.kind != AsyncKind::Dialog || state != 1) return;
  const ConsoleEvent* answer = event.Payload<ConsoleEvent>();
  if (!answer || answer->type != "xboxone_accountpicker") return;
  if (answer->user == kConsoleNobody) {
    LogDebug("The account picker was closed without a user");
    // Back to the prompt, where any pad may try again.
    state = 0;
    return;
  }
  XboxGlobals& xbox = TheXbox();
  // The user comes from the pad that opened the picker, not from the answer itself.
  xbox.xboxOneUserId = ConsolePadUser(GameInput().gamepadIndex);
  if (!ConsoleUserSignedIn(xbox.xboxOneUserId)) return;
  LogDebug("User {} signed in", xbox.xboxOneUserId);
  ConsoleStatsAddUser(xbox.xboxOneUserId);
  LogDebug("User {} added to the statistics", xbox.xboxOneUserId);
  // The save data has its user before state 2 lets the step start the file cache.
  ConsoleSetSaveDataUser(xbox.xboxOneUserId);
  LogDebug("User {} owns the save data", xbox.xboxOneUserId);
  XboxOneSetRichPresence(1);
  state = 2;
}

void objXboxOneLogin::OnGui() {
  if (GameInput().platform != Platform::XboxOne) return;
  const std::string& language = GameOptions().language;
  // Only these two exact names have their own logo; "chinese_traditional" takes frame 0 like the
  // rest.
  const int logoFrame = language == "chinese" ? 1 : language == "japanese" ? 2 : 0;
  const double w = GuiWidth();
  const double h = GuiHeight();
  SetColor(colors::kBlack);
  DrawRectangle(0, 0, w, h, false);
  // The logo is a small pixel picture; the console screen shows it ten times its size.
  DrawSpriteExt(sprTillwickLogo, logoFrame, w / 2, 100 - yOff + 60, scale * 10, scale * 10, 0, colors::kWhite,
                opacity);
  const bool western = IsFontWestern();
  SetFont(western ? Fonts().font : GetMainFont());
  if (state == 0) {
    const double textScale = 2 * promptScale;
    const std::string line = promptTextBeforeGlyph + promptTextGlyphPlaceholder + promptTextAfterGlyph;
    // The line is centred on the screen, then moved right by half the width of a "p" and by the
    // language's offset, all at the text scale.
    const double lineX = w / 2 + textScale * (TextWidth("p") / 2 + textXAdjust);
    const double lineY = h * 0.75 + textScale * textYAdjust;
    SetHAlign(HAlign::Center);
    SetVAlign(VAlign::Middle);
    SetAlpha(opacity);
    if (western) {
      SetColor(colors::kWhite);
      DrawTextTransformed(lineX, lineY, line, textScale, textScale, 0);
    } else {
      DrawTextOutline(lineX, lineY, line, colors::kWhite, opacity, textScale, textScale, 0);
    }
    // The glyph stands over the blanks between the two texts.
    const double lineLeft = lineX - textScale * TextWidth(line) / 2;
    const double glyphX =
        lineLeft + textScale * (TextWidth(promptTextBeforeGlyph) + TextWidth(promptTextGlyphPlaceholder) / 2);
    const double glyphScale = 0.6 * promptScale * 6;
    const int frame = GlyphFind(LogicalInput::A);
    // A negative frame means no glyph was found, and the gap in the line stays empty.
    if (frame >= 0) {
      DrawSpriteExt(Glyph(), frame, glyphX, lineY, glyphScale, glyphScale, 0, colors::kWhite, opacity);
    }
  } else if (state == 3) {
    // Right and bottom alignment let the loading text grow away from the corner, whatever its
    // length. In the states between the prompt and this one, only the logo is shown.
    SetHAlign(HAlign::Right);
    SetVAlign(VAlign::Bottom);
    if (western) {
      SetColor(colors::kWhite);
      DrawTextTransformed(w - 20, h - 20, loadingText, 2, 2, 0);
    } else {
      DrawTextOutline(w - 20, h - 20, loadingText, colors::kWhite, 1, 2, 2, 0);
    }
  }
  DrawReset();
}
