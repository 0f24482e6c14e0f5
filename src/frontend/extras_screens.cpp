/*
 * Three full-screen pages fade in over the extras menu: a picture gallery, a scrolling wall of
 * droids and a music player. OnStep owns the state (fades, pop animations, input, the selected
 * page or row) and OnGui draws from it. The gallery and the wall read their layout from shared
 * helpers, so what is drawn and what is hit or scrolled stay aligned. Closing has two stages: a
 * menu or exit press sets kill, then later steps lower opacity and destroy the instance once it
 * reaches zero.
 */
#include "frontend/extras_screens.h"

#include <algorithm>
#include <cmath>

#include "app/edition.h"
#include "assets/art/creatures.h"
#include "assets/art/enemies.h"
#include "assets/art/extras.h"
#include "assets/art/structures.h"
#include "assets/art/ui.h"
#include "assets/music.h"
#include "assets/sound/effects.h"
#include "core/easing.h"
#include "core/game_options.h"
#include "core/localization.h"
#include "engine/audio/audio.h"
#include "engine/base/format.h"
#include "engine/graphics/draw.h"
#include "engine/graphics/sprite.h"
#include "engine/graphics/text_outline.h"
#include "engine/input/gestures.h"
#include "engine/runtime/clock.h"
#include "engine/runtime/kind.h"
#include "engine/runtime/random.h"
#include "engine/runtime/world.h"
#include "input/logical_input.h"
#include "inventory/droids.h"
#include "objects/creatures/companions.h"
#include "platform/account.h"
#include "platform/switch_services.h"
#include "ui/box_draw.h"
#include "ui/draw_state.h"
#include "ui/ui_input.h"
#include "world/music_fader.h"

TILLWICK_KIND(objExtrasGallery, {.parent = "parExtraContent"});
TILLWICK_KIND(objDroidGallery, {.parent = "parExtraContent"});
TILLWICK_KIND(objMusicPlayer, {.parent = "parExtraContent"});

namespace {

// The gallery pages are drawn this much larger than their pixels.
constexpr double kPageScale = 4.5;

// Indexed by the zero-based gallery page, so the order here must match the frames of the story
// sprite. The line breaks are part of the text, since the caption is drawn without a wrap width.
constexpr std::string_view kStory[kStoryPages] = {
    "Far out on the quiet sea lay forty-nine islands,\nand no one had set foot on them for an age.",
    "One stormy night a little boat\nlost its way among the waves.",
    "At dawn it washed up on a sandy shore,\nwith one tired islander aboard.",
    "There was no house, no path,\nonly trees, rocks and berry bushes.",
    "So the islander picked up a stick,\nshaped a pickaxe, and set to work.",
    "Wood became a workbench,\nstone became a furnace.",
    "The furnace glowed all night long,\nand ore turned into shining bars.",
    "From the first gold came the first coins,\nand with coins, more land.",
    "Bridges reached out over the water\nto the islands beyond.",
    "Seeds went into the soil, rain came,\nand the fields turned green and gold.",
    "One morning a small droid blinked awake\nand decided to help.",
    "Soon there were more of them,\nhumming as they mined and carried.",
    "But not every island was friendly.\nSlimes and skeletons watched from the dark.",
    "Deep under the sand lay an ancient tomb,\nand something old stirred inside it.",
    "With sword and bow and a brave heart,\nthe islander stood their ground.",
    "Islanders from far away heard the news\nand came to live on the isles.",
    "A museum rose to keep every treasure,\nevery bug and every old relic.",
    "High above, strange towers\nreached for the stars.",
    "And the islands grew and grew,\nfull of light, music and friends.",
    "This is where your story begins.\nThe isles are waiting for you.",
};

void PlaySelect(double low, double high) { SoundPlay(sndDialogue, {.pitch = CosmeticRange(low, high)}); }

// The area is a square with its edges included: a half of 50 accepts a pointer up to 50 pixels
// away on each axis, corners too.
bool PointerNear(Vec2 p, double x, double y, double half) {
  return std::abs(p.x - x) <= half && std::abs(p.y - y) <= half;
}

}  // namespace

