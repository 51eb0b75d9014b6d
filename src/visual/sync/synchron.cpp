// Synchron: synchronous transmission with flags, bit stuffing and a
// receiver that resynchronises on every change of the signal.
#include "graphics/grafik.h"
#include "menus/menue.h"
#include "pacing/dienste.h"
#include "pacing/maustast.h"
#include "visual/sync/rech_syn.h"

namespace Rech_Syn {

namespace {

constexpr int16_t kSenderZellen = 75;
constexpr int16_t kSenderPeriode = 11;
constexpr int16_t kEmpfaengerZellen = 40;
constexpr int16_t kEmpfaengerPeriode = 12;

void Schritt(uint8_t wert, bool datenbit, uint8_t art, bool nachziehen) {
  Zustand& z = zustand;
  SendeSchritt(z.sender, wert, datenbit, kSenderPeriode);
  Kanalwert vorher = z.kanal;
  ZeichneLeitung(kSenderZellen, z.sender, z.kanal, true);
  EmpfangsSchritt(kEmpfaengerPeriode, z.empfaenger, z.kanal, art, nachziehen && z.kanal != vorher,
                  z.laufzahl);
  ZeichneLeitung(kSenderZellen, z.empfaenger, z.kanal, false);
}

void WarteAufEsc() {
  for (;;) {
    int32_t x = 0, y = 0;
    bool maus = true;
    Maustast::Warten(x, y, maus);
    if (!maus && x == 27) return;
  }
}

}  // namespace

uint8_t Zufallsbit() { return static_cast<uint8_t>(Dienste::Random(2)); }

Bit NaechstesBit(Stopfen& s, const std::function<uint8_t()>& zufall) {
  s.vorher = s.aktuell;
  if (s.wartend >= 0) {
    s.aktuell = s.wartend;
    s.wartend = -1;
  } else {
    s.aktuell = static_cast<int8_t>(zufall() & 1);
  }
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
                  "Synchrone Datenübertragung");
  Menue::Init_Menbalken(1);
  Freigeben();
  ErzeugeLeitung(kSenderZellen, kSenderPeriode, zustand.sender);
  ErzeugeLeitung(kEmpfaengerZellen, kEmpfaengerPeriode, zustand.empfaenger);
  Zustand& z = zustand;
  z.aktion = 0;
  z.laufzahl = 0;
  z.kanal = Kanalwert{};
  z.stopfen = Stopfen{};
  z.neuesBit = true;
  z.bit = Bit{};
  z.flaggenbit = 1;
  z.phase = Phase::leerlauf;
}

bool SynchronTakt() {
  Zustand& z = zustand;
  if (z.phase == Phase::ende) {
    WarteAufEsc();
    Freigeben();
    return false;
  }

  uint8_t wert = 0;
  bool datenbit = false;
  uint8_t art = 0;
  bool nachziehen = true;
  bool abfragen = true;
  switch (z.phase) {
    case Phase::leerlauf:
      nachziehen = false;
      abfragen = z.aktion != 1;
      break;
    case Phase::startflagge:
      wert = Flagge[z.flaggenbit - 1];
      break;
    case Phase::daten:
      if (z.neuesBit) {
        z.bit = NaechstesBit(z.stopfen);
        z.neuesBit = false;
      }
      wert = z.bit.Wert;
      datenbit = z.bit.Datenbit;
      art = 2;
      abfragen = z.aktion != 3;
      break;
    case Phase::stoppflagge:
      wert = Flagge[z.flaggenbit - 1];
      art = 2;
      break;
    default:  // run-out
      nachziehen = false;
      break;
  }

  Schritt(wert, datenbit, art, nachziehen);

  if (abfragen) {
    int16_t arg = 1;
    Menue::Menuebalken(arg);
    z.aktion = arg != 0 ? Menue::Hole_Param(1) : 0;
  }
  if (z.aktion == 2) {
    Maustast::Warte_Auf_F3();
    z.aktion = 61;
  }
  if (z.aktion == 4) {
    Freigeben();
    return false;
  }

  const bool bitEnde = z.sender->Zaehler == kSenderPeriode;
  switch (z.phase) {
    case Phase::leerlauf:
      if (z.aktion == 1 && bitEnde) {
        z.phase = Phase::startflagge;
        z.flaggenbit = 1;
      }
      break;
    case Phase::startflagge:
      if (bitEnde && ++z.flaggenbit > 8) {
        z.phase = Phase::daten;
        z.neuesBit = true;
      }
      break;
    case Phase::daten:
      if (bitEnde) {
        if (z.aktion == 3) {
          z.phase = Phase::stoppflagge;
          z.flaggenbit = 1;
        } else {
          z.neuesBit = true;
        }
      }
      break;
    case Phase::stoppflagge:
      if (bitEnde && ++z.flaggenbit > 8) z.phase = Phase::auslauf;
      break;
    default:
      if (z.kanal.Wert == 0) z.phase = Phase::ende;
      break;
  }
  return true;
}

void Synchron() {
  Waechter waechter(Freigeben);
  SynchronAufbau();
  while (SynchronTakt()) {
  }
}

}  // namespace Rech_Syn
