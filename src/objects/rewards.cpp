/*
 * Passes scaled experience to the single registered receiver, and counts ground items by walking
 * the room's resources.
 */
#include "objects/rewards.h"

#include "engine/runtime/world.h"
#include "net/session/kill_credit.h"
#include "net/session/roles.h"
#include "objects/placed/parResource.h"

namespace {

XpReceiver*& Receiver() {
  static XpReceiver* receiver = nullptr;
  return receiver;
}

}  // namespace

void SetXpReceiver(XpReceiver* receiver) { Receiver() = receiver; }

void GainXp(Instance& caller, double xp, bool force) {
  // TakeXpPermission is asked last, so forced gains, other kinds of caller and games where
  // isNotConnect() holds never reach it.
  if (!isNotConnect() && !force && caller.Is<parZOZavObject>() && !TakeXpPermission()) return;
  XpReceiver* receiver = Receiver();
  if (!receiver || !receiver->TakesXp()) return;
  receiver->AddXpToGain(Round(xp * receiver->XpFactor()));
}

int DropCount(Item item) {
  int count = 0;
  TheWorld().ForEach<parResource>([&](parResource& resource) {
    if (resource.item == item) ++count;
  });
  return count;
}
