/*
 * Keeps one borrowed pointer in a function-local static, so lands set here must outlive their
 * lookups or be replaced first.
 */
#include "world/current_lands.h"

namespace {

const LandGrid*& Lands() {
  static const LandGrid* lands = nullptr;
  return lands;
}

}  // namespace

void SetCurrentLands(const LandGrid* lands) { Lands() = lands; }
const LandGrid* CurrentLands() { return Lands(); }

Biome GetBiome(double x, double y) { return Lands() ? Lands()->GetBiome(x, y) : Biome::Grass; }
int GetLandsOwned() { return Lands() ? Lands()->GetLandsOwned() : 0; }
