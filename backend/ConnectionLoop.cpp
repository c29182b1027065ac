/*
 * Keeps many open connections on a pool of workers by giving a worker only to those with something
 * to read. A new socket is adopted and armed in epoll; the watch thread queues it when it stirs, a
 * worker serves one request, and the connection is then armed again, queued again or closed. It
 * thus belongs either to the watch or to one worker, never both. The mutex guards the connection
 * table and the waiting marks. Shutdown has a fixed order: the watch, then the workers, then the
 * connections left over.
 */
#include "backend/ConnectionLoop.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <vector>

namespace backend {

namespace {

using Clock = std::chrono::steady_clock;

// How often the watch looks for connections idle too long.
constexpr std::chrono::milliseconds idleCheck{250};

// Ends a connection both ways and gives its descriptor back.
void endSocket(int socket) {
  ::shutdown(socket, SHUT_RDWR);
  ::close(socket);
}

// On failure both outputs keep their old values; for a family other than IPv4 or IPv6 the address
// becomes empty and the port is left alone.
void addressOf(int socket, bool peer, std::string& ip, int& port) {
  sockaddr_storage address{};
  socklen_t length = sizeof address;
  auto* any = reinterpret_cast<sockaddr*>(&address);
  if ((peer ? getpeername(socket, any, &length) : getsockname(socket, any, &length)) != 0) return;
  char text[INET6_ADDRSTRLEN] = {};
  if (address.ss_family == AF_INET) {
    const auto* in = reinterpret_cast<const sockaddr_in*>(&address);
    inet_ntop(AF_INET, &in->sin_addr, text, sizeof text);
    port = ntohs(in->sin_port);
  } else if (address.ss_family == AF_INET6) {
    const auto* in = reinterpret_cast<const sockaddr_in6*>(&address);
    inet_ntop(AF_INET6, &in->sin6_addr, text, sizeof text);
    port = ntohs(in->sin6_port);
  }
  ip = text;
}

}  // namespace

// The deadline is set once, so a signal does not restart the wait: interrupted after 2 of 5
// seconds, it polls for the remaining 3. True can also mean an error or hang-up, which the
// following call then reports.
bool Connection::wait(short events, std::chrono::milliseconds limit) const {
  pollfd one{socket_, events, 0};
  const auto until = Clock::now() + limit;
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now());
    // Held at zero because poll takes a negative timeout as no limit.
    const int ready = ::poll(&one, 1, int(std::max<std::chrono::milliseconds::rep>(0, left.count())));
    if (ready > 0) return true;
    if (ready == 0 || errno != EINTR) return false;
  }
}

// The buffer is asked first, since poll knows nothing of bytes already taken from the socket.
bool Connection::is_readable() const { return reading_ && (buffered() || wait(POLLIN, times_.read)); }

bool Connection::is_writable() const { return wait(POLLOUT, times_.write); }

// One recv may bring more than was asked for: of 300 bytes and a size of 100, 200 stay between
// begin_ and end_ for later calls, which then leave the socket alone. Zero means the peer has
// finished sending.
ssize_t Connection::read(char* ptr, std::size_t size) {
  if (!reading_) return -1;
  if (!buffered()) {
    if (!wait(POLLIN, times_.read)) return -1;
    ssize_t n;
    do n = ::recv(socket_, buffer_.data(), buffer_.size(), 0);
    while (n < 0 && errno == EINTR);
    if (n <= 0) return n;
    begin_ = 0;
    end_ = std::size_t(n);
  }
  const std::size_t n = std::min(size, end_ - begin_);
  std::memcpy(ptr, buffer_.data() + begin_, n);
  begin_ += n;
  return ssize_t(n);
}

// May send less than size, so the caller must go on from the returned count. Without MSG_NOSIGNAL,
// a peer that has gone would raise SIGPIPE, which by default ends the process.
ssize_t Connection::write(const char* ptr, std::size_t size) {
  if (!is_writable()) return -1;
  ssize_t n;
  do n = ::send(socket_, ptr, size, MSG_NOSIGNAL);
  while (n < 0 && errno == EINTR);
  return n;
}

void Connection::get_remote_ip_and_port(std::string& ip, int& port) const { addressOf(socket_, true, ip, port); }

void Connection::get_local_ip_and_port(std::string& ip, int& port) const { addressOf(socket_, false, ip, port); }

ConnectionLoop::ConnectionLoop(std::size_t threads, ConnectionTimes times, Serve serve)
    : times_(times), serve_(std::move(serve)), workers_(threads) {
  epoll_ = epoll_create1(EPOLL_CLOEXEC);
  wake_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  epoll_event event{};
  event.events = EPOLLIN;
  // The null pointer marks the wake event; other events carry their connection.
  event.data.ptr = nullptr;
  if (epoll_ < 0 || wake_ < 0 || epoll_ctl(epoll_, EPOLL_CTL_ADD, wake_, &event) != 0) {
    workers_.shutdown();
    if (epoll_ >= 0) ::close(epoll_);
    if (wake_ >= 0) ::close(wake_);
    throw std::runtime_error(std::string("cannot watch connections: ") + std::strerror(errno));
  }
  // Started last, once both descriptors it relies on are in place.
  watcher_ = std::thread([this] { watch(); });
}

