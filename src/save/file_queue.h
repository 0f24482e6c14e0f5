#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/io/io_result.h"

// The save system's file layer.
//
// LoadFileNow and SaveFileNow read and write one whole file within the call; every save and load of
// the game on desktop and phones goes through them. A failed write says why, so the player can be told.
//
// AsyncFileQueue is the queue of real asynchronous requests that the consoles' grouped save data needs:
// requests wait in order, one is in flight at a time, and its answer arrives in a later frame as an
// asynchronous result carrying the request's id. Only the console file cache queues requests; on other
// platforms the queue stays empty.

IoResult<std::vector<std::uint8_t>> LoadFileNow(const std::string& path);
// Refused while saving is blocked (save_files.h).
IoStatus SaveFileNow(const std::string& path, const std::vector<std::uint8_t>& bytes);

enum class AsyncRequestType { Save = 0, Load = 1, SaveGroup = 2, LoadGroup = 3 };

// How the console's save dialog names the group a request belongs to.
struct AsyncGroupOptions {
  std::string group = "Tillwick";
  int gamepadIndex = 0;
  bool showDialog = false;
  std::string slotTitle = "Tillwick";
  std::string subtitle = "Tillwick Save Data";
};

struct AsyncFile {
  std::string path;
  // What to write, or what was read.
  std::vector<std::uint8_t> bytes;
  // For a load: whether this file was there and read.
  bool ok = false;
};

// The answer to one request. `ok` is the request's status: a save that failed to write any of its files,
// or a load that found none, is reported as a failure with the reason.
struct AsyncAnswer {
  int id = 0;
  bool ok = false;
  std::string error;
  std::vector<AsyncFile> files;
};

using AsyncCallback = std::function<void(AsyncAnswer&)>;

class AsyncFileQueue {
 public:
  // Queues a request and returns its id, which is never reused. For a single save or load, `files`
  // holds one entry.
  int Request(AsyncRequestType type, std::vector<AsyncFile> files, AsyncCallback callback,
              std::string caller = {}, AsyncGroupOptions options = {});

  // Once a frame: when idle, the first waiting request goes to the platform's save data.
  void Step();
  // Once a frame, in the asynchronous-results phase: the answer of the request in flight, when it has
  // come, goes to its callback, and the queue is idle again. An answer to a dropped request is ignored.
  void DeliverResults();

  bool Busy() const { return inFlight_.has_value() || !waiting_.empty(); }
  std::size_t Waiting() const { return waiting_.size(); }
  // Restarting the game or a console sign-out: every request is dropped, the one in flight included,
  // and no callback of theirs runs.
  void Clear();

 private:
  struct Request_ {
    int id = 0;
    AsyncRequestType type = AsyncRequestType::Load;
    std::vector<AsyncFile> files;
    AsyncCallback callback;
    std::string caller;
    AsyncGroupOptions options;
  };
  // The local stand-in for the console service does the work at once and answers one frame later.
  AsyncAnswer Perform(Request_& request) const;

  std::deque<Request_> waiting_;
  std::optional<Request_> inFlight_;
  std::optional<AsyncAnswer> answer_;
  int nextId_ = 1;
};

// The game's one queue, made at start-up and kept for the process.
AsyncFileQueue& GameFileQueue();
