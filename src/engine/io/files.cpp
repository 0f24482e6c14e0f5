/*
 * Game paths become real ones in one place: ResolvePath splits the text, joins it to a root and
 * checks where the result lies, and the functions that take a game path go through it before they
 * touch the disk. Reads reach it by way of FindFile, while writes end in ReplaceFile, which works
 * on a real path. The two roots are shared state set by FilesOpen, so that call has to succeed
 * before a path can be resolved.
 */
#include "engine/io/files.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <set>

#include "engine/base/format.h"

namespace fs = std::filesystem;

namespace {

// An empty path marks an area that is not available; ResolvePath refuses to work in it.
struct Roots {
  fs::path data;
  fs::path assets;
};

Roots& TheRoots() {
  static Roots roots;
  return roots;
}

// Call this straight after the failing call, since later system calls may overwrite `errno`.
std::string ErrnoText() { return std::strerror(errno); }

// Compares whole path components, not characters: with the root "/d/game", "/d/game/a" is inside
// but "/d/game2/a" is not, although the text begins the same. The root itself counts as inside.
// Both paths must be in canonical form for the answer to mean anything.
bool IsInside(const fs::path& root, const fs::path& path) {
  auto [rootEnd, pathAt] = std::mismatch(root.begin(), root.end(), path.begin(), path.end());
  return rootEnd == root.end();
}

// Splits a game path into its parts and refuses the forms that could reach outside an area.
IoResult<std::vector<std::string>> SplitPath(std::string_view path) {
  using Result = IoResult<std::vector<std::string>>;
  // The system calls take zero-terminated strings and would see only the part before the zero
  // byte, which is not the path that was checked.
  if (path.find('\0') != std::string_view::npos) return Result::Fail("a path may not hold a zero byte");
  if (!path.empty() && (path[0] == '/' || path[0] == '\\')) {
    return Result::Fail(Format("\"{}\" is absolute; paths are relative to the game's folders", path));
  }
  if (path.size() >= 2 && path[1] == ':') {
    return Result::Fail(Format("\"{}\" names a drive; paths are relative to the game's folders", path));
  }
  std::vector<std::string> parts;
  std::string part;
  // Closes the current part. Empty parts and "." are dropped, so "a//./b" gives "a" and "b"; on
  // ".." it returns false and leaves `part` as it is, which the check after the loop relies on.
  auto finish = [&]() -> bool {
    if (part == "..") return false;
    if (!part.empty() && part != ".") parts.push_back(part);
    part.clear();
    return true;
  };
  for (char c : path) {
    if (c == '/' || c == '\\') {
      if (!finish()) break;
    } else {
      part += c;
    }
  }
  // Catches both a ".." that ended the loop early and one that stands last with no separator after
  // it. Otherwise `finish` stores the last part, which no separator has closed.
  if (part == ".." || !finish()) return Result::Fail(Format("\"{}\" climbs out with \"..\"", path));
  return parts;
}

IoResult<std::vector<std::uint8_t>> ReadWhole(const fs::path& file, std::string_view shownAs) {
  using Result = IoResult<std::vector<std::uint8_t>>;
  std::error_code error;
  // On Linux a folder can be opened for reading and fails only when it is read, so it is sorted
  // out first to give a clear reason.
  if (fs::is_directory(file, error)) return Result::Fail(Format("\"{}\" is a folder", shownAs));
  std::ifstream stream(file, std::ios::binary);
  if (!stream) return Result::Fail(Format("cannot open \"{}\": {}", shownAs, ErrnoText()));
  // The extra parentheses around the first iterator keep this from being parsed as a function
  // declaration.
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
  if (stream.bad()) return Result::Fail(Format("cannot read \"{}\"", shownAs));
  return bytes;
}

// Writes all of `bytes`, going on after a short write or an interruption.
bool WriteAll(int fd, std::span<const std::uint8_t> bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    // Drops what the system has taken: if 4 of 10 bytes were written, the next round offers the
    // remaining 6.
    bytes = bytes.subspan(static_cast<std::size_t>(written));
  }
  return true;
}

}  // namespace

