#include "support/module.h"

#include "menus/menue.h"
#include "pacing/vgeschw.h"
#include "platform/events/events.h"
#include "tables/tabellen.h"
#include "visual/conversion/dauadu.h"

namespace testsupport {

void ResetModules() {
  dauadu::CleaningWoman(true);
  dauadu::zustand = dauadu::Zustand{};
  Tabellen::zustand = Tabellen::Zustand{};
  Menue::zustand = Menue::Zustand{};
  Vgeschw::zustand = Vgeschw::Zustand{};
  events::ResetState();
}

}  // namespace testsupport
