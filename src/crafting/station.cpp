/*
 * Runs the crafting stations: a shared base handles creation, the look of each frame, the
 * see-through fade, use and drawing, while each kind supplies one table of its sprites, sounds and
 * light. OnCreate copies that table into the station, and OnStep then picks sprite and frame from
 * the job, fuel and add-on state kept there. The furnace, mill, flower press and offshore drill
 * add smoke, turning blades, a moving press and sand drops. Their step overrides run the base step
 * first and go on only if the station still exists after it.
 */
#include "crafting/station.h"

#include <algorithm>
#include <string>

#include "assets/art/structures.h"
#include "assets/sound/effects.h"
#include "content/content_registry.h"
#include "content/structure.h"
#include "core/easing.h"
#include "core/localization.h"
#include "core/sound_throttle.h"
#include "crafting/crafting_menu.h"
#include "engine/audio/audio.h"
#include "engine/graphics/draw.h"
#include "engine/graphics/sprite.h"
#include "engine/graphics/text_outline.h"
#include "engine/runtime/random.h"
#include "engine/runtime/world.h"
#include "input/glyphs.h"
#include "inventory/drop_item.h"
#include "objects/placed/parStructure.h"
#include "objects/player_find.h"
#include "player/objPlayer.h"
#include "player/skills.h"
#include "resources/yield.h"
#include "ui/draw_state.h"
#include "ui/effects/objSmoke.h"

// The placement ghost creates a building by looking up its record's object name with FindKind, so
// a station can be built only while its kind is registered under the name the record holds.
TILLWICK_KIND(objFurnace, {.parent = "parStructure", .sprite = sprFurnace});
TILLWICK_KIND(objForge, {.parent = "parStructure", .sprite = sprForge});
TILLWICK_KIND(objSewingStation, {.parent = "parStructure", .sprite = sprSewingStation});
TILLWICK_KIND(objCarpentryStation, {.parent = "parStructure", .sprite = sprCarpentryStation});
TILLWICK_KIND(objMasonryTable, {.parent = "parStructure", .sprite = sprMasonryTable});
TILLWICK_KIND(objCookpot, {.parent = "parStructure", .sprite = sprCookpot});
TILLWICK_KIND(objInscriptionTable, {.parent = "parStructure", .sprite = sprInscriptionTable});
TILLWICK_KIND(objCauldron, {.parent = "parStructure", .sprite = sprCauldron});
TILLWICK_KIND(objSpiritCrystal, {.parent = "parStructure", .sprite = sprSpiritCrystal});
TILLWICK_KIND(objSigilMaker, {.parent = "parStructure", .sprite = sprSigilMaker});
TILLWICK_KIND(objFactory, {.parent = "parStructure", .sprite = sprFactory});
TILLWICK_KIND(objMill, {.parent = "parStructure", .sprite = sprMill});
TILLWICK_KIND(objFlowerPress, {.parent = "parStructure", .sprite = sprFlowerPress});
TILLWICK_KIND(objOffshoreDrill, {.parent = "parStructure", .sprite = sprOffshoreDrill});

namespace {

constexpr double kRestFrame = 0;
constexpr double kFirstWorkingFrame = 1;
// The double-output text springs up over this many frames, then loses this much opacity a frame.
constexpr double kDoubleGrowFrames = 100;
constexpr double kDoubleFade = 0.05;
constexpr double kSeeThroughAlpha = 0.5;
constexpr double kSeeThroughStep = 0.08;
// Degrees per frame gained or lost each frame, so blades bound for 2 degrees a frame need 40
// frames to get there.
constexpr double kBladeAcceleration = 0.05;
constexpr double kBladesRise = 46;
constexpr double kPressRise = 36;
constexpr double kPressDepth = 5;
constexpr double kPressLift = 2;
constexpr int kSandDropEvent = 5;

}  // namespace

