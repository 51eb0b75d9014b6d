// The scope guard of the visualisations.
#pragma once

// Runs a clean-up however a scope is left, ProgramClosed included.
class Waechter {
 public:
  explicit Waechter(void (*aufraeumen)()) : aufraeumen_(aufraeumen) {}
  ~Waechter() { aufraeumen_(); }
  Waechter(const Waechter&) = delete;
  Waechter& operator=(const Waechter&) = delete;

 private:
  void (*aufraeumen_)();
};
