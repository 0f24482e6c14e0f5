/*
 * Runs the island's weather as a list of records, each a rectangle with its own particle emitter,
 * countdown and fade level. OnStep counts down the resting bands and appends a record when one is
 * due. While weather shows, OnEndStep ages the records, passes their fade to the emitters, throws
 * lightning out of rain and works out how loud four looping sounds should be. A record that runs
 * out is removed there and its band goes back to rest. Mod calls share the same list, so places in
 * it shift as records end.
 */
#include "world/weather_control.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "assets/art/items.h"
#include "assets/art/weather.h"
#include "assets/sound/effects.h"
#include "core/game_options.h"
#include "engine/base/log.h"
#include "engine/graphics/draw.h"
#include "engine/runtime/random.h"
#include "engine/runtime/room.h"
#include "engine/runtime/world.h"
#include "frontend/game_mode.h"
#include "objects/creatures/parEntity.h"
#include "objects/player_find.h"
#include "ui/effects/beams.h"
#include "world/world_camera.h"
#include "world/world_control.h"

TILLWICK_KIND(WeatherControl, {.depth = -9998});
TILLWICK_KIND(objLightning, {.depth = -9998});

namespace {

constexpr double kParticleDepth = -10000;
// A band rests up to half an hour at first, and a quarter to half an hour after each spell.
constexpr double kFirstRestMax = 108000;
constexpr double kRestMin = 54000;
constexpr double kRestMax = 108000;
constexpr double kSpellMin = 7200;
constexpr double kSpellMax = 21600;
// Thickness in room pixels of the snow, dust and smoke bands, not a drawing depth.
constexpr double kBandDepth = 384;
// Rain must have faded in past this level before it throws a bolt. At the default fade speed that
// takes about 1167 frames (0.35 / 0.0003).
constexpr double kLightningStrength = 0.35;
// The weather is heard in full over its rectangle, fading out over this many pixels beyond it.
constexpr double kHearingFade = 192;

// Index into loops_ and loudness_, in the order of the sound list in OnCreate. Types without a
// sound get 4, one past the end of both arrays, so a caller must check the slot against their size
// before using it.
std::size_t SoundSlot(WeatherType type) {
  switch (type) {
    case WeatherType::Rain: return 0;
    case WeatherType::Snow: return 1;
    case WeatherType::Dust: return 2;
    case WeatherType::Smoke: return 3;
    default: return 4;
  }
}

// These keys must match the ones MakeParticleTypes registers. Clear has no particles and gives
// nullptr, which Stream turns into an empty flow.
const char* ParticleKey(WeatherType type) {
  switch (type) {
    case WeatherType::Fog: return "fog";
    case WeatherType::Rain: return "rain";
    case WeatherType::Snow: return "snow";
    case WeatherType::Dust: return "dust";
    case WeatherType::Smoke: return "smoke";
    case WeatherType::CoinRain: return "coin";
    case WeatherType::Clear: break;
  }
  return nullptr;
}

ParticleRange Span(double min, double max, double increase = 0, double wiggle = 0) {
  return {.min = min, .max = max, .increase = increase, .wiggle = wiggle};
}

void OverLife(ParticleType& type, Color a, Color b, Color c) {
  type.colorMode = ParticleType::ColorMode::ThreeOverLife;
  type.colors[0] = a;
  type.colors[1] = b;
  type.colors[2] = c;
}

void Fade(ParticleType& type, double a, double b, double c) {
  type.alphaCount = 3;
  type.alphas[0] = a;
  type.alphas[1] = b;
  type.alphas[2] = c;
}

// The particle types of the six kinds of weather.
void MakeParticleTypes(ParticleStore& store, std::map<std::string, ParticleTypeId>& map) {
  // Files each new type under its key, which is how Stream finds it and how OnCleanUp knows what
  // to destroy.
  auto make = [&](const char* key) -> ParticleType& {
    const ParticleTypeId id = store.CreateType();
    map[key] = id;
    return store.Type(id);
  };
  {
    ParticleType& fog = make("fog");
    fog.shape = ParticleShape::Flare;
    fog.lifeMin = 300, fog.lifeMax = 600;
    fog.speed = Span(0.6, 2.5);
    fog.direction = Span(180, 270);
    fog.orientation = Span(0, 359, 0.5);
    fog.size = Span(3, 4);
    Fade(fog, 0, 0.05, 0);
  }
  // Rain and coins fall alike; coins keep their own colours.
  for (const char* key : {"rain", "coin"}) {
    ParticleType& drop = make(key);
    const bool rain = std::string_view(key) == "rain";
    drop.sprite = rain ? sprRainBig : sprCoin;
    drop.animate = false;
    drop.lifeMin = 60, drop.lifeMax = 95;
    drop.speed = Span(3.83, 7.5);
    // Angles turn counter-clockwise from the east, so 270 is straight down; equal bounds leave no
    // spread.
    drop.direction = Span(270, 270);
    drop.orientation = Span(rain ? 180 : 0, rain ? 180 : 0);
    drop.size = Span(0.8, 1.5, -0.01);
    Fade(drop, 0.75, 0.9, 0);
    if (rain) {
      OverLife(drop, {34, 32, 52}, {63, 63, 116}, {48, 96, 130});
      drop.additive = true;
    }
  }
  {
    ParticleType& snow = make("snow");
    snow.sprite = sprSnowBig;
    snow.animate = false;
    snow.lifeMin = 40, snow.lifeMax = 90;
    snow.speed = Span(0.06, 1);
    snow.direction = Span(225, 305);
    snow.orientation = Span(90, 90, 0.1);
    snow.size = Span(0.2, 0.4);
    Fade(snow, 0.2, 1, 0);
    OverLife(snow, {255, 255, 255}, {203, 219, 252}, {99, 155, 255});
    snow.additive = true;
  }
  {
    ParticleType& dust = make("dust");
    dust.shape = ParticleShape::Flare;
    dust.lifeMin = 60, dust.lifeMax = 90;
    dust.speed = Span(1.56, 2.5);
    // From just below the east to a little above it: 350 to 35 degrees, across 0.
    dust.direction = Span(350, 395);
    dust.orientation = Span(90, 90, 0.45, 0.05);
    dust.size = Span(1, 1.5, 0.01);
    Fade(dust, 0, 0.6, 0);
    OverLife(dust, {102, 57, 49}, {217, 160, 102}, {223, 113, 38});
  }
  {
    ParticleType& smoke = make("smoke");
    smoke.shape = ParticleShape::Flare;
    smoke.lifeMin = 90, smoke.lifeMax = 140;
    smoke.speed = Span(0.2, 0.26);
    smoke.direction = Span(55, 85);
    smoke.orientation = Span(90, 90, 0.45, 0.05);
    smoke.size = Span(1.5, 2, 0.01);
    Fade(smoke, 0, 0.6, 0);
    OverLife(smoke, {27, 33, 41}, {27, 33, 41}, {132, 126, 135});
  }
}

// Whether the weather shows: by the option, and never in the void.
bool WeatherShows() { return GameOptions().weather && !IsVoidZone(); }

// Each axis gives 0 inside the rectangle, so a point within it is at distance 0. For a box from 0
// to 100 both ways, the point (130, 140) is 30 and 40 outside, a distance of 50.
double DistanceToBox(double x, double y, const WeatherRecord& record) {
  const double dx = std::max({record.x1 - x, 0.0, x - record.x2});
  const double dy = std::max({record.y1 - y, 0.0, y - record.y2});
  return std::hypot(dx, dy);
}

}  // namespace

