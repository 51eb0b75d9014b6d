// The headless backend: a virtual clock, input from a script, PNG
// screenshots and an event log. The same script and seed give the same run.
#pragma once

#include <cstdint>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/events/events.h"

namespace headless {

enum class Art { Key, ExtendedKey, Press, Release, Move, Shot };

// One scripted event at its virtual time.
struct Befehl {
  uint64_t zeit = 0;  // virtual ms from the start
  Art art = Art::Key;
  uint8_t code = 0;  // character, or scan code for ExtendedKey
  int16_t x = 0;     // pixels for Press / Move
  int16_t y = 0;
  std::string name;  // file name for Shot, key name as written for the log
  int zeile = 0;     // script line, for messages
  bool klick = false;  // Press/Release of a click: logged once as "click X Y"
};

struct Skript {
  std::vector<Befehl> befehle;  // in time order, script order within a time
  uint64_t ende = 0;            // when the last wait has passed
};

struct SkriptFehler {
  int zeile = 0;
  std::string meldung;  // "line 3: unknown key 'Foo'" style text without the line
};

// Parses the script text. On an error returns false and fills fehler.
// vclick coordinates are converted with the given screen maxima.
bool ParseScript(const std::string& text, Skript& skript, SkriptFehler& fehler,
                 int16_t maxX = 639, int16_t maxY = 479);

// Writes the current frame buffer as an RGB PNG. Returns false on failure.
bool SavePng(const std::string& path);

class HeadlessBackend : public events::Backend {
 public:
  // outDir: where shots go; logPath: empty for no log; seed: drives the
  // virtual time of day.
  HeadlessBackend(Skript skript, std::string outDir, uint32_t seed, const std::string& logPath);
  ~HeadlessBackend() override;

  void Pump() override;
  void Idle() override;
  void Sleep(uint32_t ms) override;
  void StartTone(uint16_t hz) override;
  void StopTone() override;
  void SetPointerVisible(bool visible) override;
  uint32_t TimeOfDayMs() override;
  void Log(const std::string& line) override;

  uint64_t Now() const { return jetzt_; }
  // True once every scripted command has been delivered.
  bool ScriptDone() const { return naechster_ >= skript_.befehle.size(); }
  bool PointerVisible() const { return pointerVisible_; }
  uint16_t Tone() const { return ton_; }  // 0 when silent
  // False once a screenshot could not be written.
  bool ShotsOk() const { return shotsOk_; }

 private:
  void Advance(uint64_t ms);
  void Deliver();

  Skript skript_;
  size_t naechster_ = 0;
  uint64_t jetzt_ = 0;
  std::string outDir_;
  uint32_t seed_;
  std::ofstream log_;
  bool logging_ = false;
  bool shotsOk_ = true;
  int16_t mouseX_ = 0, mouseY_ = 0;
  uint8_t buttons_ = 0;
  bool pointerVisible_ = false;
  uint16_t ton_ = 0;
};

}  // namespace headless

namespace headless {

// For tests: parses a script text, installs a headless backend for it with
// fresh event state, and removes it again when it goes out of scope. Throws
// std::runtime_error on a script error.
class Sitzung {
 public:
  explicit Sitzung(const std::string& scriptText, std::string outDir = ".", uint32_t seed = 1,
                   const std::string& logPath = "");
  ~Sitzung();
  Sitzung(const Sitzung&) = delete;
  Sitzung& operator=(const Sitzung&) = delete;
  HeadlessBackend& backend() { return *backend_; }

 private:
  std::unique_ptr<HeadlessBackend> backend_;
};

}  // namespace headless
