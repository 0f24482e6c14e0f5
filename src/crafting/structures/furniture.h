#pragma once

#include <array>
#include <optional>

#include "content/item_ids.h"
#include "content/structure.h"
#include "engine/base/asset_ids.h"
#include "engine/base/color.h"
#include "objects/placed/parStructure.h"

// The island's furniture and lights: benches, thrones, statues and flower pots that only stand, take
// blows and give their item back, and the torch and the brazier that light the night. All are mended
// by Autorepair, since the player made them. The brazier is built from the build menu and gives back
// its price like any built structure; the others are placed from items and give back the item.
//
// Furniture is a C++ base only, no kind of its own: each leaf names its parent as the structure.
class Furniture : public parStructure {
 public:
  void OnCreate() override;
  void OnHit() override;
  void OnDestroy() override;

 protected:
  // What a leaf is: its structure, the item it gives back, its cursor and the pair of sounds of a blow.
  struct Traits {
    Structure id;
    std::optional<Item> item;
    double selection;
    std::array<SoundId, 2> hitSounds;
  };
  virtual Traits Describe() const = 0;
};

class objBench : public Furniture {
 protected:
  Traits Describe() const override;
};

class objThrone : public Furniture {
 protected:
  Traits Describe() const override;
};

class objFairyStatue : public Furniture {
 protected:
  Traits Describe() const override;
};

class objBeetStatue : public Furniture {
 protected:
  Traits Describe() const override;
};

// Shows one of its blooms, chosen when it is placed and kept in the save.
class objFlowerPot : public Furniture {
 public:
  void OnCreate() override;

 protected:
  Traits Describe() const override;
};

// Lights the night a little. It takes three of the player's blows at the damage the player had when
// placing it.
class objTorch : public Furniture {
 public:
  void OnCreate() override;

 protected:
  Traits Describe() const override;
};

// A fire bowl that lights more of the night than a torch and glows, swinging between yellow and orange.
class objBrazier : public Furniture {
 public:
  // 0.5 to 1, swinging over three seconds.
  double glow = 1;
  Color color{255, 255, 0};

  void OnCreate() override;
  void OnEndStep() override;
  void OnDraw() override;

  TILLWICK_FIELDS(objBrazier, Furniture, glow)

 protected:
  Traits Describe() const override;
};
