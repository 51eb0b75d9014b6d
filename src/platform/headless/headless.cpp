#include "platform/headless/headless.h"

#include <algorithm>
#include <cerrno>
#include <iostream>
#include <vector>
#include <stdexcept>

#include "platform/bgi/graph.h"
#include "platform/events/events.h"
#include "platform/png/png_file.h"
#include "platform/text/text.h"

namespace headless {

HeadlessBackend::HeadlessBackend(Script script, std::string outDir, uint32_t seed,
                                 const std::string& logPath)
    : script_(std::move(script)), outDir_(std::move(outDir)), seed_(seed) {
  if (!logPath.empty()) {
    errno = 0;
    log_.open(logPath, std::ios::out | std::ios::trunc);
    logging_ = log_.is_open();
    if (!logging_) logError_ = errno != 0 ? errno : EIO;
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
  if (!log_.good()) return;
  errno = 0;
  log_ << now_ << ' ' << line << '\n';
  log_.flush();
  if (!log_.good()) logError_ = errno != 0 ? errno : EIO;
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
        scripted_.Start(outDir_.empty() ? name : outDir_ + "/" + name, now_);
        Log("record " + name);
        break;
      }
      case Kind::Stop:
        scripted_.Stop(now_);
        Log("stop");
        break;
      case Kind::Diagram: {
        std::string name(script_.Name(c));
        std::string path = outDir_.empty() ? name : outDir_ + "/" + name;
        std::string error;
        const bool ok = diagramWriter_ && diagramWriter_(path, error);
        if (!ok) {
          if (diagramsOk_ && !error.empty()) std::cerr << "netzlabor: " << error << "\n";
          diagramsOk_ = false;
        }
        Log("diagramm " + name + (ok ? "" : " failed"));
        break;
      }
      case Kind::Shot: {
        Capture();  // the recording shows what the shot shows
        std::string name(script_.Name(c));
        std::string path = outDir_.empty() ? name : outDir_ + "/" + name;
        int error = 0;
        bool ok = false;
        if (bild_.Schlicht()) {
          ok = png::SaveFrame(path, &error);
        } else {
          std::vector<uint8_t> pixel;
          int w = 0, h = 0;
          bild::Zusammensetzen(bild_, pixel, w, h);
          ok = png::SavePixels(path, pixel.data(), w, h, &error);
        }
        if (!ok && shotsOk_) {
          shotsOk_ = false;
          failedShot_ = name;
          shotError_ = error;
        }
        Log("shot " + name + (ok ? "" : " failed"));
        break;
      }
    }
  }
}

bool HeadlessBackend::WantsDiagrams() const {
  for (const Command& c : script_.commands)
    if (c.kind == Kind::Diagram) return true;
  return false;
}

void HeadlessBackend::Capture() {
  whole_.Capture(now_);
  scripted_.Capture(now_);
}

void HeadlessBackend::RecordWholeRun(const std::string& path) { whole_.Start(path, now_); }

void HeadlessBackend::SetPicture(const bild::Inhalt& inhalt) {
  bild_ = inhalt;
  whole_.SetPicture(inhalt);
  scripted_.SetPicture(inhalt);
}

void HeadlessBackend::StopRecording() {
  whole_.Stop(now_);
  scripted_.Stop(now_);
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
