#include "platform/headless/headless.h"

#include <algorithm>
#include <iostream>
#include <stdexcept>

#include "platform/bgi/graph.h"
#include "platform/png/png_file.h"

namespace headless {

HeadlessBackend::HeadlessBackend(Script script, std::string outDir, uint32_t seed,
                                 const std::string& logPath)
    : script_(std::move(script)), outDir_(std::move(outDir)), seed_(seed) {
  if (!logPath.empty()) {
    log_.open(logPath, std::ios::out | std::ios::trunc);
    logging_ = log_.is_open();
  }
}

HeadlessBackend::~HeadlessBackend() = default;

namespace {

// FNV-1a over the frame and its palette.
uint64_t FrameHash() {
  uint64_t h = 14695981039346656037ULL;
  auto add = [&](uint8_t b) { h = (h ^ b) * 1099511628211ULL; };
  const uint8_t* fb = bgi::FrameBuffer();
  if (fb != nullptr) {
    size_t n = static_cast<size_t>(bgi::FrameWidth()) * static_cast<size_t>(bgi::FrameHeight());
    for (size_t i = 0; i < n; ++i) add(fb[i]);
  }
  for (int i = 0; i < 16; ++i) {
    bgi::Rgb c = bgi::PaletteColor(static_cast<uint8_t>(i));
    add(c.r);
    add(c.g);
    add(c.b);
  }
  return h;
}

// Polls between two samples of a quiet streak.
constexpr uint64_t kSampleEvery = 64;

}  // namespace

void HeadlessBackend::Pump() {
  idleStreak_ = false;
  Deliver();
}

// Virtual ms until the next scripted command, or until the script's end.
uint64_t HeadlessBackend::UntilDue() const {
  uint64_t due = ScriptDone() ? script_.end : script_.commands[next_].time;
  return due > now_ ? due - now_ : 1;
}

// Waiting costs no real time when nothing is due: the clock jumps straight
// to the next scripted command (or the script's end), and the run observes
// what 1 ms steps would have shown it.
// - A second Idle in a row, with nothing in between, comes from a read that
//   blocks until input arrives: no program code runs until then.
// - A loop that only polls, sleeps never, sounds nothing and leaves the
//   frame as it was over a whole sample of polls waits for input too.
void HeadlessBackend::Idle() {
  uint64_t step = 1;
  if (idleStreak_) {
    step = UntilDue();
  } else if (++quietPolls_ % kSampleEvery == 0) {
    uint64_t frame = FrameHash();
    if (quietPolls_ > kSampleEvery && frame == quietFrame_) step = UntilDue();
    quietFrame_ = frame;
  }
  idleStreak_ = true;
  Advance(step);
}

void HeadlessBackend::Sleep(uint32_t ms) {
  idleStreak_ = false;
  Busy();
  if (ms == 0) {
    Deliver();
    return;
  }
  Advance(ms);
}

void HeadlessBackend::StartTone(uint16_t hz) {
  Busy();
  tone_ = hz;
}
void HeadlessBackend::StopTone() {
  Busy();
  tone_ = 0;
}
void HeadlessBackend::SetPointerVisible(bool visible) {
  Busy();
  pointerVisible_ = visible;
}

uint32_t HeadlessBackend::TimeOfDayMs() {
  Busy();
  // The virtual time of day: a start derived from the seed, moving with the
  // virtual clock, so that a module seeding twice gets two sequences.
  uint64_t start = (static_cast<uint64_t>(seed_) * 2654435761ULL) % 86400000ULL;
  return static_cast<uint32_t>((start + now_) % 86400000ULL);
}

void HeadlessBackend::Log(const std::string& line) {
  Busy();
  if (!logging_) return;
  log_ << now_ << ' ' << line << '\n';
  log_.flush();
}

// Moves the clock forward, stopping at every scripted command on the way so
// that each one happens at its own time. The run ends once the script is used
// up and its end has passed; a wait that ends exactly at the end still
// returns, so the program sees what was delivered last.
void HeadlessBackend::Advance(uint64_t ms) {
  Capture();
  Deliver();
  if (ScriptDone() && now_ >= script_.end) throw events::ProgramClosed{};
  uint64_t target = now_ + ms;
  while (!ScriptDone() && script_.commands[next_].time <= target) {
    now_ = std::max(now_, script_.commands[next_].time);
    Deliver();
  }
  if (ScriptDone() && target > script_.end) {
    now_ = std::max(now_, script_.end);
    throw events::ProgramClosed{};
  }
  now_ = target;
}

// Hands over every command that is due now, in script order.
void HeadlessBackend::Deliver() {
  while (!ScriptDone() && script_.commands[next_].time <= now_) {
    const Command& c = script_.commands[next_++];
    Busy();
    switch (c.kind) {
      case Kind::Key:
        events::PushKey(c.code);
        Log("key " + std::string(script_.Name(c)));
        break;
      case Kind::ExtendedKey:
        events::PushExtendedKey(c.code);
        Log("key " + std::string(script_.Name(c)));
        break;
      case Kind::Press:
        mouseX_ = c.x;
        mouseY_ = c.y;
        buttons_ |= 1;
        events::SetMouse(mouseX_, mouseY_, buttons_);
        Log((c.click ? "click " : "press ") + std::to_string(c.x) + " " + std::to_string(c.y));
        break;
      case Kind::Release:
        buttons_ = 0;
        events::SetMouse(mouseX_, mouseY_, buttons_);
        if (!c.click) Log("release");
        break;
      case Kind::Move:
        mouseX_ = c.x;
        mouseY_ = c.y;
        events::SetMouse(mouseX_, mouseY_, buttons_);
        Log("move " + std::to_string(c.x) + " " + std::to_string(c.y));
        break;
      case Kind::Record: {
        std::string name(script_.Name(c));
        StartRecording(outDir_.empty() ? name : outDir_ + "/" + name);
        Log("record " + name);
        break;
      }
      case Kind::Stop:
        StopRecording();
        Log("stop");
        break;
      case Kind::Shot: {
        Capture();  // the recording shows what the shot shows
        std::string name(script_.Name(c));
        std::string path = outDir_.empty() ? name : outDir_ + "/" + name;
        bool ok = false;
        if (bild_.inhalt().Schlicht()) {
          ok = png::SaveFrame(path);
        } else {
          std::vector<uint8_t> pixel;
          int w = 0, h = 0;
          bild::Zusammensetzen(bild_.inhalt(), pixel, w, h);
          ok = png::SavePixels(path, pixel.data(), w, h);
        }
        if (!ok) shotsOk_ = false;
        Log("shot " + name + (ok ? "" : " failed"));
        break;
      }
    }
  }
}

void HeadlessBackend::Capture() {
  // The palette is read when the recording starts: not before the graphics are open.
  if (!recordPath_.empty() && bgi::GraphOpen()) {
    int w = 0, h = 0;
    bild::Groesse(bild_.inhalt(), w, h);
    bild_.Setze(bild_.inhalt());  // the first frame counts as new
    Report(rec_.Start(recordPath_, w, h));
    recW_ = w;
    recH_ = h;
    recordPath_.clear();
  }
  if (!rec_.Recording()) return;
  if (bild_.inhalt().Schlicht()) {
    Report(rec_.Capture(static_cast<uint32_t>(now_)));
  } else if (bild_.Neu() && bild_.Breite() == recW_ && bild_.Hoehe() == recH_) {
    Report(rec_.AddFrame(bild_.Pixel(), static_cast<uint32_t>(now_)));
  }
}

void HeadlessBackend::Report(gif::Error e) {
  if (e == gif::Error::None) return;
  recordingsOk_ = false;
  std::cerr << "netzlabor: " << gif::Message(e) << " (" << Quote(rec_.Path()) << ")\n";
}

void HeadlessBackend::StartRecording(const std::string& path) {
  rec_.Abort();
  recordPath_ = path;
  Capture();
}

void HeadlessBackend::StopRecording() {
  if (!recordPath_.empty()) {
    recordPath_.clear();
    Report(gif::Error::NoFrames);
  }
  if (!rec_.Recording()) return;
  Capture();
  Report(rec_.Stop(static_cast<uint32_t>(now_)));
}

Session::Session(const std::string& scriptText, std::string outDir, uint32_t seed,
                 const std::string& logPath) {
  Script script;
  ScriptError error;
  bool open = bgi::GraphOpen();
  if (!ParseScript(scriptText, script, error, open ? bgi::GetMaxX() : int16_t{639},
                   open ? bgi::GetMaxY() : int16_t{479})) {
    throw std::runtime_error("Skript:" + std::to_string(error.line) + ": " + error.message);
  }
  backend_ = std::make_unique<HeadlessBackend>(std::move(script), std::move(outDir), seed, logPath);
  events::ResetState();
  events::SetBackend(backend_.get());
}

Session::~Session() { events::SetBackend(nullptr); }

}  // namespace headless
