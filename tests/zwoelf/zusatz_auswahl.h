// A tenth selection menu for the test of a twelfth visualisation: one row
// here is all a new menu takes (auswahl_zeilen.cpp includes it).
#pragma once

namespace Menue::intern {

namespace zwoelf {
constexpr Punkte Werte = Titel.Danach(3);
constexpr const char* worte[] = {"eins", "zwei", "drei"};
constexpr int16_t tx[] = {70, 75, 70};
constexpr Gruppe gruppen[] = {
    {Werte, Werte.Punkt(0), Gang::Senkrecht, {400, 200, 200, 100}, {3, 0, 100}, 70, 40,
     [](int i) { return std::string(worte[i]); }, 1, {"Probewert", worte}, tx},
};
constexpr Absatz hilfe[] = {
    {310, "Hier wird der Probewert gewählt."},
    {350, "Mit <Esc> wird das Menü verlassen."},
};
}  // namespace zwoelf

inline constexpr Auswahlzeile kZusatzauswahl{
    10, "Bitte Probewert auswählen:", Fuehrung::Einfach, zwoelf::gruppen, 0, Visualisierungsstil,
    11, zwoelf::hilfe};

}  // namespace Menue::intern
