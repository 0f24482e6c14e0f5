#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/game_host.h"
#include "core/game_state.h"
#include "engine/base/format.h"
#include "engine/io/files.h"
#include "engine/io/temp_folder.h"
#include "engine/runtime/room.h"
#include "save/save_value.h"

// The whole game as the drive tool runs it, on the island of a new game, writing into a folder of its
// own: for what only the running game shows, saving a world and getting it back.
class GameRun : public testing::Test {
 protected:
  void SetUp() override {
    LaunchOptions options;
    options.dataDir = (folder_.Path() / "data").string();
    options.seed = 7;
    // What the way into the last test's game chose (a partner's no-save mark) is not this test's.
    TheGameEntry() = GameEntry{};
    std::string error;
    host_ = GameHost::Open(Program::Drive, options, error);
    ASSERT_TRUE(host_) << error;
    // The game opens on its start-up screens; these tests begin on the island of a new game.
    ASSERT_TRUE(EnterRoom("rmGame"));
    Frames(2);
  }
  void TearDown() override { host_.reset(); }

  void Frames(int count) {
    for (int i = 0; i < count; ++i) host_->Step();
  }

  TempFolder folder_;
  std::unique_ptr<GameHost> host_;
};

// A record set as text, keys in order, so that two sets compare and a difference reads plainly.
inline std::string Dump(const SaveFields& fields, std::string_view skip = {});

inline std::string DumpValue(const SaveValue& value) {
  struct Visit {
    std::string operator()(double number) const { return Format("{}", number); }
    std::string operator()(const std::string& text) const { return "\"" + text + "\""; }
    std::string operator()(const SaveValue::Numbers& numbers) const {
      std::string out = "[";
      for (const double number : numbers) out += Format("{},", number);
      return out + "]";
    }
    std::string operator()(const SaveValue::Texts& texts) const {
      std::string out = "[";
      for (const std::string& text : texts) out += "\"" + text + "\",";
      return out + "]";
    }
    std::string operator()(const SaveValue::List& list) const {
      std::string out = "(";
      for (const SaveFields& element : list) out += "{" + Dump(element) + "}";
      return out + ")";
    }
  };
  return std::visit(Visit{}, value.value);
}

inline std::string Dump(const SaveFields& fields, std::string_view skip) {
  std::string out;
  for (const auto& [key, value] : fields.values) {
    if (key != skip) out += key + "=" + DumpValue(value) + "\n";
  }
  return out;
}
