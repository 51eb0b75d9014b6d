// Code page 437 mapping and the parsers of the embedded font files.
#include "platform/fonts/fonts.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <cstddef>
#include <string>
#include <unordered_map>

namespace fonts::data {
// The arrays are declared without a bound, so sizeof cannot measure them here; the matching size
// constant has to be passed along with the pointer.
extern const unsigned char lat15_psf[];
extern const std::size_t lat15_psf_size;
extern const unsigned char hershey_Triplex[];
extern const std::size_t hershey_Triplex_size;
extern const unsigned char hershey_Small[];
extern const std::size_t hershey_Small_size;
extern const unsigned char hershey_SansSerif[];
extern const std::size_t hershey_SansSerif_size;
extern const unsigned char hershey_Gothic[];
extern const std::size_t hershey_Gothic_size;
}  // namespace fonts::data

namespace fonts {
namespace {

// Code page 437, index -> Unicode. Index 0 is shown as a blank.
constexpr char16_t kCp437[256] = {
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,  // 00
    0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,  // 10
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,
    0x0020, 0x0021, 0x0022, 0x0023, 0x0024, 0x0025, 0x0026, 0x0027,  // 20
    0x0028, 0x0029, 0x002A, 0x002B, 0x002C, 0x002D, 0x002E, 0x002F,
    0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037,  // 30
    0x0038, 0x0039, 0x003A, 0x003B, 0x003C, 0x003D, 0x003E, 0x003F,
    0x0040, 0x0041, 0x0042, 0x0043, 0x0044, 0x0045, 0x0046, 0x0047,  // 40
    0x0048, 0x0049, 0x004A, 0x004B, 0x004C, 0x004D, 0x004E, 0x004F,
    0x0050, 0x0051, 0x0052, 0x0053, 0x0054, 0x0055, 0x0056, 0x0057,  // 50
    0x0058, 0x0059, 0x005A, 0x005B, 0x005C, 0x005D, 0x005E, 0x005F,
    0x0060, 0x0061, 0x0062, 0x0063, 0x0064, 0x0065, 0x0066, 0x0067,  // 60
    0x0068, 0x0069, 0x006A, 0x006B, 0x006C, 0x006D, 0x006E, 0x006F,
    0x0070, 0x0071, 0x0072, 0x0073, 0x0074, 0x0075, 0x0076, 0x0077,  // 70
    0x0078, 0x0079, 0x007A, 0x007B, 0x007C, 0x007D, 0x007E, 0x2302,
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,  // 80
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,  // 90
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,  // A0
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,  // B0
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,  // C0
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,  // D0
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,  // E0
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,  // F0
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

struct Reverse {
  std::unordered_map<char32_t, uint8_t> map;
  Reverse() {
    // Index 0 is left out because the table gives it U+0020 too; with this descending order it
    // would be written last and turn a space into 0.
    for (int i = 255; i >= 1; --i) map[kCp437[i]] = static_cast<uint8_t>(i);
    map[0x0020] = 0x20;
    map[0x03B2] = 0xE1;  // beta is drawn like sharp s on the PC
    map[0x2126] = 0xEA;  // ohm sign
    map[0x2205] = 0xED;  // empty set
    // German typography the page lacks, in its nearest plain form
    map[0x2013] = '-';   // en dash
    map[0x2014] = '-';   // em dash
    map[0x201E] = '"';   // low double quote
    map[0x201C] = '"';
    map[0x201D] = '"';
    map[0x201A] = '\'';  // low single quote
    map[0x2018] = '\'';
    map[0x2019] = '\'';
  }
};

// ---- 8x8 console font ----

struct Bitmap {
  // Eight rows for every index, zeroed first, so a font rejected by the header checks leaves blank
  // glyphs instead of undefined ones.
  std::array<std::array<uint8_t, 8>, 256> glyphs{};
  // False where the glyph is a substitute, and for every index when the font data was rejected.
  std::array<bool, 256> own{};
  // Reorders the console font from its own glyph order to code page 437 order. The Unicode table
  // behind the bitmaps gives code point to glyph number, and kCp437 gives index to code point;
  // joining the two yields the glyph for each index.
  Bitmap() {
    const unsigned char* d = data::lat15_psf;
    const std::size_t n = data::lat15_psf_size;
    // PSF version 1: magic 36 04, mode, bytes per glyph.
    if (n < 4 || d[0] != 0x36 || d[1] != 0x04 || d[3] != 8) return;
    const int count = (d[2] & 0x01) ? 512 : 256;
    const bool hasTable = (d[2] & 0x06) != 0;
    // The bitmaps follow the 4 byte header at 8 bytes each: 256 glyphs end at byte 2052, 512 at
    // byte 4100. The length check against this offset is what keeps the glyph copies below inside
    // the data.
    const std::size_t tableAt = 4 + static_cast<std::size_t>(count) * 8;
    if (n < tableAt) return;
    std::unordered_map<char32_t, int> byUnicode;
    if (hasTable) {
      std::size_t p = tableAt;
      int glyph = 0;
      bool inSequence = false;  // FFFE starts combining sequences: skip them
      while (p + 1 < n && glyph < count) {
        // Table entries are 16 bits, low byte first: the bytes 3A 26 give U+263A.
        const char32_t u = static_cast<char32_t>(d[p] | (d[p + 1] << 8));
        p += 2;
        if (u == 0xFFFF) {
          // FFFF closes the list of one glyph, so the glyph number is simply the count of
          // terminators seen so far.
          ++glyph;
          inSequence = false;
        } else if (u == 0xFFFE) {
          inSequence = true;
        } else if (!inSequence) {
          // emplace keeps an existing entry, so when several glyphs claim a code point the first
          // one wins.
          byUnicode.emplace(u, glyph);
        }
      }
    } else {
      // Without a table the glyph number itself is taken as the code point.
      for (int i = 0; i < count; ++i) byUnicode.emplace(static_cast<char32_t>(i), i);
    }
    auto find = [&](char32_t u) {
      auto it = byUnicode.find(u);
      return it == byUnicode.end() ? -1 : it->second;
    };
    int question = find(U'?');
    // A font without a question mark falls back to glyph 0, which keeps the copy offset below from
    // going negative.
    if (question < 0) question = 0;
    for (int c = 0; c < 256; ++c) {
      int g = find(kCp437[c]);
      // The PC uses one shape for sharp s and beta, so a font that has just the beta still counts
      // as having its own glyph here.
      if (g < 0 && c == 0xE1) g = find(0x03B2);
      own[c] = g >= 0;
      if (g < 0) g = question;
      std::copy(d + 4 + g * 8, d + 4 + g * 8 + 8, glyphs[c].begin());
    }
  }
};

// ---- Hershey stroked fonts ----

void ParseJhf(const unsigned char* d, std::size_t n, StrokeFont& font) {
  std::string text(reinterpret_cast<const char*>(d), n);
  std::vector<std::string> lines;
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(pos, end - pos);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
    pos = end + 1;
  }
  int code = 32;
  for (std::size_t i = 0; i < lines.size() && code < 128; ++i) {
    std::string rec = lines[i];
    // Shorter records lack the margin pair at columns 8 and 9. A skipped record uses up no code,
    // so the next good one takes its place.
    if (rec.size() < 10) continue;
    int count = 0;
    try {
      // The count includes the margin pair: a count of 3 means margins plus two points, and a full
      // record of 8 + 2 * 3 = 14 characters.
      count = std::stoi(rec.substr(5, 3));
    } catch (...) {
      continue;
    }
    // Long glyphs may continue on the following lines.
    while (rec.size() < 8 + 2 * static_cast<std::size_t>(count) && i + 1 < lines.size())
      rec += lines[++i];
    // The increment belongs to accepted records; moving it above the checks would shift every
    // glyph after a skipped line.
    StrokeGlyph& g = font.glyphs[code++];
    g.present = true;
    g.left = static_cast<int8_t>(rec[8] - 'R');
    g.right = static_cast<int8_t>(rec[9] - 'R');
    // Pair 0 was the margins, so points start at 1. The second condition stops at the end of a
    // record that is shorter than its count promises.
    for (int k = 1; k < count && 9 + 2 * static_cast<std::size_t>(k) < rec.size(); ++k) {
      const char a = rec[8 + 2 * k], b = rec[9 + 2 * k];
      // A space followed by 'R' is the pen-up mark, not a point at x = -50, and is stored as the
      // kPenUp pair that Measure tests for.
      if (a == ' ' && b == 'R') {
        g.points.push_back(StrokeGlyph::kPenUp);
        g.points.push_back(StrokeGlyph::kPenUp);
      } else {
        g.points.push_back(static_cast<int8_t>(a - 'R'));
        g.points.push_back(static_cast<int8_t>(b - 'R'));
      }
    }
  }
  // The capital H has a flat top and foot, so its vertical extent sets the font's capital height
  // and baseline. Without a usable H the defaults of StrokeFont stay.
  const StrokeGlyph& h = font.glyphs[int{'H'}];
  if (h.present) {
    int top = 127, bottom = -127;
    // Y grows downwards, hence the smallest value is the top.
    for (std::size_t k = 0; k + 1 < h.points.size(); k += 2) {
      if (h.points[k] == StrokeGlyph::kPenUp) continue;
      top = std::min<int>(top, h.points[k + 1]);
      bottom = std::max<int>(bottom, h.points[k + 1]);
    }
    if (top < bottom) {
      font.capTop = top;
      font.baseline = bottom;
    }
  }
}

// Starts inverted, so the first point measured replaces all four limits.
struct Extent {
  int minX = 127, maxX = -127, minY = 127, maxY = -127;
};

// Bounding box of the stroke points; dots are not included.
Extent Measure(const StrokeGlyph& g) {
  Extent e;
  for (std::size_t k = 0; k + 1 < g.points.size(); k += 2) {
    if (g.points[k] == StrokeGlyph::kPenUp) continue;
    e.minX = std::min<int>(e.minX, g.points[k]);
    e.maxX = std::max<int>(e.maxX, g.points[k]);
    e.minY = std::min<int>(e.minY, g.points[k + 1]);
    e.maxY = std::max<int>(e.maxY, g.points[k + 1]);
  }
  // No point was seen, as for a space: the inverted start values would spoil the arithmetic in
  // Compose, so the box collapses to the origin.
  if (e.minX > e.maxX) e = Extent{0, 0, 0, 0};
  return e;
}

enum class Accent { Umlaut, Acute, Grave, Circumflex };

// Appends a polyline given as x, y pairs. The pen-up pair in front keeps it from being joined to
// the last point of the strokes already there.
void AddStroke(StrokeGlyph& g, std::initializer_list<int> xy) {
  if (!g.points.empty()) {
    g.points.push_back(StrokeGlyph::kPenUp);
    g.points.push_back(StrokeGlyph::kPenUp);
  }
  for (int v : xy) g.points.push_back(static_cast<int8_t>(v));
}

// Letters with diacritics: the base letter plus the mark above it.
void Compose(StrokeFont& font, uint8_t target, char base, Accent accent) {
  const StrokeGlyph& b = font.glyphs[static_cast<uint8_t>(base)];
  if (!b.present) return;
  // Works on a copy, so the base letter stays plain and can carry further accents.
  StrokeGlyph g = b;
  const Extent e = Measure(b);
  const int cx = (e.minX + e.maxX) / 2;
  // Capitals keep the mark close above; small letters clear their top.
  const bool capital = base >= 'A' && base <= 'Z';
  // Measured from the top of the letter, with y downwards. A small letter spanning x -5 to 5 with
  // its top at -5 gives cx 0 and y -9: an umlaut then has dots at -2 and 2, an acute runs from
  // (-1, -8) to (2, -12).
  const int y = e.minY - (capital ? 3 : 4);
  switch (accent) {
    case Accent::Umlaut: {
      // A quarter of the letter's width to either side, but at least 2 units so the dots of a
      // narrow letter stay apart.
      const int dx = std::max(2, (e.maxX - e.minX) / 4);
      g.dots = {static_cast<int8_t>(cx - dx), static_cast<int8_t>(y),
                static_cast<int8_t>(cx + dx), static_cast<int8_t>(y)};
      break;
    }
    case Accent::Acute:
      AddStroke(g, {cx - 1, y + 1, cx + 2, y - 3});
      break;
    case Accent::Grave:
      AddStroke(g, {cx + 1, y + 1, cx - 2, y - 3});
      break;
    case Accent::Circumflex:
      AddStroke(g, {cx - 3, y + 1, cx, y - 2, cx + 3, y + 1});
      break;
  }
  font.glyphs[target] = g;
}

// Sharp s, drawn in the units of the Hershey roman alphabets.
void AddSharpS(StrokeFont& font) {
  StrokeGlyph g;
  g.present = true;
  g.left = -9;
  g.right = 9;
  AddStroke(g, {-5, 9, -5, -6, -4, -10, -2, -12, 1, -12, 3, -11, 4, -9, 4, -7, 3, -5,
                0, -3, 3, -2, 5, 0, 6, 2, 6, 5, 5, 7, 3, 9, 0, 9, -1, 8});
  font.glyphs[0xE1] = g;
}

// Completes a parsed font. Accents come before the '?' filling: a filled slot is marked present,
// so a missing base letter would otherwise produce an accented question mark.
void Finish(StrokeFont& font) {
  struct Item {
    uint8_t target;
    char base;
    Accent accent;
  };
  static constexpr Item kItems[] = {
      {0x84, 'a', Accent::Umlaut},     {0x94, 'o', Accent::Umlaut},
      {0x81, 'u', Accent::Umlaut},     {0x8E, 'A', Accent::Umlaut},
      {0x99, 'O', Accent::Umlaut},     {0x9A, 'U', Accent::Umlaut},
      {0x89, 'e', Accent::Umlaut},     {0x8B, 'i', Accent::Umlaut},
      {0x98, 'y', Accent::Umlaut},     {0x82, 'e', Accent::Acute},
      {0x90, 'E', Accent::Acute},      {0xA0, 'a', Accent::Acute},
      {0xA1, 'i', Accent::Acute},      {0xA2, 'o', Accent::Acute},
      {0xA3, 'u', Accent::Acute},      {0x85, 'a', Accent::Grave},
      {0x8A, 'e', Accent::Grave},      {0x8D, 'i', Accent::Grave},
      {0x95, 'o', Accent::Grave},      {0x97, 'u', Accent::Grave},
      {0x83, 'a', Accent::Circumflex}, {0x88, 'e', Accent::Circumflex},
      {0x8C, 'i', Accent::Circumflex}, {0x93, 'o', Accent::Circumflex},
      {0x96, 'u', Accent::Circumflex},
  };
  for (const Item& it : kItems) Compose(font, it.target, it.base, it.accent);
  AddSharpS(font);
  // Blank for index 0 and a visible '?' for everything the font lacks.
  font.glyphs[0] = font.glyphs[int{' '}];
  // Starts at 1 so that index 0 keeps the copy of the space even if the font has none.
  for (int c = 1; c < 256; ++c)
    if (!font.glyphs[c].present) font.glyphs[c] = font.glyphs[int{'?'}];
}

// The four fonts in the order of the kernel's font numbers, shifted by one: Stroked(1) reads
// fonts[0].
struct StrokeFonts {
  StrokeFont fonts[4];
  StrokeFonts() {
    ParseJhf(data::hershey_Triplex, data::hershey_Triplex_size, fonts[0]);
    ParseJhf(data::hershey_Small, data::hershey_Small_size, fonts[1]);
    ParseJhf(data::hershey_SansSerif, data::hershey_SansSerif_size, fonts[2]);
    ParseJhf(data::hershey_Gothic, data::hershey_Gothic_size, fonts[3]);
    for (StrokeFont& f : fonts) Finish(f);
  }
};

// Built on the first call and kept until the program ends. The language makes this initialisation
// run once even when several threads arrive together.
const Bitmap& TheBitmap() {
  static const Bitmap b;
  return b;
}

}  // namespace

uint8_t Cp437FromUnicode(char32_t cp) {
  // Printable ASCII has the same number in both sets and skips the map. 0x7F is excluded because
  // the page shows U+2302 there; U+007F and the control characters end up as '?'.
  if (cp >= 0x20 && cp < 0x7F) return static_cast<uint8_t>(cp);
  static const Reverse r;
  auto it = r.map.find(cp);
  return it == r.map.end() ? static_cast<uint8_t>('?') : it->second;
}

// Index 0 yields U+0020, so a round trip through Cp437FromUnicode turns 0 into 0x20.
char32_t UnicodeFromCp437(uint8_t c) { return kCp437[c]; }

// The caller must ensure i < s.size(), since the first byte is read unchecked. The lead byte gives
// length and top bits, and each continuation byte adds six: E2 82 AC starts with 2, becomes 0x82,
// then 0x20AC.
char32_t NextCodePoint(std::string_view s, std::size_t& i, bool& ok) {
  const unsigned char b = static_cast<unsigned char>(s[i]);
  ok = true;
  if (b < 0x80) {
    ++i;
    return b;
  }
  int len = 0;
  char32_t cp = 0;
  if ((b & 0xE0) == 0xC0) {
    len = 2;
    cp = b & 0x1F;
  } else if ((b & 0xF0) == 0xE0) {
    len = 3;
    cp = b & 0x0F;
  } else if ((b & 0xF8) == 0xF0) {
    len = 4;
    cp = b & 0x07;
  }
  // A length of 0 means the byte cannot start a character, such as a stray continuation byte. The
  // bounds test must come before the loop reads ahead.
  ok = len > 0 && i + static_cast<std::size_t>(len) <= s.size();
  for (int k = 1; ok && k < len; ++k) {
    const unsigned char c = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
    if ((c & 0xC0) != 0x80) ok = false;
    cp = (cp << 6) | (c & 0x3F);
  }
  if (!ok) {
    // Moving one byte, not the announced length, lets decoding resume at a valid character that
    // interrupts a cut sequence.
    ++i;
    return 0;
  }
  i += static_cast<std::size_t>(len);
  return cp;
}

std::string ToCp437(std::string_view s) {
  std::string out;
  // Each step consumes at least one byte and emits exactly one, so the input size is enough.
  out.reserve(s.size());
  std::size_t i = 0;
  while (i < s.size()) {
    bool ok = true;
    char32_t cp = NextCodePoint(s, i, ok);
    out.push_back(ok ? static_cast<char>(Cp437FromUnicode(cp)) : '?');
  }
  return out;
}

namespace {
bool Continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }
}  // namespace

