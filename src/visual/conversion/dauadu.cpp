// Placeholder until the conversion visualisations land.
#include "visual/conversion/dauadu.h"

namespace dauadu {
namespace {
std::string datenVerzeichnis = "rechtdat";
}
bool adu_ende() { return false; }
void SteuerADU(int16_t) {}
void SteuerDAU(int16_t) {}
void SpeichernRechtecke(int16_t) {}
void CleaningWoman(bool) {}
void SetzeDatenVerzeichnis(const std::string& verzeichnis) { datenVerzeichnis = verzeichnis; }
}  // namespace dauadu
