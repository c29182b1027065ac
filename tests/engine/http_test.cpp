#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/net/Http.h"
#include "tests/support/loopback.h"

using engine::Http;
using engine::HttpRequest;
using engine::HttpResponse;

namespace {

using Headers = std::vector<std::pair<std::string, std::string>>;

HttpRequest req(std::string method, std::string url, Headers headers = {}, std::string body = "",
                double timeoutMs = 30000) {
  // The values fill HttpRequest by position, so their order must match the order of its fields.
  return {std::move(method), std::move(url), std::move(headers), std::move(body), timeoutMs};
}

// A one-shot loopback server that records the raw request it gets (request line, headers
// and body as they went over the wire) and answers "200 ok". cpp-httplib ignores the body
// of a GET, so what a GET carries is checked here.
class RecordingServer {
 public:
  RecordingServer() {
    listener_ = testsupport::loopbackSocket(1, port_);
    thread_ = std::thread([this] { serveOne(); });
  }
  ~RecordingServer() {
    shutdown(listener_, SHUT_RDWR);
    thread_.join();
    close(listener_);
  }
  std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/record"; }
  // What arrived (waits for the request).
  std::string received() { return received_.get(); }

 private:
  void serveOne() {
    const int fd = accept(listener_, nullptr, nullptr);
    if (fd < 0) {
      // Fulfils the promise even without a request, so that a waiting received() returns.
      got_.set_value("");
      return;
    }
    std::string in;
    char buffer[4096];
    size_t need = std::string::npos;
    // TCP may split the request anywhere, so reading goes on until the end of the headers has been
    // seen and the body is complete. While need is npos, the total length is not known yet.
    while (need == std::string::npos || in.size() < need) {
      const ssize_t n = recv(fd, buffer, sizeof buffer, 0);
      if (n <= 0) break;
      in.append(buffer, size_t(n));
      const size_t end = in.find("\r\n\r\n");
      if (need == std::string::npos && end != std::string::npos) {
        const size_t at = in.find("Content-Length: ");
        // Without a Content-Length, at is npos, which is not below end, and the body counts as
        // empty. 16 is the length of the searched text, and stoul() stops at the line end after
        // the digits.
        const size_t length = at < end ? std::stoul(in.substr(at + 16)) : 0;
        // With the blank line found at 100 and a length of 12, need is 100 + 4 + 12 = 116 bytes.
        need = end + 4 + length;
      }
    }
    // Set before the answer goes out, so the text is ready by the time the client has its
    // response.
    got_.set_value(in);
    const std::string answer = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok";
    // MSG_NOSIGNAL turns a connection the client has already closed into an error result; a
    // SIGPIPE would end the whole test run.
    send(fd, answer.data(), answer.size(), MSG_NOSIGNAL);
    close(fd);
  }

  int listener_ = -1;
  int port_ = 0;
  std::promise<std::string> got_;
  // Initialised from got_, so it must stay declared after it.
  std::future<std::string> received_ = got_.get_future();
  std::thread thread_;
};

// A loopback server that keeps its connections alive and answers every request "200 ok",
// except a request whose path ends in "/drop": that one is read whole and counted, and then
// its connection is closed without an answer, as a server does that acted on a request and
// lost the connection before it could answer.
class DroppingServer {
 public:
  DroppingServer() {
    listener_ = testsupport::loopbackSocket(8, port_);
    acceptor_ = std::thread([this] { accepting(); });
  }
  ~DroppingServer() {
    shutdown(listener_, SHUT_RDWR);
    acceptor_.join();
    {
      std::lock_guard lock(mutex_);
      for (int fd : open_) shutdown(fd, SHUT_RDWR);
    }
    for (std::thread& t : connections_) t.join();
    close(listener_);
  }
  std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
  // The request lines that arrived, in order.
  std::vector<std::string> received() {
    std::lock_guard lock(mutex_);
    return received_;
  }

 private:
  void accepting() {
    for (int fd; (fd = accept(listener_, nullptr, nullptr)) >= 0;) {
      std::lock_guard lock(mutex_);
      open_.push_back(fd);
      connections_.emplace_back([this, fd] { serve(fd); });
    }
  }

  void serve(int fd) {
    std::string in;
    char buffer[4096];
    auto more = [&] {
      const ssize_t n = recv(fd, buffer, sizeof buffer, 0);
      if (n > 0) in.append(buffer, size_t(n));
      return n > 0;
    };
    for (bool open = true; open;) {
      const size_t end = in.find("\r\n\r\n");
      if (end == std::string::npos) {
        if (!more()) break;
        continue;
      }
      const size_t at = in.find("Content-Length: ");
      const size_t whole = end + 4 + (at < end ? std::stoul(in.substr(at + 16)) : 0);
      while (in.size() < whole && more()) {
      }
      const std::string line = in.substr(0, in.find("\r\n"));
      in.erase(0, whole);
      {
        std::lock_guard lock(mutex_);
        received_.push_back(line);
      }
      open = line.find("/drop ") == std::string::npos;
      const std::string answer = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok";
      if (open) send(fd, answer.data(), answer.size(), MSG_NOSIGNAL);
    }
    std::lock_guard lock(mutex_);
    open_.erase(std::find(open_.begin(), open_.end(), fd));
    close(fd);
  }

