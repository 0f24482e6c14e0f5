/*
 * Keeps the combat rows in two stores: a fixed table for the game's own enemies and a map, filled
 * at run time, for added ones. EnemyGet looks in the first, then the second, then falls back to a
 * default row. Added rows also stand in a list of arrival, which EnemyAdd and EnemyClearAdded
 * change together with the map, so both hold the same numbers. SaveID lookups walk that list from
 * its end before they try the game's rows.
 */
#include "content/enemy.h"

#include <algorithm>
#include <array>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "content/content_registry.h"
#include "content/save_id.h"
#include "engine/base/format.h"
#include "engine/base/log.h"
#include "mods/mod_control.h"
#include "mods/mod_scope.h"

namespace {

// Values stand in field order, and a row that leaves out the last one is of type Base. The slime
// has 5 hit points and multiples 1 and 2, so a kill is worth 5 to 10 experience.
constexpr std::array kRows = {
    std::pair{Enemy::Slime, EnemyRecord{"slime", 1, 5, 180, 300, 1, 2}},
    std::pair{Enemy::SlimeKing, EnemyRecord{"slime king", 3, 1500, 180, 180, 0.5, 1}},
    std::pair{Enemy::Boar, EnemyRecord{"boar", 1, 8, 240, 240, 1, 2}},
    std::pair{Enemy::UndeadBoar, EnemyRecord{"undead boar", 1, 16, 120, 120, 1, 2}},
    std::pair{Enemy::Skeleton, EnemyRecord{"skeleton", 1, 6, 180, 180, 1, 2, EnemyType::Raider}},
    std::pair{Enemy::SkeletonArcher, EnemyRecord{"skeleton archer", 2, 6, 180, 180, 1, 2}},
    std::pair{Enemy::SkeletonKing, EnemyRecord{"skeleton king", 4, 3000, 180, 180, 0.5, 1}},
    std::pair{Enemy::Demon, EnemyRecord{"demon", 1, 24, 180, 180, 1, 2, EnemyType::Raider}},
    std::pair{Enemy::DemonBoss, EnemyRecord{"demon king", 1, 700, 180, 180, 1, 2}},
    std::pair{Enemy::ThunderSpirit, EnemyRecord{"thunder spirit", 1, 20, 180, 360, 0.5, 1}},
    std::pair{Enemy::ThunderSpiritBoss, EnemyRecord{"thunder spirit boss", 1, 300, 240, 460, 0.25, 0.5}},
    std::pair{Enemy::Watcher, EnemyRecord{"watcher", 1, 32, 180, 180, 0.5, 1}},
    std::pair{Enemy::ElectricSpikes, EnemyRecord{"electric spikes", 1, 15, 180, 180, 0.5, 1}},
    std::pair{Enemy::Spikes, EnemyRecord{"spikes", 3, 8, 180, 180, 1, 2}},
    std::pair{Enemy::Hexer, EnemyRecord{"hexer", 1, 24, 120, 240, 0.5, 2}},
    std::pair{Enemy::HexerBoss, EnemyRecord{"hexer boss", 1, 500, 360, 360, 0.5, 1}},
    std::pair{Enemy::DarkBeet, EnemyRecord{"dark beet", 5, 5000, 360, 360, 0.5, 1}},
    std::pair{Enemy::FloatingSkull, EnemyRecord{"floating skull", 1, 24, 120, 240, 0.5, 1}},
    std::pair{Enemy::Dummy, EnemyRecord{"dummy", 1, 100000, 180, 180, 0, 0}},
    std::pair{Enemy::ToxicGuardian, EnemyRecord{"toxic guardian", 4.5, 4000, 180, 180, 0.5, 1}},
};

// Static storage, because EnemyGet hands out a reference to it.
constexpr EnemyRecord kDefaults{};

// Held apart so that a row's name (a view) stays where it is as rows come and go.
std::map<int, std::unique_ptr<AddedEnemy>>& Added() {
  static std::map<int, std::unique_ptr<AddedEnemy>> added;
  return added;
}

// The order in which the added rows came, the last one last: it decides which of two with one SaveID
// a save finds.
std::vector<int>& AddedOrder() {
  static std::vector<int> order;
  return order;
}

}  // namespace

const EnemyRecord& EnemyGet(Enemy enemy) {
  for (const auto& [number, record] : kRows) {
    if (number == enemy) return record;
  }
  if (const AddedEnemy* row = EnemyAdded(static_cast<int>(enemy))) return row->record;
  return kDefaults;
}

int EnemyAdd(AddedEnemy row, std::optional<int> index) {
  int number = kGameEnemies;
  // An index below 20 is treated like none: the search starts at 20 and takes the first free
  // number, so with 20 and 22 held the new row becomes 21.
  if (index && *index >= kGameEnemies) {
    number = *index;
  } else {
    while (Added().contains(number)) ++number;
  }
  // Checked before the row is stored, so a row that replaces its own number with the same SaveID
  // is not reported.
  if (const std::optional<int> taken = EnemyOfSaveId(row.saveId); taken && *taken != number) {
    // Two enemies of one name from a mod are the mod's own affair, told in its log; in the game's
    // table it is a fault.
    if (InsideMod()) {
      Trace(Format("Enemy {} takes the SaveID \"{}\" from enemy {}", number, row.saveId, *taken));
    } else {
      LogError("Enemy {} takes the SaveID \"{}\" from enemy {}", number, row.saveId, *taken);
    }
  }
  auto stored = std::make_unique<AddedEnemy>(std::move(row));
  // The view must be set after the move, on the string in its final place; a short string's
  // characters move with the object.
  stored->record.name = stored->name;
  // Replacing a row destroys the old one, so pointers from EnemyAdded to it end here.
  Added()[number] = std::move(stored);
  // A replaced row loses its old place and counts as the newest.
  std::erase(AddedOrder(), number);
  AddedOrder().push_back(number);
  return number;
}

AddedEnemy* EnemyAdded(int enemy) {
  const auto found = Added().find(enemy);
  return found == Added().end() ? nullptr : found->second.get();
}

void EnemyClearAdded() {
  Added().clear();
  AddedOrder().clear();
}

int EnemyCount() {
  // One past the highest number, gaps included: a single added row at 25 gives 26.
  return Added().empty() ? kGameEnemies : std::max(kGameEnemies, Added().rbegin()->first + 1);
}

std::string EnemySaveId(int enemy) {
  if (const AddedEnemy* row = EnemyAdded(enemy)) return row->saveId;
  if (enemy < 0 || enemy >= kGameEnemies) return {};
  return SaveIdConstruct(kGameSource, EnglishText("itemName" + std::to_string(enemy)));
}

std::optional<int> EnemyOfSaveId(std::string_view saveId) {
  for (auto number = AddedOrder().rbegin(); number != AddedOrder().rend(); ++number) {
    if (EnemyAdded(*number)->saveId == saveId) return *number;
  }
  for (int enemy = 0; enemy < kGameEnemies; ++enemy) {
    if (EnemySaveId(enemy) == saveId) return enemy;
  }
  return std::nullopt;
}
