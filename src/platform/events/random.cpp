// Random numbers: a generator of our own, so that a seed gives the same
// sequence on every platform.
#include "platform/events/events.h"
#include "platform/events/intern.h"

namespace events {

using namespace intern;

void RandSeed(uint32_t seed) {
  // splitmix64 of the seed, so that neighbouring seeds give unrelated runs
  uint64_t z = seed + 0x9E3779B97F4A7C15ULL;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  z ^= z >> 31;
  state.rand = z ? z : 0x2545F4914F6CDD1DULL;
}

void Randomize() {
  uint32_t t = 0;
  if (!Replayed(Read::Time, t) && !Ahead(Read::Time, t)) t = Keep(Read::Time, backend->TimeOfDayMs());
  RandSeed(t);
}

namespace {
uint32_t Next32() {
  // xorshift64*
  uint64_t x = state.rand;
  x ^= x >> 12;
  x ^= x << 25;
  x ^= x >> 27;
  state.rand = x;
  return static_cast<uint32_t>((x * 0x2545F4914F6CDD1DULL) >> 32);
}
}  // namespace

uint16_t Random(uint16_t n) {
  if (n == 0) return 0;
  // Multiply and shift, rejecting the few draws that would make small
  // results more likely than large ones.
  const uint32_t schwelle = static_cast<uint32_t>(-static_cast<uint32_t>(n)) % n;
  for (;;) {
    uint64_t m = static_cast<uint64_t>(Next32()) * n;
    if (static_cast<uint32_t>(m) >= schwelle) return static_cast<uint16_t>(m >> 32);
  }
}

}  // namespace events
