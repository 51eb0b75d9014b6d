// An Xvfb of its own for a test of the real window, at one screen size.
#pragma once

#include <sys/types.h>

#include <string>

namespace testsupport {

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