// A number without pictures yields a default id, so the gallery asks SpriteExists before it reads
// the sprite's size or frames.
SpriteId GalleryPictures(int gallery) {
  switch (gallery) {
    case 0: return sprExtrasStory;
    case 2: return sprExtrasComic1;
    case 7: return sprExtrasConceptArt;
    case 8: return sprExtrasComic2;
    case 9: return sprExtrasColoringBook;
    default: return SpriteId{};
  }
}

// The page count comes from the sprite's frames, not from this table, so a page past the last
// caption gets empty text instead of reading out of bounds.
std::string_view StoryCaption(int page) {
  if (page < 0 || page >= kStoryPages) return {};
  return kStory[page];
}

// --- Picture gallery ----------------------------------------------------------------------------------

int objExtrasGallery::PageCount() const {
  // Never below 1, which keeps page 0 valid and the counter at "1/1" even when there is no
  // picture.
  return SpriteExists(pictures) ? std::max(1, GetSprite(pictures).FrameCount()) : 1;
}

// Story pages sit 60 pixels higher to leave room for the caption that OnGui draws 240 below the
// middle.
double objExtrasGallery::CentreLine() const { return GuiHeight() / 2.0 - (gallery == 0 ? 60 : 0); }

// Two thirds of the drawn width, which lies a sixth of that width outside the picture's edge. A
// sprite 150 wide is drawn 675 wide and gives 450; one 300 wide would give 900 and is held at 550.
double objExtrasGallery::ArrowDistance() const {
  const double width = SpriteExists(pictures) ? GetSprite(pictures).width * kPageScale : 0;
  return std::clamp(width / 1.5, -550.0, 550.0);
}

// Pages do not wrap. At either end the page stays as it is, but the cooldown, the pop and the
// sound still happen.
void objExtrasGallery::Turn(bool forward) {
  if (forward && page < PageCount() - 1) ++page;
  if (!forward && page > 0) --page;
  moveInputCd = 10;
  popCounter = 0;
  PlaySelect(1.5, 1.7);
}

void objExtrasGallery::OnStep() {
  // The lookup waits for the first step, so gallery has to be set before then; changing it later
  // does not swap the pictures.
  if (age++ == 0) pictures = GalleryPictures(gallery);
  // 1.
  popCounter = std::min(100.0, popCounter + 1);
  pictureScale = ElasticEaseOutShortcut(0.9, 1, popCounter, 60);
  arrowAnim = Wave(0, 10, 1, 0, Clock().Milliseconds() / 1000);
  // 2.
  if (kill) {
    // Closing takes about twenty steps, against two for opening. The return below keeps a closing
    // page from turning or taking another press.
    opacity = Approach(opacity, 0, 0.05);
    if (opacity <= 0) DestroyInstance(*this);
    return;
  }
  opacity = Approach(opacity, 1, 0.75);
  // 3.
  moveInputCd = std::max(0.0, moveInputCd - 1);
  if (moveInputCd <= 0) {
    // Held directions repeat: Turn sets the cooldown to 10 and each step takes off 1, so the next
    // page comes ten steps later.
    if (InputCheckDown(LogicalInput::Right)) {
      Turn(true);
    } else if (InputCheckDown(LogicalInput::Left)) {
      Turn(false);
    }
  }
  // The arrows under the pointer, on every input method.
  const UiInput& input = TheUiInput();
  const double d = ArrowDistance();
  const double line = CentreLine();
  // The sway is part of the tested position as well as the drawn one, so the clickable square
  // travels with the arrow.
  const double rightX = GuiWidth() / 2.0 + d + arrowAnim;
  const double leftX = GuiWidth() / 2.0 - d - arrowAnim;
  const bool onRight = PointerNear(input.pointer, rightX, line, 50);
  const bool onLeft = PointerNear(input.pointer, leftX, line, 50);
  // Hover adds up to 2 to the arrow's scale of 4. It grows in eight steps and fades in twenty.
  arrow1Hover = onRight ? Approach(arrow1Hover, 2, 0.25) : Approach(arrow1Hover, 0, 0.1);
  arrow2Hover = onLeft ? Approach(arrow2Hover, 2, 0.25) : Approach(arrow2Hover, 0, 0.1);
  // A press skips the cooldown, so quick clicks each turn a page. If the two squares overlap, the
  // right one wins.
  if (input.pointerPressed && (onRight || onLeft)) Turn(onRight);
  // 4.
  if (MenuOrExitPressed()) kill = true;
}

