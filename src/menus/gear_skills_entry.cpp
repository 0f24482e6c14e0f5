/*
 * Places, handles and draws two neighbouring buttons that lead from the menu to the skill room and
 * the feats room. Both boxes are worked out anew on each call from the UI scale and the menu's
 * opacity, and the step and the drawing share them, so the clickable area follows the picture. The
 * step changes nothing but the room, or sets the menu's kill flag when the room refuses to open.
 */
#include "menus/gear_skills_entry.h"

#include <string>

#include "assets/art/items.h"
#include "assets/art/ui.h"
#include "core/game_state.h"
#include "core/localization.h"
#include "engine/graphics/draw.h"
#include "engine/runtime/room.h"
#include "input/logical_input.h"
#include "menus/objPlayerMenu.h"
#include "player/feats.h"
#include "player/feats_room.h"
#include "player/skill_room.h"
#include "player/skills.h"
#include "ui/draw_state.h"
#include "ui/ui_input.h"

// The top edge moves with opacity, so the button slides down as the menu fades in: at scale 2 it
// sits at 70 for opacity 0.5 and at 140 for opacity 1.
EntryBox GearSkillsEntryBox(const objPlayerMenu& menu) {
  const double u = TheGame().uiScale;
  const double width = 150 * u;
  const double height = 40 * u;
  const double left = GuiWidth() / 2.0 - width / 2;
  const double top = 70 * u * menu.opacity;
  return {left, top, left + width, top + height};
}

EntryBox GearFeatsEntryBox(const objPlayerMenu& menu) {
  const EntryBox skills = GearSkillsEntryBox(menu);
  const double gap = 10 * TheGame().uiScale;
  return {skills.right + gap, skills.top, skills.right + gap + (skills.right - skills.left), skills.bottom};
}

void GearSkillsEntryStep(objPlayerMenu& menu) {
  // Slot 0 must be selected for either button to react, the Feats click included.
  if (menu.kill || menu.slotSelected != 0 || CurrentRoomName() != "rmGame") return;
  const UiInput& input = TheUiInput();
  if (input.pointerPressed && GearFeatsEntryBox(menu).Contains(input.pointer)) {
    // Returns whether or not the room opened, so one press cannot go on to the Skills test below.
    if (!OpenFeatsRoom()) menu.kill = true;
    return;
  }
  const EntryBox box = GearSkillsEntryBox(menu);
  const bool clicked = input.pointerPressed && box.Contains(input.pointer);
  // A click elsewhere is no Interact for this entry.
  const bool interact = InteractPress() && !input.pointerPressed;
  if (!clicked && !interact) return;
  if (!OpenSkillRoom()) menu.kill = true;
}

void DrawGearSkillsEntry(const objPlayerMenu& menu) {
  const EntryBox box = GearSkillsEntryBox(menu);
  const double u = TheGame().uiScale;
  SetAlpha(menu.opacity);
  DrawSpriteNineSlice(sprButton, 0, box.left, box.top, box.right - box.left, box.bottom - box.top,
                      colors::kWhite, menu.opacity);
  const double midY = (box.top + box.bottom) / 2;
  DrawSpriteExt(sprSkills, 0, box.left + 20 * u, midY, u * 1.5, u * 1.5, 0, colors::kWhite, menu.opacity);
  SetFont(GetMainFont());
  SetHAlign(HAlign::Left);
  SetVAlign(VAlign::Middle);
  SetColor(colors::kBlack);
  // This number is points left to spend, while the Feats label counts completed feats.
  const std::string label = Localize("uiSkills") + "  " + std::to_string(GetPlayerSkillPoints());
  DrawTextTransformed(box.left + 38 * u, midY, label, u, u, 0);

  const EntryBox feats = GearFeatsEntryBox(menu);
  const double featsMidY = (feats.top + feats.bottom) / 2;
  DrawSpriteNineSlice(sprButton, 0, feats.left, feats.top, feats.right - feats.left, feats.bottom - feats.top,
                      colors::kWhite, menu.opacity);
  DrawSpriteExt(sprFeats, 0, feats.left + 20 * u, featsMidY, u, u, 0, colors::kWhite, menu.opacity);
  SetColor(colors::kBlack);
  DrawTextTransformed(feats.left + 38 * u, featsMidY,
                      Localize("uiFeats") + "  " + std::to_string(Feats().completedFeats), u, u, 0);
  DrawReset();
}
