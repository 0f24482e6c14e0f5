#pragma once

#include "engine/runtime/instance.h"
#include "engine/runtime/reflection.h"

// The edition's age rating: the badge beside a notice line at the bottom of the title, whose tap opens
// the age-rating card, and a link just below the line to the public lookup of the registration record.
class obj8AgePlusBtn : public Instance {
 public:
  void OnStep() override;
  void OnGui() override;
  TILLWICK_FIELDS(obj8AgePlusBtn, Instance)
};

// The full-screen age-rating card; a tap outside its inner area closes it.
class obj8AgePlusDialog : public Instance {
 public:
  bool kill = false;
  double opacity = 1;

  void OnCreate() override;
  void OnStep() override;
  void OnGui() override;
  TILLWICK_FIELDS(obj8AgePlusDialog, Instance, kill, opacity)
};
