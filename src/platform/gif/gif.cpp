/*
 * Writes a sequence of palette-index frames as an animated GIF through giflib, one frame behind
 * the caller: a picture waits in pending_ until a different one, or Stop, fixes how long it was
 * shown. Emit then encodes it against canvas_, which mirrors what a viewer sees so far. The
 * encoded bytes travel from giflib through Output into out_, and Flush moves them to a temporary
 * file. writeError_ carries the cause of a failure past giflib's plain error codes. Stop syncs and
 * renames the file, while Abort, also reached through Fail, deletes it.
 */
#include "platform/gif/gif.h"

#include <errno.h>
#include <fcntl.h>
#include <gif_lib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include "platform/text/text.h"
#include <ctime>

#include "platform/bgi/graph.h"

namespace gif {

namespace {

using text::Tr;  // the catalogue finds the sentences by this name

constexpr size_t BufferBytes = 64 * 1024;
constexpr uint32_t MaxDelayCs = 65535;  // the field has 16 bits

// Sorts system errors by what the user can do about them. A missing folder counts as not writable;
// callers that already hold an open file turn that result into WriteFailed.
Error FromErrno(int e) {
  switch (e) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return Error::DiskFull;
    case EACCES:
    case EPERM:
    case EROFS:
    case ENOENT:
    case ENOTDIR:
      return Error::NotWritable;
    default:
      return Error::WriteFailed;
  }
}

// The folder to sync after the rename: "a.gif" gives ".", "/a.gif" gives "/" and "out/a.gif" gives
// "out".
std::string Directory(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// A new file in the directory of path, created exclusively and never through a link.
int CreateTemporary(const std::string& path, std::string& tmp, int& error) {
  static std::atomic<uint32_t> counter{0};
  const size_t slash = path.rfind('/');
  // The same folder as the target, because rename cannot move a file across file systems.
  const std::string dir = slash == std::string::npos ? "" : path.substr(0, slash + 1);
  const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
  for (int attempt = 0; attempt < 100; ++attempt) {
    tmp = dir + "." + base + "." + std::to_string(getpid()) + "-" +
          std::to_string(counter.fetch_add(1)) + ".tmp";
    const int fd = open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd >= 0) return fd;
    // Just a name collision is worth another try with the next counter value; other errors would
    // repeat.
    if (errno != EEXIST) break;
  }
  error = errno;
  return -1;
}

// The smallest rectangle holding every pixel where a and b differ; false when none does.
bool Changed(const uint8_t* a, const uint8_t* b, int w, int h, int& left, int& top, int& right,
             int& bottom) {
  const size_t row = static_cast<size_t>(w);
  top = 0;
  while (top < h && std::memcmp(a + top * row, b + top * row, row) == 0) ++top;
  if (top == h) return false;
  // Row top is known to differ, so the upward search needs no bounds check.
  bottom = h - 1;
  while (std::memcmp(a + bottom * row, b + bottom * row, row) == 0) --bottom;
  // Start values are the opposite edges, and each row can only widen the span. With differences at
  // column 5 in one row and column 2 in the next, left goes 5, 2 while right stays 5.
  left = w - 1;
  right = 0;
  for (int y = top; y <= bottom; ++y) {
    const uint8_t* pa = a + y * row;
    const uint8_t* pb = b + y * row;
    int x = 0;
    while (x < left && pa[x] == pb[x]) ++x;
    left = std::min(left, x);
    int r = w - 1;
    while (r > right && pa[r] == pb[r]) --r;
    right = std::max(right, r);
  }
  return true;
}

}  // namespace

std::string Message(Error error) {
  switch (error) {
    case Error::None: return "";
    case Error::NotWritable:
      return Tr("Aufnahme nicht möglich: In diesen Ordner kann nicht geschrieben werden.");
    case Error::DiskFull: return Tr("Aufnahme abgebrochen: Der Datenträger ist voll.");
    case Error::WriteFailed:
      return Tr("Aufnahme abgebrochen: Die GIF-Datei konnte nicht geschrieben werden.");
    case Error::NoFrames: return Tr("Aufnahme leer: Es wurde kein Bild aufgenommen.");
  }
  return "";
}


