// The local backend's connections, byte by byte: kept alive between requests without holding
// a worker, closed after what cannot be read as a request, when idle too long, and at stop.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <optional>
#include <regex>
#include <thread>

#include "tests/backend/backend_fixture.h"
#include "tests/support/loopback.h"

namespace backend_test {
namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

std::string request(const std::string& method, const std::string& path, const std::string& body = "",
                    const std::string& length = "") {
  std::string text = method + " " + LocalBackend::address(path) + " HTTP/1.1\r\nHost: 127.0.0.1\r\n";
  if (!body.empty() || !length.empty())
    text += "Content-Type: application/json\r\nContent-Length: " + (length.empty() ? std::to_string(body.size()) : length) + "\r\n";
  return text + "\r\n" + body;
}

const std::string tokenRequest = request("POST", "/identity/token", R"({"name": "Ann", "email": "ann@example.org"})");
const std::string meRequest = request("GET", "/identity/me");  // no token: 401

// One TCP connection to the backend, written and read as raw HTTP.
class Raw {
 public:
  explicit Raw(int port) : fd_(socket(AF_INET, SOCK_STREAM, 0)) {
    sockaddr_in address = testsupport::loopback(port);
    EXPECT_EQ(connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  }
  ~Raw() { close(fd_); }

  void write(const std::string& text) { ASSERT_EQ(send(fd_, text.data(), text.size(), MSG_NOSIGNAL), ssize_t(text.size())); }

  // The next answer's head and body, or nothing when the connection ends or nothing comes
  // within the time given.
  std::optional<std::string> answer(std::chrono::milliseconds within = 2s) {
    const auto until = Clock::now() + within;
    for (;;) {
      if (const auto head = in_.find("\r\n\r\n"); head != std::string::npos) {
        std::smatch length;
        const std::string headText = in_.substr(0, head);
        const std::size_t body = std::regex_search(headText, length, std::regex("Content-Length: (\\d+)"))
                                     ? std::stoul(length[1])
                                     : 0;
        if (in_.size() >= head + 4 + body) {
          std::string whole = in_.substr(0, head + 4 + body);
          in_.erase(0, whole.size());
          return whole;
        }
      }
      if (!readSome(until)) return std::nullopt;
    }
  }

  // The server closed the connection (within the time given), with nothing more sent.
  bool closedBy(Clock::time_point until) {
    while (readSome(until)) {
    }
    return ended_ && in_.empty();
  }

 private:
  bool readSome(Clock::time_point until) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count();
    pollfd one{fd_, POLLIN, 0};
    if (ended_ || poll(&one, 1, int(std::max<long>(0, left))) <= 0) return false;
    char buffer[4096];
    const ssize_t n = recv(fd_, buffer, sizeof buffer, 0);
    if (n <= 0) {
      ended_ = true;
      return false;
    }
    in_.append(buffer, std::size_t(n));
    return true;
  }

  int fd_;
  std::string in_;
  bool ended_ = false;
};

int status(const std::string& answer) { return std::stoi(answer.substr(9, 3)); }
bool saysClose(const std::string& answer) { return answer.find("\r\nConnection: close\r\n") != std::string::npos; }

TEST(BackendConnections, OneConnectionCarriesRequestsInTurnAndClosesAfterWhatCannotBeReadAsOne) {
  struct Case {
    const char* what;
    std::vector<std::string> writes;  // each one followed by the answers it gets
    std::vector<std::vector<int>> statuses;
    bool staysOpen;
  };
  const Case cases[] = {
      {"two requests, one after the other's answer", {tokenRequest, meRequest}, {{200}, {401}}, true},
      {"two requests in one write", {tokenRequest + meRequest}, {{200, 401}}, true},
      // httplib reads no body of a GET; left unread it would be taken for the next request.
      {"a GET with a body, then another request", {request("GET", "/identity/me", "{}") + meRequest}, {{401, 401}}, true},
      {"a line that is no request", {"BLAH\r\n\r\n" + meRequest}, {{400}}, false},
      // Refused at once, without waiting for a body that is never sent.
      {"a body said to be larger than any taken", {request("POST", "/identity/token", "{}", "100000000")}, {{413}}, false},
  };
  LocalBackend backend;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Raw raw(backend.port());
    const auto start = Clock::now();
    for (std::size_t w = 0; w < c.writes.size(); ++w) {
      raw.write(c.writes[w]);
      for (int expected : c.statuses[w]) {
        const std::optional<std::string> answer = raw.answer();
        ASSERT_TRUE(answer);
        EXPECT_EQ(status(*answer), expected) << *answer;
        const bool last = w + 1 == c.writes.size() && expected == c.statuses[w].back();
        EXPECT_EQ(saysClose(*answer), last && !c.staysOpen) << *answer;
      }
    }
    EXPECT_LT(Clock::now() - start, 1s);
    if (c.staysOpen) {
      raw.write(meRequest);
      const std::optional<std::string> answer = raw.answer();
      ASSERT_TRUE(answer);
      EXPECT_EQ(status(*answer), 401);
    } else {
      EXPECT_TRUE(raw.closedBy(Clock::now() + 1s));
    }
  }
}

// Two workers and eight players who keep their connections open between requests: a ninth
// is answered at once, and each of the eight can go on over its own connection.
TEST(BackendConnections, IdleKeptAliveConnectionsHoldNoWorker) {
  LocalBackend backend(2);
  std::vector<std::unique_ptr<Raw>> idle;
  for (int n = 0; n < 8; ++n) {
    idle.push_back(std::make_unique<Raw>(backend.port()));
    idle.back()->write(meRequest);
    ASSERT_TRUE(idle.back()->answer());
  }
  Raw ninth(backend.port());
  ninth.write(tokenRequest);
  const std::optional<std::string> answer = ninth.answer(1s);
  ASSERT_TRUE(answer);
  EXPECT_EQ(status(*answer), 200);
  for (auto& raw : idle) {
    raw->write(meRequest);
    ASSERT_TRUE(raw->answer(1s));
  }
}

TEST(BackendConnections, AnIdleConnectionIsClosedAfterItsLimitAndEveryOneAtStop) {
  auto backend = std::make_unique<LocalBackend>(4, 200ms);
  Raw quiet(backend->port());
  quiet.write(meRequest);
  ASSERT_TRUE(quiet.answer());
  const auto start = Clock::now();
  EXPECT_TRUE(quiet.closedBy(start + 2s));
  EXPECT_GE(Clock::now() - start, 200ms);

  // At stop, a connection waiting for its next request and one that never sent any.
  Raw waiting(backend->port());
  waiting.write(meRequest);
  ASSERT_TRUE(waiting.answer());
  Raw silent(backend->port());
  const auto stop = Clock::now();
  backend.reset();
  EXPECT_LT(Clock::now() - stop, 1s);
  EXPECT_TRUE(waiting.closedBy(Clock::now() + 1s));
  EXPECT_TRUE(silent.closedBy(Clock::now() + 1s));
}

}  // namespace
}  // namespace backend_test