fs::path DefaultDataFolder() {
  // A relative value is passed over, as it would make the folder depend on where the program was
  // started.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/') return fs::path(xdg) / "tillwick";
  if (const char* home = std::getenv("HOME"); home && *home) {
    return fs::path(home) / ".local" / "share" / "tillwick";
  }
  // Last resort when neither variable gives a usable folder.
  return fs::temp_directory_path() / "tillwick";
}

IoStatus FilesOpen(const fs::path& dataFolder, const fs::path& assetsFolder) {
  Roots& roots = TheRoots();
  // Forgets earlier roots first, so after a failed call both areas are closed instead of still
  // pointing at the old folders.
  roots = {};
  std::error_code error;
  fs::create_directories(dataFolder, error);
  if (error) {
    return IoStatus::Fail(
        Format("The data folder {} cannot be made: {}", dataFolder.string(), error.message()));
  }
  // The root is stored with its links resolved because ResolvePath compares it with resolved
  // paths; a root that kept a link would make its own files look as if they lay outside.
  const fs::path data = fs::canonical(dataFolder, error);
  if (error || !fs::is_directory(data)) {
    return IoStatus::Fail(Format("The data folder {} is not a folder", dataFolder.string()));
  }
  const std::uint8_t probe[] = {'o', 'k'};
  const fs::path probeFile = data / ".tillwick-write-test";
  // Goes straight to ReplaceFile because the data root is not set yet, and so tries the same steps
  // that later writes need: create, flush and rename.
  if (IoStatus written = ReplaceFile(probeFile, probe); !written) {
    return IoStatus::Fail(
        Format("The data folder {} cannot be written: {}", dataFolder.string(), written.error));
  }
  fs::remove(probeFile, error);
  roots.data = data;
  if (!assetsFolder.empty()) {
    // The assets may be baked after the game starts (tests do), so the folder need not exist yet.
    roots.assets = fs::weakly_canonical(fs::absolute(assetsFolder), error);
    // Unlike a bad data folder, this does not fail the call; the game then runs without an assets
    // area.
    if (error) roots.assets.clear();
  }
  return {};
}

const fs::path& DataFolder() { return TheRoots().data; }
const fs::path& AssetsFolder() { return TheRoots().assets; }

IoResult<fs::path> ResolvePath(std::string_view path, FileArea area) {
  using Result = IoResult<fs::path>;
  const fs::path& root = area == FileArea::Data ? TheRoots().data : TheRoots().assets;
  if (root.empty()) {
    return Result::Fail(area == FileArea::Data ? "the data folder is not open" : "there is no assets folder");
  }
  auto parts = SplitPath(path);
  if (!parts) return Result::Fail(parts.error);

  // A link inside the folder is followed only when it leads somewhere real and stays inside.
  fs::path candidate = root;
  std::error_code error;
  for (const std::string& part : *parts) {
    candidate /= part;
    const fs::file_status status = fs::symlink_status(candidate, error);
    // Nothing can exist below the first missing part, so there are no further links to look at. A
    // path to a new file normally ends the loop here.
    if (error || !fs::exists(status)) break;
    if (fs::is_symlink(status) && !fs::exists(candidate, error)) {
      return Result::Fail(Format("\"{}\" goes through a link that leads nowhere", path));
    }
  }
  // The loop may have stopped early: for "a/b/c" with "a" missing, `candidate` holds only the root
  // and "a". It is rebuilt here from all the parts.
  candidate = root;
  for (const std::string& part : *parts) candidate /= part;
  // Resolves links in the part that exists and appends the rest as plain names. A link that leads
  // nowhere would count as missing and stay unresolved, which is why the loop above refuses it
  // first.
  fs::path resolved = fs::weakly_canonical(candidate, error);
  if (error) return Result::Fail(Format("\"{}\": {}", path, error.message()));
  if (!IsInside(root, resolved)) return Result::Fail(Format("\"{}\" leads out of the game's folders", path));
  return resolved;
}

