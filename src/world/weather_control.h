#pragma once

#include <array>
#include <map>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/runtime/instance.h"
#include "engine/runtime/particles/particles.h"

// The weather of the island room, drawn as particles over four fixed bands of the map that match the
// biomes lying there: snow along the top, dust down the right side, rain over the rest of the middle
// and smoke along the bottom. Each band rests for a long while, then a spell of two to six minutes
// fades in; strong rain throws lightning. Any number of weather records may run at once, the bands'
// own and those that mods add over any rectangle. The weather option hides it all, and the void has
// none to show.
enum class WeatherType { Clear = 0, Fog = 1, Rain = 2, Snow = 3, Dust = 4, Smoke = 5, CoinRain = 6 };

// One spell of weather over a rectangle of the room.
struct WeatherRecord {
  WeatherType type = WeatherType::Clear;
  // Particles at full strength: n a frame when positive, one every -n frames on average when negative.
  double strength = 0;
  // Frames left; the record ends when this reaches exactly 0.
  double timer = 0;
  double x1 = 0;
  double y1 = 0;
  double x2 = 0;
  double y2 = 0;
  // Change of `currentStrength` a frame.
  double fadeSpeed = kDefaultFadeSpeed;
  ParticleEmitterId emitter;
  // The fade level, 0 to 1.
  double currentStrength = 0;

  static constexpr double kDefaultFadeSpeed = 0.0003;
};

// A band's running flag while it has no record.
inline constexpr int kNoWeather = -4;

class WeatherControl : public Instance {
 public:
  void OnCreate() override;
  void OnStep() override;
  void OnEndStep() override;
  void OnCleanUp() override;

  ParticleSystemId particleSystem;
  std::vector<WeatherRecord> instances;
  std::map<std::string, ParticleTypeId> weatherParticles;
  // Each band's clock in frames; a spell starts when it reaches 0.
  double snowTimer = 0;
  double dustTimer = 0;
  double rainTimer = 0;
  double smokeTimer = 0;
  int snowInst = kNoWeather;
  int dustInst = kNoWeather;
  int rainInst = kNoWeather;
  int smokeInst = kNoWeather;
  // The rain record's timer at or below which the next bolt may strike.
  double lightningTargetTime = 0;

  // Appends a record and returns its place in `instances` at this moment.
  int Create(WeatherType type, double strength, double timer, double x1, double y1, double x2, double y2,
             double fadeSpeed = WeatherRecord::kDefaultFadeSpeed);
  // Removes the record at `index`; its emitter stops. Places past it move down by one.
  void Stop(int index);
  void StopAll();

  TILLWICK_FIELDS(WeatherControl, Instance, snowTimer, dustTimer, rainTimer, smokeTimer, snowInst, dustInst,
                  rainInst, smokeInst, lightningTargetTime)

 private:
  struct Band;
  void RunBand(const Band& band);
  // The emitter's stream for the record's strength and fade.
  void Stream(const WeatherRecord& record);
  void UpdateSounds();
  std::array<VoiceId, 4> loops_{};
  std::array<double, 4> loudness_{};
};

// The weather controller of the island room; nullptr elsewhere.
WeatherControl* TheWeatherControl();
// What mods call; they do nothing without a weather controller, and create returns -1 then or for a
// type that is no WeatherType.
int WeatherInstanceCreate(WeatherType type, double strength, double timer, double x1, double y1, double x2,
                          double y2, double fadeSpeed = WeatherRecord::kDefaultFadeSpeed);
void WeatherInstanceStop(int index);
void WeatherInstanceStopAll();

// A bolt of lightning: it flashes the screen and thunders by how near the local player it strikes, and
// crackles from its point up past the top of the view for a third to two thirds of a second.
class objLightning : public Instance {
 public:
  void OnCreate() override;
  void OnDraw() override;

  double xoff = 0;
  double boltLife = 0;

  TILLWICK_FIELDS(objLightning, Instance, xoff, boltLife)
};

// The flash and thunder of a bolt `distance` pixels from the player: full at 0, nothing from 1000 on.
inline double LightningNearness(double distance) { return (1000 - distance) / 1000; }
