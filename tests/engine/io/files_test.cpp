/*
 * Checks file access built on two folders: a writable data folder and a bundled asset folder that
 * reads and listings fall back to. Callers pass relative paths, which are resolved and refused if
 * they lead outside, including through symbolic links. The fixture opens both folders below a
 * temporary one, and the tests compare what the file functions report with what the file system
 * really holds. Failed writes must leave earlier files and folder contents as they were.
 */
#include "engine/io/files.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <fstream>

#include "engine/io/temp_folder.h"

namespace fs = std::filesystem;

namespace {

// Writes through the standard library rather than the functions under test, so it can also place
// files in the assets or outside both folders.
void Put(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << text;
}

// GoogleTest builds a new fixture for each test, so every test starts with an empty data folder
// and one bundled file.
class Files : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(FilesOpen(data(), assets())) << "data folder";
    Put(assets() / "local" / "english.json", "{}");
  }
  fs::path data() const { return temp_.Path() / "data"; }
  fs::path assets() const { return temp_.Path() / "assets"; }
  fs::path outside() const { return temp_.Path() / "outside"; }

  TempFolder temp_;
};

}  // namespace

TEST_F(Files, PathsStayInsideTheirFolders) {
  Put(outside() / "secret.txt", "secret");
  fs::create_directories(data() / "real");
  fs::create_symlink(outside(), data() / "escape");
  fs::create_symlink(outside() / "secret.txt", data() / "secret-link.txt");
  fs::create_symlink(data() / "real", data() / "inner");
  fs::create_symlink(outside() / "missing", data() / "dangling");

  // Both slash kinds separate folders. "a/.." is refused although it does not climb out, because
  // it names the data folder itself. "dangling" is refused although its target does not exist,
  // because writing through the link would create that target outside.
  const struct {
    const char* path;
    bool allowed;
  } cases[] = {
      {"saveData3/Data.cin", true},
      {"./a//b.txt", true},
      {"folder\\file.txt", true},
      {"inner/file.txt", true},  // a link that stays inside
      {"..", false},
      {"a/../../outside/secret.txt", false},
      {"a/..", false},
      {"a\\..\\..\\x", false},
      {"/etc/passwd", false},
      {"\\windows", false},
      {"C:/config.txt", false},
      {"escape/secret.txt", false},
      {"escape/new.txt", false},
      {"secret-link.txt", false},
      {"dangling/file.txt", false},
      {"dangling", false},
  };
  for (const auto& c : cases) {
    auto resolved = ResolvePath(c.path, FileArea::Data);
    EXPECT_EQ(resolved.Ok(), c.allowed) << c.path << ": " << resolved.error;
    if (!c.allowed) {
      EXPECT_FALSE(resolved.error.empty()) << c.path;
      // Reading and writing must refuse the same paths as the resolver, not just the resolver when
      // called directly.
      EXPECT_FALSE(FileWriteText(c.path, "x")) << c.path;
      EXPECT_FALSE(FileReadText(c.path)) << c.path;
    }
  }
  // Looks at the real files afterwards: the secret still begins with 's', and no refused write
  // created anything outside.
  EXPECT_EQ(std::ifstream(outside() / "secret.txt").rdbuf()->sgetc(), 's');
  EXPECT_FALSE(fs::exists(outside() / "new.txt"));
  EXPECT_FALSE(fs::exists(outside() / "missing"));
}

TEST_F(Files, ReadsPreferTheDataFolderAndWritesStayInIt) {
  EXPECT_EQ(*FileReadText("local/english.json"), "{}");
  ASSERT_TRUE(FileWriteText("local/english.json", "{\"a\":1}"));
  EXPECT_EQ(*FileReadText("local/english.json"), "{\"a\":1}");
  EXPECT_EQ(std::ifstream(assets() / "local" / "english.json").rdbuf()->sgetc(), '{');
  // The bundled file still has the two bytes of "{}", so the write made a separate copy in the
  // data folder.
  EXPECT_EQ(fs::file_size(assets() / "local" / "english.json"), 2u);

  ASSERT_TRUE(FileCopy("local/english.json", "copy/of.json"));
  EXPECT_TRUE(FileExists("copy/of.json"));
  EXPECT_FALSE(FileExists("copy"));  // a folder is not a file
  EXPECT_TRUE(DirectoryExists("copy"));

  ASSERT_TRUE(FileDelete("local/english.json"));
  EXPECT_EQ(*FileReadText("local/english.json"), "{}");  // the bundled one shows through again
  // The data copy is already gone; deleting a file that is not there still counts as success.
  ASSERT_TRUE(FileDelete("local/english.json"));
  EXPECT_TRUE(fs::exists(assets() / "local" / "english.json"));  // deletes never reach the assets
  EXPECT_TRUE(FileDelete("never/was.txt"));
  EXPECT_FALSE(FileReadBytes("never/was.txt"));
}

