#pragma once

#include "content/enemy.h"
#include "content/item_ids.h"
#include "objects/creatures/parPathfind.h"
#include "resources/yield.h"

// Everything that fights the player: table-driven enemies and the bosses. A child names its row of the
// enemy table in `enemy` before it runs this create, which turns the row into the creature's numbers
// (harder in hard mode). Here too are the standard reaction to the player's hits, the rewards of a kill
// (experience, hunting coins, the heal and energy gifts of gear and skills) and the drop-count rule by
// which every enemy sizes its own drops.
class parEnemy : public parPathfind {
 public:
  // What a child's hit reaction leaves out of the standard one.
  struct HitSteps {
    // Pathfinders drop their target when hit; enemies that decide alone keep theirs.
    bool forgetTarget = true;
    bool squash = true;
    // The obliterator's one-blow kill of an enemy the player marked.
    bool obliterate = true;
    // Bosses take extra bites in place of that kill: a quarter more with Destruction, an eighth more
    // with a skull tool in hand, and only a dungeon boss still falls to the obliterator.
    enum class Boss { None, Island, Dungeon } boss = Boss::None;
    // The sound of the blow; none is flesh struck.
    SoundId sound;
  };

  int enemy = 0;
  int type = 0;
  // Raiders: the velocity they steer toward, whether they have noticed the player, and their weapon:
  // whether it is drawn, its swing angle and extra scale, and the swing bookkeeping of the child.
  double moveH = 0;
  double moveV = 0;
  bool engaged = false;
  bool drawWeapon = true;
  double toolSwing = 0;
  double weaponScale = 0;
  double toSwing = 0;
  double attackDelay = -1;

  void OnCreate() override;
  // Takes the numbers of the row `enemy` names, and tells the mods of the spawn; the create event does
  // it, and so does every later change of the row.
  void TakeRow();
  void OnDestroy() override;
  void OnStep() override;
  void OnHit() override;
  void OnDraw() override;
  void OnAlarm(int index) override;
  void OnEndStep() override;
  // Leaves the session's always-synchronised list, whether it died or was taken away.
  void OnCleanUp() override;

  // The standard hit, with the player's current damage; it never destroys the enemy itself.
  void StandardHit(const HitSteps& steps);
  // The health bar while hurt: the trough `below` pixels under the enemy, the fills `partsBelow`.
  void DrawHealthBar(double below, double partsBelow) const;
  // Drops a count drawn from [low, high] of `item` through the amulet, the lighthouses (unless
  // `lighthouses` is false, measured to the lighthouse's foot or its box) and luck, rounded.
  int DropByRule(Item item, int low, int high, bool lighthouses = true, bool toLighthouseBox = false);
  // The count alone: drawn from [low, high] and passed through the same chain.
  int CountByRule(int low, int high, Coverage coverage);

  bool IsRaider() const { return type == int(EnemyType::Raider); }

  TILLWICK_FIELDS(parEnemy, parPathfind, enemy, type, moveH, moveV, engaged, drawWeapon, toolSwing,
                  weaponScale, toSwing, attackDelay)
};

// The experience of a row: a whole number between the row's two multiples of its hit points.
double EnemyXpRoll(const EnemyRecord& row);
