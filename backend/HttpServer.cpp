#include "backend/HttpServer.h"

#include <httplib.h>

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <ctime>
#include <stdexcept>

#include "backend/ConnectionLoop.h"
#include "backend/Service.h"

namespace backend {

namespace {

// httplib's server with its connections kept alive in a ConnectionLoop: its accept loop hands
// each new socket to the loop, and the loop's workers serve one request at a time through
// httplib's own request handling.
class KeptAliveServer final : public httplib::Server {
 public:
  KeptAliveServer(std::size_t threads, ConnectionTimes times) {
    // What each answer's "Keep-Alive" tells the client.
    set_keep_alive_max_count(requestsPerConnection);
    set_keep_alive_timeout(std::chrono::ceil<std::chrono::seconds>(times.idle).count());
    // An answer that closes its connection says so, and nothing of keeping it.
    set_post_routing_handler([](const httplib::Request&, httplib::Response& response) {
      if (!turn || !turn->closeAfter) return;
      response.headers.erase("Keep-Alive");
      if (!response.has_header("Connection")) response.set_header("Connection", "close");
    });
    // httplib takes the queue when it starts listening and deletes it when it stops.
    new_task_queue = [this, threads, times] {
      loop_ = new ConnectionLoop(threads, times, [this](Connection& c, bool last) { return serve(c, last); });
      return loop_;
    };
  }

  // For an answer httplib makes by itself, to a request it could not read (a bad request
  // line or header, a body too large or cut short): the rest of the connection is not known
  // to start with a request, so the answer closes it.
  static void closeAfterThisAnswer() {
    if (turn) turn->closeAfter = true;
  }

 private:
  static constexpr std::size_t requestsPerConnection = 1000;

  struct Turn {
    bool requestRead = false;
    bool closeAfter = false;
  };
  // The request this thread is serving.
  static inline thread_local Turn* turn = nullptr;

  bool serve(Connection& connection, bool last) {
    last = last || ++connection.served >= requestsPerConnection;
    Turn current;
    turn = &current;
    bool closed = false;
    const bool answered = process_request(connection, last, closed, [&](httplib::Request& request) {
      current.requestRead = true;
      skipUnreadBody(connection, request);
    });
    turn = nullptr;
    return answered && current.requestRead && !current.closeAfter && !closed && !last;
  }

  // httplib reads a body only for the methods that take one; a body sent with another (the
  // game's GETs carry "{}") would be read as the next request, so it is read past here. One
  // that cannot be (chunked, or longer than any body taken) closes the connection instead.
  // A body too large is refused without reading it: httplib would read it to its end first.
  void skipUnreadBody(Connection& connection, httplib::Request& request) {
    auto left = request.get_header_value<std::uint64_t>("Content-Length");
    for (const char* method : {"POST", "PUT", "PATCH", "DELETE", "PRI"})
      if (request.method == method) {
        if (left > payload_max_length_) connection.stopReading();
        return;
      }
    if (request.has_header("Transfer-Encoding") || left > payload_max_length_) return closeAfterRequest(request);
    std::array<char, 4096> skipped;
    while (left > 0) {
      const ssize_t n = connection.read(skipped.data(), std::size_t(std::min<std::uint64_t>(left, skipped.size())));
      if (n <= 0) return closeAfterRequest(request);
      left -= std::uint64_t(n);
    }
  }

  static void closeAfterRequest(httplib::Request& request) {
    request.set_header("Connection", "close");  // which httplib's answer then says
    turn->closeAfter = true;
  }

  // Called on a worker for each socket httplib accepted.
  bool process_and_close_socket(socket_t socket) override {
    loop_->adopt(socket);
    return true;
  }

