#include "content/enemy.h"

#include <array>
#include <utility>

namespace {

constexpr std::array kRows = {
    std::pair{Enemy::Slime, EnemyRecord{"slime", 1, 5, 180, 300, 1, 2}},
    std::pair{Enemy::SlimeKing, EnemyRecord{"slime king", 3, 1500, 180, 180, 0.5, 1}},
    std::pair{Enemy::Boar, EnemyRecord{"boar", 1, 8, 240, 240, 1, 2}},
    std::pair{Enemy::UndeadBoar, EnemyRecord{"undead boar", 1, 16, 120, 120, 1, 2}},
    std::pair{Enemy::Dummy, EnemyRecord{"training dummy", 1, 100000, 180, 180, 0, 0}},
};

constexpr EnemyRecord kDefaults{};

}  // namespace

const EnemyRecord& EnemyGet(Enemy enemy) {
  for (const auto& [number, record] : kRows) {
    if (number == enemy) return record;
  }
  return kDefaults;
}
