/*
 * Runs the slot machine and the full-screen game it opens. Using the machine takes the price and
 * creates an objSlots that points back to it. That object changes the reels still running on a
 * timer, and each accepted press calls Stop, which scores the reel through SlotStop and moves
 * `selected` on. After the third stop `kill` is set, the screen fades out, and OnDestroy pays the
 * prize and saves. `match` and `prize` carry the result from the stops to that payout.
 */
#include "crafting/machines/objSlotMachine.h"

#include <algorithm>
#include <cmath>

#include "assets/art/glyphs.h"
#include "assets/art/items.h"
#include "assets/art/structures.h"
#include "assets/art/ui.h"
#include "assets/sound/effects.h"
#include "content/content_registry.h"
#include "content/structure.h"
#include "core/easing.h"
#include "core/game_options.h"
#include "core/localization.h"
#include "core/sound_throttle.h"
#include "engine/audio/audio.h"
#include "engine/graphics/draw.h"
#include "engine/graphics/sprite.h"
#include "engine/input/input.h"
#include "engine/runtime/random.h"
#include "engine/runtime/world.h"
#include "input/glyphs.h"
#include "input/logical_input.h"
#include "inventory/drop_item.h"
#include "objects/placed/parStructure.h"
#include "objects/player_find.h"
#include "player/feats.h"
#include "player/objPlayer.h"
#include "player/skills.h"
#include "save/load/game_save.h"
#include "ui/draw_state.h"
#include "ui/speech_text.h"
#include "world/world_control.h"

TILLWICK_KIND(objSlotMachine, {.parent = "parStructure", .sprite = sprSlotMachine});
TILLWICK_KIND(objSlots, {.parent = "parMenu", .depth = -10000});

namespace {

constexpr double kBargainCut = 0.85;
constexpr int kJackpotFeat = 18;
constexpr double kRemarkFrames = 120;
constexpr double kStopFlash = 15;
constexpr double kReelGap = 200;

void PlayPitched(SoundId sound, double pitch) { SoundPlay(sound, {.pitch = pitch}); }

// The interact press that closed the screen must not start a game at once.
void SwallowInteract() {
  // Called on each step of the fade-out, so a press made at any point of it is swallowed too.
  StatePair& state = Status(LogicalInput::Interact);
  if (state[0] == InputState::Pressed) state[0] = InputState::Released;
  GameInput().mouseLeftPressed = false;
}

bool Touch() { return GameOptions().inputMethod == InputMethod::Touch; }

}  // namespace

// With the skill the price is 100 * 0.85 = 85, rounded down to whole coins.
int SlotMachinePrice() {
  return static_cast<int>(
      std::floor(objSlotMachine::kPrice * (HasSkill(Skill::Bargain) ? kBargainCut : 1.0)));
}

// The order matters: objSlots shows the first three entries when it opens. The five fixed items
// come first, so those are coin, emerald and ruby.
std::vector<int> SlotPrizePool() {
  std::vector<int> pool = {ToId(Item::Coin), ToId(Item::Emerald), ToId(Item::Ruby), ToId(Item::Amethyst),
                           ToId(Item::Topaz)};
  int material = IRandomRange(0, 53);
  // Alternate ids are replaced by their ordinary item, so that two reels cannot look alike and yet
  // fail to match.
  if (material == ToId(Item::CoalAlt)) material = ToId(Item::Coal);
  if (material == ToId(Item::SteelAlt) || material == ToId(Item::Transmutation)) material = ToId(Item::Steel);
  // An item in this range is kept only about 30 times in 100. Otherwise steel or glass takes its
  // place with even odds, and the consumables below are thinned in the same way.
  if (material >= ToId(Item::Fossil) && material <= ToId(Item::GoldenEgg) && Random(100) <= 70) {
    material = IRandom(1) == 0 ? ToId(Item::Steel) : ToId(Item::Glass);
  }
  pool.push_back(material);
  int consumable = IRandomRange(54, 110);
  if (consumable >= ToId(Item::DinoEgg) && consumable <= ToId(Item::LavaEel) && Random(100) <= 70) {
    consumable = IRandom(1) == 0 ? ToId(Item::Bomb) : ToId(Item::HealingPotion);
  }
  pool.push_back(consumable);
  return pool;
}

