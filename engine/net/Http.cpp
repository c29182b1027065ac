#include "engine/net/Http.h"

#include <algorithm>

#include <curl/curl.h>
#include <pthread.h>
#include <signal.h>

#include <cctype>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <string_view>
#include <thread>

#include "engine/core/Clock.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

constexpr double kDefaultTimeoutMs = 30000;
// An answer larger than this is cut off with an error rather than filling the memory.
constexpr size_t kMaxResponseBytes = 32u << 20;
constexpr const char* kTimedOut = "The request timed out.";

void initCurlOnce() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// RFC 9110 token characters: what a method or a header name may consist of.
bool isToken(const std::string& s) {
  if (s.empty()) return false;
  for (unsigned char c : s) {
    const bool ok = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                    std::string_view("!#$%&'*+-.^_`|~").find(char(c)) != std::string_view::npos;
    if (!ok) return false;
  }
  return true;
}

// A header value may hold tabs and any byte from the space on, but no line break: a CR or LF
// would end the header and let the value forge new ones.
bool isHeaderValue(const std::string& s) {
  for (unsigned char c : s)
    if ((c < 0x20 && c != '\t') || c == 0x7f) return false;
  return true;
}

// Why the request cannot be sent as given, or "".
std::string refusal(const HttpRequest& request) {
  if (!isToken(request.method)) return "The request was refused: the method is not valid.";
  // curl reads the address up to a NUL, so the rest would silently be dropped.
  if (request.url.find('\0') != std::string::npos)
    return "The request was refused: the address is not valid.";
  for (const auto& [name, value] : request.headers)
    if (!isToken(name) || !isHeaderValue(value))
      return "The request was refused: a header name or value is not valid.";
  return "";
}

bool sameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower((unsigned char)a[i]) != std::tolower((unsigned char)b[i])) return false;
  return true;
}

// True for a request the transport may send again: a GET, HEAD or OPTIONS not marked `once`.
bool mayRepeat(const HttpRequest& request) {
  return !request.once && (request.method == "GET" || request.method == "HEAD" || request.method == "OPTIONS");
}

}  // namespace

// Owns the curl multi handle and the thread that drives it. Everything curl touches lives on
// the worker thread; the main thread only hands requests over and takes answers back, under
// the mutex, and wakes the worker with curl_multi_wakeup (which is safe from any thread).
class Http::Worker {
 public:
  Worker() : multi_(curl_multi_init()), thread_([this] { run(); }) {}

  ~Worker() {
    {
      std::lock_guard lock(mutex_);
      stop_ = true;
    }
    curl_multi_wakeup(multi_);
    thread_.join();
    curl_multi_cleanup(multi_);
  }

  void submit(int id, HttpRequest request) {
    {
      std::lock_guard lock(mutex_);
      submitted_.emplace_back(id, std::move(request));
      ++inFlight_;
    }
    curl_multi_wakeup(multi_);
  }

  void cancel(int id) {
    {
      std::lock_guard lock(mutex_);
      cancelled_.push_back(id);
    }
    curl_multi_wakeup(multi_);
  }

  std::vector<HttpResponse> takeFinished() {
    std::lock_guard lock(mutex_);
    return std::exchange(finished_, {});
  }

  bool waitIdle(double timeoutMs) {
    std::unique_lock lock(mutex_);
    return idle_.wait_for(lock, std::chrono::duration<double, std::milli>(timeoutMs),
                          [this] { return inFlight_ == 0; });
  }

 private:
  struct Transfer {
    int id = 0;
    CURLM* multi = nullptr;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    std::string body;
    std::string response;
    bool tooLarge = false;

    ~Transfer() {
      if (easy) {
        curl_multi_remove_handle(multi, easy);
        curl_easy_cleanup(easy);
      }
      curl_slist_free_all(headers);
    }
  };

  static size_t onData(char* data, size_t size, size_t count, void* user) {
    auto& t = *static_cast<Transfer*>(user);
    const size_t bytes = size * count;
    if (t.response.size() + bytes > kMaxResponseBytes) {
      t.tooLarge = true;
      return 0;  // makes curl abort the transfer
    }
    t.response.append(data, bytes);
    return bytes;
  }

