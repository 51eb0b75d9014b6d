// F5 in a selection menu of the window: the series of the marked setting
// runs in a process of its own (this program again, with --messreihe), so
// every run is as isolated as on the command line and the window stays
// responsive; a progress bar shows how far it is, Esc stops it. Then the plot
// fills the screen until Esc, and the menu comes back.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "diagramme/diagramm.h"
#include "graphics/grafik.h"
#include "menus/menue.h"
#include "messreihe/fenster.h"
#include "messreihe/messreihe.h"
#include "platform/bgi/graph.h"
#include "platform/events/events.h"
#include "platform/files/files.h"
#include "platform/fonts/fonts.h"
#include "shell/visualisations.h"
#include "sprache/sprache.h"
#include "visual/conversion/dauadu.h"

// Handed to posix_spawn, so that the series runs with this process's environment.
extern char** environ;

namespace Messreihe {

namespace {

namespace fs = std::filesystem;

// The series' process and its folder, gone however the wait ends (Esc, the
// window closed).
struct Prozess {
  // -1 means no process to stop, and for fd nothing to close. The destructor signals the negative
  // pid, the whole process group, which works because Starten makes the child the leader of its
  // own group.
  pid_t pid = -1;
  int fd = -1;
  fs::path ordner;
  int status = 0;
  ~Prozess() {
    if (pid > 0) {
      ::kill(-pid, SIGTERM);
      // Waits for the child to end before its folder is removed, and leaves no zombie; a signal
      // arriving meanwhile only restarts the wait.
      while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {}
    }
    if (fd >= 0) ::close(fd);
    std::error_code ec;
    // With ec a failed removal is reported there instead of being thrown out of the destructor.
    if (!ordner.empty()) fs::remove_all(ordner, ec);
  }
};

// Linux keeps this link to the running binary, so neither the working directory nor argv[0]
// matters. Empty when it cannot be read, and then Starten gives up.
std::string Programm() {
  std::error_code ec;
  const fs::path p = fs::read_symlink("/proc/self/exe", ec);
  return ec ? std::string() : p.string();
}

// Starts this program with args and a --csv file in a new temporary folder. On true, p owns the
// child, the reading end of its stderr and the folder; on false, whatever was already made stays
// in p for its destructor.
bool Starten(Prozess& p, const std::vector<std::string>& args) {
  const char* tmp = std::getenv("TMPDIR");
  const std::string muster =
      (tmp != nullptr && *tmp != '\0' ? std::string(tmp) : "/tmp") + "/netzlabor-messreihe-XXXXXX";
  // mkdtemp replaces the X's in place, so it needs a writable, zero-terminated copy.
  std::vector<char> puffer(muster.begin(), muster.end());
  puffer.push_back('\0');
  const char* ordner = ::mkdtemp(puffer.data());
  if (ordner == nullptr) return false;
  p.ordner = ordner;
  const std::string programm = Programm();
  if (programm.empty()) return false;
  std::vector<std::string> alle = {programm};
  alle.insert(alle.end(), args.begin(), args.end());
  alle.push_back("--csv");
  alle.push_back((p.ordner / "reihe.csv").string());
  // The pointers lead into the strings of alle, which must not change or grow before the spawn.
  std::vector<char*> argv;
  for (std::string& a : alle) argv.push_back(a.data());
  argv.push_back(nullptr);

  // Both ends close by themselves in the child at exec; only the copy that dup2 makes as
  // descriptor 2 stays open there.
  int rohr[2];
  if (::pipe2(rohr, O_CLOEXEC) != 0) return false;
  posix_spawn_file_actions_t aktionen;
  posix_spawn_file_actions_init(&aktionen);
  posix_spawn_file_actions_addopen(&aktionen, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&aktionen, 1, "/dev/null", O_WRONLY, 0);
  // As stderr is now a pipe, the child's Anzeige writes whole lines instead of a terminal bar,
  // which is what Stand::Dazu reads.
  posix_spawn_file_actions_adddup2(&aktionen, rohr[1], 2);
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  // A group of its own, so that stopping it stops its runs too.
  posix_spawnattr_setpgroup(&attr, 0);
  // An ignored signal stays ignored across exec. The defaults make sure that the SIGTERM from
  // Prozess can end the child.
  sigset_t standard;
  sigemptyset(&standard);
  sigaddset(&standard, SIGPIPE);
  sigaddset(&standard, SIGTERM);
  posix_spawnattr_setsigdefault(&attr, &standard);
  // Without these flags posix_spawn would disregard the group and the signal set given above.
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGDEF);
  const int rc = ::posix_spawn(&p.pid, programm.c_str(), &aktionen, &attr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&aktionen);
  posix_spawnattr_destroy(&attr);
  ::close(rohr[1]);
  if (rc != 0) {
    // After a failed spawn the pid is unspecified; -1 keeps the destructor from signalling a
    // stranger.
    p.pid = -1;
    ::close(rohr[0]);
    return false;
  }
  // Reading must not block: ImFenster empties the pipe in the same loop that watches for Esc.
  p.fd = rohr[0];
  ::fcntl(p.fd, F_SETFL, O_NONBLOCK);
  return true;
}

// The newest "N/M" in what the series wrote to stderr, and its last line.
struct Stand {
  // rest holds the unfinished line until its end arrives; letzte is the last whole line, with a
  // count or not, so that an error message can be shown from it.
  std::string rest, letzte;
  size_t fertig = 0, alle = 0;
  // A read may cut a line anywhere: "Messreihe: 3/2" waits in rest, and after "0 Läufe" with its
  // line end the count is read as 3 of 20.
  void Dazu(const char* t, size_t n) {
    rest.append(t, n);
    size_t ende;
    while ((ende = rest.find('\n')) != std::string::npos) {
      const std::string zeile = rest.substr(0, ende);
      rest.erase(0, ende + 1);
      letzte = zeile;
      const size_t strich = zeile.find('/');
      if (strich == std::string::npos) continue;
      // Walks back over the digits before the slash: in "Messreihe: 3/20 Läufe" the slash is at 12
      // and a stops at 11.
      size_t a = strich;
      while (a > 0 && std::isdigit(static_cast<unsigned char>(zeile[a - 1]))) --a;
      char* e = nullptr;
      const unsigned long f = std::strtoul(zeile.c_str() + a, &e, 10);
      // Without digits right before the slash, as in a path, the line is no count and the old
      // figures stay; the same goes for missing digits after it.
      if (a == strich || e != zeile.c_str() + strich) continue;
      const unsigned long m = std::strtoul(zeile.c_str() + strich + 1, &e, 10);
      if (e == zeile.c_str() + strich + 1) continue;
      fertig = f;
      alle = m;
    }
  }
};

void Text(int32_t x, int32_t y, Grafik::Groessentyp g, Grafik::Farbtyp f, const std::string& t) {
  Grafik::Textaus(x, y, Grafik::default_, g, f, t);
}

void Fortschritt_Zeichnen(const std::string& titel, const std::string& was, const Stand& s) {
  Grafik::LoescheBildschirm();
  Text(60, 120, Grafik::mittel, Grafik::gelb, titel);
  Text(60, 230, Grafik::klein, Grafik::weiss, was);
  Grafik::Rechteck(100, 430, 900, 500, Grafik::weiss, Grafik::leer, false);
  if (s.alle > 0) {
    // The bar fills the 796 pixels from 102 to 898 inside the frame. Multiplying first keeps the
    // fraction: 3 of 20 gives 119, so x is 221.
    const int32_t x = 102 + static_cast<int32_t>(796 * s.fertig / s.alle);
    if (s.fertig > 0) Grafik::Rechteck(102, 432, x, 498, Grafik::tuerkis, Grafik::voll, true);
    Text(100, 540, Grafik::klein, Grafik::weiss,
         Sprache::Trf("%1 von %2 Läufen", {std::to_string(s.fertig), std::to_string(s.alle)}));
  }
  Text(100, 820, Grafik::klein, Grafik::tuerkis, Sprache::Tr("Esc bricht die Messreihe ab"));
}

// The plot drawn into the program's frame, the whole screen.
void Plot_Zeigen(const Reihe& r) {
  Diagramme::Raster bild;
  // GetMaxX and GetMaxY give the last coordinate, so the size is one more.
  const int w = bgi::GetMaxX() + 1, h = bgi::GetMaxY() + 1;
  Zeichnen(r, bild, w, h, 10);
  // PutPixel counts from the viewport's corner and is clipped to it; a smaller one left set would
  // shift or cut the plot.
  bgi::SetViewPort(0, 0, static_cast<int16_t>(w - 1), static_cast<int16_t>(h - 1), true);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      bgi::PutPixel(static_cast<int16_t>(x), static_cast<int16_t>(y), bild.Bei(x, y));
}

// Reads keys until Esc; extended keys are taken whole.
void Warte_Auf_Esc() {
  const events::WaitHint hinweis(events::HintEnd);
  for (;;) {
    // An extended key arrives as 0 followed by its code. The code is read and dropped, or it would
    // pass for a key of its own in the next round.
    const uint8_t c = events::ReadKey();
    if (c == 0)
      events::ReadKey();
    else if (c == events::KeyEsc)
      return;
  }
}

// The settings of every run as --auswahl writes them, and its rules.
void Ergaenzen(Reihe& r, const std::string& auswahl) {
  // The CSV carries neither the full selection nor the rule values, so both are rebuilt here for
  // each run. Menue( ) is this namespace's function, while Menue:: below is the menus' namespace.
  const int16_t menu = static_cast<int16_t>(Menue(r.auftrag.item));
  const auto werte = Werte(r.auftrag);
  std::vector<std::string> teile;
  size_t a = 0;
  for (;;) {
    const size_t k = auswahl.find(',', a);
    teile.push_back(auswahl.substr(a, k == std::string::npos ? k : k - a));
    if (k == std::string::npos) break;
    a = k + 1;
  }
  for (size_t i = 0; i < r.laeufe.size(); ++i) {
    Ergebnis& e = r.ergebnisse[i];
    std::vector<std::string> t = teile;
    const size_t v = static_cast<size_t>(r.auftrag.variiere);
    // Settings count from 1, the parts from 0: with "a,b,c", setting 2 and the run's value x, the
    // run gets "a,x,c". A number outside the parts changes nothing.
    if (v >= 1 && v <= t.size()) t[v - 1] = werte[r.laeufe[i].wert];
    e.auswahl.clear();
    for (const std::string& s : t) e.auswahl += (e.auswahl.empty() ? "" : ",") + s;
    std::vector<int16_t> punkte;
    std::string fehler;
    // Turns the words into item numbers, the form in which Regelwert takes a run's settings.
    Menue::Lies_Auswahl(menu, e.auswahl, punkte, fehler);
    e.regeln.clear();
    for (size_t g = 0; g < Groessen(r.auftrag.item).size(); ++g)
      e.regeln.push_back(Regelwert(r.auftrag.item, g, punkte));
  }
}

}  // namespace

