/*
 * The portal that leads into the next void level: it grows in, hums louder or softer with the
 * player's distance, and on use starts the change of level. Its sound passes from an opening voice
 * to a looping one, both steered from OnStep and stopped in OnCleanUp. The flag
 * transitioningThroughPortal marks the one portal in use, and PortalBeingPassed reads it across
 * the room to hold back the other portals. The game-wide killVoidPortals flag silences them all.
 */
#include "resources/void/objVoidPortal.h"

#include <algorithm>
#include <cmath>

#include "assets/art/enemies.h"
#include "assets/art/structures.h"
#include "assets/music.h"
#include "assets/sound/effects.h"
#include "content/item_ids.h"
#include "content/structure.h"
#include "core/easing.h"
#include "core/game_state.h"
#include "core/sound_throttle.h"
#include "engine/graphics/draw.h"
#include "engine/runtime/random.h"
#include "engine/runtime/world.h"
#include "frontend/game_mode.h"
#include "frontend/transition.h"
#include "net/session/objNetManager.h"
#include "net/session/roles.h"
#include "net/session/room_change.h"
#include "objects/placed/footprint.h"
#include "objects/use_prompt.h"
#include "player/objPlayer.h"
#include "player/progress_queries.h"
#include "player/selection.h"
#include "resources/void/void_mode.h"
#include "resources/void/void_rules.h"
#include "world/music_fader.h"

TILLWICK_KIND(objVoidPortal, {.parent = "parStructure", .sprite = sprVoidPortal});

namespace {

constexpr double kGrowFrames = 300;
constexpr double kEdge = 32;
// The loop sound: a second of swell, then four seconds that repeat.
constexpr double kLoopEnd = 5;
constexpr double kLoopLength = 4;

}  // namespace

// True as soon as one portal in the room has taken the player; VoidControl also asks this to hold
// its clock and hide its arrow.
bool PortalBeingPassed() {
  bool passing = false;
  TheWorld().ForEach<objVoidPortal>(
      [&](objVoidPortal& portal) { passing = passing || portal.transitioningThroughPortal; });
  return passing;
}

void objVoidPortal::OnCreate() {
  // The parent's setup runs first, so the values below have the last word.
  parStructure::OnCreate();
  structure = ToId(Structure::VoidPortal);
  selectionSize = 2;
  crafted = true;
  usable = true;
  canAttack = false;
  scale = 0;
  xscale = yscale = 0;
  grow_ = 0;
  const World& world = TheWorld();
  // The inner maximum keeps the upper bound from falling below the lower one in a room under 64
  // wide, which std::clamp does not allow.
  x = std::clamp(x.Get(), kEdge, std::max(kEdge, world.RoomWidth() - kEdge));
  y = std::clamp(y.Get(), kEdge, std::max(kEdge, world.RoomHeight() - kEdge));
  if (!TheGame().killVoidPortals) opening_ = SoundPlay(sndVoidPortalOpen, {.gain = Gain()});
}

double objVoidPortal::Gain() const {
  const objPlayer* player = LocalPlayer();
  if (!player) return 1;
  // Measured from a point 16 right of and below the portal's position, and held within 0 and 1
  // whatever the curve gives.
  return std::clamp(VoidPortalGain(std::hypot(x + 16 - player->x, y + 16 - player->y)), 0.0, 1.0);
}

