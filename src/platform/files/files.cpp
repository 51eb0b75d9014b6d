#include "platform/files/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <utility>

namespace files {

Zustand zustand;

namespace {

// Temporary files are named "<name>.tmp-<pid>-<n>", n 16 hex digits, unique
// per process and random across processes, so that instances in PID
// namespaces of their own (all pid 1) or on other machines do not meet on
// one name, and so that no file of the user's is taken for one.
const std::string TempMarker = ".tmp-";
constexpr size_t UniqueDigits = 16;
// Where locks do not work, a temporary file counts as left behind only
// after this long: a save takes milliseconds, a recording writes as it goes.
constexpr time_t UnlockedStaleSeconds = 24 * 60 * 60;

// The temporary files of this process: what the clean-up passes by.
Zustand::Temporaere& temps = zustand.temporaere;

// Closes a descriptor when it goes out of scope.
class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd() { if (fd_ >= 0) ::close(fd_); }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int Get() const { return fd_; }

 private:
  int fd_;
};

std::string Join(const std::string& dir, const std::string& name) {
  if (dir.empty()) return name;
  return dir.back() == '/' ? dir + name : dir + "/" + name;
}

Error WriteErrorFrom(int error) {
  switch (error) {
    case EACCES:
    case EPERM:
    case EROFS:
    case ENOTDIR:
    case ENOENT:
      return Error::NotWritable;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return Error::DiskFull;
    case EISDIR:
      return Error::NotRegular;
    case ENAMETOOLONG:
      return Error::NameTooLong;
    default:
      return Error::Other;
  }
}

// Creates dir and its missing parents; 0 when dir is a directory afterwards,
// else the errno.
int MakeDirectories(const std::string& dir) {
  if (dir.empty()) return 0;
  struct stat st {};
  if (::stat(dir.c_str(), &st) == 0) return S_ISDIR(st.st_mode) ? 0 : ENOTDIR;
  for (size_t pos = dir.find('/', 1);; pos = dir.find('/', pos + 1)) {
    const std::string prefix = dir.substr(0, pos);
    if (!prefix.empty() && ::mkdir(prefix.c_str(), 0777) != 0 && errno != EEXIST) return errno;
    if (pos == std::string::npos) break;
  }
  if (::stat(dir.c_str(), &st) != 0) return errno;
  return S_ISDIR(st.st_mode) ? 0 : ENOTDIR;
}

bool AllDigits(const std::string& s, size_t from, size_t to) {
  if (from >= to) return false;
  for (size_t i = from; i < to; ++i)
    if (s[i] < '0' || s[i] > '9') return false;
  return true;
}

bool AllHex(const std::string& s, size_t from, size_t to) {
  if (from >= to) return false;
  for (size_t i = from; i < to; ++i)
    if (!((s[i] >= '0' && s[i] <= '9') || (s[i] >= 'a' && s[i] <= 'f'))) return false;
  return true;
}

// A temporary file for a file of any name: "<name>.tmp-<pid>-<16 hex
// digits>"; or one for the file written now, "<name>.tmp-<digits>-<digits>"
// as sample files had it before.
bool IsTemp(const std::string& entry, const std::string& written) {
  const size_t marker = entry.rfind(TempMarker);
  if (marker == std::string::npos || marker == 0) return false;
  const size_t start = marker + TempMarker.size();
  const size_t dash = entry.find('-', start);
  if (dash == std::string::npos || !AllDigits(entry, start, dash)) return false;
  if (entry.size() - dash - 1 == UniqueDigits && AllHex(entry, dash + 1, entry.size())) return true;
  return entry.compare(0, marker, written) == 0 && marker == written.size() &&
         AllDigits(entry, dash + 1, entry.size());
}

// ".<name>.gif.<digits>-<digits>.tmp": what recordings left before they
// locked their files; such a file tells nothing of its writer, so only its
// age counts.
bool IsUnlockedRecordingTemp(const std::string& entry) {
  const std::string end = ".tmp", gif = ".gif.";
  if (entry.size() < 12 || entry[0] != '.' || entry.compare(entry.size() - 4, 4, end) != 0)
    return false;
  const size_t stop = entry.size() - end.size();
  const size_t dot = entry.rfind('.', stop - 1);
  if (dot == std::string::npos || dot + 1 < gif.size() ||
      entry.compare(dot + 1 - gif.size(), gif.size(), gif) != 0)
    return false;
  const size_t dash = entry.find('-', dot + 1);
  return dash != std::string::npos && dash < stop && AllDigits(entry, dot + 1, dash) &&
         AllDigits(entry, dash + 1, stop);
}

bool SameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Whether name in dirFd is still the file that fd has open.
bool StillNamed(int dirFd, const std::string& name, int fd) {
  struct stat byName {}, byFd {};
  return ::fstatat(dirFd, name.c_str(), &byName, AT_SYMLINK_NOFOLLOW) == 0 &&
         ::fstat(fd, &byFd) == 0 && SameFile(byName, byFd);
}

bool OursOpen(const struct stat& st) {
  return std::find(temps.open.begin(), temps.open.end(), std::make_pair(st.st_dev, st.st_ino)) !=
         temps.open.end();
}

bool OlderThanADay(const struct stat& st) {
  return ::time(nullptr) - st.st_mtime > UnlockedStaleSeconds;
}

// Removes one temporary file when nobody writes it any more: its writer
// holds the lock from the moment it made sure the file is its own until the
// rename. A shared lock taken here keeps that writer from going on with the
// file (it tries a new name), and the name is checked again before it goes.
void RemoveIfStale(int dirFd, const std::string& entry, bool lockedKind) {
  struct stat st {};
  if (::fstatat(dirFd, entry.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode) ||
      OursOpen(st))
    return;
  Fd fd(::openat(dirFd, entry.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  struct stat opened {};
  if (fd.Get() < 0 || ::fstat(fd.Get(), &opened) != 0 || !SameFile(st, opened)) return;
  bool stale = false;
  if (::flock(fd.Get(), LOCK_SH | LOCK_NB) == 0)
    stale = lockedKind || OlderThanADay(opened);
  else if (errno != EWOULDBLOCK && errno != EAGAIN)
    stale = OlderThanADay(opened);  // no locks on this file system
  if (stale && StillNamed(dirFd, entry, fd.Get())) ::unlinkat(dirFd, entry.c_str(), 0);
}

void RemoveStaleTemps(int dirFd, const std::string& written) {
  const int listFd = ::dup(dirFd);
  if (listFd < 0) return;
  DIR* listing = ::fdopendir(listFd);
  if (listing == nullptr) {
    ::close(listFd);
    return;
  }
  std::vector<std::pair<std::string, bool>> found;
  while (const dirent* entry = ::readdir(listing)) {
    const std::string n = entry->d_name;
    if (IsTemp(n, written))
      found.emplace_back(n, true);
    else if (IsUnlockedRecordingTemp(n))
      found.emplace_back(n, false);
  }
  ::closedir(listing);
  for (const auto& [n, lockedKind] : found) RemoveIfStale(dirFd, n, lockedKind);
}

uint64_t Mix(uint64_t x) {  // splitmix64
  x += 0x9E3779B97F4A7C15ULL;
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ULL;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBULL;
  return x ^ (x >> 31);
}

// A number no other process is likely to draw: the clock, the pid and an
// address mixed once, then counted on.
uint64_t UniqueNumber() {
  if (temps.seed == 0 || temps.seededBy != ::getpid()) {
    temps.seededBy = ::getpid();
    struct timespec t {};
    ::clock_gettime(CLOCK_REALTIME, &t);
    const uint64_t here = reinterpret_cast<uintptr_t>(&t);
    temps.seed = Mix(static_cast<uint64_t>(t.tv_sec) * 1000000000ULL +
                     static_cast<uint64_t>(t.tv_nsec)) ^
                 Mix(static_cast<uint64_t>(::getpid())) ^ Mix(here) ^ 1;
  }
  return Mix(temps.seed + temps.next++);
}

std::string Hex(uint64_t n) {
  std::string s(UniqueDigits, '0');
  for (size_t i = UniqueDigits; i-- > 0; n >>= 4) s[i] = "0123456789abcdef"[n & 15];
  return s;
}

long NameMax(int dirFd) {
  const long n = ::fpathconf(dirFd, _PC_NAME_MAX);
  return n > 0 ? n : 255;
}

// Creates, locks and owns a fresh temporary file for name in dirFd; -1 with
// errno on failure. The name is shortened where it must, so that the
// temporary file's name fits wherever the name itself fits.
int CreateTemp(int dirFd, const std::string& name, std::string& tempName) {
  const size_t nameMax = static_cast<size_t>(NameMax(dirFd));
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string suffix =
        TempMarker + std::to_string(::getpid()) + "-" + Hex(UniqueNumber());
    const size_t keep = nameMax > suffix.size() ? nameMax - suffix.size() : 0;
    tempName = name.substr(0, std::min(keep, name.size())) + suffix;
    const int fd = ::openat(dirFd, tempName.c_str(),
                            O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      return -1;
    }
    if (temps.afterCreate != nullptr) temps.afterCreate(dirFd, tempName);
    // Held by a clean-up that found the file before the lock: it removes it.
    // Without locks on this file system the file is still ours: the
    // clean-up there goes by age.
    const bool taken =
        ::flock(fd, LOCK_EX | LOCK_NB) != 0 && (errno == EWOULDBLOCK || errno == EAGAIN);
    if (taken || !StillNamed(dirFd, tempName, fd)) {
      ::close(fd);
      continue;
    }
    struct stat st {};
    if (::fstat(fd, &st) == 0) temps.open.emplace_back(st.st_dev, st.st_ino);
    return fd;
  }
  errno = EEXIST;
  return -1;
}

void Forget(int fd) {
  struct stat st {};
  if (::fstat(fd, &st) != 0) return;
  const auto it =
      std::find(temps.open.begin(), temps.open.end(), std::make_pair(st.st_dev, st.st_ino));
  if (it != temps.open.end()) temps.open.erase(it);
}

}  // namespace

void SetStore(Store* s) { zustand.store = s; }

void testing::SetAfterCreate(AfterCreate hook) { temps.afterCreate = hook; }

ReadResult ReadBounded(const std::string& path, size_t maxBytes) {
  if (zustand.store != nullptr) zustand.store->BeforeRead(path);
  ReadResult result;
  // Non-blocking, so that a FIFO or a device returns at once; fstat then refuses it.
  Fd fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (fd.Get() < 0) {
    switch (errno) {
      case ENOENT:
      case ENOTDIR:
        result.error = Error::Missing;
        break;
      case EACCES:
      case EPERM:
        result.error = Error::NotReadable;
        break;
      case ELOOP:
      case ENXIO:
      case ENODEV:
        result.error = Error::NotRegular;
        break;
      default:
        result.error = Error::Other;
    }
    return result;
  }
  struct stat st {};
  if (::fstat(fd.Get(), &st) != 0) {
    result.error = Error::NotReadable;
    return result;
  }
  if (!S_ISREG(st.st_mode)) {
    result.error = Error::NotRegular;
    return result;
  }
  if (st.st_size > 0 && static_cast<uintmax_t>(st.st_size) > maxBytes) {
    result.error = Error::TooLarge;
    return result;
  }
  // Read to the end, not to st_size: the file may grow while it is read.
  uint8_t chunk[4096];
  for (;;) {
    const ssize_t n = ::read(fd.Get(), chunk, sizeof chunk);
    if (n < 0) {
      if (errno == EINTR) continue;
      result.error = errno == EISDIR ? Error::NotRegular : Error::NotReadable;
      result.bytes.clear();
      return result;
    }
    if (n == 0) break;
    if (static_cast<size_t>(n) > maxBytes - result.bytes.size()) {
      result.error = Error::TooLarge;
      result.bytes.clear();
      return result;
    }
    result.bytes.insert(result.bytes.end(), chunk, chunk + n);
  }
  return result;
}

void SplitPath(const std::string& path, std::string& dir, std::string& name) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) {
    dir.clear();
    name = path;
  } else {
    dir = slash == 0 ? "/" : path.substr(0, slash);
    name = path.substr(slash + 1);
  }
}

