/*
 * Runs the skill screen as a controller plus one node object per grid cell, which work together
 * through shared references to the selected and the inspected node. The controller builds the
 * nodes, loads the character from its slot and then sets skillDisplay, which the nodes wait for. A
 * node handles its own presses: the first selects it, the second opens it, and holding charges its
 * glow until it calls the controller's Learn, which may reveal neighbouring nodes. The game is
 * saved before the screen opens, and the controller's Leave goes back to the game room.
 */
#include "player/skill_room.h"

#include <algorithm>
#include <cmath>

#include "assets/art/items.h"
#include "assets/art/ui.h"
#include "assets/sound/effects.h"
#include "core/easing.h"
#include "core/game_options.h"
#include "core/game_state.h"
#include "core/localization.h"
#include "engine/graphics/draw.h"
#include "engine/graphics/sprite.h"
#include "engine/runtime/clock.h"
#include "engine/runtime/kind.h"
#include "engine/runtime/random.h"
#include "engine/runtime/room.h"
#include "engine/runtime/world.h"
#include "input/glyphs.h"
#include "input/logical_input.h"
#include "net/session/roles.h"
#include "platform/display_area.h"
#include "player/objPlayer.h"
#include "player/skill_look.h"
#include "player/skills.h"
#include "save/load/game_load.h"
#include "save/load/game_save.h"
#include "ui/draw_message.h"
#include "ui/draw_state.h"
#include "ui/effects/objLearnParticle.h"
#include "ui/screen_buttons.h"
#include "ui/ui_input.h"
#include "world/world_control.h"

TILLWICK_KIND(objSkill, {});
TILLWICK_KIND(objSkillGridControl, {.depth = 1});

namespace {

constexpr Color kGrey = Color::FromNumber(8421504);
constexpr Color kXpYellow = Color::FromNumber(65535);
constexpr double kNodeHalf = 20;
// The learning charge grows this much a frame, five times faster after the tree was reset by an old save.
constexpr double kChargeStep = 0.005;
// Learn runs at a glow of 1, so a full charge takes about 200 frames at the normal step and 40 at
// this one.
constexpr double kResetChargeStep = 0.025;
constexpr double kChargeDrain = 0.15;
constexpr int kSelectCooldown = 6;
constexpr int kMoveDelay = 10;

double Seconds() { return Clock().Milliseconds() / 1000; }

void PlayVaried(SoundId sound) { SoundPlay(sound, {.pitch = CosmeticRange(0.9, 1.1)}); }

// Scales a GUI point by the camera's share of the GUI: with a 320-wide camera at x 100 over a
// 1280-wide GUI, 640 becomes 100 + 160 = 260. Without a usable size the point comes back
// unchanged, which also avoids dividing by zero.
Vec2 GuiToRoom(Vec2 gui) {
  const Camera& camera = TheWorld().GetCamera();
  if (camera.width <= 0 || camera.height <= 0 || GuiWidth() <= 0 || GuiHeight() <= 0) return gui;
  return {camera.x + gui.x * camera.width / GuiWidth(), camera.y + gui.y * camera.height / GuiHeight()};
}

Vec2 PointerRoom() { return GuiToRoom(TheUiInput().pointer); }

// The two characters that a non-Western font shows as a stray mark.
std::string WithoutStrayMarks(std::string text) {
  for (std::size_t at = text.find("U "); at != std::string::npos; at = text.find("U ")) text.erase(at, 2);
  return text;
}

}  // namespace

objSkillGridControl* TheSkillGridControl() {
  objSkillGridControl* found = nullptr;
  TheWorld().ForEach<objSkillGridControl>([&](objSkillGridControl& control) {
    if (!found) found = &control;
  });
  return found;
}

// --- The node. ------------------------------------------------------------------------------------

void objSkill::Restart() {
  // The present place and size become the start of the next easing, so a movement cut short goes
  // on from there without a jump.
  anim = 0;
  fromX = x;
  fromY = y;
  fromScale = scale;
}

// Clearing init sends OnStep back through the fly-out, which eases from the controller's position
// to the unchanged target. The centre passed in therefore has to be the controller's own, as it is
// in Learn, or the node would jump.
void objSkill::FlyOutAgain(double centreX, double centreY) {
  x = centreX;
  y = centreY;
  scale = 0;
  angle = 360;
  init = false;
  Restart();
}

