#pragma once

#include <array>

#include "engine/base/asset_ids.h"
#include "engine/base/color.h"

class objPlayer;

// How the worn cosmetics become the figure on screen: the body sprite for each pose and view, the
// pieces drawn over and behind it, and the small effects some of them carry.

// A side view is drawn facing the way the figure turns on screen: right, or left with the light still
// from the upper left.
enum class FigureView { Down = 0, Up = 1, Right = 2, Left = 3 };
enum class FigurePose { Idle, Walk, Swing, Roll };

// Whether a cosmetic may be worn now (its feat achieved, or its stored flag).
bool CosmeticUnlockedNow(int cosmetic);
// Puts the cosmetic on the local player as `type` (0 head to 3 wings), whether it is available or not;
// nothing without a player or for another type.
void CosmeticSet(int type, int cosmetic);
// Getting a piece of gear that has a cosmetic of its own (the top hat, the pink bow, the glasses, the
// skeleton mask, the quiver, the vampire wings and the five backpacks) makes that cosmetic available.
void UnlockCosmeticOfGear(int item);
// The feats that make the four cosmetics without a feat of their own available.
inline constexpr int kFeatCountCosmeticsThreshold = 11;
inline constexpr int kConsoleFeatCountCosmeticsThreshold = 9;

// The body sprite of a body cosmetic's standing sprite in a pose and view. A body the tables do not
// know (a mod's) shows its own standing or walking sprite in every view.
SpriteId BodyPoseSprite(int idle, int walk, FigurePose pose, FigureView view);
// The drawing of a head, back or wings piece, given by its front sprite, for a view; none where the
// piece is not seen from there (a mask from behind).
SpriteId LayerView(int front, FigureView view);
// Which frame of a piece goes with frame `frame` of the body sprite `body`: the head follows the
// breathing head, the other pieces the stepping body.
int LayerFrame(SpriteId body, double frame, bool head);
// True for a body drawn from behind: then the back and wings are drawn over it.
bool BodyFacesAway(SpriteId body);
// The view a body sprite shows; a roll and a body the tables do not know count as facing down.
FigureView BodyView(SpriteId body);
// The view the player is drawn in: down or up as it looks, else the side it faces.
FigureView ViewOf(const objPlayer& player);

// A body sprite as it is put on screen at `xscale`, which is negative for a figure turned to face left:
// a side pose turned left is its left drawing the right way round, and the right drawing turned about
// only where the body has no left one. Standing or walking seen from the front or the back it is never
// turned about, so that the light stays on its left; a swing and a roll turn with the figure, and a
// body the tables do not know is drawn as it is given.
struct BodyDrawing {
  SpriteId sprite;
  double xscale = 1;
};
BodyDrawing FacingBody(SpriteId body, double xscale);

// One figure to draw: a body and its three pieces, all at one place, scale and turn. The pieces are
// given by their front sprites, standing and walking (-4 for none); each is drawn in the body's view.
struct Figure {
  SpriteId body;
  double frame = 0;
  std::array<int, 2> hat{-4, -4};
  std::array<int, 2> back{-4, -4};
  std::array<int, 2> wings{-4, -4};
  double x = 0;
  double y = 0;
  double xscale = 1;
  double yscale = 1;
  double angle = 0;
  Color bodyBlend = colors::kWhite;
  Color layerBlend = colors::kWhite;
  Color hatBlend = colors::kWhite;
  double alpha = 1;
};
// Wings, back, body and head in the order the view asks; a figure turned left shows the left drawings
// of the body and its pieces (FacingBody). `overBody` runs right after the body (the freeze overlay).
void DrawFigure(const Figure& figure, void (*overBody)(const void* context) = nullptr,
                const void* context = nullptr);

// A cosmetic's sample as the wardrobe and the feats' rewards show it, in a square cell of `cell` pixels
// centred on (cx, cy): a piece scaled to the cell's height (wings to its width) and set where it sits on
// a figure, a body standing whole. Nothing for an unknown cosmetic or one without a drawing.
void DrawCosmeticSample(int cosmetic, double cx, double cy, double cell, double alpha = 1);
// A cosmetic worn by the plain islander, standing and facing down (turned away for a pack), the
// figure's canvas `height` pixels high and centred on (cx, cy). The burning head, which has no drawing
// of its own, shows its sample.
void DrawCosmeticWorn(int cosmetic, double cx, double cy, double height, double alpha = 1);

// The front sprites of the worn cosmetics into the player's look fields.
void GetCosmeticItems(objPlayer& player);
// The figure of the local player as menus show it: standing, facing down, at (x, y) and `scale`.
Figure MenuFigure(const objPlayer& player, double x, double y, double scale);
// The end step's upkeep of the worn cosmetics: the look fields, the rainbow body's tint, the golden
// body's sparkle, the burning head's flames and the chimney's smoke.
void CosmeticUpkeep(objPlayer& player);
