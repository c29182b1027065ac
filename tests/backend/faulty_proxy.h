#pragma once
// A proxy on 127.0.0.1, on a free port, between the game and a backend, that loses what
// passes it as a bad network does: for each request it is told to pass it on, to lose it
// (the connection closes before the backend sees it), to lose its answer (the backend acts
// on it, then the connection closes), or to deliver it twice (the second answer goes back).
// Answers may also be held for a while, so that two devices' requests interleave.
//
// It speaks just enough HTTP/1.1 for the game and the local backend: messages with a
// Content-Length, kept-alive client connections, one backend connection per request.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/loopback.h"

namespace backend_test {

class FaultyProxy {
 public:
  enum class Fault { none, loseRequest, loseAnswer, sendTwice };
  struct Fate {
    Fault fault = Fault::none;
    int holdMs = 0;  // before the answer goes back
  };
  // Called on the connection's thread with the request line ("PUT /.../data/data_tbl/ID HTTP/1.1").
  using Decide = std::function<Fate(const std::string& requestLine)>;

  FaultyProxy(int backendPort, Decide decide) : backendPort_(backendPort), decide_(std::move(decide)) {
    listener_ = testsupport::loopbackSocket(64, port_);
    acceptor_ = std::thread([this] { accepting(); });
  }
  ~FaultyProxy() {
    shutdown(listener_, SHUT_RDWR);
    acceptor_.join();
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
      for (int fd : open_) shutdown(fd, SHUT_RDWR);
    }
    for (std::thread& t : connections_) t.join();
    close(listener_);
  }
  FaultyProxy(const FaultyProxy&) = delete;
  FaultyProxy& operator=(const FaultyProxy&) = delete;

  int port() const { return port_; }

 private:

  // One whole message (head and body) from `fd`, with what was read beyond it left in `in`.
  static std::optional<std::string> readMessage(int fd, std::string& in) {
    char buffer[8192];
    auto more = [&] {
      const ssize_t n = recv(fd, buffer, sizeof buffer, 0);
      if (n > 0) in.append(buffer, size_t(n));
      return n > 0;
    };
    size_t end;
    while ((end = in.find("\r\n\r\n")) == std::string::npos)
      if (!more()) return std::nullopt;
    std::string head = in.substr(0, end);
    std::transform(head.begin(), head.end(), head.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    const size_t at = head.find("\r\ncontent-length:");
    const size_t whole = end + 4 + (at == std::string::npos ? 0 : std::stoul(head.substr(at + 17)));
    while (in.size() < whole)
      if (!more()) return std::nullopt;
    std::string message = in.substr(0, whole);
    in.erase(0, whole);
    return message;
  }

  static bool sendAll(int fd, const std::string& data) {
    for (size_t done = 0; done < data.size();) {
      const ssize_t n = send(fd, data.data() + done, data.size() - done, MSG_NOSIGNAL);
      if (n <= 0) return false;
      done += size_t(n);
    }
    return true;
  }

  // The backend's answer to one request, on a connection of its own.
  std::optional<std::string> exchange(const std::string& request) {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr = testsupport::loopback(backendPort_);
    std::optional<std::string> answer;
    std::string in;
    if (connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 && sendAll(fd, request))
      answer = readMessage(fd, in);
    close(fd);
    return answer;
  }

  void accepting() {
    for (int fd; (fd = accept(listener_, nullptr, nullptr)) >= 0;) {
      std::lock_guard lock(mutex_);
      if (stopping_) {
        close(fd);
        continue;
      }
      open_.push_back(fd);
      connections_.emplace_back([this, fd] { serve(fd); });
    }
  }

  void serve(int fd) {
    std::string in;
    while (const std::optional<std::string> request = readMessage(fd, in)) {
      const Fate fate = decide_(request->substr(0, request->find("\r\n")));
      if (fate.fault == Fault::loseRequest) break;
      std::optional<std::string> answer = exchange(*request);
      if (fate.fault == Fault::sendTwice) answer = exchange(*request);
      if (!answer || fate.fault == Fault::loseAnswer) break;
      if (fate.holdMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(fate.holdMs));
      if (!sendAll(fd, *answer)) break;
    }
    std::lock_guard lock(mutex_);
    open_.erase(std::find(open_.begin(), open_.end(), fd));
    close(fd);
  }

  int backendPort_;
  Decide decide_;
  int listener_ = -1;
  int port_ = 0;
  std::mutex mutex_;
  bool stopping_ = false;
  std::vector<int> open_;
  std::vector<std::thread> connections_;
  std::thread acceptor_;
};

}  // namespace backend_test
