/*
 * Sounds are kept in a table and each playing copy is a voice whose position, gain and end are
 * counted here in AudioFrame calls, so the game sees the same voices with or without a device.
 * SoundPlay makes room, adds a voice and gives it an OpenAL source; AudioFrame then moves it on,
 * passes gain and pitch to the device and retires it at its end, by way of the draining list if it
 * has a source. Effects are decoded once into a buffer their voices share, while each music voice
 * streams its file through a small ring of buffers. All of it lives in one State without a lock,
 * so calls must not overlap between threads.
 */
#include "engine/audio/audio.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <sndfile.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <optional>
#include <sstream>
#include <vector>

#include "engine/base/log.h"
#include "engine/base/math.h"
#include "engine/io/files.h"

namespace fs = std::filesystem;

namespace {

// A pitch above zero keeps every unpaused voice moving; at zero its position would stand still and
// it would hold its place in the voice limit for good.
constexpr double kMinPitch = 1.0 / 64;
constexpr double kMaxPitch = 16;
constexpr int kStreamBuffers = 4;
// Each streamed piece holds this share of a second, so four of them cover half a second of music.
constexpr int kStreamPiecesPerSecond = 8;
// A voice that has run its length keeps its place on the device this long at most, so that the last
// samples still queued are heard rather than cut off with a click.
constexpr int kDrainFrames = 30;

// A gain on its way from one value to another over a number of frames.
struct Fade {
  // The fade is over once done reaches frames, so the defaults stand for a steady gain of 1.
  double from = 1;
  double to = 1;
  int frames = 0;
  int done = 0;