AtomicFile::~AtomicFile() { Abort(); }

Error AtomicFile::Fail(int error) {
  errno_ = error != 0 ? error : EIO;
  Abort();
  return WriteErrorFrom(errno_);
}

Error AtomicFile::Open(const std::string& dir, const std::string& name) {
  Abort();
  errno_ = 0;
  dir_ = dir;
  name_ = name;
  dirFd_ = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd_ < 0) return Fail(errno);
  if (name.empty() || name.size() > static_cast<size_t>(NameMax(dirFd_))) {
    Fail(ENAMETOOLONG);
    return Error::NameTooLong;
  }
  struct stat previous {};
  const bool hadPrevious = ::fstatat(dirFd_, name.c_str(), &previous, AT_SYMLINK_NOFOLLOW) == 0;
  const bool previousRegular = hadPrevious && S_ISREG(previous.st_mode);
  if (hadPrevious && !previousRegular && !S_ISLNK(previous.st_mode)) {
    Fail(S_ISDIR(previous.st_mode) ? EISDIR : EINVAL);
    return Error::NotRegular;
  }
  // Without write permission the user meant the file to stay; a rename would
  // replace it all the same, so refuse here.
  if (previousRegular && ((previous.st_mode & 0222) == 0 ||
                          ::faccessat(dirFd_, name.c_str(), W_OK, 0) != 0)) {
    Fail(EACCES);
    return Error::WriteProtected;
  }
  RemoveStaleTemps(dirFd_, name);
  fd_ = CreateTemp(dirFd_, name, tempName_);
  if (fd_ < 0) return Fail(errno);
  if (previousRegular && ::fchmod(fd_, previous.st_mode & 0777) != 0) return Fail(errno);
  return Error::None;
}

