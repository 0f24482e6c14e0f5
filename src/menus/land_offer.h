#pragma once

#include <vector>

#include "engine/base/math.h"
#include "engine/runtime/ref.h"

class Instance;
class objPurchaseLand;

// The land offer: the purchase markers on every land that can be bought next, each with its price. A
// buy-land view (the player menu's Buy Land tab, the phone bar's buy-land mode) is a host of the offer:
// it keeps the selected marker, and the markers read it to know which of them a confirm is for.

class LandOfferHost {
 public:
  virtual ~LandOfferHost() = default;
  // The selected marker, or none.
  Ref<objPurchaseLand> selectedLand;
  // True for the rest of the frame after a press changed the selection, so that the same press cannot
  // also confirm a purchase; the host clears it at every begin step.
  bool selectPause = false;
  // The next offer places its markers even while markers are shown.
  bool bForceUpdateFormNet = false;
  // The phone bar's confirm button, pressed and not yet taken by a marker.
  bool barConfirm = false;
  // Whether the host is the phone bar, whose confirm button is the only confirm on touch.
  virtual bool IsBar() const { return false; }
  // Whether the pointer is over one of the host's screen controls: a press there never reaches a land.
  virtual bool PointerOverControls() const { return false; }
  // Whether the host's buy-land view is open; markers are placed only for an open view.
  virtual bool OfferViewOpen() const { return true; }
  // The instance that hosts the offer.
  virtual Instance& HostInstance() = 0;
};

// The hosts that exist, in the order they opened. A host registers itself when it opens; one whose
// instance is gone (a room change or a new world removes it without its clean-up) is left out.
std::vector<LandOfferHost*> LandOfferHosts();
void RegisterLandOfferHost(LandOfferHost& host);
void UnregisterLandOfferHost(LandOfferHost& host);

// Runs the offer on `host`. On the main island, unless forced, it does nothing while markers are shown
// and not fading out; a forced run first sends the shown markers away, so that there is never a second
// set over the first nor a marker left on a land that is owned now. Nothing is placed while the host's
// view is closed. In another zone of islands it unlocks a free island at the pointer's land instead.
void RunLandOffer(LandOfferHost& host, bool forced = false);
// The same on every host, as after a purchase or a change of ownership from the partner.
void RunLandOfferOnEveryHost(bool forced = false);
// Sends every marker away (they fade out).
void KillLandMarkers();
// The live marker standing on the land whose centre is (x, y), or null.
objPurchaseLand* LandMarkerAt(double x, double y);

// --- What the two buy-land views share of their cursor and camera. -------------------------------

struct Gesture;

// The room point under a GUI point, for the world camera as it stands.
Vec2 GuiToRoom(Vec2 gui);
// The centre of the land under a room coordinate, kept inside the grid.
double LandCentreUnder(double pixel);
// The top-left corner of the land under a room coordinate, kept inside the grid.
double LandCornerUnder(double pixel);
// The mouse's view: the direction keys pan `drag` over the island, and the pointer leans the view up to
// a third of its size (returned), so that the view never chases the land under the pointer.
Vec2 PanAndLeanWithKeysAndPointer(Vec2& drag);
// A finger's drag turned into a camera move: half the finger's movement, in room pixels, against it.
Vec2 CameraMoveForDrag(const Gesture& gesture);
// What a buy-land view keeps of its fingers: the last tap, in room pixels, and the drag that moves the
// view.
struct LandGestureFields {
  bool& tapped;
  double& tapX;
  double& tapY;
  bool& isLastInputDrag;
  int& dragIndex;
  double& cameraDragX;
  double& cameraDragY;
};
// A tap is noted where it landed; a drag begun while the view is `active` moves the view after the
// finger until that finger lets go.
void FollowLandGesture(const Gesture& gesture, bool active, LandGestureFields fields);
// The box round the selected land: centred on the land (a corner plus half a land with the mouse).
void DrawLandCursor(double x, double y, double cursorAnim, bool cornerSelection);
