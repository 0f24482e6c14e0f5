#pragma once

#include "inventory/stores/storage_screen.h"

// The market's screen, on the pattern of the vault's: the bag on the left is what the player sells, the
// market's offers on the right what it buys. Buying takes coins and gives the item; selling pays the
// sale price at the player's feet. Each offer holds [item, stock, unit price]. The shared chest's scroll
// is never sold: it is worth nothing and is the key to the partner's chest.
class objMarketInventory : public StorageScreen {
 public:
  void OnCreate() override;
  void OnDestroy() override;

 protected:
  bool MoveOne(bool fromStore, int slot) override;
  bool MoveAll(bool fromStore, int slot) override;
  void DrawStoreSide(double cx, double cy) override;
  Vec2 StoreSlotCentre(int i, double cx, double cy) const override;
  const char* MoveOneText() const override { return "uiMarketItemSingle"; }
  const char* MoveAllText() const override { return "uiMarketItemAll"; }

  // The market lets droids be bought with a full bag, since they never take a slot; the trader does not.
  virtual bool DroidNeedsNoRoom() const { return true; }
  // The market tells mods of every purchase.
  virtual void ReportPurchase(int item, int quantity, double value);
  virtual void AfterSale() {}
  virtual void DrawIcon(double cx, double cy);
  // Where the chosen offer's tooltip goes: below the offer at the market, above it at the trader.
  virtual bool TooltipAbove() const { return false; }

 private:
  bool Buy(int slot, bool all);
  bool Sell(int slot, bool all);
};

// The night trader's screen: the market's, with three offers in one row, no droid exception, no mod
// event, a page-turn with each sale, and the trader's portrait under the offers.
class objTraderInventory : public objMarketInventory {
 public:
  void OnCreate() override;

 protected:
  int ShownSlots() const override { return 3; }
  bool DroidNeedsNoRoom() const override { return false; }
  void ReportPurchase(int, int, double) override {}
  void AfterSale() override;
  void DrawIcon(double cx, double cy) override;
  bool TooltipAbove() const override { return true; }
};
