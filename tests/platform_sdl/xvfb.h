// An Xvfb of its own for a test of the real window, at one screen size.
#pragma once

#include <sys/types.h>

#include <string>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace testsupport {

// SDL's system libraries (D-Bus, X11) keep some of what they allocate until
// the process ends: not counted as leaks of a window test.
struct OhneLeckpruefung {
#if defined(__SANITIZE_ADDRESS__)
  OhneLeckpruefung() { __lsan_disable(); }
  ~OhneLeckpruefung() { __lsan_enable(); }
#endif
};

bool HaveXvfb();

class Xvfb {
 public:
  // Starts it and waits until it listens.
  Xvfb(int w, int h);
  ~Xvfb();
  Xvfb(const Xvfb&) = delete;
  Xvfb& operator=(const Xvfb&) = delete;
  // ":N", empty when none could be started.
  const std::string& Display() const { return display_; }

 private:
  void Start(int w, int h);
  void Stop();
  pid_t pid_ = -1;
  std::string display_;
};

}  // namespace testsupport
