/*
 * Runs a two-way boon pick from the draw of the offers to the effect on the player. A pair from
 * DrawAltarOffers or DrawShrineOffers goes to OpenBoonChoice, which creates the screen and then
 * writes the ids into it; OnBeginStep turns them into texts. OnStep moves the selection through
 * Select and ends it through Confirm, which calls ApplyBoon at once and leaves the screen to fade
 * out and destroy itself. Ids from kFirstShrineBuff upward take the shrine's path, lower ones the
 * altar's, and that one comparison picks texts, sheet, cost, colour and sound.
 */
#include "player/objChooseBoon.h"

#include <algorithm>
#include <cmath>

#include "assets/art/creatures.h"
#include "assets/art/ui.h"
#include "assets/sound/effects.h"
#include "content/content_registry.h"
#include "content/item_ids.h"
#include "core/easing.h"
#include "core/game_options.h"
#include "core/localization.h"
#include "enemies/objSkeleton.h"
#include "engine/audio/audio.h"
#include "engine/graphics/draw.h"
#include "engine/input/input.h"
#include "engine/input/vk.h"
#include "engine/runtime/clock.h"
#include "engine/runtime/kind.h"
#include "engine/runtime/random.h"
#include "engine/runtime/room.h"
#include "engine/runtime/world.h"
#include "input/logical_input.h"
#include "inventory/drop_item.h"
#include "objects/placed/parStructure.h"
#include "player/buffs.h"
#include "player/feats.h"
#include "player/objPlayer.h"
#include "resources/objBigResSpawner.h"
#include "save/game_config.h"
#include "save/load/game_save.h"
#include "ui/draw_state.h"
#include "ui/effects/objCircle.h"
#include "ui/effects/objDust.h"
#include "ui/effects/objXpPopUp.h"
#include "world/land_grid.h"
#include "world/notices.h"
#include "world/world_control.h"

TILLWICK_KIND(objChooseBoon, {.depth = -10001});

