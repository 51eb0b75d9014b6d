// Sample files on disk: a bounded read that never blocks and an atomic
// replace, each reporting what went wrong in one value.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace files {

enum class Error { None, Missing, NotReadable, NotRegular, TooLarge, NotWritable,
                   WriteProtected, DiskFull, Other };

struct ReadResult { Error error = Error::None; std::vector<uint8_t> bytes; };

// A regular file of at most maxBytes (more: TooLarge); never blocks on a FIFO or device.
ReadResult ReadBounded(const std::string& path, size_t maxBytes);

// Replaces dir/name atomically: a unique temporary file created exclusively in dir without
// following links, fsync, rename, fsync of dir; dir is created when missing. An existing
// write-protected target is refused (WriteProtected), not replaced.
Error WriteAtomic(const std::string& dir, const std::string& name,
                  const std::vector<uint8_t>& bytes);

bool Exists(const std::string& path);

// For a backend whose files also live elsewhere (the page's browser storage): called before
// a read or Exists of path, and after path was replaced by WriteAtomic.
class Store {
 public:
  virtual ~Store() = default;
  virtual void BeforeRead(const std::string& path) = 0;
  virtual void AfterWrite(const std::string& path) = 0;
};

void SetStore(Store* store);  // nullptr: none

// The module's state: the store, and the temporary files made so far (they
// are numbered).
struct Zustand {
  Store* store = nullptr;
  unsigned temporaere = 0;
};
extern Zustand zustand;

}  // namespace files
