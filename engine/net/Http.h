#pragma once
// Asynchronous HTTP on libcurl.
//
// Requests run on one worker thread that drives a curl multi handle, so the frame never
// waits on the network. Answers are handed over to the main thread and their callbacks run
// only in poll() (frame stage 1), one after another, in the order the requests finished.
//
// An answer always has the phase "ended". `status` is the HTTP status, or -1 when no answer
// came (no connection, a time-out, a refused request); then `isError` is set and `response`
// says why: "The request timed out." for a time-out, the transfer error's text otherwise.
//
// Rules the game relies on:
// - A GET may carry a body (sent with the method GET, as the backend's session check expects).
// - TLS certificates and host names are always verified; only http and https are spoken.
// - Redirects are not followed: a redirect would carry the request's headers (and with them
//   a session token) to whatever host the answer names. The 3xx answer is delivered as is.
// - A request that may change data is sent at most once: POST, PUT, PATCH and DELETE always,
//   and any request marked `once` (a GET that ends a session, say). A reused kept-alive
//   connection that turns out closed before any answer would otherwise have the request sent
//   again on a new one, after the server may already have acted on it; such a request goes on
//   a connection of its own instead, and a lost answer is reported as no answer (-1).
// - A method, header name or header value holding a line break or other control character
//   is refused without sending anything (it could forge further headers or requests).
// - Nothing that may carry a secret is logged: the log holds the method, the address passed
//   through log::redact and the status; never headers or bodies.
// - The destructor does not wait for requests in flight: they are aborted and their
//   callbacks never run.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

class Clock;

struct HttpRequest {
  std::string method = "GET";
  std::string url;
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;
  double timeoutMs = 30000;  // the whole exchange; not finite or <= 0: the default 30 s
  bool once = false;         // never sent twice, whatever the method (see above)
};

struct HttpResponse {
  int status = -1;
  std::string response;
  std::string phase = "ended";
  bool isError = false;
  int requestId = 0;
};

struct HttpLogEntry {
  double time;         // clock time when the request was made
  std::string method;
  std::string url;     // redacted
  int status;          // 0 until answered (and for a cancelled request)
};

// The JSON value an answer carries, decoded within json::decode's limits (so an answer
// nested too deep or too long is refused like any undecodable body). nullopt, with *why
// set when given, for a request that failed (isError) or a body that does not decode: the
// caller treats both as a failed request. Answers with any status are decoded, since a
// backend's error answers carry JSON too.
std::optional<nlohmann::json> jsonBody(const HttpResponse& answer, std::string* why = nullptr);

// `text` percent-encoded for a path segment or a query value: every byte but the unreserved
// ones (letters, digits, "-", ".", "_", "~") as %XX.
std::string percentEncode(std::string_view text);

// True for an address a secret may travel to: https (whose certificates Http checks), or
// plain http to a loopback host (127.0.0.1, localhost, [::1]) only.
bool isSafeServiceAddress(std::string_view address);
// Why `address` is not such an address, without quoting it (it may carry a key): "it is
// neither https nor plain http", "plain http goes to a loopback host only", "its loopback
// host is not followed by a port and \"/\" ..."; "" when it is one.
std::string unsafeServiceAddress(std::string_view address);

class Http {
 public:
  // Times the log by `clock`.
  explicit Http(const Clock& clock);
  ~Http();
  Http(const Http&) = delete;
  Http& operator=(const Http&) = delete;

  // Starts a request; returns its id (from 1). `onAnswer` runs in a later poll(), never
  // inside this call, also when the request is refused at once.
  int request(HttpRequest request, std::function<void(const HttpResponse&)> onAnswer);
  // Drops the request: its callback will not run. Unknown or answered ids are ignored.
  void cancel(int requestId);
  // Frame stage 1: runs the callbacks of the requests that finished. A callback may start
  // or cancel requests; new answers wait for the next poll().
  void poll();
  // True while some request has not been answered in poll() (nor cancelled).
  bool busy() const { return !pending_.empty(); }
  const std::vector<HttpLogEntry>& log() const { return log_; }
  // For tests: waits (real time) until every request in flight has finished on the worker,
  // up to timeoutMs; true when none is left. Their callbacks still wait for poll().
  bool waitIdle(double timeoutMs);

 private:
  struct Pending {
    std::function<void(const HttpResponse&)> onAnswer;
    size_t logIndex;
  };
  class Worker;

  const Clock& clock_;
  std::unique_ptr<Worker> worker_;
  std::unordered_map<int, Pending> pending_;  // main thread only
  std::vector<HttpLogEntry> log_;
  std::vector<HttpResponse> refused_;  // answered without being sent, delivered in poll()
  int nextId_ = 1;
};

}  // namespace engine
