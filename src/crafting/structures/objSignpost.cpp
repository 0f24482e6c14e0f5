/*
 * Runs a sign and the prompt that writes it. Using a placed sign without text opens the prompt,
 * which keeps a Ref to the sign and copies its text box into msg as it closes; using a sign in any
 * other state shows msg in a speech box. Meanwhile the sign's step restores the hit points of
 * preset signs, fills msg from msgID and notices when the speech box is gone. The record tail
 * carries msgID and placed, but not msg.
 */
#include "crafting/structures/objSignpost.h"

#include "assets/art/structures.h"
#include "assets/sound/effects.h"
#include "content/structure.h"
#include "core/localization.h"
#include "core/sound_throttle.h"
#include "engine/graphics/draw.h"
#include "engine/runtime/kind.h"
#include "engine/runtime/random.h"
#include "engine/runtime/world.h"
#include "input/logical_input.h"
#include "inventory/drop_item.h"
#include "net/session/record_tails.h"
#include "objects/creatures/parNPC.h"
#include "platform/display_area.h"
#include "player/objPlayer.h"
#include "player/progress_queries.h"
#include "ui/effects/objCircle.h"
#include "ui/screen_buttons.h"
#include "ui/speech_text.h"
#include "ui/ui_input.h"
#include "ui/ui_node.h"
#include "world/world_control.h"

TILLWICK_KIND(objSignpost, {.parent = "parStructure", .sprite = sprSignpost, .solid = true});
TILLWICK_KIND(uiSignpostPrompt, {.parent = "uiManager"});

namespace {

constexpr double kSignHitPoints = 10;
constexpr double kPromptWidth = 750;
constexpr double kPromptHeight = 80;
constexpr std::size_t kLongestKey = 64;

// The partner's copy of a sign learns its text key and whether a player made it; it shows the key's
// text, so what one player typed stays on that player's side.
const bool kSignTail = [] {
  // Writer and reader must keep the same order, msgID first and then placed, or the reader takes
  // the wrong bytes for each.
  RegisterRecordTail("objSignpost", {[](MessageWriter& w, const Instance& i) {
                                       const auto& sign = static_cast<const objSignpost&>(i);
                                       w(sign.msgID), w(sign.placed);
                                     },
                                     [](MessageReader& r, Instance& i) {
                                       auto& sign = static_cast<objSignpost&>(i);
                                       sign.msgID = r.Text(kLongestKey);
                                       r(sign.placed);
                                       // A player's sign has no key, so its copy ends up with an
                                       // empty msg.
                                       sign.msg = sign.msgID.empty() ? std::string() : Localize(sign.msgID);
                                       return true;
                                     }});
  return true;
}();

}  // namespace

void objSignpost::OnCreate() {
  parStructure::OnCreate();
  hitSounds = {sndHitWood1, sndHitWood2};
  structure = ToId(Structure::Signpost);
  selectionSize = 1;
  usable = true;
  hp = hpMax = kSignHitPoints;
  // A new sign counts as preset until placed is set, and as such it drops nothing when destroyed.
  placed = false;
  talking = false;
  imageSpeed = 0;
}

void objSignpost::OnStep() {
  parStructure::OnStep();
  // The parent's step can end the sign, and then nothing below may touch it.
  if (!Exists()) return;
  // Preset signs cannot be worn down; the player's own mend with Autorepair.
  if (!placed && hp != hpMax) hp = hpMax;
  // Copied each step, because placed can be set after creation.
  crafted = placed;
  usable = true;
  // A sign that knows only its text key (a room's, or the partner's copy) shows that key's text.
  if (msg.empty() && !msgID.empty()) msg = Localize(msgID);
  // The Ref turns empty when the speech box goes. Without this reset talking would stay true and
  // OnUse would never show the text again.
  if (talking && !objTextInstance.Get()) {
    talking = false;
    objTextInstance = {};
  }
}

void objSignpost::OnHit() {
  // A preset sign skips the parent's hit handling but still gives the sound, shake and flash
  // below.
  if (placed) parStructure::OnHit();
  PlaySoundBalanced(HitSound());
  if (WorldControl* control = TheWorldControl()) control->shake = Choose({-0.2, 0.2});
  animTime = 0;
  flash = 8;
  CircleSpawnPreset(*this);
  // This applies to preset signs too, though only a placed one can drop its item.
  if (HasGear(Item::Obliterator)) DestroyInstance(*this);
}

void objSignpost::OnUse() {
  // An empty msg is the sole mark of an unwritten sign, so closing the prompt with no text leaves
  // the sign open to be written later.
  if (placed && msg.empty()) {
    // The typed buffer is shared by the interface; it is emptied before the prompt's text box
    // exists.
    TheUiInput().typed.clear();
    const WorldControl* control = TheWorldControl();
    if (Ref<uiSignpostPrompt> prompt =
            Create<uiSignpostPrompt>(0, 0, control ? control->depth - 1 : -10000.0))
      prompt->owner = Ref<objSignpost>(*this);
    return;
  }
  if (objPlayer* player = LocalPlayer()) {
    // The player is halted before the talking check, so using a sign that is already speaking
    // stops them as well.
    player->h = 0;
    player->v = 0;
  }
  if (talking) return;
  objTextInstance = Dialogue(*this, {msg});
  // If no speech box came up, talking stays false and the next use tries again.
  talking = static_cast<bool>(objTextInstance);
}

void objSignpost::OnDestroy() {
  parStructure::OnDestroy();
  if (placed && runDestroyEvent && !noDrops) DropItem(*this, Item::Signpost, 1);
}

// --- The prompt -------------------------------------------------------------------------------------

void uiSignpostPrompt::OnCreate() {
  uiManager::OnCreate();
  destroyBehavior = UiDestroyBehavior::FadeAndShrink;
  uiNode* backdrop =
      UIAddRectNode(*this, {.name = "backdrop", .alpha = 0.5}, GuiWidth(), GuiHeight(), colors::kBlack);
  backdrop->isPositional = true;
  textbox_ = UIAddTextboxNode(
      *this, {.name = "textbox", .horzJustify = UiJustify::Center, .vertJustify = UiJustify::Center},
      kPromptWidth, kPromptHeight, "", 1.5, 1.5, 0);
  textbox_->textScaleX = textbox_->textScaleY = 1.5;
  exit_ = CreateExitButton(*this, ExitButtonLeftX(), 60);
  UINodePresetZoomIn(*textbox_);
}

void uiSignpostPrompt::OnStep() {
  uiManager::OnStep();
  if (!Exists()) return;
  // The prompt can still step while its closing animation runs, and input during that time is
  // ignored.
  if (closing_) {
    return;
  }
  const objExitButton* exit = exit_.Get();
  if (InputCheckPressed(LogicalInput::Menu) || (exit && exit->pressed)) SetAndDestroy();
}

void uiSignpostPrompt::OnMenuEvent() {
  if (eventCurrent == "pressEnter") SetAndDestroy();
}

void uiSignpostPrompt::SetAndDestroy() {
  if (closing_) return;
  // Set before anything else, so Enter and the exit button in the same frame close the prompt
  // once. The text is read from textbox_ before the destroy event is fired, while the node still
  // stands.
  closing_ = true;
  // A sign gone while the prompt was up loses what was typed.
  if (objSignpost* sign = owner.Get(); sign && textbox_) sign->msg = textbox_->str;
  if (objExitButton* exit = exit_.Get()) exit->kill = true;
  UIFireManagerEvent(this, "destroy", nodes.empty() ? nullptr : nodes.front());
}

void uiSignpostPrompt::OnGui() { uiManager::OnGui(); }
