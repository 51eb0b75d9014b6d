// Placeholder until the headless backend lands.
#include "platform/headless/headless.h"

namespace headless {
bool ParseScript(const std::string&, Skript& skript, SkriptFehler&, int16_t, int16_t) {
  skript = Skript{};
  return true;
}
bool SavePng(const std::string&) { return false; }
HeadlessBackend::HeadlessBackend(Skript skript, std::string outDir, uint32_t seed,
                                 const std::string&)
    : skript_(std::move(skript)), outDir_(std::move(outDir)), seed_(seed) {}
HeadlessBackend::~HeadlessBackend() = default;
void HeadlessBackend::Pump() {}
void HeadlessBackend::Idle() { Advance(1); }
void HeadlessBackend::Sleep(uint32_t ms) { Advance(ms); }
void HeadlessBackend::StartTone(uint16_t) {}
void HeadlessBackend::StopTone() {}
void HeadlessBackend::SetPointerVisible(bool) {}
uint32_t HeadlessBackend::TimeOfDayMs() { return seed_; }
void HeadlessBackend::Log(const std::string&) {}
void HeadlessBackend::Advance(uint64_t ms) {
  jetzt_ += ms;
  if (jetzt_ >= skript_.ende) throw events::ProgramClosed{};
}
void HeadlessBackend::Deliver() {}
}  // namespace headless