void objVoidPortal::OnStep() {
  parStructure::OnStep();
  // The ring swells in from nothing and keeps turning.
  grow_ = std::min(grow_ + 1, kGrowFrames);
  scale = ElasticEaseOutShortcut(scale, 1, grow_, kGrowFrames);
  xscale = yscale = scale;
  angle = angle + 0.25;
  // The x term shifts the phase, so portals at different places bob out of step.
  floatY = 2 * std::sin(grow_ / 20 + x / 7);
  // A portal in use goes on turning but leaves the sound alone; otherwise the loop stopped in
  // OnUse would start again here.
  if (transitioningThroughPortal) return;
  const bool opening = VoicePlaying(opening_);
  if (opening) VoiceSetGain(opening_, Gain());
  if (TheGame().killVoidPortals) {
    if (VoicePlaying(loop_)) VoiceStop(loop_);
    return;
  }
  // The loop waits until the opening sound has ended, so the two do not overlap.
  if (!opening && !VoicePlaying(loop_)) loop_ = SoundPlay(sndVoidPortalLoop, {.gain = Gain()});
  if (VoicePlaying(loop_)) {
    VoiceSetGain(loop_, Gain());
    // Jumps back 4 seconds just before the end: 4.96 becomes 0.96, which skips the swell on each
    // repeat. The margin of 0.05 catches the voice before it runs out between two steps.
    if (const double at = VoicePosition(loop_); at > kLoopEnd - 0.05)
      VoiceSetPosition(loop_, at - kLoopLength);
  }
}

void objVoidPortal::OnHit() {
  // Blows only make it shiver; outside the void the obliterator breaks it.
  animTime = 0;
  flash = 8;
  PlaySoundBalanced(Choose({sndHitRock1, sndHitRock2}));
  if (!IsVoidZone() && killedByPlayer > 0 && HasGear(Item::Obliterator)) DestroyInstance(*this);
}

void objVoidPortal::OnUse() {
  // A running transition blocks use, except when the portals have been shut down by the end of a
  // run.
  if (TransitionRunning() && !TheGame().killVoidPortals) return;
  // One portal takes the player through, even where an invitation runs every portal of the room.
  if (transitioningThroughPortal || PortalBeingPassed()) return;
  // With a partner the two go together: the portal asks the other player first, as an entrance does;
  // the host goes through once both agree, and takes the partner along.
  if (const objNetManager* manager = NetManager();
      !isNotConnect() && manager && manager->playersConnectIDList.size() > 1 && !EnterActionRunning()) {
    // Asks only if no invitation is open yet, so repeated use does not stack dialogs.
    // EnterActionRunning lets the agreed entry past this block.
    if (!InviteDialogWaiting()) enterDungeon(*this);
    return;
  }
  // Marked before the load begins, so a second call in the same frame is turned away by the check
  // above.
  transitioningThroughPortal = true;
  usable = false;
  if (objPlayer* player = LocalPlayer()) player->enterPortal = Ref<Instance>(*this);
  if (VoicePlaying(loop_)) VoiceStop(loop_);
  SoundPlay(sndVoidPortalClose, {.gain = Gain()});
  VoidLoad();
  PlayMusic(musicVoid);
}

void objVoidPortal::OnDraw() {
  const double drawY = y - 4 + floatY;
  if (const objPlayer* player = LocalPlayer(); player && GetSelectionData(0) == Id() && usable) {
    DrawSpriteExt(FootprintCursor(selectionSize), player->imageIndex, x, y, 1, 1, 0, colors::kWhite, 1);
  }
  DrawSpriteExt(sprShadow, 0, x, y + 12, 1.5 * scale, 1.5 * scale, 0, colors::kWhite, 0.5 * alpha);
  DrawSpriteExt(Sprite(), imageIndex, x, drawY, xscale, yscale, angle, blend, alpha);
  if (flash > 0) {
    // The sprite is drawn again in plain white over itself, fading as flash falls. The flat colour
    // must be reset afterwards or later drawing would be white too.
    SetFlatColor(colors::kWhite);
    DrawSpriteExt(Sprite(), imageIndex, x, drawY, xscale, yscale, angle, colors::kWhite, flash / 5);
    SetFlatColor(std::nullopt);
  }
  DrawUsePrompt(*this, 8);
}

void objVoidPortal::OnCleanUp() {
  // The voices are played by the audio engine and would sound on after the portal is gone.
  if (VoicePlaying(opening_)) VoiceStop(opening_);
  if (VoicePlaying(loop_)) VoiceStop(loop_);
  parStructure::OnCleanUp();
}