  ConnectionLoop* loop_ = nullptr;
};

constexpr const char* loopback = "127.0.0.1";
constexpr const char* jsonType = "application/json";

Request toRequest(const httplib::Request& in) {
  Request out{in.method, in.path, {}, {}, in.body};
  for (const auto& [name, value] : in.params) out.query.emplace(name, value);
  for (const auto& [name, value] : in.headers) {
    std::string lower = name;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    out.headers.emplace(std::move(lower), value);
  }
  return out;
}

void send(const Response& response, httplib::Response& out) {
  out.status = response.status;
  out.set_content(response.body.dump(), jsonType);
}

// What httplib answered by itself, as the service's refusal.
Refusal refusalFor(int status) {
  switch (status) {
    case 404: return Refusal::noSuchAddress;
    case 405: return Refusal::wrongMethod;
    case 413: return Refusal::tooLarge;
    default: return Refusal::badQuery;
  }
}

std::string timestamp() {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
  return text;
}

}  // namespace

std::function<void(std::string_view line)> lineLog(int fd) {
  return [fd](std::string_view line) {
    std::string text(line);
    text += '\n';
    for (std::size_t done = 0; done < text.size();) {
      const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return;
      done += std::size_t(n);
    }
  };
}

HttpServer::HttpServer(Service& service, HttpServerOptions options)
    : service_(service),
      options_(std::move(options)),
      server_(std::make_unique<KeptAliveServer>(std::size_t(std::max(1, options_.threads)),
                                                ConnectionTimes{.idle = options_.idleLimit})) {
  auto& server = *server_;
  server.set_payload_max_length(service_.settings().maxBodyBytes);

  const auto handler = [this](const httplib::Request& request, httplib::Response& response) {
    send(service_.handle(toRequest(request)), response);
  };
  const char* everything = R"(/.*)";
  server.Get(everything, handler);
  server.Post(everything, handler);
  server.Put(everything, handler);
  server.Delete(everything, handler);
  server.Patch(everything, handler);
  server.Options(everything, handler);

  server.set_error_handler(httplib::Server::HandlerWithResponse([](const httplib::Request&, httplib::Response& response) {
    if (!response.body.empty()) return httplib::Server::HandlerResponse::Unhandled;
    KeptAliveServer::closeAfterThisAnswer();
    Response refusal = refuse(refusalFor(response.status));
    refusal.status = response.status;
    send(refusal, response);
    return httplib::Server::HandlerResponse::Handled;
  }));
  server.set_exception_handler([](const httplib::Request&, httplib::Response& response, std::exception_ptr) {
    send(refuse(Refusal::serverFault), response);
  });
  if (options_.log)
    server.set_logger([this](const httplib::Request& request, const httplib::Response& response) {
      options_.log(timestamp() + " " + request.remote_addr + " " + request.method + " " +
                   Service::describe(request.path) + " " + std::to_string(response.status));
    });

  // httplib listens with a queue of 5 connections, so a burst of players connecting at once
  // would see theirs dropped and retried: keep the socket to widen the queue. And only
  // SO_REUSEADDR, not httplib's SO_REUSEPORT, which would let a second server take the same
  // port and half of its connections without an error.
  int listener = -1;
  server.set_socket_options([&listener](socket_t socket) {
    int yes = 1;
    setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    listener = socket;
  });
  if (options_.port == 0) {
    port_ = server.bind_to_any_port(loopback);
    if (port_ < 0) throw std::runtime_error("cannot listen on the loopback address");
  } else {
    if (!server.bind_to_port(loopback, options_.port))
      throw std::runtime_error("cannot listen on 127.0.0.1:" + std::to_string(options_.port));
    port_ = options_.port;
  }
  if (listener >= 0) ::listen(listener, SOMAXCONN);
  server.set_socket_options([](socket_t) {});
}

HttpServer::~HttpServer() {
  stop();
  if (thread_.joinable()) thread_.join();
}

void HttpServer::run() { server_->listen_after_bind(); }

void HttpServer::start() {
  thread_ = std::thread([this] {
    run();
    ended_ = true;
  });
  // A stop() before the loop runs would be lost; wait until it runs (or could not start).
  while (!server_->is_running() && !ended_) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

void HttpServer::stop() { server_->stop(); }

}  // namespace backend
