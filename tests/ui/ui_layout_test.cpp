/*
 * Checks the values the layout works out for each node, such as trueX, trueAlpha and trueColor,
 * from the node's own settings and those of its parent. Most tests build a small tree, run one
 * Frame and compare; after a change another Frame is needed before the results follow. Text sizes
 * are the exception, as they are worked out by direct calls without a frame.
 */
#include <gtest/gtest.h>

#include "engine/graphics/draw.h"
#include "engine/runtime/kind.h"
#include "ui/draw_state.h"
#include "ui_fixture.h"

// The fixture's header defines tstMenu without registering it. The registration stands here, in a
// source file, so that it is made once however many files include the header.
TILLWICK_KIND(tstMenu, {.parent = "uiManager"});

namespace {

using J = UiJustify;

TEST_F(UiTest, ChildrenAnchorByJustificationAndOffset) {
  tstMenu& menu = NewMenu();
  uiNode* canvas =
      UIAddRectNode(menu, {.horzJustify = J::Center, .vertJustify = J::Center}, 400, 200, colors::kBlack);
  struct Case {
    J horz, vert;
    double x, y;
  };
  // The canvas starts at (440, 260), as (1280 - 400) / 2 and (720 - 200) / 2. Offsets point right
  // and down for every justification, so the End child is at 440 + 400 - 100 + 10 = 750 and 260 +
  // 200 - 50 + 5 = 415.
  const Case cases[] = {{J::Start, J::Start, 450, 265},
                        {J::Center, J::Center, 600, 340},
                        {J::End, J::End, 750, 415},
                        {J::End, J::Start, 750, 265}};
  std::vector<uiNode*> children;
  for (const Case& c : cases)
    children.push_back(UIAddRectNode(menu,
                                     {.parent = canvas,
                                      .depthOffset = -1,
                                      .horzJustify = c.horz,
                                      .vertJustify = c.vert,
                                      .horzOffset = 10,
                                      .vertOffset = 5},
                                     100, 50, colors::kWhite));
  Frame();
  EXPECT_EQ(canvas->trueX, 440);
  EXPECT_EQ(canvas->trueY, 260);
  for (std::size_t i = 0; i < children.size(); ++i) {
    EXPECT_DOUBLE_EQ(children[i]->trueX, cases[i].x) << i;
    EXPECT_DOUBLE_EQ(children[i]->trueY, cases[i].y) << i;
    EXPECT_DOUBLE_EQ(children[i]->bbox.right, cases[i].x + 100) << i;
  }

  // A parent at twice its base scale doubles its children's offsets and sizes; a mirrored child keeps
  // a positive width.
  canvas->xscale = 2;
  children[0]->xscale = -1;
  Frame();
  // Twice as wide, the canvas stays centred: (1280 - 800) / 2 = 240. The child's offset of 10
  // becomes 20, which puts it at 260.
  EXPECT_EQ(canvas->trueX, 240);
  EXPECT_DOUBLE_EQ(children[0]->trueX, 260);
  EXPECT_DOUBLE_EQ(children[0]->trueWidth, 200);
  EXPECT_DOUBLE_EQ(children[0]->trueXscale, -2);
}

TEST_F(UiTest, ChildrenFollowTheirParentsFadeAndTint) {
  tstMenu& menu = NewMenu();
  uiNode* canvas = UIAddRectNode(menu, {.alpha = 0.8}, 1280, 720, colors::kBlack);
  uiNode* box = UIAddBoxNode(menu, {.parent = canvas, .depthOffset = -1}, 0, 300, 200);
  uiNode* underBox = UIAddRectNode(menu, {.parent = box, .depthOffset = -2}, 10, 10, colors::kWhite);
  uiNode* underRoot = UIAddRectNode(menu, {.parent = canvas, .depthOffset = -1}, 10, 10, colors::kWhite);
  box->color = colors::kRed;
  canvas->alpha = 0.4;
  Frame();
  // Children take the parent's fade relative to the alpha it was made with: 0.4 / 0.8 = 0.5.
  EXPECT_DOUBLE_EQ(box->trueAlpha, 0.5);
  EXPECT_DOUBLE_EQ(underBox->trueAlpha, 0.5);
  EXPECT_EQ(underBox->trueColor, colors::kRed);
  // The red box tints its child, but the black canvas, being a root, leaves its own child white.
  EXPECT_EQ(underRoot->trueColor, colors::kWhite);
  canvas->alpha = 0.8;
  Frame();
  EXPECT_DOUBLE_EQ(underRoot->trueAlpha, 1);
}

TEST_F(UiTest, TextIsMeasuredInItsFontAndShrinksToFit) {
  tstMenu& menu = NewMenu();
  // TextWidth measures in the current font, so it must be the one the nodes use.
  SetFont(GetMainFont());
  const std::string text = "Stone pickaxe";
  // The row limit of 10000 is far wider than the text, so it is measured as a single line.
  const double measured = TextWidth(text, 24, 10000);
  // With a width of zero the checks below would compare nothing with nothing.
  ASSERT_GT(measured, 0);
  uiNode* panel = UIAddBoxNode(menu, {}, 0, measured * 0.665, 40);
  uiNode* label = UIAddTextNode(menu, {.parent = panel, .depthOffset = -1}, text, std::nullopt, 24, true);
  // Kept on one line, it no longer fits and shrinks instead.
  label->canLineBreak = false;
  UINodeTextCalculateSize(*label);
  // The panel has room for 0.665 of the line. The scale comes to 0.65 and the node takes 0.66 of
  // the width, a little more than its letters but still inside the panel.
  EXPECT_NEAR(label->textScaleX, 0.65, 1e-9);
  EXPECT_NEAR(label->width, measured * 0.66, 1e-6);
  EXPECT_NEAR(label->height, TextHeight(text, 24, 10000) * 0.65, 1e-6);

  // A plain text node follows its text; a button keeps its size.
  uiNode* plain = UIAddTextNode(menu, {.parent = panel, .depthOffset = -1}, "a", 1000.0, 24);
  const double before = plain->width;
  UINodeTextSetString(*plain, "a much longer line");
  EXPECT_GT(plain->width, before);
  uiNode* button = UIAddButtonNode(menu, {.parent = panel, .depthOffset = -1}, 120, 40, "Go", 1, 1, 2);
  UINodeTextSetString(*button, "Go on and on and on");
  EXPECT_EQ(button->width, 120);
  EXPECT_TRUE(button->init);
}

}  // namespace
