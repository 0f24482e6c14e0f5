#pragma once

#include <algorithm>
#include <vector>

// The few array rules that the standard library does not already say in one call.

// Takes from `defaults` the entries past the end of `values`, so that an array read from an older save
// gains the entries that the save lacks and keeps its own.
template <class T>
std::vector<T>& ArrayExtend(std::vector<T>& values, const std::vector<T>& defaults) {
  for (std::size_t i = values.size(); i < defaults.size(); ++i) values.push_back(defaults[i]);
  return values;
}

// Appends `value` unless an equal one is already there.
template <class T>
void ListAddUnique(std::vector<T>& list, const T& value) {
  if (std::find(list.begin(), list.end(), value) == list.end()) list.push_back(value);
}