void objExtrasGallery::OnGui() {
  const double W = GuiWidth();
  const double H = GuiHeight();
  // Darker than the menu's own cover, so that the cards beneath do not show through the page.
  SetColor(colors::kBlack);
  SetAlpha(opacity * 0.9);
  DrawRectangle(0, 0, W, H);
  DrawReset();
  // Without a picture only the dark cover is drawn, and the sprite's size is never read.
  if (!SpriteExists(pictures)) return;
  const double line = CentreLine();
  const double k = kPageScale * pictureScale;
  DrawSpriteExt(pictures, page, W / 2, line, k, k, 0, colors::kWhite, opacity);
  const double d = ArrowDistance();
  const double arrowHalf = GetSprite(sprArrowSmall).width / 2.0;
  const double right = 4 * pictureScale + arrow1Hover;
  const double left = 4 * pictureScale + arrow2Hover;
  const double arrowTop = GetSprite(sprArrowSmall).height / 2.0;
  // Taking off half the scaled size puts the arrow's middle on the point that OnStep tests,
  // whatever the hover scale.
  DrawSpriteExt(sprArrowSmall, 0, W / 2 + d + arrowAnim - arrowHalf * right, line - arrowTop * right, right,
                right, 0, colors::kWhite, opacity);
  // The negative horizontal scale mirrors the sprite, so it extends leftwards and its half width
  // is added instead of subtracted.
  DrawSpriteExt(sprArrowSmall, 0, W / 2 - d - arrowAnim + arrowHalf * left, line - arrowTop * left, -left,
                left, 0, colors::kWhite, opacity);
  SetHAlign(HAlign::Center);
  SetVAlign(VAlign::Middle);
  // The band points at the printable book; an edition without its address has nothing to point at,
  // and a line ending in a colon would only puzzle.
  const std::optional<std::string> address = EditionText("extrasColoringBookShort");
  if (gallery == 9 && address && !address->empty()) {
    SetColor(colors::kBlack);
    SetAlpha(opacity / 2);
    DrawRectangle(0, 0, W, 64);
    DrawReset();
    SetFont(GetMainFont());
    DrawTextOutline(W / 2, 34, Localize("extrasPrintBook") + " " + *address, colors::kWhite, opacity, 1.5,
                    1.5, 0);
  }
  if (gallery == 0) {
    SetFont(GetMainFont());
    DrawTextOutline(W / 2, H / 2 + 240, StoryCaption(page), colors::kWhite, opacity, 1.25, 1.25, 0);
  }
  DrawSpriteExt(sprGlow, 0, W / 2 + 10, H - 16, 1.5, 0.5, 0, colors::kBlack, opacity / 2);
  SetFont(Fonts().font);
  SetAlpha(opacity);
  const double t = 0.5 * pictureScale;
  DrawTextTransformed(W / 2, H - 22, Format("{}/{}", page + 1, PageCount()), t, t, 0);
  DrawReset();
}

// --- Droid wall ----------------------------------------------------------------------------------------

