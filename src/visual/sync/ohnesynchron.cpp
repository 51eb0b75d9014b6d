// Ohnesynchron: sender and receiver with clocks of different speed and
// nothing that synchronises them.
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
constexpr int16_t Bitlaenge = 20;

// What a teacher says about the receiver's samples, one sentence per kind.
namespace Saetze {
using Erklaerung::Art;
constexpr Art Abgetastet{"abgetastet", "Empfänger tastet ab: {wert}"};
constexpr Art Doppelt{"doppelt", "Bit {wert} doppelt gelesen: der Empfänger taktet zu schnell"};
constexpr Art Verloren{"verloren", "Ein Bit verloren: der Empfänger taktet zu langsam"};
constexpr Art Bit{"bit", "Das Bit {wert} des Senders erreicht den Empfänger"};
}  // namespace Saetze

// After a receiver step: the sample it took, if it took one. The sender
// alternates, so two equal samples in a row are one bit taken twice (the
// receiver's period is shorter) or one bit lost in between (it is longer).
void Abtastung_Erklaeren() {
  Zustand& z = zustand;
  if (z.empfaenger->Zaehler != 1 || !z.kanal.Datenbit) return;
  const int16_t wert = z.kanal.Wert;
  const Erklaerung::Art* art = &Saetze::Abgetastet;
  if (wert == z.letzterWert) art = z.periode < Bitlaenge ? &Saetze::Doppelt : &Saetze::Verloren;
  z.letzterWert = wert;
  Erklaerung::Melden(*art, {Erklaerung::Zahl("wert", wert)});
}

}  // namespace

int16_t Prozent(int16_t k) {
  // The menu offers 2..17; anything else is held to the nearest item so the
  // receiver's period stays positive.
  k = std::clamp<int16_t>(k, Menue::Titel.von, Menue::Takt::Differenzen.bis());
  const int i = Menue::Takt::Differenzen.Index(k);  // -1 for the title: 0 %
  return static_cast<int16_t>(i < Menue::Takt::ProReihe ? 5 * (i + 1)
                                                        : -5 * (i - Menue::Takt::ProReihe + 1));
}

std::string Differenztext(int16_t prozent) {
  std::string zahl = std::to_string(prozent);
  if (zahl.size() < 2) zahl.insert(0, 2 - zahl.size(), ' ');
  return Sprache::Trf("Differenz = %1 %", {zahl});
}

void WechselSchritt(Zelle*& leitung, bool& umschalter) {
  leitung = leitung->neuer;
  leitung->Zaehler = static_cast<int16_t>(leitung->aelter->Zaehler + 1);
  leitung->Datenbit = true;
  if (leitung->Zaehler == Bitlaenge + 1) {
    leitung->Wert = umschalter ? 0 : 1;
    leitung->Zaehler = 1;
    umschalter = !umschalter;
  } else {
    leitung->Wert = umschalter ? 1 : 0;
  }
}

void OhnesynchronAufbau(int16_t k) {
  Zustand& z = zustand;
  Grafik::Elemente_Der_Synchronisation(0);
  Grafik::Textaus(50, 0, Grafik::default_, Grafik::mittel, Grafik::gelb,
                  Sprache::Tr("Übertragungsfehler ungleicher Uhren"));
  Menue::Init_Menbalken(Menue::Standardbalken);
  Grafik::Rechteck(30, 690, 280, 730, Grafik::weiss, Grafik::leer, false);
  z.prozent = Prozent(k);
  Grafik::Textaus(40, 700, Grafik::default_, Grafik::klein, Grafik::tuerkis,
                  Differenztext(z.prozent));
  z.periode = static_cast<int16_t>(Bitlaenge + z.prozent / 5);
  Freigeben();
  ErzeugeLeitung(SenderZellen, Bitlaenge, z.sender);
  ErzeugeLeitung(EmpfaengerZellen, z.periode, z.empfaenger);
  z.umschalter = false;
  z.kanal = Kanalwert{};
  z.aktion = 0;
  z.letzterWert = -1;
}

bool OhnesynchronTakt() {
  Zustand& z = zustand;
  Vgeschw::Warte_Zeit();
  WechselSchritt(z.sender, z.umschalter);
  const Kanalwert vorher = z.kanal;
  ZeichneLeitung(Grenze, z.sender, z.kanal, true);
  // The sender alternates, so every bit that reaches the tap changes it.
  if (z.kanal != vorher && z.kanal.Datenbit)
    Erklaerung::Melden(Saetze::Bit, {Erklaerung::Zahl("wert", z.kanal.Wert),
                                     Erklaerung::Zahl("bitlaenge", Bitlaenge)});
  int16_t unbenutzt = 0;
  EmpfangsSchritt(z.periode, z.empfaenger, z.kanal, 0, false, unbenutzt);
  Abtastung_Erklaeren();
  ZeichneLeitung(Grenze, z.empfaenger, z.kanal, false);
  int16_t arg = Menue::Standardbalken;
  Menue::Menuebalken(arg);
  if (arg != 0) z.aktion = Menue::Hole_Param(1);
  if (z.aktion == Menue::Knopf::Pause) {
    Maustast::Warte_Auf_F3();
    z.aktion = AktionNachPause;
  }
  if (z.aktion == Menue::Knopf::Beenden) {
    Freigeben();
    return false;
  }
  return true;
}

void Ohnesynchron(int16_t k) {
  Waechter waechter(Freigeben);
  OhnesynchronAufbau(k);
  do {
    Vgeschw::Ruhepunkt();
  } while (OhnesynchronTakt());
}

}  // namespace Rech_Syn
