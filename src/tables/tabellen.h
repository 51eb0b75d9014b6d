// Tabellen: identical tables of text in virtual coordinates, filled row by
// row; when every table is full the rows scroll back by one table.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Tabellen {

// The caller's lists. The module copies what it keeps, so the caller may free
// them right after each call.
struct Scr_pos {
  int16_t x_pos = 0;
  int16_t y_pos = 0;
};
struct Posrec {
  Scr_pos pos;
  Posrec* next = nullptr;
};
struct Strrec {
  std::string wrd;  // up to 255 characters are kept
  Strrec* next = nullptr;
};
struct Collen {
  int16_t clen = 0;  // width in characters
  Collen* next = nullptr;
};
using PtoPosl = Posrec*;
using PtoStrrec = Strrec*;
using PtoCollen = Collen*;
using PtoHeaders = Strrec*;

// Error codes of the set-up steps.
constexpr int16_t OK = 0;
constexpr int16_t ARG_WRONG = 1;
constexpr int16_t HEADLEN_WRONG = 2;
constexpr int16_t COLLEN_WRONG = 3;
constexpr int16_t CLENELEM_WRONG = 4;
constexpr int16_t POSLEN_WRONG = 5;
constexpr int16_t XYPOS_ERROR = 6;

// Fixed layout: text margins in virtual units.
constexpr int32_t mx = 10;
constexpr int32_t my = 15;

struct Tabelle {
  int32_t x = 0;
  int32_t y = 0;
  int16_t anzahl = 0;                           // rows held, 0 .. zeilen
  std::vector<std::vector<std::string>> rows;  // the copied cell texts
};

struct Zustand {
  bool error = false;
  int16_t errnum = OK;

  int16_t tabellen = 0;  // number of tables
  int16_t spalten = 0;   // number of columns
  int16_t zeilen = 0;    // rows per table
  std::vector<int32_t> breiten;       // column widths, virtual units
  std::vector<std::string> koepfe;    // header copies
  std::vector<Tabelle> liste;         // in the order of the positions
  int32_t W = 0;  // table width
  int32_t H = 0;  // table height
  int32_t L = 0;  // line height
};
extern Zustand zustand;

void InitialisiereTabellen(int16_t anzahl);
void SetzeZeilenUndSpalten(int16_t spalten, int16_t zeilen, PtoCollen breiten,
                           PtoHeaders koepfe);
void SetzePositionen(PtoPosl positionen);
void BoxAusgabe();
void ZeilenAusgabe(PtoStrrec zeile);
void ZerstoereTabellen();

}  // namespace Tabellen
