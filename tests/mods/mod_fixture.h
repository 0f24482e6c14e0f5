#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/game_state.h"
#include "engine/io/files.h"
#include "engine/io/temp_folder.h"
#include "engine/runtime/fixture.h"
#include "engine/runtime/room.h"
#include "mods/mod_control.h"
#include "mods/mod_events.h"
#include "mods/script_call.h"

// A data folder of its own with mods written into "mods", and the mod controller over a fresh world.
class ModTest : public RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    ASSERT_TRUE(FilesOpen(folder_.Path() / "data", folder_.Path() / "assets"));
    TheRooms().Clear();
    for (const char* name : {"rmModCompile", "rmMainMenu", "rmGame"})
      TheRooms().Add(RoomData{.name = name, .width = 320, .height = 180});
    EnterRoom("rmGame");
    TheGameEntry() = GameEntry{};
    ModControlCreate();
    ASSERT_NE(TheModControl(), nullptr);
  }
  void TearDown() override {
    SetModEventListener({});
    SetModFunctionCaller({});
    RuntimeTest::TearDown();
  }

  ModControl& control() { return *TheModControl(); }
  std::filesystem::path Data() const { return folder_.Path() / "data"; }

  static void Write(const std::filesystem::path& path, const std::string& text) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
  }
  // A mod folder "mods/<folder>" with a configuration and one script file per pair.
  void WriteMod(const std::string& folder, const std::string& name,
                const std::vector<std::pair<std::string, std::string>>& files,
                const std::string& author = "Tess") {
    Write(Data() / "mods" / folder / "modConfig.json",
          R"({"name": ")" + name + R"(", "author": ")" + author +
              R"(", "targetAPIVersion": "1.0.1", "dependencies": []})");
    for (const auto& [file, text] : files) Write(Data() / "mods" / folder / file, text);
  }
  void LoadOrder(const std::vector<std::string>& folders) {
    std::vector<std::string> order;
    for (const std::string& folder : folders) order.push_back("mods/" + folder);
    ASSERT_TRUE(WriteLoadOrder(order));
  }
  // Runs a whole compile, one stage a frame as the controller's begin step does; the frames it took.
  int Compile() {
    control().RequestRecompile();
    int frames = 0;
    while (control().Compiling() && frames < 1000) {
      control().CompileStage();
      ++frames;
    }
    return frames;
  }
  std::string Log() const {
    std::ifstream in(folder_.Path() / "data" / "mods" / "log.txt");
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
  // Calls a function of the first active mod and gives back what it returned.
  script::Value CallMod(const std::string& function, std::vector<script::Value> args = {}) {
    script::Value result;
    ModRecord* mod = control().ModAt(0);
    if (!mod) return result;
    control().ModCall(*mod, function, args, &result);
    return result;
  }

 private:
  TempFolder folder_;
};
