/*
 * Starts a program with posix_spawn, its standard output tied to a pipe, then drains the pipe and
 * collects the exit status. The calling thread is blocked throughout. An empty argv, a failed pipe
 * or a failed spawn returns the default result, with ran still false.
 */
#include "platform/child_process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

extern char** environ;

namespace platform {
namespace {

// The pipe's read end, or -1; its write end becomes the child's standard output.
struct Pipe {
  int ends[2] = {-1, -1};
  Pipe() {
    // O_CLOEXEC keeps both ends out of the new program; the copy dup2 makes on its standard output
    // lacks the flag and stays open.
    if (pipe2(ends, O_CLOEXEC) != 0) ends[0] = ends[1] = -1;
  }
  ~Pipe() {
    for (int end : ends)
      if (end >= 0) close(end);
  }
  Pipe(const Pipe&) = delete;
  Pipe& operator=(const Pipe&) = delete;
  void CloseWriteEnd() {
    close(ends[1]);
    ends[1] = -1;
  }
};

std::string ReadAll(int fd) {
  std::string text;
  char buffer[4096];
  for (;;) {
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n > 0) {
      text.append(buffer, static_cast<std::size_t>(n));
    } else if (n == 0 || errno != EINTR) {
      return text;
    }
  }
}

int ExitCode(pid_t pid) {
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

ChildResult RunChild(const std::vector<std::string>& argv) {
  ChildResult result;
  Pipe out;
  if (argv.empty() || out.ends[0] < 0) return result;
  std::vector<std::string> args = argv;
  std::vector<char*> pointers;
  for (std::string& arg : args) pointers.push_back(arg.data());
  pointers.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out.ends[1], STDOUT_FILENO);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, pointers[0], &actions, nullptr, pointers.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return result;
  // The parent's own write end would keep the pipe open, and ReadAll would never see its end.
  out.CloseWriteEnd();
  result.ran = true;
  // Reading comes before waiting: a child blocked on a full pipe would never exit.
  result.output = ReadAll(out.ends[0]);
  result.exitCode = ExitCode(pid);
  return result;
}

}  // namespace platform
