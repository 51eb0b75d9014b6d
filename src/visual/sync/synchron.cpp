// Synchron: synchronous transmission with flags, bit stuffing and a
// receiver that resynchronises on every change of the signal.
#include "erklaerung/erklaerung.h"
#include "graphics/grafik.h"
#include "menus/menue.h"
#include "platform/events/events.h"
#include "pacing/maustast.h"
#include "pacing/vgeschw.h"
#include "sprache/sprache.h"
#include "visual/sync/rech_syn.h"

namespace Rech_Syn {

namespace {

constexpr int16_t SenderZellen = 75;
// The receiver's period is one step longer than the sender's, so on its own it falls behind by a
// step per bit: 12 sent bits take 132 steps, the length of 11 receiver periods. Within the data,
// stuffing ends a run after five equal bits, so a change to resynchronise on comes long before a
// whole bit is lost.
constexpr int16_t SenderPeriode = 11;
constexpr int16_t EmpfaengerZellen = 40;
constexpr int16_t EmpfaengerPeriode = 12;

// What a teacher says about a synchronous frame, one sentence per kind.
namespace Saetze {
using Erklaerung::Art;
constexpr Art Startflagge{"startflagge", "Sender beginnt mit der Startflagge 01111110"};
constexpr Art Stopfbit{"stopfbit", "Nach fünf gleichen Bits fügt der Sender das Stopfbit {wert} ein"};
constexpr Art Nachsynchronisiert{"nachsynchronisiert",
    "Wechsel auf der Leitung: Empfänger synchronisiert seinen Takt"};
// The receiver also resynchronises where the level stays and only the kind
// of bit changes, which its line shows (hatched for flags and stuffed bits).
constexpr Art NachStartflagge{
    "bitgrenze", "Datenbit nach der Startflagge: Empfänger synchronisiert seinen Takt"};
constexpr Art NachStopfbit{"bitgrenze",
                           "Datenbit nach dem Stopfbit: Empfänger synchronisiert seinen Takt"};
constexpr Art VorStoppflagge{"bitgrenze",
                             "Stoppflagge nach dem Datenbit: Empfänger synchronisiert seinen Takt"};
constexpr Art Stoppflagge{"stoppflagge", "Sender schließt mit der Stoppflagge 01111110"};
constexpr Art Ende{"ende", "Übertragung beendet: die Leitung ist wieder frei"};
constexpr Art Datenbit{"datenbit", "Sender legt das Datenbit {wert} auf die Leitung"};
}  // namespace Saetze

// Why the receiver resynchronised: the level changed, or only the kind of bit.
const Erklaerung::Art& Grund(const Kanalwert& vorher, const Kanalwert& jetzt) {
  if (jetzt.Wert != vorher.Wert) return Saetze::Nachsynchronisiert;
  if (!jetzt.Datenbit) return Saetze::VorStoppflagge;  // a stuffed bit always changes the level
  return zustand.datenImKanal ? Saetze::NachStopfbit : Saetze::NachStartflagge;
}

void Schritt(uint8_t wert, bool datenbit, uint8_t art, bool nachziehen) {
  Zustand& z = zustand;
  SendeSchritt(z.sender, wert, datenbit, SenderPeriode);
  Kanalwert vorher = z.kanal;
  ZeichneLeitung(SenderZellen, z.sender, z.kanal, true);
  const bool wechsel = nachziehen && z.kanal != vorher;
  EmpfangsSchritt(EmpfaengerPeriode, z.empfaenger, z.kanal, art, wechsel, z.laufzahl);
  if (wechsel)
    Erklaerung::Melden(Grund(vorher, z.kanal), {Erklaerung::Zahl("wert", z.kanal.Wert),
                                                Erklaerung::Zahl("datenbit", z.kanal.Datenbit)});
  if (z.kanal.Datenbit) z.datenImKanal = true;
  ZeichneLeitung(SenderZellen, z.empfaenger, z.kanal, false);
}

void WarteAufEsc() {
  const events::WaitHint hinweis(events::HintEnd);
  for (;;) {
    int32_t x = 0, y = 0;
    // Going in, true asks Warten to block; coming back, it tells a click from a key. It is set
    // anew in each round because a key leaves it false.
    bool maus = true;
    Maustast::Warten(x, y, maus);
    if (!maus && x == events::KeyEsc) return;
  }
}

}  // namespace

uint8_t Zufallsbit() { return static_cast<uint8_t>(events::Random(2)); }

Bit NaechstesBit(Stopfen& s, const std::function<uint8_t()>& zufall) {
  s.vorher = s.aktuell;
  if (s.wartend >= 0) {
    s.aktuell = s.wartend;
    s.wartend = -1;
  } else {
    s.aktuell = static_cast<int8_t>(zufall() & 1);
  }
  // Five equal bits are out once gleich is 4, so a stuffed bit follows whatever was drawn. After 1
  // 1 1 1 1 a drawn 1 is held back, a 0 goes out as non-data, and the next call sends the held 1
  // without drawing. The stuffed bit starts a new run: a held 0 would be its second bit.
  if (s.gleich == 4) {
    s.wartend = s.aktuell;
    s.aktuell = static_cast<int8_t>(1 - s.vorher);
    s.gleich = 0;
  } else if (s.aktuell != s.vorher) {
    s.gleich = 0;
  } else {
    ++s.gleich;
  }
  return Bit{static_cast<uint8_t>(s.aktuell), s.wartend < 0};
}

void SynchronAufbau() {
  Grafik::Elemente_Der_Synchronisation(2);
  Grafik::Textaus(170, 0, Grafik::default_, Grafik::mittel, Grafik::gelb,
                  Sprache::Tr("Synchrone Datenübertragung"));
  Menue::Init_Menbalken(Menue::Synchronbalken);
  Freigeben();
  ErzeugeLeitung(SenderZellen, SenderPeriode, zustand.sender);
  ErzeugeLeitung(EmpfaengerZellen, EmpfaengerPeriode, zustand.empfaenger);
  Zustand& z = zustand;
  z.aktion = 0;
  z.laufzahl = 0;
  z.kanal = Kanalwert{};
  z.stopfen = Stopfen{};
  z.neuesBit = true;
  z.bit = Bit{};
  z.datenImKanal = false;
  z.flaggenbit = 1;
  z.phase = Phase::leerlauf;
}

namespace {

// What one phase hands to the step.
struct Takt {
  uint8_t wert = 0;
  bool datenbit = false;
  uint8_t art = 0;
  bool nachziehen = true;
  bool abfragen = true;  // poll the bar after the step
};

// One step with the phase's values, then the bar: F3 pauses here; false when
// "Beenden" ended the run.
bool Takt_Ausfuehren(const Takt& t) {
  Zustand& z = zustand;
  Schritt(t.wert, t.datenbit, t.art, t.nachziehen);
  if (t.abfragen) {
    int16_t arg = Menue::Synchronbalken;
    Menue::Menuebalken(arg);
    z.aktion = arg != 0 ? Menue::Hole_Param(1) : 0;
  }
  if (z.aktion == Menue::Synchronknopf::Pause) {
    Maustast::Warte_Auf_F3();
    z.aktion = AktionNachPause;
  }
  if (z.aktion == Menue::Synchronknopf::Beenden) {
    Freigeben();
    return false;
  }
  return true;
}

// The sender has sent its current bit in full.
bool BitEnde() { return zustand.sender->Zaehler == SenderPeriode; }

// Idle until F2; the start flag begins with the next whole bit.
bool Leerlauf_Takt() {
  Zustand& z = zustand;
  Takt t;
  t.nachziehen = false;
  t.abfragen = z.aktion != Menue::Synchronknopf::Startbyte;
  if (!Takt_Ausfuehren(t)) return false;
  if (z.aktion == Menue::Synchronknopf::Startbyte && BitEnde()) {
    z.phase = Phase::startflagge;
    z.flaggenbit = 1;
    Erklaerung::Melden(Saetze::Startflagge, {Erklaerung::Zahl("periode", SenderPeriode),
                                             Erklaerung::Zahl("laufzeit", Abgriff)});
  }
  return true;
}

bool Startflagge_Takt() {
  Zustand& z = zustand;
  Takt t;
  t.wert = Flagge[z.flaggenbit - 1];
  if (!Takt_Ausfuehren(t)) return false;
  // The increment happens only when a bit is complete, so the flag takes 8 times 11 steps.
  // Afterwards flaggenbit is 9, past the end of Flagge; Daten_Takt sets it back to 1 before the
  // stop flag.
  if (BitEnde() && ++z.flaggenbit > 8) {
    z.phase = Phase::daten;
    z.neuesBit = true;
  }
  return true;
}

// Data bits, stuffed where needed, until F4 asks for the stop flag.
bool Daten_Takt() {
  Zustand& z = zustand;
  if (z.neuesBit) {
    z.bit = NaechstesBit(z.stopfen);
    z.neuesBit = false;
    if (!z.bit.Datenbit) Erklaerung::Melden(Saetze::Stopfbit, {Erklaerung::Zahl("wert", z.bit.Wert)});
    if (z.bit.Datenbit)
      Erklaerung::Melden(Saetze::Datenbit, {Erklaerung::Zahl("wert", z.bit.Wert)});
  }
  Takt t;
  t.wert = z.bit.Wert;
  t.datenbit = z.bit.Datenbit;
  t.art = 2;
  t.abfragen = z.aktion != Menue::Synchronknopf::Stoppbyte;
  if (!Takt_Ausfuehren(t)) return false;
  if (BitEnde()) {
    if (z.aktion == Menue::Synchronknopf::Stoppbyte) {
      z.phase = Phase::stoppflagge;
      z.flaggenbit = 1;
      Erklaerung::Melden(Saetze::Stoppflagge, {Erklaerung::Zahl("periode", SenderPeriode),
                                               Erklaerung::Zahl("laufzeit", Abgriff)});
    } else {
      z.neuesBit = true;
    }
  }
  return true;
}

bool Stoppflagge_Takt() {
  Zustand& z = zustand;
  Takt t;
  t.wert = Flagge[z.flaggenbit - 1];
  t.art = 2;
  if (!Takt_Ausfuehren(t)) return false;
  if (BitEnde() && ++z.flaggenbit > 8) z.phase = Phase::auslauf;
  return true;
}

// The last signal runs out of the channel.
bool Auslauf_Takt() {
  Zustand& z = zustand;
  Takt t;
  t.nachziehen = false;
  if (!Takt_Ausfuehren(t)) return false;
  // The first 0 tapped in this phase ends it, be it the flag's own last bit or the idle 0 sent
  // behind it.
  if (z.kanal.Wert == 0) {
    z.phase = Phase::ende;
    Erklaerung::Melden(Saetze::Ende, {});
  }
  return true;
}

bool Ende_Takt() {
  WarteAufEsc();
  Freigeben();
  return false;
}

}  // namespace

bool SynchronTakt() {
  switch (zustand.phase) {
    case Phase::leerlauf:
      return Leerlauf_Takt();
    case Phase::startflagge:
      return Startflagge_Takt();
    case Phase::daten:
      return Daten_Takt();
    case Phase::stoppflagge:
      return Stoppflagge_Takt();
    case Phase::ende:
      return Ende_Takt();
    default:  // run-out
      return Auslauf_Takt();
  }
}

void Synchron() {
  Waechter waechter(Freigeben);
  SynchronAufbau();
  do {
    Vgeschw::Ruhepunkt();
  } while (SynchronTakt());
}

}  // namespace Rech_Syn
