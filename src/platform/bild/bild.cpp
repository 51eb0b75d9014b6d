/*
 * Composes a picture of palette indices from the frame buffer, with the explanation strip below
 * and the diagram panel on the right when asked for. Groesse fixes the dimensions, Zusammensetzen
 * fills the buffer, and MitFeld takes over while the panel is shown, calling Zusammensetzen again
 * for the part on the left. Bild keeps the last picture and compares generation counters in Neu,
 * so a caller calls Neu first and reads Pixel, Breite and Hoehe afterwards.
 */
#include "platform/bild/bild.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/bgi/graph.h"
#include "platform/events/events.h"
#include "platform/events/panel.h"
#include "platform/events/strip_pixels.h"

namespace bild {

namespace {

int StreifenHoehe(const Inhalt& inhalt) {
  return inhalt.streifen ? events::StripHeightFor(StreifenZeilen) : 0;
}

// The panel's width beside the frame, 0 when it is not in the picture.
int FeldBreite(const Inhalt& inhalt) {
  return inhalt.diagramm && events::PanelShown() ? events::PanelW : 0;
}

// The step counter, as the title says it: a slide shows which step it is.
std::string Status() { return events::TitlePartText(events::TitlePart::Step); }

// Rows of w source indices, each pixel and row repeated n times.
void Vergroessert(const uint8_t* von, int w, int h, int n, uint8_t* nach) {
  // A source row a b with n = 3 becomes aaabbb, and that row is then copied twice below itself;
  // nach must hold w * n * h * n bytes.
  const size_t zeile = static_cast<size_t>(w) * static_cast<size_t>(n);
  for (int y = 0; y < h; ++y) {
    uint8_t* z = nach + static_cast<size_t>(y) * static_cast<size_t>(n) * zeile;
    const uint8_t* q = von + static_cast<size_t>(y) * static_cast<size_t>(w);
    if (n == 1) {
      std::memcpy(z, q, zeile);
      continue;
    }
    for (int x = 0; x < w; ++x) std::memset(z + static_cast<size_t>(x) * n, q[x], static_cast<size_t>(n));
    for (int r = 1; r < n; ++r) std::memcpy(z + static_cast<size_t>(r) * zeile, z, zeile);
  }
}

void MitFeld(const Inhalt& inhalt, std::vector<uint8_t>& pixel, int& w, int& h);

}  // namespace

void Groesse(const Inhalt& inhalt, int& w, int& h) {
  const int n = std::clamp(inhalt.groesse, 1, MaxGroesse);
  w = (bgi::FrameWidth() + FeldBreite(inhalt)) * n;
  h = (std::max(bgi::FrameHeight(), FeldBreite(inhalt) > 0 ? events::PanelH : 0) +
       StreifenHoehe(inhalt)) * n;
}

void Zusammensetzen(const Inhalt& inhalt, std::vector<uint8_t>& pixel, int& w, int& h) {
  const int n = std::clamp(inhalt.groesse, 1, MaxGroesse);
  const int fw = bgi::FrameWidth(), fh = bgi::FrameHeight();
  const uint8_t* fb = bgi::FrameBuffer();
  if (fb == nullptr || fw <= 0 || fh <= 0) {
    pixel.clear();
    w = h = 0;
    return;
  }
  const int feld = FeldBreite(inhalt);
  if (feld > 0) {
    MitFeld(inhalt, pixel, w, h);
    return;
  }
  Groesse(inhalt, w, h);
  pixel.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
  Vergroessert(fb, fw, fh, n, pixel.data());
  const int sh = StreifenHoehe(inhalt);
  if (sh == 0) return;
  std::vector<uint8_t> streifen(static_cast<size_t>(fw) * static_cast<size_t>(sh));
  events::DrawStripPixels(events::StripLinesFor(StreifenZeilen), Status(), streifen.data(), fw, sh,
                          fw);
  // The strip begins after fh * n enlarged rows: a 640 x 480 frame at n = 2 puts it at byte 480 *
  // 2 * 1280 = 1228800.
  Vergroessert(streifen.data(), fw, sh, n,
               pixel.data() + static_cast<size_t>(fh) * static_cast<size_t>(n) * static_cast<size_t>(w));
}

namespace {

// The frame (and strip) as without the panel, the panel to the right of the
// frame, each enlarged alike.
void MitFeld(const Inhalt& inhalt, std::vector<uint8_t>& pixel, int& w, int& h) {
  const int n = std::clamp(inhalt.groesse, 1, MaxGroesse);
  // With diagramm off the nested call takes the plain path; left on, the two functions would call
  // each other without end.
  Inhalt links = inhalt;
  links.diagramm = false;
  std::vector<uint8_t> bild;
  int lw = 0, lh = 0;
  Zusammensetzen(links, bild, lw, lh);
  std::vector<uint8_t> feld;
  events::GetPanel()->Draw(events::PanelW, events::PanelH, feld);
  // Vergroessert reads exactly PanelW * PanelH bytes, so the buffer gets that size whatever Draw
  // left in it.
  feld.resize(static_cast<size_t>(events::PanelW) * events::PanelH, 0);
  const int fw = events::PanelW * n, fh = events::PanelH * n;
  std::vector<uint8_t> gross(static_cast<size_t>(fw) * static_cast<size_t>(fh));
  Vergroessert(feld.data(), events::PanelW, events::PanelH, n, gross.data());
  Groesse(inhalt, w, h);
  // Zeroed first because the left part and the panel can differ in height; rows that one of them
  // does not reach keep index 0.
  pixel.assign(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
  for (int y = 0; y < h; ++y) {
    uint8_t* z = pixel.data() + static_cast<size_t>(y) * static_cast<size_t>(w);
    if (y < lh) std::memcpy(z, bild.data() + static_cast<size_t>(y) * lw, static_cast<size_t>(lw));
    if (y < fh)
      std::memcpy(z + lw, gross.data() + static_cast<size_t>(y) * fw, static_cast<size_t>(fw));
  }
}

}  // namespace

void Bild::Setze(const Inhalt& inhalt) {
  inhalt_ = inhalt;
  // One counter that differs is enough, so the next Neu composes again even when nothing was drawn
  // in between.
  frame_ = streifen_ = titel_ = ~uint64_t{0};
}

bool Bild::Neu() {
  const uint64_t f = bgi::FrameGeneration();
  const uint64_t s = inhalt_.streifen ? events::StripGeneration() : 0;
  // The strip also shows the step from the title, so a changed title makes the picture stale too.
  const uint64_t t = inhalt_.streifen ? events::TitleGeneration() : 0;
  events::Panel* p = inhalt_.diagramm && events::PanelShown() ? events::GetPanel() : nullptr;
  const uint64_t d = p != nullptr ? p->Generation() : 0;
  // An empty picture never counts as current: while there is no frame buffer, each call tries
  // again and returns false.
  if (f == frame_ && s == streifen_ && t == titel_ && d == feld_ && !pixel_.empty()) return false;
  feld_ = d;
  frame_ = f;
  streifen_ = s;
  titel_ = t;
  Zusammensetzen(inhalt_, pixel_, w_, h_);
  return !pixel_.empty();
}

}  // namespace bild
