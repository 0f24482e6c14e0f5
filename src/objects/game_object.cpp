#include "objects/game_object.h"

void GameObject::OnUserEvent(int number) {
  switch (number) {
    case kHit: OnHit(); break;
    case kUse: OnUse(); break;
    case kPlaced: OnPlaced(); break;
    default: break;
  }
}

void GameObject::OnBurnTick() {
  burn -= 20;
  hp -= 0.4;
}

void GameObject::OnPoisonTick() {
  poison -= 20;
  hp -= 0.6;
}
