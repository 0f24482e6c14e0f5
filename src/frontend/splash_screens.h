#pragma once

#include <string_view>

#include "engine/audio/audio.h"
#include "engine/runtime/instance.h"
#include "engine/runtime/reflection.h"

// The screens between start-up and the title. Each owns its room while it lives: it counts frames,
// draws, takes a skip where it has one and chooses the next room. No screen creates another; the room
// order decides where "next" is.

// The timeline that the logo screens share: the logo fades in over 90 frames, the black cover lifts
// and, from frame 120, falls again; the screen ends once the cover is past full black. A skip (a key,
// a click or tap, the pad's confirm button) speeds the fall. Skipping needs a configuration file,
// which the first start writes, so a first start on a phone always runs to its end.
class SplashScreen : public Instance {
 public:
  double fade = 1;
  bool skip = false;
  double imageAlpha = 0;
  double xscale = 1;
  double yscale = 1;
  // Steps since creation: frame n is the n-th step.
  int frame = 0;

  void OnStep() override;
  void OnEndStep() override;

  // Ends the screen by entering its next room.
  virtual void Finish() = 0;
  // The screen may be skipped on this platform as things stand: by the logos' rule, under which the
  // Xbox One always may; the phone logo and the autosave notice ask for the console's own file there.
  virtual bool SkipAllowed() const;

  TILLWICK_FIELDS(SplashScreen, Instance, fade, skip, imageAlpha, xscale, yscale, frame)

 protected:
  // Draws the black cover over the whole GUI at the clamped `fade`.
  void DrawCover() const;
};

// The fetch of the featured fan-art picture on the desktops. This edition sets no picture address,
// so the fetch goes on to the publisher logo at once and the galleries show no featured picture.
class objFanArtFetch : public Instance {
 public:
  void OnStep() override;
};

// The publisher's logo with its jingle, scaled to keep its shape on any window; enters the loading room.
class objQuenbyhallLogoMobile : public SplashScreen {
 public:
  VoiceId sound;
  void OnCreate() override;
  void OnStep() override;
  void OnGui() override;
  void OnRoomEnd() override;
  void Finish() override;
  bool SkipAllowed() const override;
};

// The loading bar. With a destination in TheGameEntry().roomGotoTarget it runs fast and enters that
// room; otherwise it takes two seconds and enters the next room. The room change happens when it is
// destroyed, so ending it early changes the room too.
class objLoadingControl : public Instance {
 public:
  double anim = 0;
  void OnStep() override;
  void OnDestroy() override;
  void OnGui() override;
  TILLWICK_FIELDS(objLoadingControl, Instance, anim)
};

// The autosave notice of the consoles: the save icon springs up over two lines that ask the player not
// to switch off while it shows. Elsewhere the game saves without asking and the notice passes at once.
class objSaveExplain : public SplashScreen {
 public:
  double imageAngle = 0;
  int scaleAnim = 0;
  void OnCreate() override;
  void OnStep() override;
  void OnGui() override;
  void Finish() override;
  bool SkipAllowed() const override;

 private:
  const struct SaveExplainText* text_ = nullptr;
};

// The scale of a splash screen's text in the font that is set: `scale`, or less where a line would run
// past the screen's edges.
double SplashTextScale(std::string_view text, double scale);

// The configuration file exists, as skipping the logo screens on this platform requires.
bool SplashConfigPresent(bool phoneRule);