void CraftingStation::OnCreate() {
  // The base goes first, so that the station's own values below replace whatever it sets.
  parStructure::OnCreate();
  const Look look = StationLook();
  facing = 1;
  crafted = true;
  usable = true;
  assignDroid = true;
  selectionSize = look.size;
  craftSnd = look.craftSound;
  workingSound_ = look.workingSound;
  animation_ = look.animation;
  seeThrough_ = look.seeThrough;
  sprite_ = look.sprite;
  workingSprite_ = look.workingSprite;
  // A kind without nuclear art keeps its ordinary sprite in both nuclear states, so the sprite
  // choice in OnStep needs no check for an empty one.
  nuclearSprite_ = look.nuclearSprite ? look.nuclearSprite : look.sprite;
  neutralSprite_ = look.neutralSprite ? look.neutralSprite : look.sprite;
  hitSounds = {look.hitSounds[0], look.hitSounds[1]};
  lightRadius = look.light;
  hp = hpMax = BuildingHitPoints();
  structure = look.structure;
  SetSprite(look.sprite);
  imageIndex = kRestFrame;
  imageSpeed = 0;
  // Recomputed now that the station knows what it is, so its own add-ons count from the start.
  OnPlaced();
}

// The order matters: the sprite is settled before the animation, because FirstWorkingFrame
// compares the current sprite with the working one.
void CraftingStation::OnStep() {
  parStructure::OnStep();
  // The base step can end the station. This return leaves only this level, which is why the
  // overriding steps ask again.
  if (!Exists()) return;
  // The machinery glows only while a cell feeds a running job; the rest of the time it stands dark.
  if (isNuclear) {
    SetSprite(JobRuns() && fuelTimer > 0 ? nuclearSprite_ : neutralSprite_);
  } else {
    // This asks for a job, not a running one, so a station whose job is waiting keeps its working
    // sprite.
    SetSprite(workingSprite_ && HasJob() ? workingSprite_ : sprite_);
  }
  // The pie moves every frame; the tick, every 20 frames, sets where it truly stands.
  const bool advancing = JobRuns() && freeze <= 0 && !(isNuclear && fuelTimer <= 0);
  // Frozen stations and nuclear ones out of fuel hold the pie still. Without a crafting time there
  // is no end to fill towards, and nothing to read below.
  if (advancing && craftingTime) {
    // With an efficiency of 1 and no droid, a frame adds 1; the builder's scroll makes that 9, and
    // electricity as well makes it 13. The cap keeps the pie from running past full before the
    // next tick.
    const double rate = efficiency + (builderScroll > 0 ? 8 : 0) + (electrified ? 4 : 0) + droidEfficiency;
    craftingTimerVisual = std::min(craftingTimerVisual + rate, *craftingTime);
  }
  FadeForThePlayer();
  AnimateDoubleItems();
  if (animation_ == Animation::Always) {
    imageSpeed = 1;
  } else if (HasJob() && animation_ == Animation::WhileWorking) {
    // Only a frame below the loop is moved, so an animation already under way is not restarted
    // every step.
    if (imageIndex < FirstWorkingFrame()) imageIndex = FirstWorkingFrame();
    imageSpeed = 1;
  } else {
    imageIndex = kRestFrame;
    imageSpeed = 0;
  }
}

// The whole show takes 120 frames: 100 of growing and standing, then 20 of fading. At the end the
// tick and opacity are put back, ready for the next double.
void CraftingStation::AnimateDoubleItems() {
  if (!doubleItems) return;
  doubleItemsColour = MergeColor(doubleItemsColour, colors::kWhite, 0.025);
  if (doubleItemsTick < kDoubleGrowFrames) {
    ++doubleItemsTick;
    // The easing time stops at 60, so the text springs for 60 frames and then stands still until
    // tick 100.
    doubleItemsScale = ElasticEaseOutShortcut(0, 0.5, std::min(doubleItemsTick, 60.0), 60);
    doubleItemsAngle = ElasticEaseOutShortcut(-90, 0, std::min(doubleItemsTick, 60.0), 60);
    return;
  }
  doubleItemsAlpha -= kDoubleFade;
  // Half a step of slack: twenty steps of 0.05 leave a rounding crumb rather than 0.
  if (doubleItemsAlpha > kDoubleFade / 2) return;
  doubleItems = false;
  doubleItemsTick = 0;
  doubleItemsAlpha = 1;
}

void CraftingStation::OnHit() { HitAndKnock(); }

// The rest frame is not part of the working loop.
void CraftingStation::OnAnimationEnd() {
  // These stations loop over all their frames, job or not, and return before the working sound is
  // reached.
  if (animation_ == Animation::Always) {
    imageIndex = 0;
    return;
  }
  if (!HasJob()) return;
  // The working sound is tied to this rewind, so it is heard once per loop of the animation.
  imageIndex = FirstWorkingFrame();
  if (workingSound_) PlaySoundBalanced(workingSound_);
}

