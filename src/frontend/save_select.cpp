#include "frontend/save_select.h"

#include <algorithm>
#include <cmath>

#include "assets/art/items.h"
#include "assets/art/player.h"
#include "assets/art/ui.h"
#include "assets/sound/effects.h"
#include "content/content_registry.h"
#include "core/easing.h"
#include "core/game_options.h"
#include "core/game_state.h"
#include "core/game_time.h"
#include "core/localization.h"
#include "engine/audio/audio.h"
#include "engine/base/log.h"
#include "engine/graphics/draw.h"
#include "engine/graphics/sprite.h"
#include "engine/input/input.h"
#include "engine/runtime/kind.h"
#include "engine/runtime/random.h"
#include "engine/runtime/room.h"
#include "engine/runtime/world.h"
#include "frontend/lobby_look.h"
#include "frontend/mode_select.h"
#include "frontend/room_names.h"
#include "frontend/transition.h"
#include "input/logical_input.h"
#include "mods/mod_data.h"
#include "net/session/objNetManager.h"
#include "save/game_config.h"
#include "save/load/game_load.h"
#include "save/mobile_cloud.h"
#include "save/save_export.h"
#include "save/save_slots.h"
#include "ui/box_draw.h"
#include "ui/common_dialog.h"
#include "ui/number_text.h"
#include "ui/ui_input.h"
#include "world/world_control.h"

TILLWICK_KIND(uiSaveSelect, {.parent = "uiManager"});
TILLWICK_KIND(objSaveDataDelDialog, {.parent = "uiManager"});
TILLWICK_KIND(objModsMissingAsk, {.visible = false});

namespace {

constexpr int kSlotCount = 200;
constexpr double kRowHeight = 80;
constexpr double kRowPitch = 100;
constexpr double kTop = 80;
constexpr Color kCheatsColor{255, 155, 70};
constexpr Color kImpureColor{125, 79, 255};
// The menu kit's boxes (sprTextBox): the list stands on a parchment panel under a wooden title plate,
// each save on a parchment sheet of its own with its words in dark ink; the scroll bar is a sunken
// field with a wooden grip.
constexpr int kParchmentBox = 0;
constexpr int kWoodenBox = 3;
constexpr int kFieldBox = 6;
constexpr Color kInk{79, 47, 52};

// The row's own words, in plain dark ink on its sheet; the coloured mode labels keep their outline.
void InkText(uiNode& node) {
  node.outlined = false;
  UINodeSetColor(node, kInk);
}

double FrontDepth() {
  const WorldControl* world = TheWorldControl();
  return world ? world->depth - 1 : -1;
}

}  // namespace

bool StartSavedSlot(int slot, bool modsConfirmed) {
  const ContentRegistry* content = GameContent();
  if (content && !modsConfirmed) {
    // A save made with mods that are not active now may miss what they made: the player is asked first.
    if (auto summary = ReadSlotSummary(slot, *content, GameInput().platform);
        summary && !MissingMods(summary->activeModIds).empty()) {
      return AskToLoadWithoutMods(slot, FrontDepth() - 1);
    }
  }
  if (content) {
    if (const IoStatus valid = ValidateSlotForLoad(slot, *content); !valid && !NewPartnerSlot(slot)) {
      // A damaged slot starts nothing, least of all a fresh game over its files.
      LogWarning("Slot {} cannot be loaded: {}", slot, valid.error);
      if (objCommonDialog* dialog = Create<objCommonDialog>(0, 0, FrontDepth() - 1).Get()) {
        dialog->btnType = 0;
        dialog->dialogText = Localize("saveDamaged");
      }
      return false;
    }
  }
  TheGameEntry().doNotSave = false;
  // The settings files are read again, so that what was changed in them by hand since launch (the hidden
  // switches above all) holds for this game.
  LoadGameConfig();
  // The save system's way in: a fresh per-game state in the slot, then the game room, whose start loads it.
  return ContinueGame(slot);
}