void objDroidGallery::OnCreate() {
  // OnGui indexes droids by every number below totalItems, so the two must always be filled
  // together.
  totalItems = kDroidSkins;
  droids.clear();
  for (int d = 0; d < totalItems; ++d) {
    const DroidIdentity& identity = DroidIdentityOf(d);
    droids.push_back({identity.frame, identity.label, identity.color, 0, 0});
  }
}

// Fills three columns from top to bottom, with the row count rounded up. With 10 droids there are
// 4 rows, so droid 5 lands in column 1, row 1. The result is before scrolling; OnGui adds scroll.
Vec2 objDroidGallery::DroidPlace(int d) const {
  const int rows = (totalItems + 2) / 3;
  const int column = d / std::max(rows, 1);
  const int row = d - column * rows;
  return {GuiWidth() / 6.0 - 10 + GuiWidth() / 3.0 * column, GuiHeight() / 2.0 - 100 + 400 * row};
}

void objDroidGallery::OnStep() {
  const UiInput& input = TheUiInput();
  // 1.
  if (kill) {
    opacity = Approach(opacity, 0, 0.1);
    // The droids go on animating while the wall fades; only the step that destroys it leaves
    // early.
    if (opacity <= 0) {
      DestroyInstance(*this);
      return;
    }
  } else {
    opacity = Approach(opacity, 1, 0.1);
    // A press drops the remaining distance to the target, so a gliding wall stops under the
    // pointer.
    if (input.pointerPressed) scrollTo = scroll;
    // Covers a tenth of the remaining gap each step: a gap of 100 moves 10, then 9, so the wall
    // slows as it arrives.
    scroll += (scrollTo - scroll) / 10;
    // Held directions glide the wall; the bounds hold them too.
    if (InputCheckDown(LogicalInput::Up)) scrollTo += 25;
    if (InputCheckDown(LogicalInput::Down)) scrollTo -= 25;
    // Only the target is bounded; scroll follows it back after a drag has gone too far. The lower
    // bound grows by 130 per droid, close to the 400 pixel row spacing shared by three columns.
    scrollTo = std::clamp(scrollTo, -totalItems * 130.0, 100.0);
  }
  if (input.wheelUp) scrollTo += 50;
  if (input.wheelDown) scrollTo -= 50;
  // 2.
  frameCounter += 0.15;
  for (Droid& droid : droids) {
    droid.popCounter = std::min(100.0, droid.popCounter + 1);
    droid.popScale = ElasticEaseOutShortcut(0, 1, droid.popCounter, 60);
  }
  // 3.
  if (!kill && MenuOrExitPressed()) {
    kill = true;
    // The check keeps a cancel sound that is already playing from being doubled.
    if (!SoundPlaying(sndCancel)) SoundPlay(sndCancel, {.pitch = CosmeticRange(0.9, 1.1)});
  }
}

void objDroidGallery::OnGesture(const Gesture& gesture) {
  // Flicks and drags scroll only where a finger is the way to scroll.
  if (IsDesktop(GameInput().platform)) return;
  if (gesture.type == GestureType::DragMove) {
    // Target and position move together, otherwise the easing in OnStep would pull the wall back
    // from the finger.
    scroll += gesture.delta.y;
    scrollTo = scroll;
  } else if (gesture.type == GestureType::Flick) {
    // A flick moves only the target, so the wall glides there. A velocity of 600 adds 200 pixels,
    // and the next step while open applies the bounds.
    scrollTo += 20 * gesture.velocity.y / 60;
  }
}

