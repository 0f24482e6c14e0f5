/*
 * Gives the trader three different rare goods at creation, sells them through the trader's screen
 * and lets it leave when the night ends. Each step clears sold-out offers, then checks the night;
 * nothing here sets usableByPlayer back to true, so once it is false the fade runs on until the
 * instance is destroyed. While it trades, the player's distance drives the prompt, and an interact
 * press within reach opens the screen.
 */
#include "inventory/stores/objTrader.h"

#include <algorithm>
#include <cmath>

#include "assets/art/player.h"
#include "assets/sound/effects.h"
#include "content/content_registry.h"
#include "core/game_options.h"
#include "engine/audio/audio.h"
#include "engine/graphics/draw.h"
#include "engine/runtime/random.h"
#include "engine/runtime/world.h"
#include "frontend/menu_state.h"
#include "input/glyphs.h"
#include "input/logical_input.h"
#include "input/touch_routing.h"
#include "inventory/stores/market_screen.h"
#include "inventory/stores/objMarket.h"
#include "mods/mod_events.h"
#include "player/objPlayer.h"
#include "player/skills.h"
#include "world/time_control.h"
#include "world/world_control.h"

TILLWICK_KIND(objTrader, {.parent = "parNPC", .sprite = sprTrader});

namespace {

constexpr int kOffersEvent = 3;
constexpr double kReach = 28;
constexpr double kFadeStep = 0.15;

constexpr Item kRareGoods[] = {Item::GreatSkull,  Item::VoidRose,  Item::KrakenEye,       Item::StarFragment,
                               Item::VoidSteel,   Item::Obsidian,  Item::LegendaryGem,    Item::SpiritOrb,
                               Item::CosmicSteel, Item::OnyxRelic, Item::NuclearFuelCell, Item::AtomicBomb,
                               Item::SigilToxic};

}  // namespace

std::vector<int> TraderCandidates() {
  std::vector<int> goods;
  for (Item item : kRareGoods) goods.push_back(ToId(item));
  return goods;
}

void objTrader::OnCreate() {
  parNPC::OnCreate();
  antiCull = true;
  // Must be set before the offers event below, whose loop runs up to it.
  maxSlots = 3;
  slot.fill({.item = kNoItem, .count = 0, .lock = 0});
  npc = ToId(NPC::Trader);
  // A trader made by day starts out unusable, so its first step already begins the fade.
  usableByPlayer = IsNight();
  OnUserEvent(kOffersEvent);
}

void objTrader::OnUserEvent(int number) {
  if (number != kOffersEvent) {
    parNPC::OnUserEvent(number);
    return;
  }
  std::vector<int> goods = TraderCandidates();
  Shuffle(goods);
  const bool bargain = HasSkill(Skill::Bargain);
  for (int i = 0; i < maxSlots; ++i) {
    // Needs no bounds test as the market's loop does: the list has 13 goods and three are taken. A
    // list shorter than maxSlots would need one.
    const int item = goods[static_cast<std::size_t>(i)];
    const ItemRecord* record = GameItem(item);
    // The stock is drawn on its own and does not follow the price. A good worth 100 costs from 180
    // to 220, or from 153 to 187 with the bargain skill.
    slot[static_cast<std::size_t>(i)] = {
        .item = item,
        .count = static_cast<int>(IRandomRange(1, 5)),
        .lock = MarketPrice(record ? record->value : 0, RandomRange(1.8, 2.2), bargain)};
  }
}

bool objTrader::PlayerClose() const {
  const objPlayer* player = LocalPlayer();
  // Reach is a circle around the trader's origin, and without a local player nobody is close.
  return player && std::hypot(player->x - x, player->y - y) <= kReach;
}

void objTrader::OnStep() {
  parNPC::OnStep();
  if (!Exists()) return;
  for (StorageSlot& offer : Used()) {
    if (offer.count <= 0) offer.item = kNoItem;
  }
  // The end of the night sends the trader on its way (dawn counts as night only in its first half),
  // and one that came by day never trades.
  if (!IsNight()) usableByPlayer = false;
  if (!usableByPlayer) {
    // From full alpha the fade takes seven steps of 0.15. A trade screen still open then loses its
    // owner and closes through its own store check.
    alpha -= kFadeStep;
    prompt_ = 0;
    if (alpha <= 0) DestroyInstance(*this);
    return;
  }
  depth = -y;
  // An open menu hides the prompt and also keeps a press meant for that menu from opening a second
  // screen.
  const bool offered = !IsMenuOpen() && PlayerClose();
  // Goes between 0 and 1 in steps of a tenth; OnDraw uses it both as the glyph's alpha and for its
  // rise of up to 6 pixels.
  prompt_ = std::clamp(prompt_ + (offered ? 0.1 : -0.1), 0.0, 1.0);
  const objPlayer* player = LocalPlayer();
  if (offered && InputCheckPressed(LogicalInput::Interact) && player && player->canMove) {
    // Mods hear of the interaction before the screen exists.
    ModEventFireEntityInteract(Id());
    OnUse();
  }
}

void objTrader::OnUse() {
  // OnStep never gets this far with a trader that has stopped trading; the test covers a call from
  // elsewhere.
  if (!usableByPlayer) return;
  if (objPlayer* player = LocalPlayer()) {
    player->h = 0;
    player->v = 0;
  }
  SoundPlay(sndUseStructure, {.pitch = CosmeticRange(0.9, 1.1)});
  const WorldControl* control = TheWorldControl();
  Ref<objTraderInventory> screen = Create<objTraderInventory>(x, y, control ? control->depth : depth);
  if (screen) screen->owner = Ref<Instance>(*this);
}

void objTrader::OnDraw() {
  parNPC::OnDraw();
  if (prompt_ <= 0) return;
  // On touch screens the HUD's interact button stands in for the glyph.
  // By touch the on-screen interact button shows as well, for as long as the prompt does.
  if (GameOptions().inputMethod == InputMethod::Touch) Mobile().showInteract = true;
  const int frame = GlyphFind(LogicalInput::Interact);
  // A negative frame means there is no glyph for the input, and nothing is drawn.
  if (frame >= 0)
    DrawSpriteExt(Glyph(), frame, x, y - 30 - 6 * prompt_, WorldPromptScale(), WorldPromptScale(), 0,
                  colors::kWhite, prompt_);
}
