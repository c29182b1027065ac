#pragma once
// Kept-alive connections without a thread each: between requests a connection waits in one
// epoll set, watched by one thread, and a worker takes it only once its next request has
// begun to arrive, serves that one request and gives it back. So a worker is held only while
// a request is read, handled and answered, however many players keep a connection open, and
// a connection with more requests waiting goes to the back of the queue after each one.
//
// It is the task queue httplib's accept loop hands each new socket to (see HttpServer.cpp):
// httplib makes it when it starts listening and shuts it down when it stops.
#include <httplib.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>

namespace backend {

struct ConnectionTimes {
  std::chrono::milliseconds read{5000};   // for the rest of a request once it has begun
  std::chrono::milliseconds write{5000};  // for the client to take each part of an answer
  std::chrono::milliseconds idle{5000};   // a connection idle longer between requests is closed
};

// One client's socket, read through a buffer of its own: a client may send its next request
// with this one, and what was read of it waits here for the next turn.
class Connection final : public httplib::Stream {
 public:
  Connection(int socket, const ConnectionTimes& times) : socket_(socket), times_(times) {}

  bool is_readable() const override;
  bool is_writable() const override;
  ssize_t read(char* ptr, std::size_t size) override;
  ssize_t write(const char* ptr, std::size_t size) override;
  void get_remote_ip_and_port(std::string& ip, int& port) const override;
  void get_local_ip_and_port(std::string& ip, int& port) const override;
  int socket() const override { return socket_; }

  // Part of a next request is already read.
  bool buffered() const { return begin_ < end_; }

  // Every later read fails at once: what is left of the request is not to be read.
  void stopReading() { reading_ = false; }

  // Requests served on it so far (by the worker that holds it).
  std::size_t served = 0;

 private:
  bool wait(short events, std::chrono::milliseconds limit) const;

  int socket_;
  const ConnectionTimes& times_;
  std::array<char, 4096> buffer_{};
  std::size_t begin_ = 0, end_ = 0;
  bool reading_ = true;
  // Guarded by the loop's lock.
  bool waiting_ = false;
  std::chrono::steady_clock::time_point idleSince_;
  friend class ConnectionLoop;
};

class ConnectionLoop final : public httplib::TaskQueue {
 public:
  // Serves one request read from the connection; `last`: its answer closes the connection.
  // Returns whether the connection stays open.
  using Serve = std::function<bool(Connection& connection, bool last)>;

  ConnectionLoop(std::size_t threads, ConnectionTimes times, Serve serve);
  ~ConnectionLoop() override;
  ConnectionLoop(const ConnectionLoop&) = delete;
  ConnectionLoop& operator=(const ConnectionLoop&) = delete;

  // httplib's tasks (each one adopts a socket it accepted).
  void enqueue(std::function<void()> task) override;
  // Ends the watch, lets the workers finish what they hold (each answer then closes its
  // connection) and closes every connection left.
  void shutdown() override;

  // A socket just accepted: it waits for its first request like any idle connection.
  void adopt(int socket);

 private:
  void serveOne(Connection* connection);
  void giveBack(Connection* connection);
  void close(Connection* connection);
  void watch();
  void closeIdle(std::chrono::steady_clock::time_point now);

  const ConnectionTimes times_;
  const Serve serve_;
  httplib::ThreadPool workers_;
  int epoll_ = -1;
  int wake_ = -1;  // an eventfd that ends the watch
  std::atomic<bool> stopping_ = false;
  std::mutex mutex_;
  std::unordered_map<Connection*, std::unique_ptr<Connection>> connections_;
  std::thread watcher_;
};

}  // namespace backend
