/*
 * Brings the game up in one fixed sequence, steps it frame by frame and takes it down again. Open
 * fills a host piece by piece and hands it out only when the sequence is through; a failed step
 * returns null, which destroys the partly filled host, so the destructor also runs after a start
 * that stopped midway. Much of what is set up is shared by the whole process (files, clock,
 * options, renderer, sound, world), so the steps depend on their order.
 */
#include "app/game_host.h"

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <ctime>

#include "app/edition.h"
#include "core/game_init.h"
#include "core/game_options.h"
#include "engine/audio/audio.h"
#include "engine/base/log.h"
#include "engine/graphics/draw.h"
#include "engine/graphics/renderer.h"
#include "engine/graphics/sprite.h"
#include "engine/input/input.h"
#include "engine/input/window.h"
#include "engine/io/files.h"
#include "engine/runtime/clock.h"
#include "engine/runtime/painter.h"
#include "engine/runtime/random.h"
#include "engine/runtime/room.h"
#include "engine/runtime/world.h"
#include "input/logical_input.h"
#include "net/session/relay_driver.h"
#include "platform/display_area.h"
#include "world/land_templates.h"
#include "world/world_control.h"

namespace {

// /proc/self/exe links to the running executable, so the result does not depend on the working
// directory. An unreadable link gives an empty path.
std::filesystem::path ProgramFolder() {
  std::error_code error;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::filesystem::path() : program.parent_path();
}

// A fresh folder of its own for a drive run, so that scripts never see each other's saves.
std::filesystem::path MakeTemporaryFolder() {
  // mkdtemp writes the chosen name over the X's, so the pattern has to be a writable string and
  // afterwards holds the real path.
  std::string pattern = (std::filesystem::temp_directory_path() / "tillwick-drive-XXXXXX").string();
  return mkdtemp(pattern.data()) ? std::filesystem::path(pattern) : std::filesystem::path();
}

}  // namespace

std::filesystem::path FindAssetsFolder() {
  const std::filesystem::path program = ProgramFolder();
  // With the program in build/bin the first candidate is build/bin/../assets. A folder counts only
  // when sprites.bank is in it, and weakly_canonical then folds the ".." away.
  for (const auto& candidate :
       {program / ".." / "assets", program / ".." / "share" / "tillwick" / "assets"}) {
    std::error_code error;
    if (std::filesystem::exists(candidate / "sprites.bank", error)) {
      return std::filesystem::weakly_canonical(candidate, error);
    }
  }
  return {};
}