bool objSkill::Touched() const {
  const UiInput& input = TheUiInput();
  if (!input.pointerHeld && !input.pointerPressed) return false;
  const Vec2 p = PointerRoom();
  const double half = kNodeHalf * scale;
  return std::abs(p.x - x) <= half && std::abs(p.y - y) <= half;
}

// The controller sets the skill number after Create has returned, so the texts are fetched here,
// once, rather than at creation.
void objSkill::OnBeginStep() {
  if (textsFetched) return;
  textsFetched = true;
  skillName = GetSkillData(skill, 0);
  skillDesc = GetSkillData(skill, 1);
  if (!IsFontWestern()) skillDesc = WithoutStrayMarks(skillDesc);
}

// A frame passes through the fly-out, then the selection rules, then either the inspected or the
// resting pose. The fly-out returns early, so a node cannot be selected by a press before it has
// landed.
void objSkill::OnStep() {
  objSkillGridControl* control = TheSkillGridControl();
  if (!control || !control->skillDisplay) return;
  cursorAnim = Wave(1, 1.1, 0.6, 0, Seconds());
  if (selectCooldown > 0) selectCooldown -= 1;
  // The flash waits while the node glows, so the 0.1 added on each charging frame is not taken
  // away again.
  if (flash > 0 && glowAlpha <= 0) flash = std::max(flash - 1, 0.0);

  // The fly-out, once the black cover has gone.
  if (!init) {
    if (control->fadeIn > 0) return;
    anim += 1;
    x = EaseBetweenValues(control->x, targetX, anim, 90, Ease::ExpoOut);
    y = EaseBetweenValues(control->y, targetY, anim, 90, Ease::ExpoOut);
    scale = GameOptions().bouncyAnimations ? ElasticEaseOutShortcut(0, 1, std::min(anim, 90.0), 95) : 1;
    angle = EaseBetweenValues(360, 0, anim, 60, Ease::ExpoOut);
    if (anim >= 90) {
      init = true;
      angle = 0;
      Restart();
    }
    return;
  }
  anim = std::min(anim + 1, 100.0);

  const bool inspected = control->skillInspection.Get() == this;
  const UiInput& input = TheUiInput();
  const bool pressBegan = input.pointerPressed;
  // Frame 0 is a hidden skill. It takes no press, and neither does any node while a skill is open
  // or the room is being left.
  if (!control->skillInspection && frame != 0 && !control->leaving) {
    const bool touched = Touched();
    if (!selected) {
      // 1. A press selects.
      if (touched && (PointerMode() || pressBegan)) {
        if (objSkill* old = control->skillSelected.Get(); old && old != this) old->deselected = true;
        selected = true;
        control->skillSelected = Ref<objSkill>(*this);
        control->lastActionSelect = true;
        if (TouchMode()) control->firstTime = false;
        PlayVaried(sndDialogue);
        // Counts down one a frame, so a second press or Interact can open the skill from the sixth
        // frame after this one.
        selectCooldown = kSelectCooldown;
        Restart();
        flash = 10;
      }
    } else {
      // 2. A press elsewhere lets go, unless the controller still holds this node.
      if (!touched && (PointerMode() || pressBegan)) deselected = true;
      // 3. A second press on it, or the Interact input, opens the skill. A mouse press elsewhere is
      // not Interact here: it goes to the node it lands on.
      if (control->skillSelected.Get() == this && selectCooldown <= 0 &&
          ((touched && pressBegan) || InputCheckPressed(LogicalInput::Interact))) {
        PlayVaried(sndSkillView);
        control->skillInspection = Ref<objSkill>(*this);
        control->firstTime = false;
        Restart();
        glowAlpha = 0;
      }
    }
  }

  // Asked anew instead of using inspected, because the skill may have been opened a few lines
  // above in this same frame.
  if (control->skillInspection.Get() == this) {
    depth = -10;
    backAlpha = std::min(backAlpha + 0.1, 1.0);
    x = EaseBetweenValues(fromX, control->x - 75, anim, 90, Ease::ExpoOut);
    y = EaseBetweenValues(fromY, control->y - 25, anim, 90, Ease::ExpoOut);
    scale =
        GameOptions().bouncyAnimations ? ElasticEaseOutShortcut(fromScale, 2, std::min(anim, 60.0), 60) : 2;
    nameAlpha = 1;

    // A skill opens with its cooldown already spent, so a pointer kept down after the opening
    // press starts charging at once.
    const bool holding = InteractDown() || (input.pointerHeld && selectCooldown <= 0);
    if (holding && LearnableNow(skill)) {
      glowAlpha = std::min(glowAlpha + (Skills().skillReset ? kResetChargeStep : kChargeStep), 2.0);
      glowAngle += glowAlpha * 10;
      flash += 0.1;
      if (WorldControl* world = TheWorldControl()) world->shake = (Random(1) < 0.5 ? 1 : -1) * glowAlpha / 2;
      // The chance of a mote grows with the charge: at a glow of 0.5 it is 42.5 in 100 each frame.
      if (Random(100) < glowAlpha * 85) {
        Ref<objLearnParticle> particle =
            Create<objLearnParticle>(x + RandomRange(-90, 90), y + RandomRange(-90, 90), depth - 1);
        if (objLearnParticle* made = particle.Get()) {
          made->target = Ref<Instance>(*this);
          // Motes sized for this grid's small sockets.
          made->scale = RandomRange(0.05, 0.3);
        }
      }
      // Learn closes the inspection and zeroes the glow, so this runs once per charge and the next
      // step starts taking the node back to its cell.
      if (glowAlpha >= 1) control->Learn(*this);
    } else {
      glowAlpha = std::max(glowAlpha - kChargeDrain, 0.0);
    }
    return;
  }

  depth = 0;
  backAlpha = std::max(backAlpha - 0.1, 0.0);
  if (!inspected) {
    const bool bouncy = GameOptions().bouncyAnimations;
    // The start values come from the latest Restart, so this one branch serves both the return
    // from an inspection and the change of size on selection. Without bouncy animations the node
    // snaps into place.
    x = bouncy ? ElasticEaseOutShortcut(fromX, targetX, std::min(anim, 90.0), 90) : targetX;
    y = bouncy ? ElasticEaseOutShortcut(fromY, targetY, std::min(anim, 90.0), 90) : targetY;
    const double wanted = selected ? 1.2 : 1;
    scale = bouncy ? ElasticEaseOutShortcut(fromScale, wanted, std::min(anim, 60.0), 60) : wanted;
    nameAlpha = selected ? std::min(nameAlpha + 0.1, 1.0) : std::max(nameAlpha - 0.1, 0.0);
    glowAlpha = std::max(glowAlpha - kChargeDrain, 0.0);
  }
}

