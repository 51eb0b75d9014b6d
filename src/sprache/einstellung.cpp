/*
 * Keeps the user's choices in a small text file and decides at start between the command line, the
 * kept value and a default. Reading is all or nothing: one bad line discards the whole file. Each
 * setter reads the present choices, changes one and hands the set to Schreibe, which builds a
 * temporary file and renames it over the old one. The Start functions sit on top, and Startsprache
 * should run first, because the other two read the file without passing on complaints.
 */
#include "sprache/einstellung.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "platform/text/text.h"

namespace Sprache {

namespace fs = std::filesystem;

namespace {

// A settings file this long is not ours.
constexpr std::size_t kHoechstens = 256;

// An unset variable and an empty one look the same to callers.
std::string Umgebung(const char* name) {
  const char* w = std::getenv(name);
  return w ? w : "";
}

// Writes all bytes; false on any error.
bool SchreibeAlles(int fd, const std::string& text) {
  std::size_t fertig = 0;
  while (fertig < text.size()) {
    // A write may take just part of the bytes, so the loop goes on from where it stopped. An
    // interrupted call is repeated; a result of 0 counts as failure, since repeating it might
    // never end.
    ssize_t n = ::write(fd, text.data() + fertig, text.size() - fertig);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    fertig += static_cast<std::size_t>(n);
  }
  return true;
}

std::string Nichtschreibbar(const fs::path& ziel, int fehlernummer) {
  return Trf("Einstellungen lassen sich nicht schreiben: %1: %2",
             {text::Quote(ziel.string()), text::Reason(fehlernummer)});
}

}  // namespace

std::string Einstellungsverzeichnis() {
  std::string basis = Umgebung("XDG_CONFIG_HOME");
  // A relative XDG_CONFIG_HOME is treated like an unset one: with "conf" there and HOME=/home/a
  // the result is /home/a/.config/netzlabor.
  if (basis.empty() || basis[0] != '/') {
    std::string home = Umgebung("HOME");
    if (home.empty()) return "";
    basis = (fs::path(home) / ".config").string();
  }
  return (fs::path(basis) / "netzlabor").string();
}

Einstellungen LiesEinstellungen(const std::string& verzeichnis, std::ostream& meldung) {
  if (verzeichnis.empty()) return {};
  const fs::path pfad = fs::path(verzeichnis) / kEinstellungsdatei;
  std::error_code ec;
  auto status = fs::status(pfad, ec);
  if (!fs::exists(status)) return {};
  // One line, and the file counts as no choice.
  const std::string name = text::Quote(pfad.string());
  // Returns a fresh, empty set, so choices already parsed from earlier lines are dropped too.
  auto verwerfen = [&](const char* muster) -> Einstellungen {
    meldung << "netzlabor: " << Trf(muster, {name}) << "\n";
    return {};
  };
  // Checked before opening, as opening a named pipe, for one, could block the start. Links are
  // followed, so a link to a regular file passes.
  if (!fs::is_regular_file(status))
    return verwerfen(TrNoop("Einstellungsdatei %1 ist keine gewöhnliche Datei; sie wird nicht beachtet"));
  auto groesse = fs::file_size(pfad, ec);
  if (ec) return verwerfen(TrNoop("Einstellungsdatei %1 lässt sich nicht lesen; sie wird nicht beachtet"));
  // 256 bytes still pass, 257 do not; the test comes before the buffer of that size is allocated.
  if (groesse > kHoechstens)
    return verwerfen(TrNoop("Einstellungsdatei %1 ist zu groß; sie wird nicht beachtet"));
  std::ifstream in(pfad, std::ios::binary);
  std::string text(static_cast<size_t>(groesse), '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  // Should the file have shrunk since its size was taken, the unread rest of the buffer is cut
  // off. Such a short read sets failbit but not badbit, so the test below lets it through.
  text.resize(static_cast<size_t>(in.gcount()));
  if (!in.is_open() || in.bad())
    return verwerfen(TrNoop("Einstellungsdatei %1 lässt sich nicht lesen; sie wird nicht beachtet"));
  Einstellungen e;
  size_t anfang = 0;
  bool irgendwas = false;
  while (anfang < text.size()) {
    size_t ende = text.find('\n', anfang);
    // A last line without a newline ends at the end of the text. With "sprache=de" and a newline,
    // ende is 10 and anfang becomes 11, the size, so no empty line follows.
    if (ende == std::string::npos) ende = text.size();
    std::string zeile = text.substr(anfang, ende - anfang);
    anfang = ende + 1;
    // Accepts files saved with CR LF line ends.
    if (!zeile.empty() && zeile.back() == '\r') zeile.pop_back();
    const size_t gleich = zeile.find('=');
    const std::string schluessel = gleich == std::string::npos ? zeile : zeile.substr(0, gleich);
    const std::string wert = gleich == std::string::npos ? "" : zeile.substr(gleich + 1);
    // Each key is accepted once: a second "sprache" line finds e.sprache set, matches no branch
    // and makes the file damaged. So do an empty line and one without "=".
    if (gleich != std::string::npos && schluessel == "sprache" && !e.sprache) {
      e.sprache = KennungAus(wert);
      if (!e.sprache)
        return verwerfen(TrNoop("Einstellungsdatei %1 nennt eine unbekannte Sprache; sie wird nicht beachtet"));
    } else if (gleich != std::string::npos && schluessel == "farben" && !e.farben &&
               (wert == "standard" || wert == "beamer")) {
      e.farben = wert;
    } else if (gleich != std::string::npos && schluessel == "vorhersage" && !e.vorhersage &&
               (wert == "an" || wert == "aus")) {
      e.vorhersage = wert == "an";
    } else {
      return verwerfen(TrNoop("Einstellungsdatei %1 ist beschädigt; sie wird nicht beachtet"));
    }
    irgendwas = true;
  }
  // Reached with irgendwas still false when the text was empty: an empty file counts as damaged,
  // unlike a missing one.
  if (!irgendwas) return verwerfen(TrNoop("Einstellungsdatei %1 ist beschädigt; sie wird nicht beachtet"));
  return e;
}

std::optional<Kennung> LiesEinstellung(const std::string& verzeichnis, std::ostream& meldung) {
  return LiesEinstellungen(verzeichnis, meldung).sprache;
}

namespace {

bool Schreibe(const std::string& verzeichnis, const Einstellungen& e, std::string& fehler);

}  // namespace

// The complaint of the read is swallowed: a damaged file yields no choices and is then replaced by
// one holding the new language alone.
bool SchreibeEinstellung(const std::string& verzeichnis, Kennung kennung, std::string& fehler) {
  std::ostringstream still;
  Einstellungen e = LiesEinstellungen(verzeichnis, still);
  e.sprache = kennung;
  return Schreibe(verzeichnis, e, fehler);
}

// farben must be "standard" or "beamer"; it is written as given, and the reader rejects a file
// with another value.
bool SchreibeFarben(const std::string& verzeichnis, const std::string& farben, std::string& fehler) {
  std::ostringstream still;
  Einstellungen e = LiesEinstellungen(verzeichnis, still);
  e.farben = farben;
  return Schreibe(verzeichnis, e, fehler);
}

bool SchreibeVorhersage(const std::string& verzeichnis, bool an, std::string& fehler) {
  std::ostringstream still;
  Einstellungen e = LiesEinstellungen(verzeichnis, still);
  e.vorhersage = an;
  return Schreibe(verzeichnis, e, fehler);
}

namespace {

bool Schreibe(const std::string& verzeichnis, const Einstellungen& e, std::string& fehler) {
  if (verzeichnis.empty()) {
    fehler = Tr("kein Ort für die Einstellungen (weder XDG_CONFIG_HOME noch HOME gesetzt)");
    return false;
  }
  std::error_code ec;
  // The error code is not looked at here: if the folder is missing afterwards, mkstemp fails and
  // reports the reason.
  fs::create_directories(verzeichnis, ec);
  const fs::path ziel = fs::path(verzeichnis) / kEinstellungsdatei;
  // The temporary file must lie in the same folder, because rename cannot cross file systems.
  // mkstemp replaces the six X in place, so vorlage then holds the real name.
  std::string vorlage = (fs::path(verzeichnis) / (std::string(kEinstellungsdatei) + ".XXXXXX")).string();
  int fd = ::mkstemp(vorlage.data());
  if (fd < 0) {
    fehler = Nichtschreibbar(ziel, errno);
    return false;
  }
  std::string text;
  // Choices never made get no line, so a later start still falls back to its default for them.
  if (e.sprache) text += std::string("sprache=") + Name(*e.sprache) + "\n";
  if (e.farben) text += "farben=" + *e.farben + "\n";
  if (e.vorhersage) text += std::string("vorhersage=") + (*e.vorhersage ? "an" : "aus") + "\n";
  int fehlernummer = 0;
  // Keeps the first error, as later calls may overwrite errno. A write that returned 0 sets no
  // errno; clearing it beforehand makes that case come out as EIO.
  auto merke = [&fehlernummer] {
    if (fehlernummer == 0) fehlernummer = errno != 0 ? errno : EIO;
  };
  errno = 0;
  // mkstemp creates the file readable by its owner alone, hence the fchmod. The fsync comes before
  // the rename so that the final name does not come to stand for data not yet on disk.
  if (!SchreibeAlles(fd, text) || ::fchmod(fd, 0644) != 0 || ::fsync(fd) != 0) merke();
  if (::close(fd) != 0) merke();
  // Skipped after any earlier error, which leaves the old settings file untouched.
  if (fehlernummer == 0 && ::rename(vorlage.c_str(), ziel.c_str()) != 0) merke();
  if (fehlernummer != 0) {
    fehler = Nichtschreibbar(ziel, fehlernummer);
    ::unlink(vorlage.c_str());
    return false;
  }
  // The rename itself is kept only once the folder is on disk.
  int dfd = ::open(verzeichnis.c_str(), O_RDONLY | O_DIRECTORY);
  // A failure here is not reported: the new file is already in place.
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
  return true;
}

}  // namespace

Kennung Startsprache(std::optional<Kennung> befehlszeile, bool headless,
                     const std::string& verzeichnis, std::ostream& meldung) {
  if (headless) return befehlszeile.value_or(Kennung::De);
  if (!befehlszeile) return LiesEinstellung(verzeichnis, meldung).value_or(Kennung::De);
  std::string fehler;
  if (!SchreibeEinstellung(verzeichnis, *befehlszeile, fehler)) meldung << "netzlabor: " << fehler << "\n";
  // The command line's choice holds for this start even when it could not be kept.
  return *befehlszeile;
}

std::string Startfarben(std::optional<std::string> befehlszeile, bool headless,
                        const std::string& verzeichnis, std::ostream& meldung) {
  if (headless) return befehlszeile.value_or("standard");
  if (!befehlszeile) {
    std::ostringstream still;
    return LiesEinstellungen(verzeichnis, still).farben.value_or("standard");
  }
  std::string fehler;
  if (!SchreibeFarben(verzeichnis, *befehlszeile, fehler)) meldung << "netzlabor: " << fehler << "\n";
  return *befehlszeile;
}

bool Startvorhersage(bool befehlszeile, bool headless, const std::string& verzeichnis,
                     std::ostream& meldung) {
  if (headless) return befehlszeile;
  // False means the option was not given, not "off", so the command line can switch the mode on
  // but not cancel a kept "an".
  if (!befehlszeile) {
    std::ostringstream still;
    return LiesEinstellungen(verzeichnis, still).vorhersage.value_or(false);
  }
  std::string fehler;
  if (!SchreibeVorhersage(verzeichnis, true, fehler)) meldung << "netzlabor: " << fehler << "\n";
  return true;
}

}  // namespace Sprache