namespace {

// Half the distance between the two icons. It must stay above kChoiceBox, or the hit boxes overlap
// and one point picks both choices.
constexpr double kChoiceOffset = 150;
// Half the side of a hit box, so a box is 128 wide and, with the centres 300 apart, 172 lies
// between the two.
constexpr double kChoiceBox = 64;
constexpr double kFrames = 60;
constexpr int kScholar = 15;
constexpr int kExcavator = 17;
constexpr int kColonist = 19;
constexpr int kLevelBoon = 3;
constexpr int kDroidBoon = 4;
// Colour numbers hold blue in the high byte: 16776960 is 0xFFFF00, full blue and green without
// red, and 255 is red alone.
constexpr Color kCyan = Color::FromNumber(16776960);
constexpr Color kRed = Color::FromNumber(255);
constexpr Color kLevelYellow{255, 245, 103};
constexpr Color kGrey{128, 128, 128};

double Seconds() { return Clock().Milliseconds() / 1000; }

// The sprite font draws the small letters only.
std::string Text(const char* prefix, int id) { return LowerCase(Localize(prefix + std::to_string(id))); }

Vec2 ChoiceCentre(int index) {
  return {GuiWidth() / 2.0 + (index == 0 ? -kChoiceOffset : kChoiceOffset), GuiHeight() / 2.0};
}

// Measured from the centre with the edges included, and fixed in size: the icon's pop and the
// wobble of its frame don't change what can be hit.
bool InChoiceBox(Vec2 point, int index) {
  const Vec2 centre = ChoiceCentre(index);
  return std::abs(point.x - centre.x) <= kChoiceBox && std::abs(point.y - centre.y) <= kChoiceBox;
}

// The ring opens at (x, y) and the dust at (px, py). Sixteen steps of 22.5 degrees make one full
// turn, so the count given to CircleSpawn and the step must change together.
void Burst(double x, double y, Color color, double px, double py) {
  if (Ref<objCircle> ring = CircleSpawn(x, y, -10000, 16)) {
    for (std::size_t i = 0; i < ring->ar.size(); ++i) {
      CircleRecord& record = ring->ar[i];
      record.direction = 22.5 * double(i);
      record.speed = 2;
      record.colorOne = color;
    }
  }
  if (Ref<objDust> dust = DustSpawn(px, py, -10000, 64)) {
    for (DustRecord& mote : dust->ar) {
      mote.color = color;
      mote.speed = RandomRange(0.5, 2);
      mote.direction = RandomRange(0, 360);
    }
  }
}

void DropAtPlayer(Item item, int count) {
  objPlayer* player = LocalPlayer();
  if (player && count > 0) DropItem(*player, item, count, {.forced = true});
}

// The price is already paid when this runs; ApplyBoon takes it first. An id without a case gives
// nothing.
void BloodBoon(int id) {
  objPlayer* player = LocalPlayer();
  if (!player) return;
  switch (id) {
    case 0:
      // Three separate draws, so the same item can come up more than once, each time as a stack of
      // 25.
      for (int i = 0; i < 3; ++i) DropAtPlayer(static_cast<Item>(IRandomRange(69, 77)), 25);
      break;
    case 1:
      DropAtPlayer(Item::Coin, 100);
      for (const Item gem : {Item::Amethyst, Item::Ruby, Item::Emerald, Item::Topaz}) DropAtPlayer(gem, 10);
      break;
    case 2: player->wrath += 1; break;
    case kLevelBoon: LevelBoon(); break;
    case kDroidBoon:
      DropAtPlayer(Item::Droid, 1);
      DropAtPlayer(static_cast<Item>(86), 10);
      break;
    case 5:
      DropAtPlayer(Item::DemonScroll, 15);
      DropAtPlayer(static_cast<Item>(19), 15);
      break;
    case 6:
      for (const int potion : {88, 93, 89, 90, 94, 96, 95, 91, 92})
        DropAtPlayer(static_cast<Item>(potion), 5);
      break;
    case 7: {
      // Drawn once ahead of the loop; in the loop's condition it would be drawn anew on every
      // pass.
      const int count = int(IRandomRange(30, 50));
      for (int i = 0; i < count; ++i) {
        // The kind is drawn for each creature, so the horde is mixed. A name without a kind uses
        // up its turn, and the horde is one smaller.
        const KindId kind = FindKind(Choose({"objDemon", "objBoar", "objSlime", "objSkeleton"}));
        if (!kind) continue;
        Instance* made =
            TheWorld().Create(kind, player->x + RandomRange(-32, 32), player->y + RandomRange(-32, 32), 0);
        // The horde's skeletons stay up by day, as those climbing out of graves do.
        if (auto* skeleton = dynamic_cast<SkeletonBody*>(made)) skeleton->survivesDay = true;
      }
      FeatSet(14, 100);
      break;
    }
    default: break;
  }
}

void ShrineBuff(int id) {
  objPlayer* player = LocalPlayer();
  if (!player) return;
  const double duration = BuffDuration(id);
  // The excavator's work is done at once further down, so no running time is stored for it.
  if (id != kExcavator) player->buff[id] = duration;
  if (id == kBuffIndustrious) {
    // Looked up on the first use and kept. A name that finds no kind leaves an empty entry, which
    // the test in the loop passes over.
    static const KindId kSkipped[] = {FindKind("objBridge"), FindKind("objVault"), FindKind("objBrazier"),
                                      FindKind("objTorch")};
    TheWorld().ForEach<parStructure>([&](parStructure& structure) {
      for (const KindId skipped : kSkipped) {
        // Leaves the lambda for this one structure; ForEach goes on with the next.
        if (skipped && structure.Kind() == skipped) return;
      }
      // Structures standing now get the same duration as the player's buff; one built later is not
      // reached from here.
      structure.builderScroll = duration;
    });
  }
  if (id == kScholar) {
    // The highest index drawn below, 6, is tied to these seven entries.
    static constexpr int kScrolls[] = {97, 98, 99, 100, 101, 102, 245};
    const int count = int(IRandomRange(5, 10));
    for (int i = 0; i < count; ++i) DropAtPlayer(static_cast<Item>(kScrolls[IRandomRange(0, 6)]), 1);
  }
  if (id == kExcavator) {
    // The corner of the land the player stands on. floor matters left of and above zero: x = -1
    // gives -kLandSize, where cutting off the fraction would give 0, the neighbouring land.
    const double landX = std::floor(player->x / kLandSize) * kLandSize;
    const double landY = std::floor(player->y / kLandSize) * kLandSize;
    if (Ref<objBigResSpawner> filler = Create<objBigResSpawner>(landX, landY, 0))
      filler->type = objBigResSpawner::kDigSpots;
  }
}

}  // namespace