  int listener_ = -1;
  int port_ = 0;
  std::mutex mutex_;
  std::vector<std::string> received_;
  std::vector<int> open_;
  std::vector<std::thread> connections_;
  std::thread acceptor_;
};

// A loopback server with a few routes, and an Http client with a clock of its own.
//   /hello           200 "hi there"
//   /echo            200 and a JSON echo of the method, the X-* headers and the body (any method)
//   /missing         404 "no such thing"
//   /slow            holds the answer until the test releases it (or 20 s pass)
class HttpTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::log::setQuiet(true);
    server.Get("/hello", [](const httplib::Request&, httplib::Response& res) {
      res.set_content("hi there", "text/plain");
    });
    const auto echo = [](const httplib::Request& req, httplib::Response& res) {
      // Starts as an empty object, so that a request without X-* headers echoes {} and not null.
      nlohmann::json headers = nlohmann::json::object();
      for (const auto& [name, value] : req.headers)
        if (name.rfind("X-", 0) == 0) headers[name] = value;
      const nlohmann::json echoed = {{"method", req.method}, {"headers", headers}, {"body", req.body}};
      res.set_content(engine::json::encode(echoed), "application/json");
    };
    server.Get("/echo", echo);
    server.Post("/echo", echo);
    server.Put("/echo", echo);
    server.Delete("/echo", echo);
    server.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
      res.status = 404;
      res.set_content("no such thing", "text/plain");
    });
    server.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
      std::unique_lock lock(slowMutex);
      slowGate.wait_for(lock, std::chrono::seconds(20), [this] { return released; });
      res.set_content("late", "text/plain");
    });
    // Binding is separate from listening so that the port is known here, before the server thread
    // starts.
    port = server.bind_to_any_port("127.0.0.1");
    ASSERT_GT(port, 0);
    serverThread = std::thread([this] { server.listen_after_bind(); });
    // stop() before the accept loop runs would be lost and leave TearDown waiting forever.
    for (int i = 0; i < 5000 && !server.is_running(); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_TRUE(server.is_running());
    http = std::make_unique<Http>(clock);
  }

  void TearDown() override {
    // The /slow handler must be let go first, or stopping the server would wait for it. reset()
    // does nothing if a test has already destroyed the client.
    release();
    http.reset();
    server.stop();
    // The thread was never started if an assertion in SetUp failed before that point, and joining
    // it then would throw.
    if (serverThread.joinable()) serverThread.join();
  }

  void release() {
    {
      std::lock_guard lock(slowMutex);
      // Changed under the mutex, so a handler cannot miss the wake-up between testing the flag and
      // going to sleep. The flag stays set, so later /slow requests return at once and a second
      // release() is harmless.
      released = true;
    }
    slowGate.notify_all();
  }

  std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port) + path; }

  // Sends one request and returns its answer, as the next poll() delivers it.
  HttpResponse answer(HttpRequest request) {
    std::optional<HttpResponse> got;
    http->request(std::move(request), [&](const HttpResponse& r) { got = r; });
    EXPECT_TRUE(http->waitIdle(10000));
    http->poll();
    EXPECT_TRUE(got.has_value());
    // Falls back to an empty response, so that a missing answer shows as failed expectations and
    // not as an access to an empty optional.
    return got.value_or(HttpResponse{});
  }

  // A loopback port that nothing listens on.
  static int closedPort() {
    int port = 0;
    close(testsupport::loopbackSocket(0, port));
    return port;
  }

  httplib::Server server;
  std::thread serverThread;
  int port = 0;
  std::mutex slowMutex;
  std::condition_variable slowGate;
  bool released = false;
  engine::Clock clock;
  std::unique_ptr<Http> http;
};

