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
inline constexpr Art Belegt{"belegt", "DEE {station} hat Daten, hört den Bus belegt und wartet"};
inline constexpr Art Kollision{"kollision", "Kollision zwischen DEE {a} und DEE {b}"};
inline constexpr Art Stoersignal{"stoersignal", "Störsignal: alle Stationen brechen ab"};
inline constexpr Art Backoff{"backoff",
    "Backoff: DEE {erster} sendet zuerst, DEE {zweiter} wartet"};
inline constexpr Art Wiederholt{"wiederholt", "DEE {station} wiederholt die Sendung"};
inline constexpr Art Chance{"chance",
    "DEE {station} zieht {los} von 0, 1, 2: nur mit 1 darf sie jetzt senden"};
inline constexpr Art Empfangen{"empfangen",
    "Rahmen von DEE {station} von allen Stationen empfangen"};
inline constexpr Art Erreicht{"erreicht", "Das Signal von DEE {sender} erreicht DEE {station}"};
// Token-Bus
inline constexpr Art Token{"token", "Token geht von DEE {von} an DEE {nach}"};
inline constexpr Art Sendet{"sendet",
    "DEE {station} hat das Token und sendet {einheiten} Einheiten"};
inline constexpr Art Nichts{"nichts", "DEE {station} hat nichts zu senden"};
// Token-Ring
inline constexpr Art RingToken{"token",
    "DEE {station} nimmt das freie Token und sendet {einheiten} Einheiten"};
inline constexpr Art Kopiert{"kopiert", "DEE {station} kopiert den Rahmen von DEE {sender}"};
inline constexpr Art Entfernt{"entfernt", "DEE {station} nimmt ihren Rahmen vom Ring"};
inline constexpr Art TokenFrei{"frei", "DEE {station} gibt das Token wieder frei"};
inline constexpr Art Vorbei{"vorbei",
    "Das freie Token läuft an DEE {station} vorbei: {einheiten} Einheiten sind weniger als 35"};
}  // namespace Saetze

}  // namespace Busverf
