/*
 * Ties each visualisation's main-menu item to its selection menu, run function and demo script in
 * one constant table. The run functions fetch their values through Param only when called, so the
 * selection menu has to be answered or preset first. The step after an A/D run also works through
 * the shell's shared state, whose id decides whether the selection menu returns.
 */
#include "shell/visualisations.h"

#include "menus/menue.h"
#include "shell/shell.h"
#include "sprache/sprache.h"
#include "visual/conversion/dauadu.h"
#include "visual/netarch/busverf.h"
#include "visual/netarch/multiplexing.h"
#include "visual/switching/vermitt.h"
#include "visual/sync/rech_syn.h"

namespace shell {

namespace {

int16_t Param(int16_t k) { return Menue::Hole_Param(k); }

void Paket() {
  int16_t p[6];
  for (int16_t i = 0; i < 6; ++i) p[i] = Param(static_cast<int16_t>(i + 1));
  Vermitt::Paket_Vermitt(p[0], p[1], p[2], p[3], p[4], p[5]);
}

// After a finished A/D run its save menu; the selection menu comes again
// whatever the save menu answered.
void NachADU() {
  if (dauadu::adu_ende()) {
    state.id = 8;
    state.hid = 8;
    Menue::Init_Auswahl(8);
    Menue::Auswahlmenue(state.id);
    // The menu value is one above the file number: a second value of 3 saves to file 2.
    if (state.id == 1 && Param(1) == 14) dauadu::SpeichernRechtecke(static_cast<int16_t>(Param(2) - 1));
  }
  dauadu::CleaningWoman(true);
  // Dispatch repeats its loop until state.id is 0, so a 0 left by the save menu would end it here.
  state.id = 1;
}

constexpr Visualisation kTable[] = {
    {5, Sprache::TrNoop("Synchrone Datenübertragung"), 0, false, [] { Rech_Syn::Synchron(); },
     nullptr, "demos/05_synchron.txt"},
    {6, Sprache::TrNoop("Asynchrone Datenübertragung"), 2, false,
     [] { Rech_Syn::Asynchron(Param(1), Param(2), Param(3), Param(4)); }, nullptr,
     "demos/06_asynchron.txt"},
    {7, Sprache::TrNoop("Übertragungsfehler ungleicher Uhren"), 3, false,
     [] { Rech_Syn::Ohnesynchron(Param(1)); }, nullptr, "demos/07_ohnesynchron.txt"},
    {8, Sprache::TrNoop("Nachrichtenvermittlung"), 4, false,
     [] { Vermitt::Nach_Vermitt(Param(1)); }, nullptr, "demos/08_nachricht.txt"},
    {9, Sprache::TrNoop("Paketvermittlung"), 5, false, Paket, nullptr, "demos/09_paket.txt"},
    {10, Sprache::TrNoop("Multiplexing"), 6, false, [] { MULTIPLEXING::SteuerMulti(Param(1)); },
     nullptr, "demos/10_multiplexing.txt"},
    {11, Sprache::TrNoop("Token-Bus"), 0, true, [] { Busverf::SteuerTokenBus(); }, nullptr,
     "demos/11_tokenbus.txt"},
    {12, Sprache::TrNoop("CSMA/CD"), 0, true, [] { Busverf::SteuerCSMA_CD(); }, nullptr,
     "demos/12_csma_cd.txt"},
    {13, Sprache::TrNoop("Token-Ring"), 0, true, [] { Busverf::TokenRing(); }, nullptr,
     "demos/13_tokenring.txt"},
    {14, Sprache::TrNoop("Analog - Digital"), 7, true,
     [] { dauadu::SteuerADU(static_cast<int16_t>((Param(1) - 1) * 5)); }, NachADU,
     "demos/14_analog_digital.txt"},
    {15, Sprache::TrNoop("Digital - Analog"), 9, true,
     [] {
       // A first value of 14 selects a file, again one below the second value; any other first
       // value passes 0.
       dauadu::SteuerDAU(Param(1) == 14 ? static_cast<int16_t>(Param(2) - 1) : int16_t{0});
       dauadu::CleaningWoman(true);
     },
     nullptr, "demos/15_digital_analog.txt"},
};

// 15 - 5 + 1 = 11 rows. Only the number is checked: a doubled item would pass, and
// FindVisualisation would return its first row.
static_assert(std::size(kTable) == LastItem() - FirstItem() + 1);

}  // namespace

std::span<const Visualisation> Visualisations() { return kTable; }

const Visualisation* FindVisualisation(int item) {
  for (const Visualisation& v : kTable)
    if (v.item == item) return &v;
  return nullptr;
}

}  // namespace shell