// One row of the table in OnStep. The member pointers name the band's own clock and running flag,
// so that RunBand can serve all four bands with the same code.
struct WeatherControl::Band {
  WeatherType type;
  double WeatherControl::*timer;
  int WeatherControl::*running;
  // The rectangle in room pixels for a room of this size.
  double x1, y1, x2, y2;
  double strengthMin, strengthMax;
};

void WeatherControl::OnCreate() {
  ParticleStore& store = TheWorld().Particles();
  particleSystem = store.CreateSystem(kParticleDepth);
  // Nothing is drawn until the first OnEndStep has checked the option and the zone.
  store.System(particleSystem).automaticDraw = false;
  MakeParticleTypes(store, weatherParticles);
  // The clocks must hold whole numbers: RunBand takes off 1 at a time and starts a spell at
  // exactly 0, so a fraction would slip below 0 and the band would never start.
  snowTimer = static_cast<double>(IRandom(static_cast<std::int64_t>(kFirstRestMax) + 1));
  dustTimer = static_cast<double>(IRandom(static_cast<std::int64_t>(kFirstRestMax) + 1));
  rainTimer = static_cast<double>(IRandom(static_cast<std::int64_t>(kFirstRestMax) + 1));
  smokeTimer = static_cast<double>(IRandom(static_cast<std::int64_t>(kFirstRestMax) + 1));
  // The order is that of SoundSlot. All four loops play silently from the start, and from then on
  // only their gain changes.
  const SoundId sounds[4] = {sndRainfall, sndWeatherSnow, sndWeatherDust, sndWeatherSmoke};
  for (std::size_t i = 0; i < loops_.size(); ++i) loops_[i] = SoundPlay(sounds[i], {.loop = true, .gain = 0});
}

