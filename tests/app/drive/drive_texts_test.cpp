/*
 * Runs single drive commands on the host of the GameRun fixture and checks that a lookup of a
 * missing English text fails the command and logs its key. The runner writes to a temporary file
 * that lives as long as the fixture.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <variant>

#include "app/drive/drive_runner.h"
#include "app/drive/drive_script.h"
#include "engine/base/log.h"
#include "save/load/game_run.h"

namespace {

class DriveTexts : public GameRun {
 protected:
  // False for a line that does not parse as well as for a command that fails, so the log has to
  // show which it was.
  bool RunLine(DriveRunner& runner, const std::string& line) {
    auto parsed = ParseDriveLine(line, 1);
    const auto* command = std::get_if<DriveCommand>(&parsed);
    return command && runner.Run(*command);
  }
  void TearDown() override {
    std::fclose(out_);
    GameRun::TearDown();
  }
  std::FILE* out_ = std::tmpfile();
};

}  // namespace

// A text that English lacks shows the player nothing: looking one up fails the run and names the key.
TEST_F(DriveTexts, AKeyWithoutAnEnglishTextFailsTheRun) {
  std::string errors;
  // The lambda refers to errors, which is declared first and so outlives the listener handle.
  const LogListener listening = AddLogListener([&](LogLevel level, std::string_view line) {
    if (level == LogLevel::Error) errors += std::string(line) + "\n";
  });
  DriveRunner runner(*host_, 7, false, out_, out_);
  EXPECT_TRUE(RunLine(runner, "expect Localize(\"uiOk\") != \"\"")) << errors;
  EXPECT_FALSE(RunLine(runner, "print Localize(\"uiNoSuchText\")"));
  EXPECT_NE(errors.find("uiNoSuchText"), std::string::npos) << errors;
}