void CraftingStation::FadeForThePlayer() {
  if (seeThrough_.Empty()) return;
  const objPlayer* player = LocalPlayer();
  // The box is measured from the station's origin with negative values upwards. For the factory, a
  // player 10 pixels right of it and 30 above lies within -24 to 24 and -52 to -23, and so counts
  // as behind.
  const bool behind = player && seeThrough_.Contains(ToInt(player->x - x), ToInt(player->y - y));
  // Going from 1 to 0.5 in steps of 0.08 takes seven frames, the last one shorter. With no local
  // player the station turns solid again.
  alpha = Approach(alpha, behind ? kSeeThroughAlpha : 1, kSeeThroughStep);
}

// A station with a working sprite of its own works on every frame of it.
double CraftingStation::FirstWorkingFrame() const {
  // The cookpot swaps to its working sprite and starts at frame 0; a furnace, which keeps one
  // sheet for rest and work, starts at frame 1.
  return workingSprite_ && Sprite() == workingSprite_ ? 0 : kFirstWorkingFrame;
}

// The player stops where it stands and the station's crafting menu opens.
void CraftingStation::OnUse() {
  if (objPlayer* player = LocalPlayer()) {
    player->h = 0;
    player->v = 0;
  }
  SoundPlay(sndUseStructure, {.pitch = CosmeticRange(0.9, 1.1)});
  CreateCraftingMenu(*this);
}

// The common layers of a placed object, then the station's own parts and a lucky double's text.
void CraftingStation::OnDraw() {
  parObject::OnDraw();
  // The parts come before the early return, since they must be drawn whether or not there is a
  // text to show.
  DrawParts();
  if (!doubleItems) return;
  SetFont(GetMainFont());
  SetHAlign(HAlign::Center);
  SetVAlign(VAlign::Middle);
  const std::string text = Localize("effectDoubleItems");
  // This is the text's own opacity and hides the station's alpha here, so a see-through station
  // still shows its text in full.
  const double alpha = std::max(0.0, doubleItemsAlpha);
  if (IsFontWestern()) {
    SetColor(doubleItemsColour);
    SetAlpha(alpha);
    DrawTextTransformed(x + 4, y, text, doubleItemsScale, doubleItemsScale, doubleItemsAngle);
  } else {
    DrawTextOutline(x + 4, y - 4, text, doubleItemsColour, alpha, doubleItemsScale, doubleItemsScale,
                    doubleItemsAngle);
  }
  DrawReset();
}

// One puff rises per loop of the animation. An ordinary furnace smokes as long as it has a job, a
// nuclear one only while the job runs on fuel, and then in green.
void objFurnace::OnAnimationEnd() {
  CraftingStation::OnAnimationEnd();
  if (!HasJob()) return;
  if (!isNuclear) {
    Create<objSmoke>(x, y - 24, depth - 9);
  } else if (JobRuns() && fuelTimer > 0) {
    Ref<objSmoke> puff = Create<objSmoke>(x, y - 30, depth - 9);
    puff->blend = Color{74, 208, 90};
  }
}

CraftingStation::Look objFurnace::StationLook() const {
  return {.structure = ToId(Structure::Furnace),
          .size = 2,
          .sprite = sprFurnace,
          .nuclearSprite = sprNuclearFurnace,
          .neutralSprite = sprNuclearFurnaceNeutral,
          .craftSound = sndCraftFurnace,
          .workingSound = sndFurnaceWorking,
          .hitSounds = {sndHitRock1, sndHitRock2},
          .light = 0.4};
}

CraftingStation::Look objForge::StationLook() const {
  return {.structure = ToId(Structure::Forge),
          .size = 2,
          .sprite = sprForge,
          .nuclearSprite = sprNuclearForge,
          .neutralSprite = sprNuclearForgeNeutral,
          .craftSound = sndCraftForge,
          .workingSound = sndForgeWorking,
          .hitSounds = {sndHitRock1, sndHitRock2}};
}

CraftingStation::Look objSewingStation::StationLook() const {
  return {.structure = ToId(Structure::SewingStation),
          .size = 2,
          .sprite = sprSewingStation,
          .nuclearSprite = sprNuclearSewingStation,
          .neutralSprite = sprNuclearSewingStationNeutral,
          .craftSound = sndCraftSewingStation,
          .hitSounds = {sndHitWood1, sndHitWood2}};
}

