#pragma once

#include <vector>

#include "engine/base/asset_ids.h"
#include "engine/runtime/ref.h"
#include "objects/creatures/parEnemy.h"

// The island's charging beasts. A boar drifts about in short random walks and, when a player comes
// close, rushes at where the player stood in a straight charge that hurts each player it runs into
// once; it comes to rest before it can hurt again. The undead boar is the tougher, faster twin that also
// tramples the objects and crops in its way. Both share this body; each kind gives its numbers.
class BoarBody : public parEnemy {
 public:
  double fricDelay = 0;
  double targetPosX = 0;
  double targetPosY = 0;
  // From the start of a charge until the boar is at rest again.
  bool charging = false;
  // The players the current charge has already hurt.
  std::vector<Ref<Instance>> targets;

  void OnCreate() override;
  void OnDestroy() override;
  void OnStep() override;
  void OnHit() override;
  bool PushesApart() const override { return false; }

  TILLWICK_FIELDS(BoarBody, parEnemy, fricDelay, targetPosX, targetPosY, charging)

 protected:
  struct Look {
    SpriteId idle;
    SpriteId walk;
    SpriteId charge;
    SoundId chargeSound;
    SoundId deathSound;
  };
  virtual Look Looks() const = 0;
  virtual double EngageRange() const = 0;
  virtual void DropLoot() = 0;
  // Only the undead boar breaks what it runs through.
  virtual bool Tramples() const { return false; }

 private:
  void Charge();
  void Touch();
};

class objBoar : public BoarBody {
 public:
  void OnCreate() override;

 protected:
  Look Looks() const override;
  double EngageRange() const override { return 48; }
  void DropLoot() override;
};

class objUndeadBoar : public BoarBody {
 public:
  void OnCreate() override;

 protected:
  Look Looks() const override;
  double EngageRange() const override { return 64; }
  void DropLoot() override;
  bool Tramples() const override { return true; }
};