// Traced with items 7 and 9: reels 7, 7, 9 set match 1 and prize 7 at stop 1, and stop 2 leaves
// them alone and returns 1.0. Reels 7, 9, 9 give nothing at stop 1, then match 2 and prize 9 at
// stop 2. The payout is match + 1 items.
double SlotStop(int stop, const std::array<int, 3>& reels, int& match, int& prize) {
  if (stop == 0) return 0.85;
  if (stop == 1) {
    if (reels[1] == reels[0]) {
      match = 1;
      prize = reels[1];
    }
    // Gives 1.0 after a pair and 0.85 without one, the same pitch as the first stop.
    return 0.85 + 0.15 * match;
  }
  // Tested first because it also covers three alike, and it overwrites a pair found at stop 1. The
  // next test is therefore reached with a hit only when the middle reel differs.
  if (reels[2] == reels[1]) {
    match = 2;
    prize = reels[2];
    return 1.15;
  }
  if (reels[2] == reels[0]) {
    match = 1;
    prize = reels[2];
    return 1.0;
  }
  // No new match: a pair from stop 1 still counts, and anything else is a loss.
  return match == 1 ? 1.0 : -1.0;
}

// --- The machine ---------------------------------------------------------------------------------------

void objSlotMachine::OnCreate() {
  parStructure::OnCreate();
  hitSounds = {sndHitRock1, sndHitRock2};
  structure = ToId(Structure::SlotMachine);
  selectionSize = 2;
  hp = hpMax = BuildingHitPoints();
  usable = true;
  crafted = true;
  cost = SlotMachinePrice();
  imageSpeed = 1;
}

void objSlotMachine::OnHit() { HitAndKnock(); }

void objSlotMachine::OnUse() {
  objPlayer* player = LocalPlayer();
  if (!player) return;
  // Coins equal to the price are enough. They are taken before the reels open, and a lost game
  // does not return them.
  if (player->coins >= cost) {
    player->coins -= cost;
    player->h = 0;
    player->v = 0;
    SoundPlay(sndUseStructure, {.pitch = CosmeticRange(0.9, 1.1)});
    if (Ref<objSlots> slots = Create<objSlots>(x, y)) slots->owner = Ref<objSlotMachine>(*this);
    return;
  }
  // Keeps a second remark from being started while the player is already talking.
  if (player->talking) return;
  if (Ref<objText> remark = Create<objText>(player->x, player->y)) {
    remark->owner = Ref<Instance>(*player);
    remark->dialogue[0] = Localize("dialoguePlayer9");
    remark->SetAlarm(0, kRemarkFrames);
  }
}

// The machine, then its price on a dark disc beneath: red while the player cannot pay it.
void objSlotMachine::OnDraw() {
  parObject::OnDraw();
  // The lamps on top run while someone plays.
  const bool playing = TheWorld().Any(KindOf<objSlots>());
  imageSpeed = playing ? 3 : 1;
  SetColor(colors::kBlack);
  SetAlpha(alpha / 2);
  DrawEllipse(x - 11, y + 3, x + 11, y + 13);
  DrawReset();
  DrawSpriteExt(sprCoin, 0, x - 4, y + 6, scale * 2 / 3, scale * 2 / 3, 0, colors::kWhite, alpha);
  const objPlayer* player = LocalPlayer();
  const bool short_ = !player || player->coins < cost;
  SetFont(GetMainFont());
  SetHAlign(HAlign::Left);
  SetVAlign(VAlign::Middle);
  SetColor(short_ ? Color{255, 0, 0} : colors::kWhite);
  SetAlpha(alpha);
  DrawTextTransformed(x + 1, y + 8, std::to_string(cost), 0.3 * scale, 0.3 * scale, 0);
  DrawReset();
}

// --- The reels -----------------------------------------------------------------------------------------

