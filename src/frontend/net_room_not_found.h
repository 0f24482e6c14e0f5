#pragma once

#include "engine/runtime/instance.h"
#include "engine/runtime/reflection.h"

// The notice that the room of the typed code was not found, over a dimmed title. A press on its OK
// button (first or second finger, or the mouse) closes it in 10 steps, and the join-room screen opens
// again for another code. It takes no keys.
class objNetRoomNotFound : public Instance {
 public:
  bool kill = false;
  double imageAlpha = 1;

  void OnCreate() override;
  void OnStep() override;
  void OnGui() override;
  void OnDestroy() override;

  // The OK button on the GUI: 150 either side of the centre, 29 to 127 below it.
  static bool InOkArea(double x, double y);

  TILLWICK_FIELDS(objNetRoomNotFound, Instance, kill, imageAlpha)
};
