#pragma once

#include <vector>

#include "inventory/storage.h"
#include "objects/placed/parStructure.h"

// The market: a built stall of four by four cells with three offers, six with the supply skill, drawn
// at random from everything a player could want but the rarest things, each priced above its worth and
// stocked by its cheapness. All markets restock together when the game's restock clock runs out. Using
// it opens the market's screen, where the bag's items are sold too.
class objMarket : public parStructure, public StorageOwner {
 public:
  void OnCreate() override;
  void OnStep() override;
  void OnHit() override;
  void OnUse() override;
  // 3: new offers.
  void OnUserEvent(int number) override;

  TILLWICK_FIELDS(objMarket, parStructure, maxSlots)
};

inline constexpr int kMarketRestockEvent = 3;
inline constexpr double kMarketRestockFrames = 600 * 60;

// The items a market may offer, in id order: never coins, the rarest materials, relics outside the
// single-island game, landfill in it, nor any gear.
std::vector<int> MarketCandidates(bool singleIsland);
// The unit price of an offer of an item worth `value` at `factor` times its worth (a market draws it
// from 1.8 to 3, the trader from 1.8 to 2.2), less 15 % with the bargain skill, rounded up; and a
// market offer's stock: 300 coins' worth, rounded up.
int MarketPrice(double value, double factor, bool bargain);
int MarketStock(int price);

// The end step's restock clock: counts down while a market exists, faster with the supply skill and
// the merchant medallion, and restocks every market when it runs out.
void MarketRestockTick();