void objSlots::OnCreate() {
  kill = false;
  selected = 0;
  prizePool = SlotPrizePool();
  shown = {prizePool[0], prizePool[1], prizePool[2]};
  drawnScale = {0, 0, 0};
  reelFlash = {0, 0, 0};
  reelPop = {0, 0, 0};
  slotSpd = 12;
  match = 0;
  prize = kNoItem;
  alpha = 0;
}

// Gives each reel not yet stopped a new item and restarts its pop; reels below `selected` keep
// theirs. The wait until the next change is 60 / 2 = 30 steps with none stopped, 60 / 2.5 = 24
// after one and 60 / 3 = 20 after two.
void objSlots::Spin() {
  slotSpd = 60 / (2 + selected / 2.0);
  for (int reel = selected; reel < 3; ++reel) {
    const std::size_t r = static_cast<std::size_t>(reel);
    reelPop[r] = 0;
    const int before = shown[r];
    int next = before;
    // The pool always holds at least two different items.
    for (int tries = 0; tries < 64 && next == before; ++tries) {
      next = prizePool[static_cast<std::size_t>(IRandom(static_cast<int>(prizePool.size()) - 1))];
    }
    shown[r] = next;
  }
  SoundPlay(sndUiPrompt, {.pitch = CosmeticRange(0.9, 1.1)});
}

// With touch input a press counts only if the finger lies within one glyph width and height of the
// button. OnGui stores that position, so it is meaningful only after a first draw.
bool objSlots::StopPressed() const {
  const bool press = InteractPress() || InputCheckPressed(LogicalInput::X);
  if (!press) return false;
  if (!Touch()) return true;
  const Input* devices = WorldDevices();
  if (!devices || !devices->TouchPressed(0)) return false;
  const Vec2 at = devices->TouchGui(0);
  const SpriteInfo& glyph = GetSprite(sprGlyphsMobileTouch);
  return std::abs(at.x - interact_X) <= glyph.width && std::abs(at.y - interact_Y) <= glyph.height;
}

void objSlots::Stop() {
  if (WorldControl* control = TheWorldControl()) control->hitZoom = 0.15;
  PadRumble(1, 1);
  // Must run before `selected` moves on, since it scores the reel being stopped from the items
  // shown at this moment.
  const double pitch = SlotStop(selected, shown, match, prize);
  if (pitch < 0) {
    PlayPitched(sndTriviaAnswer, 1);
  } else {
    PlayPitched(sndBuilt, pitch);
  }
  const std::size_t r = static_cast<std::size_t>(selected);
  reelPop[r] = 0;
  reelFlash[r] = kStopFlash;
  selected += 1;
  if (selected >= 3) kill = true;
}

void objSlots::OnStep() {
  if (!kill) {
    // Fades in over about 10 steps and out over about 20.
    alpha = std::min(1.0, alpha + 0.1);
  } else {
    alpha = std::max(0.0, alpha - 0.05);
    SwallowInteract();
    if (alpha <= 0) {
      DestroyInstance(*this);
      return;
    }
  }
  for (int reel = 0; reel < 3; ++reel) {
    const std::size_t r = static_cast<std::size_t>(reel);
    // A stopped reel grows to 1.5 times the size of a running one. This loop also runs while
    // closing, so the last reel still gets its pop and flash.
    const double largest = selected > reel ? 1.5 : 1;
    if (reelFlash[r] > 0) reelFlash[r] -= 1;
    if (reelPop[r] < 100) reelPop[r] += 1;
    drawnScale[r] = ElasticEaseOutShortcut(largest / 2, largest, reelPop[r], 60);
  }
  // From here on only a running game continues. It also keeps Stop from being called with
  // `selected` at 3, past the last reel.
  if (kill) return;
  if (slotSpd > 0) {
    slotSpd -= 1;
  } else {
    Spin();
  }
  // Read after the spin, so a press in the same step stops the reel on the item just set.
  if (StopPressed()) Stop();
}