void WeatherControl::OnCleanUp() {
  for (const VoiceId voice : loops_) VoiceStop(voice);
  ParticleStore& store = TheWorld().Particles();
  store.DestroySystem(particleSystem);
  for (const auto& [key, type] : weatherParticles) store.DestroyType(type);
  weatherParticles.clear();
  instances.clear();
}

// The record starts at fade level 0 and grows from there. OnEndStep takes 1 off the timer before
// testing it for 0, so a record ends by itself only if its timer is a whole number of at least 1.
int WeatherControl::Create(WeatherType type, double strength, double timer, double x1, double y1, double x2,
                           double y2, double fadeSpeed) {
  WeatherRecord record{.type = type,
                       .strength = strength,
                       .timer = timer,
                       .x1 = x1,
                       .y1 = y1,
                       .x2 = x2,
                       .y2 = y2,
                       .fadeSpeed = fadeSpeed,
                       .emitter = TheWorld().Particles().CreateEmitter(particleSystem)};
  instances.push_back(record);
  return static_cast<int>(instances.size()) - 1;
}

void WeatherControl::Stop(int index) {
  if (index < 0 || index >= static_cast<int>(instances.size())) return;
  // The emitter goes first, while the record that holds its id still exists.
  TheWorld().Particles().DestroyEmitter(particleSystem, instances[static_cast<std::size_t>(index)].emitter);
  instances.erase(instances.begin() + index);
}

void WeatherControl::StopAll() {
  while (!instances.empty()) Stop(0);
}

void WeatherControl::RunBand(const Band& band) {
  double& clock = this->*band.timer;
  int& running = this->*band.running;
  // The clock stands still during a spell; OnEndStep sets it anew when the record runs out.
  if (running != kNoWeather) return;
  if (clock > 0) --clock;
  if (clock != 0) return;
  const double length = static_cast<double>(
      IRandomRange(static_cast<std::int64_t>(kSpellMin), static_cast<std::int64_t>(kSpellMax)));
  // The place kept here goes stale once an earlier record is removed. It serves only to differ
  // from kNoWeather and must not be used as an index.
  running = Create(band.type, RandomRange(band.strengthMin, band.strengthMax), length, band.x1, band.y1,
                   band.x2, band.y2);
  // The target is compared with a timer that counts down, so a smaller value means a later bolt.
  // With a length of 7200 it lies between 6000 and 6600, 600 to 1200 frames into the spell, though
  // the fade level may still hold the bolt back.
  if (band.type == WeatherType::Rain) lightningTargetTime = length - RandomRange(600, 1200);
}

