#include "platform/headless/headless.h"

#include <png.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <sstream>
#include <stdexcept>

#include "platform/bgi/graph.h"

namespace headless {

namespace {

struct TastenName {
  const char* name;
  bool erweitert;
  uint8_t code;
};

constexpr TastenName kTasten[] = {
    {"Return", false, events::KeyReturn}, {"Esc", false, events::KeyEsc},
    {"Tab", false, events::KeyTab},       {"Space", false, events::KeySpace},
    {"Backspace", false, events::KeyBackspace},
    {"F1", true, events::ScanF1},         {"F2", true, events::ScanF2},
    {"F3", true, events::ScanF3},         {"F4", true, events::ScanF4},
    {"F5", true, events::ScanF5},         {"F6", true, events::ScanF6},
    {"F7", true, events::ScanF7},         {"F8", true, events::ScanF8},
    {"F9", true, events::ScanF9},         {"F10", true, events::ScanF10},
    {"Up", true, events::ScanUp},         {"Down", true, events::ScanDown},
    {"Left", true, events::ScanLeft},     {"Right", true, events::ScanRight},
    {"Home", true, events::ScanHome},     {"End", true, events::ScanEnd},
    {"PgUp", true, events::ScanPgUp},     {"PgDn", true, events::ScanPgDn},
    {"Ins", true, events::ScanIns},       {"Del", true, events::ScanDel},
};

// The umlauts a German user types, as the PC keyboard delivers them (CP437).
struct Umlaut {
  const char* utf8;
  uint8_t code;
};
constexpr Umlaut kUmlaute[] = {{"ä", 132}, {"ö", 148}, {"ü", 129}, {"Ä", 142},
                               {"Ö", 153}, {"Ü", 154}, {"ß", 225}};

bool GleichOhneGross(const std::string& a, const char* b) {
  size_t n = std::char_traits<char>::length(b);
  if (a.size() != n) return false;
  for (size_t i = 0; i < n; ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  }
  return true;
}

// A key as written in a script; false when it is no known key.
bool TasteLesen(const std::string& wort, Befehl& b) {
  if (wort.size() == 1) {
    unsigned char c = static_cast<unsigned char>(wort[0]);
    if (c < 33 || c > 126) return false;
    b.art = Art::Key;
    b.code = c;
    return true;
  }
  for (const Umlaut& u : kUmlaute) {
    if (wort == u.utf8) {
      b.art = Art::Key;
      b.code = u.code;
      return true;
    }
  }
  for (const TastenName& t : kTasten) {
    if (GleichOhneGross(wort, t.name)) {
      b.art = t.erweitert ? Art::ExtendedKey : Art::Key;
      b.code = t.code;
      return true;
    }
  }
  return false;
}

// Plain non-negative decimal numbers only.
bool ZahlLesen(const std::string& wort, uint64_t& wert, std::string& meldung) {
  bool ziffern = !wort.empty() &&
                 std::all_of(wort.begin(), wort.end(), [](char c) { return c >= '0' && c <= '9'; });
  if (!ziffern) {
    meldung = "'" + wort + "' is not a non-negative whole number";
    return false;
  }
  auto [p, ec] = std::from_chars(wort.data(), wort.data() + wort.size(), wert);
  (void)p;
  if (ec != std::errc{} || wert > 1000000000ULL) {
    meldung = "number '" + wort + "' is too large";
    return false;
  }
  return true;
}

// Two coordinates within 0..maxX and 0..maxY; virtuell only changes the text.
bool PunktLesen(const std::vector<std::string>& w, int16_t maxX, int16_t maxY, bool virtuell,
                int16_t& x, int16_t& y, std::string& meldung) {
  uint64_t vx = 0, vy = 0;
  if (!ZahlLesen(w[1], vx, meldung) || !ZahlLesen(w[2], vy, meldung)) return false;
  if (vx > static_cast<uint64_t>(maxX) || vy > static_cast<uint64_t>(maxY)) {
    meldung = std::string(virtuell ? "virtual point (" : "point (") + w[1] + ", " + w[2] +
              ") is outside " + (virtuell ? "the virtual space" : "the screen") + " (x 0.." +
              std::to_string(maxX) + ", y 0.." + std::to_string(maxY) + ")";
    return false;
  }
  x = static_cast<int16_t>(vx);
  y = static_cast<int16_t>(vy);
  return true;
}

bool ShotNameOk(const std::string& name) {
  const std::string endung = ".png";
  if (name.size() <= endung.size()) return false;
  if (name.compare(name.size() - endung.size(), endung.size(), endung) != 0) return false;
  if (name.find('/') != std::string::npos || name.find('\\') != std::string::npos) return false;
  if (name.find("..") != std::string::npos) return false;
  return true;
}

std::vector<std::string> Woerter(const std::string& zeile) {
  std::vector<std::string> w;
  std::istringstream in(zeile);
  std::string s;
  while (in >> s) w.push_back(s);
  return w;
}

const char* Mehrzahl(size_t n) { return n == 1 ? "" : "s"; }

// One line of the script into its commands; the clock t moves with "wait".
bool ZeileLesen(const std::vector<std::string>& w, int zeile, int16_t maxX, int16_t maxY,
                uint64_t& t, std::vector<Befehl>& aus, std::string& meldung) {
  const std::string& cmd = w[0];
  size_t n = w.size() - 1;
  auto anzahl = [&](size_t soll) {
    if (n == soll) return true;
    meldung = "'" + cmd + "' takes " + (soll == 0 ? std::string("no") : std::to_string(soll)) +
              " argument" + Mehrzahl(soll) + ", got " + std::to_string(n);
    return false;
  };
  Befehl b;
  b.zeit = t;
  b.zeile = zeile;
  if (cmd == "wait") {
    uint64_t ms = 0;
    if (!anzahl(1) || !ZahlLesen(w[1], ms, meldung)) return false;
    t += ms;
    return true;
  }
  if (cmd == "key") {
    if (!anzahl(1)) return false;
    if (!TasteLesen(w[1], b)) {
      meldung = "unknown key '" + w[1] + "'";
      return false;
    }
    b.name = w[1];
    aus.push_back(b);
    return true;
  }
  if (cmd == "click" || cmd == "vclick") {
    if (!anzahl(2)) return false;
    bool virtuell = cmd == "vclick";
    int16_t x = 0, y = 0;
    if (!PunktLesen(w, virtuell ? 1000 : maxX, virtuell ? 1000 : maxY, virtuell, x, y, meldung))
      return false;
    if (virtuell) {
      // the drawing layer's scaling: (v * max) div 1000
      x = static_cast<int16_t>(x * maxX / 1000);
      y = static_cast<int16_t>(y * maxY / 1000);
    }
    b.art = Art::Press;
    b.x = x;
    b.y = y;
    b.klick = true;
    aus.push_back(b);
    b.art = Art::Release;
    b.zeit = t + 30;
    aus.push_back(b);
    return true;
  }
  if (cmd == "press" || cmd == "move") {
    if (!anzahl(2) || !PunktLesen(w, maxX, maxY, false, b.x, b.y, meldung)) return false;
    b.art = cmd == "press" ? Art::Press : Art::Move;
    aus.push_back(b);
    return true;
  }
  if (cmd == "release") {
    if (!anzahl(0)) return false;
    b.art = Art::Release;
    aus.push_back(b);
    return true;
  }
  if (cmd == "shot") {
    if (!anzahl(1)) return false;
    if (!ShotNameOk(w[1])) {
      meldung = "shot name '" + w[1] +
                "' must be a plain file name ending in .png (no '/', '\\' or '..')";
      return false;
    }
    b.art = Art::Shot;
    b.name = w[1];
    aus.push_back(b);
    return true;
  }
  meldung = "unknown command '" + cmd + "'";
  return false;
}

}  // namespace

bool ParseScript(const std::string& text, Skript& skript, SkriptFehler& fehler, int16_t maxX,
                 int16_t maxY) {
  Skript neu;
  uint64_t t = 0;
  std::istringstream in(text);
  std::string zeile;
  int nr = 0;
  while (std::getline(in, zeile)) {
    ++nr;
    std::vector<std::string> w = Woerter(zeile);
    if (w.empty() || w[0][0] == '#') continue;
    std::string meldung;
    if (!ZeileLesen(w, nr, maxX, maxY, t, neu.befehle, meldung)) {
      fehler.zeile = nr;
      fehler.meldung = meldung;
      return false;
    }
  }
  // A click's release may fall after commands written later; keep script
  // order among equal times.
  std::stable_sort(neu.befehle.begin(), neu.befehle.end(),
                   [](const Befehl& a, const Befehl& b) { return a.zeit < b.zeit; });
  neu.ende = t;
  if (!neu.befehle.empty()) neu.ende = std::max(neu.ende, neu.befehle.back().zeit);
  skript = std::move(neu);
  return true;
}

bool SavePng(const std::string& path) {
  int w = bgi::FrameWidth(), h = bgi::FrameHeight();
  const uint8_t* fb = bgi::FrameBuffer();
  if (w <= 0 || h <= 0 || fb == nullptr) return false;
  std::vector<uint8_t> rgb(static_cast<size_t>(w) * h * 3);
  bgi::Rgb farben[16];
  for (int i = 0; i < 16; ++i) farben[i] = bgi::PaletteColor(static_cast<uint8_t>(i));
  for (size_t i = 0; i < static_cast<size_t>(w) * h; ++i) {
    const bgi::Rgb& c = farben[fb[i] & 15];
    rgb[i * 3] = c.r;
    rgb[i * 3 + 1] = c.g;
    rgb[i * 3 + 2] = c.b;
  }
  png_image bild{};
  bild.version = PNG_IMAGE_VERSION;
  bild.width = static_cast<png_uint_32>(w);
  bild.height = static_cast<png_uint_32>(h);
  bild.format = PNG_FORMAT_RGB;
  std::string tmp = path + ".tmp";
  if (!png_image_write_to_file(&bild, tmp.c_str(), 0, rgb.data(), w * 3, nullptr)) {
    png_image_free(&bild);
    std::remove(tmp.c_str());
    return false;
  }
  if (std::rename(tmp.c_str(), path.c_str()) != 0) {
    std::remove(tmp.c_str());
    return false;
  }
  return true;
}

HeadlessBackend::HeadlessBackend(Skript skript, std::string outDir, uint32_t seed,
                                 const std::string& logPath)
    : skript_(std::move(skript)), outDir_(std::move(outDir)), seed_(seed) {
  if (!logPath.empty()) {
    log_.open(logPath, std::ios::out | std::ios::trunc);
    logging_ = log_.is_open();
  }
}

HeadlessBackend::~HeadlessBackend() = default;

void HeadlessBackend::Pump() { Deliver(); }

void HeadlessBackend::Idle() { Advance(1); }

void HeadlessBackend::Sleep(uint32_t ms) {
  if (ms == 0) {
    Deliver();
    return;
  }
  Advance(ms);
}

void HeadlessBackend::StartTone(uint16_t hz) { ton_ = hz; }
void HeadlessBackend::StopTone() { ton_ = 0; }
void HeadlessBackend::SetPointerVisible(bool visible) { pointerVisible_ = visible; }

uint32_t HeadlessBackend::TimeOfDayMs() {
  // The virtual time of day: a start derived from the seed, moving with the
  // virtual clock, so that a module seeding twice gets two sequences.
  uint64_t start = (static_cast<uint64_t>(seed_) * 2654435761ULL) % 86400000ULL;
  return static_cast<uint32_t>((start + jetzt_) % 86400000ULL);
}

void HeadlessBackend::Log(const std::string& line) {
  if (!logging_) return;
  log_ << jetzt_ << ' ' << line << '\n';
  log_.flush();
}

// Moves the clock forward, stopping at every scripted command on the way so
// that each one happens at its own time. The run ends once the script is used
// up and its end has passed; a wait that ends exactly at the end still
// returns, so the program sees what was delivered last.
void HeadlessBackend::Advance(uint64_t ms) {
  Deliver();
  if (ScriptDone() && jetzt_ >= skript_.ende) throw events::ProgramClosed{};
  uint64_t ziel = jetzt_ + ms;
  while (!ScriptDone() && skript_.befehle[naechster_].zeit <= ziel) {
    jetzt_ = std::max(jetzt_, skript_.befehle[naechster_].zeit);
    Deliver();
  }
  if (ScriptDone() && ziel > skript_.ende) {
    jetzt_ = std::max(jetzt_, skript_.ende);
    throw events::ProgramClosed{};
  }
  jetzt_ = ziel;
}

// Hands over every command that is due now, in script order.
void HeadlessBackend::Deliver() {
  while (!ScriptDone() && skript_.befehle[naechster_].zeit <= jetzt_) {
    const Befehl& b = skript_.befehle[naechster_++];
    switch (b.art) {
      case Art::Key:
        events::PushKey(b.code);
        Log("key " + b.name);
        break;
      case Art::ExtendedKey:
        events::PushExtendedKey(b.code);
        Log("key " + b.name);
        break;
      case Art::Press:
        mouseX_ = b.x;
        mouseY_ = b.y;
        buttons_ |= 1;
        events::SetMouse(mouseX_, mouseY_, buttons_);
        Log((b.klick ? "click " : "press ") + std::to_string(b.x) + " " + std::to_string(b.y));
        break;
      case Art::Release:
        buttons_ = 0;
        events::SetMouse(mouseX_, mouseY_, buttons_);
        if (!b.klick) Log("release");
        break;
      case Art::Move:
        mouseX_ = b.x;
        mouseY_ = b.y;
        events::SetMouse(mouseX_, mouseY_, buttons_);
        Log("move " + std::to_string(b.x) + " " + std::to_string(b.y));
        break;
      case Art::Shot: {
        std::string pfad = outDir_.empty() ? b.name : outDir_ + "/" + b.name;
        bool ok = SavePng(pfad);
        if (!ok) shotsOk_ = false;
        Log("shot " + b.name + (ok ? "" : " failed"));
        break;
      }
    }
  }
}

Sitzung::Sitzung(const std::string& scriptText, std::string outDir, uint32_t seed,
                 const std::string& logPath) {
  Skript skript;
  SkriptFehler fehler;
  bool offen = bgi::GraphOpen();
  if (!ParseScript(scriptText, skript, fehler, offen ? bgi::GetMaxX() : int16_t{639},
                   offen ? bgi::GetMaxY() : int16_t{479})) {
    throw std::runtime_error("script:" + std::to_string(fehler.zeile) + ": " + fehler.meldung);
  }
  backend_ = std::make_unique<HeadlessBackend>(std::move(skript), std::move(outDir), seed, logPath);
  events::ResetState();
  events::SetBackend(backend_.get());
}

Sitzung::~Sitzung() {
  events::SetBackend(nullptr);
}

}  // namespace headless
