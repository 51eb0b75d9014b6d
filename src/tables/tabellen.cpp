/*
 * Lays out a group of equally sized text tables and fills them row by row, scrolling when all are
 * full. The set-up runs in a fixed order: InitialisiereTabellen sets the table count,
 * SetzeZeilenUndSpalten derives the common width, height and line height, and SetzePositionen
 * needs all of these to place the tables. After that BoxAusgabe draws the frames and ZeilenAusgabe
 * adds rows. Everything passes through the one shared state, and text is erased by drawing it
 * again in black.
 */
#include "tables/tabellen.h"

#include "graphics/grafik.h"
#include "platform/fonts/fonts.h"

namespace Tabellen {

Zustand zustand;

namespace {

constexpr size_t MaxText = 255;

// Keeps at most 255 characters, counting UTF-8 sequences as one.
std::string Kopie(const std::string& text) {
  // substr counts bytes, so the limit in characters is first turned into a byte offset; a cut then
  // never splits a UTF-8 sequence.
  return text.substr(0, fonts::CharOffset(text, MaxText));
}

// Draws the frame, the line under the header and the column lines, with c running along the left
// edge of the current column. The same call in black removes what it drew in white.
void Rahmen(const Tabelle& t, Grafik::Farbtyp farbe) {
  Zustand& z = zustand;
  Grafik::Rechteck(t.x, t.y, t.x + z.W, t.y + z.H, farbe, Grafik::leer, false);
  Grafik::Linie(t.x, t.y + my + z.L, t.x + z.W, t.y + my + z.L, farbe);
  int32_t c = 0;
  for (size_t j = 0; j < z.breiten.size(); ++j) {
    if (j < z.koepfe.size())
      Grafik::Textaus(t.x + c + mx, t.y + my, Grafik::default_, Grafik::klein, farbe, z.koepfe[j]);
    c += z.breiten[j];
    Grafik::Linie(t.x + c, t.y, t.x + c, t.y + z.H, farbe);
  }
}

// Row i (1-based) of table t, visible or erasing; past the last row the last
// one is taken.
void ZeichneZeile(const Tabelle& t, int i, bool sichtbar) {
  if (t.rows.empty()) return;
  Zustand& z = zustand;
  // For i = 0 the cast would wrap to a huge index, which the clamp on the next line turns into the
  // last row.
  size_t index = static_cast<size_t>(i - 1);
  if (index >= t.rows.size()) index = t.rows.size() - 1;
  const std::vector<std::string>& zellen = t.rows[index];
  Grafik::Farbtyp farbe = sichtbar ? Grafik::weiss : Grafik::schwarz;
  int32_t c = 0;
  for (size_t j = 0; j < z.breiten.size() && j < zellen.size(); ++j) {
    // The header takes the first line, so row 1 starts one line height below it. The extra margin
    // keeps the row clear of the line under the header.
    Grafik::Textaus(t.x + c + mx, t.y + 2 * my + i * z.L, Grafik::default_, Grafik::klein, farbe,
                    zellen[j]);
    c += z.breiten[j];
  }
}

void ZeichneZeilen(const Tabelle& t, bool sichtbar) {
  for (int i = 1; i <= zustand.zeilen; ++i) ZeichneZeile(t, i, sichtbar);
}

bool Ueberlappt(int32_t a, int32_t b, int32_t laenge) {
  // Edges that merely touch do not overlap: with a = 20, b = 270 and laenge = 250 the first span
  // ends at 270, which is not greater than b.
  return (a < b && a + laenge > b) || (a >= b && b + laenge > a);
}

}  // namespace

void InitialisiereTabellen(int16_t anzahl) {
  Zustand& z = zustand;
  // A wrong count leaves the earlier tables and lists as they were and just sets the error.
  if (anzahl < 1) {
    z.error = true;
    z.errnum = ARG_WRONG;
    return;
  }
  z.error = false;
  z.errnum = OK;
  z.tabellen = anzahl;
  z.breiten.clear();
  z.koepfe.clear();
  z.liste.clear();
}

void SetzeZeilenUndSpalten(int16_t spalten, int16_t zeilen, PtoCollen breiten,
                           PtoHeaders koepfe) {
  Zustand& z = zustand;
  bool ok = spalten >= 1 && zeilen >= 1;
  if (ok) {
    int32_t n = 0;
    for (Strrec* k = koepfe; k; k = k->next) ++n;
    if (n != spalten) {
      z.errnum = HEADLEN_WRONG;
      ok = false;
    }
  }
  if (ok) {
    int32_t n = 0;
    for (Collen* c = breiten; c; c = c->next) {
      // The width check runs while counting, so a width of zero or less is reported as
      // CLENELEM_WRONG even if the number of widths is wrong too.
      if (c->clen <= 0) {
        z.error = true;
        z.errnum = CLENELEM_WRONG;
        ok = false;
        break;
      }
      ++n;
    }
    if (ok && n != spalten) {
      z.errnum = COLLEN_WRONG;
      ok = false;
    }
  }
  if (!ok) {
    // A more specific code that is already set is kept; ARG_WRONG fills in only when there is
    // none.
    if (z.errnum == OK) z.errnum = ARG_WRONG;
    z.error = true;
    return;
  }
  // Both lists are now known to hold exactly spalten entries. The layout is first touched here, so
  // a refused call keeps the previous one.
  z.spalten = spalten;
  z.zeilen = zeilen;
  z.breiten.clear();
  z.W = 0;
  for (Collen* c = breiten; c; c = c->next) {
    int32_t b = 2 * mx + Grafik::TextBreite(c->clen, Grafik::default_, 0);
    z.breiten.push_back(b);
    z.W += b;
  }
  z.koepfe.clear();
  for (Strrec* k = koepfe; k; k = k->next) z.koepfe.push_back(Kopie(k->wrd));
  int32_t h = Grafik::TextGroesse("B0", Grafik::default_, 0);
  z.L = my + h;
  // One line for the header plus the rows, with a margin above and below the header: 6 rows give
  // 30 + 7 * L.
  z.H = 2 * my + (zeilen + 1) * z.L;
}

void SetzePositionen(PtoPosl positionen) {
  Zustand& z = zustand;
  int32_t n = 0;
  for (Posrec* p = positionen; p; p = p->next) ++n;
  if (n != z.tabellen) {
    z.errnum = POSLEN_WRONG;
    z.error = true;
    return;
  }
  z.liste.clear();
  for (Posrec* p = positionen; p; p = p->next) {
    Tabelle t;
    t.x = p->pos.x_pos;
    t.y = p->pos.y_pos;
    z.liste.push_back(std::move(t));
  }
  // Every pair A before B; after a failing pair the pairs with the same A are
  // still looked at, then the test stops.
  for (size_t a = 0; a < z.liste.size(); ++a) {
    bool fehler = false;
    const Tabelle& A = z.liste[a];
    for (size_t b = a + 1; b < z.liste.size(); ++b) {
      const Tabelle& B = z.liste[b];
      // A right or lower edge at exactly 1000 still fits.
      if (A.x + z.W > 1000 || B.x + z.W > 1000 || A.y + z.H > 1000 || B.y + z.H > 1000)
        fehler = true;
      if (Ueberlappt(A.x, B.x, z.W) && Ueberlappt(A.y, B.y, z.H)) fehler = true;
    }
    if (fehler) {
      z.error = true;
      break;
    }
  }
  if (z.error) z.errnum = XYPOS_ERROR;
}

void BoxAusgabe() {
  for (const Tabelle& t : zustand.liste) Rahmen(t, Grafik::weiss);
}

void ZeilenAusgabe(PtoStrrec zeile) {
  Zustand& z = zustand;
  if (z.liste.empty()) return;
  size_t gefunden = z.liste.size();
  for (size_t k = 0; k < z.liste.size(); ++k) {
    // Tables fill in list order, so the first one with room takes the row.
    if (z.liste[k].anzahl < z.zeilen) {
      gefunden = k;
      break;
    }
  }
  if (gefunden == z.liste.size()) {
    // All full: the first table's rows go, every other table's move back one.
    ZeichneZeilen(z.liste[0], false);
    z.liste[0].rows.clear();
    for (size_t k = 0; k + 1 < z.liste.size(); ++k) {
      Tabelle& jetzt = z.liste[k];
      Tabelle& naechste = z.liste[k + 1];
      // The rows must be erased at their old place before the move, because erasing needs their
      // texts.
      ZeichneZeilen(naechste, false);
      jetzt.rows = std::move(naechste.rows);
      naechste.rows.clear();
      ZeichneZeilen(jetzt, true);
    }
    // The other tables took over full sets of rows, so their counts stay at zeilen and only the
    // last one starts again at 0. With a single table the loop above does nothing and that table
    // is reused.
    gefunden = z.liste.size() - 1;
    z.liste[gefunden].rows.clear();
    z.liste[gefunden].anzahl = 0;
  }
  Tabelle& t = z.liste[gefunden];
  std::vector<std::string> zellen;
  for (Strrec* s = zeile; s; s = s->next) zellen.push_back(Kopie(s->wrd));
  t.rows.push_back(std::move(zellen));
  // Counted before drawing, because ZeichneZeile numbers rows from 1.
  ++t.anzahl;
  ZeichneZeile(t, t.anzahl, true);
}

void ZerstoereTabellen() {
  Zustand& z = zustand;
  // The frames go first, since Rahmen still needs the widths and headers cleared below.
  for (const Tabelle& t : z.liste) Rahmen(t, Grafik::schwarz);
  z.liste.clear();
  z.koepfe.clear();
  z.breiten.clear();
  z.tabellen = 0;
  z.spalten = 0;
  z.zeilen = 0;
}

}  // namespace Tabellen
