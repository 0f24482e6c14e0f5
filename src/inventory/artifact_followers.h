#pragma once

#include "engine/base/color.h"
#include "engine/runtime/ref.h"
#include "objects/creatures/parFamiliar.h"

// The two worn accessories that float beside the player as small lights: the lantern trails behind
// and glows orange, the halo floats ahead and burns undead and demons within its range with a beam.
// Each follows its player smoothly, faster the farther it is, and never overshoots.
class ArtifactFollower : public parFamiliar {
 public:
  Ref<Instance> following;
  double glow = 1;
  Color color{255, 255, 0};

  void OnEndStep() override;
  void OnDraw() override;

  TILLWICK_FIELDS(ArtifactFollower, parFamiliar, following, glow)

 protected:
  // Which side of the player it keeps to: -1 behind, 1 ahead.
  virtual double Side() const = 0;
  virtual double FollowDivisor() const = 0;
  virtual Color GlowTowards() const = 0;
  // The colour of a mote it sheds.
  virtual Color MoteColor() const = 0;
  // Before the body is drawn.
  virtual void DrawBeams() {}
};

class objLanternArtifact : public ArtifactFollower {
 public:
  void OnCreate() override;

 protected:
  double Side() const override { return -1; }
  double FollowDivisor() const override { return 40; }
  Color GlowTowards() const override { return {255, 160, 64}; }
  Color MoteColor() const override { return {255, 255, 0}; }
};

class objHaloArtifact : public ArtifactFollower {
 public:
  // How far the beam reaches, in pixels.
  double range = 128;

  void OnCreate() override;

  TILLWICK_FIELDS(objHaloArtifact, ArtifactFollower, range)

 protected:
  double Side() const override { return 1; }
  double FollowDivisor() const override { return 60; }
  Color GlowTowards() const override { return colors::kWhite; }
  Color MoteColor() const override;
  // Drains half a hit point a second from every undead or demon in range.
  void DrawBeams() override;
};

// Creates the follower of a worn lantern or halo at the local player, unless one exists already.
void SummonArtifactFollower(int item);
