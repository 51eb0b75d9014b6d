// The outputs of a run (--log, --events, --record, the script's shots and
// recordings): one rule, checked before anything is created or truncated.
// A refusal is one line on stderr and exit code 2, and afterwards every
// file of the folder is as it was, byte for byte, and nothing is new.
#include <gtest/gtest.h>
#include <signal.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/headless_run.h"
#include "platform/events/events.h"
#include "support/bild.h"
#include "support/support.h"

namespace fs = std::filesystem;

namespace {

struct Ergebnis {
  int rc = -1;
  std::string err;
};

// Runs the program in a child, as the user nobody when asked (root may write
// anywhere), with a file size limit when given; stderr comes back.
Ergebnis Lauf(const std::vector<std::string>& args, bool alsNiemand = false,
              rlim_t dateiGrenze = RLIM_INFINITY, const fs::path& ort = {}) {
  int rohr[2];
  if (::pipe(rohr) != 0) return {};
  const pid_t kind = ::fork();
  if (kind == 0) {
    ::close(rohr[0]);
    ::dup2(rohr[1], 2);
    if (!ort.empty() && ::chdir(ort.c_str()) != 0) ::_exit(98);
    if (alsNiemand && ::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
      ::_exit(99);
    if (dateiGrenze != RLIM_INFINITY) {
      ::signal(SIGXFSZ, SIG_IGN);
      struct rlimit grenze {dateiGrenze, dateiGrenze};
      ::setrlimit(RLIMIT_FSIZE, &grenze);
    }
    ::_exit(app::Main(args, nullptr));
  }
  ::close(rohr[1]);
  Ergebnis e;
  char puffer[4096];
  for (ssize_t n; (n = ::read(rohr[0], puffer, sizeof puffer)) > 0;)
    e.err.append(puffer, static_cast<size_t>(n));
  ::close(rohr[0]);
  int status = 0;
  ::waitpid(kind, &status, 0);
  e.rc = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return e;
}

// Every entry below dir with its bytes (links as their target, folders as "/").
void Bestand(const fs::path& dir, const std::string& vor, std::map<std::string, std::string>& b) {
  for (const fs::directory_entry& e : fs::directory_iterator(dir)) {
    const fs::path& p = e.path();
    const std::string name = vor + p.filename().string();
    const auto st = fs::symlink_status(p);
    if (fs::is_symlink(st)) {
      b[name] = "-> " + fs::read_symlink(p).string();
    } else if (fs::is_directory(st)) {
      b[name] = "/";
      Bestand(p, name + "/", b);
    } else {
      b[name] = fs::is_regular_file(st) ? testsupport::ReadFile(p) : "?";
    }
  }
}
std::map<std::string, std::string> Bestand(const fs::path& dir) {
  std::map<std::string, std::string> b;
  Bestand(dir, "", b);
  return b;
}

class Ausgaben : public ::testing::Test {
 protected:
  void SetUp() override {
    d = testsupport::FreshDirForTest("shell_outputs");
    D = d.string();
    skript = D + "/skript.txt";
    testsupport::WriteFile(skript, "wait 10\n");
    testsupport::WriteFile(d / "mit-fotos.txt",
                           "wait 10\nshot x.png\nrecord r.gif\nwait 10\nstop\n");
    fs::create_directories(d / "rechtdat");
    testsupport::WriteFile(d / "rechtdat" / "Datei1", "probe");
    fs::create_symlink("skript.txt", d / "link-skript");
    fs::create_symlink("skript.txt", d / "link-skript.gif");
    fs::create_hard_link(d / "skript.txt", d / "hart-skript");
    fs::create_symlink("rechtdat/Datei1", d / "link-datei");
    fs::create_hard_link(d / "rechtdat" / "Datei1", d / "hart-datei");
    fs::create_symlink("rechtdat/Datei5", d / "link-datei5");  // not there yet
    fs::create_symlink("a.txt", d / "link-a");                  // not there yet
    fs::create_symlink("schleife", d / "schleife");
    ::mkfifo((d / "fifo").c_str(), 0644);
    fs::create_directories(d / "verz");
    fs::create_directories(d / "fotos");
    fs::create_directories(d / "offen");
    fs::permissions(d / "offen", fs::perms::all);
    testsupport::WriteFile(d / "eine-datei", "x");
    testsupport::WriteFile(d / "nurlesen.txt", "alt");
    testsupport::WriteFile(d / "nurlesen.gif", "alt");
    for (const char* n : {"nurlesen.txt", "nurlesen.gif"})
      fs::permissions(d / n, fs::perms::owner_read | fs::perms::group_read);
  }
  void TearDown() override {
    for (const char* n : {"nurlesen.txt", "nurlesen.gif"})
      fs::permissions(d / n, fs::perms::owner_write, fs::perm_options::add);
  }
  std::vector<std::string> Args(std::vector<std::string> mehr) const {
    std::vector<std::string> a = {"--headless", "--script", skript, "--data-dir", D + "/rechtdat"};
    a.insert(a.end(), mehr.begin(), mehr.end());
    if (std::find(a.begin(), a.end(), "--out") == a.end()) {
      a.push_back("--out");
      a.push_back(D + "/aus");  // not there: a run that is refused must not make it
    }
    return a;
  }
  fs::path d;
  std::string D, skript;
};

struct Fall {
  std::vector<std::string> args;
  std::string meldung;
  bool alsNiemand = false;
};

void Pruefe(const std::vector<Fall>& faelle, const fs::path& d) {
  const auto vorher = Bestand(d);
  for (const Fall& f : faelle) {
    std::string zeile;
    for (const std::string& a : f.args) zeile += a + " ";
    SCOPED_TRACE(zeile);
    const auto start = std::chrono::steady_clock::now();
    const Ergebnis e = Lauf(f.args, f.alsNiemand);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20)) << "no wait";
    EXPECT_EQ(e.rc, 2) << e.err;
    EXPECT_EQ(e.err.rfind("netzlabor: ", 0), 0u) << e.err;
    EXPECT_NE(e.err.find(f.meldung), std::string::npos) << e.err;
    EXPECT_EQ(std::count(e.err.begin(), e.err.end(), '\n'), 1) << e.err;
    EXPECT_LT(e.err.size(), 300u);
    const auto nachher = Bestand(d);
    for (const auto& [name, inhalt] : nachher) {
      const auto it = vorher.find(name);
      EXPECT_TRUE(it != vorher.end() && it->second == inhalt) << "made or changed: " << name;
    }
    for (const auto& [name, inhalt] : vorher) EXPECT_TRUE(nachher.count(name)) << "gone: " << name;
  }
}

