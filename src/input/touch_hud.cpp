#include "input/touch_hud.h"

#include <algorithm>
#include <cmath>

#include "assets/art/glyphs.h"
#include "assets/art/ui.h"
#include "core/game_options.h"
#include "engine/base/math.h"
#include "engine/graphics/draw.h"
#include "engine/graphics/sprite.h"
#include "engine/runtime/random.h"
#include "engine/runtime/world.h"
#include "input/touch_routing.h"
#include "menus/objMobileGameOptionBtnContrl.h"
#include "net/session/shared_chest.h"
#include "world/world_control.h"

TILLWICK_KIND(mobile, {.persistent = true});

namespace {

constexpr int kInteractXFrame = 7;
constexpr int kInteractYFrame = 10;
constexpr double kFadeStep = 0.25;
// The floating stick's rest position reads as unset below this.
constexpr double kUnplaced = -5000;
// A finger leaves a spark once it has moved this far along either axis since the last step.
constexpr double kSparkStride = 10;

bool PlayerCanAct(const InputFrameFacts& facts) {
  return !facts.menuOpen && ((facts.playerExists && facts.playerCanMove) || facts.playerOnMinecart);
}

const TouchPlace& ActivePlace(TouchControl control) {
  static const TouchPlace kNone;
  const Options& options = GameOptions();
  if (options.touchPreset < 1 || options.touchPreset > kTouchPresets) return kNone;
  return options.touchLayout[options.touchPreset - 1][static_cast<int>(control)];
}

// One prompt button: fade toward the request, draw while any of it shows, and take taps only then.
void FadePrompt(bool& show, double& opacity, bool& pressable, TouchControl control, int frame) {
  if (show && opacity < 1) opacity += kFadeStep;
  if (!show && opacity > 0) opacity -= kFadeStep;
  opacity = std::clamp(opacity, 0.0, 1.0);
  if (opacity > 0) {
    const TouchPlace& place = ActivePlace(control);
    // The stored opacity is the editor's preview; in play the fade alone decides.
    DrawSpriteExt(sprGlyphsMobileTouch, frame, place.x, place.y, place.size, place.size, 0, colors::kWhite,
                  opacity);
    show = false;
    pressable = true;
  } else {
    pressable = false;
  }
}

bool ControlsCovered(const InputFrameFacts& facts) {
  return facts.dialogShown || facts.wipeShown || facts.deathShown;
}

// One spark where a finger moved on, then the finger's place remembered for the next step.
void TrailFinger(double x, double y, double& prevX, double& prevY) {
  TouchController& mobile = Mobile();
  if (x != 0 && y != 0 && (std::abs(x - prevX) > kSparkStride || std::abs(y - prevY) > kSparkStride)) {
    DustRecord& spark = DustEntityAdd(mobile.dustParticles, x + CosmeticRange(-kSparkStride, kSparkStride),
                                      y + CosmeticRange(-kSparkStride, kSparkStride));
    spark.sprite = sprStickOut;
    spark.speed = CosmeticRange(0.5, 0.8);
    spark.targetScale = CosmeticRange(0.01, 0.2);
    spark.fade = CosmeticRange(0.03, 0.06);
    spark.alpha = 0.4;
  }
  prevX = x;
  prevY = y;
}

bool FingerHeld(const Input& devices, int device) { return device != -1 && devices.TouchDown(device); }

void DrawStick(const Input& devices, double fade) {
  TouchController& mobile = Mobile();
  const TouchPlace& place = ActivePlace(TouchControl::Stick);
  const bool held = FingerHeld(devices, mobile.deviceL);
  double direction = 0;
  if (held) {
    const Vec2 at = devices.TouchGui(mobile.deviceL);
    direction = PointDirection(mobile.tapLX, mobile.tapLY, at.x, at.y);
  }
  double x = place.x;
  double y = place.y;
  if (!GameOptions().touchStickFixed) {
    if (mobile.dyTapX < kUnplaced) {
      mobile.dyTapX = place.x;
      mobile.dyTapY = place.y;
    }
    // The floating stick stays where the last drag began.
    if (held) {
      mobile.dyTapX = mobile.tapLX;
      mobile.dyTapY = mobile.tapLY;
    }
    x = mobile.dyTapX;
    y = mobile.dyTapY;
  }
  DrawSpriteExt(sprStickNew, StickFrame(held, direction), x, y, place.size, place.size, 0, colors::kWhite,
                place.opacity * fade);
}

void DrawAction(const Input& devices, const InputFrameFacts& facts, double fade) {
  const TouchController& mobile = Mobile();
  const TouchPlace& place = ActivePlace(TouchControl::Action);
  const double use = mobile.art.actionWidth;
  const double face = mobile.art.buttonWidth;
  const double stick = mobile.art.stickWidth;
  if (face <= 0) return;
  // The face is exactly as wide as the action image at the record's size.
  const double faceScale = use * place.size / face;
  DrawSpriteExt(sprBtnBG, 0, place.x, place.y, faceScale, faceScale, 0, colors::kWhite, place.opacity * fade);

  if (!facts.toolIcon) return;
  const SpriteInfo& icon = GetSprite(facts.toolIcon);
  const double longest = std::max(icon.width, icon.height);
  if (longest <= 0) return;
  double scale = use * place.size / longest - 0.5;
  double dx = 0;
  double dy = 0;
  if (facts.bowOrRodHeld) {
    // The aim stick: a smaller icon pushed toward the drag.
    scale *= 0.6;
    if (FingerHeld(devices, mobile.deviceR) && stick > 0) {
      const Vec2 at = devices.TouchGui(mobile.deviceR);
      const double reach = face * (use * place.size / stick) / 2;
      const double theta = Radians(PointDirection(mobile.tapRX, mobile.tapRY, at.x, at.y));
      dx = reach * std::cos(theta);
      dy = -reach * std::sin(theta);
    }
  }
  const double x = place.x - (icon.width / 2.0 - icon.originX) * scale + dx;
  const double y = place.y - (icon.height / 2.0 - icon.originY) * scale + dy;
  DrawSpriteExt(facts.toolIcon, 0, x, y, scale, scale, 0, colors::kWhite, place.opacity * fade);
}

}  // namespace