  void run() {
    // With CURLOPT_NOSIGNAL, a write to a closed TLS socket may raise SIGPIPE; blocked on this
    // thread it only makes the write fail, which curl reports as a transfer error.
    sigset_t pipe;
    sigemptyset(&pipe);
    sigaddset(&pipe, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipe, nullptr);

    for (;;) {
      std::vector<std::pair<int, HttpRequest>> submitted;
      std::vector<int> cancelled;
      {
        std::lock_guard lock(mutex_);
        if (stop_) break;
        submitted.swap(submitted_);
        cancelled.swap(cancelled_);
      }
      for (auto& [id, request] : submitted) start(id, request);
      for (int id : cancelled) drop(id);
      int running = 0;
      curl_multi_perform(multi_, &running);
      collectFinished();
      curl_multi_poll(multi_, nullptr, 0, 1000, nullptr);
    }
    transfers_.clear();  // aborts whatever is still in flight
  }

  void start(int id, const HttpRequest& request) {
    auto t = std::make_unique<Transfer>();
    t->id = id;
    t->multi = multi_;
    t->easy = curl_easy_init();
    if (!t->easy) {
      finish(*t, -1, "The request could not be started.");
      return;
    }
    configure(*t, request);
    if (curl_multi_add_handle(multi_, t->easy) != CURLM_OK) {
      finish(*t, -1, "The request could not be started.");
      return;
    }
    transfers_.emplace(id, std::move(t));
  }

  static void configure(Transfer& t, const HttpRequest& request) {
    CURL* e = t.easy;
    curl_easy_setopt(e, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(e, CURLOPT_PRIVATE, &t);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Worker::onData);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    // Without it, cleaning up a request that is still resolving its host waits for the
    // resolver; the destructor must not wait for a slow network.
    curl_easy_setopt(e, CURLOPT_QUICK_EXIT, 1L);
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, long(std::lround(request.timeoutMs)));
    // curl repeats a request on a new connection when a reused one closes before any byte of
    // the answer, which it does only for a reused connection: a fresh one is never repeated.
    if (!mayRepeat(request)) curl_easy_setopt(e, CURLOPT_FRESH_CONNECT, 1L);

    bool expectGiven = false;
    for (const auto& [name, value] : request.headers) {
      // "Name;" is curl's spelling of a header sent with an empty value ("Name:" would drop it).
      const std::string line = value.empty() ? name + ";" : name + ": " + value;
      t.headers = curl_slist_append(t.headers, line.c_str());
      expectGiven = expectGiven || sameName(name, "Expect");
    }
    // curl asks large bodies to "Expect: 100-continue" and then waits for the server; our
    // servers answer small REST calls, so the wait would only add latency.
    if (!expectGiven) t.headers = curl_slist_append(t.headers, "Expect:");
    curl_easy_setopt(e, CURLOPT_HTTPHEADER, t.headers);

    const std::string& method = request.method;
    if (method == "HEAD") {
      curl_easy_setopt(e, CURLOPT_NOBODY, 1L);
    } else if (!request.body.empty() || method == "POST" || method == "PUT" || method == "PATCH") {
      t.body = request.body;
      curl_easy_setopt(e, CURLOPT_POSTFIELDS, t.body.data());
      curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(t.body.size()));
      // POSTFIELDS makes it a POST; any other method (a GET with a body too) keeps its name.
      if (method != "POST") curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, method.c_str());
    } else if (method == "GET") {
      curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
    } else {
      curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, method.c_str());
    }
  }

  void collectFinished() {
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(multi_, &left)) {
      if (msg->msg != CURLMSG_DONE) continue;
      Transfer* t = nullptr;
      curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &t);
      const CURLcode code = msg->data.result;
      if (code == CURLE_OK) {
        long status = 0;
        curl_easy_getinfo(t->easy, CURLINFO_RESPONSE_CODE, &status);
        finish(*t, int(status), std::move(t->response));
      } else if (code == CURLE_OPERATION_TIMEDOUT) {
        finish(*t, -1, kTimedOut);
      } else if (t->tooLarge) {
        finish(*t, -1, "The answer was too large.");
      } else {
        finish(*t, -1, curl_easy_strerror(code));
      }
      const int id = t->id;
      transfers_.erase(id);  // msg and t are invalid from here on
    }
  }

  // Hands an answer to the main thread. A status of -1 means no answer came.
  void finish(const Transfer& t, int status, std::string text) {
    HttpResponse answer;
    answer.status = status;
    answer.isError = status == -1;
    answer.response = std::move(text);
    answer.requestId = t.id;
    {
      std::lock_guard lock(mutex_);
      finished_.push_back(std::move(answer));
      --inFlight_;
    }
    idle_.notify_all();
  }

  void drop(int id) {
    if (transfers_.erase(id) == 0) return;  // already finished: poll() skips its answer
    {
      std::lock_guard lock(mutex_);
      --inFlight_;
    }
    idle_.notify_all();
  }

  CURLM* multi_;
  std::unordered_map<int, std::unique_ptr<Transfer>> transfers_;  // worker thread only

  std::mutex mutex_;
  std::condition_variable idle_;
  std::vector<std::pair<int, HttpRequest>> submitted_;
  std::vector<int> cancelled_;
  std::vector<HttpResponse> finished_;
  int inFlight_ = 0;  // handed to the worker and neither finished nor dropped
  bool stop_ = false;

  std::thread thread_;  // last: starts after everything above exists
};

