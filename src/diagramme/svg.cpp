// The figure as SVG: self-contained (no external references, fonts named
// with generic fallbacks), scaled by its viewBox, every element a group with
// its step and kind, so that it can be checked and restyled. The same figure
// and cursor give the same bytes.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>

#include "diagramme/bauen.h"
#include "platform/bgi/graph.h"

namespace Diagramme {

namespace {

// Turns drawing calls into SVG text in two stages. SvgZeichner appends elements to body and notes
// the colours and hatches they use; Dokument then writes the header, a pair of style rules per
// noted colour, the hatch patterns, and body last. Shapes carry classes instead of colours: v plus
// an index fills, s plus an index strokes. Svg and SvgVon each use a fresh SvgZeichner, and
// SchreibeSvg puts the result of Svg into a file.
const char* FormName(Form f) {
  switch (f) {
    case Form::Feld:
      return "feld";
    case Form::Strecke:
      return "strecke";
    case Form::Marke:
      return "marke";
    case Form::Kurve:
      return "kurve";
    case Form::Text:
      return "text";
  }
  return "";
}

// Appends to out. Apostrophes pass unchanged, so attribute values must stand in double quotes.
// Line breaks are dropped. The cast to unsigned keeps UTF-8 bytes from 0x80 up, which a signed
// char would turn negative and lose.
void Escape(std::string& out, const std::string& text) {
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        // Control characters have no place in XML 1.0.
        if (static_cast<unsigned char>(c) >= 0x20 || c == '\t') out += c;
    }
  }
}

// Only the low four bits choose the colour, so index 17 gets that of 1. Seven characters and the
// closing zero just fill t.
std::string Hex(uint8_t farbe) {
  const bgi::Rgb c = bgi::PaletteColor(farbe & 15);
  char t[8];
  std::snprintf(t, sizeof t, "#%02x%02x%02x", c.r, c.g, c.b);
  return t;
}

class SvgZeichner : public Zeichner {
 public:
  std::string body;
  // A method that writes a class must enter its colour here, or Dokument makes no rule for it. The
  // sets are sorted, so the order of the rules does not depend on the order of drawing.
  std::set<uint8_t> farben, schraffuren;
  int breite = 0, hoehe = 0;

  void Beginn(int b, int h, uint8_t hintergrund) override {
    breite = b;
    hoehe = h;
    farben.insert(hintergrund);
    body += "<rect class=\"v" + std::to_string(hintergrund) + "\" x=\"0\" y=\"0\" width=\"" +
            std::to_string(b) + "\" height=\"" + std::to_string(h) + "\"/>\n";
  }

  // nullptr closes the open group, an element opens one. offen_ knows a single level, so close one
  // group before opening the next.
  void Gruppe(const Element* e, uint64_t bis, uint32_t anzahl) override {
    if (e == nullptr) {
      if (offen_) body += "</g>\n";
      offen_ = false;
      return;
    }
    body += "<g data-art=\"";
    Escape(body, e->art);
    body += "\" data-form=\"";
    body += std::strcmp(e->art, "cursor") == 0 ? "cursor" : FormName(e->form);
    body += "\" data-schritt=\"" + std::to_string(e->schritt) + "\"";
    // Step 5 with bis 5 and anzahl 1 gets data-schritt alone; with bis 9 and anzahl 3 it gets all
    // three attributes.
    if (bis != e->schritt) body += " data-bis=\"" + std::to_string(bis) + "\"";
    if (anzahl > 1) body += " data-anzahl=\"" + std::to_string(anzahl) + "\"";
    if (e->offen) body += " data-offen=\"1\"";
    if (e->von >= 0) body += " data-von=\"" + std::to_string(e->von) + "\"";
    if (e->nach >= 0) body += " data-nach=\"" + std::to_string(e->nach) + "\"";
    if (e->wert >= 0 || e->form == Form::Feld)
      body += " data-wert=\"" + std::to_string(e->wert) + "\"";
    // Fading is done here for the whole group; the drawing methods below ignore Blass.
    if (e->stil & Blass) body += " opacity=\"0.55\"";
    body += ">";
    offen_ = true;
  }

