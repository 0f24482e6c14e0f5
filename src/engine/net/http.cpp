/*
 * Runs HTTP requests side by side on one curl multi handle. Starting a request gives it an id and
 * registers a transfer; the network work happens inside Poll, which turns finished transfers into
 * events and frees their handles. A request that cannot start still gets an id, and its failure
 * waits for the next Poll like any other outcome. The state has no lock, so callers must not use
 * one client from several threads at once.
 */
#include "engine/net/http.h"

#include <curl/curl.h>

#include <map>
#include <mutex>

#include "engine/base/log.h"

namespace {

// Curl holds raw pointers to this, so it lives behind a unique_ptr and must stay in place until
// its handle is cleaned up.
struct Transfer {
  int id = 0;
  CURL* easy = nullptr;
  std::string body;
  std::size_t maxBytes = 0;
  bool tooLarge = false;
};

std::size_t Collect(char* data, std::size_t size, std::size_t count, void* user) {
  auto& transfer = *static_cast<Transfer*>(user);
  const std::size_t bytes = size * count;
  // Checked before appending, so a body of exactly `maxBytes` passes and the piece that would
  // exceed it is not stored.
  if (transfer.body.size() + bytes > transfer.maxBytes) {
    transfer.tooLarge = true;
    return 0;  // anything short of `bytes` aborts the transfer
  }
  transfer.body.append(data, bytes);
  return bytes;
}

// The host part of "scheme://host:port/path", without brackets.
std::string_view HostOf(std::string_view url) {
  const std::size_t scheme = url.find("://");
  if (scheme == std::string_view::npos) return {};
  std::string_view rest = url.substr(scheme + 3);
  if (rest.starts_with('['))
    return rest.substr(1, rest.find(']') == std::string_view::npos ? 0 : rest.find(']') - 1);
  return rest.substr(0, rest.find_first_of(":/?#"));
}

}  // namespace

struct HttpClient::State {
  CURLM* multi = nullptr;
  int nextId = 1;
  // In milliseconds, for connecting and for the whole request alike.
  long timeout = 10000;
  std::size_t maxBytes = 4 << 20;
  std::map<int, std::unique_ptr<Transfer>> transfers;
  std::vector<HttpEvent> ready;
};

HttpClient::HttpClient() : state_(std::make_unique<State>()) {
  static std::once_flag once;
  // Curl's global setup is shared by the process, so it runs once however many clients there are.
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
  state_->multi = curl_multi_init();
}

HttpClient::~HttpClient() {
  // Handles must leave the multi handle before either is cleaned up. Unfinished requests end here
  // without an event.
  for (auto& [id, transfer] : state_->transfers) {
    curl_multi_remove_handle(state_->multi, transfer->easy);
    curl_easy_cleanup(transfer->easy);
  }
  curl_multi_cleanup(state_->multi);
}

int HttpClient::Get(std::string_view url) { return Start(url, nullptr); }

int HttpClient::Post(std::string_view url, std::string_view body) {
  const std::string text(body);
  return Start(url, &text);
}

int HttpClient::Start(std::string_view url, const std::string* body) {
  const int id = state_->nextId++;
  if (HostOf(url).empty()) {
    state_->ready.push_back({.id = id, .status = HttpEvent::kFailed});
    return id;
  }
  auto transfer = std::make_unique<Transfer>();
  transfer->id = id;
  transfer->maxBytes = state_->maxBytes;
  transfer->easy = curl_easy_init();
  // Curl copies string options, so this terminated copy may end with the call.
  const std::string address(url);
  CURL* easy = transfer->easy;
  curl_easy_setopt(easy, CURLOPT_URL, address.c_str());
  // HostOf accepts any scheme; this makes curl refuse the others.
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  // Keeps curl from using signals for timeouts, which would disturb a program with several
  // threads.
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, state_->timeout);
  curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, state_->timeout);
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, Collect);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
  // Poll finds its way back from the curl handle to the transfer through this pointer.
  curl_easy_setopt(easy, CURLOPT_PRIVATE, transfer.get());
  if (body) {
    // Copied by the library, so the text need not outlive this call.
    curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE, static_cast<long>(body->size()));
    // The size must be set first: the copy takes that many bytes, so a body may contain zero
    // bytes. This option also makes the request a POST.
    curl_easy_setopt(easy, CURLOPT_COPYPOSTFIELDS, body->c_str());
  }
  if (curl_multi_add_handle(state_->multi, easy) != CURLM_OK) {
    curl_easy_cleanup(easy);
    state_->ready.push_back({.id = id, .status = HttpEvent::kFailed});
    return id;
  }
  state_->transfers.emplace(id, std::move(transfer));
  return id;
}

std::vector<HttpEvent> HttpClient::Poll() {
  int running = 0;
  if (!state_->transfers.empty()) curl_multi_perform(state_->multi, &running);
  int left = 0;
  while (CURLMsg* message = curl_multi_info_read(state_->multi, &left)) {
    if (message->msg != CURLMSG_DONE) continue;
    Transfer* transfer = nullptr;
    curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, reinterpret_cast<char**>(&transfer));
    HttpEvent event{.id = transfer->id};
    if (message->data.result == CURLE_OK) {
      event.status = HttpEvent::kComplete;
      // An HTTP error such as 404 still counts as complete; the caller tells it by the code.
      curl_easy_getinfo(message->easy_handle, CURLINFO_RESPONSE_CODE, &event.code);
      event.body = std::move(transfer->body);
    } else if (transfer->tooLarge) {
      LogDebug("HTTP request {} gave more than {} bytes", transfer->id, transfer->maxBytes);
    }
    curl_multi_remove_handle(state_->multi, message->easy_handle);
    curl_easy_cleanup(message->easy_handle);
    state_->ready.push_back(std::move(event));
    // Comes last, as it destroys what `transfer` points to.
    state_->transfers.erase(transfer->id);
  }
  // Leaves the list empty, so each event is delivered once.
  return std::exchange(state_->ready, {});
}

// Counts undelivered events too, so polling until this is 0 misses none.
std::size_t HttpClient::Pending() const { return state_->transfers.size() + state_->ready.size(); }
