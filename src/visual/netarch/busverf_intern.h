// What the bus and ring files of Busverf share among themselves.
#pragma once

#include "erklaerung/erklaerung.h"
#include "visual/netarch/busverf.h"
#include "visual/waechter.h"

namespace Busverf {


// What a teacher says about the bus, one sentence per kind and access method.
namespace Saetze {
using Erklaerung::Art;
inline constexpr Art Frei{"frei", "Bus frei: DEE {a} und DEE {b} beginnen zu senden"};
// New data while a transmission runs: whether the bus shows it yet or the
// signal is still on its way down the sender's drop line.
inline constexpr Art Belegt{"belegt", "DEE {station} hat Daten, hört den Bus belegt und wartet"};
inline constexpr Art Wartet{"wartet", "DEE {station} hat Daten und wartet, solange gesendet wird"};
inline constexpr Art Kollision{"kollision", "Kollision zwischen DEE {a} und DEE {b}"};
inline constexpr Art Stoersignal{"stoersignal", "Störsignal: DEE {a} und DEE {b} brechen ab"};
// No random waiting time after a collision: the first sends as soon as the
// bus is silent, the second gets one chance afterwards: it draws los from 0,
// 1, 2 and may send only on 1 with data waiting (wartend); a lapsed chance
// carries its draw, a taken one is the second's wiederholt with los 1.
inline constexpr Art Reihenfolge{
    "reihenfolge",
    "DEE {erster} sendet als Erste, sobald der Bus frei ist; DEE {zweiter} danach mit Chance 1/3"};
inline constexpr Art Verfallen{
    "verfallen", "DEE {station} bekommt den Bus nicht: ihre Chance von 1/3 ist verfallen"};
inline constexpr Art Wiederholt{"wiederholt", "DEE {station} wiederholt die Sendung"};
inline constexpr Art Empfangen{"empfangen",
    "Rahmen von DEE {station} von allen Stationen empfangen"};
inline constexpr Art Erreicht{"erreicht", "Das Signal von DEE {sender} erreicht DEE {station}"};
// Token-Bus
inline constexpr Art Token{"token", "Token geht von DEE {von} an DEE {nach}"};
inline constexpr Art Sendet{"sendet",
    "DEE {station} hat das Token und sendet {einheiten} Einheiten"};
inline constexpr Art Nichts{"nichts", "DEE {station} hat nichts zu senden"};
// Token-Ring
inline constexpr Art Kreist{
    "kreist", "Das freie Token kreist; eine DEE mit mindestens 35 Einheiten nimmt es"};
inline constexpr Art Vorbei{
    "vorbei", "DEE {station} lässt das Token vorbei: {einheiten} Einheiten sind weniger als 35"};
inline constexpr Art RingToken{"token",
    "DEE {station} nimmt das freie Token und sendet {einheiten} Einheiten"};
inline constexpr Art Kopiert{"kopiert", "DEE {station} kopiert den Rahmen von DEE {sender}"};
// The sender does not copy its own frame: it sees it come back and takes it
// off the ring, until the frame's end has come round to it.
inline constexpr Art Zurueck{"zurueck",
                             "Der Rahmen ist zurück bei DEE {station}: sie nimmt ihn vom Ring"};
inline constexpr Art Entfernt{"entfernt", "DEE {station} hat ihren Rahmen ganz vom Ring genommen"};
inline constexpr Art TokenFrei{"frei", "DEE {station} gibt das Token wieder frei"};
}  // namespace Saetze

// A bus event, with the bus step it happens in.
inline void Bus_Melden(const Erklaerung::Art& art, std::initializer_list<Erklaerung::Wert> werte) {
  Erklaerung::Melden(art, zustand.takt, werte);
}

}  // namespace Busverf