  // Testing done against frames first also avoids dividing by zero for a fade of no length. From 1
  // to 0 over 4 frames, one step gives 0.75.
  double Value() const { return done >= frames ? to : Lerp(from, to, static_cast<double>(done) / frames); }
  void Start(double target, int length) {
    // The present value is read before the other fields change, so a fade begun in the middle of
    // another goes on from the gain now heard instead of jumping.
    from = Value();
    to = std::max(0.0, target);
    frames = std::max(0, length);
    done = 0;
  }
  void Step() {
    if (done < frames) ++done;
  }
};

struct Sound {
  std::string name;
  fs::path file;
  SoundKind kind = SoundKind::Sound;
  int sampleRate = 0;
  int channels = 0;
  std::int64_t frames = 0;
  // A looping voice plays on from the start to loopEnd, then returns to loopStart, so a track may have an
  // opening that is heard once. Sample frames; by default the whole sound.
  std::int64_t loopStart = 0;
  std::int64_t loopEnd = 0;
  Fade gain;
  double pitch = 1;
  ALuint buffer = 0;  // an effect's decoded samples, made the first time it plays on a device
  bool decodeFailed = false;
};

// A voice names its sound by id, since the table may move when it grows. SoundRemove stops a
// sound's voices before emptying its slot, which is why the code below uses FindSound for a listed
// voice without a null check.
struct Voice {
  VoiceId id;
  SoundId sound;
  int priority = 0;
  bool loop = false;
  bool paused = false;
  std::int64_t startFrame = 0;  // the AudioFrame count when it started
  double position = 0;          // in sample frames of the sound
  Fade gain;
  double pitch = 1;
  // The device's side; all zero without a device.
  ALuint source = 0;
  SNDFILE* stream = nullptr;
  // Where the stream will read next, in sample frames.
  std::int64_t streamAt = 0;
  std::array<ALuint, kStreamBuffers> pieces{};
  bool streamEnded = false;
  int drainFrames = 0;
};

struct State {
  ALCdevice* device = nullptr;
  ALCcontext* context = nullptr;
  std::vector<std::optional<Sound>> sounds;
  std::vector<Voice> voices;    // in the order they started
  std::vector<Voice> draining;  // ended voices whose last samples the device is still playing
  bool warnedNoDevice = false;
  // A recording device mixes only when asked, a frame's worth at a time, into this file.
  SNDFILE* recording = nullptr;
  LPALCRENDERSAMPLESSOFT renderSamples = nullptr;
  // Raised before each use, so ids are not reused until AudioClose sets the count back.
  std::int64_t lastVoice = 0;
  std::int64_t frame = 0;  // AudioFrame calls so far
  // Indexed by the AudioGroup value, so each group needs its own slot here.
  std::array<Fade, 2> groups;
  int voiceLimit = kDefaultVoiceLimit;
};

// The state is made at the first call. Its device handles are plain pointers that destruction does
// not close; AudioClose has to do that.
State& The() {
  static State state;
  return state;
}

// NaN is caught first because it compares with neither bound. A pitch of 40 becomes 16, and one of
// 0 becomes 1/64.
double ClampPitch(double pitch) { return std::isnan(pitch) ? 1 : std::clamp(pitch, kMinPitch, kMaxPitch); }
double ClampGain(double gain) { return std::isnan(gain) ? 0 : std::max(0.0, gain); }

// Gives null for an id out of range or an emptied slot. The pointer goes stale when Register grows
// the table, so it should not be kept across adding a sound.
Sound* FindSound(SoundId id) {
  State& state = The();
  if (id.index < 0 || id.index >= static_cast<int>(state.sounds.size())) return nullptr;
  auto& slot = state.sounds[static_cast<std::size_t>(id.index)];
  return slot ? &*slot : nullptr;
}

// Searches only the counted voices, so one that is draining no longer answers to its id even while
// its tail is heard. The pointer is good until a voice is added or stopped.
Voice* FindVoice(VoiceId id) {
  for (Voice& voice : The().voices) {
    if (voice.id == id) return &voice;
  }
  return nullptr;
}

AudioGroup GroupOf(const Sound& sound) {
  return sound.kind == SoundKind::Music ? AudioGroup::Music : AudioGroup::Effects;
}

double EffectiveGain(const Voice& voice, const Sound& sound) {
  return voice.gain.Value() * sound.gain.Value() * The().groups[static_cast<int>(GroupOf(sound))].Value();
}

double EffectivePitch(const Voice& voice, const Sound& sound) {
  // The product is clamped again because two pitches within range can leave it together: 8 times 4
  // is 32 and becomes 16.
  return ClampPitch(voice.pitch * sound.pitch);
}

ALenum FormatOf(int channels) { return channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16; }

// Fills `piece` with the next stretch of the stream; a looping voice starts over at the end. Returns
// false when there was nothing left to put in it.
bool FillPiece(Voice& voice, const Sound& sound, ALuint piece) {
  // At 44100 samples a second a piece holds 44100 / 8 = 5512 frames. The lower bound of one keeps
  // a very low rate from asking for an empty piece.
  const sf_count_t wanted = std::max(1, sound.sampleRate / kStreamPiecesPerSecond);
  std::vector<short> samples(static_cast<std::size_t>(wanted * sound.channels));
  sf_count_t got = 0;
  const auto restart = [&] {
    if (!voice.loop || sound.frames <= 0 || sf_seek(voice.stream, sound.loopStart, SEEK_SET) < 0)
      return false;
    voice.streamAt = sound.loopStart;
    return true;
  };
  // The piece is filled across the loop's seam, so no gap is heard there. With 5512 frames wanted
  // and loopEnd 1000 away, it reads 1000, seeks to loopStart and takes the other 4512 from there,
  // going round again if the loop is shorter than that.
  while (got < wanted && !voice.streamEnded) {
    sf_count_t limit = wanted - got;
    if (voice.loop) limit = std::min<sf_count_t>(limit, sound.loopEnd - voice.streamAt);
    if (limit <= 0) {
      if (!restart()) voice.streamEnded = true;
      continue;
    }
    const sf_count_t read = sf_readf_short(voice.stream, samples.data() + got * sound.channels, limit);
    got += std::max<sf_count_t>(read, 0);
    voice.streamAt += std::max<sf_count_t>(read, 0);
    // A read that yields nothing means the file gave out before the expected end; a looping voice
    // goes back to loopStart, another is finished.
    if (read <= 0 && !restart()) voice.streamEnded = true;
  }
  // An empty piece must stay out of the queue, so the caller is told; a partly filled last piece
  // is uploaded with just the frames it got.
  if (got == 0) return false;
  alBufferData(piece, FormatOf(sound.channels), samples.data(),
               static_cast<ALsizei>(got * sound.channels * static_cast<sf_count_t>(sizeof(short))),
               sound.sampleRate);
  return true;
}

// Throws away what is queued and starts the stream again at the voice's position.
void RestartStream(Voice& voice, const Sound& sound) {
  // OpenAL refuses to change the buffer of a source that is playing or paused, so the stop comes
  // first; setting buffer 0 then empties the whole queue.
  alSourceStop(voice.source);
  alSourcei(voice.source, AL_BUFFER, 0);
  voice.streamEnded = false;
  voice.streamAt = static_cast<std::int64_t>(voice.position);
  sf_seek(voice.stream, voice.streamAt, SEEK_SET);
  int queued = 0;
  for (ALuint piece : voice.pieces) {
    // A short track may fill fewer than four pieces; the rest stay unqueued.
    if (!FillPiece(voice, sound, piece)) break;
    alSourceQueueBuffers(voice.source, 1, &piece);
    ++queued;
  }
  // A paused voice gets its queue filled but stays silent until VoiceResume starts it.
  if (queued > 0 && !voice.paused) alSourcePlay(voice.source);
}

void RefillStream(Voice& voice, const Sound& sound) {
  ALint processed = 0;
  alGetSourcei(voice.source, AL_BUFFERS_PROCESSED, &processed);
  // Pieces the device has finished come back oldest first and are refilled. One that gets nothing
  // is left out, so the queue of an ended stream shrinks until the source stops by itself.
  while (processed-- > 0) {
    ALuint piece = 0;
    alSourceUnqueueBuffers(voice.source, 1, &piece);
    if (FillPiece(voice, sound, piece)) alSourceQueueBuffers(voice.source, 1, &piece);
  }
  // A slow frame may let the queue run dry; the device stops then and has to be started again.
  ALint stateNow = 0;
  ALint queued = 0;
  alGetSourcei(voice.source, AL_SOURCE_STATE, &stateNow);
  alGetSourcei(voice.source, AL_BUFFERS_QUEUED, &queued);
  if (stateNow == AL_STOPPED && queued > 0 && !voice.paused) alSourcePlay(voice.source);
}

bool DecodeWhole(Sound& sound) {
  if (sound.buffer) return true;
  // A failure is remembered, so a broken file is opened and warned about once, not at every play.
  if (sound.decodeFailed) return false;
  SF_INFO info{};
  SNDFILE* file = sf_open(sound.file.c_str(), SFM_READ, &info);
  if (!file) {
    sound.decodeFailed = true;
    LogWarning("sound {}: {}", sound.name, sf_strerror(nullptr));
    return false;
  }
  std::vector<short> samples(static_cast<std::size_t>(info.frames * info.channels));
  const sf_count_t read = sf_readf_short(file, samples.data(), info.frames);
  sf_close(file);
  alGenBuffers(1, &sound.buffer);
  if (alGetError() != AL_NO_ERROR) {
    sound.buffer = 0;
    sound.decodeFailed = true;
    return false;
  }
  alBufferData(sound.buffer, FormatOf(info.channels), samples.data(),
               static_cast<ALsizei>(std::max<sf_count_t>(read, 0) * info.channels *
                                    static_cast<sf_count_t>(sizeof(short))),
               info.samplerate);
  return true;
}

// Gives the voice its place on the device. Failing that it stays silent but is tracked all the same.
void StartOnDevice(Voice& voice, Sound& sound) {
  if (!The().device) return;
  // Reading the error clears any left by earlier calls, so the check below speaks for alGenSources
  // alone.
  alGetError();
  alGenSources(1, &voice.source);
  if (alGetError() != AL_NO_ERROR) {
    // With source 0 the device calls elsewhere are skipped, while AudioFrame still counts the
    // voice to its end.
    voice.source = 0;
    return;
  }
  // Flat sound: no distance, no direction.
  alSourcei(voice.source, AL_SOURCE_RELATIVE, AL_TRUE);
  alSource3f(voice.source, AL_POSITION, 0, 0, 0);
  alSourcef(voice.source, AL_ROLLOFF_FACTOR, 0);
  alSourcef(voice.source, AL_GAIN, static_cast<ALfloat>(EffectiveGain(voice, sound)));
  alSourcef(voice.source, AL_PITCH, static_cast<ALfloat>(EffectivePitch(voice, sound)));
  if (sound.kind == SoundKind::Music) {
    SF_INFO info{};
    // Each music voice opens the file for itself, so two voices of one track can read at different
    // places.
    voice.stream = sf_open(sound.file.c_str(), SFM_READ, &info);
    if (!voice.stream) return;
    alGenBuffers(kStreamBuffers, voice.pieces.data());
    RestartStream(voice, sound);
    return;
  }
  if (!DecodeWhole(sound)) return;
  alSourcei(voice.source, AL_BUFFER, static_cast<ALint>(sound.buffer));
  alSourcei(voice.source, AL_LOOPING, voice.loop ? AL_TRUE : AL_FALSE);
  // The offset is set after the buffer because it counts within the buffer attached to the source.
  if (voice.position > 0) alSourcei(voice.source, AL_SAMPLE_OFFSET, static_cast<ALint>(voice.position));
  if (!voice.paused) alSourcePlay(voice.source);
}

void ReleaseFromDevice(Voice& voice) {
  // The source lets go of its buffers before the pieces are deleted, since OpenAL will not delete
  // a buffer a source still uses. Clearing both handles makes a second call do nothing.
  if (voice.source) {
    alSourceStop(voice.source);
    alSourcei(voice.source, AL_BUFFER, 0);
    alDeleteSources(1, &voice.source);
    voice.source = 0;
  }
  if (voice.stream) {
    alDeleteBuffers(kStreamBuffers, voice.pieces.data());
    sf_close(voice.stream);
    voice.stream = nullptr;
  }
}

// Stopping cuts the sound at once, including the tail of a voice that has already run its length.
template <class Test>
void StopVoices(Test test) {
  // The test runs twice for each voice, first to release and then to erase, so it must give the
  // same answer after the release and have no effects of its own. Erasing makes pointers into the
  // lists stale.
  for (auto* voices : {&The().voices, &The().draining}) {
    for (Voice& voice : *voices) {
      if (test(voice)) ReleaseFromDevice(voice);
    }
    std::erase_if(*voices, [&](Voice& voice) { return test(voice); });
  }
}

void ReleaseSound(Sound& sound) {
  // The sound's voices must be stopped beforehand, or the buffer would still be in use and could
  // not be deleted.
  if (sound.buffer && The().device) alDeleteBuffers(1, &sound.buffer);
  sound.buffer = 0;
}

// Reads what the file says about itself; the samples wait until a device needs them.
std::optional<Sound> Describe(std::string name, fs::path file, SoundKind kind) {
  SF_INFO info{};
  SNDFILE* handle = sf_open(file.c_str(), SFM_READ, &info);
  if (!handle) {
    LogWarning("sound {} ({}) cannot be read: {}", name, file.string(), sf_strerror(nullptr));
    return std::nullopt;
  }
  sf_close(handle);
  // FormatOf knows only one and two channels, and the sample rate is later a divisor, so other
  // files are turned away here.
  if (info.channels < 1 || info.channels > 2 || info.samplerate <= 0) {
    LogWarning("sound {} ({}) has {} channels; only mono and stereo play", name, file.string(),
               info.channels);
    return std::nullopt;
  }
  Sound sound;
  sound.name = std::move(name);
  sound.file = std::move(file);
  sound.kind = kind;
  sound.sampleRate = info.samplerate;
  sound.channels = info.channels;
  sound.frames = info.frames;
  sound.loopEnd = info.frames;
  return sound;
}

SoundId Register(std::optional<int> wantedIndex, Sound sound) {
  State& state = The();
  // A wanted index past the end leaves empty slots between: index 10 in a table of 4 makes 11
  // slots, with 4 to 9 empty. Without one the sound goes at the end, so the slot of a removed
  // sound is not handed out again here.
  const std::size_t index = wantedIndex ? static_cast<std::size_t>(*wantedIndex) : state.sounds.size();
  if (index >= state.sounds.size()) state.sounds.resize(index + 1);
  // The old holder goes through SoundRemove so that its voices stop and its buffer is freed before
  // the slot is overwritten.
  if (state.sounds[index]) SoundRemove(SoundId{static_cast<int>(index)});
  state.sounds[index] = std::move(sound);
  return SoundId{static_cast<int>(index)};
}

// An index path stays below the index's folder, as the baker writes it.
bool PlainRelative(const fs::path& path) {
  if (path.empty() || path.is_absolute()) return false;
  // Only a whole part counts: "a/../b" is refused, while "a..b" passes.
  return std::none_of(path.begin(), path.end(), [](const fs::path& part) { return part == ".."; });
}

}  // namespace

