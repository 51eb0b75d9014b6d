// A fresh Busverf state in one of its three modes, its picture drawn.
#pragma once

#include "fixture.h"
#include "visual/netarch/busverf.h"

namespace netarch_test {

// Selects which one of the three mode flags Beginnen sets.
enum class Modus { csma, tokenbus, ring };

class BusBild : public Bildschirm {
 protected:
  void TearDown() override {
    Busverf::Signale_Freigeben();
    Bildschirm::TearDown();
  }
  void Beginnen(Modus m) {
    // Must come before the reset: the list head lives in zustand, and overwriting it first would
    // lose the segments still linked there.
    Busverf::Signale_Freigeben();
    Busverf::zustand = Busverf::Zustand{};
    Busverf::zustand.Modus_CSMA = m == Modus::csma;
    Busverf::zustand.Modus_TokenBus = m == Modus::tokenbus;
    Busverf::zustand.Modus_Ring = m == Modus::ring;
    if (m != Modus::ring) Busverf::Bus_Initialisieren();
    Busverf::Stationen_Initialisieren();
    Busverf::Netzbild_Zeichnen();
  }
  static int Segmente() {
    int n = 0;
    for (auto* s = Busverf::zustand.Signalliste; s != nullptr; s = s->next) ++n;
    return n;
  }
  // Returns the first match in list order, or nullptr if the station has no segment in that
  // direction.
  static Busverf::Signalrec* Segment(int16_t station, uint8_t richtung) {
    for (auto* s = Busverf::zustand.Signalliste; s != nullptr; s = s->next)
      if (s->station == station && s->richtung == richtung) return s;
    return nullptr;
  }
  // Starts a station directly, bypassing the planning step, so a test chooses the senders and
  // their units itself.
  static void Senden(int16_t i, int16_t einheiten) {
    Busverf::Stationsrec& st = Busverf::zustand.Stationen[i];
    st.wartend = einheiten;
    Busverf::Signal_Erzeugen(st.x, st.y, Busverf::runter, i);
  }
};

}  // namespace netarch_test
