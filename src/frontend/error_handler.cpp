#include "frontend/error_handler.h"

#include "assets/art/resources.h"
#include "assets/art/ui.h"
#include "core/game_options.h"
#include "core/game_state.h"
#include "core/localization.h"
#include "engine/base/log.h"
#include "engine/graphics/sprite.h"
#include "engine/graphics/text_outline.h"
#include "engine/input/input.h"
#include "engine/io/files.h"
#include "engine/runtime/kind.h"
#include "engine/runtime/room.h"
#include "engine/runtime/world.h"
#include "input/input_update.h"
#include "input/logical_input.h"
#include "menus/info_panel.h"
#include "menus/objMobileGameOptionBtnContrl.h"
#include "platform/crash_reports.h"
#include "ui/box_draw.h"
#include "ui/draw_state.h"
#include "world/light_control.h"
#include "world/world_control.h"

TILLWICK_KIND(objErrorHandler, {});

namespace {

constexpr std::string_view kErrorRoom = "rmError";

struct Rect {
  double x1, y1, x2, y2;
  bool Holds(Vec2 p) const { return p.x >= x1 && p.x <= x2 && p.y >= y1 && p.y <= y2; }
};

// The buttons as they stand once the panel has slid in; `a` slides them.
Rect SendButton(double cx, double h, double a) { return {cx + 20, (h - 190) * a, cx + 250, (h - 110) * a}; }
Rect DontSendButton(double cx, double h, double a) { return {cx - 150, (h - 160) * a, cx, (h - 110) * a}; }

}  // namespace

ErrorScreenState& TheErrorScreen() {
  static ErrorScreenState state;
  return state;
}

bool HandleCaughtErrors() {
  // Only Windows catches errors; elsewhere an error stops the program as it always did.
  if (GameInput().platform != Platform::Windows || !TheWorld().Errors().Pending()) return false;
  if (CurrentRoomName() == kErrorRoom || TheWorld().RoomChangePending()) return false;
  ErrorScreenState& screen = TheErrorScreen();
  // A report goes out only from a game that no mod has touched.
  screen.isPure = TheGameEntry().isPure;
  if (SurfaceExists(screen.errorSurf)) FreeSurface(screen.errorSurf);
  screen.errorSurf = CreateSurface(GuiWidth(), GuiHeight());
  if (PushTarget(screen.errorSurf)) {
    DrawSurfaceStretched(ApplicationSurface(), 0, 0, GuiWidth(), GuiHeight());
    PopTarget();
  }
  if (!RoomGoto(kErrorRoom)) {
    LogWarning("There is no error room to show the caught error in");
    return false;
  }
  if (WorldControl* world = TheWorldControl()) DestroyInstance(*world);
  // The game's own screens that outlive a room would stay drawn, and pressable, over the error screen:
  // the darkness, the phone's button bar and the side panel's tab. The game does not come back.
  for (const KindId kind :
       {KindOf<LightControl>(), KindOf<objMobileGameOptionBtnContrl>(), KindOf<objNewInfoPanel>()}) {
    TheWorld().ForEachInstanceOf(kind, [](Instance& instance) { DestroyInstance(instance); });
  }
  return true;
}

std::vector<std::string> CatchErrorFullDequeue() {
  ErrorCatcher& errors = TheWorld().Errors();
  std::vector<std::string> texts = errors.Texts();
  errors.Clear();
  return texts;
}

void objErrorHandler::OnCreate() {
  titleString = Localize("errorHandling0");
  errorString = Localize("errorHandling1");
  sendString = Localize("errorHandlingSend");
  dontSendString = Localize("errorHandlingNotSend");
  selectedButton = 1;
  requestID = 0;
  // The first caught error is the one that broke the game; later ones followed from it.
  if (const std::vector<std::string> errors = CatchErrorFullDequeue(); !errors.empty())
    errorData = errors.front();
  // Written before anything is shown, so the text survives whatever the player chooses.
  if (const IoStatus written = FileWriteText("error.log", errorData); written) {
    logWritten = true;
  } else {
    LogWarning("error.log could not be written: {}", written.error);
  }
  CrashReportBreadcrumb("platform", "nonSteam");
  CrashReportBreadcrumb("gamepad", OnGamepad() ? "true" : "false");
}