// Draws both ids again until the pair is allowed: (2, 2) is thrown back, (4, 4) stands. Of the 64
// ordered pairs 57 pass, and 43 at the last level, so the loop soon ends.
std::array<int, 2> DrawAltarOffers(bool atMaxLevel) {
  std::array<int, 2> offers{};
  do {
    offers = {int(IRandomRange(0, 7)), int(IRandomRange(0, 7))};
  } while ((offers[0] == offers[1] && offers[0] != kDroidBoon) ||
           (atMaxLevel && (offers[0] == kLevelBoon || offers[1] == kLevelBoon)));
  return offers;
}

// Works as the altar's draw does, but without a pair of equals: 56 of the 64 ordered pairs pass,
// or 42 when the colonist is barred.
std::array<int, 2> DrawShrineOffers(bool noLandToBuy) {
  std::array<int, 2> offers{};
  do {
    offers = {int(IRandomRange(13, 20)), int(IRandomRange(13, 20))};
  } while (offers[0] == offers[1] || (noLandToBuy && (offers[0] == kColonist || offers[1] == kColonist)));
  return offers;
}

// The first id alone picks the sheet, so both must come from the same landmark. (x, y) stays with
// the screen as the place of the later burst.
void OpenBoonChoice(double x, double y, int first, int second) {
  Ref<objChooseBoon> screen = Create<objChooseBoon>(x, y, -10001);
  if (!screen) return;
  screen->choices[0].id = first;
  screen->choices[1].id = second;
  screen->sheet = first >= kFirstShrineBuff ? sprShrineBuffs : sprAltarBuffs;
}

void LevelBoon() { GainBonusLevels(3); }

// Stops early at levelMax. The sound, the refill and the flash don't depend on how many levels
// were gained.
void GainBonusLevels(int most) {
  objPlayer* player = LocalPlayer();
  if (!player) return;
  for (int i = 0; i < most; ++i) {
    if (player->level >= player->levelMax) break;
    player->level += 1;
    player->skills += 1;
    // Compounds and rounds up at every level: a cap of 100 becomes 120, 144 and then 173.
    player->xpCap = std::ceil(player->xpCap * 1.2);
  }
  SoundPlay(sndLevelUp);
  if (BuffRunning(buffs::kWise)) {
    // Counts up one at a time to pop every heart gained: from 3 of 5, hearts 3 and 4 pop. Full
    // health pops none.
    while (player->hp < player->hpMax) {
      HeartPop(player->hp);
      player->hp += 1;
    }
    player->energy = player->energyMax;
  }
  // The levels and the refill stand even without a world control; what is left is show.
  WorldControl* control = TheWorldControl();
  if (!control) return;
  control->shake = Choose({-2.0, 2.0});
  control->hitZoom = -0.35;
  // When the level boon comes through ApplyBoon, this strength is replaced by 0.5 afterwards,
  // while the yellow set below remains.
  control->overlayAlpha = 0.8;
  control->overlayColor = static_cast<int>(kLevelYellow.Number());
  if (Ref<objXpPopUp> popUp = Create<objXpPopUp>(control->x, control->y, -10000)) {
    popUp->txt = Localize("uiLevel") + " " + std::to_string(player->level);
    popUp->scale = objXpPopUp::kLevelScale;
    popUp->startAngle = Choose({-60.0, 60.0});
  }
  Burst(control->x, control->y, kLevelYellow, control->x, control->y);
}

