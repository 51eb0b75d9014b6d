/*
 * Turns 16-colour screen pictures into an endlessly looping GIF that appears under its name only
 * once it is complete. Start opens a temporary file through the files service and writes the GIF
 * header; Capture or AddFrame then feed pictures, and Stop finishes the file and renames it into
 * place. One picture is held back, since its delay is known only when the next different one or
 * the end arrives. Encoded bytes travel from giflib through Output into a buffer, then through
 * Flush to the file. The first write error is kept in writeError_ and stops further output; a
 * failure after the file was opened discards the recording.
 */
#include "platform/gif/gif.h"

#include <gif_lib.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>

#include "platform/bgi/graph.h"
#include "platform/text/text.h"

namespace gif {

namespace {

using text::Tr;  // the catalogue finds the sentences by this name

constexpr size_t BufferBytes = 64 * 1024;
constexpr uint64_t MaxDelayCs = 65535;  // the field has 16 bits

// The smallest rectangle holding every pixel where a and b differ; false when none does.
bool Changed(const uint8_t* a, const uint8_t* b, int w, int h, int& left, int& top, int& right,
             int& bottom) {
  // Rows without a change are trimmed from above and below first, then each remaining row can only
  // widen the column range. If one row differs at columns 3 and 5, left is 3 and right is 5; a
  // later row differing only at 4 leaves both alone.
  const size_t row = static_cast<size_t>(w);
  top = 0;
  while (top < h && std::memcmp(a + top * row, b + top * row, row) == 0) ++top;
  if (top == h) return false;
  // The scan upwards needs no bound of its own: row top is known to differ and stops it.
  bottom = h - 1;
  while (std::memcmp(a + bottom * row, b + bottom * row, row) == 0) --bottom;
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
    case Error::WriteProtected:
      return Tr("Aufnahme nicht möglich: Die Datei ist schreibgeschützt.");
    case Error::NotRegular:
      return Tr("Aufnahme nicht möglich: Unter dem Namen liegt keine gewöhnliche Datei.");
    case Error::NameTooLong:
      return Tr("Aufnahme nicht möglich: Der Name ist zu lang.");
    case Error::DiskFull: return Tr("Aufnahme abgebrochen: Der Datenträger ist voll.");
    case Error::WriteFailed:
      return Tr("Aufnahme abgebrochen: Die GIF-Datei konnte nicht geschrieben werden.");
    case Error::NoFrames: return Tr("Aufnahme leer: Es wurde kein Bild aufgenommen.");
  }
  return "";
}

// Local time to the second, so two calls within one second give the same name. With a four-digit
// year the name has 29 characters, well within the buffer.
std::string DefaultName(int64_t unixSeconds) {
  const std::time_t t = static_cast<std::time_t>(unixSeconds);
  std::tm local{};
  localtime_r(&t, &local);
  char name[64];
  std::strftime(name, sizeof name, "netzlabor-%Y%m%d-%H%M%S.gif", &local);
  return name;
}

Recorder::~Recorder() { Abort(); }

// giflib calls this with the recorder given to EGifOpen. A return value other than length makes
// its current call fail, which is how a file error gets back to Start, Emit and Stop.
int Recorder::Output(GifFileType* file, const uint8_t* bytes, int length) {
  Recorder& r = *static_cast<Recorder*>(file->UserData);
  if (r.writeError_ != Error::None || length < 0) return 0;
  r.out_.insert(r.out_.end(), bytes, bytes + length);
  if (r.out_.size() >= BufferBytes && r.Flush() != Error::None) return 0;
  return length;
}

// What the files service's error means for a recording.
Error Recorder::FromFiles(files::Error error) {
  // Fetched at once, so the errno outlives the cleanup; only the next Start resets it.
  systemError_ = file_.SystemError();
  switch (error) {
    case files::Error::None: return Error::None;
    case files::Error::NotWritable: return Error::NotWritable;
    case files::Error::WriteProtected: return Error::WriteProtected;
    case files::Error::NotRegular: return Error::NotRegular;
    case files::Error::NameTooLong: return Error::NameTooLong;
    case files::Error::DiskFull: return Error::DiskFull;
    default: return Error::WriteFailed;
  }
}

Error Recorder::Flush() {
  if (out_.empty()) return Error::None;
  const files::Error e = file_.Write(out_.data(), out_.size());
  // The buffer is emptied after a failed write too, as the temporary file is already gone by then.
  out_.clear();
  if (e != files::Error::None) {
    // A write into the open temporary file that fails is no matter of the folder.
    writeError_ = FromFiles(e);
    if (writeError_ == Error::NotWritable) writeError_ = Error::WriteFailed;
  }
  return writeError_;
}

// The error comes by value: callers pass writeError_, which Abort overwrites.
Error Recorder::Fail(Error error) {
  Abort();
  return error;
}

void Recorder::Abort() {
  if (gif_ != nullptr) {
    writeError_ = Error::WriteFailed;  // nothing more reaches the file
    int ignored = 0;
    // Closing is still needed to release giflib's memory, though it tries to write the GIF's end
    // mark.
    EGifCloseFile(gif_, &ignored);
    gif_ = nullptr;
  }
  file_.Abort();
  out_.clear();
  havePending_ = haveCanvas_ = haveGeneration_ = false;
}

Error Recorder::Start(const std::string& path, int width, int height) {
  Abort();
  path_ = path;
  width_ = width;
  height_ = height;
  // Must come after Abort, which leaves an error here when it ends a running recording.
  writeError_ = Error::None;
  systemError_ = 0;
  framesWritten_ = 0;
  std::string dir, name;
  files::SplitPath(path, dir, name);
  // An earlier file that may not be written is not replaced behind its back.
  const files::Error opened = file_.Open(dir, name);
  if (opened != files::Error::None) return FromFiles(opened);
  const size_t pixels = static_cast<size_t>(width) * static_cast<size_t>(height);
  pending_.assign(pixels, 0);
  canvas_.assign(pixels, 0);
  line_.assign(static_cast<size_t>(width), 0);
  out_.reserve(BufferBytes + 512);

  int gifError = 0;
  gif_ = EGifOpen(this, &Recorder::Output, &gifError);
  if (gif_ == nullptr) return Fail(Error::WriteFailed);
  // Graphics control blocks belong to GIF89a; the version goes out with the screen descriptor, so
  // it is set before that.
  EGifSetGifVersion(gif_, true);
  GifColorType colours[32] = {};
  for (int i = 0; i < 16; ++i) {
    const bgi::Rgb c = bgi::PaletteColor(static_cast<uint8_t>(i));
    colours[i] = GifColorType{c.r, c.g, c.b};
  }
  // giflib takes only powers of two as map size; 32 leaves indices free beyond the 16 palette
  // colours, and those entries stay black.
  ColorMapObject* map = GifMakeMapObject(32, colours);
  if (map == nullptr) return Fail(Error::WriteFailed);
  const int ok = EGifPutScreenDesc(gif_, width, height, 8, 0, map);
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

// Hundredths of a second since the first frame, rounded. Frames at 0, 33, 67 and 100 ms fall on 0,
// 3, 7 and 10, giving delays of 3, 4 and 3, with no rounding error piling up. Times before the
// origin count as 0.
uint64_t Recorder::Centis(uint64_t timeMs) const {
  const uint64_t since = timeMs >= originMs_ ? timeMs - originMs_ : 0;
  return (since + 5) / 10;
}

Error Recorder::AddFrame(const uint8_t* pixels, uint64_t timeMs) {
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
  const uint64_t now = std::max(Centis(timeMs), pendingCs_);
  // When the pending frame is too short, pendingCs_ stays, so its successor takes over its start
  // and no time is lost.
  if (now - pendingCs_ >= MinDelayCs) {
    const Error e = Emit(now - pendingCs_);
    if (e != Error::None) return e;
    pendingCs_ = now;
  }
  std::memcpy(pending_.data(), pixels, bytes);
  return Error::None;
}

Error Recorder::Capture(uint64_t timeMs) {
  if (!Recording() || !bgi::GraphOpen()) return Error::None;
  const uint64_t generation = bgi::FrameGeneration();
  if (haveGeneration_ && generation == generation_) return Error::None;
  // The buffers have the size given to Start. The generation is noted only after this check, so a
  // picture of another size does not count as seen.
  if (bgi::FrameWidth() != width_ || bgi::FrameHeight() != height_) return Error::None;
  haveGeneration_ = true;
  generation_ = generation;
  return AddFrame(bgi::FrameBuffer(), timeMs);
}

// Writes the pending frame with its delay: the rectangle where it differs
// from the canvas, pixels that stay as they were transparent.
Error Recorder::Emit(uint64_t delayCs) {
  int left = 0, top = 0, right = width_ - 1, bottom = height_ - 1;
  bool any = true;
  if (haveCanvas_) {
    any = Changed(pending_.data(), canvas_.data(), width_, height_, left, top, right, bottom);
  }
  // For example A is written, B follows too briefly and A returns: nothing differs from the
  // canvas, yet the delay must still be written, so a single transparent pixel carries it.
  if (!any) right = left = top = bottom = 0;  // a blink that ended where it began
  bool first = true;
  while (first || delayCs > 0) {
    // A delay of 70000 becomes 65535 on the picture and 4465 on a transparent one-pixel frame
    // after it.
    const uint64_t delay = std::min(delayCs, MaxDelayCs);
    delayCs -= delay;
    GraphicsControlBlock gcb{};
    // Each frame stays on screen under the next, which is what lets canvas_ mirror the viewer's
    // picture.
    gcb.DisposalMode = DISPOSE_DO_NOT;
    gcb.UserInputFlag = false;
    gcb.DelayTime = static_cast<int>(delay);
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
        if (!image || (haveCanvas_ && p[x] == c[x])) {
          line_[static_cast<size_t>(x)] = TransparentIndex;
        } else {
          line_[static_cast<size_t>(x)] = p[x];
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

Error Recorder::Stop(uint64_t timeMs) {
  if (!Recording()) return Error::None;
  if (!havePending_) return Fail(Error::NoFrames);
  // The last frame gets at least MinDelayCs, even when Stop follows it at once.
  const uint64_t end = std::max(Centis(timeMs), pendingCs_ + MinDelayCs);
  Error e = Emit(end - pendingCs_);
  if (e != Error::None) return e;
  int gifError = 0;
  const int closed = EGifCloseFile(gif_, &gifError);
  // Cleared before the error check, so that Abort does not close it a second time.
  gif_ = nullptr;
  if (closed == GIF_ERROR || writeError_ != Error::None)
    return Fail(writeError_ != Error::None ? writeError_ : Error::WriteFailed);
  // Closing may have added bytes that are still in the buffer; they must reach the file before
  // Commit.
  if (Flush() != Error::None) return Fail(writeError_);
  const files::Error committed = file_.Commit();
  if (committed != files::Error::None) {
    const Error f = FromFiles(committed);
    return Fail(f == Error::DiskFull ? f : Error::WriteFailed);
  }
  havePending_ = haveCanvas_ = haveGeneration_ = false;
  return Error::None;
}

}  // namespace gif
