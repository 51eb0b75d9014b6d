/*
 * Ties the diagram panel to the figure and to the running animation. Draw keeps the layout it used
 * in zustand, and clicks are resolved against that stored plan, so a click has an effect only once
 * the panel was drawn after being switched on.
 */
#include "shell/diagrammfeld.h"

#include "pacing/vgeschw.h"

namespace shell {

Diagrammfeld diagrammfeld;

Diagramme::Ansicht FeldAnsicht(int w, int h) {
  Diagramme::Ansicht a;
  a.breite = w;
  a.hoehe = h;
  a.proSchritt = 0;
  a.start = -1;
  a.kopf = false;
  return a;
}

void Diagrammfeld::Toggle() {
  zustand.gezeigt = !zustand.gezeigt;
  zustand.gezeichnet = false;
  if (zustand.gezeigt)
    Diagramme::Anfordern();
  else
    Diagramme::Freigeben();
}

// The figure changes with its events; its cursor with the step.
uint64_t Diagrammfeld::Generation() {
  if (!zustand.gezeigt) return 0;
  // One number for two counters: the factor keeps a change and a step from being interchangeable,
  // as they would be in a plain sum, where 3 + 5 equals 4 + 4.
  return Diagramme::Aenderungen() * 0x9E3779B97F4A7C15ull + Vgeschw::zustand.schritte;
}

void Diagrammfeld::Draw(int w, int h, std::vector<uint8_t>& pixels) {
  const Diagramme::Figur& f = Diagramme::Aktuell();
  zustand.ansicht = FeldAnsicht(w, h);
  zustand.plan = Diagramme::Auslegen(f, zustand.ansicht);
  Diagramme::Raster r;
  Diagramme::Zeichnen(f, zustand.plan, r);
  zustand.gezeichnet = true;
  pixels = std::move(r.pixel);
  pixels.resize(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
}

uint64_t Diagrammfeld::SchrittBei(int x, int y) const {
  if (!zustand.gezeigt || !zustand.gezeichnet) return 0;
  const Diagramme::Figur& f = Diagramme::Aktuell();
  if (f.item == 0) return 0;
  // A hit found in the figure wins; otherwise the layout gives the step for the point.
  if (const auto t = Diagramme::Finde(f, zustand.plan, x, y)) return t->schritt;
  return Diagramme::SchrittBei(f, zustand.plan, x, y);
}

void Diagrammfeld::Click(int x, int y) {
  const uint64_t n = SchrittBei(x, y);
  if (n != 0) Vgeschw::SchrittWuenschen(n);
}

}  // namespace shell
