// The series as CSV in long form: one row per run and quantity, for a
// spreadsheet's pivot table or any statistics program.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "messreihe/messreihe.h"
#include "platform/files/files.h"
#include "platform/text/text.h"
#include "sprache/sprache.h"

namespace Messreihe {

namespace {

// RFC 4180: a field with a separator, a quote or a line end is quoted, its
// quotes doubled; so is one with blanks at its ends, which readers drop.
std::string Feld(const std::string& s) {
  const bool quoten = s.find_first_of(",\"\r\n") != std::string::npos ||
                      (!s.empty() && (s.front() == ' ' || s.back() == ' '));
  if (!quoten) return s;
  std::string t = "\"";
  for (char c : s) {
    // The opening quote already stands in t, so a"b comes out as "a""b".
    if (c == '"') t += '"';
    t += c;
  }
  return t + "\"";
}

// Up to ten significant digits, the decimal point a point: what every
// spreadsheet reads with the language "English" for the import.
std::string Zahl(double v) {
  // A missing value becomes an empty field, which LiesCsv turns back into NAN; snprintf would
  // write "nan".
  if (std::isnan(v)) return "";
  char t[40];
  std::snprintf(t, sizeof t, "%.10g", v);
  return t;
}

}  // namespace

// Writes the heading and one row per run and quantity, whether the run came back or not: 3 runs of
// 2 quantities make 6 rows. LiesCsv relies on the order of the six columns.
std::string Csv(const Reihe& r) {
  const Auftrag& a = r.auftrag;
  const auto groessen = Groessen(a.item);
  const std::vector<std::string> werte = Werte(a);
  const std::string einstellung =
      a.variiere == 0 ? std::string() : Sprache::Tr("Auswahl", Einstellungsname(a).c_str());
  std::string t;
  t += Feld(Sprache::Tr("Lauf")) + "," + Feld(Sprache::Tr("Einstellung")) + "," +
       Feld(Sprache::Tr("Wert")) + "," + Feld(Sprache::Tr("Seed")) + "," +
       Feld(Sprache::Tr("Größe")) + "," + Feld(Sprache::Tr("Messwert")) + "\r\n";
  for (size_t i = 0; i < r.laeufe.size(); ++i) {
    const Lauf& l = r.laeufe[i];
    // Null for a run that failed or has no result; its rows are still written, with the measured
    // value empty.
    const Ergebnis* e = i < r.ergebnisse.size() && r.ergebnisse[i].ok ? &r.ergebnisse[i] : nullptr;
    const std::string kopf = std::to_string(l.nr) + "," + Feld(einstellung) + "," +
                             Feld(l.wert < werte.size() ? werte[l.wert] : "") + "," +
                             std::to_string(l.samen) + ",";
    for (size_t g = 0; g < groessen.size(); ++g) {
      const double v = e != nullptr && g < e->werte.size() ? e->werte[g] : NAN;
      // LiesCsv finds the quantity by this exact text, name and unit in the current language, so
      // both places must build it alike.
      t += kopf +
           Feld(Sprache::Tr(groessen[g].name) + " (" + Sprache::Tr(groessen[g].einheit) + ")") +
           "," + Zahl(v) + "\r\n";
    }
  }
  return t;
}

namespace {

// The fields of every row of an RFC 4180 text.
std::vector<std::vector<std::string>> Zeilen(const std::string& t) {
  std::vector<std::vector<std::string>> zeilen;
  std::vector<std::string> zeile;
  std::string feld;
  bool zitat = false;
  for (size_t i = 0; i < t.size(); ++i) {
    const char c = t[i];
    // Between quotes, commas and line ends belong to the field; a doubled quote stands for one, a
    // single quote ends the quoted part.
    if (zitat) {
      if (c != '"')
        feld += c;
      else if (i + 1 < t.size() && t[i + 1] == '"')
        feld += t[++i];
      else
        zitat = false;
    } else if (c == '"') {
      zitat = true;
    } else if (c == ',') {
      zeile.push_back(std::move(feld));
      feld.clear();
    } else if (c == '\n' || c == '\r') {
      // CR LF is one line end, not two with an empty row between them.
      if (c == '\r' && i + 1 < t.size() && t[i + 1] == '\n') ++i;
      zeile.push_back(std::move(feld));
      feld.clear();
      zeilen.push_back(std::move(zeile));
      zeile.clear();
    } else {
      feld += c;
    }
  }
  // A last line without a line end still counts; after a final line end both are empty and no row
  // is added.
  if (!feld.empty() || !zeile.empty()) {
    zeile.push_back(std::move(feld));
    zeilen.push_back(std::move(zeile));
  }
  return zeilen;
}

}  // namespace

// Fills r from a text of Csv; the caller must have set r.auftrag. The runs come from Laeufe, not
// from the file: only run number, quantity and measured value are read. On false, r may be partly
// filled.
bool LiesCsv(const std::string& text, Reihe& r) {
  const Auftrag& a = r.auftrag;
  const auto groessen = Groessen(a.item);
  r.laeufe = Laeufe(a);
  r.ergebnisse.assign(r.laeufe.size(), Ergebnis{});
  std::vector<std::string> namen;
  for (const Groesse& g : groessen)
    namen.push_back(Sprache::Tr(g.name) + " (" + Sprache::Tr(g.einheit) + ")");
  const auto zeilen = Zeilen(text);
  if (zeilen.empty()) return false;
  // Row 0 is the heading and is skipped unchecked. A blank line gives a row of one field and fails
  // the count below.
  for (size_t i = 1; i < zeilen.size(); ++i) {
    const auto& z = zeilen[i];
    if (z.size() != 6) return false;
    char* ende = nullptr;
    const long nr = std::strtol(z[0].c_str(), &ende, 10);
    // "3x" leaves ende before the x, and an empty field reads as 0; both are refused. The upper
    // bound keeps the index nr - 1 inside ergebnisse.
    if (*ende != '\0' || nr < 1 || static_cast<size_t>(nr) > r.laeufe.size()) return false;
    const auto g = std::find(namen.begin(), namen.end(), z[4]);
    if (g == namen.end()) return false;
    Ergebnis& e = r.ergebnisse[static_cast<size_t>(nr - 1)];
    e.ok = true;
    // Only the run's first row grows the list; later rows keep the values already entered.
    e.werte.resize(groessen.size(), NAN);
    // strtod alone would read an empty field as 0, a measurement that was never made.
    e.werte[static_cast<size_t>(g - namen.begin())] =
        z[5].empty() ? NAN : std::strtod(z[5].c_str(), nullptr);
  }
  return true;
}

// Settings that are 0 or empty are left out: item 7, setting 2 and 20 runs give "netzlabor
// --messreihe 7 --variiere 2 --laeufe 20".
std::string Befehlszeile(const Auftrag& a) {
  std::string t = "netzlabor --messreihe " + std::to_string(a.item);
  if (a.variiere != 0) t += " --variiere " + std::to_string(a.variiere);
  t += " --laeufe " + std::to_string(a.laeufe);
  if (a.schritte != 0) t += " --schritte " + std::to_string(a.schritte);
  if (!a.auswahl.empty()) t += " --auswahl " + a.auswahl;
  return t;
}

bool Schreiben(const std::string& path, const std::string& text, std::string& error) {
  // Whole or not at all, as every file the program writes.
  std::string dir, name;
  files::SplitPath(path, dir, name);
  files::AtomicFile datei;
  // Each step runs only if the one before succeeded, so e holds the first failure.
  files::Error e = datei.Open(dir, name);
  if (e == files::Error::None) e = datei.Write(text.data(), text.size());
  if (e == files::Error::None) e = datei.Commit();
  if (e == files::Error::None) return true;
  // Fetched before Abort, so that the clean-up cannot replace the reason; 0 is shown as "?".
  const int grund = datei.SystemError();
  datei.Abort();
  error = Sprache::Trf("%1 lässt sich nicht schreiben: %2",
                       {text::Quote(path), grund != 0 ? text::Reason(grund) : "?"});
  return false;
}

}  // namespace Messreihe
