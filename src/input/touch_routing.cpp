#include "input/touch_routing.h"

#include <array>

#include "assets/art/glyphs.h"
#include "assets/art/ui.h"
#include "core/game_options.h"
#include "engine/base/math.h"
#include "engine/graphics/sprite.h"
#include "input/logical_input.h"

namespace {

// The stick moves nothing until the finger is this far from where it began.
constexpr double kStickDeadZone = 35;
// An aim drag shoots only past this.
constexpr double kAimDeadZone = 100;
// Drag lengths are divided by this for the right-stick vector.
constexpr double kStickReach = 400;
// Below this on both axes a dash takes the facing instead.
constexpr double kDashMinimum = 0.11;
// Frames the second finger waits between two interact taps.
constexpr int kSecondFingerCooldown = 10;
// Where an untouched finger's new-touch point lies: far from every control.
constexpr Vec2 kNoTouch{-1000, -1000};

struct Area {
  TouchArea area;
  bool square = false;

  bool Contains(Vec2 point) const {
    if (square) {
      return point.x >= area.x - area.reach && point.x <= area.x + area.reach &&
             point.y >= area.y - area.reach && point.y <= area.y + area.reach;
    }
    return PointInCircle(point.x, point.y, area.x, area.y, area.reach);
  }
};

struct Layout {
  Area stick, action, dash, interactX, interactY;
};

Layout CurrentLayout(const TouchArt& art) {
  const Options& options = GameOptions();
  return {{TouchHitArea(options, TouchControl::Stick, art)},
          {TouchHitArea(options, TouchControl::Action, art)},
          {TouchHitArea(options, TouchControl::Dash, art)},
          {TouchHitArea(options, TouchControl::InteractX, art), true},
          {TouchHitArea(options, TouchControl::InteractY, art), true}};
}

// What one finger did this frame.
struct Finger {
  int device = 0;
  int lockValue = 1;
  bool wentDown = false;
  bool down = false;
  Vec2 position;
  Vec2 newTouch = kNoTouch;
  bool hitInteractX = false;
  bool hitInteractY = false;
  bool hitAction = false;