std::unique_ptr<GameHost> GameHost::Open(Program program, const LaunchOptions& options, std::string& error) {
  // The constructor is private, so std::make_unique could not call it.
  std::unique_ptr<GameHost> host(new GameHost);
  const bool drive = program == Program::Drive;

  host->assetsFolder_ = FindAssetsFolder();
  if (host->assetsFolder_.empty()) {
    error = "Tillwick cannot find its assets beside the program (" +
            (ProgramFolder() / ".." / "assets").string() + "); build it again with ./play.";
    return nullptr;
  }
  if (!options.dataDir.empty()) {
    host->dataFolder_ = options.dataDir;
  } else if (drive) {
    host->dataFolder_ = MakeTemporaryFolder();
    // Ownership is what lets the destructor delete the folder, so it is taken only for a temporary
    // folder that was really made, not for one named with --data-dir.
    host->ownsDataFolder_ = !host->dataFolder_.empty();
  } else {
    host->dataFolder_ = DefaultDataFolder();
  }
  // Has to come before ReadEditionFiles, which finds its files by area and not by folder.
  if (const IoStatus opened = FilesOpen(host->dataFolder_, host->assetsFolder_); !opened) {
    error = "Tillwick cannot use its data folder: " + opened.error;
    return nullptr;
  }
  // The relay of two-player games: the edition's, or the one named on the command line.
  {
    const EditionFiles files = ReadEditionFiles();
    SetRelaySettings(relay_settings_from_edition(files.shipped, files.local, options.relay));
  }
  // --platform decides which platform's paths of the game run, the input's among them.
  GameInput().platform = options.platform;
  // The texts are in the language asked for on the command line, else in the edition's own.
  if (!options.language.empty()) {
    GameOptions().language = options.language;
  } else if (const auto language = EditionText("language")) {
    GameOptions().language = *language;
  }
  if (!LoadSpriteBank(host->assetsFolder_.string())) {
    error = "Tillwick cannot read its pictures in " + host->assetsFolder_.string() +
            "; build it again with ./play.";
    return nullptr;
  }
  // An empty string means success here; other text is the reason it failed.
  if (const std::string lands = LoadGameLandTemplates(); !lands.empty()) {
    error = "Tillwick cannot lay out its lands: " + lands;
    return nullptr;
  }

  // Under the drive tool time is frames and the seed is fixed, so one script gives one result.
  Clock().SetMode(drive && !options.realtime ? ClockMode::Frames : ClockMode::Real);
  // A given --seed wins in both programs, 0 included. --realtime changes only the clock, so a
  // drive run in real time still starts from seed 0.
  SetRandomSeed(options.seed.value_or(drive ? 0 : static_cast<std::uint64_t>(std::time(nullptr))));

  SetAssetFolder(host->assetsFolder_.string());
  // window_ stays null in the drive tool, and later steps test it or pass it on as null.
  // Window::Open puts its own reason into `error`, so its failure returns without another message.
  if (!drive) {
    host->window_ = Window::Open(
        {.width = options.width, .height = options.height, .fullscreen = options.fullscreen}, error);
    if (!host->window_) return nullptr;
    if (!StartWindowRenderer(
            [] {
              const PixelSize size = WindowDrawableSize();
              return std::pair{size.width, size.height};
            },
            [] { SwapWindow(); })) {
      error = "Tillwick cannot draw into its window.";
      return nullptr;
    }
  } else if (options.render) {
    if (!StartHeadlessRenderer(options.width, options.height)) {
      error = "Tillwick cannot draw without a display here, so --render is not possible.";
      return nullptr;
    }
  } else {
    StartNullRenderer(options.width, options.height);
  }
  SetApplicationSurfaceSize(options.width, options.height);
  // The GUI keeps the rooms' 720 lines on a wide display and their 1280 columns on a tall one.
  const GuiSizing gui = ComputeGuiSize(options.width, options.height);
  TheGuiSizing() = gui;
  SetGuiSize(gui.width, gui.height);
  SetDisplayCutouts(options.safeInsetLeft, options.safeInsetRight);

  // A recording that cannot be opened stops the start, with the reason from AudioOpenRecording
  // wrapped into a sentence. A sound index that fails to load is only logged, and the game goes
  // on.
  if (options.recordAudio.empty()) {
    AudioOpen();
  } else if (!AudioOpenRecording(options.recordAudio, error)) {
    error = "Tillwick cannot record its sound: " + error + ".";
    return nullptr;
  }
  const auto soundIndex = host->assetsFolder_ / "sounds.index";
  if (std::filesystem::exists(soundIndex)) {
    if (const auto loaded = SoundLoadIndex(soundIndex); !loaded) LogWarning("No sounds: {}", loaded.error);
  }

  host->input_ = std::make_unique<Input>(host->window_.get());
  host->input_->SetGuiSize(gui.width, gui.height);
  // No window reports a size in the drive tool, so the event is pushed by hand.
  if (drive) host->input_->Push(InputEvent::WindowResized(options.width, options.height));

  World& world = TheWorld();
  world.SetPainter(&ScreenPainter());
  // The world keeps this raw pointer inside its input source. It stays valid until input_ is
  // destroyed, and the destructor clears the source before that.
  Input* input = host->input_.get();
  world.SetInputSource([input](World& w) {
    input->BeginFrame();
    for (const Gesture& gesture : input->Gestures()) w.DeliverInput(gesture);
  });

  // Without rooms/order.txt the host still opens, but GameInit is not run and no room is entered.
  const auto rooms = host->assetsFolder_ / "rooms";
  if (std::filesystem::exists(rooms / "order.txt")) {
    if (!TheRooms().LoadFolder("rooms")) {
      error = "Tillwick cannot read its rooms in " + rooms.string() + ".";
      return nullptr;
    }
    // The world controller stands before the first room, so that room's start builds it.
    InitTillwick();
    // The display as the stored settings want it, once they are read.
    StartupVsync(options.platform, GameOptions().vsync, *input);
    GameInit(*input);
    if (StartupCrashGuard(options.platform)) {
      error = "Tillwick met an error while starting and has put its settings back to the defaults; start it "
              "again.";
      return nullptr;
    }
    // When the platform's first room cannot be entered, the first one in the list is tried. The
    // count is tested first so that Get(0) has a room to return.
    if (TheRooms().Count() > 0 && !EnterRoom(FirstRoom(options.platform))) EnterRoom(TheRooms().Get(0)->name);
  }
  return host;
}

// The order matters: the world lets go of the painter and the input source while input_ still
// exists, and the renderer stops before its window goes. The window is reset by hand because
// members are otherwise destroyed only after this body, which would be after the data folder's
// removal.
GameHost::~GameHost() {
  TheWorld().SetPainter(nullptr);
  TheWorld().SetInputSource({});
  SetWorldInput(nullptr);
  AudioClose();
  StopRenderer();
  window_.reset();
  if (ownsDataFolder_) {
    std::error_code ignored;
    std::filesystem::remove_all(dataFolder_, ignored);
  }
}

// The measured time covers polling, sound and the world's frame, but not what the caller does
// between steps. Without a window nothing is polled, and input is whatever was pushed through
// GetInput.
void GameHost::Step() {
  const auto start = std::chrono::steady_clock::now();
  if (window_) window_->PollEvents(*input_);
  AudioFrame();
  TheWorld().RunFrame();
  Clock().SetWorkSeconds(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
}

bool GameHost::QuitRequested() const { return input_->QuitRequested(); }

// Without a renderer that draws pixels this is false before SaveFramePng is called, so no file is
// written.
bool GameHost::SaveShot(const std::string& path) { return DrawsPixels() && SaveFramePng(path); }
