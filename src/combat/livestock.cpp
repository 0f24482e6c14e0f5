#include "combat/livestock.h"

#include "engine/runtime/instance.h"

bool IsLivestock(const Instance& instance) {
  const std::string_view name = instance.KindName();
  return name == "objCow" || name == "objSheep" || name == "objChicken" || name == "objMagicDeer";
}