// --- The list -----------------------------------------------------------------------------------------

void uiSaveSelect::OnCreate() {
  uiManager::OnCreate();
  destroyBehavior = UiDestroyBehavior::Fade;
  canvas_ = UIAddRectNode(*this, {.name = "canvas", .alpha = 0.8}, GuiWidth(), GuiHeight(), colors::kBlack);
  // The band over the top, above the rows that scroll up under it and below the title and Back.
  header_ = UIAddRectNode(*this, {.parent = canvas_, .name = "header", .depthOffset = -2, .alpha = 0},
                          GuiWidth(), kTop - 4, colors::kBlack);
  uiNode* title = UIAddTextNode(*this,
                                {.parent = canvas_,
                                 .name = "title",
                                 .depthOffset = -3,
                                 .horzJustify = UiJustify::Center,
                                 .vertOffset = 24,
                                 .xscale = 1.5,
                                 .yscale = 1.5},
                                Localize("uiSelectSave"), std::nullopt, 30);
  // The title's wooden plate stays with it in the band, over the rows that scroll up.
  UIAddBoxNode(*this,
               {.parent = canvas_,
                .name = "titlePlate",
                .depthOffset = -2.5,
                .horzJustify = UiJustify::Center,
                .vertOffset = 8},
               kWoodenBox, std::max(300.0, title->width * title->xscale + 80), 60);
  backplate_ = UIAddBoxNode(
      *this,
      {.parent = canvas_, .name = "saveBackplate", .horzJustify = UiJustify::Center, .vertOffset = kTop},
      kParchmentBox, GuiWidth() - 200, kRowPitch + 20);
  cloudSync_ = UIAddTextNode(*this,
                             {.parent = canvas_,
                              .name = "cloudSync",
                              .horzJustify = UiJustify::Center,
                              .vertJustify = UiJustify::End,
                              .vertOffset = -40,
                              .xscale = 1.5,
                              .yscale = 1.5},
                             Localize("uiCloudSync"), std::nullopt, 30);
  cloudSync_->alpha = CloudDownloadsRunning() ? 1 : 0;
  back_ = TitleBackButton(*this, canvas_, false);
  UINodePresetZoomIn(*canvas_);
  UIFireManagerEvent(this, "buildList");
}

void uiSaveSelect::OnMenuEvent() {
  if (eventCurrent == "buildList") {
    BuildList();
  } else if (eventCurrent == "finializeList") {
    FinalizeList();
  } else if (eventCurrent == "onClose" && !kill) {
    Close(true);
  }
}

void uiSaveSelect::BuildList() {
  for (uiNode* node : saveButtonList) {
    if (!node->destroyed) DestroyNode(*node);
  }
  saveButtonList.clear();
  slotOfNode_.clear();
  saveCount = 0;
  saveFree = -1;
  const ContentRegistry* content = GameContent();
  if (content) {
    slots = BuildSlotList(*content, GameInput().platform);
    saveCount = static_cast<int>(slots.rows.size());
    saveFree = slots.freeSlot.value_or(-1);
  }
  UIFireManagerEvent(this, "finializeList");
}

void uiSaveSelect::FinalizeList() {
  for (int p = 0; p < static_cast<int>(slots.rows.size()); ++p) BuildRow(slots.rows[p], p);
  if (saveCount < kSlotCount && saveFree >= 0) {
    uiNode* entry = UIAddButtonNode(*this,
                                    {.parent = backplate_,
                                     .name = "new",
                                     .horzJustify = UiJustify::Center,
                                     .vertOffset = kRowPitch * saveCount + 20},
                                    std::max(240.0, backplate_->width - 600), kRowHeight,
                                    Localize("uiSelectSaveNew"), 1.5, 1.5, 2);
    slotOfNode_.push_back({entry->Id(), saveFree});
    saveButtonList.push_back(entry);
  }
  if (GameOptions().IsGamepad()) {
    // The pad walks the rows and the new-game entry, and past them reaches the way back.
    std::vector<uiNode*> walk = saveButtonList;
    walk.push_back(back_);
    UIButtonListCreate(*this, 0, walk);
  }
  // A list built while the cloud still downloads shows its buttons dimmed until it is rebuilt.
  if (CloudDownloadsRunning()) {
    for (const SlotOfNode& entry : slotOfNode_) {
      uiNode* node = FindNode(entry.node);
      if (node && (node->name == "play" || node->name == "delete" || node->name == "new")) node->alpha = 0.2;
    }
  }
}