CraftingStation::Look objCarpentryStation::StationLook() const {
  return {.structure = ToId(Structure::CarpentryStation),
          .size = 2,
          .sprite = sprCarpentryStation,
          .nuclearSprite = sprNuclearCarpentry,
          .neutralSprite = sprNuclearCarpentryNeutral,
          .craftSound = sndCraftFurnace,
          .hitSounds = {sndHitWood1, sndHitWood2},
          .light = 0.4};
}

CraftingStation::Look objMasonryTable::StationLook() const {
  return {.structure = ToId(Structure::MasonryTable),
          .size = 2,
          .sprite = sprMasonryTable,
          .nuclearSprite = sprNuclearMasonry,
          .neutralSprite = sprNuclearMasonryNeutral,
          .craftSound = sndCraftForge,
          .hitSounds = {sndHitRock1, sndHitRock2},
          .light = 0.4};
}

// The separate working sprite replaces the resting one whenever there is a job. There is no
// nuclear art, so the ordinary sprite stands in for it.
CraftingStation::Look objCookpot::StationLook() const {
  return {.structure = ToId(Structure::Cookpot),
          .size = 2,
          .sprite = sprCookpot,
          .workingSprite = sprCookpotCraft,
          .craftSound = sndCraftCook,
          .hitSounds = {sndHitRock1, sndHitRock2},
          .light = 0.5};
}

CraftingStation::Look objInscriptionTable::StationLook() const {
  return {.structure = ToId(Structure::InscriptionTable),
          .size = 2,
          .sprite = sprInscriptionTable,
          .craftSound = sndCraftInscriptionTable,
          .hitSounds = {sndHitWood1, sndHitWood2},
          .animation = Animation::Always};
}

// With this animation setting the sprite stays on its rest frame even during a job.
CraftingStation::Look objCauldron::StationLook() const {
  return {.structure = ToId(Structure::Cauldron),
          .size = 2,
          .sprite = sprCauldron,
          .craftSound = sndBottleLiquid,
          .hitSounds = {sndHitRock1, sndHitRock2},
          .animation = Animation::Never};
}

CraftingStation::Look objSpiritCrystal::StationLook() const {
  return {.structure = ToId(Structure::SpiritCrystal),
          .size = 2,
          .sprite = sprSpiritCrystal,
          .craftSound = sndCraftSpiritCrystal,
          .hitSounds = {sndHitRock1, sndHitRock2},
          .animation = Animation::Always};
}

CraftingStation::Look objSigilMaker::StationLook() const {
  return {.structure = ToId(Structure::SigilMaker),
          .size = 2,
          .sprite = sprSigilMaker,
          .craftSound = sndCraftSpiritCrystal,
          .hitSounds = {sndHitWood1, sndHitWood2},
          .animation = Animation::Always};
}

CraftingStation::Look objFactory::StationLook() const {
  return {.structure = ToId(Structure::Factory),
          .size = 3,
          .sprite = sprFactory,
          .nuclearSprite = sprNuclearFactory,
          .neutralSprite = sprNuclearFactoryNeutral,
          .craftSound = sndCraftFactory,
          .hitSounds = {sndHitRock1, sndHitRock2},
          .light = 0.6,
          .seeThrough = {-24, -52, 24, -23}};
}

// The body itself never animates; the motion comes from the blades, which DrawParts lays over it.
CraftingStation::Look objMill::StationLook() const {
  return {.structure = ToId(Structure::Mill),
          .size = 3,
          .sprite = sprMill,
          .craftSound = sndCraftMill,
          .hitSounds = {sndHitWood1, sndHitWood2},
          .animation = Animation::Never,
          .seeThrough = {-22, -60, 22, 0}};
}

void objMill::OnStep() {
  CraftingStation::OnStep();
  if (!Exists()) return;
  double target = 0;
  if (HasJob()) {
    // In degrees per frame: an efficiency of 1 without a droid gives 2, and the scroll and
    // electricity together raise that to 10.
    target = (efficiency + droidEfficiency) * 2 + (builderScroll > 0 ? 4 : 0) + (electrified ? 4 : 0);
  }
  // Without a job the target is 0, so the blades coast to a stop instead of halting at once.
  millBlades = Approach(millBlades, target, kBladeAcceleration);
  bladesAngle = std::fmod(bladesAngle + millBlades, 360.0);
}

