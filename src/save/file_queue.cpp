/*
 * Reads and writes whole files, either within the call or through a queue that handles one request
 * at a time. Request appends to the waiting list, Step moves the front entry in flight and
 * performs it, and DeliverResults hands the stored answer to the callback. Both steps must keep
 * being called, because a new request starts only once the previous answer is delivered or
 * cleared.
 */
#include "save/file_queue.h"

#include "engine/base/format.h"
#include "engine/io/files.h"
#include "save/save_files.h"

IoResult<std::vector<std::uint8_t>> LoadFileNow(const std::string& path) {
  if (!FileExists(path)) return IoResult<std::vector<std::uint8_t>>::Fail(Format("{} does not exist", path));
  return FileReadBytes(path);
}

IoStatus SaveFileNow(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  const FileWrite file{path, bytes};
  return WriteFilesStaged(std::span(&file, 1));
}

int AsyncFileQueue::Request(AsyncRequestType type, std::vector<AsyncFile> files, AsyncCallback callback,
                            std::string caller, AsyncGroupOptions options) {
  const int id = nextId_++;
  waiting_.push_back(
      {id, type, std::move(files), std::move(callback), std::move(caller), std::move(options)});
  return id;
}

// The request's files are moved into the answer, in their original order, with the ok flag of each
// filled in.
AsyncAnswer AsyncFileQueue::Perform(Request_& request) const {
  AsyncAnswer answer{.id = request.id, .ok = true};
  const bool save = request.type == AsyncRequestType::Save || request.type == AsyncRequestType::SaveGroup;
  if (save) {
    std::vector<FileWrite> writes;
    for (const AsyncFile& file : request.files) writes.push_back({file.path, file.bytes});
    // A group is written whole or not at all, as the console's own groups are.
    if (IoStatus written = WriteFilesStaged(writes); !written) {
      answer.ok = false;
      answer.error = written.error;
    }
    for (AsyncFile& file : request.files) file.ok = answer.ok;
  } else {
    bool anyRead = false;
    for (AsyncFile& file : request.files) {
      auto bytes = LoadFileNow(file.path);
      file.ok = bytes.Ok();
      file.bytes = file.ok ? std::move(*bytes) : std::vector<std::uint8_t>{};
      if (file.ok) {
        anyRead = true;
      } else if (answer.error.empty()) {
        answer.error = bytes.error;
      }
    }
    // A partly successful load counts as ok. With three files of which one is missing, ok is true,
    // error holds the reason for the missing one, and the per-file flags tell which it was.
    answer.ok = anyRead || request.files.empty();
  }
  answer.files = std::move(request.files);
  return answer;
}

void AsyncFileQueue::Step() {
  if (inFlight_ || waiting_.empty()) return;
  inFlight_ = std::move(waiting_.front());
  waiting_.pop_front();
  answer_ = Perform(*inFlight_);
}

void AsyncFileQueue::DeliverResults() {
  if (!inFlight_ || !answer_ || answer_->id != inFlight_->id) return;
  // The request leaves the queue before its callback runs, so a callback may queue the next one.
  Request_ done = std::move(*inFlight_);
  AsyncAnswer answer = std::move(*answer_);
  inFlight_.reset();
  answer_.reset();
  if (done.callback) done.callback(answer);
}

// The id counter is left alone, so ids given out before a clear do not come back.
void AsyncFileQueue::Clear() {
  waiting_.clear();
  inFlight_.reset();
  answer_.reset();
}

AsyncFileQueue& GameFileQueue() {
  static AsyncFileQueue queue;
  return queue;
}