// Point by point: --log and --events by the same rule, and --record with it.
TEST_F(Ausgaben, EveryOutputIsRefusedBeforeAnythingIsWritten) {
  std::vector<Fall> faelle;
  for (const char* option : {"--log", "--events"}) {
    const std::string wer = std::string(option) == "--log" ? "Protokoll " : "Ereignisdatei ";
    const struct {
      std::string pfad, meldung;
    } ziele[] = {
        {skript, "ist das Skript selbst; es bleibt unverändert"},
        {D + "/link-skript", "ist das Skript selbst"},
        {D + "/hart-skript", "ist das Skript selbst"},
        {D + "/rechtdat/Datei1", "ist eine Abtastdatei; sie bleibt unverändert"},
        {D + "/link-datei", "ist eine Abtastdatei"},
        {D + "/hart-datei", "ist eine Abtastdatei"},
        {D + "/link-datei5", "ist eine Abtastdatei"},
        {D + "/rechtdat/Datei7", "ist eine Abtastdatei"},
        {D + "/fifo", "lässt sich nicht schreiben (keine gewöhnliche Datei)"},
        {"/dev/full", "lässt sich nicht schreiben (keine gewöhnliche Datei)"},
        {D + "/verz", "(ist ein Verzeichnis)"},
        {D + "/eine-datei/x", "(ein Teil des Pfads ist kein Verzeichnis)"},
        {D + "/fehlt/x", "(Ordner nicht vorhanden)"},
        {D + "/nurlesen.txt", "(schreibgeschützt)"},
        {D + "/schleife", "(zu viele symbolische Verweise)"},
        {D + "/" + std::string(256, 'n'), "(Name zu lang)"},
    };
    for (const auto& z : ziele)
      faelle.push_back({Args({option, z.pfad}), wer + "'" + z.pfad.substr(0, 40), false});
    for (const auto& z : ziele) faelle.push_back({Args({option, z.pfad}), z.meldung, false});
  }
  const std::string lang = D + "/" + std::string(252, 'n') + ".gif";
  const Fall weitere[] = {
      {Args({"--record", D + "/link-skript.gif"}), "Aufnahme '", false},
      {Args({"--record", D + "/link-skript.gif"}), "ist das Skript selbst"},
      {Args({"--record", D + "/nurlesen.gif"}), "(schreibgeschützt)"},
      {Args({"--record", lang}), "(Name zu lang)"},
      {Args({"--record", D + "/verz/fehlt/a.gif"}), "(Ordner nicht vorhanden)"},
      // Two outputs of one run are one file: as named, through a link, or a
      // shot or recording of the script.
      {Args({"--log", D + "/a.txt", "--events", D + "/a.txt"}),
       "Ereignisdatei '" + D.substr(0, 20)},
      {Args({"--log", D + "/a.txt", "--events", D + "/a.txt"}), "ist dieselbe Datei wie Protokoll"},
      {Args({"--log", D + "/a.txt", "--events", D + "/link-a"}), "ist dieselbe Datei wie"},
      {Args({"--events", D + "/b.gif", "--record", D + "/b.gif"}), "Aufnahme '" + D.substr(0, 20)},
      {{"--headless", "--script", D + "/mit-fotos.txt", "--out", D + "/fotos", "--log",
        D + "/fotos/x.png"},
       "ist dieselbe Datei wie Protokoll"},
      {{"--headless", "--script", D + "/mit-fotos.txt", "--out", D + "/fotos", "--record",
        D + "/fotos/r.gif"},
       "ist dieselbe Datei wie Aufnahme"},
      // A bad output among good ones: one line, and none of them is made.
      {Args({"--log", D + "/neu.log", "--record", D + "/neu.gif", "--events", D + "/fifo"}),
       "Ereignisdatei"},
      {Args({"--events", D + "/fifo", "--record", D + "/neu.gif"}), "keine gewöhnliche Datei"},
      // Where the user may not write (root may, so these run as nobody).
      {Args({"--out", D + "/rechtdat/sub"}), "lässt sich nicht anlegen (keine Berechtigung)",
       true},
      {Args({"--out", D + "/rechtdat"}), "ist nicht beschreibbar (keine Berechtigung)", true},
      {Args({"--out", D + "/offen", "--log", D + "/x.log"}), "Protokoll", true},
      {Args({"--out", D + "/offen", "--log", D + "/x.log"}), "(Ordner nicht beschreibbar)", true},
      {Args({"--out", D + "/offen", "--record", D + "/x.gif"}), "(Ordner nicht beschreibbar)",
       true},
  };
  faelle.insert(faelle.end(), std::begin(weitere), std::end(weitere));
  Pruefe(faelle, d);
  EXPECT_EQ(testsupport::ReadFile(skript), "wait 10\n");
  EXPECT_EQ(testsupport::ReadFile(d / "rechtdat" / "Datei1"), "probe");
}