// Blocks until the series has been shown or stopped: Starten launches it, the loop follows its
// stderr through Stand, then LiesCsv and Ergaenzen build the Reihe that Plot_Zeigen draws. It
// leaves an empty screen with the mouse visible again.
void ImFenster(int16_t menue, int16_t spalte, const std::string& auswahl) {
  const shell::Visualisation* v = nullptr;
  for (const shell::Visualisation& w : shell::Visualisations())
    if (w.menu == menue) v = &w;
  if (v == nullptr) return;  // the save menu has nothing to measure

  Auftrag a;
  a.item = v->item;
  a.variiere = spalte;
  // A menu of one setting: the sweep is all there is to choose.
  a.auswahl = Menue::Auswahl_Spalten(menue).size() > 1 ? auswahl : "";
  a.dataDir = dauadu::zustand.datenVerzeichnis;
  const std::string titel = Sprache::Trf("Messreihe: %1", {Sprache::Tr(v->name)});
  const std::string was =
      Sprache::Trf("%1 · %2 Läufe je Wert",
                   {Sprache::Tr("Auswahl", Einstellungsname(a).c_str()), std::to_string(a.laeufe)});
  // Clears the title part on every way out. Declared before p, it is destroyed after it, so the
  // title stays until the child is gone.
  struct Titel {
    ~Titel() { events::SetTitlePart(events::TitlePart::Visualisation, ""); }
  } titelZurueck;
  // The title says how far the series is, and only the plot's screen has it alone.
  events::SetTitlePart(events::TitlePart::Visualisation, titel + " (0/-)");
  events::HideMouse();

  // Lives to the end of the function, so the folder with the CSV is still there when it is read.
  Prozess p;
  Stand stand;
  Fortschritt_Zeichnen(titel, was, stand);
  // The child must plan the same runs as a does here, since LiesCsv matches them by number alone;
  // hence the explicit count. The language must agree too, because the quantities are found by
  // their translated names.
  std::vector<std::string> args = {
      "--messreihe", std::to_string(a.item),           "--variiere", std::to_string(spalte),
      "--laeufe",    std::to_string(a.laeufe),         "--data-dir", a.dataDir,
      "--sprache",   Sprache::Name(Sprache::Aktuell())};
  if (!auswahl.empty()) args.insert(args.end(), {"--auswahl", auswahl});
  const bool gestartet = Starten(p, args);
  bool abgebrochen = false;
  while (gestartet) {
    char puffer[512];
    ssize_t n;
    // Drawing clears the whole screen, so it is done only when the count has moved, not in every
    // round.
    const size_t vorher = stand.fertig;
    while ((n = ::read(p.fd, puffer, sizeof puffer)) > 0)
      stand.Dazu(puffer, static_cast<size_t>(n));
    if (stand.fertig != vorher) {
      Fortschritt_Zeichnen(titel, was, stand);
      events::SetTitlePart(
          events::TitlePart::Visualisation,
          titel + " (" + std::to_string(stand.fertig) + "/" + std::to_string(stand.alle) + ")");
    }
    // With WNOHANG this returns 0 while the child still runs, and its pid once it has ended.
    if (::waitpid(p.pid, &p.status, WNOHANG) == p.pid) {
      // The child is reaped and its number may be given to another process, so the destructor must
      // not signal it.
      p.pid = -1;
      // The child may have written between the read above and its end; its closing error message
      // would otherwise be lost.
      while ((n = ::read(p.fd, puffer, sizeof puffer)) > 0)
        stand.Dazu(puffer, static_cast<size_t>(n));
      break;
    }
    if (events::KeyPressed()) {
      const uint8_t c = events::ReadKey();
      if (c == 0) events::ReadKey();
      if (c == events::KeyEsc) {
        abgebrochen = true;
        break;  // the guard stops the series
      }
    }
    // Rests 20 ms per round, which spares the processor and still answers Esc quickly.
    events::Delay(20);
  }
  if (!abgebrochen) {
    Reihe r;
    // LiesCsv derives the runs and quantities from the order, so it has to be in place first.
    r.auftrag = a;
    std::string text;
    // Befehl returns 1 as soon as one run is missing, so a series with gaps leads to the message
    // below, not to a plot. The exit code has a meaning only after WIFEXITED.
    if (gestartet && WIFEXITED(p.status) && WEXITSTATUS(p.status) == 0) {
      // Reads with a limit of 67108864 bytes, 64 MiB.
      const files::ReadResult csv = files::ReadBounded((p.ordner / "reihe.csv").string(), 1 << 26);
      text.assign(csv.bytes.begin(), csv.bytes.end());
    }
    // An empty text stands for a child that did not start, one that ended with an error, and a
    // file without content.
    if (!text.empty() && LiesCsv(text, r)) {
      Ergaenzen(r, auswahl);
      Plot_Zeigen(r);
      events::SetTitlePart(events::TitlePart::Visualisation, titel);
    } else {
      Grafik::LoescheBildschirm();
      Text(60, 120, Grafik::mittel, Grafik::gelb, titel);
      Text(60, 300, Grafik::klein, Grafik::rot, Sprache::Tr("Die Messreihe ist nicht gelungen:"));
      // The last whole line from the child's stderr serves as the reason; if there was none, the
      // program is reported as not started.
      Text(60, 360, Grafik::klein, Grafik::weiss,
           stand.letzte.empty() ? Sprache::Tr("das Programm ließ sich nicht starten")
                                : stand.letzte.substr(0, fonts::CharOffset(stand.letzte, 70)));
    }
    // The plot and the message both stay until Esc; after a stopped series there is nothing to
    // wait for.
    Warte_Auf_Esc();
  }
  Grafik::LoescheBildschirm();
  events::ShowMouse();
}

}  // namespace Messreihe
