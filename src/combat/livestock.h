#pragma once

#include "content/item_ids.h"
#include "objects/creatures/parCritter.h"
#include "resources/yield.h"

class Instance;

// The farm animals that the player's sword and arrows hit: cows, sheep, chickens and the magic deer.
// Other critters (the bugs and the like) are caught, not struck.
bool IsLivestock(const Instance& instance);

// The four farm animals. They wander, walk to animal lures, leave produce on a timer, can be petted for
// produce (all but the cow) once their rest is over, and drop meat, hide or gems when killed.
class LivestockBody : public parCritter {
 public:
  // Frames until the next petting; at 0 or below the animal is ready.
  double petDelay = 0;

  void OnCreate() override;
  void OnStep() override;
  void OnEndStep() override;
  void OnDraw() override;
  void OnHit() override;
  void OnUse() override;
  void OnAlarm(int index) override;
  void OnDestroy() override;
  void OnScanned() override;
  // The petting, by hand or by a droid; nothing while the animal rests.
  void Pet(bool byDroid);
  virtual bool Pettable() const { return true; }

  TILLWICK_FIELDS(LivestockBody, parCritter, petDelay)

 protected:
  struct Numbers {
    double hp;
    double xpLow;
    double xpHigh;
    double speedLow;
    double speedHigh;
    SpriteId idle;
    SpriteId walk;
  };
  virtual Numbers Table() const = 0;
  // What a petting gives once the count is known.
  virtual void PetDrop(int count) = 0;
  virtual int PetBase() const { return 1; }
  virtual Coverage PetCoverage() const { return Coverage::Point; }
  virtual void Produce() = 0;
  virtual void DeathDrops() = 0;
  // The produce timer's rule for cows and chickens: at most 4 poop a land lie about.
  void DropPoopIfRoom();
  // Meat n through the chain, cooked when the animal burned.
  void DropMeat(double base, Coverage coverage);
  void DropHide();
};

class objCow : public LivestockBody {
 public:
  bool Pettable() const override { return false; }

 protected:
  Numbers Table() const override;
  void PetDrop(int) override {}
  void Produce() override { DropPoopIfRoom(); }
  void DeathDrops() override;
};

class objChicken : public LivestockBody {
 protected:
  Numbers Table() const override;
  void PetDrop(int count) override;
  void Produce() override { DropPoopIfRoom(); }
  void DeathDrops() override;
};

class objSheep : public LivestockBody {
 protected:
  Numbers Table() const override;
  void PetDrop(int count) override;
  int PetBase() const override;
  Coverage PetCoverage() const override { return Coverage::Box; }
  void Produce() override;
  void DeathDrops() override;
};

class objMagicDeer : public LivestockBody {
 protected:
  Numbers Table() const override;
  void PetDrop(int count) override;
  int PetBase() const override;
  void Produce() override;
  void DeathDrops() override;
};

// The cooldown of a pettable animal in the creature tick, every 20 frames, culled ones included.
void HandlePets(LivestockBody& animal);
// Feeding: the animal rests, is healed and at once gives a heap of its produce. True when fed.
bool FeedAnimal(LivestockBody& animal);