IoResult<fs::path> FindFile(std::string_view path) {
  auto data = ResolvePath(path, FileArea::Data);
  // A path refused for the data area ends the search; the assets are tried only when the path is
  // acceptable but nothing is there.
  if (!data) return data;
  std::error_code error;
  // Folders count as found too, so callers that need a regular file must check for it, as
  // FileExists and ReadWhole do.
  if (fs::exists(*data, error)) return data;
  if (auto assets = ResolvePath(path, FileArea::Assets); assets && fs::exists(*assets, error)) return assets;
  return IoResult<fs::path>::Fail(Format("there is no file \"{}\"", path));
}

bool FileExists(std::string_view path) {
  auto found = FindFile(path);
  std::error_code error;
  return found && fs::is_regular_file(*found, error);
}

IoResult<std::vector<std::uint8_t>> FileReadBytes(std::string_view path) {
  auto found = FindFile(path);
  if (!found) return IoResult<std::vector<std::uint8_t>>::Fail(found.error);
  return ReadWhole(*found, path);
}

IoResult<std::string> FileReadText(std::string_view path) {
  auto bytes = FileReadBytes(path);
  if (!bytes) return IoResult<std::string>::Fail(bytes.error);
  return std::string(bytes->begin(), bytes->end());
}

IoStatus FileWriteBytes(std::string_view path, std::span<const std::uint8_t> bytes) {
  auto target = ResolvePath(path, FileArea::Data);
  if (!target) return IoStatus::Fail(target.error);
  // "" and "." have no parts and resolve to the root. ReplaceFile would then put its temporary in
  // the root's parent, outside the data folder.
  if (*target == TheRoots().data) return IoStatus::Fail("a file needs a name");
  if (IoStatus written = ReplaceFile(*target, bytes); !written) {
    return IoStatus::Fail(Format("cannot write \"{}\": {}", path, written.error));
  }
  return {};
}

