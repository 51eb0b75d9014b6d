// The sample files: 12 base values, then the samples, each a 16-bit
// little-endian value; read and written through the files service.
#include "platform/events/events.h"
#include "platform/files/files.h"
#include "sprache/sprache.h"
#include "visual/conversion/dauadu_intern.h"

namespace dauadu {

namespace {

// Low byte first: 2C 01 is 300. Passing through uint16_t keeps the sign bit, so FF FF becomes -1.
int16_t LiesWert(const uint8_t* p) {
  return static_cast<int16_t>(static_cast<uint16_t>(p[0] | (p[1] << 8)));
}

void SchreibWert(std::vector<uint8_t>& puffer, int16_t v) {
  // As an unsigned value the number splits into two plain bytes; -2 becomes FFFE and is stored as
  // FE FF, which LiesWert turns back into -2.
  const uint16_t u = static_cast<uint16_t>(v);
  puffer.push_back(static_cast<uint8_t>(u & 0xFF));
  puffer.push_back(static_cast<uint8_t>(u >> 8));
}

std::string Dateititel(int16_t k) { return "Datei" + std::to_string(k); }

std::string Schreibfehlertext(files::Error fehler) {
  switch (fehler) {
    case files::Error::NotWritable:
      return Sprache::Tr("Das Verzeichnis ist nicht beschreibbar.");
    case files::Error::WriteProtected:
      return Sprache::Tr("Die Datei ist schreibgeschützt und wurde nicht ersetzt.");
    case files::Error::NotRegular:
      return Sprache::Tr("Unter dem Namen liegt keine gewöhnliche Datei.");
    case files::Error::DiskFull:
      return Sprache::Tr("Der Datenträger ist voll.");
    default:
      return Sprache::Tr("Die Datei konnte nicht geschrieben werden.");
  }
}

// Every error without a reason of its own here becomes unlesbar, so a failed read can never pass
// as keiner.
Lesefehler LesefehlerVon(files::Error fehler) {
  switch (fehler) {
    case files::Error::None:
      return Lesefehler::keiner;
    case files::Error::Missing:
      return Lesefehler::fehlt;
    case files::Error::NotRegular:
      return Lesefehler::keineDatei;
    case files::Error::TooLarge:
      return Lesefehler::zuLang;
    default:
      return Lesefehler::unlesbar;
  }
}

}  // namespace

std::string Dateiname(int16_t k) {
  const std::string& verzeichnis = zustand.datenVerzeichnis;
  if (verzeichnis.empty()) return Dateititel(k);
  // A slash is added only if the directory does not end in one: "rechtdat" and "rechtdat/" both
  // give "rechtdat/Datei3" for k = 3.
  return verzeichnis + (verzeichnis.back() == '/' ? "" : "/") + Dateititel(k);
}

bool Datei_Vorhanden(int16_t k) { return files::Exists(Dateiname(k)); }

void SpeichernRechtecke(int16_t nr) {
  const Zustand& z = zustand;
  if (nr < 1 || nr > 12) return;
  const std::string name = Dateiname(nr);
  // The file holds no counts, and Datei_Lesen splits it at the twelfth value. So Signal must have
  // exactly 12 entries, and 1 to 61 samples keep the file within the size that Datei_Lesen
  // accepts.
  if (z.Signal.size() != BasisWerte || z.Werte.empty() || z.Werte.size() > MaxAbtastungen) {
    Meldung({Sprache::Tr("Es liegen keine vollständigen Werte zum Speichern vor."),
             Sprache::Trf("Datei: %1", {Kuerzen(name, 54)})});
    return;
  }
  std::vector<uint8_t> daten;
  for (int16_t v : z.Signal) SchreibWert(daten, v);
  for (int16_t v : z.Werte) SchreibWert(daten, v);
  // Asked before writing, because afterwards it could no longer be told whether a file was there
  // earlier.
  const bool frueher = files::Exists(name);
  const files::Error fehler = files::WriteAtomic(z.datenVerzeichnis, Dateititel(nr), daten);
  if (fehler != files::Error::None) {
    std::vector<std::string> zeilen = {Sprache::Tr("Die Werte konnten nicht gespeichert werden."),
                                       Schreibfehlertext(fehler),
                                       Sprache::Trf("Datei: %1", {Kuerzen(name, 54)})};
    // With NotRegular the name belongs to something other than an ordinary file, so there is no
    // earlier file to speak of.
    if (frueher && fehler != files::Error::NotRegular)
      zeilen.push_back(Sprache::Tr("Eine frühere Datei bleibt unverändert."));
    Meldung(zeilen);
    return;
  }
  events::LogEvent("write " + name);
}

std::string Lesefehlertext(Lesefehler f) {
  switch (f) {
    case Lesefehler::fehlt:
      return Sprache::Tr("Die Datei ist nicht vorhanden.");
    case Lesefehler::unlesbar:
      return Sprache::Tr("Die Datei kann nicht gelesen werden.");
    case Lesefehler::keineDatei:
      return Sprache::Tr("Unter dem Namen liegt keine gewöhnliche Datei.");
    case Lesefehler::ungerade:
      return Sprache::Tr("Die Datei hat eine ungerade Länge.");
    case Lesefehler::zuKurz:
      return Sprache::Tr("Die Datei enthält keine Abtastwerte.");
    case Lesefehler::zuLang:
      return Sprache::Tr("Die Datei enthält mehr als 61 Abtastwerte.");
    case Lesefehler::keiner:
      break;
  }
  // Reached for keiner, which has no text.
  return "";
}

int16_t Datei_Lesen(const std::string& name) {
  Zustand& z = zustand;
  // Emptied before anything can fail, so a refused file leaves no values of an earlier run behind.
  z.Signal.clear();
  z.Werte.clear();
  const files::ReadResult gelesen = files::ReadBounded(name, MaxDateiBytes);
  z.lesefehler = LesefehlerVon(gelesen.error);
  const size_t laenge = gelesen.bytes.size();
  if (z.lesefehler != Lesefehler::keiner) return 0;
  // The odd length is tested first: 25 bytes are ungerade, 24 bytes are zuKurz because they hold
  // base values alone, and 26 bytes are accepted with one sample.
  if (laenge % 2 != 0)
    z.lesefehler = Lesefehler::ungerade;
  else if (laenge < 2 * (BasisWerte + 1))
    z.lesefehler = Lesefehler::zuKurz;
  if (z.lesefehler != Lesefehler::keiner) return 0;

  const uint8_t* puffer = gelesen.bytes.data();
  // The first 12 values go to Signal and the rest to Werte, so a file of 146 bytes has 73 values
  // and gives 61 samples.
  const size_t werte = laenge / 2;
  for (size_t i = 0; i < BasisWerte; ++i) z.Signal.push_back(LiesWert(puffer + 2 * i));
  for (size_t i = BasisWerte; i < werte; ++i) z.Werte.push_back(LiesWert(puffer + 2 * i));
  const int16_t m = static_cast<int16_t>(z.Werte.size());
  // At least one sample is certain here, so the division cannot be by zero. The remainder is
  // dropped: 800 / 61 gives a width of 13.
  z.Breite = z.Laenge / m;
  events::LogEvent("read " + name);
  return m;
}

}  // namespace dauadu
