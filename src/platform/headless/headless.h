// The headless backend: a virtual clock, input from a script, PNG
// screenshots and an event log. The same script and seed give the same run.
#pragma once

#include <cstdint>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "platform/bild/bild.h"
#include "platform/events/backend.h"
#include "platform/gif/recording.h"
#include "platform/headless/script.h"
#include "platform/text/text.h"

namespace headless {

class HeadlessBackend : public events::Backend {
 public:
  // outDir: where shots go; logPath: empty for no log; seed: drives the
  // virtual time of day.
  HeadlessBackend(Script script, std::string outDir, uint32_t seed, const std::string& logPath);
  ~HeadlessBackend() override;

  void Pump() override;
  void Idle() override;
  void Sleep(uint32_t ms) override;
  void StartTone(uint16_t hz) override;
  void StopTone() override;
  void SetPointerVisible(bool visible) override;
  uint32_t TimeOfDayMs() override;
  void Log(const std::string& line) override;
  uint64_t NowMs() override { return now_; }

  uint64_t Now() const { return now_; }
  // True once every scripted command has been delivered.
  bool ScriptDone() const { return next_ >= script_.commands.size(); }
  bool PointerVisible() const { return pointerVisible_; }
  uint16_t Tone() const { return tone_; }  // 0 when silent
  // False once a screenshot could not be written; the first that failed and why (errno).
  bool ShotsOk() const { return shotsOk_; }
  const std::string& FailedShot() const { return failedShot_; }
  int ShotError() const { return shotError_; }
  // With a log path: whether the log could be opened, and written so far;
  // the errno of the first failure.
  bool LogOpen() const { return logging_; }
  bool LogOk() const { return !logging_ || log_.good(); }
  int LogError() const { return logError_; }
  // Recording as a GIF on the virtual clock: the whole run (--record) and
  // the script's record .. stop, each into its own file, both at once when
  // both are asked for. A fault ends that recording with one line on stderr;
  // the run goes on.
  void RecordWholeRun(const std::string& path);
  // What shots and recordings hold besides the frame (--bildgroesse,
  // --bildstreifen); by default the frame alone.
  void SetPicture(const bild::Inhalt& inhalt);
  // Ends every recording still running and keeps its file.
  void StopRecording();
  bool Recording() const { return whole_.Running() || scripted_.Running(); }
  // False once a recording failed.
  bool RecordingsOk() const { return whole_.Ok() && scripted_.Ok(); }
  // The script's diagramm NAME.svg: the program writes its figure to the
  // path (false with a message when it cannot). Without a writer the
  // command fails.
  using DiagramWriter = std::function<bool(const std::string& path, std::string& error)>;
  void SetDiagramWriter(DiagramWriter w) { diagramWriter_ = std::move(w); }
  // Whether the script asks for diagrams at all.
  bool WantsDiagrams() const;
  bool DiagramsOk() const { return diagramsOk_; }

 private:
  void Advance(uint64_t ms);
  void Deliver();
  uint64_t UntilDue() const;
  void Busy() { quietPolls_ = 0; }
  void Capture();

  Script script_;
  size_t next_ = 0;
  uint64_t now_ = 0;
  std::string outDir_;
  uint32_t seed_;
  std::ofstream log_;
  bool logging_ = false;
  int logError_ = 0;
  bool shotsOk_ = true;
  std::string failedShot_;
  int shotError_ = 0;
  bool idleStreak_ = false;  // the last call was Idle: a blocking read waits
  uint64_t quietPolls_ = 0;  // polls since the program last did anything but poll
  uint64_t quietFrame_ = 0;  // the frame's hash at the last sample of a quiet streak
  int16_t mouseX_ = 0, mouseY_ = 0;
  uint8_t buttons_ = 0;
  bool pointerVisible_ = false;
  uint16_t tone_ = 0;
  // Each recording says its faults on stderr; a kept one goes unsaid.
  gif::Recording whole_{[](const std::string& path) { return text::Quote(path); }, nullptr, false};
  gif::Recording scripted_{[](const std::string& path) { return text::Quote(path); }, nullptr,
                           false};
  bild::Inhalt bild_;  // what a shot holds
  DiagramWriter diagramWriter_;
  bool diagramsOk_ = true;
};

// For tests: parses a script text, installs a headless backend for it with
// fresh event state, and removes it again when it goes out of scope. Throws
// std::runtime_error on a script error.
class Session {
 public:
  explicit Session(const std::string& scriptText, std::string outDir = ".", uint32_t seed = 1,
                   const std::string& logPath = "");
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;
  HeadlessBackend& backend() { return *backend_; }

 private:
  std::unique_ptr<HeadlessBackend> backend_;
};

}  // namespace headless