void objDroidGallery::OnGui() {
  const double W = GuiWidth();
  const double H = GuiHeight();
  // Darker than the menu's cover, so that the wall stands clear of the cards beneath.
  SetColor(colors::kBlack);
  SetAlpha(0.9 * opacity);
  DrawRectangle(0, 0, W, H);
  DrawReset();
  // Every droid floats in step with the others, as they hover in the world.
  const double bob = std::sin(frameCounter * 0.7) * 6;
  for (int d = 0; d < totalItems; ++d) {
    Vec2 at = DroidPlace(d);
    at.y += scroll;
    // Rows more than 120 pixels outside the screen are skipped; the margin lets a droid slide out
    // before it vanishes.
    if (at.y < -120 || at.y > H + 120) continue;
    const Droid& droid = droids[d];
    const double k = 5 * droid.popScale;
    DrawSpriteExt(sprShadow, 0, at.x, at.y + 6, 2.5 * droid.popScale, 2.5 * droid.popScale, 0, colors::kWhite,
                  0.5 * opacity);
    // Only the droid moves with the bob, while its shadow and label stay put. The sine advances
    // 0.105 per step, so one rise and fall takes about sixty steps.
    DrawSpriteExt(sprDroidSkin, droid.look, at.x, at.y - bob, k, k, 0, colors::kWhite, opacity);
    if (!droid.label.empty()) {
      SetFont(Fonts().font);
      SetHAlign(HAlign::Left);
      SetColor(droid.color);
      SetAlpha(opacity);
      DrawTextTransformed(at.x + 15, at.y, droid.label, 0.5 * droid.popScale, 0.5 * droid.popScale, 0);
      DrawReset();
    }
  }
}

// --- Music player ---------------------------------------------------------------------------------------

void objMusicPlayer::OnCreate() {
  const std::pair<SoundId, const char*> rows[kMusicPlayerSongs] = {
      {musicForest, "museumBundle0"},  {musicForest2, "museumBundle2"},    {musicForest3, "museumBundle1"},
      {musicForest4, "museumBundle3"}, {musicNight, "itemName11"},         {musicAncientTomb, "dungeonName0"},
      {musicCrypt, "dungeonName1"},    {musicCrystalCave, "dungeonName2"}, {musicFireTemple, "dungeonName3"},
      {musicBossfight, "boonName7"},   {musicSpace, "dungeonName4"},       {musicMuseum, "museumBundle7"},
      {musicCosmetics, "itemName40"},  {musicCredits, "uiCredits"},        {musicVelkin, nullptr}};
  for (int i = 0; i < kMusicPlayerSongs; ++i) {
    // A row without a key uses its fixed label, so Localize is never handed a null pointer.
    std::string label = rows[i].second ? Localize(rows[i].second) : std::string("velkin");
    // The texts are borrowed from other places; line breaks and asterisks become spaces so that
    // each fits a single row.
    std::replace(label.begin(), label.end(), '\n', ' ');
    std::replace(label.begin(), label.end(), '*', ' ');
    song[i] = {rows[i].first, label, 0, 0};
  }
  selected = 0;
  playSong = 0;
  // Started directly instead of through Play, so opening the screen makes no confirm sound and
  // sets no cooldown.
  PlayMusic(song[0].track);
}

// Fifteen rows 40 apart run from 280 above the middle to 280 below it, inside the box that OnGui
// draws to 308 each way. More rows need a taller box.
double objMusicPlayer::RowY(int row) const { return GuiHeight() / 2.0 - 280 + 40 * row; }

// The row must be a valid index, so callers have to rule out the negative "nothing selected" value
// first.
void objMusicPlayer::Play(int row) {
  moveInputCd = 10;
  playSong = row;
  song[row].popCounter = 0;
  PlayMusic(song[row].track);
  SoundPlay(sndUiSelectFinal, {.pitch = CosmeticRange(0.85, 1.15)});
}

