#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// One finished HTTP request, delivered as an asynchronous event with the id that Get returned.
struct HttpEvent {
  // As the game's HTTP event reads it: below 0 failed, anything else complete.
  static constexpr int kFailed = -1;
  static constexpr int kComplete = 0;

  int id = 0;
  int status = kFailed;
  // The server's answer code (200, 404 ...), or 0 when no answer came.
  long code = 0;
  std::string body;
};

// Asynchronous HTTP requests. Nothing here waits: Poll, called once a frame, moves the transfers on
// and returns the events of the requests that ended since the last call.
class HttpClient {
 public:
  HttpClient();
  ~HttpClient();
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  // Starts a GET of `url` and returns its id, above 0. A url with an empty host (the feature is switched
  // off) fails at the next Poll without any traffic.
  int Get(std::string_view url);
  // The same for a POST that sends `body` as it stands.
  int Post(std::string_view url, std::string_view body);
  std::vector<HttpEvent> Poll();
  // Requests that have not ended yet.
  std::size_t Pending() const;

 private:
  int Start(std::string_view url, const std::string* body);
  struct State;
  std::unique_ptr<State> state_;
};
