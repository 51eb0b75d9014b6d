// Asynchron: start-stop transmission of single characters with parity.
#include <algorithm>

#include "erklaerung/erklaerung.h"
#include "graphics/grafik.h"
#include "menus/menue.h"
#include "pacing/maustast.h"
#include "pacing/vgeschw.h"
#include "sprache/sprache.h"
#include "visual/sync/rech_syn.h"

namespace Rech_Syn {

namespace {

constexpr int16_t SenderZellen = 100;
constexpr int16_t EmpfaengerZellen = 65;
constexpr int16_t Grenze = 100;

// What a teacher says about one character, one sentence per kind.
namespace Saetze {
using Erklaerung::Art;
constexpr Art Startbit{"startbit", "Sender beginnt ein Zeichen mit dem Startbit 0"};
constexpr Art Start{"start", "Empfänger erkennt das Startbit und synchronisiert seinen Takt"};
// The names in braces are filled from the values of the same name given to Melden, so both must
// change together.
constexpr Art Datenbit{"datenbit", "Datenbit {k} abgetastet: {wert}"};
// The ones of the data bits, and with the parity bit their total.
constexpr Art ParitaetOk{"paritaet",
                         "Paritätsbit {wert}: {einsen} Einsen in den Daten + {wert} = {gesamt}, "
                         "{paritaet} Parität stimmt"};
constexpr Art ParitaetFalsch{"paritaetsfehler",
                             "Paritätsbit {wert}: {einsen} Einsen in den Daten + {wert} = "
                             "{gesamt}, Fehler: nicht {paritaet}"};
constexpr Art Stoppbit{"stoppbit", "Stoppbit erkannt: Zeichen vollständig empfangen"};
const char* Paritaetsart(char p) {
  return p == 'E' ? Sprache::TrNoop("gerade") : Sprache::TrNoop("ungerade");
}
}  // namespace Saetze

// After a receiver step: the sample it took, if it took one.
void Abtastung_Erklaeren() {
  using Erklaerung::Zahl;
  Zustand& z = zustand;
  Abtastung& a = z.abtastung;
  if (z.empfaenger->Zaehler != 1 || !a.imZeichen) return;
  if (!z.kanal.Datenbit) {
    // Start, stop and idle bits all come unmarked. Having counted bits rules out the start bit,
    // and a 1 then means the stop bit. Clearing imZeichen ends the character, so a second stop bit
    // is not reported.
    if (a.bits > 0 && z.kanal.Wert == 1) {
      Erklaerung::Melden(Saetze::Stoppbit, {});
      a.imZeichen = false;
    }
    return;
  }
  ++a.bits;
  const int16_t wert = z.kanal.Wert;
  // The parity bit is marked like a data bit and told apart only by its place: with n = 7 it is
  // the eighth. For 'E' and three ones it must be 1, total 4. The branch returns before einsen is
  // raised, so that count covers data bits only.
  if (a.bits == z.n + 1 && z.paritaet != 'N') {
    const bool passt = Paritaetsbit(a.einsen, z.paritaet) == wert;
    Erklaerung::Melden(
        passt ? Saetze::ParitaetOk : Saetze::ParitaetFalsch,
        {Zahl("wert", wert), Zahl("einsen", a.einsen), Zahl("gesamt", a.einsen + wert),
         Erklaerung::Text("paritaet", Saetze::Paritaetsart(z.paritaet))});
    return;
  }
  a.einsen = static_cast<int16_t>(a.einsen + wert);
  Erklaerung::Melden(Saetze::Datenbit, {Zahl("k", a.bits), Zahl("wert", wert)});
}

void Klein(int32_t x, int32_t y, Grafik::Farbtyp farbe, const std::string& text) {
  Grafik::Textaus(x, y, Grafik::default_, Grafik::klein, farbe, text);
}

void Trennlinien(int16_t n) {
  Grafik::Linie(21 * n + 38, 160, 21 * n + 38, 210, Grafik::weiss);
  Grafik::Linie(21 * n + 787, 750, 21 * n + 787, 800, Grafik::weiss);
}

void Leeren(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  Grafik::Fenster(x1, y1, x2, y2, true);
  Grafik::Fenster(0, 0, 1000, 1000, false);
}

// The next entry to send after entry i, 13 when none is left.
int16_t NaechsterEintrag(const Rahmen& r, int16_t i) {
  do {
    // A Wert of 2 or more marks an unused entry. With n = 7, no parity and one stop bit, entry 8
    // is followed by 11, and 11 by 13. Testing i first keeps the index within the twelve entries.
    ++i;
  } while (i <= 12 && r[i - 1].Wert >= 2);
  return i;
}

void Rahmenstart() {
  Zustand& z = zustand;
  z.Ausgabespalte = 1;
  z.rahmen[0].Wert = 0;
  Klein(ZiffernX(1), 175, Grafik::gelb, "0");
  Leeren(20, 220, 270, 240);
  Leeren(50, 170, 220, 200);
  Leeren(240, 170, 270, 200);
  Leeren(800, 760, 970, 790);
  // The clearing above cut through both separators, so they are drawn again: for n = 7 they stand
  // at x = 185 and 934.
  Trennlinien(z.n);
  // Writes only the entries in use; the others keep their value from AsynchronAufbau, which fits
  // because n, parity and stop bits stay the same between frames.
  FuelleRahmen(z.rahmen, z.n, z.paritaet, z.stoppbits);
  for (int16_t i = 2; i <= 12; ++i) {
    if (z.rahmen[i - 1].Wert < 2) Klein(ZiffernX(i), 175, Grafik::gelb,
                                        std::to_string(z.rahmen[i - 1].Wert));
  }
  z.eintrag = 1;
  z.phase = Phase::senden;
  Klein(MarkerX(1), 225, Grafik::gelb, "^");
  // The frame as it goes on the line: data bits first to last, the parity
  // bit (-1 for none), the stop bits.
  int32_t daten = 0;
  // The first data bit becomes the lowest: 1, 0, 1 and then zeros give 5.
  for (int16_t i = 0; i < z.n; ++i) daten |= (z.rahmen[i + 1].Wert & 1) << i;
  const int32_t paritaet = z.paritaet == 'N' ? -1 : z.rahmen[z.n + 1].Wert;
  using Erklaerung::Zahl;
  Erklaerung::Melden(Saetze::Startbit,
                     {Zahl("daten", daten), Zahl("n", z.n), Zahl("paritaetsbit", paritaet),
                      Zahl("stoppbits", z.stoppbits), Zahl("periode", z.P),
                      Zahl("laufzeit", Abgriff)});
}

}  // namespace

int32_t Baud(int16_t geschwindigkeit) {
  int16_t g = std::clamp<int16_t>(geschwindigkeit, Menue::Protokoll::Geschwindigkeit.von,
                                  Menue::Protokoll::Geschwindigkeit.bis());
  // Each menu index doubles the rate: index 2 gives 1200.
  return 300 << Menue::Protokoll::Geschwindigkeit.Index(g);
}

char Paritaetsbuchstabe(int16_t paritaet) {
  switch (std::clamp<int16_t>(paritaet, Menue::Protokoll::Paritaet.von,
                              Menue::Protokoll::Paritaet.bis())) {
    case Menue::Protokoll::Gerade:
      return 'E';
    case Menue::Protokoll::Ungerade:
      return 'O';
    default:
      return 'N';
  }
}

// Steps per bit, fewer for faster lines: 300 gives 42, 1200 gives 39, 9600 gives 11. The rate must
// stay below 12900, where the period would reach 0.
int16_t Bitperiode(int32_t baud) { return static_cast<int16_t>(43 - baud / 300); }

// Returns the bit that makes the total of ones even, or odd for 'O': three ones give 1 for 'E' and
// 0 for 'O'. 'N' is treated like 'E', so callers test for it first.
uint8_t Paritaetsbit(int16_t einsen, char paritaet) {
  uint8_t s = static_cast<uint8_t>(einsen % 2);
  return paritaet == 'O' ? static_cast<uint8_t>(1 - s) : s;
}

// Places are fixed: start bit in r[0], data from r[1], parity right after the data, stop bits in
// r[10] and r[11]. n may be at most 8, or the parity bit would fall on a stop bit's place. zufall
// is called once per data bit, in order, and only its lowest bit counts.
void FuelleRahmen(Rahmen& r, int16_t n, char paritaet, int16_t stoppbits,
                  const std::function<uint8_t()>& zufall) {
  r[0].Wert = 0;
  int16_t einsen = 0;
  for (int16_t i = 2; i <= n + 1; ++i) {
    uint8_t b = static_cast<uint8_t>(zufall() & 1);
    r[i - 1] = Eintrag{b, true};
    einsen = static_cast<int16_t>(einsen + b);
  }
  if (paritaet == 'E' || paritaet == 'O') r[n + 1] = Eintrag{Paritaetsbit(einsen, paritaet), true};
  r[10].Wert = 1;
  if (stoppbits == 2) r[11].Wert = 1;
}

std::string Protokolltext(int32_t baud, char paritaet, int16_t n, int16_t stoppbits) {
  return std::to_string(baud) + " " + paritaet + " " + std::to_string(n) + "," +
         std::to_string(stoppbits);
}

// Columns are 20 apart, with 10 more after the start bit and before the stop bits: entries 1, 2,
// 10, 11 and 12 give 20, 50, 210, 240 and 260. The areas Rahmenstart clears depend on these
// values.
int32_t ZiffernX(int16_t eintrag) {
  if (eintrag == 1) return 20;
  if (eintrag >= 11) return 20 * eintrag + 20;
  return 20 * eintrag + 10;
}

int32_t MarkerX(int16_t eintrag) { return ZiffernX(eintrag); }

void AsynchronAufbau(int16_t geschwindigkeit, int16_t paritaet, int16_t datenbits,
                     int16_t stoppbits) {
  Zustand& z = zustand;
  // Items outside the menu's ranges are taken as the nearest valid one, so
  // the frame never grows past its twelve entries.
  z.n = static_cast<int16_t>(
      Menue::Protokoll::Datenbits.Index(std::clamp<int16_t>(
          datenbits, Menue::Protokoll::Datenbits.von, Menue::Protokoll::Datenbits.bis())) +
      6);
  Grafik::Elemente_Der_Synchronisation(1);
  Trennlinien(z.n);
  Grafik::Textaus(150, 0, Grafik::default_, Grafik::mittel, Grafik::gelb,
                  Sprache::Tr("Asynchrone Datenübertragung"));
  Menue::Init_Menbalken(Menue::Asynchronbalken);
  z.baud = Baud(geschwindigkeit);
  z.paritaet = Paritaetsbuchstabe(paritaet);
  z.stoppbits = Menue::Protokoll::Stoppbits.Nummer(std::clamp<int16_t>(
      stoppbits, Menue::Protokoll::Stoppbits.von, Menue::Protokoll::Stoppbits.bis()));
  Grafik::Rechteck(30, 630, 200, 720, Grafik::weiss, Grafik::leer, false);
  Klein(40, 645, Grafik::tuerkis, Sprache::Tr("Protokoll ="));
  Klein(40, 685, Grafik::tuerkis, Protokolltext(z.baud, z.paritaet, z.n, z.stoppbits));
  z.P = Bitperiode(z.baud);
  z.rahmen = Rahmen{};
  Freigeben();
  ErzeugeLeitung(SenderZellen, z.P, z.sender);
  // The receiver's bit lasts one step longer than the sender's, so its clock falls behind by a
  // step per bit until the next start bit pulls it back.
  ErzeugeLeitung(EmpfaengerZellen, static_cast<int16_t>(z.P + 1), z.empfaenger);
  z.kanal = Kanalwert{};
  z.aktion = 0;
  z.Ausgabespalte = 1;
  z.scharf = true;
  z.eintrag = 1;
  z.phase = Phase::leerlauf;
  z.abtastung = Abtastung{};
}

bool AsynchronTakt() {
  Zustand& z = zustand;
  Eintrag senden{1, false};
  // A chosen Signal waits for the end of the running bit; polling the menu meanwhile would
  // overwrite aktion and lose it.
  bool abfragen = true;
  if (z.phase == Phase::leerlauf)
    abfragen = z.aktion != Menue::Asynchronknopf::Signal;
  else if (z.phase == Phase::senden)
    senden = z.rahmen[z.eintrag - 1];

  SendeSchritt(z.sender, senden.Wert, senden.Datenbit, z.P);
  ZeichneLeitung(Grenze, z.sender, z.kanal, true);
  bool nachziehen = false;
  // Only the start bit is an unmarked 0, as data zeros carry Datenbit. scharf makes this fire once
  // per frame, not on each step of the start bit.
  if (z.phase == Phase::senden && z.scharf && z.kanal == Kanalwert{0, false}) {
    // The start bit's leading edge has reached the channel.
    nachziehen = true;
    z.scharf = false;
    z.abtastung = Abtastung{true, 0, 0};
    Erklaerung::Melden(Saetze::Start, {});
  }
  int16_t unbenutzt = 0;
  EmpfangsSchritt(static_cast<int16_t>(z.P + 1), z.empfaenger, z.kanal, 1, nachziehen, unbenutzt);
  Abtastung_Erklaeren();
  ZeichneLeitung(Grenze, z.empfaenger, z.kanal, false);

  if (abfragen) {
    int16_t arg = Menue::Asynchronbalken;
    Menue::Menuebalken(arg);
    z.aktion = arg != 0 ? Menue::Hole_Param(1) : 0;
  }
  if (z.aktion == Menue::Asynchronknopf::Pause) {
    Maustast::Warte_Auf_F3();
    z.aktion = AktionNachPause;
  }
  // Must return here, because the code below reads z.sender, whose line has then been freed.
  if (z.aktion == Menue::Asynchronknopf::Beenden) {
    Freigeben();
    return false;
  }

  // Entries change only at this point, so each one, the start bit included, lasts P whole steps.
  const bool bitEnde = z.sender->Zaehler == z.P;
  switch (z.phase) {
    case Phase::leerlauf:
      if (z.aktion == Menue::Asynchronknopf::Signal && bitEnde) Rahmenstart();
      break;
    case Phase::senden:
      if (bitEnde) {
        z.eintrag = NaechsterEintrag(z.rahmen, z.eintrag);
        if (z.eintrag > 12)
          z.phase = Phase::auslauf;
        else
          Klein(MarkerX(z.eintrag), 225, Grafik::gelb, "^");
      }
      break;
    default:  // run-out
      // The sender already sends the idle 1, but data bits may still be on their way through the
      // line; the next frame waits until the channel carries none.
      if (!z.kanal.Datenbit) {
        z.phase = Phase::leerlauf;
        z.scharf = true;
      }
      break;
  }
  return true;
}

void Asynchron(int16_t geschwindigkeit, int16_t paritaet, int16_t datenbits, int16_t stoppbits) {
  Waechter waechter(Freigeben);
  AsynchronAufbau(geschwindigkeit, paritaet, datenbits, stoppbits);
  do {
    Vgeschw::Ruhepunkt();
  } while (AsynchronTakt());
}

}  // namespace Rech_Syn
