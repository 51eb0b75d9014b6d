// The series natively: every run in a child process of its own, its result
// back through a pipe, at most jobs children at a time. Results are kept by
// run, so their order never depends on which child finished first.
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "messreihe/messreihe.h"

namespace Messreihe {

namespace {

struct Kind {
  pid_t pid = -1;
  int fd = -1;
  size_t lauf = 0;
  std::string text;
};

// Writes all of text, also in parts.
bool AllesSchreiben(int fd, const std::string& text) {
  size_t weg = 0;
  while (weg < text.size()) {
    const ssize_t n = ::write(fd, text.data() + weg, text.size() - weg);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    weg += static_cast<size_t>(n);
  }
  return true;
}

// In the child: the run, its line, and out without the parent's exit work.
[[noreturn]] void ImKind(const Auftrag& a, const Lauf& l, int fd) {
  const Ergebnis e = Laufen(a, l);
  const bool ok = AllesSchreiben(fd, Text(e) + "\n");
  ::close(fd);
  ::_exit(ok ? 0 : 3);
}

bool Starten(const Auftrag& a, const Lauf& l, size_t index, Kind& k) {
  int p[2];
  if (::pipe(p) != 0) return false;
  const pid_t pid = ::fork();
  if (pid < 0) {
    ::close(p[0]);
    ::close(p[1]);
    return false;
  }
  if (pid == 0) {
    ::close(p[0]);
    ImKind(a, l, p[1]);
  }
  ::close(p[1]);
  k = Kind{pid, p[0], index, {}};
  return true;
}

// Reads the child's line to its end: the child writes it whole and exits, so
// once poll saw something the end follows at once.
void Lesen(Kind& k) {
  char puffer[4096];
  for (;;) {
    const ssize_t n = ::read(k.fd, puffer, sizeof puffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;  // the end, or a read that failed: the child is done either way
    k.text.append(puffer, static_cast<size_t>(n));
  }
}

void Beenden(Kind& k, Reihe& r) {
  ::close(k.fd);
  int status = 0;
  while (::waitpid(k.pid, &status, 0) < 0 && errno == EINTR) {}
  Ergebnis e;
  const bool gut = WIFEXITED(status) && WEXITSTATUS(status) == 0 && AusText(k.text, e);
  if (!gut) e = Ergebnis{};
  r.ergebnisse[k.lauf] = std::move(e);
}

}  // namespace

int Kerne() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (::sched_getaffinity(0, sizeof set, &set) == 0) {
    const int n = CPU_COUNT(&set);
    if (n > 0) return n;
  }
  const long n = ::sysconf(_SC_NPROCESSORS_ONLN);
  return n > 0 ? static_cast<int>(n) : 1;
}

Reihe Ausfuehren(const Auftrag& a, int jobs, const Fortschritt& fortschritt) {
  Reihe r;
  r.auftrag = a;
  r.laeufe = Laeufe(a);
  r.ergebnisse.assign(r.laeufe.size(), Ergebnis{});
  if (jobs < 1) jobs = 1;
  // A child whose parent stopped reading ends on its write, not the parent.
  struct sigaction alt {};
  struct sigaction ignorieren {};
  ignorieren.sa_handler = SIG_IGN;
  ::sigaction(SIGPIPE, &ignorieren, &alt);

  std::vector<Kind> laufend;
  size_t naechster = 0, fertig = 0;
  if (fortschritt) fortschritt(0, r.laeufe.size());
  while (fertig < r.laeufe.size()) {
    while (naechster < r.laeufe.size() && laufend.size() < static_cast<size_t>(jobs)) {
      Kind k;
      if (!Starten(a, r.laeufe[naechster], naechster, k)) break;
      laufend.push_back(std::move(k));
      ++naechster;
    }
    if (laufend.empty()) {
      // No child could be started at all: what is left did not run.
      fertig = r.laeufe.size();
      break;
    }
    std::vector<pollfd> fds;
    for (const Kind& k : laufend) fds.push_back(pollfd{k.fd, POLLIN, 0});
    if (::poll(fds.data(), fds.size(), -1) < 0 && errno != EINTR) break;
    for (size_t i = fds.size(); i-- > 0;) {
      if (fds[i].revents == 0) continue;
      Kind& k = laufend[i];
      Lesen(k);
      Beenden(k, r);
      laufend.erase(laufend.begin() + static_cast<std::ptrdiff_t>(i));
      ++fertig;
      if (fortschritt) fortschritt(fertig, r.laeufe.size());
    }
  }
  for (Kind& k : laufend) Beenden(k, r);
  ::sigaction(SIGPIPE, &alt, nullptr);
  return r;
}

}  // namespace Messreihe
