/*
 * Loads a set of files into memory through the request queue, as a sequence driven by repeated
 * Step calls. The first step requests the index, a later one requests the files it lists, and a
 * last one calls onReady. The queue's answers arrive between steps through OnIndex and OnFiles,
 * which only store data and set the flags that the next Step looks at. A generation number ties
 * each answer to its load, so Reset can start over while older requests are pending.
 */
#include "save/console_file_cache.h"

#include <algorithm>
#include <string_view>

#include "core/array_helpers.h"
#include "engine/base/log.h"
#include "engine/io/files.h"
#include "engine/io/json.h"
#include "save/file_queue.h"

namespace {

constexpr std::string_view kIndexPath = "fileList";

// The index's paths. Anything but a JSON object with a "fileList" array of texts counts as an empty
// index, and a path that would leave the save area is dropped; a path listed again is cached once.
std::vector<std::string> ReadIndex(const std::vector<std::uint8_t>& bytes) {
  std::vector<std::string> paths;
  if (bytes.size() <= 1) return paths;
  std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  // Cuts the text at the first null byte, so padding after the JSON does not reach the parser;
  // without one, the whole text is kept.
  text = text.substr(0, text.find('\0'));
  const JsonParseResult parsed = JsonParse(text);
  const JsonValue* list = parsed && parsed.value.IsObject() ? parsed.value.Find("fileList") : nullptr;
  if (!list || !list->IsArray()) return paths;
  for (const JsonValue& path : list->Items()) {
    if (path.IsString() && ResolvePath(path.AsString(), FileArea::Data))
      ListAddUnique(paths, path.AsString());
  }
  return paths;
}

}  // namespace

ConsoleFileCache::ConsoleFileCache(AsyncFileQueue& queue, std::function<void()> onReady)
    : queue_(queue), onReady_(std::move(onReady)) {}

// Each call takes at most one branch, and a call made while an answer is pending does nothing.
void ConsoleFileCache::Step() {
  if (shutDown_) return;
  // The callbacks keep this copy. If a request starts under generation 0 and Reset raises the
  // member to 1, the late answer no longer matches and is dropped. They also capture this object,
  // which must outlive its pending requests.
  const int generation = generation_;
  if (fileListLoaded_ && !fileCacheStarted_) {
    fileCacheStarted_ = true;
    std::vector<AsyncFile> files;
    for (const std::string& path : fileList_) {
      if (!fileCache_.count(path)) files.push_back({.path = path});
    }
    // With nothing to load no request is made; the next step goes on to onReady.
    if (files.empty()) {
      fileCacheComplete_ = true;
      return;
    }
    queue_.Request(
        AsyncRequestType::LoadGroup, std::move(files),
        [this, generation](AsyncAnswer& answer) {
          if (generation == generation_) OnFiles(answer);
        },
        "ConsoleFileCache");
  } else if (fileCacheComplete_ && !initializationComplete_) {
    // Set before the callback runs, so a Reset made inside it is not overwritten afterwards.
    initializationComplete_ = true;
    if (onReady_) onReady_();
  } else if (!fileListLoadStarted_) {
    fileListLoadStarted_ = true;
    queue_.Request(
        AsyncRequestType::Load, {{.path = std::string(kIndexPath)}},
        [this, generation](AsyncAnswer& answer) {
          if (generation == generation_) OnIndex(answer);
        },
        "ConsoleFileCache");
  }
}

void ConsoleFileCache::OnIndex(const AsyncAnswer& answer) {
  fileList_ = answer.files.empty() || !answer.files[0].ok ? std::vector<std::string>{}
                                                          : ReadIndex(answer.files[0].bytes);
  fileListLoaded_ = true;
}

void ConsoleFileCache::OnFiles(const AsyncAnswer& answer) {
  // Set whatever the outcome, so files that failed to load do not hold up the start-up.
  fileCacheComplete_ = true;
  for (const AsyncFile& file : answer.files) {
    // A file of one byte or none counts as missing and leaves the index.
    if (file.ok && file.bytes.size() > 1) {
      fileCache_[file.path] = file.bytes;
      LogDebug("Successfully cached file: {}", file.path);
    } else {
      fileList_.erase(std::remove(fileList_.begin(), fileList_.end(), file.path), fileList_.end());
      LogDebug("Failed to cache file: {}", file.path);
    }
  }
  LogDebug("Cache load finished: Status = {}", answer.ok ? 1 : 0);
}

void ConsoleFileCache::Reset() {
  ++generation_;
  fileList_.clear();
  fileCache_.clear();
  fileListLoadStarted_ = fileListLoaded_ = fileCacheStarted_ = fileCacheComplete_ = false;
  initializationComplete_ = shutDown_ = false;
}

// The pointer leads into the cache itself and must not be used after Reset.
const std::vector<std::uint8_t>* ConsoleFileCache::Find(const std::string& path) const {
  const auto found = fileCache_.find(path);
  return found == fileCache_.end() ? nullptr : &found->second;
}
