// Recording the frame buffer as an animated GIF: the program's 16 colours
// exactly, the real timing of the run, and per frame only the rectangle that
// changed. The file appears under its name only when the recording is
// complete; until then it is a temporary file of the files service in the
// same directory, locked while it is written, so that the next recording or
// save there removes what a killed run left. Times are 64-bit milliseconds
// of any clock, so a virtual clock may run for years.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/files/files.h"

struct GifFileType;

namespace gif {

enum class Error {
  None,
  NotWritable,     // the directory refuses a new file
  WriteProtected,  // an earlier file of the name is write-protected: it stays
  NotRegular,      // the name belongs to a directory or something else than a file
  NameTooLong,     // the name is longer than the file system takes
  DiskFull,        // no space left (or the file size limit was hit)
  WriteFailed,  // any other failure of a write, sync or rename
  NoFrames,     // stopped before any frame was taken
};

// One clear sentence for the user (a hint line, or stderr headless), in the
// translator's language.
std::string Message(Error error);

// netzlabor-YYYYMMDD-HHMMSS.gif in local time.
std::string DefaultName(int64_t unixSeconds);

// Colour 16 marks the pixels a frame leaves as they were; the colour table
// has 32 entries, the program's 16 colours first.
constexpr uint8_t TransparentIndex = 16;
// Browsers stretch shorter delays to 1/10 s, so no frame is shown shorter.
constexpr uint32_t MinDelayCs = 2;

class Recorder {
 public:
  Recorder() = default;
  // A recording still running is discarded: no file is left behind.
  ~Recorder();
  Recorder(const Recorder&) = delete;
  Recorder& operator=(const Recorder&) = delete;

  // Starts a recording into path (a running one is discarded first). The
  // palette is read from the kernel's current adapter.
  Error Start(const std::string& path, int width = 640, int height = 480);
  // The screen shows these width*height palette indices from timeMs on
  // (any clock in ms, never running backwards). A frame equal to the one
  // before only lengthens it. On an error the recording has ended.
  Error AddFrame(const uint8_t* pixels, uint64_t timeMs);
  // Takes the kernel's frame buffer when it changed since the last capture.
  Error Capture(uint64_t timeMs);
  // Ends the last frame at timeMs and moves the file to its name.
  Error Stop(uint64_t timeMs);
  // Ends without a file.
  void Abort();

  bool Recording() const { return file_.IsOpen(); }
  const std::string& Path() const { return path_; }
  // The errno behind the last error, 0 when there is none.
  int SystemError() const { return systemError_; }
  // Frames written so far (for the benchmarks and tests).
  uint32_t FramesWritten() const { return framesWritten_; }

 private:
  Error Emit(uint64_t delayCs);
  Error Fail(Error error);
  Error FromFiles(files::Error error);
  Error Flush();
  static int Output(GifFileType* file, const uint8_t* bytes, int length);
  uint64_t Centis(uint64_t timeMs) const;

  files::AtomicFile file_;
  GifFileType* gif_ = nullptr;
  std::string path_;
  int width_ = 0, height_ = 0;
  std::vector<uint8_t> pending_;  // the frame not yet written: its delay is still open
  std::vector<uint8_t> canvas_;   // what the GIF shows after the frames written
  std::vector<uint8_t> line_;
  std::vector<uint8_t> out_;      // write buffer
  bool havePending_ = false, haveCanvas_ = false;
  uint64_t originMs_ = 0;
  uint64_t pendingCs_ = 0;  // start of the pending frame, 1/100 s from the origin
  uint64_t generation_ = 0;
  bool haveGeneration_ = false;
  Error writeError_ = Error::None;
  int systemError_ = 0;
  uint32_t framesWritten_ = 0;
};

}  // namespace gif