void uiSaveSelect::BuildRow(const SlotSummary& summary, int position) {
  const double width = backplate_->width - 20;
  uiNode* row = UIAddBoxNode(*this,
                             {.parent = backplate_,
                              .name = "slotButton",
                              .horzJustify = UiJustify::Center,
                              .vertOffset = kRowPitch * position + 20},
                             kParchmentBox, width, kRowHeight);
  row->interactable = GameOptions().IsGamepad();
  slotOfNode_.push_back({row->Id(), summary.slot});
  saveButtonList.push_back(row);

  // The character as it was saved: its wings and back, its body, its head. A piece whose SaveID this game
  // does not know (a mod taken away) is left out.
  const ContentRegistry* content = GameContent();
  const auto worn = [&](std::size_t slot) -> const CosmeticRecord* {
    if (!content || summary.cosmetics[slot].empty()) return nullptr;
    const std::optional<int> id = content->cosmeticIDTranslations.Find(summary.cosmetics[slot]);
    return id ? CosmeticGet(*content, *id) : nullptr;
  };
  const CosmeticRecord* body = worn(1);
  const SpriteId bodySprite = body && body->idle >= 0 ? SpriteId{body->idle} : sprPlayerIdleDown;
  const UiPlace figure{.parent = row,
                       .vertJustify = UiJustify::Center,
                       .horzOffset = 40,
                       .vertOffset = 16,
                       .xscale = 2.5,
                       .yscale = 2.5};
  // A piece's canvas is larger than the body's; it takes the body's size and is moved so that both
  // origins meet.
  const SpriteInfo& bodyInfo = GetSprite(bodySprite);
  const auto piece = [&](std::size_t slot, const char* name) {
    const CosmeticRecord* record = worn(slot);
    if (!record || record->idle < 0) return;
    const SpriteId sprite{record->idle};
    const SpriteInfo& info = GetSprite(sprite);
    UiPlace place = figure;
    place.name = name;
    place.horzOffset += (bodyInfo.originX - info.originX) * 2.5;
    place.vertOffset += (bodyInfo.originY - info.originY) * 2.5;
    uiNode* node = UIAddSpriteNode(*this, place, sprite, 0, false);
    node->width = bodyInfo.width;
    node->height = bodyInfo.height;
  };
  piece(3, "wings");
  piece(2, "back");
  UiPlace basePlace = figure;
  basePlace.name = "base";
  uiNode* base = UIAddSpriteNode(*this, basePlace, bodySprite, 0, false);
  base->imageInc = 0.3;
  if (const CosmeticRecord* head = worn(0); !head || head->index != ToId(Cosmetic::FireHead))
    piece(0, "head");
  uiNode* label = UIAddTextNode(
      *this, {.parent = row, .name = "label", .vertJustify = UiJustify::Center, .horzOffset = 90},
      Localize(GameModeNameKey(summary.gameMode)), 150, 24);
  // On Android a press on the mode puts the whole slot on the clipboard as one line of text.
  label->debugFileCopy = true;
  label->debugFileCopyState = 1;
  label->debugFileCopyId = summary.slot;
  label->copyFileToClipboard = [](int slot) {
    if (Input* devices = WorldDevices()) CopySlotToClipboard(slot, GameInput().platform, devices->Platform());
  };
  if (summary.cheats) {
    UINodeSetColor(*label, kCheatsColor);
  } else if (!summary.pure) {
    UINodeSetColor(*label, kImpureColor);
  } else {
    InkText(*label);
  }
  uiNode* level = UIAddTextNode(
      *this, {.parent = row, .name = "level", .vertJustify = UiJustify::Center, .horzOffset = 260},
      Localize("uiLevel") + " " + NumberText(summary.level), std::nullopt, 24);
  InkText(*level);
  uiNode* time = UIAddTextNode(
      *this, {.parent = row, .name = "text", .vertJustify = UiJustify::Center, .horzOffset = 400},
      TimeDecode(summary.playTime, false, false), std::nullopt, 24);
  InkText(*time);
  UIAddSpriteNode(*this,
                  {.parent = row,
                   .name = "coinIcon",
                   .vertJustify = UiJustify::Center,
                   .horzOffset = 540,
                   .xscale = 2,
                   .yscale = 2},
                  sprCoin, 0, false);
  uiNode* coins = UIAddTextNode(
      *this, {.parent = row, .name = "coins", .vertJustify = UiJustify::Center, .horzOffset = 580},
      NumDisplay(std::string_view(summary.coins)), std::nullopt, 24);
  InkText(*coins);
  uiNode* play = UIAddButtonNode(*this,
                                 {.parent = row,
                                  .name = "play",
                                  .horzJustify = UiJustify::End,
                                  .vertJustify = UiJustify::Center,
                                  .horzOffset = -170},
                                 140, 56, Localize("uiStartPlay"), 1.2, 1.2, 2);
  uiNode* remove = UIAddButtonNode(*this,
                                   {.parent = row,
                                    .name = "delete",
                                    .horzJustify = UiJustify::End,
                                    .vertJustify = UiJustify::Center,
                                    .horzOffset = -16},
                                   140, 56, Localize("uiDeleteSaveBtn"), 1.2, 1.2, 5);
  if (GameOptions().IsGamepad()) {
    // The pad's buttons for each, on the top left corner: Interact plays, the delete input deletes.
    AddPadGlyph(*this, play, "playGlyph", GameInput().platform == Platform::Switch ? 8 : 7);
    AddPadGlyph(*this, remove, "deleteGlyph", 9);
  }
  slotOfNode_.push_back({play->Id(), summary.slot});
  slotOfNode_.push_back({remove->Id(), summary.slot});
}