// The window checks its event file by the same rule before it opens.
TEST_F(Ausgaben, TheWindowRefusesABadEventFileBeforeItOpens) {
  bool geoeffnet = false;
  const app::WindowOpener fenster = [&](const shell::Options&, std::string& error) {
    geoeffnet = true;
    error = "test";
    return std::unique_ptr<events::Backend>();
  };
  testing::internal::CaptureStderr();
  EXPECT_EQ(app::Main({"--events", D + "/fifo"}, fenster), 2);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_FALSE(geoeffnet);
  EXPECT_NE(err.find("lässt sich nicht schreiben (keine gewöhnliche Datei)"), std::string::npos)
      << err;
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
}

// Values in messages are quoted by one rule: a newline or an escape sequence
// stays one line, a long value is cut at 40 characters between two characters.
TEST_F(Ausgaben, EveryValueInAMessageIsQuoted) {
  const std::string ae = "\xc3\xa4";  // ä, two bytes
  std::string langUmlaut;
  for (int i = 0; i < 60; ++i) langUmlaut += ae;
  const Fall faelle[] = {
      {{"--seed", "1\n2"}, "nicht '1\\x0a2'"},
      {{"--frob\x1b[31m"}, "unbekannte Option '--frob\\x1b[31m'"},
      {{"--tempo", std::string(3000, '9')}, "nicht '" + std::string(40, '9') + "'..."},
      {{"--start", "6", "--auswahl", langUmlaut}, "nicht '" + langUmlaut.substr(0, 80) + "'..."},
      {{"--sprache", "d\xff"}, "nicht 'd\\xff'"},
      {{"--headless", "--script", "s", "--record", "a\nb"}, "nicht 'a\\x0ab'"},
      {{"--headless", "--script", "fehlt\n.txt"}, "Skript 'fehlt\\x0a.txt' ist nicht vorhanden"},
      {Args({"--events", "fehlt\r/x"}), "Ereignisdatei 'fehlt\\x0d/x' lässt sich nicht schreiben"},
      {Args({"--log", "\x1b]0;x\a/l"}), "Protokoll '\\x1b]0;x\\x07/l' lässt sich nicht schreiben"},
      {{"--headless", "--script", "s" + langUmlaut},
       "Skript 's" + langUmlaut.substr(0, 78) + "'..."},
  };
  for (const Fall& f : faelle) {
    std::string zeile;
    for (const std::string& a : f.args) zeile += a + " ";
    SCOPED_TRACE(zeile);
    const Ergebnis e = Lauf(f.args, false, RLIM_INFINITY, d);
    EXPECT_EQ(e.rc, 2);
    EXPECT_NE(e.err.find(f.meldung), std::string::npos) << e.err;
    EXPECT_EQ(std::count(e.err.begin(), e.err.end(), '\n'), 1) << e.err;
    EXPECT_EQ(e.err.find('\x1b'), std::string::npos);
    EXPECT_EQ(e.err.find('\r'), std::string::npos);
  }
}