ConnectionLoop::~ConnectionLoop() {
  shutdown();
  ::close(epoll_);
  ::close(wake_);
}

void ConnectionLoop::enqueue(std::function<void()> task) { workers_.enqueue(std::move(task)); }

void ConnectionLoop::shutdown() {
  if (stopping_.exchange(true)) return;
  const std::uint64_t one = 1;
  while (::write(wake_, &one, sizeof one) < 0 && errno == EINTR) {
  }
  // Joined before the pool shuts down, so the watch cannot queue work on a closing pool.
  watcher_.join();
  // What the workers still hold or were handed is served, each answer closing its connection.
  workers_.shutdown();
  std::lock_guard lock(mutex_);
  for (auto& [connection, owned] : connections_) {
    endSocket(connection->socket());
  }
  connections_.clear();
}

void ConnectionLoop::adopt(int socket) {
  if (stopping_) {
    endSocket(socket);
    return;
  }
  // Answers go out at once rather than wait for the client's acknowledgement.
  int yes = 1;
  setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
  auto owned = std::make_unique<Connection>(socket, times_);
  Connection* connection = owned.get();
  {
    // Entered in the table before it is armed, as the watch may hand it out at once; the lock ends
    // here because giveBack takes it again.
    std::lock_guard lock(mutex_);
    connections_.emplace(connection, std::move(owned));
  }
  giveBack(connection);
}

// Serves one request per turn, so a busy client cannot hold a worker. Bytes already buffered mean
// queueing again, since epoll would not report them.
void ConnectionLoop::serveOne(Connection* connection) {
  if (!serve_(*connection, stopping_)) return close(connection);
  if (stopping_) return close(connection);
  // Its next request is here already: after those that waited before it.
  if (connection->buffered()) return workers_.enqueue([this, connection] { serveOne(connection); });
  giveBack(connection);
}

// Back to the watch until its next request; the watch hands it out once, then waits until it
// is given back again.
void ConnectionLoop::giveBack(Connection* connection) {
  // Held until the socket is armed: the watch needs this lock to clear waiting_, so the mark
  // cannot be set after a worker has taken over.
  std::lock_guard lock(mutex_);
  connection->waiting_ = true;
  connection->idleSince_ = Clock::now();
  epoll_event event{};
  event.events = EPOLLIN | EPOLLRDHUP | EPOLLONESHOT;
  event.data.ptr = connection;
  // A one-shot socket stays registered after firing, so MOD is the usual case and ADD serves the
  // first round.
  if (epoll_ctl(epoll_, EPOLL_CTL_MOD, connection->socket(), &event) != 0 &&
      epoll_ctl(epoll_, EPOLL_CTL_ADD, connection->socket(), &event) != 0) {
    endSocket(connection->socket());
    connections_.erase(connection);
  }
}

void ConnectionLoop::close(Connection* connection) {
  std::lock_guard lock(mutex_);
  // Closing the socket also takes it out of the epoll set.
  endSocket(connection->socket());
  // This frees the connection, so no caller may use the pointer afterwards.
  connections_.erase(connection);
}

void ConnectionLoop::watch() {
  std::vector<epoll_event> events(256);
  auto lastCheck = Clock::now();
  for (;;) {
    const int n = epoll_wait(epoll_, events.data(), int(events.size()), int(idleCheck.count()));
    if (n < 0 && errno != EINTR) return;
    for (int i = 0; i < n; ++i) {
      auto* connection = static_cast<Connection*>(events[std::size_t(i)].data.ptr);
      if (!connection) return;  // shutdown()
      {
        std::lock_guard lock(mutex_);
        // Cleared before queueing, so time spent in the queue or being served does not count as
        // idle.
        connection->waiting_ = false;
      }
      // A closed or broken connection goes to a worker too: its read finds the end.
      workers_.enqueue([this, connection] { serveOne(connection); });
    }
    const auto now = Clock::now();
    if (now - lastCheck >= idleCheck) {
      // Run on this thread after the whole batch is handed out, so no event still to be handled
      // points to a connection freed here.
      closeIdle(now);
      lastCheck = now;
    }
  }
}

void ConnectionLoop::closeIdle(Clock::time_point now) {
  std::lock_guard lock(mutex_);
  for (auto it = connections_.begin(); it != connections_.end();) {
    Connection* connection = it->first;
    pollfd one{connection->socket(), POLLIN, 0};
    // One whose request has just arrived is left to the watch, which hands it out next.
    if (connection->waiting_ && now - connection->idleSince_ >= times_.idle && ::poll(&one, 1, 0) == 0) {
      endSocket(connection->socket());
      it = connections_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace backend