TEST_F(HttpTest, Answers) {
  struct Case {
    const char* what;
    HttpRequest request;
    int status;
    bool isError;
    std::string response;  // expected answer text, or, for /echo, the expected echo fields
  };
  // An empty expected text stands for "some error message, whatever its wording". The NUL byte is
  // appended as a counted string, because a literal would end at it. The time-out case allows 300
  // ms, far less than /slow holds its answer.
  const Case cases[] = {
      {"200 with a body", req("GET", url("/hello")), 200, false, "hi there"},
      {"404 is an answer, not an error", req("GET", url("/missing")), 404, false, "no such thing"},
      {"headers reach the server", req("GET", url("/echo"), {{"X-Kind", "Session"}, {"X-Lang", "en-US"}}),
       200, false, R"({"method":"GET","headers":{"X-Kind":"Session","X-Lang":"en-US"},"body":""})"},
      {"a POST carries a body", req("POST", url("/echo"), {}, "abc"), 200, false,
       R"({"method":"POST","headers":{},"body":"abc"})"},
      {"a PUT carries a body", req("PUT", url("/echo"), {}, "p"), 200, false,
       R"({"method":"PUT","headers":{},"body":"p"})"},
      {"a DELETE without a body", req("DELETE", url("/echo")), 200, false,
       R"({"method":"DELETE","headers":{},"body":""})"},
      {"refused connection", req("GET", "http://127.0.0.1:" + std::to_string(closedPort()) + "/"), -1, true,
       ""},
      {"time-out", req("GET", url("/slow"), {}, "", 300), -1, true, "The request timed out."},
      {"a scheme other than http(s)", req("GET", "file:///etc/hostname"), -1, true, ""},
      {"a header value that would forge another header",
       req("GET", url("/echo"), {{"X-A", "1\r\nX-Forged: 2"}}), -1, true, ""},
      {"a header name with a colon", req("GET", url("/echo"), {{"X-A: b", "1"}}), -1, true, ""},
      {"a method with a space", req("GET /x", url("/echo")), -1, true, ""},
      {"an address with a NUL byte", req("GET", url("/hello") + std::string(1, '\0') + "x"), -1, true, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HttpResponse r = answer(c.request);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.isError, c.isError);
    EXPECT_EQ(r.phase, "ended");
    if (c.response.empty())
      EXPECT_FALSE(r.response.empty());  // an error says why
    else if (c.response.front() == '{')
      EXPECT_EQ(engine::json::decode(r.response), engine::json::decode(c.response));
    else
      EXPECT_EQ(r.response, c.response);
  }
  EXPECT_FALSE(http->busy());
}

// The backend's session check is a GET with a JSON body and headers of its own.
TEST_F(HttpTest, GetCarriesItsBodyAndHeaders) {
  RecordingServer recorder;
  const std::string body = R"({"user":"x"})";
  const Headers headers = {{"Content-Type", "application/json"}, {"X-Empty", ""}};
  HttpResponse r = answer(req("GET", recorder.url(), headers, body));
  EXPECT_EQ(r.status, 200);
  const std::string got = recorder.received();
  EXPECT_EQ(got.rfind("GET /record HTTP/1.1\r\n", 0), 0u) << got;
  EXPECT_NE(got.find("\r\nContent-Type: application/json\r\n"), std::string::npos) << got;
  // The 12 bytes of {"user":"x"}.
  EXPECT_NE(got.find("\r\nContent-Length: 12\r\n"), std::string::npos) << got;
  EXPECT_NE(got.find("\r\nX-Empty:"), std::string::npos) << got;
  // A client that sends Expect may hold back the body until a 100 Continue arrives, and the
  // recorder sends none.
  EXPECT_EQ(got.find("Expect:"), std::string::npos) << got;
  EXPECT_EQ(got.substr(got.size() - body.size()), body);
}

TEST_F(HttpTest, AnswersAreDeliveredOnlyInPoll) {
  int calls = 0;
  int seenId = 0;
  const int id = http->request(req("GET", url("/hello")), [&](const HttpResponse& r) {
    ++calls;
    seenId = r.requestId;
  });
  EXPECT_TRUE(http->busy());
  ASSERT_TRUE(http->waitIdle(10000));
  EXPECT_EQ(calls, 0);
  EXPECT_TRUE(http->busy());  // finished, but not yet answered
  http->poll();
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(seenId, id);
  EXPECT_FALSE(http->busy());
  http->poll();
  EXPECT_EQ(calls, 1);

  // Refused requests too wait for poll().
  http->request(req("BAD METHOD", url("/hello")), [&](const HttpResponse&) { ++calls; });
  EXPECT_EQ(calls, 1);
  // No waitIdle() is needed before this: a refused request has its answer ready for the very next
  // poll().
  http->poll();
  EXPECT_EQ(calls, 2);
}

TEST_F(HttpTest, CancelledRequestIsNeverAnswered) {
  bool called = false;
  const int slow = http->request(req("GET", url("/slow")), [&](const HttpResponse&) { called = true; });
  const int done = http->request(req("GET", url("/hello")), [&](const HttpResponse&) { called = true; });
  // Also takes the request out of what waitIdle() waits for; otherwise the wait below would run
  // into the 20 s hold.
  http->cancel(slow);  // held by the server
  ASSERT_TRUE(http->waitIdle(10000));
  http->cancel(done);  // finished on the worker, not yet answered
  // An id that was never handed out is ignored.
  http->cancel(12345);
  http->poll();
  EXPECT_FALSE(called);
  EXPECT_FALSE(http->busy());
}

