#pragma once
// Carries HTTP requests on loopback to the Service and its answers back, with cpp-httplib.
// It limits bodies, answers what never reaches the service (a body too large, a method no
// address takes) with the same JSON refusals, and logs one line per request: the address
// pattern, never the id, key, a token or a body. Connections are kept alive, but a worker
// thread is held only while a request is served (see ConnectionLoop.h), never by a
// connection waiting for its next request.
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <thread>

namespace httplib {
class Server;
}

namespace backend {

class Service;

// A log that writes each line, with its line break, to `fd` in one write: lines of requests
// served on different threads never run into each other (a write of up to 4 KiB to a pipe
// is never interleaved with another's).
std::function<void(std::string_view line)> lineLog(int fd);

struct HttpServerOptions {
  int port = 0;  // 0: a free port, chosen by the system
  int threads = 16;
  std::function<void(std::string_view line)> log;  // nothing: no log
  std::chrono::milliseconds idleLimit{5000};        // a kept-alive connection idle longer is closed
};

class HttpServer {
 public:
  // Binds 127.0.0.1 at once; throws std::runtime_error when the port is taken.
  HttpServer(Service& service, HttpServerOptions options);
  ~HttpServer();
  HttpServer(const HttpServer&) = delete;
  HttpServer& operator=(const HttpServer&) = delete;

  int port() const { return port_; }
  // Serves until stop() (from another thread or a signal handler's thread).
  void run();
  // Serves on a thread of its own, until stop() or the destructor.
  void start();
  void stop();

 private:
  Service& service_;
  HttpServerOptions options_;
  std::unique_ptr<httplib::Server> server_;
  std::thread thread_;
  std::atomic<bool> ended_ = false;
  int port_ = 0;
};

}  // namespace backend