std::string DefaultName(int64_t unixSeconds) {
  const std::time_t t = static_cast<std::time_t>(unixSeconds);
  std::tm local{};
  localtime_r(&t, &local);
  char name[64];
  std::strftime(name, sizeof name, "netzlabor-%Y%m%d-%H%M%S.gif", &local);
  return name;
}

Recorder::~Recorder() { Abort(); }

// giflib's write callback; returning less than length reports failure to it. After the first error
// every call is refused, so the first cause is kept and nothing follows a gap in the file.
int Recorder::Output(GifFileType* file, const uint8_t* bytes, int length) {
  Recorder& r = *static_cast<Recorder*>(file->UserData);
  if (r.writeError_ != Error::None || length < 0) return 0;
  r.out_.insert(r.out_.end(), bytes, bytes + length);
  if (r.out_.size() >= BufferBytes && r.Flush() != Error::None) return 0;
  return length;
}

Error Recorder::Flush() {
  size_t done = 0;
  while (done < out_.size()) {
    // write may take fewer bytes than offered, so the loop continues from where it stopped.
    const ssize_t n = write(fd_, out_.data() + done, out_.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      writeError_ = FromErrno(errno);
      // The file was opened successfully, so a permission-like error at this point is a failed
      // write and not a folder that refuses files.
      if (writeError_ == Error::NotWritable) writeError_ = Error::WriteFailed;
      return writeError_;
    }
    done += static_cast<size_t>(n);
  }
  out_.clear();
  return Error::None;
}

// The error comes by value, so callers can pass writeError_ although Abort overwrites it.
Error Recorder::Fail(Error error) {
  Abort();
  return error;
}

void Recorder::Abort() {
  if (gif_ != nullptr) {
    // Closing makes giflib write its trailer through Output, which this value makes refuse the
    // bytes. It has to be set before the close.
    writeError_ = Error::WriteFailed;  // nothing more reaches the file
    int ignored = 0;
    EGifCloseFile(gif_, &ignored);
    gif_ = nullptr;
  }
  if (fd_ >= 0) {
    close(fd_);
    // Recording() depends on fd_, so from here on the recorder counts as stopped.
    fd_ = -1;
    unlink(tmpPath_.c_str());
  }
  out_.clear();
  havePending_ = haveCanvas_ = haveGeneration_ = false;
}

Error Recorder::Start(const std::string& path, int width, int height) {
  // Also clears the state flags left by an earlier recording, so the first frame is written whole.
  Abort();
  path_ = path;
  width_ = width;
  height_ = height;
  writeError_ = Error::None;
  framesWritten_ = 0;
  // An existing file that may not be written is not replaced behind its back.
  if (access(path.c_str(), F_OK) == 0 && access(path.c_str(), W_OK) != 0)
    return Error::NotWritable;
  int error = 0;
  fd_ = CreateTemporary(path, tmpPath_, error);
  if (fd_ < 0) {
    const Error e = FromErrno(error);
    return e == Error::DiskFull ? e : Error::NotWritable;
  }
  const size_t pixels = static_cast<size_t>(width) * static_cast<size_t>(height);
  pending_.assign(pixels, 0);
  canvas_.assign(pixels, 0);
  line_.assign(static_cast<size_t>(width), 0);
  // Output flushes after appending, so the buffer briefly exceeds the limit by one chunk; the
  // extra room avoids a reallocation.
  out_.reserve(BufferBytes + 512);

  int gifError = 0;
  gif_ = EGifOpen(this, &Recorder::Output, &gifError);
  if (gif_ == nullptr) return Fail(Error::WriteFailed);
  // Selects GIF89a, the version that defines the delay, transparency and looping extensions used
  // here.
  EGifSetGifVersion(gif_, true);
  // GIF colour tables have a power of two entries. Index 16 for transparency does not fit into 16,
  // so the next size is 32, with the unused entries left black.
  GifColorType colours[32] = {};
  for (int i = 0; i < 16; ++i) {
    const bgi::Rgb c = bgi::PaletteColor(static_cast<uint8_t>(i));
    colours[i] = GifColorType{c.r, c.g, c.b};
  }
  ColorMapObject* map = GifMakeMapObject(32, colours);
  if (map == nullptr) return Fail(Error::WriteFailed);
  const int ok = EGifPutScreenDesc(gif_, width, height, 8, 0, map);
  // giflib keeps its own copy of the map, so this one is released whether or not the call
  // succeeded.
  GifFreeMapObject(map);
  // Loop forever.
  static const uint8_t netscape[] = {'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0'};
  static const uint8_t loop[] = {1, 0, 0};
  if (ok == GIF_ERROR || EGifPutExtensionLeader(gif_, APPLICATION_EXT_FUNC_CODE) == GIF_ERROR ||
      EGifPutExtensionBlock(gif_, sizeof netscape, netscape) == GIF_ERROR ||
      EGifPutExtensionBlock(gif_, sizeof loop, loop) == GIF_ERROR ||
      EGifPutExtensionTrailer(gif_) == GIF_ERROR)
    return Fail(writeError_ != Error::None ? writeError_ : Error::WriteFailed);
  return Error::None;
}