IoStatus FileWriteText(std::string_view path, std::string_view text) {
  return FileWriteBytes(path, {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
}

IoStatus FileDelete(std::string_view path) {
  auto target = ResolvePath(path, FileArea::Data);
  if (!target) return IoStatus::Fail(target.error);
  std::error_code error;
  // Needed because `fs::remove` would also delete an empty folder.
  if (fs::is_directory(*target, error)) return IoStatus::Fail(Format("\"{}\" is a folder", path));
  fs::remove(*target, error);
  if (error) return IoStatus::Fail(Format("cannot delete \"{}\": {}", path, error.message()));
  return {};
}

IoStatus FileCopy(std::string_view from, std::string_view to) {
  auto bytes = FileReadBytes(from);
  // The source is in memory before the target is touched, so copying a file onto itself works.
  // Copying a bundled file to its own name puts a copy in the data folder, which later reads then
  // find first.
  if (!bytes) return IoStatus::Fail(bytes.error);
  return FileWriteBytes(to, *bytes);
}

IoStatus DirectoryCreate(std::string_view path) {
  auto target = ResolvePath(path, FileArea::Data);
  if (!target) return IoStatus::Fail(target.error);
  std::error_code error;
  fs::create_directories(*target, error);
  if (error || !fs::is_directory(*target)) {
    return IoStatus::Fail(Format("cannot make the folder \"{}\": {}", path, error.message()));
  }
  return {};
}

bool DirectoryExists(std::string_view path) {
  std::error_code error;
  for (FileArea area : {FileArea::Data, FileArea::Assets}) {
    // A refused path or a closed area counts as not there, and the other area still gets its turn.
    if (auto found = ResolvePath(path, area); found && fs::is_directory(*found, error)) return true;
  }
  return false;
}

IoResult<std::vector<std::string>> DirectoryList(std::string_view path) {
  // The set does both the merging and the sorting: a name found in both areas is kept once.
  std::set<std::string> names;
  bool anyFolder = false;
  for (FileArea area : {FileArea::Data, FileArea::Assets}) {
    auto folder = ResolvePath(path, area);
    std::error_code error;
    if (!folder || !fs::is_directory(*folder, error)) continue;
    anyFolder = true;
    for (const fs::directory_entry& entry : fs::directory_iterator(*folder, error)) {
      std::string name = entry.path().filename().string();
      // Leftovers of a write that was cut off are nobody's files.
      if (name.starts_with('.') && name.ends_with(".tmp")) continue;
      if (name == ".tillwick-write-test") continue;
      // Added before the insert, so a file "maps" in one area and a folder "maps/" in the other
      // stay two entries.
      if (entry.is_directory(error)) name += '/';
      names.insert(std::move(name));
    }
  }
  // An existing folder with nothing in it gives an empty list, not an error.
  if (!anyFolder) return IoResult<std::vector<std::string>>::Fail(Format("there is no folder \"{}\"", path));
  return std::vector<std::string>(names.begin(), names.end());
}

IoStatus DirectoryDelete(std::string_view path) {
  auto target = ResolvePath(path, FileArea::Data);
  if (!target) return IoStatus::Fail(target.error);
  // "" resolves to the root, so without this check an empty path would wipe everything the game
  // has stored.
  if (*target == TheRoots().data) return IoStatus::Fail("the data folder itself cannot be deleted");
  std::error_code error;
  if (!fs::is_directory(*target, error)) return IoStatus::Fail(Format("there is no folder \"{}\"", path));
  fs::remove_all(*target, error);
  if (error) return IoStatus::Fail(Format("cannot delete \"{}\": {}", path, error.message()));
  return {};
}

IoStatus ReplaceFile(const fs::path& target, std::span<const std::uint8_t> bytes) {
  // Together with the process id this keeps temporary names apart, even when several threads write
  // the same target at once.
  static std::atomic<unsigned> counter{0};
  const fs::path folder = target.parent_path();
  std::error_code error;
  fs::create_directories(folder, error);
  if (error) return IoStatus::Fail(error.message());

  // The temporary must share the target's folder, since a rename cannot cross file systems. The
  // first write of "a.ini" by process 1234 uses ".a.ini.1234.0.tmp"; DirectoryList hides names of
  // this shape, so change the two together.
  const fs::path temporary =
      folder / Format(".{}.{}.{}.tmp", target.filename().string(), static_cast<long>(::getpid()), counter++);
  // `O_EXCL` makes the call fail if the name already exists, so another writer's temporary is
  // never overwritten.
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) return IoStatus::Fail(ErrnoText());
  // The flush has to come before the rename; otherwise a power cut could leave the new name on
  // disk without its contents.
  const bool written = WriteAll(fd, bytes) && ::fsync(fd) == 0;
  // Saved now because `close` may change `errno`.
  const std::string writeError = written ? "" : ErrnoText();
  // Closed even after a failed write, so the descriptor does not leak. A failing close counts as a
  // failed write, as some file systems report write errors only then.
  const bool closed = ::close(fd) == 0;
  if (!written || !closed) {
    const std::string reason = written ? ErrnoText() : writeError;
    ::unlink(temporary.c_str());
    return IoStatus::Fail(reason);
  }
  if (::rename(temporary.c_str(), target.c_str()) != 0) {
    // Taken before `unlink`, which may set `errno` itself.
    const std::string reason = ErrnoText();
    ::unlink(temporary.c_str());
    return IoStatus::Fail(reason);
  }
  const int folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folderFd < 0) return IoStatus::Fail(ErrnoText());
  // Some file systems cannot flush a folder and say so; the rename has happened all the same.
  const bool synced = ::fsync(folderFd) == 0 || errno == EINVAL;
  const std::string syncError = synced ? "" : ErrnoText();
  ::close(folderFd);
  if (!synced) return IoStatus::Fail(syncError);
  return {};
}