Http::Http(const Clock& clock) : clock_(clock) {
  initCurlOnce();
  worker_ = std::make_unique<Worker>();
}

Http::~Http() = default;

int Http::request(HttpRequest request, std::function<void(const HttpResponse&)> onAnswer) {
  const int id = nextId_++;
  const std::string why = refusal(request);
  log_.push_back({clock_.now(), why.empty() ? request.method : "?", log::redact(request.url), 0});
  pending_.emplace(id, Pending{std::move(onAnswer), log_.size() - 1});
  if (!why.empty()) {
    HttpResponse answer;
    answer.isError = true;
    answer.response = why;
    answer.requestId = id;
    refused_.push_back(std::move(answer));
    return id;
  }
  if (!std::isfinite(request.timeoutMs) || request.timeoutMs <= 0) request.timeoutMs = kDefaultTimeoutMs;
  worker_->submit(id, std::move(request));
  return id;
}

void Http::cancel(int requestId) {
  if (pending_.erase(requestId) > 0) worker_->cancel(requestId);
}

void Http::poll() {
  std::vector<HttpResponse> answers = std::exchange(refused_, {});
  for (HttpResponse& a : worker_->takeFinished()) answers.push_back(std::move(a));
  for (const HttpResponse& answer : answers) {
    auto it = pending_.find(answer.requestId);
    if (it == pending_.end()) continue;  // cancelled
    Pending p = std::move(it->second);
    pending_.erase(it);
    HttpLogEntry& entry = log_[p.logIndex];
    entry.status = answer.status;
    log::info("http", entry.method + " " + entry.url + " -> " + std::to_string(answer.status));
    if (p.onAnswer) p.onAnswer(answer);
  }
}

bool Http::waitIdle(double timeoutMs) { return worker_->waitIdle(timeoutMs); }

std::optional<nlohmann::json> jsonBody(const HttpResponse& answer, std::string* why) {
  if (answer.isError) {
    if (why) *why = "the request failed: " + answer.response;
    return std::nullopt;
  }
  std::string reason;
  std::optional<nlohmann::json> value = json::decode(answer.response, &reason);
  if (!value && why) *why = "the answer " + reason;
  return value;
}

}  // namespace engine

namespace engine {

std::string percentEncode(std::string_view text) {
  static constexpr char hex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (unsigned char c : text) {
    const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                            c == '-' || c == '.' || c == '_' || c == '~';
    if (unreserved) {
      out += char(c);
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

std::string unsafeServiceAddress(std::string_view address) {
  auto startsWith = [&](std::string_view prefix) {
    if (address.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
      if (std::tolower(static_cast<unsigned char>(address[i])) != prefix[i]) return false;
    return true;
  };
  if (startsWith("https://")) return address.size() > 8 ? "" : "it names no host";
  if (!startsWith("http://")) return "it is neither https nor plain http";
  // The authority is everything up to the path, query or fragment. It must be the loopback
  // host itself, with at most a port of digits: "127.0.0.1:80@example.org" names the user
  // "127.0.0.1" at the host example.org.
  const std::string_view rest = address.substr(7);
  const std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
  for (std::string_view host : {"127.0.0.1", "localhost", "[::1]"}) {
    if (!authority.starts_with(host)) continue;
    const std::string_view after = authority.substr(host.size());
    if (after.empty()) return "";
    if (after.find('@') != std::string_view::npos) break;  // another host
    const std::string_view port = after.substr(1);
    if (after[0] == ':' && !port.empty() && port.size() <= 5 &&
        std::all_of(port.begin(), port.end(), [](char c) { return c >= '0' && c <= '9'; }))
      return "";
    // What follows is the address's own path run into the host: "http://127.0.0.1:8765"
    // with the path "app/key/..." put right after it.
    return "its loopback host is not followed by a port and \"/\" (a base address must end in \"/\")";
  }
  return "plain http goes to a loopback host only";
}

bool isSafeServiceAddress(std::string_view address) { return unsafeServiceAddress(address).empty(); }

}  // namespace engine