void objMusicPlayer::OnStep() {
  // 1.
  for (Song& row : song) {
    row.popCounter = std::min(100.0, row.popCounter + 1);
    row.popScale = ElasticEaseOutShortcut(0.5, 1, row.popCounter, 60);
  }
  // 2.
  if (kill) {
    opacity = Approach(opacity, 0, 0.05);
    if (opacity <= 0) DestroyInstance(*this);
    return;
  }
  opacity = Approach(opacity, 1, 0.75);
  // 3.
  moveInputCd = std::max(0.0, moveInputCd - 1);
  const InputMethod method = GameOptions().inputMethod;
  const bool pointer =
      method == InputMethod::KeyboardMouse || method == InputMethod::Touch || IsSwitchHandheldMode();
  // 4.
  if (!pointer && moveInputCd <= 0) {
    int moved = -1;
    if (InputCheckDown(LogicalInput::Down)) {
      // Wraps at both ends: with fifteen songs, down from 14 gives 0 and up from 0 gives 14.
      moved = (selected + 1 + kMusicPlayerSongs) % kMusicPlayerSongs;
    } else if (InputCheckDown(LogicalInput::Up)) {
      moved = (selected - 1 + kMusicPlayerSongs) % kMusicPlayerSongs;
    }
    // After the pointer has left the list, selected is negative and the wrapped result would land
    // mid-list (-4 going down gives 12), so the first move goes to the top row.
    if (selected < 0 && moved >= 0) moved = 0;
    if (moved >= 0) {
      selected = moved;
      moveInputCd = 10;
      song[selected].popCounter = 0;
      PlaySelect(0.85, 1.15);
    }
    // Confirming shares the cooldown with moving, but a press in the same step as a move plays the
    // newly selected row.
    if (InteractPress() && selected >= 0) Play(selected);
  }
  // The rows under the pointer.
  if (pointer) {
    const UiInput& input = TheUiInput();
    const double x = GuiWidth() / 2.0;
    for (int i = 0; i < kMusicPlayerSongs; ++i) {
      const double y = RowY(i);
      const bool over =
          std::abs(input.pointer.x - x) <= 180 && input.pointer.y >= y - 20 && input.pointer.y <= y + 16;
      // Each row accepts 36 of its 40 pixels, so the pointer is over one row at most. The limits
      // match the highlight in OnGui.
      if (over) {
        if (selected != i) {
          selected = i;
          song[i].popCounter = 0;
          PlaySelect(0.85, 1.15);
        }
        if (input.pointerPressed) Play(i);
      } else if (selected == i) {
        // Any negative value means no row. Only the row that was selected clears itself, so a new
        // selection made earlier in this loop survives.
        selected = -4;
      }
    }
  }
  // 5.
  if (MenuOrExitPressed()) kill = true;
}

void objMusicPlayer::OnGui() {
  const double W = GuiWidth();
  const double H = GuiHeight();
  const double x = W / 2;
  SetColor(colors::kBlack);
  SetAlpha(opacity / 2);
  DrawRectangle(0, 0, W, H);
  DrawReset();
  DrawBox(sprTextBox, 4, x - 200, H / 2 - 308, x + 200, H / 2 + 308, opacity);
  const bool western = IsFontWestern();
  for (int i = 0; i < kMusicPlayerSongs; ++i) {
    const double y = RowY(i);
    const double p = song[i].popScale;
    if (selected == i) {
      SetColor(Color{128, 128, 128});
      SetAlpha(opacity / 2);
      // The highlight scales with the row's pop, so it grows together with the label.
      DrawRoundRectangle(x - 180 * p, y - 20 * p, x + 180 * p, y + 16 * p, 8);
      DrawReset();
    }
    const bool playing = i == playSong;
    // The colour follows the playing song and the grey band follows the selection, so the two can
    // be on different rows.
    const Color ink = playing ? Color{35, 150, 235} : colors::kWhite;
    SetHAlign(HAlign::Center);
    SetVAlign(VAlign::Middle);
    if (western) {
      SetFont(GetMainFont());
      DrawTextOutline(x + (playing ? 0.5 : 1), y - 2, song[i].label, ink, opacity, p, p, 0);
    } else {
      SetFont(GetMainFont());
      DrawTextOutline(x, y - 2, song[i].label, ink, opacity, p, p, 0);
    }
    DrawReset();
  }
}