// Settles the letting go after the nodes' steps, so the order in which they ran does not matter. A
// node that the controller still holds keeps its selection, so a press on empty space changes
// nothing.
void objSkill::OnEndStep() {
  if (!deselected) return;
  deselected = false;
  const objSkillGridControl* control = TheSkillGridControl();
  if (control && control->skillSelected.Get() == this) return;
  selected = false;
  Restart();
}

void objSkill::OnDraw() {
  if (frame == 0) return;
  const objSkillGridControl* control = TheSkillGridControl();
  const bool inspected = control && control->skillInspection.Get() == this;
  const bool learned = frame == 2;

  if (inspected || backAlpha > 0) {
    const Camera& camera = TheWorld().GetCamera();
    SetColor(colors::kBlack);
    SetAlpha(backAlpha / 1.5);
    DrawRectangle(camera.x - 8, camera.y - 8, camera.x + camera.width + 8, camera.y + camera.height + 8);
    SetAlpha(1);
    SetColor(colors::kWhite);
  }
  if (inspected) {
    SetFont(GetMainFont());
    SetHAlign(HAlign::Left);
    SetVAlign(VAlign::Middle);
    const double textScale = scale / 4.5;
    const double wrap = (GuiWidth() > 0 ? GuiWidth() : 1280) / 3.0;
    DrawSkillText(x + (IsFontWestern() ? 75 : 65), y, skillDesc, textScale, colors::kWhite, backAlpha, wrap);
    if (!Skills().implemented[skill]) {
      DrawSkillText(x + 100, y + 100, Localize("uiSkillNotImplemented"), 0.5, colors::kRed, backAlpha);
    }
  }

  if (glowAlpha > 0) {
    DrawSpriteExt(sprSkillGlow, 0, x, y, scale, scale, glowAngle, colors::kWhite, glowAlpha / 2);
  }
  // The tremble grows with the charge, up to 2 pixels each way at a glow of 1. One offset serves
  // socket, icon and flash so that they move together.
  const double shakeX = glowAlpha > 0 ? RandomRange(-glowAlpha * 2, glowAlpha * 2) : 0;
  const double shakeY = glowAlpha > 0 ? RandomRange(-glowAlpha * 2, glowAlpha * 2) : 0;
  const bool bright = learned || inspected;
  const Color tint = bright ? colors::kWhite : kGrey;
  const double opacity = bright ? 1 : 0.5;
  DrawSpriteExt(SkillBorderSprite(skill), frame, x + shakeX, y + shakeY, scale, scale, angle, tint, opacity);
  DrawSpriteExt(sprSkills, skill, x + shakeX, y + shakeY, scale, scale, angle, tint, opacity);
  if (flash > 0) {
    // The flash draws the same sprites again in solid white, at full strength from 10 up and at
    // half for 5. The flat colour has to be cleared afterwards, or what is drawn next would be
    // white as well.
    SetFlatColor(colors::kWhite);
    DrawSpriteExt(SkillBorderSprite(skill), frame, x + shakeX, y + shakeY, scale, scale, angle,
                  colors::kWhite, std::min(flash / 10, 1.0));
    DrawSpriteExt(sprSkills, skill, x + shakeX, y + shakeY, scale, scale, angle, colors::kWhite,
                  std::min(flash / 10, 1.0));
    SetFlatColor(std::nullopt);
  }
  if (control && !control->skillInspection && (selected || control->skillSelected.Get() == this)) {
    const double size = 24 * cursorAnim;
    DrawSpriteStretched(sprCursor, 1, x - size / 2 - 0, y - size / 2, size, size, colors::kWhite, 1);
  }
  if (nameAlpha > 0) {
    SetFont(GetMainFont());
    SetHAlign(HAlign::Center);
    SetVAlign(VAlign::Top);
    DrawSkillText(x, y + 16 * scale, skillName, scale / 3, learned ? kXpYellow : colors::kWhite, nameAlpha);
  }
  SetHAlign(HAlign::Left);
  SetVAlign(VAlign::Top);
}