uiNode* uiSaveSelect::NewGameEntry() const {
  for (uiNode* node : saveButtonList) {
    if (node->name == "new" && !node->destroyed) return node;
  }
  return nullptr;
}

uiNode* uiSaveSelect::PlayButtonOf(int slot) const {
  for (const SlotOfNode& entry : slotOfNode_) {
    if (entry.slot != slot) continue;
    uiNode* node = FindNode(entry.node);
    if (node && node->name == "play") return node;
  }
  return nullptr;
}

double uiSaveSelect::BackplateHeight() const {
  return saveCount < kSlotCount ? kRowPitch * (saveCount + 1) + 20 : kRowPitch * kSlotCount + 20;
}

void uiSaveSelect::ScrollTo(double target) {
  scrollMax = GuiHeight() - BackplateHeight() - 20;
  scrollTarget = std::clamp(target, std::min(scrollMax, kTop), kTop);
  UINodeEaseSet(*backplate_, Ease::QuadInOut, UiVar::VertOffset, backplate_->vertOffset, scrollTarget, 5);
}

void uiSaveSelect::OnBeginStep() {
  backplate_->height = BackplateHeight();
  if (cloudSync_ && !cloudSync_->destroyed && !kill) cloudSync_->alpha = CloudDownloadsRunning() ? 1 : 0;
  scrollVisible = kTop + backplate_->height > GuiHeight();
  // The band shows while rows have scrolled up under it.
  const bool banded = backplate_->vertOffset < kTop - 1;
  if (header_ && !header_->destroyed) header_->alpha = banded ? 0.95 : 0;
  ShadeRowsUnderTheBand(banded);
  Input* devices = WorldDevices();
  if (devices && !kill) {
    if (GameOptions().inputMethod == InputMethod::KeyboardMouse) {
      if (devices->WheelUp()) ScrollTo(scrollTarget + 40);
      if (devices->WheelDown()) ScrollTo(scrollTarget - 40);
    } else if (GameOptions().IsGamepad() && selectedNode) {
      // The Back button stands still above the rows.
      if (selectedNode != back_ && selectedNode->bbox.top < 100) ScrollTo(scrollTarget + 75);
      if (selectedNode != back_ && selectedNode->bbox.bottom > GuiHeight() - 100) ScrollTo(scrollTarget - 75);
      // The pad's delete input runs the selected row's delete button, the same confirmation path.
      if (InputCheckPressed(PadDeleteInput()) && selectedNode->name == "slotButton" &&
          !CloudDownloadsRunning()) {
        for (const SlotOfNode& entry : slotOfNode_) {
          if (entry.node == selectedNode->Id()) {
            OnPadDelete(entry.slot);
            return;
          }
        }
      }
    }
  }
  uiManager::OnBeginStep();
}