int StickFrame(bool held, double direction) {
  if (!held) return 0;
  return 1 + static_cast<int>(std::floor(WrapAngle(direction + 22.5) / 45)) % 8;
}

void TouchHudDrawPrompts(const InputFrameFacts& facts) {
  if (facts.dialogShown || GameOptions().inputMethod != InputMethod::Touch || !PlayerCanAct(facts)) return;
  TouchController& mobile = Mobile();
  FadePrompt(mobile.showInteract, mobile.opacityInteract, mobile.pressableInteract, TouchControl::InteractX,
             kInteractXFrame);
  FadePrompt(mobile.showY, mobile.opacityY, mobile.pressableY, TouchControl::InteractY, kInteractYFrame);
}

void TouchHudDrawControls(const Input& devices, const InputFrameFacts& facts) {
  if (ControlsCovered(facts) || GameOptions().inputMethod != InputMethod::Touch || !PlayerCanAct(facts))
    return;
  // A cart ride that runs by itself brings the black bars in: the controls fade as the bars close over
  // them and come back as the bars leave, so nothing of them stands on the bars.
  const double fade = 1 - facts.cutsceneCover;
  if (fade <= 0) return;
  DrawStick(devices, fade);
  DrawAction(devices, facts, fade);
  if (!facts.bowOrRodHeld) {
    const TouchPlace& place = ActivePlace(TouchControl::Dash);
    DrawSpriteExt(sprBtnDash, 0, place.x, place.y, place.size, place.size, 0, colors::kWhite,
                  place.opacity * fade);
  }
}

void TouchSparksAdd() {
  TouchController& mobile = Mobile();
  TrailFinger(mobile.actualTapLX, mobile.actualTapLY, mobile.prevTapLX, mobile.prevTapLY);
  TrailFinger(mobile.actualTapRX, mobile.actualTapRY, mobile.prevTapRX, mobile.prevTapRY);
}

void mobile::OnBeginStep() {
  DustEntityStep(Mobile().dustParticles);
  SharedChestButtonNewFrame();
}

void mobile::OnStep() {
  const InputFrameFacts facts = WorldInputFacts();
  if (facts.wipeShown || facts.dialogShown) return;
  SharedChestButtonStep();
  TouchSparksAdd();
}

void mobile::OnGui() {
  const InputFrameFacts facts = WorldInputFacts();
  if (facts.dialogShown) return;
  const bool touch = GameOptions().inputMethod == InputMethod::Touch;
  // The phone's button bar shows while the player can act; riding counts only by touch.
  const bool barShown =
      touch ? PlayerCanAct(facts) : !facts.menuOpen && facts.playerExists && facts.playerCanMove;
  if (objMobileGameOptionBtnContrl* bar = TheGameOptionBar(); bar && barShown) bar->bDraw = true;
  TouchHudDrawPrompts(facts);
  if (touch && PlayerCanAct(facts)) DrawSharedChestButton();
}

void mobile::OnGuiEnd() {
  const InputFrameFacts facts = WorldInputFacts();
  if (GameOptions().inputMethod != InputMethod::Touch || ControlsCovered(facts)) return;
  if (const Input* devices = WorldDevices()) TouchHudDrawControls(*devices, facts);
  // Sparks still fading are drawn even while the controls are not.
  DustEntityDraw(Mobile().dustParticles);
}

void TouchHudCreate() {
  if (!TheWorld().Any(KindOf<mobile>())) Create<mobile>(0, 0);
}