  void Rechteck(int x1, int y1, int x2, int y2, uint8_t farbe, uint8_t stil) override {
    farben.insert(farbe);
    // Both corners belong to the rectangle: x from 10 to 19 is 10 wide. Unlike Raster::Rechteck,
    // this needs x1 <= x2 and y1 <= y2.
    const int w = x2 - x1 + 1, h = y2 - y1 + 1;
    std::string fill = "none";
    if (stil & Voll) {
      fill = "";
    } else if (stil & Schraffiert) {
      schraffuren.insert(farbe);
      fill = "url(#h" + std::to_string(farbe) + ")";
    }
    body += "<rect x=\"" + std::to_string(x1) + "\" y=\"" + std::to_string(y1) + "\" width=\"" +
            std::to_string(w) + "\" height=\"" + std::to_string(h) + "\"";
    // The s rules set no fill, so the fill attribute holds; a fill in a style rule would override
    // it.
    if (fill.empty())
      body += " class=\"v" + std::to_string(farbe) + "\"";
    else
      body += " class=\"s" + std::to_string(farbe) + "\" fill=\"" + fill + "\" stroke-width=\"1\"";
    body += "/>";
  }

  void Linie(int x1, int y1, int x2, int y2, uint8_t farbe, uint8_t stil) override {
    farben.insert(farbe);
    body += "<line x1=\"" + std::to_string(x1) + "\" y1=\"" + std::to_string(y1) + "\" x2=\"" +
            std::to_string(x2) + "\" y2=\"" + std::to_string(y2) + "\" class=\"s" +
            std::to_string(farbe) + "\"";
    if (stil & Dick) body += " stroke-width=\"3\"";
    if (stil & Gestrichelt) body += " stroke-dasharray=\"4 3\"";
    body += "/>";
    if (stil & Pfeil) Linienzug(Pfeilspitze(x1, y1, x2, y2), farbe, true);
  }

  void Linienzug(const std::vector<Pixel>& p, uint8_t farbe, bool gefuellt) override {
    if (p.empty()) return;
    farben.insert(farbe);
    body += gefuellt ? "<polygon" : "<polyline";
    body += " points=\"";
    for (size_t i = 0; i < p.size(); ++i) {
      if (i > 0) body += ' ';
      body += std::to_string(p[i].x) + "," + std::to_string(p[i].y);
    }
    body += "\" class=\"";
    body += gefuellt ? "v" + std::to_string(farbe) : "s" + std::to_string(farbe);
    body += gefuellt ? "\"/>" : "\" fill=\"none\"/>";
  }

  void Schrift(int x, int y, const std::string& utf8, uint8_t farbe, Ausrichtung a,
               int groesse) override {
    if (utf8.empty()) return;
    farben.insert(farbe);
    const char* anker = a == Ausrichtung::Links   ? "start"
                        : a == Ausrichtung::Mitte ? "middle"
                                                  : "end";
    // The baseline of the 8 x 8 cell font's letters lies in its seventh row.
    body += "<text x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y + 7 * groesse) +
            "\" class=\"v" + std::to_string(farbe) + (groesse > 1 ? " g2" : "") + "\"";
    if (a != Ausrichtung::Links) body += std::string(" text-anchor=\"") + anker + "\"";
    body += ">";
    Escape(body, utf8);
    body += "</text>";
  }

  // Must run before Dokument if a group may still be open: body is copied as it stands, and a
  // missing end tag would make the XML ill-formed.
  void Ende() override {
    if (offen_) body += "</g>\n";
    offen_ = false;
  }

 private:
  bool offen_ = false;
};

