// catgame_backend: the local stand-in of the game's hosted backend. It listens on
// 127.0.0.1 and keeps users, sessions and progress records in one SQLite file.
#include <sys/stat.h>

#include <csignal>
#include <filesystem>
#include <iostream>
#include <thread>

#include <CLI/CLI.hpp>

#include "backend/Config.h"
#include "backend/HttpServer.h"
#include "backend/Service.h"
#include "backend/Store.h"

namespace {

// Resolves the link to the running executable, so the default config is looked for in the
// program's own folder whatever the working directory is. If the link can't be read, the bare name
// is returned, which is then relative to the working directory.
std::string besideProgram(const std::string& name) {
  std::error_code ec;
  const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? name : (self.parent_path() / name).string();
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"The game's local backend: accounts, sessions and progress records on 127.0.0.1."};
  std::string configPath = besideProgram("config.json");
  std::string database = backend::defaultDatabasePath();
  std::optional<int> port;
  std::string applicationId, restKey;
  int threads = 16;
  app.add_option("--config", configPath, "JSON config file of the game (backend.applicationId, backend.restKey, backend.baseUrl)")
      ->capture_default_str();
  app.add_option("--port", port, "Port on 127.0.0.1; 0 takes a free one (default: the port of backend.baseUrl)")
      ->check(CLI::Range(0, 65535));
  app.add_option("--db", database, "SQLite database file, made when missing")->capture_default_str();
  app.add_option("--application-id", applicationId, "Application id to accept (default: backend.applicationId)");
  app.add_option("--rest-key", restKey, "REST key to accept (default: backend.restKey)");
  app.add_option("--threads", threads, "Worker threads")->check(CLI::Range(1, 256))->capture_default_str();
  CLI11_PARSE(app, argc, argv);

  backend::ConfigValues config;
  std::string error;
  if (!backend::readConfig(configPath, config, error) && (applicationId.empty() || restKey.empty() || !port)) {
    std::cerr << "catgame_backend: " << error << "\n";
    return 1;
  }
  if (applicationId.empty()) applicationId = config.applicationId;
  if (restKey.empty()) restKey = config.restKey;
  if (!port) port = config.port;
  if (applicationId.empty() || restKey.empty() || !port) {
    std::cerr << "catgame_backend: the application id, the REST key and the port are needed "
                 "(backend.applicationId, backend.restKey, backend.baseUrl in the config, or the options)\n";
    return 1;
  }

  // The database and its folder are the user's alone.
  umask(077);
  std::error_code ec;
  if (const auto folder = std::filesystem::path(database).parent_path(); !folder.empty())
    std::filesystem::create_directories(folder, ec);

  // SIGINT and SIGTERM stop the server from a thread of their own.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

  try {
    backend::Store store(database);
    backend::Service service(store, {applicationId, restKey});
    const auto log = backend::lineLog(STDERR_FILENO);
    backend::HttpServer server(service, {*port, threads, log});
    std::thread stopper([&] {
      int signal = 0;
      sigwait(&stopSignals, &signal);
      server.stop();
    });
    stopper.detach();
    log("catgame_backend: listening on 127.0.0.1:" + std::to_string(server.port()) + ", database " + database);
    server.run();
  } catch (const std::exception& e) {
    std::cerr << "catgame_backend: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
