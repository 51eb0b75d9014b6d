// A twelfth visualisation for the test of what adding one takes: one row
// here is all (visualisations.cpp includes it), with the tenth selection
// menu of zusatz_auswahl.h.
#pragma once

#include <string>

#include "graphics/grafik.h"
#include "menus/menue.h"

namespace shell {

namespace zwoelf {
// What the last run found in slot 1.
inline int16_t gewaehlt = 0;

inline void Lauf() {
  gewaehlt = Menue::Hole_Param(1);
  Grafik::Textaus(100, 400, Grafik::default_, Grafik::mittel, Grafik::gelb,
                  "Probelauf " + std::to_string(gewaehlt));
  Menue::Init_Menbalken(Menue::Standardbalken);
  Menue::Warte_Auf_Beenden();
}
}  // namespace zwoelf

inline constexpr Visualisation kZusatzvisualisierung{
    .name = "Probelauf",
    .eintrag = {Menue::Signalumwandlung, "Probelauf", 27, 68},
    .menu = 10,
    .clearScreen = true,
    .run = zwoelf::Lauf,
    .after = nullptr,
    .demo = "demos/16_probelauf.txt"};

}  // namespace shell
