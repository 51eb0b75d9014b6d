// dauadu: analog/digital and digital/analog conversion, the sample files.
#pragma once

#include <cstdint>
#include <string>

namespace dauadu {
// True when the last Analog/Digital run sampled the whole time axis.
bool adu_ende();
void SteuerADU(int16_t n);
void SteuerDAU(int16_t k);
void SpeichernRechtecke(int16_t nr);
void CleaningWoman(bool alles);
// Where the sample files live (default "rechtdat").
void SetzeDatenVerzeichnis(const std::string& verzeichnis);
}  // namespace dauadu
