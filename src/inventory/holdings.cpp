#include "inventory/holdings.h"

#include "objects/creatures/parEntity.h"
#include "objects/player_find.h"

parEntity* LocalPlayer() { return PlayerFind(0); }

ItemCarrier* LocalCarrier() { return dynamic_cast<ItemCarrier*>(LocalPlayer()); }

Holdings* LocalHoldings() {
  ItemCarrier* carrier = LocalCarrier();
  return carrier ? &carrier->Carried() : nullptr;
}