// For well-formed text this equals the length of ToCp437's result. Malformed text can differ,
// because there each stray byte becomes a '?' of its own.
std::size_t CharCount(std::string_view s) {
  std::size_t n = 0;
  for (char c : s)
    if (!Continuation(c)) ++n;
  return n;
}

std::size_t CharOffset(std::string_view s, std::size_t n) {
  std::size_t seen = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (Continuation(s[i])) continue;
    // In "aäb" the characters start at bytes 0, 1 and 3, so n = 2 returns 3.
    if (seen == n) return i;
    ++seen;
  }
  return s.size();
}

uint8_t KeyCode(char32_t cp) {
  if (cp < 0x20 || cp == 0x7F) return 0;
  if (cp < 0x7F) return static_cast<uint8_t>(cp);
  // a dash or quote shown in plain form must not type "-" (a pace key)
  uint8_t c = Cp437FromUnicode(cp);
  // Real ASCII has already returned, so a result from 0x20 to 0x7F is a replacement, the '?' for
  // unknown characters, or the house sign at 0x7F; they give 0. An en dash maps to '-' and yields
  // 0, while U+00E4 yields 0x84.
  return c < 0x80 && c >= 0x20 ? 0 : c;
}

// The pointer leads into the shared table, so callers neither free it nor need to copy it.
const uint8_t* BitmapGlyph(uint8_t c) { return TheBitmap().glyphs[c].data(); }
bool HasBitmapGlyph(uint8_t c) { return TheBitmap().own[c]; }

// The first call parses all four fonts, whichever one is asked for; later calls just pick a
// reference.
const StrokeFont& Stroked(int font) {
  static const StrokeFonts f;
  return f.fonts[(font >= 1 && font <= 4) ? font - 1 : 0];
}

}  // namespace fonts
