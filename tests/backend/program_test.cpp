// The program catgame_backend: its settings from the game's config file, a free port, a
// private database file, and a clean stop on SIGTERM.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <regex>
#include <thread>

#include "tests/backend/backend_fixture.h"

namespace backend_test {
namespace {

namespace fs = std::filesystem;

// The program the build puts beside this test program.
std::string backendBinary() {
  std::error_code ec;
  const fs::path beside = fs::read_symlink("/proc/self/exe", ec).parent_path() / "catgame_backend";
  return !ec && fs::exists(beside) ? beside.string() : std::string();
}

// The program running with the given options; what it writes to its error stream is read
// through a pipe.
class Program {
 public:
  explicit Program(std::vector<std::string> args) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) throw std::runtime_error("no pipe");
    pid_ = fork();
    if (pid_ == 0) {
      dup2(pipeFds[1], STDERR_FILENO);
      dup2(pipeFds[1], STDOUT_FILENO);
      close(pipeFds[0]);
      args.insert(args.begin(), backendBinary());
      std::vector<char*> argv;
      for (std::string& a : args) argv.push_back(a.data());
      argv.push_back(nullptr);
      execv(argv[0], argv.data());
      _exit(127);
    }
    close(pipeFds[1]);
    output_ = fdopen(pipeFds[0], "r");
  }
  ~Program() {
    if (pid_ > 0 && !exited_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (output_) fclose(output_);
  }

  // The next line it writes, or "" at its end.
  std::string line() {
    char buffer[512];
    return fgets(buffer, sizeof buffer, output_) ? std::string(buffer) : std::string();
  }
  // Waits for it to end: its exit status, or -1 when a signal ended it.
  int wait() {
    int status = 0;
    waitpid(pid_, &status, 0);
    exited_ = true;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  void terminate() { kill(pid_, SIGTERM); }

 private:
  pid_t pid_ = -1;
  bool exited_ = false;
  FILE* output_ = nullptr;
};

class BackendProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    if (backendBinary().empty()) GTEST_SKIP() << "catgame_backend is not built beside the tests";
    std::string pattern = (fs::temp_directory_path() / "catgame-backend-program-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder = pattern;
    std::ofstream(folder / "config.json") << json{
        {"backend", {{"baseUrl", "http://127.0.0.1:1/"}, {"applicationId", applicationId}, {"restKey", restKey}}}};
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(folder, ec);
  }
  fs::path folder;
};

TEST_F(BackendProgram, ServesOnAFreeLoopbackPortWithTheConfigsKeysAndStopsOnSigterm) {
  const fs::path database = folder / "data" / "backend.sqlite3";
  Program program({"--config", (folder / "config.json").string(), "--port", "0", "--db", database.string()});
  const std::string first = program.line();
  std::smatch port;
  ASSERT_TRUE(std::regex_search(first, port, std::regex("listening on 127\\.0\\.0\\.1:([0-9]+)"))) << first;

  httplib::Client client("127.0.0.1", std::stoi(port[1]));
  auto answer = client.Post(LocalBackend::address("/identity/token"), R"({"name": "Ann", "email": "ann@example.org"})",
                            "application/json");
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->status, 200);
  auto wrongKey = client.Get(LocalBackend::address("/users/isvalidusertoken/x", applicationId, applicationId));
  ASSERT_TRUE(wrongKey);
  EXPECT_EQ(wrongKey->status, 401);

  // Each request is logged by the thread that served it, so the two lines may come in
  // either order.
  const std::string logged = program.line() + program.line();
  EXPECT_NE(logged.find("POST /identity/token 200"), std::string::npos) << logged;
  EXPECT_NE(logged.find(" 401"), std::string::npos) << logged;
  program.terminate();
  EXPECT_EQ(program.wait(), 0);

  // The database and the folder made for it are the user's alone.
  ASSERT_TRUE(fs::exists(database));
  EXPECT_EQ(fs::status(database).permissions() & (fs::perms::group_all | fs::perms::others_all), fs::perms::none);
  EXPECT_EQ(fs::status(database.parent_path()).permissions() & (fs::perms::group_all | fs::perms::others_all),
            fs::perms::none);
}

// Many threads at once, each with its own connection: every request gets a log line of its
// own, whole, and no two lines run into each other.
TEST_F(BackendProgram, UnderLoadEachRequestIsLoggedInALineOfItsOwn) {
  Program program({"--config", (folder / "config.json").string(), "--port", "0", "--db",
                   (folder / "load.sqlite3").string(), "--threads", "16"});
  std::smatch port;
  const std::string first = program.line();
  ASSERT_TRUE(std::regex_search(first, port, std::regex("listening on 127\\.0\\.0\\.1:([0-9]+)"))) << first;
  constexpr int clients = 16, requests = 100;
  // Read while they run: a full pipe would hold the server's log.
  std::vector<std::string> lines;
  std::thread reader([&] {
    for (int n = 0; n < clients * requests; ++n) lines.push_back(program.line());
  });
  std::vector<std::thread> threads;
  for (int c = 0; c < clients; ++c)
    threads.emplace_back([&, c] {
      httplib::Client client("127.0.0.1", std::stoi(port[1]));
      for (int r = 0; r < requests; ++r) client.Get(LocalBackend::address("/users/isvalidusertoken/t" + std::to_string(c)));
    });
  for (std::thread& t : threads) t.join();
  reader.join();
  const std::regex whole(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\dZ 127\.0\.0\.1 GET /users/isvalidusertoken/\{token\} 200\n)");
  for (const std::string& line : lines) ASSERT_TRUE(std::regex_match(line, whole)) << line;
  program.terminate();
  EXPECT_EQ(program.wait(), 0);
}

TEST_F(BackendProgram, RefusesToStartWithoutKeysOrOnATakenPort) {
  std::ofstream(folder / "empty.json") << "{}";
  Program noKeys({"--config", (folder / "empty.json").string(), "--port", "0", "--db", (folder / "a.sqlite3").string()});
  EXPECT_NE(noKeys.line().find("application id"), std::string::npos);
  EXPECT_EQ(noKeys.wait(), 1);

  LocalBackend running;
  Program taken({"--config", (folder / "config.json").string(), "--port", std::to_string(running.port()), "--db",
                 (folder / "b.sqlite3").string()});
  EXPECT_NE(taken.line().find("cannot listen"), std::string::npos);
  EXPECT_EQ(taken.wait(), 1);
}

}  // namespace
}  // namespace backend_test
