#include "sprache/einstellung.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/text/text.h"

namespace Sprache {

namespace fs = std::filesystem;

namespace {

// A settings file this long is not ours.
constexpr std::size_t kHoechstens = 256;

std::string Umgebung(const char* name) {
  const char* w = std::getenv(name);
  return w ? w : "";
}

// Writes all bytes; false on any error.
bool SchreibeAlles(int fd, const std::string& text) {
  std::size_t fertig = 0;
  while (fertig < text.size()) {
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
  if (basis.empty() || basis[0] != '/') {
    std::string home = Umgebung("HOME");
    if (home.empty()) return "";
    basis = (fs::path(home) / ".config").string();
  }
  return (fs::path(basis) / "netzlabor").string();
}

std::optional<Kennung> LiesEinstellung(const std::string& verzeichnis, std::ostream& meldung) {
  if (verzeichnis.empty()) return std::nullopt;
  const fs::path pfad = fs::path(verzeichnis) / kEinstellungsdatei;
  std::error_code ec;
  auto status = fs::status(pfad, ec);
  if (!fs::exists(status)) return std::nullopt;
  // One line, and the file counts as no choice.
  const std::string name = text::Quote(pfad.string());
  auto verwerfen = [&](const char* muster) -> std::optional<Kennung> {
    meldung << "netzlabor: " << Trf(muster, {name}) << "\n";
    return std::nullopt;
  };
  if (!fs::is_regular_file(status))
    return verwerfen(TrNoop("Einstellungsdatei %1 ist keine gewöhnliche Datei; sie wird nicht beachtet"));
  auto groesse = fs::file_size(pfad, ec);
  if (ec) return verwerfen(TrNoop("Einstellungsdatei %1 lässt sich nicht lesen; sie wird nicht beachtet"));
  if (groesse > kHoechstens)
    return verwerfen(TrNoop("Einstellungsdatei %1 ist zu groß; sie wird nicht beachtet"));
  std::ifstream in(pfad, std::ios::binary);
  std::string text(static_cast<size_t>(groesse), '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  text.resize(static_cast<size_t>(in.gcount()));
  if (!in.is_open() || in.bad())
    return verwerfen(TrNoop("Einstellungsdatei %1 lässt sich nicht lesen; sie wird nicht beachtet"));
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  const std::string schluessel = "sprache=";
  if (text.rfind(schluessel, 0) != 0)
    return verwerfen(TrNoop("Einstellungsdatei %1 ist beschädigt; sie wird nicht beachtet"));
  auto kennung = KennungAus(std::string_view(text).substr(schluessel.size()));
  if (!kennung)
    return verwerfen(TrNoop("Einstellungsdatei %1 nennt eine unbekannte Sprache; sie wird nicht beachtet"));
  return kennung;
}

bool SchreibeEinstellung(const std::string& verzeichnis, Kennung kennung, std::string& fehler) {
  if (verzeichnis.empty()) {
    fehler = Tr("kein Ort für die Einstellungen (weder XDG_CONFIG_HOME noch HOME gesetzt)");
    return false;
  }
  std::error_code ec;
  fs::create_directories(verzeichnis, ec);
  const fs::path ziel = fs::path(verzeichnis) / kEinstellungsdatei;
  std::string vorlage = (fs::path(verzeichnis) / (std::string(kEinstellungsdatei) + ".XXXXXX")).string();
  int fd = ::mkstemp(vorlage.data());
  if (fd < 0) {
    fehler = Nichtschreibbar(ziel, errno);
    return false;
  }
  const std::string text = std::string("sprache=") + Name(kennung) + "\n";
  int fehlernummer = 0;
  auto merke = [&fehlernummer] {
    if (fehlernummer == 0) fehlernummer = errno != 0 ? errno : EIO;
  };
  errno = 0;
  if (!SchreibeAlles(fd, text) || ::fchmod(fd, 0644) != 0 || ::fsync(fd) != 0) merke();
  if (::close(fd) != 0) merke();
  if (fehlernummer == 0 && ::rename(vorlage.c_str(), ziel.c_str()) != 0) merke();
  if (fehlernummer != 0) {
    fehler = Nichtschreibbar(ziel, fehlernummer);
    ::unlink(vorlage.c_str());
    return false;
  }
  // The rename itself is kept only once the folder is on disk.
  int dfd = ::open(verzeichnis.c_str(), O_RDONLY | O_DIRECTORY);
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
  return true;
}

Kennung Startsprache(std::optional<Kennung> befehlszeile, bool headless,
                     const std::string& verzeichnis, std::ostream& meldung) {
  if (headless) return befehlszeile.value_or(Kennung::De);
  if (!befehlszeile) return LiesEinstellung(verzeichnis, meldung).value_or(Kennung::De);
  std::string fehler;
  if (!SchreibeEinstellung(verzeichnis, *befehlszeile, fehler)) meldung << "netzlabor: " << fehler << "\n";
  return *befehlszeile;
}

}  // namespace Sprache
