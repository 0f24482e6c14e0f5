#pragma once

#include "objects/placed/parStructure.h"

// The display case: a glass case on a wooden stand that holds one item for show. Using it empty opens
// the socket picker; using it while it holds something gives that back.
class objDisplayCase : public parStructure {
 public:
  int socket = -4;

  void OnCreate() override;
  void OnHit() override;
  void OnUse() override;
  void OnDestroy() override;
  void OnDraw() override;

  TILLWICK_FIELDS(objDisplayCase, parStructure, socket)
};