// --- The controller. ------------------------------------------------------------------------------

void objSkillGridControl::OnCreate() {
  exitButton = CreateExitButton(*this, ExitButtonLeftX(), 60);
  if (WorldControl* world = TheWorldControl()) world->zoom = kStartZoom;
  SetShownSkillTest([](const Instance& node) {
    const objSkillGridControl* control = TheSkillGridControl();
    return control && control->skillInspection.Get() == &node;
  });

  for (int row = 0; row < kSkillGridSize; ++row) {
    for (int column = 0; column < kSkillGridSize; ++column) {
      const int skill = kSkillGrid[row][column];
      Ref<objSkill> made = Create<objSkill>(x, y, 0);
      objSkill* node = made.Get();
      if (!node) continue;
      node->skill = skill;
      node->targetX = x - 192 + kSpacing * column + kSpacing / 2;
      node->targetY = y - 192 + kSpacing * row + kSpacing / 2;
      node->fromX = x;
      node->fromY = y;
      nodes[skill] = made;
    }
  }
  // DirectionalMove needs a node to start from, so without a pointer one is selected at the
  // outset.
  if (!PointerMode()) {
    if (objSkill* foraging = nodes[static_cast<int>(Skill::Foraging)].Get()) {
      foraging->selected = true;
      skillSelected = nodes[static_cast<int>(Skill::Foraging)];
    }
  }

  // The character comes from the slot into a player that waits out of sight and out of play.
  player = Create<objPlayer>(-5000, -5000, 0);
  // On failure skillDisplay stays false, which keeps the nodes still and undrawn, and OnStep then
  // does nothing but wait for the way out.
  if (!LoadPlayer(false) || !player) {
    loadFailed = true;
    DrawMessage(Localize("saveDamaged"));
    return;
  }
  TheWorld().Deactivate(*player.Get());
  // Read after the load, so that the frames show the loaded character's skills. The state's number
  // serves as the sprite frame.
  for (Ref<objSkill>& ref : nodes) {
    objSkill* node = ref.Get();
    if (!node) continue;
    const SkillState state = Skills().unlocked[node->skill];
    if (state != SkillState::Hidden) node->frame = static_cast<int>(state);
  }
  skillDisplay = true;
}

// Runs on each step without an open skill as well as at the end of the room or object. Emptying
// the handles makes the next opening start fresh voices.
void objSkillGridControl::StopLoops() {
  VoiceStop(chargeLoop);
  VoiceStop(chargeLoop2);
  chargeLoop = {};
  chargeLoop2 = {};
}