void uiSaveSelect::ShadeRowsUnderTheBand(bool banded) {
  // Where the band covers scrolled rows, the pointer is on the band, Back and the title: the rows
  // beneath take neither its hover nor its press, and a press there is one beside the list (so Back
  // answers its first press as it does over empty ground).
  const UiInput& input = TheUiInput();
  const bool inBand = banded && !kill && input.pointer.y < kTop - 4 && !GameOptions().IsGamepad();
  for (const SlotOfNode& entry : slotOfNode_) {
    if (uiNode* node = FindNode(entry.node)) node->pointerShaded = inBand;
  }
  if (inBand && input.pointerPressed) UIFireManagerEvent(this, "onClose", back_);
}

int uiSaveSelect::ClickedSlot() const { return SlotOf(eventNodeID); }

int uiSaveSelect::SlotOf(const uiNode* node) const {
  int slot = -1;
  for (const SlotOfNode& entry : slotOfNode_) {
    if (node && entry.node == node->Id()) slot = entry.slot;
  }
  return slot;
}

void uiSaveSelect::OpenDeleteDialog(int slot) {
  saveToDelete = slot;
  Close(false);
  if (auto* dialog = Create<objSaveDataDelDialog>(0, 0, depth).Get()) dialog->saveToDelete = slot;
}

bool uiSaveSelect::TakeBack() {
  if (eventNodeName != "backBtn") return false;
  // The way back is a press beside the list, whoever's list it is.
  if (!kill) UIFireManagerEvent(this, "onClose", eventNodeID);
  return true;
}

void uiSaveSelect::OnNodeClick() {
  if (TakeBack()) return;
  // A download may still replace the slot's files: nothing is played or deleted meanwhile.
  if (kill || TransitionRunning() || CloudDownloadsRunning()) return;
  const int slot = ClickedSlot();
  if (slot < 0) return;
  if (eventNodeName == "new") {
    TheGame().saveFile = slot;
    Close(false);
    Create<uiModeSelect>(0, 0, depth);
  } else if (eventNodeName == "play" || eventNodeName == "slotButton") {
    StartSlot(slot);
  } else if (eventNodeName == "delete") {
    OpenDeleteDialog(slot);
  }
}

void uiSaveSelect::StartSlot(int slot) { StartSavedSlot(slot); }

bool AskToLoadWithoutMods(int slot, double depth) {
  objCommonDialog* dialog = Create<objCommonDialog>(0, 0, depth).Get();
  objModsMissingAsk* ask = Create<objModsMissingAsk>(0, 0).Get();
  if (!dialog || !ask) return false;
  dialog->btnType = 1;
  dialog->dialogText = Localize("uiModsMissing");
  ask->slot = slot;
  ask->dialog = Ref<Instance>(*dialog);
  return false;
}

