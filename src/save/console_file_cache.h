#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

class AsyncFileQueue;
struct AsyncAnswer;

// On Xbox One the save container is read into memory at sign-in, before the configuration: an index
// file "fileList" names the container's files, they are loaded in one group through the file queue,
// and a copy of each is kept by path. Then the configuration is read and the start-up goes on. One
// step of the sequence runs a frame.
class ConsoleFileCache {
 public:
  // `onReady` runs once per load, when every listed file has answered: it reads the configuration and
  // moves on to the logo room.
  ConsoleFileCache(AsyncFileQueue& queue, std::function<void()> onReady);

  void Step();
  // A new sign-in: everything cached is dropped and the load starts again. Answers still on their way
  // for the earlier load are ignored.
  void Reset();
  // The account signed out: nothing more happens until a reset.
  void ShutDown() { shutDown_ = true; }

  bool InitializationComplete() const { return initializationComplete_; }
  const std::vector<std::string>& FileList() const { return fileList_; }
  // The cached copy of a file, or nullptr.
  const std::vector<std::uint8_t>* Find(const std::string& path) const;

 private:
  void OnIndex(const AsyncAnswer& answer);
  void OnFiles(const AsyncAnswer& answer);

  AsyncFileQueue& queue_;
  std::function<void()> onReady_;
  std::vector<std::string> fileList_;
  std::map<std::string, std::vector<std::uint8_t>> fileCache_;
  bool fileListLoadStarted_ = false;
  bool fileListLoaded_ = false;
  bool fileCacheStarted_ = false;
  bool fileCacheComplete_ = false;
  bool initializationComplete_ = false;
  bool shutDown_ = false;
  // Which load an answer belongs to.
  int generation_ = 0;
};