Error AtomicFile::Write(const void* bytes, size_t size) {
  if (fd_ < 0) return Error::Other;
  const uint8_t* p = static_cast<const uint8_t*>(bytes);
  size_t done = 0;
  while (done < size) {
    const ssize_t n = ::write(fd_, p + done, size - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return Fail(errno);
    }
    done += static_cast<size_t>(n);
  }
  return Error::None;
}

Error AtomicFile::Commit() {
  if (fd_ < 0) return Error::Other;
  if (::fsync(fd_) != 0) return Fail(errno);
  // Still locked: no clean-up takes the file between the check and the rename.
  if (::renameat(dirFd_, tempName_.c_str(), dirFd_, name_.c_str()) != 0) {
    const int e = errno;
    return Fail(e == ENOENT ? EIO : e);  // the temporary file is ours: not "missing folder"
  }
  // The rename is durable only once the directory is on disk; some file
  // systems cannot sync a directory, which changes nothing for the reader.
  ::fsync(dirFd_);
  Forget(fd_);
  const int closed = ::close(fd_);
  fd_ = -1;
  (void)closed;  // synced above: a late error of close changes nothing on disk
  ::close(dirFd_);
  dirFd_ = -1;
  tempName_.clear();
  if (zustand.store != nullptr) zustand.store->AfterWrite(Join(dir_, name_));
  return Error::None;
}

void AtomicFile::Abort() {
  if (fd_ >= 0) {
    Forget(fd_);
    ::unlinkat(dirFd_, tempName_.c_str(), 0);  // while it is still locked
    ::close(fd_);
    fd_ = -1;
  }
  if (dirFd_ >= 0) {
    ::close(dirFd_);
    dirFd_ = -1;
  }
  tempName_.clear();
}

Error WriteAtomic(const std::string& dir, const std::string& name,
                  const std::vector<uint8_t>& bytes, int* systemError) {
  AtomicFile file;
  Error error = Error::None;
  if (const int made = MakeDirectories(dir); made != 0) {
    error = made == ENOTDIR ? Error::NotWritable : WriteErrorFrom(made);
    if (systemError != nullptr) *systemError = made;
    return error;
  }
  error = file.Open(dir, name);
  if (error == Error::None) error = file.Write(bytes.data(), bytes.size());
  if (error == Error::None) error = file.Commit();
  if (systemError != nullptr) *systemError = file.SystemError();
  return error;
}

bool Exists(const std::string& path) {
  if (zustand.store != nullptr) zustand.store->BeforeRead(path);
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0;
}

}  // namespace files