TEST_F(HttpTest, CallbackMayStartTheNextRequest) {
  std::vector<int> statuses;
  http->request(req("GET", url("/hello")), [&](const HttpResponse& first) {
    statuses.push_back(first.status);
    http->request(req("GET", url("/missing")),
                  [&](const HttpResponse& second) { statuses.push_back(second.status); });
  });
  ASSERT_TRUE(http->waitIdle(10000));
  http->poll();
  // A request started inside a callback is not answered by the poll() that is running; it needs a
  // round of its own.
  EXPECT_EQ(statuses, std::vector<int>{200});
  ASSERT_TRUE(http->waitIdle(10000));
  http->poll();
  EXPECT_EQ(statuses, (std::vector<int>{200, 404}));
}

// The destructor aborts what is in flight. Run on a second thread, so that a hang shows as a
// failure instead of a stuck test run.
TEST_F(HttpTest, DestructorDoesNotWaitForSlowRequests) {
  bool called = false;
  http->request(req("GET", url("/slow")), [&](const HttpResponse&) { called = true; });
  std::this_thread::sleep_for(std::chrono::milliseconds(100));  // let it reach the server
  auto destroyed = std::async(std::launch::async, [this] { http.reset(); });
  // The limit is half of the 20 s that /slow holds, so a destructor that waits for the server
  // fails here.
  EXPECT_EQ(destroyed.wait_for(std::chrono::seconds(10)), std::future_status::ready);
  // Lets even a stuck destructor finish, so that the wait() below can return.
  release();
  destroyed.wait();
  EXPECT_FALSE(called);
}

TEST_F(HttpTest, LogHoldsNoSecrets) {
  const std::string secret = "0123456789abcdefSECRET";
  engine::log::setQuiet(false);
  ::testing::internal::CaptureStderr();
  for (int i = 0; i < 2; ++i) clock.advance();
  // The secret travels in all three places that could leak it: the query, a header and the body.
  answer(req("POST", url("/echo?user-token=" + secret + "&page=2"), {{"user-token", secret}},
             "{\"password\":\"" + secret + "\"}"));
  const std::string console = ::testing::internal::GetCapturedStderr();
  engine::log::setQuiet(true);

  ASSERT_EQ(http->log().size(), 1u);
  const engine::HttpLogEntry& e = http->log()[0];
  EXPECT_EQ(e.method, "POST");
  EXPECT_EQ(e.status, 200);
  EXPECT_DOUBLE_EQ(e.time, clock.now());
  // The parameter's name and the harmless parameter stay readable; only the secret value has to be
  // gone.
  EXPECT_NE(e.url.find("/echo?user-token="), std::string::npos);
  EXPECT_NE(e.url.find("page=2"), std::string::npos);
  EXPECT_EQ(e.url.find(secret), std::string::npos) << e.url;
  // Proves that the request was printed at all, without which the next check would pass on empty
  // output.
  EXPECT_NE(console.find("POST"), std::string::npos) << console;
  EXPECT_EQ(console.find(secret), std::string::npos) << console;
}

// A kept-alive connection that closes before the answer makes curl send the request again on
// a new one. A request that changes data must never go twice: the first may have been acted on.
TEST_F(HttpTest, ARequestThatChangesDataIsNeverSentTwice) {
  struct Case {
    const char* what;
    HttpRequest request;
    size_t sent;  // times it reached the server
  };
  auto once = [](HttpRequest r) {
    r.once = true;
    return r;
  };
  DroppingServer dropping;
  const Case cases[] = {
      {"POST", req("POST", dropping.url("/drop"), {}, "{}"), 1},
      {"PUT", req("PUT", dropping.url("/drop"), {}, "{}"), 1},
      {"PATCH", req("PATCH", dropping.url("/drop"), {}, "{}"), 1},
      {"DELETE", req("DELETE", dropping.url("/drop")), 1},
      {"a GET marked once", once(req("GET", dropping.url("/drop"))), 1},
      // A plain GET changes nothing: curl may well try it again on a new connection.
      {"a GET", req("GET", dropping.url("/drop")), 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const size_t before = dropping.received().size();
    // An answered request first, so that a kept-alive connection waits in curl's pool.
    EXPECT_EQ(answer(req("GET", dropping.url("/keep"))).status, 200);
    const HttpResponse r = answer(c.request);
    EXPECT_EQ(r.status, -1);
    EXPECT_TRUE(r.isError);
    const std::vector<std::string> got = dropping.received();
    const auto dropped = std::count_if(got.begin() + long(before), got.end(),
                                       [](const std::string& line) { return line.find("/drop ") != std::string::npos; });
    EXPECT_EQ(size_t(dropped), c.sent);
  }
}

}  // namespace
