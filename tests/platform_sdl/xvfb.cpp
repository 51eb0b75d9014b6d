/*
 * Runs an X server as a child process for the object's lifetime; the constructor blocks on a pipe
 * until the display number arrives.
 */
#include "xvfb.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

namespace testsupport {

bool HaveXvfb() { return std::system("command -v Xvfb >/dev/null 2>&1") == 0; }

// -displayfd says the number once the server listens.
Xvfb::Xvfb(int w, int h) { Start(w, h); }

Xvfb::~Xvfb() { Stop(); }

void Xvfb::Start(int w, int h) {
  int fds[2];
  if (pipe(fds) != 0) return;
  pid_ = fork();
  if (pid_ == 0) {
    dup2(fds[1], 3);
    int devnull = open("/dev/null", O_WRONLY);
    dup2(devnull, 1);
    dup2(devnull, 2);
    const std::string screen = std::to_string(w) + "x" + std::to_string(h) + "x24";
    execlp("Xvfb", "Xvfb", "-displayfd", "3", "-screen", "0", screen.c_str(), "-nolisten", "tcp",
           static_cast<char*>(nullptr));
    _exit(127);
  }
  // While this copy stays open, the read below would never see end of file if the child exits
  // without writing.
  close(fds[1]);
  char buf[32] = {};
  ssize_t n = read(fds[0], buf, sizeof buf - 1);
  close(fds[0]);
  // Drops the newline: "99\n" becomes ":99".
  if (n > 0) display_ = ":" + std::string(buf, static_cast<size_t>(n - (buf[n - 1] == '\n')));
}

void Xvfb::Stop() {
  // A failed fork leaves -1, which kill would take as every process it may signal.
  if (pid_ > 0) {
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }
  pid_ = -1;
  display_.clear();
}

}  // namespace testsupport
