#pragma once

#include <string>

#include "resources/resource_node.h"

// The giant beets of a grass land: a great beet and its smaller kin, living roots that talk. Every blow
// takes exactly one of their six hit points, whatever struck it; a struck beet and all its kin panic and
// shout, and ten seconds after the last blow they start to heal, calming down once all are whole. The
// great beet chats when the player speaks to it in peace. Each yields a heap of beets, and the last of
// the set to go earns the beetmaster's feat. Only the host's blows count in a two-player game.
class parGiantBeet : public ResourceNode {
 public:
  // Above 0 while panicking; the great beet's level of fright, 1 to 5.
  double panic = 0;

  void OnCreate() override;
  void OnHit() override;
  void OnStep() override;
  void OnDestroy() override;
  bool ShrugsOffPoison() const override { return true; }

  // Whether its speech bubble is up.
  bool Talking() const;
  // Says one line, by its text key, in a bubble over it.
  void Say(const std::string& key);

  TILLWICK_FIELDS(parGiantBeet, parObject, panic)

 protected:
  // The great beet, or one of its smaller kin.
  bool giant_ = false;
};

class objGiantBeet : public parGiantBeet {
 public:
  // The next idle line, 0 to 4.
  int funnyLine = 0;

  void OnCreate() override;
  void OnUse() override;
  // Its shout at the present level of fright, and the level one higher (past 5 it starts again at 1).
  void PanicShout();

  TILLWICK_FIELDS(objGiantBeet, parGiantBeet, funnyLine)
};

class objGiantBeetSmaller : public parGiantBeet {
 public:
  // Its own pace of waving, set at creation.
  double startImgSpd = 0.5;

  void OnCreate() override;

  TILLWICK_FIELDS(objGiantBeetSmaller, parGiantBeet, startImgSpd)
};
