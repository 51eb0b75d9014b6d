// What the figure builders of the Diagramme share among themselves: one
// builder per visualisation turns its events into elements of the figure.
#pragma once

#include <cstring>
#include <memory>

#include "diagramme/diagramm.h"
#include "erklaerung/erklaerung.h"
#include "sprache/sprache.h"

namespace Diagramme {

// The program's colours by the names its pictures use.
constexpr uint8_t Schwarz = 0, Tuerkis = 3, Rot = 4, Grau = 7, Dunkelgrau = 8, Hellgruen = 10,
                  Hellcyan = 11, Hellrot = 12, Hellmagenta = 13, Gelb = 14, Weiss = 15;

class Bauer {
 public:
  virtual ~Bauer() = default;
  // Lanes, title and scale of an empty figure.
  virtual void Anfang(Figur& f) = 0;
  virtual void Ereignis(Figur& f, const Erklaerung::Ereignis& e) = 0;
  // Before the figure is read: what follows from everything so far (for
  // packet switching the message for comparison).
  virtual void Stand(Figur& /*f*/) {}
};

std::unique_ptr<Bauer> SyncBauer(int item);         // 5, 6, 7
std::unique_ptr<Bauer> VermittlungBauer(int item);  // 8, 9
std::unique_ptr<Bauer> NetzBauer(int item);         // 10, 11, 12, 13
std::unique_ptr<Bauer> WandlungBauer(int item);     // 14, 15

// ---- Small helpers for the builders ----

inline bool Ist(const Erklaerung::Ereignis& e, const char* art) {
  return e.art != nullptr && std::strcmp(e.art->name, art) == 0;
}
inline int32_t Wert(const Erklaerung::Ereignis& e, const char* name, int32_t sonst = 0) {
  const Erklaerung::Wert* w = Erklaerung::Finde(e, name);
  return w != nullptr && w->text == nullptr ? w->zahl : sonst;
}

// A new element of the figure, of the event's step and kind.
Element& Neu(Figur& f, Form form, const char* art, uint64_t schritt);
// An event's mark at (t, y).
Element& Marke(Figur& f, const Erklaerung::Ereignis& e, double t, double y, Zeichen z,
               uint8_t farbe, const char* text = nullptr);
// A bar over t1..t2 and y1..y2 (open: it grows with the cursor).
Element& Feld(Figur& f, const char* art, uint64_t schritt, double t1, double t2, double y1,
              double y2, uint8_t farbe, uint8_t stil);
Element& Strecke(Figur& f, const char* art, uint64_t schritt, double t1, double y1, double t2,
                 double y2, uint8_t farbe, uint8_t stil);
// Ends an open element at step s (time t).
void Schliessen(Element& e, uint64_t s, double t);
void Beschriften(Element& e, const std::string& text);
void Beschriften(Element& e, int32_t zahl);

// The head of an arrow from (x1, y1) to (x2, y2): three corners.
std::vector<Pixel> Pfeilspitze(int x1, int y1, int x2, int y2);
// A colour drawn faintly: the darker one of the palette's pairs.
uint8_t Blasser(uint8_t farbe);

}  // namespace Diagramme
