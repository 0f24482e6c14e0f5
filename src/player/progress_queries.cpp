/*
 * Passes each query on to a replaceable source, kept as a function-local static so that the
 * player's default is set on first use, whatever the initialisation order.
 */
#include "player/progress_queries.h"

namespace {

const ProgressSource*& Source() {
  static const ProgressSource* source = &PlayerProgressSource();
  return source;
}

}  // namespace

void SetProgressSource(const ProgressSource* source) { Source() = source ? source : &PlayerProgressSource(); }

bool HasBuff(Buff buff) { return Source() && Source()->HasBuff(buff); }
bool HasGear(Item item) { return Source() && Source()->HasGear(item); }
double AmuletCalculate(double count) { return Source() ? Source()->AmuletCalculate(count) : count; }