bool AudioOpen() {
  State& state = The();
  if (state.device) return true;
  state.device = alcOpenDevice(nullptr);
  if (state.device) {
    state.context = alcCreateContext(state.device, nullptr);
    // A failed context also closes the device, so a device that stays set has a current context
    // behind it. The functions above test only the device and rely on this.
    if (!state.context || !alcMakeContextCurrent(state.context)) {
      if (state.context) alcDestroyContext(state.context);
      alcCloseDevice(state.device);
      state.context = nullptr;
      state.device = nullptr;
    }
  }
  if (!state.device) {
    if (!state.warnedNoDevice) LogWarning("no sound device could be opened; the game goes on without sound");
    state.warnedNoDevice = true;
    return false;
  }
  return true;
}

void AudioClose() {
  State& state = The();
  // Order matters: voices let go of buffers, buffers go while the context is still current, then
  // the context and last the device.
  AudioStopAll();
  for (Voice& voice : state.draining) ReleaseFromDevice(voice);
  for (auto& sound : state.sounds) {
    if (sound) ReleaseSound(*sound);
  }
  if (state.context) {
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(state.context);
  }
  if (state.device) alcCloseDevice(state.device);
  if (state.recording) sf_close(state.recording);
  const bool warned = state.warnedNoDevice;
  // This empties the sound table too, so sounds must be loaded again after reopening. Only the
  // warned flag is carried over, to keep the missing device from being reported twice.
  state = State{};
  state.warnedNoDevice = warned;
}

