// The measured series from a selection menu of the window.
#pragma once

#include <cstdint>
#include <string>

namespace Messreihe {

// F5 in selection menu menue (Menue::Setze_Messreihe): the series of column
// spalte, the other columns as auswahl gives them, with a progress bar, then
// its plot on the whole screen until Esc. The menu redraws itself after.
void ImFenster(int16_t menue, int16_t spalte, const std::string& auswahl);

}  // namespace Messreihe