void objModsMissingAsk::OnStep() {
  auto* asked = dynamic_cast<objCommonDialog*>(dialog.Get());
  if (asked && asked->isOkClicked) {
    const int chosen = slot;
    const bool host = thenHost;
    DestroyInstance(*this);
    if (StartSavedSlot(chosen, true) && host) beginMutiPlay(1);
  } else if (!asked || asked->isCancelClicked) {
    DestroyInstance(*this);
  }
}

void uiSaveSelect::Close(bool withSound) {
  if (kill) return;
  if (withSound) SoundPlay(sndMenuClose, {.pitch = CosmeticRange(0.9, 1.1)});
  UIFireManagerEvent(this, "destroy", canvas_);
}

void uiSaveSelect::OnEndStep() {
  if (!saveDeleteDelayed) return;
  saveDeleteDelayed = false;
  // A list on its way out to the delete question deletes nothing: the slot is the question's to give
  // up, and a refresh that reaches this list meanwhile (the cloud's, when its downloads end) is no yes.
  if (kill) return;
  deletion_.Request(saveToDelete);
  if (const IoStatus deleted = deletion_.Run(); !deleted)
    LogWarning("The slot was not deleted: {}", deleted.error);
  saveToDelete = -4;
  UIFireManagerEvent(this, "buildList");
}

void uiSaveSelect::OnGui() {
  uiManager::OnGui();
  if (!scrollVisible || !canvas_ || canvas_->destroyed) return;
  // The scroll bar beside the rows: its grip shows which part of the list is on screen.
  const double left = backplate_->trueX + backplate_->trueWidth + 10;
  const double top = 125;
  const double track = GuiHeight() - 25 - top;
  const double alpha = std::min(1.0, canvas_->alpha * 2.5);
  DrawBox(sprTextBox, kFieldBox, left, top, left + 25, top + track, alpha);
  const double height = backplate_->height;
  const double grip =
      track * std::min(height, static_cast<double>(GuiHeight())) / (height + std::abs(scrollMax));
  const double span = std::abs(scrollMax - kTop);
  const double at = span > 0 ? std::abs(scrollTarget - kTop) / span : 0;
  DrawBox(sprTextBox, kWoodenBox, left + 3, top + (track - grip) * at + 3, left + 22,
          top + (track - grip) * at + grip - 3, alpha);
}

// --- Deletion ---------------------------------------------------------------------------------------

void objSaveDataDelDialog::OnCreate() {
  uiManager::OnCreate();
  canvas_ = UIAddRectNode(*this, {.name = "canvas", .alpha = 0.8}, GuiWidth(), GuiHeight(), colors::kBlack);
  if (objCommonDialog* dialog = Create<objCommonDialog>(0, 0, depth - 1).Get()) {
    dialog->btnType = 1;
    dialog->dialogText = Localize("uiDeleteSave");
    dialog_ = Ref<Instance>(*dialog);
  }
}

void objSaveDataDelDialog::OnStep() {
  uiManager::OnStep();
  auto* dialog = Cast<objCommonDialog>(dialog_.Get());
  if (!dialog || closing) return;
  if (dialog->isOkClicked) okPressed = true;
  if (dialog->isOkClicked || dialog->isCancelClicked) {
    closing = true;
    dialog->Reset();
    UIFireManagerEvent(this, "destroy", canvas_);
    SetAlarm(0, 10);
  }
}

void objSaveDataDelDialog::OnAlarm(int index) {
  if (index == 0 && Exists()) DestroyInstance(*this);
}

void objSaveDataDelDialog::OnDestroy() {
  uiSaveSelect* list = Create<uiSaveSelect>(0, 0, depth).Get();
  if (list && okPressed) {
    list->saveToDelete = saveToDelete;
    list->saveDeleteDelayed = true;
  }
}
