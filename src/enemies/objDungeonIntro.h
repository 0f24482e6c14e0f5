#pragma once

#include <string>

#include "engine/base/asset_ids.h"
#include "engine/runtime/instance.h"

// The name banner of a dungeon, a boss or a level of the void: after the screen has faded in, the name
// springs open across the top of the screen on a dark band, holds and fades out, eight seconds after
// it was made. The void's banner also shows the five levels as a track, the player's figure walking to
// the level reached and the chest at the end, which opens at the fifth. The creator sets `txt`, and
// `isVoid` for the void's banner.
class objDungeonIntro : public Instance {
 public:
  std::string txt;
  bool isVoid = false;
  // 1 to 5, from the game's modifier at creation.
  int voidLevel = 1;
  double voidCharacter = 0;
  SpriteId voidCharacterSprite;
  double voidAnimation = 0;
  double animTime = 0;
  // The banner's opening: its horizontal scale, 0 to 3.
  double scale = 0;
  // 0 to 1: the banner makes way for words spoken in the world, whose boxes would run into its band;
  // its life runs on meanwhile.
  double shown = 1;

  void OnCreate() override;
  void OnStep() override;
  void OnAlarm(int index) override;
  void OnGui() override;

  TILLWICK_FIELDS(objDungeonIntro, Instance, txt, isVoid, voidLevel, voidCharacter, voidAnimation, animTime,
                  scale, shown)

 private:
  bool fading_ = false;
};

// GUI pixels to one pixel of the banner's own layout, a screen 480 by 270: the banner fills the width
// of a 16:9 screen and of a taller one, and on a wider phone stays as tall as on 16:9, centred, so that
// the void's track and level keep clear of its clock at the foot of the screen.
double NameBannerUnit(double guiWidth, double guiHeight);

// Shows `text` as the banner, in place of any banner showing.
void ShowNameBanner(const std::string& text);
// Takes the banner away at once: a death, a lost dungeon or a result gives it no time to fade.
void RemoveNameBanners();