  bool OnButton() const { return hitInteractX || hitInteractY || hitAction; }
};

Finger ReadFinger(const Input& devices, int device, const Layout& layout, bool bowOrRod) {
  const TouchController& mobile = Mobile();
  Finger finger;
  finger.device = device;
  finger.lockValue = device + 1;
  finger.wentDown = devices.TouchPressed(device);
  finger.down = devices.TouchDown(device);
  finger.position = devices.TouchGui(device);
  if (finger.wentDown) finger.newTouch = finger.position;
  finger.hitInteractX = layout.interactX.Contains(finger.newTouch) && mobile.pressableInteract;
  finger.hitInteractY = layout.interactY.Contains(finger.newTouch) && mobile.pressableY;
  finger.hitAction = !bowOrRod && layout.action.Contains(finger.position);
  return finger;
}

// Gives a new touch to the dash, the stick or the aim, or to nothing. Returns whether it was a dash.
bool RouteNewTouch(const Finger& finger, const Layout& layout, const InputFrameFacts& facts, int guiWidth,
                   int guiHeight) {
  TouchController& mobile = Mobile();
  const Vec2 at = finger.position;
  mobile.tapX = at.x;
  mobile.tapY = at.y;

  bool stickPassed = true;
  if (GameOptions().touchStickFixed) {
    stickPassed = mobile.movementLock == finger.lockValue || layout.stick.Contains(at);
    mobile.movementLock = stickPassed ? finger.lockValue : -1;
  }
  const bool actionPassed = mobile.actionLock == finger.lockValue || layout.action.Contains(at);
  mobile.actionLock = actionPassed ? finger.lockValue : -1;

  if (!facts.bowOrRodHeld && layout.dash.Contains(at)) return true;
  if (stickPassed && at.x < guiWidth / 2.0 && at.y > guiHeight / 2.0) {
    mobile.deviceL = finger.device;
    mobile.tapLX = at.x;
    mobile.tapLY = at.y;
  } else if (facts.bowOrRodHeld && actionPassed) {
    mobile.deviceR = finger.device;
    mobile.tapRX = at.x;
    mobile.tapRY = at.y;
  }
  return false;
}

// A context button takes finger 0 while finger 0 drives neither stick, and finger 1 likewise.
bool FreeFinger(const Finger& finger) {
  const TouchController& mobile = Mobile();
  return mobile.deviceL != finger.device && mobile.deviceR != finger.device;
}

void SetSlot0(LogicalInput input, InputState state) { Status(input)[0] = state; }

void UpdateStick(const Input& devices) {
  TouchController& mobile = Mobile();
  constexpr std::array kDirections{LogicalInput::Up, LogicalInput::Left, LogicalInput::Down,
                                   LogicalInput::Right};
  if (mobile.deviceL == -1 || !devices.TouchDown(mobile.deviceL)) {
    for (LogicalInput direction : kDirections) SetSlot0(direction, InputState::Idle);
    mobile.tapLX = mobile.tapLY = mobile.actualTapLX = mobile.actualTapLY = 0;
    mobile.deviceL = -1;
    return;
  }
  const Vec2 at = devices.TouchGui(mobile.deviceL);
  mobile.actualTapLX = at.x;
  mobile.actualTapLY = at.y;
  // Inside the dead zone the directions keep what they had, so easing back does not stop the walk.
  if (PointDistance(mobile.tapLX, mobile.tapLY, at.x, at.y) <= kStickDeadZone) return;
  // Degrees counterclockwise with 90 up on the screen; neighbouring sectors overlap for diagonals.
  const double d = PointDirection(mobile.tapLX, mobile.tapLY, at.x, at.y);
  auto held = [](bool inside) { return inside ? InputState::Held : InputState::Idle; };
  SetSlot0(LogicalInput::Up, held(d > 25 && d < 155));
  SetSlot0(LogicalInput::Left, held(d > 115 && d < 235));
  SetSlot0(LogicalInput::Down, held(d > 195 && d < 335));
  SetSlot0(LogicalInput::Right, held(d > 295 || d < 65));
}

void UpdateRightStick(const Input& devices, const InputFrameFacts& facts, bool dashTap) {
  TouchController& mobile = Mobile();
  const double facing = facts.playerFacing > 0 ? 1 : -1;
  if (dashTap) {
    double vx = facing;
    double vy = 0;
    if (mobile.deviceL != -1 && devices.TouchDown(mobile.deviceL)) {
      const Vec2 at = devices.TouchGui(mobile.deviceL);
      vx = Clamp((at.x - mobile.tapLX) / kStickReach, -1, 1);
      vy = Clamp((at.y - mobile.tapLY) / kStickReach, -1, 1);
      if (vx > -kDashMinimum && vx < kDashMinimum && vy > -kDashMinimum && vy < kDashMinimum) vx = facing;
    }
    mobile.joyRX = vx;
    mobile.joyRY = vy;
    return;
  }
  if (mobile.deviceR != -1 && devices.TouchDown(mobile.deviceR)) {
    const Vec2 at = devices.TouchGui(mobile.deviceR);
    mobile.actualTapRX = at.x;
    mobile.actualTapRY = at.y;
    mobile.joyRX = Clamp((at.x - mobile.tapRX) / kStickReach, -1, 1);
    mobile.joyRY = Clamp((at.y - mobile.tapRY) / kStickReach, -1, 1);
    return;
  }
  mobile.tapRX = mobile.tapRY = mobile.actualTapRX = mobile.actualTapRY = 0;
  mobile.deviceR = -1;
  // A bow keeps the last aim: the shot that follows the release flies along it.
  if (!facts.bowOrRodHeld) mobile.joyRX = mobile.joyRY = 0;
}

void UpdateAim(const Input& devices) {
  const TouchController& mobile = Mobile();
  InputState& x = Status(LogicalInput::X)[0];
  const bool active = x == InputState::Pressed || x == InputState::Held;
  if (mobile.deviceR != -1 && devices.TouchDown(mobile.deviceR)) {
    const Vec2 at = devices.TouchGui(mobile.deviceR);
    if (PointDistance(mobile.tapRX, mobile.tapRY, at.x, at.y) > kAimDeadZone) {
      x = active ? InputState::Held : InputState::Pressed;
    } else {
      x = InputState::Idle;
    }
  } else {
    x = active ? InputState::Released : InputState::Idle;
  }
}

// While the routing rests (a menu is up, the player cannot move) the touch states keep their values,
// but a press lasts one frame: a tap that opened a screen must not stand as a fresh press under it, nor
// meet the world again as one when the screen closes. Interact and Y go on as every routed frame without
// a tap leaves them, the aim as a drag that goes on.
void SettleStandingPresses() {
  for (LogicalInput input : {LogicalInput::Interact, LogicalInput::Y}) {
    if (Status(input)[0] == InputState::Pressed) SetSlot0(input, InputState::Released);
  }
  if (Status(LogicalInput::X)[0] == InputState::Pressed) SetSlot0(LogicalInput::X, InputState::Held);
}

bool RoutingAllowed(const InputFrameFacts& facts) {
  const bool canAct = (facts.playerExists && facts.playerCanMove) || facts.playerOnMinecart;
  return !facts.menuOpen && canAct && facts.infoPanelExists && !facts.chatEntryActive;
}

}  // namespace

TouchArt TouchArtFromSprites() {
  const SpriteInfo& glyphs = GetSprite(sprGlyphsMobileTouch);
  const SpriteInfo& stick = GetSprite(sprStickNew);
  return {.stickWidth = double(stick.width),
          .stickHeight = double(stick.height),
          .actionWidth = double(GetSprite(sprBtnUse).width),
          .buttonWidth = double(GetSprite(sprBtnBG).width),
          .dashWidth = double(GetSprite(sprBtnDash).width),
          .glyphWidth = double(glyphs.width),
          .glyphHeight = double(glyphs.height)};
}

