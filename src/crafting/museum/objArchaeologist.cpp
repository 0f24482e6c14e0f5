/*
 * Runs the museum's keeper as a small state machine on two strings, quest and state. An alarm one
 * frame after creation picks the quest from what the local player wears, and the begin step moves
 * it to complete when enough bundles are done. A talk then chooses its lines from that state and,
 * if it was the completing one, arms the reward. The step makes the chest only when her speech
 * bubble is gone.
 */
#include "crafting/museum/objArchaeologist.h"

#include <cmath>

#include "assets/art/museum.h"
#include "assets/art/resources.h"
#include "assets/sound/effects.h"
#include "content/gear.h"
#include "core/game_options.h"
#include "core/localization.h"
#include "crafting/museum/museum_state.h"
#include "engine/audio/audio.h"
#include "engine/graphics/draw.h"
#include "engine/runtime/random.h"
#include "engine/runtime/world.h"
#include "frontend/menu_state.h"
#include "input/glyphs.h"
#include "input/logical_input.h"
#include "input/touch_routing.h"
#include "inventory/holdings.h"
#include "net/session/roles.h"
#include "objects/player_find.h"
#include "player/objPlayer.h"
#include "resources/objTreasureChest.h"
#include "ui/speech_text.h"
#include "world/world_control.h"

TILLWICK_KIND(objArchaeologist, {.parent = "parNPC", .sprite = sprArchaeologist});

namespace {

constexpr int kQuestAlarm = 1;
constexpr double kReach = 28;

// Without a local carrier the answer is false, so the quest then starts as "gear".
bool WearsSealNine() {
  const ItemCarrier* carrier = LocalCarrier();
  return carrier && carrier->WornGear(ToId(Gear::SealNine)) != kNoItem;
}

}  // namespace

// The unfinished quest says keys 0 to 4 and the finished one 5 to 7. Any other quest gets a single
// line from 8 to 10: chatter 1 gives key 9, and values outside 0 to 2 are clamped.
std::vector<std::string> ArchaeologistLines(const std::string& quest, const std::string& state, int chatter) {
  const auto keys = [](int from, int to) {
    std::vector<std::string> lines;
    for (int i = from; i <= to; ++i) lines.push_back("dialogueArchaeologist" + std::to_string(i));
    return lines;
  };
  if (quest == "gear" && state == "complete") return keys(5, 7);
  if (quest == "gear") return keys(0, 4);
  const int line = 8 + std::clamp(chatter, 0, 2);
  return keys(line, line);
}

void objArchaeologist::OnCreate() {
  parNPC::OnCreate();
  quest = "gear";
  state = "notComplete";
  rewardPending = false;
  usable = true;
  antiCull = true;
  imageSpeed = 1;
  // One frame on, so that anything restored has been set: the seal decides the quest afresh.
  SetAlarm(kQuestAlarm, 1);
}

void objArchaeologist::OnAlarm(int index) {
  parNPC::OnAlarm(index);
  if (index != kQuestAlarm) return;
  if (WearsSealNine()) {
    quest = "funny";
    state = "talk";
  } else {
    // Set to notComplete even when all bundles are done; the next begin step raises it to
    // complete.
    quest = "gear";
    state = "notComplete";
  }
}

void objArchaeologist::OnBeginStep() {
  parNPC::OnBeginStep();
  // Tested each step, but only from notComplete. The completing talk changes the quest to "funny",
  // so the state cannot become complete a second time that way.
  if (quest == "gear" && state == "notComplete" && MuseumBundlesComplete() == kMuseumBundles)
    state = "complete";
}

bool objArchaeologist::PlayerClose() const {
  const objPlayer* player = LocalPlayer();
  // A straight-line distance with the edge included: a player 20 to the side and 19 below is about
  // 27.6 away and in reach.
  return player && std::hypot(player->x - x, player->y - y) <= kReach;
}

// Searches the live bubbles for one she owns instead of keeping a flag, so a bubble that ends by
// itself needs no call back to her.
bool objArchaeologist::Speaking() const {
  bool speaking = false;
  TheWorld().ForEach<objText>([&](objText& text) { speaking = speaking || text.owner.Get() == this; });
  return speaking;
}

void objArchaeologist::OnStep() {
  parNPC::OnStep();
  if (!Exists()) return;
  depth = -y;
  if (const objPlayer* player = LocalPlayer()) facing = player->x < x ? -1 : 1;
  const bool speaking = Speaking();
  // The chest comes once she has finished speaking.
  if (rewardPending && !speaking) Reward();
  const bool offered = !IsMenuOpen() && !speaking && PlayerClose();
  // Moves a tenth per step, so the prompt takes ten steps to appear or fade. OnDraw uses the value
  // for both opacity and height.
  prompt_ = std::clamp(prompt_ + (offered ? 0.1 : -0.1), 0.0, 1.0);
  const objPlayer* player = LocalPlayer();
  if (offered && InputCheckPressed(LogicalInput::Interact) && player && player->canMove) OnUse();
}

void objArchaeologist::OnUse() {
  // OnUse is public and can be reached without the test in OnStep, so a second bubble is refused
  // here as well.
  if (Speaking()) return;
  if (objPlayer* player = LocalPlayer()) {
    player->h = 0;
    player->v = 0;
  }
  const std::vector<std::string> keys = ArchaeologistLines(quest, state, IRandom(2));
  Ref<objText> bubble = Create<objText>(x, y);
  // Leaving here keeps quest and state as they were, so a talk that got no bubble does not use up
  // the reward.
  if (!bubble) return;
  bubble->owner = Ref<Instance>(*this);
  // The longest talk, keys 0 to 4, exactly fills the five slots.
  for (std::size_t i = 0; i < keys.size() && i < 5; ++i) bubble->dialogue[i] = Localize(keys[i]);
  // A talk of several lines runs as a cutscene that the bubble is told to end; a single line gets
  // an alarm of 150 instead and leaves the player free.
  if (keys.size() > 1) {
    bubble->exitsCutscene = true;
    if (WorldControl* control = TheWorldControl()) control->cutscene = true;
  } else {
    bubble->SetAlarm(0, 150);
  }
  if (quest == "gear" && state == "complete") {
    rewardPending = true;
    // Changed at once, not when the chest appears, so that talking again cannot arm a second
    // reward.
    quest = "funny";
    state = "talk";
  }
}

void objArchaeologist::Reward() {
  rewardPending = false;
  // In a session only the host makes the chest, so there is one and not two; the sound and the
  // camera kick play on either side.
  if (isNotConnect() || isHost()) {
    if (Ref<objTreasureChest> chest = Create<objTreasureChest>(x + 8, y + 24)) {
      chest->setReward = ToId(Item::SealNine);
      chest->SetSprite(sprTreasureChestBLue);
    }
  }
  SoundPlay(sndSecretFound);
  CameraKick(1, -0.1, 0.3);
}

void objArchaeologist::OnDraw() {
  parNPC::OnDraw();
  if (prompt_ <= 0) return;
  if (GameOptions().inputMethod == InputMethod::Touch) {
    Mobile().showInteract = true;
    return;
  }
  const int frame = GlyphFind(LogicalInput::Interact);
  // The glyph rises as it fades in: at 0.5 it sits 33 pixels above her at half opacity, at 1 it
  // sits 36 above.
  if (frame >= 0)
    DrawSpriteExt(Glyph(), frame, x, y - 30 - 6 * prompt_, 0.2, 0.2, 0, colors::kWhite, prompt_);
}
