#pragma once

#include <vector>

#include "inventory/storage.h"
#include "objects/creatures/parNPC.h"

// The night trader: a travelling merchant who may turn up on the island as night falls with three rare
// things for sale, one to five of each, and who buys anything of the bag as a market does. When the
// night is over the trader stops trading, fades and is gone. Its offers are saved with the zone but
// its stocks are not: after a load each offer has a fresh stock, and a sold-out one stays empty.
class objTrader : public parNPC, public StorageOwner {
 public:
  void OnCreate() override;
  void OnStep() override;
  void OnDraw() override;
  // 3: the offers, drawn once at creation.
  void OnUserEvent(int number) override;
  // Opens the trader's screen.
  void OnUse() override;

  // Whether the trader still trades; false once the night is over, while it fades, and for good when
  // it came by day.
  bool usableByPlayer = true;

  TILLWICK_FIELDS(objTrader, parNPC, maxSlots, usableByPlayer)

 private:
  bool PlayerClose() const;
  double prompt_ = 0;
};

// The rare things a trader may bring, three of which it offers.
std::vector<int> TraderCandidates();