bool AudioOpenRecording(const fs::path& wavFile, std::string& error) {
  State& state = The();
  if (state.device) {
    error = "a sound device is open already";
    return false;
  }
  if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) {
    error = "the sound library cannot mix into a file here";
    return false;
  }
  // These two belong to an extension, so they are looked up by name at run time and may come back
  // null.
  const auto openLoopback =
      reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
  state.renderSamples =
      reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
  SF_INFO info{};
  info.samplerate = kRecordingSampleRate;
  info.channels = 2;
  info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
  // The file is opened before the device, so a path that cannot be written is reported with no
  // device to undo.
  state.recording = sf_open(wavFile.c_str(), SFM_WRITE, &info);
  if (!state.recording) {
    error = "cannot write " + wavFile.string() + ": " + sf_strerror(nullptr);
    return false;
  }
  state.device = openLoopback ? openLoopback(nullptr) : nullptr;
  const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                               ALC_STEREO_SOFT,
                               ALC_FORMAT_TYPE_SOFT,
                               ALC_FLOAT_SOFT,
                               ALC_FREQUENCY,
                               kRecordingSampleRate,
                               0};
  if (state.device && state.renderSamples) state.context = alcCreateContext(state.device, attributes);
  // Without the loopback device, the render function or a usable context, all end up here and
  // share one cleanup. Clearing the three fields leaves the state ready for a later AudioOpen.
  if (!state.context || !alcMakeContextCurrent(state.context)) {
    if (state.context) alcDestroyContext(state.context);
    if (state.device) alcCloseDevice(state.device);
    sf_close(state.recording);
    state.context = nullptr;
    state.device = nullptr;
    state.recording = nullptr;
    error = "the sound library cannot mix into a file here";
    return false;
  }
  return true;
}

