/*
 * Runs the player's timed buffs, from the announcement to the fading of the indicator. The player
 * holds two arrays indexed by buff number: the frames left and the indicator's opacity.
 * BuffCountdown moves both on each call, and DrawBuffRow reads them. AnnounceNewBuff makes an
 * objNewBuff panel, and the buff's time starts only when that panel is destroyed, through
 * GrantBuff.
 */
#include "player/buffs.h"

#include <algorithm>
#include <cmath>

#include "assets/art/creatures.h"
#include "assets/sound/effects.h"
#include "content/content_registry.h"
#include "content/skill_ids.h"
#include "core/easing.h"
#include "core/localization.h"
#include "core/text_helpers.h"
#include "engine/audio/audio.h"
#include "engine/graphics/draw.h"
#include "engine/runtime/clock.h"
#include "engine/runtime/random.h"
#include "engine/runtime/room.h"
#include "engine/runtime/world.h"
#include "input/logical_input.h"
#include "inventory/holdings.h"
#include "player/objPlayer.h"
#include "player/skills.h"
#include "ui/draw_state.h"
#include "ui/effects/dust_record.h"
#include "ui/number_text.h"

TILLWICK_KIND(objNewBuff, {.depth = -10000});

namespace {

constexpr double kSecond = 60;
constexpr double kIndicatorStep = 0.15;
constexpr int kFirstObeliskBuff = 8;
constexpr int kLastObeliskBuff = 12;
constexpr Color kNameGreen = Color::FromNumber(65280);

// Line by line, a line that starts with "U" loses its first two characters and the blanks round it.
std::string WithoutHeadings(const std::string& text) {
  if (IsFontWestern()) return text;
  std::string out;
  for (std::string line : StringSplitExt(text, "\n")) {
    // substr throws when its start lies past the end, so the cut is limited to the line's length:
    // a line of just "U" becomes empty.
    if (!line.empty() && line[0] == 'U')
      line = StringTrim(std::string_view(line).substr(std::min<std::size_t>(2, line.size())));
    // The break is added only once there is text, so a heading that becomes empty at the top
    // leaves no blank line.
    if (!out.empty()) out += '\n';
    out += line;
  }
  return out;
}

}  // namespace

// The result is in frames. An obelisk buff lasts 600 seconds, or 900 with SpellBind, which is
// 54000 frames. The shrine test comes last and replaces the base instead of adding to it.
double BuffDuration(int buff) {
  double base = 300;
  if (buff >= kFirstObeliskBuff && buff <= kLastObeliskBuff) base = 600;
  if (buff >= kFirstShrineBuff) base = buff == kBuffIndustrious ? 60 : 150;
  if (HasSkill(Skill::SpellBind)) base += base / 2;
  return base * kSecond;
}

namespace {

// While glittery, an animal comes to the player every 5 to 15 seconds in the island room.
void GlitteryStep(objPlayer& player) {
  // Kept between calls and shared by all callers. It starts at 0, so the first animal comes at
  // once, and it stands still while the buff is off, so a remainder carries over to the next time.
  static double untilNext = 0;
  if (player.buff[buffs::kGlittery] <= 0 || CurrentRoomName() != "rmGame") return;
  // Pink glitter now and then about the player.
  if (CosmeticRng().Real(100) < 5) {
    DustMote(player.dustParticles, player.x + CosmeticRange(-8, 8), player.y - CosmeticRange(0, 16),
             {.color = Color{241, 110, 170},
              .speed = CosmeticRange(0.1, 0.4),
              .targetScale = CosmeticRange(0.2, 0.5)});
  }
  if (--untilNext > 0) return;
  untilNext = RandomRange(5, 15) * kSecond;
  // The chicken is listed twice to give it a larger share than the others.
  const char* kind = Choose({"objCow", "objSheep", "objChicken", "objChicken", "objFairy"});
  if (const KindId animal = FindKind(kind)) TheWorld().Create(animal, player.x, player.y, player.depth);
}

}  // namespace

void BuffCountdown(objPlayer& player) {
  const std::string_view room = CurrentRoomName();
  // For a dead player and in these two rooms both the time and the indicators stand still.
  if (player.hp <= 0 || room == "rmSkillGrid" || room == "rmFeats") return;
  GlitteryStep(player);
  for (int i = 0; i < kBuffCount; ++i) {
    double& time = player.buff[i];
    double& shown = player.buffAlpha[i];
    if (time > 0) {
      time -= 1;
      // Near the end the indicator follows the clock instead of approaching 1, which makes it
      // pulse as a warning.
      if (time <= kBuffPulseFrames) {
        shown = Wave(0.3, 0.9, 1, 0, Clock().Milliseconds() / 1000);
      } else {
        // At 0.15 a frame a new indicator needs 7 frames from 0 to 1.
        shown = Approach(shown, 1, kIndicatorStep);
      }
    }
    // Tested separately and not as an else, so a buff that runs out in this frame begins to fade
    // in the same frame.
    if (time <= 0) {
      time = 0;
      shown = Approach(shown, 0, kIndicatorStep);
    }
  }
}

