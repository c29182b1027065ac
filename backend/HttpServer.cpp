#include "backend/HttpServer.h"

#include <httplib.h>

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <ctime>
#include <stdexcept>

#include "backend/Service.h"

namespace backend {

namespace {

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
    : service_(service), options_(std::move(options)), server_(std::make_unique<httplib::Server>()) {
  auto& server = *server_;
  const int threads = std::max(1, options_.threads);
  // httplib takes the queue and deletes it when it stops.
  server.new_task_queue = [threads] { return std::make_unique<httplib::ThreadPool>(threads).release(); };
  server.set_payload_max_length(service_.settings().maxBodyBytes);
  // Answers go out at once rather than wait for the client's acknowledgement.
  server.set_tcp_nodelay(true);
  // A connection holds its worker while it lasts, idle or not: kept alive, 300 players
  // would queue behind the first 16 to connect until those are done. One request a
  // connection ("Connection: close" on its answer) serves the requests in the order they
  // came, whoever sent them.
  server.set_keep_alive_max_count(1);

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