bool AudioHasDevice() { return The().device != nullptr; }

void AudioFrame() {
  State& state = The();
  ++state.frame;
  // The file hears what the voices were told up to now, before they move on by this frame.
  if (state.recording) {
    constexpr int kFrames = kRecordingSampleRate / kAudioFramesPerSecond;
    // Two floats a frame, matching the stereo float format the loopback context was made with.
    std::array<float, static_cast<std::size_t>(kFrames) * 2> mix{};
    state.renderSamples(state.device, mix.data(), kFrames);
    sf_writef_float(state.recording, mix.data(), kFrames);
  }
  for (Fade& group : state.groups) group.Step();
  for (auto& sound : state.sounds) {
    if (sound) sound->gain.Step();
  }
  // The device is told nothing new about draining voices; they only wait to fall silent.
  std::erase_if(state.draining, [](Voice& voice) {
    // Starting from AL_STOPPED means a query that sets nothing counts as silence, and the voice is
    // let go.
    ALint stateNow = AL_STOPPED;
    alGetSourcei(voice.source, AL_SOURCE_STATE, &stateNow);
    if (voice.stream && stateNow == AL_PLAYING) RefillStream(voice, *FindSound(voice.sound));
    // A voice still sounding is kept for 29 frames and released on the 30th.
    if (stateNow == AL_PLAYING && ++voice.drainFrames < kDrainFrames) return false;
    ReleaseFromDevice(voice);
    return true;
  });
  std::vector<VoiceId> ended;
  for (Voice& voice : state.voices) {
    Sound& sound = *FindSound(voice.sound);
    if (!voice.paused) {
      // A paused voice skips this block, so its own fade and position wait with it; the fades of
      // its sound and group have already moved on above.
      voice.gain.Step();
      voice.position += sound.sampleRate * EffectivePitch(voice, sound) / kAudioFramesPerSecond;
      const double end = voice.loop ? static_cast<double>(sound.loopEnd) : static_cast<double>(sound.frames);
      if (voice.position >= end) {
        if (voice.loop && sound.loopEnd > sound.loopStart) {
          const double start = static_cast<double>(sound.loopStart);
          // The overshoot is carried into the next round. With a loop from 1000 to 5000, position
          // 5300 becomes 1000 + 4300 mod 4000 = 1300.
          voice.position = start + std::fmod(voice.position - start, end - start);
        } else {
          // Ended voices are only noted here, since erasing one would upset the walk over the
          // list. A looping voice whose loop is empty ends this way as well.
          ended.push_back(voice.id);
          continue;
        }
      }
    }
    if (voice.source) {
      alSourcef(voice.source, AL_GAIN, static_cast<ALfloat>(EffectiveGain(voice, sound)));
      alSourcef(voice.source, AL_PITCH, static_cast<ALfloat>(EffectivePitch(voice, sound)));
      if (voice.stream) RefillStream(voice, sound);
    }
  }
  for (VoiceId id : ended) {
    const auto voice =
        std::find_if(state.voices.begin(), state.voices.end(), [&](const Voice& v) { return v.id == id; });
    // The voice's handles are plain values, so the draining copy takes over the source and erasing
    // the original releases nothing. One without a source has no tail to wait for.
    if (voice->source) state.draining.push_back(std::move(*voice));
    state.voices.erase(voice);
  }
}

