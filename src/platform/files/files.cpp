#include "platform/files/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace files {

Zustand zustand;

namespace {

// Temporary files are named "<name>.tmp-<pid>-<n>", so that two instances
// never share one and a leftover of a killed run can be told by its pid.
const std::string TempMarker = ".tmp-";

// Closes a descriptor when it goes out of scope.
class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd() { if (fd_ >= 0) ::close(fd_); }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int Get() const { return fd_; }
  // Closes now and reports whether the close succeeded.
  bool Close() {
    int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0;
  }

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
    default:
      return Error::Other;
  }
}

// Creates dir and its missing parents; None when dir is a directory afterwards.
Error MakeDirectories(const std::string& dir) {
  if (dir.empty()) return Error::None;
  struct stat st {};
  if (::stat(dir.c_str(), &st) == 0) return S_ISDIR(st.st_mode) ? Error::None : Error::NotWritable;
  for (size_t pos = dir.find('/', 1);; pos = dir.find('/', pos + 1)) {
    const std::string prefix = dir.substr(0, pos);
    if (!prefix.empty() && ::mkdir(prefix.c_str(), 0777) != 0 && errno != EEXIST)
      return WriteErrorFrom(errno);
    if (pos == std::string::npos) break;
  }
  if (::stat(dir.c_str(), &st) != 0) return WriteErrorFrom(errno);
  return S_ISDIR(st.st_mode) ? Error::None : Error::NotWritable;
}

// The pid in a temporary file's name, or 0 when the name is not one of ours.
pid_t TempOwner(const std::string& entry) {
  const size_t marker = entry.rfind(TempMarker);
  if (marker == std::string::npos || marker == 0) return 0;
  const std::string rest = entry.substr(marker + TempMarker.size());
  const size_t dash = rest.find('-');
  if (dash == 0 || dash == std::string::npos || dash + 1 == rest.size()) return 0;
  for (size_t i = 0; i < rest.size(); ++i)
    if (i != dash && (rest[i] < '0' || rest[i] > '9')) return 0;
  const long pid = std::strtol(rest.substr(0, dash).c_str(), nullptr, 10);
  return pid > 0 ? static_cast<pid_t>(pid) : 0;
}

// Removes the temporary files whose run no longer exists. One with our own
// pid is stale too: a save removes its own before it returns, so it comes
// from an earlier run that had the same pid (the page always has one pid).
void RemoveStaleTemps(const std::string& dir, int dirFd) {
  DIR* listing = ::opendir(dir.empty() ? "." : dir.c_str());
  if (listing == nullptr) return;
  while (const dirent* entry = ::readdir(listing)) {
    const pid_t owner = TempOwner(entry->d_name);
    if (owner == 0) continue;
    if (owner == ::getpid() || (::kill(owner, 0) != 0 && errno == ESRCH))
      ::unlinkat(dirFd, entry->d_name, 0);
  }
  ::closedir(listing);
}

// Creates a fresh temporary file for name in dirFd; -1 with errno on failure.
int CreateTemp(int dirFd, const std::string& name, std::string& tempName) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    tempName = name + TempMarker + std::to_string(::getpid()) + "-" +
               std::to_string(zustand.temporaere++);
    const int fd = ::openat(dirFd, tempName.c_str(),
                            O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

bool WriteAll(int fd, const std::vector<uint8_t>& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

// Writes bytes into the open temporary file and replaces name with it.
Error FillAndRename(int dirFd, Fd& temp, const std::string& tempName, const std::string& name,
                    const struct stat* previous, const std::vector<uint8_t>& bytes) {
  if (previous != nullptr && ::fchmod(temp.Get(), previous->st_mode & 0777) != 0)
    return WriteErrorFrom(errno);
  if (!WriteAll(temp.Get(), bytes) || ::fsync(temp.Get()) != 0) return WriteErrorFrom(errno);
  if (!temp.Close()) return WriteErrorFrom(errno);
  if (::renameat(dirFd, tempName.c_str(), dirFd, name.c_str()) != 0) return WriteErrorFrom(errno);
  return Error::None;
}

}  // namespace

void SetStore(Store* s) { zustand.store = s; }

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

Error WriteAtomic(const std::string& dir, const std::string& name,
                  const std::vector<uint8_t>& bytes) {
  const Error made = MakeDirectories(dir);
  if (made != Error::None) return made;
  Fd dirFd(::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dirFd.Get() < 0) return WriteErrorFrom(errno);

  struct stat previous {};
  const bool hadPrevious = ::fstatat(dirFd.Get(), name.c_str(), &previous, AT_SYMLINK_NOFOLLOW) == 0;
  const bool previousRegular = hadPrevious && S_ISREG(previous.st_mode);
  if (hadPrevious && !previousRegular && !S_ISLNK(previous.st_mode)) return Error::NotRegular;
  // Without write permission the user meant the file to stay; a rename would
  // replace it all the same, so refuse here.
  if (previousRegular && ((previous.st_mode & 0222) == 0 ||
                          ::faccessat(dirFd.Get(), name.c_str(), W_OK, 0) != 0))
    return Error::WriteProtected;

  RemoveStaleTemps(dir, dirFd.Get());
  std::string tempName;
  Fd temp(CreateTemp(dirFd.Get(), name, tempName));
  if (temp.Get() < 0) return WriteErrorFrom(errno);
  const Error error = FillAndRename(dirFd.Get(), temp, tempName, name,
                                    previousRegular ? &previous : nullptr, bytes);
  if (error != Error::None) {
    ::unlinkat(dirFd.Get(), tempName.c_str(), 0);
    return error;
  }
  // The rename is durable only once the directory is on disk; some file
  // systems cannot sync a directory, which changes nothing for the reader.
  ::fsync(dirFd.Get());
  if (zustand.store != nullptr) zustand.store->AfterWrite(Join(dir, name));
  return Error::None;
}

bool Exists(const std::string& path) {
  if (zustand.store != nullptr) zustand.store->BeforeRead(path);
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0;
}

}  // namespace files