TouchController& Mobile() {
  static TouchController mobile;
  return mobile;
}

TILLWICK_GLOBALS(TouchController, Mobile());

void TouchControllerCreate() {
  Mobile() = TouchController{};
  Mobile().art = TouchArtFromSprites();
}

void Input_UpdateTouchMask(double x, double y, double w, double h) {
  TouchController& mobile = Mobile();
  mobile.maskX = x;
  mobile.maskY = y;
  mobile.maskW = w;
  mobile.maskH = h;
}

bool Input_CheckTouchMask(const Input& devices) {
  if (!devices.TouchPressed(0)) return false;
  const TouchController& mobile = Mobile();
  const Vec2 at = devices.TouchGui(0);
  // Right and bottom edges are outside, so the empty mask of 0, 0, 0, 0 holds no point.
  return at.x >= mobile.maskX && at.x < mobile.maskX + mobile.maskW && at.y >= mobile.maskY &&
         at.y < mobile.maskY + mobile.maskH;
}

TouchArea TouchHitArea(const Options& options, TouchControl control, const TouchArt& art) {
  if (options.touchPreset < 1 || options.touchPreset > kTouchPresets) return {};
  const TouchPlace& place = options.touchLayout[options.touchPreset - 1][static_cast<int>(control)];
  double reach = 0;
  switch (control) {
    case TouchControl::Stick: reach = art.stickWidth * 0.5; break;
    case TouchControl::Action: reach = art.actionWidth * 0.5; break;
    case TouchControl::Dash: reach = art.dashWidth * 0.5; break;
    case TouchControl::InteractX: reach = art.glyphHeight * 0.55; break;
    case TouchControl::InteractY: reach = art.glyphWidth * 0.55; break;
    default: break;
  }
  return {place.x, place.y, reach * place.size};
}

void TouchInputUpdate(Input& devices, const InputFrameFacts& facts) {
  InputGlobals& globals = GameInput();
  // Inputs with no keyboard binding have nothing to come from on a touch screen.
  for (int input = 0; input < kInputCount; ++input) {
    for (int slot = 0; slot < 2; ++slot) {
      if (globals.keyboardInputs[input][slot] == kUnbound)
        globals.inputStatus[input][slot] = InputState::Idle;
    }
  }
  if (!RoutingAllowed(facts)) {
    SettleStandingPresses();
    return;
  }

  TouchController& mobile = Mobile();
  const Layout layout = CurrentLayout(mobile.art);
  const bool bowOrRod = facts.bowOrRodHeld;
  const bool maskTap = Input_CheckTouchMask(devices);
  const std::array fingers{ReadFinger(devices, 0, layout, bowOrRod),
                           ReadFinger(devices, 1, layout, bowOrRod)};

  for (int* lock : {&mobile.movementLock, &mobile.actionLock}) {
    if ((*lock == 1 && !fingers[0].down) || (*lock == 2 && !fingers[1].down)) *lock = -1;
  }

  bool dashTap = false;
  for (const Finger& finger : fingers) {
    if (!finger.wentDown || facts.exitButtonPressed || finger.OnButton() || facts.panelScrolling || maskTap)
      continue;
    if (RouteNewTouch(finger, layout, facts, devices.GuiWidth(), devices.GuiHeight())) dashTap = true;
  }

  if (mobile.tempInputCount > 0) --mobile.tempInputCount;
  const bool tapX = (fingers[0].wentDown && fingers[0].hitInteractX && FreeFinger(fingers[0])) ||
                    (fingers[1].wentDown && fingers[1].hitInteractX && FreeFinger(fingers[1]) &&
                     mobile.tempInputCount <= 0);
  SetSlot0(LogicalInput::Interact, tapX ? InputState::Pressed : InputState::Released);
  if (tapX) mobile.tempInputCount = kSecondFingerCooldown;

  const bool tapY = !tapX && ((fingers[0].wentDown && fingers[0].hitInteractY && FreeFinger(fingers[0])) ||
                              (fingers[1].wentDown && fingers[1].hitInteractY && FreeFinger(fingers[1])));
  SetSlot0(LogicalInput::Y, tapY ? InputState::Pressed : InputState::Released);
  const bool contextTap = tapX || tapY;

  if (bowOrRod) {
    UpdateAim(devices);
  } else {
    bool resting = false;
    for (const Finger& finger : fingers)
      resting = resting || (finger.down && finger.hitAction && FreeFinger(finger));
    SetSlot0(LogicalInput::X, resting && !contextTap ? InputState::Held : InputState::Idle);
  }

  UpdateStick(devices);
  UpdateRightStick(devices, facts, dashTap);
}