void objSkillGridControl::OnRoomEnd() {
  StopLoops();
  SetShownSkillTest({});
}

void objSkillGridControl::OnDestroy() { StopLoops(); }

// Compares where nodes stand now, not their targets, so one still in flight is missed unless it
// happens to be within a pixel of the point. Null means that no node is there.
objSkill* objSkillGridControl::NodeAt(double px, double py) const {
  for (const Ref<objSkill>& ref : nodes) {
    objSkill* node = ref.Get();
    if (node && std::abs(node->x - px) < 1 && std::abs(node->y - py) < 1) return node;
  }
  return nullptr;
}

// The order counts: the inspection ends, the node is shown as learned, and LearnSkill runs before
// the neighbour scan, which looks for nodes still at frame 0 whose skill has become available.
void objSkillGridControl::Learn(objSkill& node) {
  skillInspection = {};
  node.Restart();
  node.selected = false;
  node.frame = 2;
  node.glowAlpha = 0;
  if (WorldControl* world = TheWorldControl()) {
    world->hitZoom = 0.4;
    world->overlayColor = 65535;
    world->overlayAlpha = 0.6;
  }
  SoundPlay(sndChooseSkill);

  LearnSkill(node.skill);
  // Each neighbour that the learn opened flies out again from the centre.
  const auto cell = SkillCell(node.skill);
  if (!cell) return;
  const auto [column, row] = *cell;
  const int steps[4][2] = {{0, -1}, {0, 1}, {1, 0}, {-1, 0}};
  for (const auto& step : steps) {
    const int c = column + step[0];
    const int r = row + step[1];
    // Cells on the edge lack a neighbour on that side: from column 0 the step left gives -1, which
    // must not index the grid.
    if (c < 0 || c >= kSkillGridSize || r < 0 || r >= kSkillGridSize) continue;
    objSkill* neighbour = nodes[kSkillGrid[r][c]].Get();
    if (!neighbour || neighbour->frame != 0) continue;
    if (Skills().unlocked[neighbour->skill] != SkillState::Available) continue;
    neighbour->frame = 1;
    neighbour->FlyOutAgain(x, y);
  }
}

// The selection is left alone, so the node stays chosen when its view closes. The charge is
// dropped, and opening the skill again starts from zero.
void objSkillGridControl::CloseInspection() {
  objSkill* node = skillInspection.Get();
  skillInspection = {};
  if (node) {
    node->Restart();
    node->glowAlpha = 0;
  }
  PlayVaried(sndSkillCancelView);
  StopLoops();
}

void objSkillGridControl::Leave() {
  // The flag makes a second call do nothing and stops nodes taking presses while the room changes.
  if (leaving) return;
  leaving = true;
  if (objExitButton* button = exitButton.Get()) DestroyInstance(*button);
  if (!loadFailed) {
    if (objPlayer* body = player.Get()) TheWorld().Activate(*body);
    SaveGameOptions();
    TheGame().loadedGame = true;
  }
  if (WorldControl* world = TheWorldControl()) world->bBackToGameMap = true;
  TheGameEntry().roomGotoTarget = "rmGame";
  RoomGoto("rmGame");
}

void objSkillGridControl::DirectionalMove() {
  objSkill* from = skillSelected.Get();
  if (!from || !from->init || skillInspection || moveDelay > 0 || PointerMode()) return;
  const std::pair<LogicalInput, Vec2> moves[] = {{LogicalInput::Down, {0, kSpacing}},
                                                 {LogicalInput::Up, {0, -kSpacing}},
                                                 {LogicalInput::Left, {-kSpacing, 0}},
                                                 {LogicalInput::Right, {kSpacing, 0}}};
  for (const auto& [input, offset] : moves) {
    if (!InputCheckDown(input)) continue;
    objSkill* to = NodeAt(from->x + offset.x, from->y + offset.y);
    if (to && to->init && to->frame != 0) {
      from->selected = false;
      from->Restart();
      to->selected = true;
      to->Restart();
      to->flash = 10;
      skillSelected = Ref<objSkill>(*to);
      PlayVaried(sndDialogue);
    }
    // Set even when no node was found, so a held input tries again every 10 steps. A hidden
    // neighbour blocks the way and is not jumped over.
    moveDelay = kMoveDelay;
    return;
  }
}