// Only an index that cannot be opened is a failure. A bad line is warned about and skipped, and
// the result counts the lines taken, a repeated id once for each of its lines.
IoResult<int> SoundLoadIndex(const fs::path& indexFile) {
  std::ifstream stream(indexFile);
  if (!stream) return IoResult<int>::Fail(Format("the sound index {} cannot be read", indexFile.string()));
  const fs::path folder = indexFile.parent_path();
  int count = 0;
  int lineNumber = 0;
  std::vector<long long> seen;
  std::string line;
  while (std::getline(stream, line)) {
    ++lineNumber;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.find_first_not_of(" \t") == std::string::npos || line[line.find_first_not_of(" \t")] == '#') {
      continue;
    }
    std::istringstream fields(line);
    long long id = -1;
    std::string name;
    std::string kind;
    std::string path;
    // A line that is too short leaves the later strings empty, and the check below turns it down.
    fields >> id >> name >> kind >> path;
    // An optional loop of the track: its start and end in sample frames.
    long long loopStart = -1;
    long long loopEnd = -1;
    // The value -2 marks a loop given without a readable end, as opposed to -1 for no loop at all.
    // A line ending in 1000 alone thus gets a warning and loops whole.
    if (fields >> loopStart && !(fields >> loopEnd)) loopEnd = -2;
    const bool kindKnown = kind == "sound" || kind == "music";
    // The upper limit on the id also bounds the table, which Register grows to reach whatever
    // index it is given.
    if (id < 0 || id > 1'000'000 || name.empty() || !kindKnown || !PlainRelative(path)) {
      LogWarning("{}:{}: not a sound line (id name sound|music path [loop-start loop-end]): {}",
                 indexFile.string(), lineNumber, line);
      continue;
    }
    auto sound = Describe(name, folder / path, kind == "music" ? SoundKind::Music : SoundKind::Sound);
    if (!sound) continue;
    if (loopStart >= 0 || loopEnd != -1) {
      if (loopStart < 0 || loopEnd <= loopStart || loopEnd > sound->frames) {
        LogWarning("{}:{}: the loop of {} lies outside the sound; it loops whole", indexFile.string(),
                   lineNumber, name);
      } else {
        sound->loopStart = loopStart;
        sound->loopEnd = loopEnd;
      }
    }
    // Only repeats within this index are reported; an id already taken by an earlier load is
    // replaced without a word.
    if (std::find(seen.begin(), seen.end(), id) != seen.end()) {
      LogWarning("{}:{}: sound {} is listed twice; the later line counts", indexFile.string(), lineNumber,
                 id);
    }
    Register(static_cast<int>(id), std::move(*sound));
    seen.push_back(id);
    ++count;
  }
  return count;
}

SoundId SoundAdd(std::string_view path, SoundKind kind) {
  auto file = FindFile(path);
  if (!file) {
    LogWarning("sound {}: {}", path, file.error);
    return {};
  }
  auto sound = Describe(std::string(path), *file, kind);
  if (!sound) return {};
  // The sound keeps the path as given for its name, so SoundFind needs that same path.
  return Register(std::nullopt, std::move(*sound));
}

SoundId SoundAddFile(const std::filesystem::path& file, SoundKind kind) {
  std::error_code error;
  // A missing file gives an empty id without a warning, and the error code keeps the check from
  // throwing.
  if (!std::filesystem::is_regular_file(file, error)) return {};
  auto sound = Describe(file.filename().string(), file, kind);
  if (!sound) return {};
  return Register(std::nullopt, std::move(*sound));
}