// The document around what z drew.
std::string Dokument(const SvgZeichner& z, const std::string& titel,
                     const std::string& beschreibung, const std::string& attribute) {
  // attribute goes in unescaped right after the viewBox, so it must begin with a space and hold
  // finished markup.
  std::string s;
  s.reserve(z.body.size() + 2048);
  s += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  s += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(z.breite) +
       "\" height=\"" + std::to_string(z.hoehe) + "\" viewBox=\"0 0 " + std::to_string(z.breite) +
       " " + std::to_string(z.hoehe) + "\"" + attribute + ">\n<title>";
  Escape(s, titel.empty() ? std::string("netzlabor") : titel);
  s += "</title>\n<desc>";
  Escape(s, beschreibung);
  s += "</desc>\n<style>\n";
  // A monospace letter is about 0.6 em wide, so 13.33px gives about 8 pixels and 26.67px about 16,
  // close to Raster's cells. white-space:pre keeps runs of blanks.
  s += "text{font-family:\"DejaVu Sans Mono\",\"Liberation Mono\",\"Courier New\",monospace;"
       "font-size:13.33px;white-space:pre}\n.g2{font-size:26.67px}\n";
  for (uint8_t c : z.farben) {
    const std::string h = Hex(c), n = std::to_string(c);
    s += ".v" + n + "{fill:" + h + "}\n.s" + n + "{stroke:" + h + "}\n";
  }
  s += "</style>\n";
  if (!z.schraffuren.empty()) {
    s += "<defs>\n";
    for (uint8_t c : z.schraffuren)
      s += "<pattern id=\"h" + std::to_string(c) +
           "\" width=\"4\" height=\"4\" patternUnits=\"userSpaceOnUse\"><path d=\"M0,4 L4,0\" "
           "class=\"s" +
           std::to_string(c) + "\"/></pattern>\n";
    s += "</defs>\n";
  }
  s += z.body;
  s += "</svg>\n";
  return s;
}

}  // namespace

std::string Svg(const Figur& f, const Ansicht& a) {
  const Plan p = Auslegen(f, a);
  SvgZeichner z;
  Zeichnen(f, p, z);
  return Dokument(z, f.titel,
                  f.einstellungen.empty() ? f.legende : f.einstellungen + " | " + f.legende,
                  " data-item=\"" + std::to_string(f.item) + "\" data-cursor=\"" +
                      std::to_string(f.cursor) + "\"");
}

// zeichnen must call Beginn, which sets the document's size, and close its last group with
// Gruppe(nullptr) or Ende.
std::string SvgVon(const std::function<void(Zeichner&)>& zeichnen, const std::string& titel,
                   const std::string& beschreibung, const std::string& attribute) {
  SvgZeichner z;
  zeichnen(z);
  return Dokument(z, titel, beschreibung, attribute);
}

bool SchreibeSvg(const Figur& f, const std::string& path, std::string& error) {
  namespace fs = std::filesystem;
  const std::string text = Svg(f);
  // Written beside path and renamed at the end, so a failed write leaves an older diagram in
  // place.
  const std::string temp = path + ".tmp";
  {
    // Cleared so that an error from earlier is not given as the reason.
    errno = 0;
    std::ofstream aus(temp, std::ios::binary | std::ios::trunc);
    if (aus) aus.write(text.data(), static_cast<std::streamsize>(text.size()));
    // Flushed here because a failure while the destructor writes the rest would go unnoticed.
    if (aus) aus.flush();
    if (!aus) {
      // Saved before fs::remove can change errno.
      const int grund = errno;
      std::error_code ec;
      fs::remove(temp, ec);
      error = Sprache::Trf("Das Diagramm %1 lässt sich nicht schreiben: %2",
                           {path.substr(0, 40), grund != 0 ? std::strerror(grund) : "?"});
      return false;
    }
  }
  std::error_code ec;
  fs::rename(temp, path, ec);
  if (ec) {
    // The message is taken from ec before the remove below overwrites it.
    error = Sprache::Trf("Das Diagramm %1 lässt sich nicht schreiben: %2",
                         {path.substr(0, 40), ec.message()});
    fs::remove(temp, ec);
    return false;
  }
  return true;
}

}  // namespace Diagramme