void ApplyBoon(int id, double x, double y) {
  objPlayer* player = LocalPlayer();
  WorldControl* control = TheWorldControl();
  const bool shrine = id >= kFirstShrineBuff;
  // Has to come before the boon itself: the level boon puts its yellow over this red, and setting
  // the colour later would wipe that out.
  if (control) control->overlayColor = static_cast<int>((shrine ? colors::kWhite : kRed).Number());
  if (shrine) {
    ShrineBuff(id);
  } else if (player) {
    // Keeps hp from standing above the lowered maximum: 5 of 5 becomes 4 of 4, while 3 of 5
    // becomes 3 of 4. It is taken before the boon, so a refill by the level boon stops at the new
    // maximum.
    if (player->hp >= player->hpMax) player->hp -= 1;
    player->hpMax -= 1;
    BloodBoon(id);
  }
  const Color tint = shrine ? kCyan : kRed;
  if (player) {
    player->blend = tint;
    // The ring opens at the landmark, the dust at the player.
    Burst(x, y, tint, player->x, player->y);
  }
  // Blood boons are saved here, after both price and gain are in place, so a save holds the two
  // together. Outside rmGame the options are written in place of the game.
  if (!shrine) {
    if (CurrentRoomName() == "rmGame") {
      SaveGame();
    } else {
      SaveGameOptions();
    }
    SaveGameConfig();
  }
  if (control) control->overlayAlpha = 0.5;
  SoundPlay(shrine ? sndShrineBuff : sndBloodSacrifice, {.pitch = CosmeticRange(0.9, 1.1)});
}

void objChooseBoon::OnBeginStep() {
  // An empty first name means the texts are still to be made. It can't happen at creation, as
  // OpenBoonChoice writes the ids after that.
  if (!choices[0].name.empty()) return;
  for (Choice& choice : choices) {
    const bool shrine = choice.id >= kFirstShrineBuff;
    // The id is joined to the key: 15 reads buffName15, 4 reads boonName4.
    choice.name = Text(shrine ? "buffName" : "boonName", choice.id);
    choice.description = Text(shrine ? "buffDesc" : "boonDesc", choice.id);
  }
}

void objChooseBoon::Select(int index) {
  // A resting mouse calls this on every step; without the return the pop and the sound would start
  // over each time.
  if (index == selected) return;
  selected = index;
  choices[index].counter = 0;
  choices[index].flash = 8;
  SoundPlay(sndDialogue, {.pitch = CosmeticRange(0.85, 1.15)});
}

void objChooseBoon::Confirm() {
  // Goes ahead of the zoom below, which thereby replaces the one the level boon sets.
  ApplyBoon(choices[selected].id, x, y);
  if (WorldControl* control = TheWorldControl()) control->hitZoom = 0.15;
  PadRumble(1, 1);
  // From the next step on OnStep returns before it reads the choice's input, so a boon is applied
  // once.
  closing = true;
}

void objChooseBoon::OnStep() {
  // Starts at 5, so a direction still held when the screen opens doesn't switch the choice at
  // once.
  if (moveCooldown > 0) moveCooldown -= 1;
  wobble = Wave(0, 12, 2, 0, Seconds());
  if (!closing) {
    screenAlpha = Approach(screenAlpha, 1, 0.1);
  } else {
    // A press while the screen fades out must not swing or use anything behind it.
    InputState& interact = Status(LogicalInput::Interact)[0];
    if (interact == InputState::Pressed) interact = InputState::Released;
    screenAlpha = Approach(screenAlpha, 0, 0.1);
    if (screenAlpha <= 0) {
      DestroyInstance(*this);
      // The rest of the step must not run on a destroyed screen.
      return;
    }
  }
  for (int i = 0; i < 2; ++i) {
    Choice& choice = choices[i];
    // While closing neither choice is lit, and both sink to grey at half opacity.
    const bool lit = i == selected && !closing;
    choice.opacity = Approach(choice.opacity, lit ? 1 : 0.5, 0.08);
    choice.tint = lit ? colors::kWhite : kGrey;
    choice.flash = std::max(0.0, choice.flash - 1);
    choice.counter = std::min(100.0, choice.counter + 1);
    choice.scale = ElasticEaseOutShortcut(1, 3, choice.counter, kFrames);
    choice.angle = ElasticEaseOutShortcut(30, 0, choice.counter, kFrames);
  }
  if (closing) return;
  const InputMethod method = GameOptions().inputMethod;
  Input* devices = WorldDevices();
  // A finger picks and confirms; so it does on the Switch's screen whatever the input method.
  const bool tapping = method == InputMethod::Touch || GameInput().platform == GamePlatform::Switch;
  if (tapping && devices && devices->TouchPressed(0)) {
    const Vec2 touch = devices->MouseGui();
    for (int i = 0; i < 2; ++i) {
      if (!InChoiceBox(touch, i)) continue;
      // A tap on the other icon selects it, and a second tap confirms. The return after Confirm
      // keeps the button check at the end of the step from applying the boon twice.
      if (i == selected) {
        Confirm();
        return;
      }
      Select(i);
    }
  }
  if (method != InputMethod::KeyboardMouse && moveCooldown <= 0 &&
      (InputCheckDown(LogicalInput::Left) || InputCheckDown(LogicalInput::Right))) {
    // With two choices either direction means the other one. The check is for a held direction, so
    // holding it switches every 12 steps.
    Select(1 - selected);
    moveCooldown = 12;
  }
  if (method != InputMethod::Touch && devices) {
    const Vec2 pointer = devices->MouseGui();
    for (int i = 0; i < 2; ++i) {
      if (!InChoiceBox(pointer, i)) continue;
      // Hovering is enough with keyboard and mouse; with the other methods a click is needed, so
      // an idle pointer doesn't undo the pad's choice.
      if (devices->MousePressed(mouse::kLeft) || method == InputMethod::KeyboardMouse) Select(i);
    }
  }
  if (InputCheckPressed(LogicalInput::Interact) || InputCheckPressed(LogicalInput::X)) Confirm();
}