void WeatherControl::OnStep() {
  if (!GameOptions().weather && !IsVoidZone()) return;
  const World& world = TheWorld();
  const double w = world.RoomWidth();
  const double h = world.RoomHeight();
  const double d = kBandDepth;
  // The bands tile the room without overlapping. In a room 3000 pixels square, snow covers y 0 to
  // 384, smoke y 2616 to 3000, and between them rain covers x 0 to 2616 and dust the rest. The
  // strengths are negative, so values nearer 0 are denser: rain is the thickest, snow the
  // thinnest.
  const Band bands[] = {
      {WeatherType::Snow, &WeatherControl::snowTimer, &WeatherControl::snowInst, 0, 0, w, d, -10, -5},
      {WeatherType::Dust, &WeatherControl::dustTimer, &WeatherControl::dustInst, w - d, d, w, h - d, -6, -4},
      {WeatherType::Rain, &WeatherControl::rainTimer, &WeatherControl::rainInst, 0, d, w - d, h - d, -5, -3},
      {WeatherType::Smoke, &WeatherControl::smokeTimer, &WeatherControl::smokeInst, 0, h - d, w, h, -6, -4},
  };
  for (const Band& band : bands) RunBand(band);
}

// Turns strength and fade into the emitter's count. A positive strength is multiplied by the fade:
// 4 at level 0.5 gives 2 particles a frame. A negative one is divided by it: -4 at 0.5 gives -8,
// one particle every 8 frames or so.
void WeatherControl::Stream(const WeatherRecord& record) {
  ParticleStore& store = TheWorld().Particles();
  store.SetEmitterRegion(particleSystem, record.emitter, record.x1, record.x2, record.y1, record.y2,
                         EmitterShape::Rectangle, EmitterDistribution::Linear);
  const char* key = ParticleKey(record.type);
  int count = 0;
  // A fade level of 0 leaves the count at 0, which also keeps the division below from dividing by
  // zero.
  if (key && record.currentStrength > 0) {
    // A fading negative strength thins out to one particle in very many frames.
    const double rate = record.strength > 0 ? record.strength * record.currentStrength
                                            : record.strength / record.currentStrength;
    // The clamp comes before the conversion because a tiny fade level can push the quotient beyond
    // what an int holds.
    count = static_cast<int>(
        std::lround(std::clamp(rate, static_cast<double>(INT_MIN), static_cast<double>(INT_MAX))));
  }
  const auto type = key ? weatherParticles.find(key) : weatherParticles.end();
  store.EmitterStream(particleSystem, record.emitter,
                      type == weatherParticles.end() ? ParticleTypeId{} : type->second, count);
}

// While the weather is hidden, timers and fades stand still and the loudness stays at the 0 set
// here, so the loops go quiet and the spells resume where they stopped.
void WeatherControl::OnEndStep() {
  const bool shows = WeatherShows();
  TheWorld().Particles().System(particleSystem).automaticDraw = shows;
  loudness_.fill(0);
  if (shows) {
    const parEntity* player = PlayerFind(0);
    // The index moves on only at the end of the body: Stop closes the gap, so after a removal the
    // next record already stands at i.
    for (std::size_t i = 0; i < instances.size();) {
      WeatherRecord& record = instances[i];
      record.timer -= 1;
      if (record.timer == 0) {
        // Copied before Stop, which erases the record that the reference points to.
        const WeatherType type = record.type;
        Stop(static_cast<int>(i));
        auto rest = [&](double& clock, int& running) {
          clock = static_cast<double>(
              IRandomRange(static_cast<std::int64_t>(kRestMin), static_cast<std::int64_t>(kRestMax)));
          running = kNoWeather;
        };
        if (type == WeatherType::Snow) rest(snowTimer, snowInst);
        if (type == WeatherType::Dust) rest(dustTimer, dustInst);
        if (type == WeatherType::Rain) rest(rainTimer, rainInst);
        if (type == WeatherType::Smoke) rest(smokeTimer, smokeInst);
        continue;
      }
      // The target is 1 until the timer is down to 1, so a spell fades in slowly but has no long
      // fade at its end. At the default speed the full level takes about 3334 frames, just under a
      // minute.
      const double target = record.timer > 1 ? 1 : 0;
      record.currentStrength = record.currentStrength < target
                                   ? std::min(target, record.currentStrength + record.fadeSpeed)
                                   : std::max(target, record.currentStrength - record.fadeSpeed);
      if (record.type == WeatherType::Rain && record.timer <= lightningTargetTime &&
          record.currentStrength > kLightningStrength) {
        // The bolt is drawn upward from its strike point, so the lower limit follows the view's
        // bottom edge instead of the band's.
        const double bx = RandomRange(record.x1, record.x2);
        const double by = RandomRange(record.y1, TheCameraRect().bottom + 30);
        ::Create<objLightning>(bx, by, depth);
        // The next bolt is 450 to 900 frames away: one thrown at timer 5000 sets the target
        // between 4100 and 4550.
        lightningTargetTime = record.timer - static_cast<double>(IRandomRange(450, 900));
      }
      Stream(record);
      if (player && SoundSlot(record.type) < loudness_.size()) {
        const double distance = DistanceToBox(player->x.Get(), player->y.Get(), record);
        // Full inside the rectangle, then falling in a straight line. A player 48 pixels outside
        // rain at fade level 0.5 hears it at (1 - 48 / 192) * 0.5 = 0.375.
        const double near = std::max(0.0, 1 - distance / kHearingFade) * record.currentStrength;
        double& loud = loudness_[SoundSlot(record.type)];
        // The loudest record of a kind counts, so overlapping ones do not add up.
        loud = std::max(loud, near);
      }
      ++i;
    }
  }
  UpdateSounds();
}