bool SoundRemove(SoundId id) {
  Sound* sound = FindSound(id);
  if (!sound) return false;
  // Stopping comes first because the sound's voices use its buffer and look it up by id on each
  // AudioFrame. The slot is emptied rather than erased, so other ids keep their meaning.
  SoundStop(id);
  ReleaseSound(*sound);
  The().sounds[static_cast<std::size_t>(id.index)].reset();
  return true;
}

SoundId SoundFind(std::string_view name) {
  const auto& sounds = The().sounds;
  for (std::size_t i = 0; i < sounds.size(); ++i) {
    // If several sounds share a name, the lowest index wins.
    if (sounds[i] && sounds[i]->name == name) return SoundId{static_cast<int>(i)};
  }
  return {};
}

bool SoundExists(SoundId sound) { return FindSound(sound) != nullptr; }

std::string SoundName(SoundId id) {
  const Sound* sound = FindSound(id);
  return sound ? sound->name : std::string();
}

double SoundLength(SoundId id) {
  const Sound* sound = FindSound(id);
  // The length is in seconds at pitch 1; at pitch 2 the sound is over in half that.
  return sound ? static_cast<double>(sound->frames) / sound->sampleRate : 0;
}

void SoundSetGain(SoundId id, double gain, int frames) {
  // Voices already playing follow as well, since AudioFrame works out their gain anew each time.
  if (Sound* sound = FindSound(id)) sound->gain.Start(ClampGain(gain), frames);
}

double SoundGain(SoundId id) {
  const Sound* sound = FindSound(id);
  return sound ? sound->gain.Value() : 0;
}

void SoundSetPitch(SoundId id, double pitch) {
  if (Sound* sound = FindSound(id)) sound->pitch = ClampPitch(pitch);
}

double SoundPitch(SoundId id) {
  const Sound* sound = FindSound(id);
  return sound ? sound->pitch : 1;
}

VoiceId SoundPlay(SoundId id, const PlayOptions& options) {
  State& state = The();
  Sound* sound = FindSound(id);
  if (!sound) return {};
  // Copies of one sound started together would only add up in phase into one clipping copy of
  // itself, as when a swing hits a crowd: they share the voice that started first.
  if (sound->kind == SoundKind::Sound) {
    std::vector<Voice*> same;
    for (Voice& voice : state.voices) {
      if (voice.sound == id) same.push_back(&voice);
    }
    // The newest copy is last, so it alone needs checking. Both callers then hold one id: the
    // later options are ignored, and stopping it stops the sound for both.
    if (!same.empty() && same.back()->startFrame == state.frame) return same.back()->id;
    if (static_cast<int>(same.size()) >= kVoicesPerSound) {
      // The earliest of equals is picked, so with priorities 1, 0, 0 the second voice gives way. A
      // newcomer of equal priority takes its place; one of lower priority is refused with an empty
      // id.
      const auto victim = std::min_element(
          same.begin(), same.end(), [](const Voice* a, const Voice* b) { return a->priority < b->priority; });
      if ((*victim)->priority > options.priority) return {};
      // This erases from the list, so the pointers in same must not be used afterwards.
      VoiceStop((*victim)->id);
    }
  }
  if (static_cast<int>(state.voices.size()) >= state.voiceLimit) {
    if (state.voices.empty()) return {};
    // The voices are in starting order, so the first of the lowest priority is the oldest.
    const auto victim =
        std::min_element(state.voices.begin(), state.voices.end(),
                         [](const Voice& a, const Voice& b) { return a.priority < b.priority; });
    if (victim->priority > options.priority) return {};
    VoiceStop(victim->id);
  }
  Voice voice;
  voice.id = VoiceId{++state.lastVoice};
  voice.sound = id;
  voice.priority = options.priority;
  voice.loop = options.loop;
  voice.startFrame = state.frame;
  voice.gain.Start(ClampGain(options.gain), 0);
  voice.pitch = ClampPitch(options.pitch);
  const double offset = std::isnan(options.offset) ? 0 : options.offset * sound->sampleRate;
  // An offset before the start begins at 0, and one past the end is set to the end.
  voice.position = std::clamp(offset, 0.0, static_cast<double>(sound->frames));
  // The voice is listed before it gets its source, so the device handles are written into the copy
  // that AudioFrame will find, not into this local one.
  state.voices.push_back(voice);
  StartOnDevice(state.voices.back(), *sound);
  return voice.id;
}

// A paused voice still counts as playing, while one that is only draining does not.
bool SoundPlaying(SoundId sound) {
  return std::any_of(The().voices.begin(), The().voices.end(),
                     [&](const Voice& v) { return v.sound == sound; });
}