void objSkillGridControl::OnStep() {
  if (moveDelay > 0) moveDelay -= 1;
  objExitButton* button = exitButton.Get();
  const bool exitPressed = button && button->pressed;
  if (button) button->pressed = false;
  const bool menuPressed = InputCheckPressed(LogicalInput::Menu) || exitPressed;

  // A character that never loaded leaves the room dark, but never without a way out.
  if (loadFailed) {
    if (menuPressed) Leave();
    return;
  }
  if (!skillDisplay) return;
  fadeIn = std::max(fadeIn - 0.1, 0.0);
  alpha = std::min(alpha + 0.04, 1.0);
  tooltipScale = skillInspection ? std::min(tooltipScale + 0.1, 1.0) : std::max(tooltipScale - 0.1, 0.0);

  // The charge sounds follow the glow of the open skill.
  if (const objSkill* open = skillInspection.Get()) {
    // The glow sets the loudness up to the player's volume: at volume 0.5, a glow of 0.3 gives 0.3
    // and one of 0.8 gives 0.5. New loops start at gain 0, so they are silent until this gain is
    // applied.
    const double gain = std::min(open->glowAlpha, GameOptions().soundVolume);
    if (!VoicePlaying(chargeLoop)) chargeLoop = SoundPlay(sndChooseSkillLoop, {.loop = true, .gain = 0});
    if (!VoicePlaying(chargeLoop2)) chargeLoop2 = SoundPlay(sndChooseSkillLoop2, {.loop = true, .gain = 0});
    VoiceSetPitch(chargeLoop, 1 + open->glowAlpha / 2);
    VoiceSetPitch(chargeLoop2, 0.75 + open->glowAlpha / 2);
    VoiceSetGain(chargeLoop, gain);
    VoiceSetGain(chargeLoop2, gain);
  } else {
    StopLoops();
  }

  if (menuPressed) {
    // The same press never both closes a skill and leaves.
    if (skillInspection) {
      CloseInspection();
    } else {
      Leave();
    }
    return;
  }

  const UiInput& input = TheUiInput();
  if (WorldControl* world = TheWorldControl()) {
    if (input.wheelUp && world->zoom > kStartZoom) world->zoom -= 0.1;
    if (input.wheelDown && world->zoom < 3) world->zoom += 0.1;
  }
  DirectionalMove();
}

// The drag is summed from its start and measured against the camera's place at that time. Once it
// ends, the two flags cleared at its start make CameraAim keep the view where the drag left it.
void objSkillGridControl::OnGesture(const Gesture& gesture) {
  if (!TouchMode()) return;
  switch (gesture.type) {
    case GestureType::DragStart:
      if (WorldControl* world = TheWorldControl()) {
        startX = world->x;
        startY = world->y;
      }
      dragging = true;
      lastActionSelect = false;
      firstTime = false;
      break;
    case GestureType::DragMove:
      dragX += gesture.delta.x;
      dragY += gesture.delta.y;
      break;
    case GestureType::DragEnd:
      dragging = false;
      dragX = 0;
      dragY = 0;
      break;
    default: break;
  }
}

// Picks the room point that the camera should head for. Touch goes by precedence: open skill,
// drag, first view, last selected node, and otherwise the camera's present place, so that it
// rests. The mean weights middle, node and pointer 2, 1 and 2: at x 0, 100 and 50 it gives (0 +
// 100 + 100) / 5 = 40.
Vec2 objSkillGridControl::CameraAim(Vec2 pointer) const {
  const Vec2 middle{x, y};
  const objSkill* open = skillInspection.Get();
  const objSkill* chosen = skillSelected.Get();
  const auto mean = [&](Vec2 selectedPoint) {
    return Vec2{(middle.x * 2 + selectedPoint.x + pointer.x * 2) / 5,
                (middle.y * 2 + selectedPoint.y + pointer.y * 2) / 5};
  };
  if (TouchMode()) {
    if (open) return {(middle.x + 2 * (open->x + 100)) / 3, (middle.y + 2 * open->y) / 3};
    // The view moves against the finger and more slowly: a drag of 80 to the right shifts the aim
    // 20 to the left.
    if (dragging) return {startX - dragX / 4, startY - dragY / 5};
    if (firstTime) return mean(chosen ? Vec2{chosen->x, chosen->y} : pointer);
    if (lastActionSelect && chosen)
      return {(middle.x * 2 + chosen->x * 3) / 5, (middle.y * 2 + chosen->y * 3) / 5};
    const WorldControl* world = TheWorldControl();
    return world ? Vec2{world->x, world->y} : middle;
  }
  if (PointerMode()) return mean(chosen ? Vec2{chosen->x, chosen->y} : pointer);
  const objSkill* node = chosen ? chosen : open;
  // An open node comes to rest 75 left of the middle, with its text to its right. Adding 100 puts
  // the final aim near x + 17, between the two.
  const double k = open ? 100 : 0;
  const Vec2 at = node ? Vec2{node->x + k, node->y} : middle;
  return {(middle.x + 2 * at.x) / 3, (middle.y + 2 * at.y) / 3};
}