uint32_t Recorder::Centis(uint32_t timeMs) const {
  const uint32_t since = timeMs >= originMs_ ? timeMs - originMs_ : 0;
  // Rounds to the nearest 1/100 s: 14 ms gives 1, 15 ms gives 2. The sum is 64 bits wide so that
  // adding 5 cannot wrap.
  return static_cast<uint32_t>((static_cast<uint64_t>(since) + 5) / 10);
}

// The new picture is stored, and the one before it is what gets written. With A at 0 ms, B at 14
// ms and C at 40 ms, A lasts 1/100 s and is dropped; B takes over its start at 0 and is written
// with delay 4.
Error Recorder::AddFrame(const uint8_t* pixels, uint32_t timeMs) {
  if (!Recording()) return Error::None;
  const size_t bytes = pending_.size();
  if (!havePending_) {
    originMs_ = timeMs;
    pendingCs_ = 0;
    std::memcpy(pending_.data(), pixels, bytes);
    havePending_ = true;
    return Error::None;
  }
  if (std::memcmp(pending_.data(), pixels, bytes) == 0) return Error::None;
  // Frame boundaries fall on the rounded times, so the delays add up to the
  // run's length exactly; a frame too short to be shown gives way to its successor.
  const uint32_t now = std::max(Centis(timeMs), pendingCs_);
  if (now - pendingCs_ >= MinDelayCs) {
    const Error e = Emit(now - pendingCs_);
    if (e != Error::None) return e;
    pendingCs_ = now;
  }
  std::memcpy(pending_.data(), pixels, bytes);
  return Error::None;
}

Error Recorder::Capture(uint32_t timeMs) {
  if (!Recording() || !bgi::GraphOpen()) return Error::None;
  const uint64_t generation = bgi::FrameGeneration();
  if (haveGeneration_ && generation == generation_) return Error::None;
  // AddFrame copies width_ * height_ bytes, so a frame buffer of another size must not reach it.
  // The generation is not yet noted at this point.
  if (bgi::FrameWidth() != width_ || bgi::FrameHeight() != height_) return Error::None;
  haveGeneration_ = true;
  generation_ = generation;
  return AddFrame(bgi::FrameBuffer(), timeMs);
}

