#pragma once

#include "engine/base/color.h"
#include "engine/runtime/instance.h"
#include "engine/runtime/ref.h"

// A segment of lightning. Without a target it strikes nothing: it draws a branching bolt from where it
// stands to (`targetX`, `targetY`) in its colour and fades out over 20 frames. Electrified creatures
// and the watcher's charge throw these off as sparks. With a target the bolt follows it and strikes it
// ten steps after it appears, with a third of the player's damage; in its last steps it may leap on
// from its target to another thing close by, a chain of at most eight bolts at a time.
class objZap : public Instance {
 public:
  double targetX = 0;
  double targetY = 0;
  Color color{0, 255, 255};
  Ref<Instance> target;

  void OnStep() override;
  void OnAlarm(int index) override;
  void OnDraw() override;

  TILLWICK_FIELDS(objZap, Instance, targetX, targetY)
};

// A bolt from about `source` that strikes `target`, drawn just behind the source.
Ref<objZap> ZapAt(const Instance& source, Instance& target);

// A bolt from about `source` at `target`, or, without one, at something that may be struck within 48
// pixels, awake and perhaps the source itself; with nothing there, a bolt that strikes nothing.
Ref<objZap> ZapSpawn(const Instance& source, Instance* target = nullptr);

// A spark of electricity from about (x, y) that only shows, drawn just behind `behind`.
void ZapSpark(const Instance& behind, double x, double y, Color color = Color{0, 255, 255});
