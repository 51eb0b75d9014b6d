// A recording as the backends run it: Shift+F12 in the window; record, stop
// and --record headless. Started, fed the frames, stopped, and every outcome
// said once, in the same words for both: a fault as one line on stderr (and
// to the window's notice), a kept file where the backend wants it said.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/bild/bild.h"
#include "platform/gif/gif.h"

namespace gif {

class Recording {
 public:
  // How a file name appears in a message (headless quotes it); null: as it is.
  using Name = std::function<std::string(const std::string& path)>;
  // What the user is told besides stderr (the window's notice); may be null.
  using Tell = std::function<void(const std::string& text)>;

  // sayKept: a kept recording is said too ("Aufnahme ... gespeichert").
  Recording(Name name, Tell tell, bool sayKept);

  // What the frames hold besides the frame itself (--bildgroesse,
  // --bildstreifen), for the recordings started from now on; by default the
  // frame alone.
  void SetPicture(const bild::Inhalt& inhalt) { picture_ = inhalt; }

  // Starts a recording into path; one still running is discarded. Before the
  // graphics are open it waits for the first Capture after they are (the
  // palette is read when a recording starts).
  void Start(const std::string& path, uint64_t timeMs);
  // Takes the frame into a running recording; a fault ends it.
  void Capture(uint64_t timeMs);
  // Takes the last frame and keeps the file under its name.
  void Stop(uint64_t timeMs);

  // Started (or waiting for the graphics) and not ended.
  bool Running() const { return !pending_.empty() || rec_.Recording(); }
  // False once a recording failed.
  bool Ok() const { return ok_; }
  const Recorder& recorder() const { return rec_; }

 private:
  void Fault(Error e, const std::string& path);

  Recorder rec_;
  bild::Inhalt picture_;
  bild::Bild bild_;          // the running recording's picture, unless plain
  int w_ = 0, h_ = 0;        // its size
  std::string pending_;  // asked for before the graphics were open
  Name name_;
  Tell tell_;
  bool sayKept_;
  bool ok_ = true;
};

}  // namespace gif
