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
#include "player/skill_room.h"
#include "player/skills.h"
#include "ui/draw_state.h"
#include "ui/ui_input.h"

EntryBox GearSkillsEntryBox(const objPlayerMenu& menu) {
  const double u = TheGame().uiScale;
  const double width = 150 * u;
  const double height = 40 * u;
  const double left = GuiWidth() / 2.0 - width / 2;
  const double top = 70 * u * menu.opacity;
  return {left, top, left + width, top + height};
}

void GearSkillsEntryStep(objPlayerMenu& menu) {
  if (menu.kill || menu.slotSelected != 0 || CurrentRoomName() != "rmGame") return;
  const UiInput& input = TheUiInput();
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
  const std::string label = Localize("uiSkills") + "  " + std::to_string(GetPlayerSkillPoints());
  DrawTextTransformed(box.left + 38 * u, midY, label, u, u, 0);
  DrawReset();
}
