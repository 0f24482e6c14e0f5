#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/base/asset_ids.h"
#include "engine/runtime/reflection.h"
#include "frontend/extras.h"

// The screens that the extras open over themselves: the picture gallery, the droid wall and the music
// player. Each fades in over the extras, closes on the Menu input or the extras' close button, and
// keeps nothing between openings.

// The picture set of a gallery entry (0 the story, 2 and 8 the comics, 7 the concept art, 9 the
// colouring book); none for another entry.
SpriteId GalleryPictures(int gallery);
// The caption of a page of the illustrated story; empty past its last page.
std::string_view StoryCaption(int page);
inline constexpr int kStoryPages = 20;

class objExtrasGallery : public parExtraContent {
 public:
  int gallery = -4;
  SpriteId pictures;
  int page = 0;
  // Frames since creation: the set is chosen on the first.
  int age = 0;
  double popCounter = 0;
  double pictureScale = 0.9;
  double arrowAnim = 0;
  double arrow1Hover = 0;
  double arrow2Hover = 0;
  double moveInputCd = 0;

  void OnStep() override;
  void OnGui() override;

  int PageCount() const;
  // Right: the next page (kept on the last), left: the previous one; the picture pops either way.
  void Turn(bool forward);
  double CentreLine() const;
  // How far the arrows stand from the middle of the screen.
  double ArrowDistance() const;

  TILLWICK_FIELDS(objExtrasGallery, parExtraContent, gallery, page, popCounter, moveInputCd)
};

class objDroidGallery : public parExtraContent {
 public:
  struct Droid {
    int look = 0;
    std::string label;
    Color color;
    double popCounter = 0;
    double popScale = 0;
  };
  std::vector<Droid> droids;
  int totalItems = 0;
  double frameCounter = 0;
  double scroll = 0;
  double scrollTo = 0;

  void OnCreate() override;
  void OnStep() override;
  void OnGui() override;
  void OnGesture(const Gesture& gesture) override;

  // Where droid d stands on the wall (unscrolled), in three columns filled top to bottom.
  Vec2 DroidPlace(int d) const;

  TILLWICK_FIELDS(objDroidGallery, parExtraContent, totalItems, scroll, scrollTo)
};

inline constexpr int kMusicPlayerSongs = 15;

class objMusicPlayer : public parExtraContent {
 public:
  struct Song {
    SoundId track;
    std::string label;
    double popCounter = 0;
    double popScale = 0;
  };
  std::array<Song, kMusicPlayerSongs> song{};
  int selected = 0;
  int playSong = 0;
  double moveInputCd = 0;

  void OnCreate() override;
  void OnStep() override;
  void OnGui() override;

  void Play(int row);
  double RowY(int row) const;

  TILLWICK_FIELDS(objMusicPlayer, parExtraContent, selected, playSong, moveInputCd)
};