void objChooseBoon::OnGui() {
  if (!sheet) return;
  const double width = GuiWidth();
  const double height = GuiHeight();
  DrawReset();
  SetColor(colors::kBlack);
  SetAlpha(0.7 * screenAlpha);
  DrawRectangle(0, 0, width, height);
  SetAlpha(screenAlpha);
  SetColor(colors::kWhite);
  SetFont(IsFontWestern() ? Fonts().font : GetMainFont());
  DrawTextTransformed(width / 2, 80, Localize("uiChooseBoon"), 2, 2, 0);
  const InputMethod method = GameOptions().inputMethod;
  if (method != InputMethod::KeyboardMouse && method != InputMethod::Touch) {
    DrawSpriteExt(sprArrowSmall, 0, width / 2 - kChoiceOffset - 90 - wobble / 2, height / 2, -2, 2, 0,
                  colors::kWhite, screenAlpha);
    DrawSpriteExt(sprArrowSmall, 0, width / 2 + kChoiceOffset + 90 + wobble / 2, height / 2, 2, 2, 0,
                  colors::kWhite, screenAlpha);
  }
  for (int i = 0; i < 2; ++i) {
    const Choice& choice = choices[i];
    const Vec2 centre = ChoiceCentre(i);
    if (i == selected) {
      // Half the frame's side, 36 to 39 as wobble runs from 0 to 12.
      const double half = 36 + wobble / 4;
      SetColor(colors::kWhite);
      SetAlpha(screenAlpha);
      DrawRectangle(centre.x - half, centre.y - half, centre.x + half, centre.y + half, true);
      DrawRectangle(centre.x - half - 1, centre.y - half - 1, centre.x + half + 1, centre.y + half + 1, true);
    }
    // Select runs after OnStep has set the tints, so a newly chosen icon is still grey in that
    // step; the flash shows it white at once.
    const Color drawn = choice.flash > 0 ? colors::kWhite : choice.tint;
    // Both sheets count from frame 0, so the shrine's ids are shifted down: kFirstShrineBuff + 2
    // is frame 2.
    DrawSpriteExt(sheet, choice.id >= kFirstShrineBuff ? choice.id - kFirstShrineBuff : choice.id, centre.x,
                  centre.y, choice.scale, choice.scale, choice.angle, drawn, choice.opacity * screenAlpha);
    if (i != selected) continue;
    SetAlpha(screenAlpha);
    SetColor(colors::kWhite);
    // Under the chosen icon, but never past the screen's edges.
    const double half = std::max(TextWidth(choice.name) * 1.5, TextWidth(choice.description)) / 2 + 32;
    // std::clamp needs its low bound no higher than its high one, so text wider than the screen is
    // centred instead. With a width of 640, a name of 200 and a description of 400, half is 232:
    // the left text moves from 170 to 232, the right one from 470 to 408.
    const double textX = half * 2 < width ? std::clamp(centre.x, half, width - half) : width / 2;
    DrawTextTransformed(textX, height / 2 + 85, choice.name, 1.5, 1.5, 0);
    SetColor(Color{200, 200, 200});
    DrawTextTransformed(textX, height / 2 + 155, choice.description, 1, 1, 0);
  }
  DrawReset();
}