// The blades take the body's blend and alpha, so they fade along with it when the player walks
// behind.
void objMill::DrawParts() {
  DrawSpriteExt(sprMillBlades, 0, x, y - kBladesRise, xscale, yscale, bladesAngle, blend, alpha);
}

CraftingStation::Look objFlowerPress::StationLook() const {
  return {.structure = ToId(Structure::FlowerPress),
          .size = 2,
          .sprite = sprFlowerPress,
          .nuclearSprite = sprNuclearFlowerPress,
          .neutralSprite = sprNuclearFlowerPressNeutral,
          .craftSound = sndCraftPress,
          .hitSounds = {sndHitRock1, sndHitRock2},
          .seeThrough = {-15, -52, 15, -14}};
}

void objFlowerPress::OnStep() {
  CraftingStation::OnStep();
  if (!Exists()) return;
  if (HasJob()) {
    // Down and up once a second.
    frames_ += 1;
    // The cosine starts the stroke at the top: 0 at frame 0, the full 5 pixels at frame 30, and 0
    // again at frame 60.
    pressY = kPressDepth * (0.5 - 0.5 * std::cos(frames_ / 60 * 2 * kPi));
  } else {
    // Clearing the count lets the next job begin its stroke from the top. The press meanwhile
    // lifts 2 pixels a frame, so from its lowest point it is home in three.
    frames_ = 0;
    pressY = Approach(pressY, 0, kPressLift);
  }
}

void objFlowerPress::DrawParts() {
  // The nuclear body needs the moving top set slightly to the right and 10 pixels lower.
  const double dx = isNuclear ? 0.5 : 0;
  const double dy = isNuclear ? 10 : 0;
  DrawSpriteExt(sprFlowerPressTop, 0, x + dx, y - kPressRise + pressY + dy, xscale * facing, yscale, 0, blend,
                alpha);
}

CraftingStation::Look objOffshoreDrill::StationLook() const {
  return {.structure = ToId(Structure::OffshoreDrill),
          .size = 4,
          .sprite = sprOffshoreDrill,
          .nuclearSprite = sprNuclearOffshoreDrill,
          .neutralSprite = sprNuclearOffshoreDrillNeutral,
          .craftSound = sndBottleLiquid,
          .hitSounds = {sndHitRock1, sndHitRock2}};
}

void objOffshoreDrill::OnCreate() {
  CraftingStation::OnCreate();
  sandTick = 0;
  // The first wait is 1800 to 2700 frames. It lacks the speed-up that NextSandTimer applies to
  // later ones.
  sandTimer = 60.0 * static_cast<double>(IRandomRange(30, 45));
}

void objOffshoreDrill::OnStep() {
  CraftingStation::OnStep();
  if (!Exists()) return;
  // A waiting endless job still pumps; a nuclear drill only on fuel.
  if (!HasJob() || (isNuclear && fuelTimer <= 0)) return;
  // The count is merely paused while the job or fuel is missing, so the drill resumes where it
  // left off.
  sandTick += 1;
  if (sandTick < sandTimer) return;
  // The event sets the length of the next wait but does not touch the count, so the count has to
  // be cleared here.
  sandTick = 0;
  OnUserEvent(kSandDropEvent);
}

void objOffshoreDrill::OnUserEvent(int number) {
  if (number != kSandDropEvent) {
    CraftingStation::OnUserEvent(number);
    return;
  }
  const double n = RoundN(YieldCount(*this, static_cast<double>(IRandomRange(1, 2))), 1);
  // The yield is made whole before it is multiplied, so 2 becomes 4 sand, or 6 from a nuclear
  // drill. A yield of 0 drops nothing, yet a new wait is still drawn.
  const int sand = static_cast<int>(n) * (isNuclear ? 3 : 2);
  if (sand > 0) DropItem(*this, Item::Sand, sand);
  NextSandTimer();
}

// The nuclear state is read only when a wait is drawn, so a drill converted midway finishes its
// old wait first.
void objOffshoreDrill::NextSandTimer() {
  const double seconds = static_cast<double>(IRandomRange(30, 45));
  // An ordinary drill waits about 1565 to 2700 frames, a nuclear one about 783 to 1350.
  sandTimer = 60 * seconds / (isNuclear ? RandomRange(2, 2.3) : RandomRange(1, 1.15));
}