void objErrorHandler::EndProgram() {
  if (Input* devices = WorldDevices()) devices->Push(InputEvent::Close());
}

void objErrorHandler::OnStep() {
  Input* devices = WorldDevices();
  // The world controller, which polls input, is gone.
  if (devices) InputUpdate(*devices, InputFrameFacts{});
  CrashReportsStep();
  imageAlpha = std::min(1.0, imageAlpha + 0.08);
  const double cx = GuiWidth() / 2.0;
  const double h = GuiHeight();
  const bool mouse = GameOptions().inputMethod == InputMethod::KeyboardMouse;
  bool overButton = false;
  if (mouse && devices) {
    const Vec2 pointer = devices->TouchGui(0);
    if (SendButton(cx, h, 1).Holds(pointer)) {
      selectedButton = 1;
      overButton = true;
    } else if (DontSendButton(cx, h, 1).Holds(pointer)) {
      selectedButton = 0;
      overButton = true;
    }
  } else if (InputCheckPressed(LogicalInput::Left) || InputCheckPressed(LogicalInput::Right)) {
    selectedButton = 1 - selectedButton;
  }
  if (InteractPress() && (!mouse || overButton)) {
    if (selectedButton == 0 || !TheErrorScreen().isPure) {
      EndProgram();
    } else {
      // A second press sends again and waits for the newer answer.
      requestID = CrashReportCapture(errorData);
    }
  }
  if (requestID != 0 && (CrashReportHasResult(requestID) || CrashReportFailed(requestID))) EndProgram();
}

void objErrorHandler::OnGui() {
  const double w = GuiWidth();
  const double h = GuiHeight();
  const double cx = w / 2;
  const double a = imageAlpha;
  DrawReset();
  if (SurfaceExists(TheErrorScreen().errorSurf)) DrawSurface(TheErrorScreen().errorSurf, 0, 0);
  SetColor(colors::kBlack);
  SetAlpha(0.7);
  DrawRectangle(0, 0, w, h);
  SetColor(colors::kWhite);
  SetAlpha(1);
  DrawBox(sprTextBox, 1, cx - 300, 80 * a, cx + 300, (h - 80) * a, a);
  // The figure's top left stands where it stands; the sprite's origin is that of the beet in the world.
  const SpriteInfo& figure = GetSprite(sprGiantBeetBPanic);
  DrawSpriteExt(sprGiantBeetBPanic, imageIndex, cx + 300 - 3 * figure.width - 50 + 4 * figure.originX,
                190 * a - 80 + 4 * figure.originY, 4, 4, 0, colors::kWhite, a);
  SetHAlign(HAlign::Left);
  SetVAlign(VAlign::Middle);
  DrawTextOutline(cx - 238, 200 * a, titleString, colors::kWhite, a, 3, 3, 0);
  SetVAlign(VAlign::Top);
  DrawTextOutlineExt(cx - 250, 395, errorString, colors::kWhite, 1, 25, 500, 1, 1, 0);
  SetHAlign(HAlign::Center);
  SetVAlign(VAlign::Middle);
  const auto button = [&](const Rect& r, bool selected, std::string_view label, double x, double y,
                          double scale) {
    SetColor(Color{240, 220, 170});
    if (selected) {
      SetAlpha(0.75 * a);
      DrawRoundRectangle(r.x1, r.y1, r.x2, r.y2, 10);
    }
    SetAlpha(a);
    DrawRoundRectangle(r.x1, r.y1, r.x2, r.y2, 10, true);
    SetColor(colors::kWhite);
    DrawTextOutlineExt(x, y, label, colors::kWhite, a, 30, 200, scale, scale, 0);
  };
  button(SendButton(cx, h, a), selectedButton == 1, sendString, cx + 135, (h - 150) * a, 1);
  button(DontSendButton(cx, h, a), selectedButton == 0, dontSendString, cx - 75, (h - 135) * a, 0.75);
  if (GameOptions().inputMethod == InputMethod::KeyboardMouse) {
    if (const Input* devices = WorldDevices()) {
      const Vec2 pointer = devices->TouchGui(0);
      DrawSpriteExt(sprCursor, 0, pointer.x, pointer.y, 1.5, 1.5, 0, colors::kWhite, 1);
    }
  }
  DrawReset();
}