TEST_F(Files, FoldersListBothAreasAndDeleteWhole) {
  ASSERT_TRUE(FileWriteText("saveData0/Data.cin", "a"));
  ASSERT_TRUE(FileWriteText("saveData0/Zones/Tillwick.main.cin", "b"));
  ASSERT_TRUE(DirectoryCreate("mods/empty"));

  auto top = DirectoryList("");
  ASSERT_TRUE(top) << top.error;
  // "local/" comes from the assets and the others from the data folder, merged in sorted order,
  // with a slash marking folders.
  EXPECT_EQ(*top, (std::vector<std::string>{"local/", "mods/", "saveData0/"}));
  EXPECT_EQ(*DirectoryList("saveData0"), (std::vector<std::string>{"Data.cin", "Zones/"}));
  EXPECT_FALSE(DirectoryList("nothing"));

  ASSERT_TRUE(DirectoryDelete("saveData0"));
  EXPECT_FALSE(FileExists("saveData0/Zones/Tillwick.main.cin"));
  // The empty path means the data folder itself, which must not be deleted.
  EXPECT_FALSE(DirectoryDelete(""));
}

TEST_F(Files, AReplaceLeavesOneWholeFileAndNoTemporaries) {
  ASSERT_TRUE(FileWriteText("config.txt", std::string(100000, 'a')));
  // The shorter text shows that no tail of the 100000 old bytes remains.
  ASSERT_TRUE(FileWriteText("config.txt", "short"));
  EXPECT_EQ(*FileReadText("config.txt"), "short");
  std::vector<std::string> names;
  // Reads the folder directly, so a leftover of any name would show and bundled files do not mix
  // in.
  for (const auto& entry : fs::directory_iterator(data())) names.push_back(entry.path().filename().string());
  EXPECT_EQ(names, std::vector<std::string>{"config.txt"});
}

TEST_F(Files, AFailedWriteIsReportedAndCleansUp) {
  // The subfolder keeps "taken" from being empty, so no file can simply take its place.
  ASSERT_TRUE(DirectoryCreate("taken/sub"));
  const IoStatus ontoFolder = FileWriteText("taken", "x");
  EXPECT_FALSE(ontoFolder);
  EXPECT_NE(ontoFolder.error.find("taken"), std::string::npos) << ontoFolder.error;

  ASSERT_TRUE(FileWriteText("plain.txt", "keep"));
  EXPECT_FALSE(FileWriteText("plain.txt/inside.txt", "x"));  // a file where a folder should be
  EXPECT_EQ(*FileReadText("plain.txt"), "keep");

  EXPECT_EQ(*DirectoryList(""), (std::vector<std::string>{"local/", "plain.txt", "taken/"}));
}

TEST_F(Files, AWriteThatRunsOutOfRoomKeepsTheOldFile) {
  ASSERT_TRUE(FileWriteText("saveData0/Data.cin", "old save"));
  // A cap on file sizes makes the disk "full" for this process, root or not.
  std::signal(SIGXFSZ, SIG_IGN);
  // Writing past the limit raises SIGXFSZ, which ends the process by default; with the signal
  // ignored, the write call fails instead and can be reported.
  rlimit old{};
  getrlimit(RLIMIT_FSIZE, &old);
  rlimit capped = old;
  // Lowers just the soft limit. The hard limit stays, so the process may raise the soft one again
  // afterwards.
  capped.rlim_cur = 1000;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &capped), 0);
  const IoStatus status = FileWriteText("saveData0/Data.cin", std::string(5000, 'n'));
  // Restored before any check, so that later writes, including the test's own output, are not
  // capped.
  setrlimit(RLIMIT_FSIZE, &old);

  EXPECT_FALSE(status);
  EXPECT_NE(status.error.find("saveData0/Data.cin"), std::string::npos) << status.error;
  EXPECT_EQ(*FileReadText("saveData0/Data.cin"), "old save");
  EXPECT_EQ(*DirectoryList("saveData0"), std::vector<std::string>{"Data.cin"});
  // Counts the real directory entries, so a half-written temporary file would be noticed.
  EXPECT_EQ(std::distance(fs::directory_iterator(data() / "saveData0"), fs::directory_iterator()), 1);
}

TEST(FilesOpen, AnUnwritableDataFolderIsAClearError) {
  // Nobody may make files in /proc, not even root, so this holds wherever the tests run.
  const IoStatus status = FilesOpen("/proc/self/tillwick", "");
  EXPECT_FALSE(status);
  EXPECT_NE(status.error.find("/proc/self/tillwick"), std::string::npos) << status.error;
  EXPECT_FALSE(FileWriteText("x.txt", "x"));  // nothing is open after a failed start
}