// A log and an event file that fail while the run goes on (a file size
// limit stands for a full disk): the same rule for both, one line and exit 2.
TEST_F(Ausgaben, ALogAndAnEventFileThatFailOnTheWayEndTheRunWithTwo) {
  fs::create_directories(d / "aus");
  testsupport::WriteFile(d / "lauf.txt", "wait 1000\nkey Return\nwait 20000\n");
  const struct {
    const char* option;
    const char* meldung;
  } faelle[] = {
      {"--log", "Protokoll '"},
      {"--events", "Die Ereignisdatei '"},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.option);
    const std::string datei = D + "/aus/" + (f.option + 2);
    const Ergebnis e = Lauf({"--headless", "--script", D + "/lauf.txt", "--out", D + "/aus",
                             "--start", "12", f.option, datei},
                            false, 200);
    EXPECT_EQ(e.rc, 2) << e.err;
    EXPECT_EQ(e.err.rfind(std::string("netzlabor: ") + f.meldung, 0), 0u) << e.err;
    EXPECT_NE(e.err.find("(Datei zu groß)"), std::string::npos) << e.err;
    EXPECT_EQ(std::count(e.err.begin(), e.err.end(), '\n'), 1) << e.err;
    EXPECT_LE(fs::file_size(datei), 200u);
  }
}

// The longest names the file system takes work for shots and recordings
// (their temporary files are named to fit); a longer one is refused by the script.
TEST_F(Ausgaben, ShotNamesUpToTheFileSystemsLimitWork) {
  const std::string foto(251, 'f'), film(251, 'g');
  testsupport::WriteFile(d / "lang.txt", "wait 100\nshot " + foto + ".png\nrecord " + film +
                                             ".gif\nwait 100\nstop\n");
  const Ergebnis e = Lauf({"--headless", "--script", D + "/lang.txt", "--out", D + "/aus"});
  EXPECT_EQ(e.rc, 0) << e.err;
  testsupport::Picture bild;
  EXPECT_TRUE(testsupport::DecodePng(D + "/aus/" + foto + ".png", bild));
  EXPECT_TRUE(fs::exists(d / "aus" / (film + ".gif")));
  EXPECT_EQ(std::distance(fs::directory_iterator(d / "aus"), fs::directory_iterator()), 2);
  testsupport::WriteFile(d / "zulang.txt", "wait 100\nshot " + foto + "xx.png\n");
  const Ergebnis z = Lauf({"--headless", "--script", D + "/zulang.txt", "--out", D + "/aus"});
  EXPECT_EQ(z.rc, 2);
  EXPECT_NE(z.err.find("länger als 255 Bytes"), std::string::npos) << z.err;
}

// The answers on stdout into a full device or a closed pipe: one line on
// stderr and exit code 2, never a silent end by SIGPIPE.
TEST(Antworten, AFullDeviceOrAClosedPipeIsSaid) {
  const std::string programm = std::string(NL_BINARY_DIR) + "/netzlabor";
  if (::access(programm.c_str(), X_OK) != 0) GTEST_SKIP() << "no " << programm;
  for (const char* option : {"--help", "--list", "--version"}) {
    for (bool rohr : {false, true}) {
      SCOPED_TRACE(std::string(option) + (rohr ? " into a closed pipe" : " into /dev/full"));
      int fehler[2], aus[2];
      ASSERT_EQ(::pipe(fehler), 0);
      ASSERT_EQ(::pipe(aus), 0);
      const pid_t kind = ::fork();
      if (kind == 0) {
        const int ziel = rohr ? aus[1] : ::open("/dev/full", O_WRONLY);
        ::dup2(ziel, 1);
        ::dup2(fehler[1], 2);
        ::close(aus[0]);
        ::close(fehler[0]);
        ::signal(SIGPIPE, SIG_DFL);  // as a shell leaves it
        ::execl(programm.c_str(), programm.c_str(), option, static_cast<char*>(nullptr));
        ::_exit(127);
      }
      ::close(aus[0]);  // nobody reads
      ::close(aus[1]);
      ::close(fehler[1]);
      std::string err;
      char puffer[512];
      for (ssize_t n; (n = ::read(fehler[0], puffer, sizeof puffer)) > 0;)
        err.append(puffer, static_cast<size_t>(n));
      ::close(fehler[0]);
      int status = 0;
      ::waitpid(kind, &status, 0);
      EXPECT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
      EXPECT_EQ(WEXITSTATUS(status), 2);
      EXPECT_EQ(err.rfind("netzlabor: die Ausgabe ließ sich nicht schreiben (", 0), 0u) << err;
      EXPECT_NE(err.find(rohr ? "Leitung geschlossen" : "Datenträger voll"), std::string::npos)
          << err;
      EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    }
  }
}

}  // namespace
