/*
 * Runs copies of the current executable as child processes, one per argument list, and returns
 * what each wrote to standard output. Worker threads draw job indexes from a shared atomic counter
 * and block on their child until its output ends, so results stand in job order whatever order the
 * children finish in.
 */
#include "jobs.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <thread>

extern char** environ;

namespace schedule {
namespace {

std::string self() {
  char path[PATH_MAX];
  // readlink adds no terminating zero, so the string is built from the returned length.
  const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  return n > 0 ? std::string(path, size_t(n)) : "";
}

std::string runOne(const std::string& program, const std::vector<std::string>& args) {
  int fds[2];
  if (pipe(fds) != 0) return "";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, fds[0]);
  posix_spawn_file_actions_addclose(&actions, fds[1]);
  std::vector<std::string> all = {program};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  // These pointers reach into the strings of `all`, which must stay unchanged until the spawn.
  for (std::string& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  const int failed = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // While the parent holds this write end, the read loop below can't see end of file.
  close(fds[1]);
  std::string out;
  if (!failed)
    for (char buffer[4096];;) {
      const ssize_t n = read(fds[0], buffer, sizeof buffer);
      if (n <= 0) break;
      out.append(buffer, size_t(n));
    }
  close(fds[0]);
  // Reaped only after the pipe is drained: a child blocked on a full pipe would never exit. Its
  // exit status is not looked at.
  if (!failed) waitpid(pid, nullptr, 0);
  return out;
}

}  // namespace

std::vector<std::string> runJobs(const std::vector<std::vector<std::string>>& jobs, int parallel) {
  std::vector<std::string> out(jobs.size());
  const std::string program = self();
  std::atomic<size_t> next = 0;
  std::vector<std::thread> threads;
  const int n = std::clamp(parallel, 1, 4);  // the machine is shared
  for (int i = 0; i < n; ++i)
    threads.emplace_back([&] {
      // Each index is handed out once, so no two threads write the same slot and `out` needs no
      // lock.
      for (size_t j; (j = next++) < jobs.size();) out[j] = runOne(program, jobs[j]);
    });
  for (std::thread& t : threads) t.join();
  return out;
}

}  // namespace schedule
