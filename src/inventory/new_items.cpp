/*
 * Holds one list, created on first call and shared by reference.
 */
#include "inventory/new_items.h"

std::vector<int>& NewItems() {
  static std::vector<int> items;
  return items;
}
