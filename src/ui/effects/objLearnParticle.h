#pragma once

#include <functional>

#include "engine/runtime/instance.h"
#include "engine/runtime/ref.h"

// A white dot that flies into a skill node while the player holds the learn input on it, so that
// learning looks like pouring something in. Once the node stops being the one shown, the dots shrink
// away.
class objLearnParticle : public Instance {
 public:
  double anim = 0;
  // The node it flies to, set by its creator.
  Ref<Instance> target;
  // The size it grows to.
  double scale = 0;

  void OnCreate() override;
  void OnStep() override;
  void OnDraw() override;

  TILLWICK_FIELDS(objLearnParticle, Instance, anim, target, scale)
};

// The skill grid says here whether a node is the skill it is showing; without an answer no node is.
using ShownSkillTest = std::function<bool(const Instance& node)>;
void SetShownSkillTest(ShownSkillTest test);
