/*
 * Looks up player 0 and casts it to an item carrier; a null cast becomes empty holdings.
 */
#include "inventory/holdings.h"

#include "objects/creatures/parEntity.h"
#include "objects/player_find.h"

ItemCarrier* LocalCarrier() { return dynamic_cast<ItemCarrier*>(PlayerFind(0)); }

std::optional<Holdings> LocalHoldings() {
  ItemCarrier* carrier = LocalCarrier();
  if (!carrier) return std::nullopt;
  return carrier->Carried();
}
