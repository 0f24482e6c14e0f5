#pragma once

#include <utility>

// Owns one system socket descriptor and closes it when it goes; it moves and never copies, so that the
// socket classes can move by default.
class SocketHandle {
 public:
  SocketHandle() = default;
  explicit SocketHandle(int handle) : handle_(handle) {}
  SocketHandle(SocketHandle&& other) noexcept : handle_(std::exchange(other.handle_, -1)) {}
  SocketHandle& operator=(SocketHandle&& other) noexcept {
    if (this != &other) {
      Close();
      handle_ = std::exchange(other.handle_, -1);
    }
    return *this;
  }
  ~SocketHandle() { Close(); }

  int Get() const { return handle_; }
  explicit operator bool() const { return handle_ >= 0; }

 private:
  void Close();

  int handle_ = -1;
};