// Writes the pending frame with its delay: the rectangle where it differs
// from the canvas, pixels that stay as they were transparent.
Error Recorder::Emit(uint32_t delayCs) {
  int left = 0, top = 0, right = width_ - 1, bottom = height_ - 1;
  bool any = true;
  if (haveCanvas_) {
    any = Changed(pending_.data(), canvas_.data(), width_, height_, left, top, right, bottom);
  }
  // Happens when A was written, B came and gave way after less than MinDelayCs, and A returned:
  // the pending frame equals the canvas, yet its time must still be spent.
  if (!any) right = left = top = bottom = 0;  // a blink that ended where it began
  bool first = true;
  while (first || delayCs > 0) {
    // Delays beyond the field's range are split. 70000 becomes the real image with 65535 and a
    // one-pixel transparent frame with the remaining 4465.
    const uint32_t delay = std::min(delayCs, MaxDelayCs);
    delayCs -= delay;
    GraphicsControlBlock gcb{};
    // Later frames hold just their changes, so viewers must leave the earlier picture in place.
    gcb.DisposalMode = DISPOSE_DO_NOT;
    gcb.UserInputFlag = false;
    gcb.DelayTime = static_cast<int>(delay);
    // The first frame has nothing beneath it and is written without transparency.
    gcb.TransparentColor = haveCanvas_ ? TransparentIndex : NO_TRANSPARENT_COLOR;
    GifByteType ext[4];
    EGifGCBToExtension(&gcb, ext);
    const bool image = first && any;
    const int w = image ? right - left + 1 : 1, h = image ? bottom - top + 1 : 1;
    const int x0 = image ? left : 0, y0 = image ? top : 0;
    if (EGifPutExtension(gif_, GRAPHICS_EXT_FUNC_CODE, 4, ext) == GIF_ERROR ||
        EGifPutImageDesc(gif_, x0, y0, w, h, false, nullptr) == GIF_ERROR)
      return Fail(writeError_ != Error::None ? writeError_ : Error::WriteFailed);
    for (int y = y0; y < y0 + h; ++y) {
      const size_t at = static_cast<size_t>(y) * static_cast<size_t>(width_) +
                        static_cast<size_t>(x0);
      const uint8_t* p = pending_.data() + at;
      uint8_t* c = canvas_.data() + at;
      for (int x = 0; x < w; ++x) {
        // Unchanged pixels become one uniform index, which compresses better than repeating their
        // colours.
        if (!image || (haveCanvas_ && p[x] == c[x])) {
          line_[static_cast<size_t>(x)] = TransparentIndex;
        } else {
          line_[static_cast<size_t>(x)] = p[x];
          // Keeps canvas_ equal to what viewers show; the next comparison relies on it.
          c[x] = p[x];
        }
      }
      if (EGifPutLine(gif_, line_.data(), w) == GIF_ERROR)
        return Fail(writeError_ != Error::None ? writeError_ : Error::WriteFailed);
    }
    haveCanvas_ = true;
    first = false;
    ++framesWritten_;
  }
  return Error::None;
}

Error Recorder::Stop(uint32_t timeMs) {
  if (!Recording()) return Error::None;
  if (!havePending_) return Fail(Error::NoFrames);
  // The last frame has no successor to give way to, so it gets at least the minimum delay: started
  // at 100 and stopped at 1005 ms (101), it ends at 102.
  const uint32_t end = std::max(Centis(timeMs), pendingCs_ + MinDelayCs);
  Error e = Emit(end - pendingCs_);
  if (e != Error::None) return e;
  int gifError = 0;
  const int closed = EGifCloseFile(gif_, &gifError);
  // The handle is gone whether or not closing worked; clearing it stops Abort from closing it
  // twice.
  gif_ = nullptr;
  if (closed == GIF_ERROR || writeError_ != Error::None)
    return Fail(writeError_ != Error::None ? writeError_ : Error::WriteFailed);
  // The buffer still holds whatever came after the last automatic flush, including the trailer.
  if (Flush() != Error::None) return Fail(writeError_);
  // The data must reach the disk before the rename, or a crash could leave the final name on an
  // incomplete file.
  if (fsync(fd_) != 0) {
    const Error f = FromErrno(errno);
    return Fail(f == Error::DiskFull ? f : Error::WriteFailed);
  }
  if (close(fd_) != 0) {
    // The descriptor must not be closed again. With fd_ at -1 Abort no longer deletes the
    // temporary file, so this branch and the rename branch do it themselves.
    fd_ = -1;
    unlink(tmpPath_.c_str());
    return Error::WriteFailed;
  }
  fd_ = -1;
  if (std::rename(tmpPath_.c_str(), path_.c_str()) != 0) {
    unlink(tmpPath_.c_str());
    return Error::WriteFailed;
  }
  // Syncing the folder makes the rename itself durable. Failure is ignored because the complete
  // file already carries its name.
  const int dir = open(Directory(path_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    fsync(dir);
    close(dir);
  }
  havePending_ = haveCanvas_ = haveGeneration_ = false;
  return Error::None;
}

}  // namespace gif
