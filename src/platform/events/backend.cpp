// The backend the services run over, and what the backends share.
#include <chrono>
#include <ctime>

#include "platform/events/backend.h"
#include "platform/events/intern.h"

namespace events {

using namespace intern;

namespace {
NullBackend nullBackend;
}  // namespace

namespace intern {
// SetBackend puts nullBackend in place of null, so the services call through this without a check.
Backend* backend = &nullBackend;
}  // namespace intern

uint32_t LocalTimeOfDayMs() {
  using namespace std::chrono;
  auto jetzt = system_clock::now();
  std::time_t t = system_clock::to_time_t(jetzt);
  std::tm lokal{};
  localtime_r(&t, &lokal);
  uint32_t ms = static_cast<uint32_t>(
      duration_cast<milliseconds>(jetzt.time_since_epoch()).count() % 1000);
  // std::tm stops at whole seconds, hence the separate ms: 01:02:03.450 gives 3723 * 1000 + 450 =
  // 3723450.
  return static_cast<uint32_t>((lokal.tm_hour * 3600 + lokal.tm_min * 60 + lokal.tm_sec) * 1000) +
         ms;
}

uint64_t Backend::NowMs() {
  using namespace std::chrono;
  return static_cast<uint64_t>(
      duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

void SetBackend(Backend* b) {
  backend = b ? b : &nullBackend;
  // Tells the new backend at once whether the pointer is visible now.
  UpdatePointer();
}
Backend* GetBackend() { return backend; }

void ShowProgress() { backend->Progress(); }

bool IdleStreak::Poll(uint64_t frameGeneration) {
  // A new frame or a pause restarts the run, and this poll counts as its first; the fourth in a
  // row returns true, as do those after it.
  if (frameGeneration != generation_ || slept_) polls_ = 0;
  generation_ = frameGeneration;
  slept_ = false;
  return ++polls_ >= Length;
}

}  // namespace events
