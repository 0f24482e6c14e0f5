#include "engine/input/window.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "engine/input/input.h"

namespace {

// A private X server for one test, ended with the test.
class VirtualDisplay {
 public:
  // Each test process takes a display number of its own: servers left to pick one themselves can pick
  // the same one when they start together, and the loser's test then talks to a server that goes away.
  explicit VirtualDisplay(int server = 0) {
    for (int attempt = 0; attempt < 20 && display_.empty(); ++attempt) {
      Start(200 + (getpid() * 7 + server * 101 + attempt) % 20000);
    }
  }
  ~VirtualDisplay() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
  }
  const std::string& Name() const { return display_; }

 private:
  // Starts a server on display `number`; it announces the number once it takes connections, and says
  // nothing when the number is taken.
  void Start(int number) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      close(pipeEnds[0]);
      int devNull = open("/dev/null", O_WRONLY);
      dup2(devNull, STDERR_FILENO);
      const std::string name = ":" + std::to_string(number);
      const std::string fd = std::to_string(pipeEnds[1]);
      execlp("Xvfb", "Xvfb", name.c_str(), "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24",
             "-nolisten", "tcp", nullptr);
      _exit(127);
    }
    close(pipeEnds[1]);
    char buffer[16] = {};
    const ssize_t got = pid_ > 0 ? read(pipeEnds[0], buffer, sizeof buffer - 1) : 0;
    close(pipeEnds[0]);
    if (got > 0) {
      display_ = ":" + std::to_string(number);
    } else if (pid_ > 0) {
      waitpid(pid_, nullptr, 0);
      pid_ = -1;
    }
  }

  pid_t pid_ = -1;
  std::string display_;
};

bool OnPath(const char* program) {
  return std::system((std::string("command -v ") + program + " >/dev/null 2>&1").c_str()) == 0;
}

}  // namespace

TEST(Window, WithoutADisplayOpeningGivesOneClearLine) {
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  unsetenv("SDL_VIDEODRIVER");
  std::string error;
  EXPECT_EQ(Window::Open({}, error), nullptr);
  EXPECT_NE(error.find("no display"), error.npos) << error;
  EXPECT_EQ(error.find('\n'), error.npos);
  EXPECT_FALSE(WindowExists());
}

TEST(Window, AKeySentToARealWindowReachesTheInputState) {
  if (!OnPath("Xvfb") || !OnPath("xdotool")) GTEST_SKIP() << "Xvfb and xdotool are needed for this test";
  // A busy machine sometimes loses a fresh server before it answers; another server on another number
  // then gets its chance.
  std::unique_ptr<VirtualDisplay> display;
  std::string error;
  std::unique_ptr<Window> window;
  for (int server = 0; server < 4 && !window; ++server) {
    display = std::make_unique<VirtualDisplay>(server);
    ASSERT_FALSE(display->Name().empty()) << "Xvfb did not start";
    setenv("DISPLAY", display->Name().c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
    // Up to 5 s for each server: under heavy load one can take that long to answer its first client.
    for (int attempt = 0; attempt < 250 && !window; ++attempt) {
      window = Window::Open({.width = 640, .height = 360}, error);
      if (!window) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  }
  ASSERT_NE(window, nullptr) << error;
  EXPECT_TRUE(WindowExists());
  PixelSize size = WindowDrawableSize();
  EXPECT_EQ(size.width, 640);
  EXPECT_EQ(size.height, 360);
  EXPECT_NE(GlFunction("glClear"), nullptr);
  SwapWindow();

  Input input(window.get());
  window->PollEvents(input);
  ASSERT_EQ(std::system("xdotool search --sync --name '^Tillwick$' windowfocus --sync key w"), 0);

  // The press and the release may both come within one poll; either way the frame sees the press.
  bool seen = false;
  for (int attempt = 0; attempt < 200 && !seen; ++attempt) {
    window->PollEvents(input);
    input.BeginFrame();
    seen = input.KeyPressed(vk::Key('W'));
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  EXPECT_TRUE(seen);
  EXPECT_EQ(input.WindowWidth(), 640);

  // Alt+Enter is the window's own: it goes to full screen and the game sees no Enter.
  ASSERT_EQ(std::system("xdotool key alt+Return"), 0);
  bool enter = false;
  for (int attempt = 0; attempt < 100 && !input.Fullscreen(); ++attempt) {
    window->PollEvents(input);
    input.BeginFrame();
    enter = enter || input.KeyPressed(vk::kEnter);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  EXPECT_TRUE(input.Fullscreen());
  EXPECT_FALSE(enter);

  input.SetClipboardText("Tillwick 1.0");
  EXPECT_EQ(input.ClipboardText(), "Tillwick 1.0");
}
