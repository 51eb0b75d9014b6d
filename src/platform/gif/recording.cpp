/*
 * Runs one GIF recording from request to kept file. Start only notes the path; Capture opens the
 * recorder once graphics are up and then feeds it, and Stop takes a last frame before it closes
 * the file. Results of the recorder pass through Fault, which lets success through silently and on
 * an error clears ok_ for good.
 */
#include "platform/gif/recording.h"

#include <cstdio>
#include <filesystem>
#include <utility>

#include "platform/bgi/graph.h"
#include "platform/text/text.h"

namespace gif {

Recording::Recording(Name name, Tell tell, bool sayKept)
    : name_(std::move(name)), tell_(std::move(tell)), sayKept_(sayKept) {}

void Recording::Fault(Error e, const std::string& path) {
  if (e == Error::None) return;
  ok_ = false;
  const std::string shown = name_ ? name_(path) : path;
  std::fprintf(stderr, "netzlabor: %s (%s)\n", Message(e).c_str(), shown.c_str());
  if (tell_) tell_(Message(e));
}

void Recording::Start(const std::string& path, uint64_t timeMs) {
  rec_.Abort();
  pending_ = path;
  Capture(timeMs);
}

void Recording::Capture(uint64_t timeMs) {
  if (!pending_.empty() && bgi::GraphOpen()) {
    const std::string path = pending_;
    // Cleared before the recorder starts, so a path that cannot be opened is reported once and not
    // tried again at every later Capture.
    pending_.clear();
    bild::Groesse(picture_, w_, h_);
    bild_.Setze(picture_);  // the first frame counts as new
    Fault(rec_.Start(path, w_, h_), path);
  }
  if (!rec_.Recording()) return;
  const std::string path = rec_.Path();
  if (bild_.inhalt().Schlicht())
    Fault(rec_.Capture(timeMs), path);
  else if (bild_.Neu() && bild_.Breite() == w_ && bild_.Hoehe() == h_)
    Fault(rec_.AddFrame(bild_.Pixel(), timeMs), path);
}

void Recording::Stop(uint64_t timeMs) {
  if (!pending_.empty()) {
    const std::string path = pending_;
    pending_.clear();
    Fault(Error::NoFrames, path);
  }
  if (!rec_.Recording()) return;
  Capture(timeMs);
  if (!rec_.Recording()) return;  // the last frame failed: already said
  const std::string path = rec_.Path();
  const Error e = rec_.Stop(timeMs);
  if (e != Error::None) {
    Fault(e, path);
    return;
  }
  if (!sayKept_) return;
  std::error_code ec;
  const std::filesystem::path where = std::filesystem::absolute(path, ec);
  const std::string shown = ec ? path : where.string();
  std::fprintf(stderr, "netzlabor: %s\n", text::Trf("Aufnahme %1 gespeichert", {shown}).c_str());
  if (tell_) tell_(text::Trf("Aufnahme gespeichert: %1", {shown}));
}

}  // namespace gif
