/*
 * Holds one constant table that ties main-menu items to their heading, selection menu, run
 * function and follow-up. The rows are written in kRows, checked at compile time for the order of
 * their headings, then copied with item numbers into kTable and, as bare menu entries, into
 * kEntries. Both copies keep the order, so entry i of the menu belongs to item FirstItem() + i.
 * Run functions with a selection menu read its parameters themselves, so that menu must be
 * answered before they are called. The two signal-conversion rows name no module state, which
 * leaves it at nullptr.
 */
#include "shell/visualisations.h"

#include <array>
#include <iterator>

#include "menus/menue.h"
#include "shell/shell.h"
#include "shell/stand.h"
#include "sprache/sprache.h"
#include "visual/conversion/dauadu.h"
#include "visual/netarch/busverf.h"
#include "visual/netarch/multiplexing.h"
#include "visual/switching/vermitt.h"
#include "visual/sync/rech_syn.h"

#ifdef NL_ZUSATZ_VISUALISIERUNG
// A test builds the program with one more row (shell::kZusatzvisualisierung).
#include NL_ZUSATZ_VISUALISIERUNG
#endif

namespace shell {

namespace {

int16_t Param(int16_t k) { return Menue::Hole_Param(k); }

// Parameters count from 1 and the array from 0: Param(1) lands in p[0] and Param(6) in p[5].
void Paket() {
  int16_t p[6];
  for (int16_t i = 0; i < 6; ++i) p[i] = Param(static_cast<int16_t>(i + 1));
  Vermitt::Paket_Vermitt(p[0], p[1], p[2], p[3], p[4], p[5]);
}

// The sample-count menu's item as a number of samples: 5, 10, .., 60.
int16_t Abtastungen(int16_t punkt) {
  // A Nummer of 3 gives 15 samples; the product is an int, hence the cast back.
  return static_cast<int16_t>(Menue::Abtastung::Anzahl.Nummer(punkt) * 5);
}

// After a finished A/D run its save menu; the selection menu comes again
// whatever the save menu answered.
void NachADU() {
  // When adu_ende() is false the save menu is skipped, but the clean-up and the reset of state.id
  // below still run.
  if (dauadu::adu_ende()) {
    state.id = Menue::Speichermenue;
    state.hid = Menue::Speichermenue;
    Menue::Init_Auswahl(Menue::Speichermenue);
    Menue::Auswahlmenue(state.id);
    // From here state.id is read as the answer, no longer as the menu's number. The parameters are
    // read after the save menu has run, so Param(1) is now its yes or no, not the sample item the
    // run started with.
    if (state.id == 1 && Param(1) == Menue::Datei::Ja)
      dauadu::SpeichernRechtecke(Menue::Datei::Dateien.Nummer(Param(2)));
  }
  // The clean-up waits until saving is over; the D/A row, which saves nothing, calls it at the end
  // of its run.
  dauadu::CleaningWoman(true);
  state.id = 1;
}

using Menue::Hauptpunkt;

// The rows grouped by heading, in the order of their items: the main menu
// numbers them from FirstItem() on in this order.
constexpr Visualisation kRows[] = {
    {.name = Sprache::TrNoop("Synchrone Datenübertragung"),
     .eintrag = {Menue::Synchronisation, Sprache::TrNoop("Synchrone"), 8, 40,
                 Sprache::TrNoop("Datenübertragung"), 8, 90},
     .menu = 0,
     .clearScreen = false,
     .run = [] { Rech_Syn::Synchron(); },
     .after = nullptr,
     .demo = "demos/05_synchron.txt",
     .stand = &SyncStand},
    {.name = Sprache::TrNoop("Asynchrone Datenübertragung"),
     .eintrag = {Menue::Synchronisation, Sprache::TrNoop("Asynchrone"), 8, 40,
                 Sprache::TrNoop("Datenübertragung"), 8, 90},
     .menu = Menue::Protokollmenue,
     .clearScreen = false,
     .run = [] { Rech_Syn::Asynchron(Param(1), Param(2), Param(3), Param(4)); },
     .after = nullptr,
     .demo = "demos/06_asynchron.txt",
     .stand = &SyncStand},
    {.name = Sprache::TrNoop("Übertragungsfehler ungleicher Uhren"),
     .eintrag = {Menue::Synchronisation, Sprache::TrNoop("Übertragungsfehler"), 8, 45,
                 Sprache::TrNoop("ungleicher Uhren"), 8, 95},
     .menu = Menue::Taktmenue,
     .clearScreen = false,
     .run = [] { Rech_Syn::Ohnesynchron(Param(1)); },
     .after = nullptr,
     .demo = "demos/07_ohnesynchron.txt",
     .stand = &SyncStand},
    {.name = Sprache::TrNoop("Nachrichtenvermittlung"),
     .eintrag = {Menue::Vermittlungstechnik, Sprache::TrNoop("Nachrichten -"), 30, 40,
                 Sprache::TrNoop("vermittlung"), 30, 90},
     .menu = Menue::Nachrichtenmenue,
     .clearScreen = false,
     .run = [] { Vermitt::Nach_Vermitt(Param(1)); },
     .after = nullptr,
     .demo = "demos/08_nachricht.txt",
     .stand = &NetzStand},
    {.name = Sprache::TrNoop("Paketvermittlung"),
     .eintrag = {Menue::Vermittlungstechnik, Sprache::TrNoop("Paketvermittlung"), 30, 40,
                 Sprache::TrNoop("Ort"), 30, 90},
     .menu = Menue::Paketmenue,
     .clearScreen = false,
     .run = Paket,
     .after = nullptr,
     .demo = "demos/09_paket.txt",
     .stand = &NetzStand},
    {.name = Sprache::TrNoop("Multiplexing"),
     .eintrag = {Menue::Vermittlungstechnik, Sprache::TrNoop("Multiplexing"), 30, 68},
     .menu = Menue::Verkehrsmenue,
     .clearScreen = false,
     .run = [] { MULTIPLEXING::SteuerMulti(Param(1)); },
     .after = nullptr,
     .demo = "demos/10_multiplexing.txt",
     .stand = &MultiplexStand},
    {.name = Sprache::TrNoop("Token-Bus"),
     .eintrag = {Menue::Netzarchitektur, Sprache::TrNoop("Token-Bus"), 70, 70},
     .menu = 0,
     .clearScreen = true,
     .run = [] { Busverf::SteuerTokenBus(); },
     .after = nullptr,
     .demo = "demos/11_tokenbus.txt",
     .stand = &BusStand},
    {.name = Sprache::TrNoop("CSMA/CD"),
     .eintrag = {Menue::Netzarchitektur, Sprache::TrNoop("CSMA/CD"), 70, 68},
     .menu = 0,
     .clearScreen = true,
     .run = [] { Busverf::SteuerCSMA_CD(); },
     .after = nullptr,
     .demo = "demos/12_csma_cd.txt",
     .stand = &BusStand},
    {.name = Sprache::TrNoop("Token-Ring"),
     .eintrag = {Menue::Netzarchitektur, Sprache::TrNoop("Token-Ring"), 70, 68},
     .menu = 0,
     .clearScreen = true,
     .run = [] { Busverf::TokenRing(); },
     .after = nullptr,
     .demo = "demos/13_tokenring.txt",
     .stand = &BusStand},
    {.name = Sprache::TrNoop("Analog - Digital"),
     .eintrag = {Menue::Signalumwandlung, Sprache::TrNoop("Analog - Digital"), 27, 68},
     .menu = Menue::Abtastmenue,
     .clearScreen = true,
     .run = [] { dauadu::SteuerADU(Abtastungen(Param(1))); },
     .after = NachADU,
     .demo = "demos/14_analog_digital.txt"},
    {.name = Sprache::TrNoop("Digital - Analog"),
     .eintrag = {Menue::Signalumwandlung, Sprache::TrNoop("Digital - Analog"), 27, 68},
     .menu = Menue::Lademenue,
     .clearScreen = true,
     .run =
         [] {
           // Without a yes in the load menu the file number is 0 and Param(2) is not read.
           dauadu::SteuerDAU(Param(1) == Menue::Datei::Ja ? Menue::Datei::Dateien.Nummer(Param(2))
                                                          : int16_t{0});
           dauadu::CleaningWoman(true);
         },
     .after = nullptr,
     .demo = "demos/15_digital_analog.txt"},
#ifdef NL_ZUSATZ_VISUALISIERUNG
    kZusatzvisualisierung,
#endif
};

// Numbers the rows; the main menu's headings must come in order, so that
// each heading's items follow each other.
template <size_t N>
constexpr std::array<Visualisation, N> Numbered(const Visualisation (&rows)[N]) {
  std::array<Visualisation, N> t{};
  for (size_t i = 0; i < N; ++i) {
    // The copy brings the row's own item along, so the number must be set after it. Row 0 gets
    // FirstItem(), row 10 gets FirstItem() + 10.
    t[i] = rows[i];
    t[i].item = FirstItem() + static_cast<int>(i);
  }
  return t;
}
// Neighbours may share a heading or move on to a higher one; a step back fails. The additional
// test row stands last, so its heading must not lie before Signalumwandlung.
constexpr bool HeadingsInOrder() {
  for (size_t i = 1; i < std::size(kRows); ++i)
    if (kRows[i].eintrag.rubrik < kRows[i - 1].eintrag.rubrik) return false;
  // Order alone would let through a first heading below the valid range or a last one above it, so
  // membership is checked separately.
  for (const Visualisation& v : kRows)
    if (!Menue::Rubriken.Enthaelt(v.eintrag.rubrik)) return false;
  return true;
}
static_assert(HeadingsInOrder(), "the rows of one heading must follow each other");

constexpr std::array<Visualisation, std::size(kRows)> kTable = Numbered(kRows);

// Can read kRows instead of kTable because a menu entry carries no item number; index i is the
// same row in both.
constexpr std::array<Hauptpunkt, std::size(kRows)> Entries() {
  std::array<Hauptpunkt, std::size(kRows)> e{};
  for (size_t i = 0; i < std::size(kRows); ++i) e[i] = kRows[i].eintrag;
  return e;
}
constexpr std::array<Hauptpunkt, std::size(kRows)> kEntries = Entries();

}  // namespace

// The span points at a constant with static storage, so callers may keep it as long as the program
// runs.
std::span<const Visualisation> Visualisations() { return kTable; }

// Inclusive: the eleven regular rows give FirstItem() + 10, and the test row, when built in, adds
// one.
int LastItem() { return FirstItem() + static_cast<int>(kTable.size()) - 1; }

std::span<const Hauptpunkt> MainMenuEntries() { return kEntries; }

// Compares the stored numbers instead of computing an index, so an item outside FirstItem() to
// LastItem() needs no range check and ends at nullptr. The pointer leads into kTable and stays
// valid.
const Visualisation* FindVisualisation(int item) {
  for (const Visualisation& v : kTable)
    if (v.item == item) return &v;
  return nullptr;
}

}  // namespace shell