bool BuffRunning(int buff) {
  const objPlayer* player = LocalPlayer();
  return player && buff >= 0 && buff < kBuffCount && player->buff[buff] > 0;
}

void GrantBuff(int buff) {
  objPlayer* player = LocalPlayer();
  if (!player || buff < 0 || buff >= kBuffCount || buff == kBuffExcavator) return;
  // A repeated grant sets the full duration again; time left over is not added.
  player->buff[buff] = BuffDuration(buff);
}

void DrawBuffRow(const objPlayer& player, double x, double y) {
  double at = x;
  for (int i = 0; i < kBuffCount; ++i) {
    const double shown = player.buffAlpha[i];
    // A finished buff keeps its place until it has faded, and only then do those to its right move
    // up.
    if (player.buff[i] <= 0 && shown <= 0) continue;
    DrawSpriteExt(sprBuffs, i, at + 16, y + 16, 2, 2, 0, colors::kWhite, shown);
    SetFont(Fonts().font);
    SetColor(colors::kWhite);
    SetAlpha(shown);
    // Seconds are rounded up: 61 frames left count as 2, and 0 is reached only when the time is
    // over.
    DrawTextTransformed(at + 16, y + 38, DrawTime(std::ceil(player.buff[i] / kSecond)), 0.4, 0.4, 0);
    SetAlpha(1);
    at += 52;
  }
}

// --- The announcement ----------------------------------------------------------------------------------

void objNewBuff::OnCreate() {
  alpha = 0;
  panelScale = 0;
  closing = false;
  delay = 45;
}

void objNewBuff::OnBeginStep() {
  // The texts wait for this step because AnnounceNewBuff sets `buff` only after Create has
  // returned. `chosen` makes the sound and the lookup happen once.
  if (delay > 0 || buff < 0 || chosen) return;
  chosen = true;
  SoundPlay(sndNewBuff);
  // The sprite font draws the small letters only.
  name_ = LowerCase(Localize("buffName" + std::to_string(buff)));
  description_ = LowerCase(WithoutHeadings(Localize("buffDesc" + std::to_string(buff))));
}

void objNewBuff::OnStep() {
  // One delay serves both ends: 45 steps before the panel appears and 30 between the closing press
  // and the fade.
  if (delay > 0) {
    delay -= 1;
    return;
  }
  if (closing) {
    alpha = std::max(0.0, alpha - 0.1);
    if (alpha <= 0) DestroyInstance(*this);
    return;
  }
  alpha = std::min(1.0, alpha + 0.1);
  counter += 1;
  panelScale = ElasticEaseOutShortcut(0, 1, counter, 60);
  // Presses count only from half opacity, the fifth step of the fade-in, so an earlier press does
  // not close a panel that is barely visible.
  if (alpha >= 0.5 && (InteractPress() || InputCheckPressed(LogicalInput::Menu))) {
    closing = true;
    delay = 30;
  }
}

void objNewBuff::OnGui() {
  if (!chosen) return;
  const double width = GuiWidth();
  const double height = GuiHeight();
  DrawReset();
  SetColor(colors::kBlack);
  SetAlpha(0.5 * alpha);
  DrawRectangle(0, 0, width, height);
  SetAlpha(0.6 * alpha);
  DrawRectangle(0, height / 2 - 110, width, height / 2 + 110);
  SetAlpha(1);
  DrawSpriteExt(sprBuffs, buff, width / 2, height / 2 - 50, 3 * panelScale * 2, 3 * panelScale * 2, 0,
                colors::kWhite, alpha);
  SetFont(IsFontWestern() ? Fonts().font : GetMainFont());
  SetAlpha(alpha);
  SetColor(kNameGreen);
  DrawTextTransformed(width / 2, height / 2 + 20, name_, 2 * panelScale, 2 * panelScale, 0);
  SetColor(colors::kWhite);
  DrawTextTransformed(width / 2, height / 2 + 62, description_, panelScale, panelScale, 0);
  DrawReset();
}

// Granting here means that none of the buff's time passes while the panel is up. A panel whose
// buff was never set grants nothing, as GrantBuff refuses negative numbers.
void objNewBuff::OnDestroy() { GrantBuff(buff); }

void AnnounceNewBuff(int buff) {
  if (buff < 0 || buff >= kBuffCount) return;
  Ref<objNewBuff> panel = Create<objNewBuff>(0, 0, -10000);
  if (panel) panel->buff = buff;
}