void WeatherControl::UpdateSounds() {
  for (std::size_t i = 0; i < loops_.size(); ++i) VoiceSetGain(loops_[i], loudness_[i], 10);
}

WeatherControl* TheWeatherControl() {
  if (CurrentRoomName() != "rmGame") return nullptr;
  return dynamic_cast<WeatherControl*>(TheWorld().Nth(KindOf<WeatherControl>(), 0));
}

int WeatherInstanceCreate(WeatherType type, double strength, double timer, double x1, double y1, double x2,
                          double y2, double fadeSpeed) {
  WeatherControl* control = TheWeatherControl();
  if (!control) return -1;
  const int kind = static_cast<int>(type);
  // The type may be any integer cast to the enum. The test relies on Clear and CoinRain being the
  // lowest and highest values, so a new type outside them would be refused until the bounds
  // change.
  if (kind < static_cast<int>(WeatherType::Clear) || kind > static_cast<int>(WeatherType::CoinRain)) {
    LogWarning("There is no weather of type {}", kind);
    return -1;
  }
  return control->Create(type, strength, timer, x1, y1, x2, y2, fadeSpeed);
}

void WeatherInstanceStop(int index) {
  if (WeatherControl* control = TheWeatherControl()) control->Stop(index);
}

void WeatherInstanceStopAll() {
  if (WeatherControl* control = TheWeatherControl()) control->StopAll();
}

void objLightning::OnCreate() {
  // Fixed for the bolt's life, so its upper end stays put while the jagged line between changes
  // each frame.
  xoff = RandomRange(-10, 10);
  boltLife = RandomRange(20, 40);
  const parEntity* player = PlayerFind(0);
  // Without a local player yet (a partner still joining) the bolt strikes unseen and unheard.
  const double nearness =
      player ? LightningNearness(PointDistance(x.Get(), y.Get(), player->x.Get(), player->y.Get())) : 0;
  if (WorldControl* control = TheWorldControl()) {
    // UpdateCamera takes 0.025 off this each frame, so a full flash lasts 40 frames. Beyond 1000
    // pixels nearness is negative: OnGui then draws no flash, and the thunder below is skipped.
    control->overlayAlpha = nearness;
    control->overlayColor = 0xFFFFFF;
  }
  // Nearer thunder is both louder and higher: at 250 pixels nearness is 0.75, giving gain 0.75 and
  // pitch 1.8.
  if (nearness > 0) SoundPlay(sndThunder, {.gain = nearness, .pitch = 0.3 + 2 * nearness});
}

void objLightning::OnDraw() {
  // The life is counted in drawn frames, here and not in a step.
  if (boltLife <= 0) {
    DestroyInstance(*this);
    return;
  }
  boltLife -= 1;
  // A new jagged bolt every frame, from the strike up past the top of the view: the weather's bolt is
  // drawn thicker than any other, and in yellow.
  const Color savedColor = GetColor();
  DrawLightning(*this, x, y, x + xoff, TheCameraRect().top - 10, false, colors::kYellow);
  SetColor(savedColor);
}
