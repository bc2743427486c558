// Starting and waiting for a process (POSIX; hostsim is built natively only).
#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <string.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <string_view>

#include "hostsim/Session.h"

extern char** environ;

namespace hostsim {

namespace {

// What a program writes on stderr is kept up to this size for the report.
constexpr size_t kKeptErrors = 64 * 1024;

std::string_view VariableName(std::string_view assignment) {
  return assignment.substr(0, assignment.find('='));
}

// The environment with the given variables set.
std::vector<std::string> Environment(const std::vector<std::string>& set) {
  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e) {
    bool replaced = false;
    for (const std::string& s : set) replaced = replaced || VariableName(*e) == VariableName(s);
    if (!replaced) env.emplace_back(*e);
  }
  env.insert(env.end(), set.begin(), set.end());
  return env;
}

std::vector<char*> Pointers(const std::vector<std::string>& strings) {
  std::vector<char*> p;
  for (const std::string& s : strings) p.push_back(const_cast<char*>(s.c_str()));
  p.push_back(nullptr);
  return p;
}

void PassOn(const char* data, size_t size) {
  while (size > 0) {
    const ssize_t n = write(2, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    data += n;
    size -= static_cast<size_t>(n);
  }
}

}  // namespace

bool RunAndWait(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
                const std::filesystem::path& directory, ProcessEnd& end, std::string& error) {
  end = ProcessEnd{};
  const std::vector<std::string> env = Environment(environment);
  std::vector<char*> args = Pointers(argv), envp = Pointers(env);
  // The child reports a failed chdir or exec through `report`; a successful
  // exec closes it. Its stdout and stderr come through `errors`, so that
  // hostsim's stdout holds hostsim's report alone.
  int report[2], errors[2];
  if (pipe2(report, O_CLOEXEC) != 0) {
    error = std::string("cannot create a pipe: ") + strerror(errno);
    return false;
  }
  if (pipe2(errors, O_CLOEXEC) != 0) {
    error = std::string("cannot create a pipe: ") + strerror(errno);
    close(report[0]);
    close(report[1]);
    return false;
  }
  const pid_t pid = fork();
  if (pid < 0) {
    error = std::string("cannot start a process: ") + strerror(errno);
    for (int fd : {report[0], report[1], errors[0], errors[1]}) close(fd);
    return false;
  }
  if (pid == 0) {
    int failure = 0;
    if (dup2(errors[1], 1) < 0 || dup2(errors[1], 2) < 0 || chdir(directory.c_str()) != 0 ||
        (execve(args[0], args.data(), envp.data()), true)) {
      failure = errno;
    }
    (void)!write(report[1], &failure, sizeof failure);
    _exit(127);
  }
  close(report[1]);
  close(errors[1]);
  int failure = 0;
  ssize_t got;
  do {
    got = read(report[0], &failure, sizeof failure);
  } while (got < 0 && errno == EINTR);
  close(report[0]);
  end.started = got != static_cast<ssize_t>(sizeof failure);
  end.startErrno = end.started ? 0 : failure;

  // Pass stderr on and keep it until the child has ended and nothing more
  // waits in the pipe: a process it leaves behind (wine's server) may hold
  // the pipe open long after.
  fcntl(errors[0], F_SETFL, O_NONBLOCK);
  int status = 0;
  bool open = true, ended = false;
  while (open || !ended) {
    if (open) {
      pollfd p{errors[0], POLLIN, 0};
      const int ready = poll(&p, 1, ended ? 0 : 50);
      if (ready > 0) {
        char buffer[4096];
        const ssize_t n = read(errors[0], buffer, sizeof buffer);
        if (n > 0) {
          PassOn(buffer, static_cast<size_t>(n));
          const size_t room = kKeptErrors - std::min(kKeptErrors, end.errors.size());
          end.errors.append(buffer, std::min(room, static_cast<size_t>(n)));
          continue;
        }
        if (n == 0 || (errno != EINTR && errno != EAGAIN)) open = false;
      } else if (ready == 0 && ended) {
        open = false;
      }
    }
    if (!ended) {
      const pid_t w = waitpid(pid, &status, open ? WNOHANG : 0);
      if (w == pid || (w < 0 && errno != EINTR)) ended = true;
    }
  }
  close(errors[0]);
  end.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 0;
  end.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
  return true;
}

}  // namespace hostsim