void objSkillGridControl::OnDraw() {
  DrawSpriteExt(sprSkillGridShade, 0, x, y, 5, 5, 0, colors::kBlack, 0.35);
}

void objSkillGridControl::OnGui() {
  const double width = GuiWidth();
  const double height = GuiHeight();
  SetColor(colors::kBlack);
  SetAlpha(fadeIn);
  DrawRectangle(0, 0, width, height);

  SetAlpha(alpha / 2);
  DrawRectangle(0, 0, width, 64 * alpha);
  SetFont(GetMainFont());
  SetHAlign(HAlign::Center);
  SetVAlign(VAlign::Middle);
  const std::string points = Localize("uiSkillPoints") + ": " + std::to_string(GetPlayerSkillPoints());
  DrawSkillText(width / 2, 20 + 16 * alpha, points, 0.5 + alpha, colors::kWhite, alpha);

  if (skillInspection) {
    // With alpha at 1 the bar starts at 48 pixels and grows to 80 as tooltipScale goes from 0 to
    // 1.
    const double band = (48 + 32 * tooltipScale) * alpha;
    SetColor(colors::kBlack);
    SetAlpha(alpha / 2);
    DrawRectangle(0, height - band, width, height);
    SetAlpha(1);
    const double midY = height - band / 2;
    const std::string learn = Localize("uiLearnSkill");
    SetHAlign(HAlign::Left);
    if (!TouchMode()) {
      const int glyph = PointerMode() ? 86 : GlyphFind(LogicalInput::Interact);
      if (glyph >= 0) DrawSpriteExt(Glyph(), glyph, width / 2 - 60, midY, 2, 2, 0, colors::kWhite, alpha);
    }
    DrawSkillText(width / 2 - 40, midY, learn, 1.5, colors::kWhite, alpha * tooltipScale);
  }
  SetHAlign(HAlign::Left);
  SetVAlign(VAlign::Top);
  SetColor(colors::kWhite);
  SetAlpha(1);
}

std::optional<SkillGridCamera> SkillGridCameraAim() {
  const objSkillGridControl* control = TheSkillGridControl();
  if (!control) return std::nullopt;
  // The pointer counts by how far it stands from the middle of the screen: taken where it is in the
  // room, it would move with the view it moves, and the view would run away from it.
  const Camera& camera = TheWorld().GetCamera();
  const Vec2 gui = TheUiInput().pointer;
  // Turns GUI pixels into room pixels: a 320-wide camera on a 1280-wide GUI gives 0.25, so a
  // pointer 200 right of the screen's middle leans 50 right of the controller.
  const double ratio = GuiWidth() > 0 && camera.width > 0 ? camera.width / GuiWidth() : 1;
  const Vec2 lean{control->x + (gui.x - GuiWidth() / 2.0) * ratio,
                  control->y + (gui.y - GuiHeight() / 2.0) * ratio};
  return SkillGridCamera{control->CameraAim(lean), control->dragging ? 0.5 : 0.1};
}

bool OpenSkillRoom() { return LeaveForSavedRoom("rmSkillGrid"); }

// False from either check means that the game stays in its room; otherwise the answer is
// RoomGoto's. The connection is checked before saving, so a call refused for it does not touch the
// slot.
bool LeaveForSavedRoom(std::string_view room) {
  if (!isNotConnect()) {
    DrawMessage(Localize("disable_open_skill_menu"));
    return false;
  }
  // The way back reloads the slot, so a game that could not be kept there stays where it is.
  if (SaveGame() != SaveOutcome::Saved) {
    DrawMessage(Localize("uiSkillRoomNotSaved"));
    return false;
  }
  PlayVaried(sndUiSelectFinal);
  return RoomGoto(room);
}