void objSlots::OnDestroy() {
  prizePool.clear();
  objSlotMachine* machine = owner.Get();
  if (prize != kNoItem) {
    // The prize is dropped before the save, so that the save holds it on the ground.
    Instance* from = machine ? static_cast<Instance*>(machine) : static_cast<Instance*>(LocalPlayer());
    if (machine) {
      machine->animTime = 0;
      machine->flash = 15;
    }
    SoundPlay(sndMarketBuy);
    if (from) {
      DropOptions options;
      if (const objPlayer* player = LocalPlayer()) {
        options.landing = Vec2{player->x + RandomRange(-8, 8), player->y + RandomRange(-8, 8)};
      }
      DropItem(*from, static_cast<Item>(prize), match + 1, options);
    }
    if (match >= 2 && !FeatDone(kJackpotFeat)) FeatSet(kJackpotFeat, 100);
  }
  // Runs without a prize too, so a lost game is saved just like a won one.
  SaveGame();
}

void objSlots::OnGui() {
  const double w = GuiWidth();
  const double h = GuiHeight();
  SetColor(colors::kBlack);
  SetAlpha(std::min(0.8, alpha / 1.25));
  DrawRectangle(0, 0, w, h);
  DrawReset();
  const SpriteId glyph = Glyph();
  const int frame = GlyphFind(LogicalInput::Interact);
  const std::string prompt = " " + Localize("uiStopSlots");
  if (!Touch()) {
    if (frame >= 0)
      DrawSpriteExt(glyph, frame, w / 2 - 190, 74, 2 * alpha, 2 * alpha, 0, colors::kWhite, alpha);
  } else {
    // StopPressed compares the finger with this position, so the drawn button and the touch area
    // move together.
    interact_X = w / 2 + w / 4 + 100;
    interact_Y = h / 2;
    if (frame >= 0) DrawSpriteExt(glyph, frame, interact_X, interact_Y, 2, 2, 0, colors::kWhite, alpha);
  }
  if (IsFontWestern()) {
    SetFont(Fonts().font);
    SetHAlign(HAlign::Center);
    SetVAlign(VAlign::Middle);
    SetAlpha(alpha);
    DrawTextTransformed(w / 2, 78, prompt, 2 * alpha, 2 * alpha, 0);
  } else {
    SetFont(GetMainFont());
    SetHAlign(HAlign::Center);
    SetVAlign(VAlign::Middle);
    SetAlpha(alpha);
    DrawTextTransformed(w / 2, 70, prompt, alpha, alpha, 0);
  }
  DrawReset();
  const ContentRegistry* content = GameContent();
  for (int reel = 0; reel < 3; ++reel) {
    const std::size_t r = static_cast<std::size_t>(reel);
    // The three centres lie 200 to the left of the middle, on it and 200 to the right.
    const double cx = w / 2 + (reel - 1) * kReelGap;
    const double cy = h / 2;
    // The window of the reel.
    SetColor(Color{36, 28, 51});
    SetAlpha(alpha * 0.9);
    DrawRoundRectangle(cx - 70, cy - 70, cx + 70, cy + 70, 12);
    DrawReset();
    const ItemRecord* record = content ? ItemGet(*content, shown[r]) : nullptr;
    if (record && record->sprite) {
      const double s = 5 * drawnScale[r];
      DrawSpriteExt(record->sprite, 0, cx, cy, s, s, 0, colors::kWhite, alpha);
      // A flat white copy over the item, fading from full to nothing as the flash counts down from
      // 15.
      if (reelFlash[r] > 0) {
        SetFlatColor(colors::kWhite);
        DrawSpriteExt(record->sprite, 0, cx, cy, s, s, 0, colors::kWhite, reelFlash[r] / kStopFlash);
        SetFlatColor(std::nullopt);
      }
    }
    // The reel to stop next is framed.
    if (reel == selected) {
      SetColor(Color{255, 217, 90});
      SetAlpha(alpha);
      // Three outlines, each one unit further out, make a frame three thick. Once `selected` is 3
      // no reel is framed.
      for (int ring = 0; ring < 3; ++ring)
        DrawRoundRectangle(cx - 74 - ring, cy - 74 - ring, cx + 74 + ring, cy + 74 + ring, 14, true);
      DrawReset();
    }
  }
}
