// Files on disk: a bounded read that never blocks, and files that are
// replaced atomically (sample files, screenshots, recordings), each
// reporting what went wrong in one value.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace files {

enum class Error { None, Missing, NotReadable, NotRegular, TooLarge, NotWritable,
                   WriteProtected, DiskFull, NameTooLong, Other };

struct ReadResult { Error error = Error::None; std::vector<uint8_t> bytes; };

// A regular file of at most maxBytes (more: TooLarge); never blocks on a FIFO or device.
ReadResult ReadBounded(const std::string& path, size_t maxBytes);

// A file that appears under its name only when it is complete: the bytes go
// into a temporary file of a unique name "<name>.tmp-<pid>-<16 hex digits>",
// created exclusively in the same directory without following links and
// locked (flock) for as long as it is written; Commit syncs it, renames it
// over the name and syncs the directory. Until then an earlier file of the
// name stays as it was, and it stays so after any failure or a kill.
//
// Temporary files left by runs that died are removed by the next Open in
// the directory (and those of the same name in the older form
// "<name>.tmp-<pid>-<n>"). One is left alone while anybody holds its lock
// (another process here, in another PID namespace, or on another machine
// sharing the folder); on a file system without locks it goes only when it
// is older than a day.
class AtomicFile {
 public:
  AtomicFile() = default;
  ~AtomicFile();  // still open: Abort
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;

  // Starts dir/name (dir "" for the current directory, which must exist).
  // An existing write-protected file is refused (WriteProtected), not
  // replaced; so is anything but a regular file or a link (NotRegular), and
  // a name longer than the file system takes (NameTooLong).
  Error Open(const std::string& dir, const std::string& name);
  Error Write(const void* bytes, size_t size);
  // Makes the file appear under its name; on failure the temporary goes.
  Error Commit();
  // Removes the temporary file; the name keeps what it had.
  void Abort();

  bool IsOpen() const { return fd_ >= 0; }
  // The errno of the last failure, 0 when there was none.
  int SystemError() const { return errno_; }
  const std::string& TempName() const { return tempName_; }

 private:
  Error Fail(int error);

  int dirFd_ = -1;
  int fd_ = -1;
  std::string dir_, name_, tempName_;
  int errno_ = 0;
};

// Replaces dir/name with bytes through an AtomicFile; dir and its missing
// parents are created first. systemError (when given) gets the errno of a failure.
Error WriteAtomic(const std::string& dir, const std::string& name,
                  const std::vector<uint8_t>& bytes, int* systemError = nullptr);

// The directory ("" for none) and the last component of a path.
void SplitPath(const std::string& path, std::string& dir, std::string& name);

bool Exists(const std::string& path);

// For a backend whose files also live elsewhere (the page's browser storage): called before
// a read or Exists of path, and after path was replaced by an AtomicFile.
class Store {
 public:
  virtual ~Store() = default;
  virtual void BeforeRead(const std::string& path) = 0;
  virtual void AfterWrite(const std::string& path) = 0;
};

void SetStore(Store* store);  // nullptr: none

namespace testing {
// Called right after a temporary file was created and before it is locked,
// so that a test can put another process's clean-up into that moment.
using AfterCreate = void (*)(int dirFd, const std::string& tempName);
void SetAfterCreate(AfterCreate hook);  // nullptr: none
}  // namespace testing

// The module's state: the store, and this process's temporary files (the
// numbers their names are drawn from, those open now, the test's hook).
struct Zustand {
  Store* store = nullptr;
  struct Temporaere {
    uint64_t seed = 0;
    pid_t seededBy = 0;  // a forked child draws its own numbers
    uint64_t next = 0;
    std::vector<std::pair<dev_t, ino_t>> open;
    testing::AfterCreate afterCreate = nullptr;
  } temporaere;
};
extern Zustand zustand;

}  // namespace files
