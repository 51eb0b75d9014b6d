/*
 * Puts the modules' global state back to its start values. Where a module has a release call, that
 * runs first, while the old state is still there to work on.
 */
#include "support/module.h"

#include "erklaerung/erklaerung.h"
#include "graphics/grafik.h"
#include "menus/menue.h"
#include "pacing/vgeschw.h"
#include "platform/events/events.h"
#include "platform/files/files.h"
#include "tables/tabellen.h"
#include "visual/conversion/dauadu.h"
#include "visual/netarch/busverf.h"
#include "visual/netarch/multiplexing.h"
#include "visual/switching/netz.h"
#include "visual/sync/rech_syn.h"

namespace testsupport {

void ResetModules() {
  dauadu::CleaningWoman(true);
  // Assigning a fresh value also resets fields added to the struct later, with no change here.
  dauadu::zustand = dauadu::Zustand{};
  Rech_Syn::Freigeben();
  Rech_Syn::zustand = Rech_Syn::Zustand{};
  Vermitt::Alles_Freigeben();
  Vermitt::zustand = Vermitt::Zustand{};
  MULTIPLEXING::Listen_Freigeben();
  MULTIPLEXING::zustand = MULTIPLEXING::Zustand{};
  Busverf::Signale_Freigeben();
  Busverf::zustand = Busverf::Zustand{};
  Tabellen::zustand = Tabellen::Zustand{};
  Menue::Ende_menue();
  Menue::zustand = Menue::Zustand{};
  Grafik::zustand = Grafik::Zustand{};
  Erklaerung::Zuruecksetzen();
  Vgeschw::zustand = Vgeschw::Zustand{};
  files::zustand = files::Zustand{};
  // A call instead of a fresh struct, since backend and listeners must outlive the reset.
  events::ResetState();
}

}  // namespace testsupport