bool SoundPaused(SoundId sound) {
  return std::any_of(The().voices.begin(), The().voices.end(),
                     [&](const Voice& v) { return v.sound == sound && v.paused; });
}

void SoundStop(SoundId sound) {
  StopVoices([&](const Voice& voice) { return voice.sound == sound; });
}

void SoundPause(SoundId sound) {
  for (Voice& voice : The().voices) {
    if (voice.sound == sound) VoicePause(voice.id);
  }
}

void SoundResume(SoundId sound) {
  for (Voice& voice : The().voices) {
    if (voice.sound == sound) VoiceResume(voice.id);
  }
}

void AudioStopAll() {
  StopVoices([](const Voice&) { return true; });
}

bool VoicePlaying(VoiceId voice) { return FindVoice(voice) != nullptr; }

bool VoicePaused(VoiceId id) {
  const Voice* voice = FindVoice(id);
  return voice && voice->paused;
}

void VoiceStop(VoiceId id) {
  StopVoices([&](const Voice& voice) { return voice.id == id; });
}

void VoicePause(VoiceId id) {
  Voice* voice = FindVoice(id);
  if (!voice || voice->paused) return;
  voice->paused = true;
  if (voice->source) alSourcePause(voice->source);
}

void VoiceResume(VoiceId id) {
  Voice* voice = FindVoice(id);
  // The test matters on the device: alSourcePlay on a source that is already playing would start
  // it over, while on a paused one it goes on from where it stood.
  if (!voice || !voice->paused) return;
  voice->paused = false;
  if (voice->source) alSourcePlay(voice->source);
}

void VoiceSetGain(VoiceId id, double gain, int frames) {
  if (Voice* voice = FindVoice(id)) voice->gain.Start(ClampGain(gain), frames);
}

double VoiceGain(VoiceId id) {
  const Voice* voice = FindVoice(id);
  return voice ? voice->gain.Value() : 0;
}

void VoiceSetPitch(VoiceId id, double pitch) {
  if (Voice* voice = FindVoice(id)) voice->pitch = ClampPitch(pitch);
}

double VoicePitch(VoiceId id) {
  const Voice* voice = FindVoice(id);
  return voice ? voice->pitch : 1;
}

void VoiceSetPosition(VoiceId id, double seconds) {
  Voice* voice = FindVoice(id);
  if (!voice) return;
  const Sound& sound = *FindSound(voice->sound);
  const double length = static_cast<double>(sound.frames);
  double position = std::isnan(seconds) ? 0 : seconds * sound.sampleRate;
  // A looping voice wraps round the whole length: in a sound of 10 seconds, 12 becomes 2 and -1
  // becomes 9. Any other voice is held between the start and the end.
  if (voice->loop && length > 0) {
    position = std::fmod(position, length);
    if (position < 0) position += length;
  }
  voice->position = std::clamp(position, 0.0, length);
  if (!voice->source) return;
  if (voice->stream) {
    // The queued pieces hold music from the old place, so they are thrown away and filled afresh.
    RestartStream(*voice, sound);
  } else if (voice->position < length) {
    alSourcei(voice->source, AL_SAMPLE_OFFSET, static_cast<ALint>(voice->position));
  }
}

double VoicePosition(VoiceId id) {
  const Voice* voice = FindVoice(id);
  if (!voice) return 0;
  // This is the counted position in seconds, not one asked of the device, so it works for silent
  // voices too.
  return voice->position / FindSound(voice->sound)->sampleRate;
}

void AudioGroupSetGain(AudioGroup group, double gain, int frames) {
  The().groups[static_cast<int>(group)].Start(ClampGain(gain), frames);
}

double AudioGroupGain(AudioGroup group) { return The().groups[static_cast<int>(group)].Value(); }

void AudioSetVoiceLimit(int limit) {
  State& state = The();
  // The limit stays at one or more, so SoundPlay has a voice to weigh the newcomer against
  // whenever the list is full.
  state.voiceLimit = std::max(1, limit);
  // The oldest of the lowest priority make room first, as when a new voice comes in.
  while (static_cast<int>(state.voices.size()) > state.voiceLimit) {
    const auto victim =
        std::min_element(state.voices.begin(), state.voices.end(),
                         [](const Voice& a, const Voice& b) { return a.priority < b.priority; });
    VoiceStop(victim->id);
  }
}

// Counts paused and silent voices, but not those draining, just as the voice limit does.
int AudioVoiceCount() { return static_cast<int>(The().voices.size()); }
