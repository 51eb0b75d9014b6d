// The graphics kernel: adapters and modes, palette, view port, pixels and
// clearing. Lines, fills, arcs and text live in their own files.
#include "platform/bgi/graph.h"

#include <algorithm>
#include <cstring>

#include "platform/bgi/kernel.h"

namespace bgi {

// Holds the kernel's one shared state and everything that opens, clears, reads or restores the
// frame. InitGraph turns a driver and mode into a size and colour count, sizes the frame and
// resets the drawing settings; the setters then store values that later drawing reads. Drawing
// writes palette indices and reports the rows through Changed, which a backend picks up with
// FrameGeneration, TakeDirtyRows and UpdateShownRows. RGB enters only in PaletteColor, so
// switching colours never touches the frame. Snapshots copy the state and put it back as one
// change of the whole frame.
Zustand zustand;

namespace {

// The colour count is 2, 4 or 16; MapColor and PaletteColor choose their rule by it.
struct ModeInfo {
  int width, height, colors;
};

// Resolution and colour count of a driver/mode pair; false if the pair does
// not exist.
bool LookUpMode(int16_t driver, int16_t mode, ModeInfo& m) {
  switch (driver) {
    case VGA:
      if (mode == VGALo) m = {640, 200, 16};
      else if (mode == VGAMed) m = {640, 350, 16};
      else if (mode == VGAHi) m = {640, 480, 16};
      else return false;
      return true;
    case EGA:
    // EGA64 shares the EGA branch because its two mode numbers, 0 and 1, equal EGALo and EGAHi.
    case EGA64:
      if (mode == EGALo) m = {640, 200, 16};
      else if (mode == EGAHi) m = {640, 350, 16};
      else return false;
      return true;
    case EGAMono:
      if (mode != 3) return false;
      m = {640, 350, 2};
      return true;
    case CGA:
      if (mode >= CGAC0 && mode <= CGAC3) m = {320, 200, 4};
      else if (mode == CGAHi) m = {640, 200, 2};
      else return false;
      return true;
    case MCGA:
      if (mode >= MCGAC0 && mode <= MCGAC3) m = {320, 200, 4};
      else if (mode == MCGAMed) m = {640, 200, 2};
      else if (mode == MCGAHi) m = {640, 480, 2};
      else return false;
      return true;
    case ATT400:
      if (mode >= ATT400C0 && mode <= ATT400C3) m = {320, 200, 4};
      else if (mode == ATT400Med) m = {640, 200, 2};
      else if (mode == ATT400Hi) m = {640, 400, 2};
      else return false;
      return true;
    case IBM8514:
      if (mode != 0 && mode != 1) return false;
      m = {640, 480, 16};
      return true;
    case HercMono:
      if (mode != 0) return false;
      m = {720, 348, 2};
      return true;
    case PC3270:
      if (mode != 0) return false;
      m = {720, 350, 2};
      return true;
    default:
      return false;
  }
}

constexpr Rgb kStandard[16] = {
    {0x00, 0x00, 0x00}, {0x00, 0x00, 0xAA}, {0x00, 0xAA, 0x00}, {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00}, {0xAA, 0x00, 0xAA}, {0xAA, 0x55, 0x00}, {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55}, {0x55, 0x55, 0xFF}, {0x55, 0xFF, 0x55}, {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55}, {0xFF, 0x55, 0xFF}, {0xFF, 0xFF, 0x55}, {0xFF, 0xFF, 0xFF},
};

// For a projector: the background light and white dark; red and cyan in
// between, so that they keep 3:1 against both (relative luminance 0.10 ..
// 0.30), and yellow a dark brown, 3:1 from the cyan lines that meet its
// boxes. The contrast test computes it from the pictures.
constexpr Rgb kBeamer[16] = {
    {0xFF, 0xFF, 0xFF}, {0x00, 0x00, 0xAA}, {0x00, 0x70, 0x00}, {0x00, 0xA0, 0xA0},
    {0xD0, 0x00, 0x00}, {0x8B, 0x00, 0x8B}, {0x7A, 0x41, 0x00}, {0x59, 0x59, 0x59},
    {0x8C, 0x8C, 0x8C}, {0x33, 0x33, 0xCC}, {0x2E, 0x7D, 0x32}, {0x00, 0x6B, 0x6B},
    {0xC6, 0x28, 0x28}, {0xA0, 0x20, 0xA0}, {0x5C, 0x3D, 0x00}, {0x00, 0x00, 0x00},
};

// What the indices show; a display setting, not part of a run's state.
struct Anzeige {
  Colours colours = Colours::Standard;
};
Anzeige anzeige;

// The four fixed palettes of the 320x200 four-colour modes, as indices into
// the standard colours; entry 0 is the background.
constexpr uint8_t kFourColor[4][4] = {
    {Black, LightGreen, LightRed, Yellow},
    {Black, LightCyan, LightMagenta, White},
    {Black, Green, Red, Brown},
    {Black, Cyan, Magenta, LightGray},
};

// Must run after every change of the view port, the clip flag or the screen size, since Plot and
// the line primitives test only this rectangle. Without clipping it is still the whole screen,
// which keeps their writes within the frame.
void UpdateClip() {
  Zustand& z = zustand;
  if (z.clip) {
    z.cx1 = std::max(z.vx1, 0);
    z.cy1 = std::max(z.vy1, 0);
    z.cx2 = std::min(z.vx2, z.width - 1);
    z.cy2 = std::min(z.vy2, z.height - 1);
  } else {
    z.cx1 = 0;
    z.cy1 = 0;
    z.cx2 = z.width - 1;
    z.cy2 = z.height - 1;
  }
}

void FullViewPort() {
  Zustand& z = zustand;
  z.vx1 = 0;
  z.vy1 = 0;
  z.vx2 = z.width - 1;
  z.vy2 = z.height - 1;
  z.clip = true;
  UpdateClip();
}

// The state a freshly opened mode starts with.
void Defaults() {
  Zustand& z = zustand;
  // The highest index of the mode: 15 with sixteen colours, 3 with four, 1 with two.
  const uint8_t maxColor = static_cast<uint8_t>(z.colors - 1);
  z.color = maxColor;
  z.bkColor = 0;
  z.fillPattern = SolidFill;
  z.fillColor = maxColor;
  std::memset(z.userFill, 0xFF, sizeof z.userFill);
  z.lineStyle = SolidLn;
  z.linePattern = 0xFFFF;
  z.thickness = NormWidth;
  z.font = DefaultFont;
  z.direction = HorizDir;
  z.charSize = 1;
  FullViewPort();
}

}  // namespace

uint8_t MapColor(uint16_t c) {
  const int n = zustand.colors;
  // Only the low four bits count, so 17 becomes 1 and 16 becomes the background.
  if (n == 16) return static_cast<uint8_t>(c & 15);
  // Zero needs its own case: with two colours the formula below would give (0 - 1) % 1 + 1 = 1.
  // With four colours it maps 3 to 3, 4 to 1 and 5 to 2.
  if (c == 0) return 0;
  // Fewer colours: any colour but 0 stays visible rather than wrapping to
  // the background.
  return static_cast<uint8_t>((c - 1) % (n - 1) + 1);
}

void InitGraph(int16_t& driver, int16_t& mode, const std::string&) {
  Zustand& z = zustand;
  int16_t d = driver, m = mode;
  if (d == Detect) {
    d = z.adapterDriver;
    m = z.adapterMode;
  }
  ModeInfo info{};
  // A pair that does not exist leaves an open mode and its frame untouched; only the result and
  // the caller's driver report it.
  if (!LookUpMode(d, m, info)) {
    z.result = grNotDetected;
    driver = grNotDetected;
    return;
  }
  driver = d;
  mode = m;
  z.driver = d;
  z.mode = m;
  z.width = info.width;
  z.height = info.height;
  z.colors = info.colors;
  z.frame.assign(static_cast<std::size_t>(z.width) * z.height, 0);
  // Marks and stamp start over together, as a mark has meaning only compared with the stamp.
  z.visited.assign(z.frame.size(), 0);
  z.stamp = 0;
  z.open = true;
  z.result = grOk;
  // Comes after size and colour count are set, because the default colours and the view port are
  // computed from them.
  Defaults();
  ChangedAll();
}

// Reading the result resets it to grOk, so a caller that needs it twice must keep it.
int16_t GraphResult() {
  const int16_t r = zustand.result;
  zustand.result = grOk;
  return r;
}

void CloseGraph() {
  Zustand& z = zustand;
  if (!z.open) return;
  z.open = false;
  // The frame keeps its size and turns to index 0, so a backend can still read it after closing.
  std::fill(z.frame.begin(), z.frame.end(), 0);
  z.visited.clear();
  z.visited.shrink_to_fit();
  ChangedAll();
}

int16_t GetGraphMode() { return zustand.mode; }
int16_t GetMaxX() { return static_cast<int16_t>(zustand.width - 1); }
int16_t GetMaxY() { return static_cast<int16_t>(zustand.height - 1); }

void ClearDevice() {
  Zustand& z = zustand;
  std::fill(z.frame.begin(), z.frame.end(), z.bkColor);
  // Clearing the screen also drops the view port and turns clipping back on; colours and styles
  // stay.
  FullViewPort();
  ChangedAll();
}

// Repaints nothing: pixels already drawn keep their index until the next clear.
void SetBkColor(uint16_t color) { zustand.bkColor = MapColor(color); }
uint16_t GetBkColor() { return zustand.bkColor; }
void SetColor(uint16_t color) { zustand.color = MapColor(color); }

void PutPixel(int16_t x, int16_t y, uint16_t color) {
  Plot(zustand.vx1 + x, zustand.vy1 + y, MapColor(color));
  Changed(zustand.vy1 + y, zustand.vy1 + y);
}

uint16_t GetPixel(int16_t x, int16_t y) {
  const Zustand& z = zustand;
  const int ax = z.vx1 + x, ay = z.vy1 + y;
  // Tested against the screen, not the clip rectangle, so pixels outside the view port can be
  // read; off the screen the answer is 0.
  if (ax < 0 || ay < 0 || ax >= z.width || ay >= z.height) return 0;
  return z.frame[static_cast<std::size_t>(ay) * z.width + ax];
}

void SetViewPort(int16_t x1, int16_t y1, int16_t x2, int16_t y2, bool clip) {
  Zustand& z = zustand;
  // Refused as a whole, leaving the old view port in force. Equal corners are allowed and give a
  // view port one pixel wide or high.
  if (x1 < 0 || y1 < 0 || x2 >= z.width || y2 >= z.height || x1 > x2 || y1 > y2) {
    z.result = grError;
    return;
  }
  z.vx1 = x1;
  z.vy1 = y1;
  z.vx2 = x2;
  z.vy2 = y2;
  z.clip = clip;
  UpdateClip();
}

void ClearViewPort() {
  Zustand& z = zustand;
  // Fills the view port whatever the clip flag says. The rows are written without a clip test,
  // which relies on SetViewPort having refused anything off the screen.
  for (int y = z.vy1; y <= z.vy2; ++y)
    std::memset(&z.frame[static_cast<std::size_t>(y) * z.width + z.vx1], z.bkColor,
                static_cast<std::size_t>(z.vx2 - z.vx1 + 1));
  Changed(z.vy1, z.vy2);
}

void SetAdapter(int16_t driver, int16_t mode) {
  ModeInfo info{};
  // An unknown pair falls back to VGA without setting a result. The open mode is unaffected; the
  // choice counts at the next InitGraph with Detect.
  if (driver == Detect || !LookUpMode(driver, mode, info)) {
    zustand.adapterDriver = VGA;
    zustand.adapterMode = VGAHi;
    return;
  }
  zustand.adapterDriver = driver;
  zustand.adapterMode = mode;
}

const uint8_t* FrameBuffer() { return zustand.frame.data(); }
int FrameWidth() { return zustand.width; }
int FrameHeight() { return zustand.height; }
uint64_t FrameGeneration() { return zustand.generation; }

void TakeDirtyRows(int& y1, int& y2) {
  Zustand& z = zustand;
  y1 = z.dirtyY1;
  y2 = z.dirtyY2;
  // An empty range that any drawing replaces: with 480 rows it is 480..-1, and Changed(10, 12)
  // makes it 10..12.
  z.dirtyY1 = z.height;
  z.dirtyY2 = -1;
}

bool UpdateShownRows(std::vector<uint8_t>& shown, bool all, int& y1, int& y2) {
  const int h = FrameHeight();
  const uint8_t* fb = FrameBuffer();
  const size_t row = static_cast<size_t>(FrameWidth());
  if (fb == nullptr || h <= 0 || row == 0) return false;
  const auto at = [row](int y) { return static_cast<size_t>(y) * row; };
  if (all || shown.size() != at(h)) {
    shown.assign(fb, fb + at(h));
    y1 = 0;
    y2 = h - 1;
    return true;
  }
  // The rows can reach past the screen, for instance when a mode with fewer rows was opened before
  // they were taken.
  y1 = std::max(y1, 0);
  y2 = std::min(y2, h - 1);
  while (y1 <= y2 && std::memcmp(fb + at(y1), &shown[at(y1)], row) == 0) ++y1;
  while (y2 >= y1 && std::memcmp(fb + at(y2), &shown[at(y2)], row) == 0) --y2;
  if (y1 > y2) return false;
  // Copies everything between the two ends, equal rows included: if 10..20 was passed and only 13
  // and 17 differ, rows 13 to 17 are copied and reported.
  std::memcpy(&shown[at(y1)], fb + at(y1), at(y2 - y1 + 1));
  return true;
}

Rgb PaletteColor(uint8_t index) {
  const Zustand& z = zustand;
  const Rgb* farben = PaletteOf(anzeige.colours);
  if (z.colors == 16) return farben[index & 15];
  if (z.colors == 4) {
    // The four-colour modes are numbered 0 to 3 on each adapter that has them, so the mode number
    // is the palette number.
    const int palette = std::clamp<int>(z.mode, 0, 3);
    return farben[kFourColor[palette][index & 3]];
  }
  return (index & 1) ? farben[White] : farben[Black];
}

void SetColours(Colours colours) { anzeige.colours = colours; }
Colours CurrentColours() { return anzeige.colours; }
const Rgb* PaletteOf(Colours colours) { return colours == Colours::Beamer ? kBeamer : kStandard; }

bool GraphOpen() { return zustand.open; }

// Defaulted here because graph.h only declares Zustand, and unique_ptr needs the complete type to
// delete it.
Snapshot::Snapshot() = default;
Snapshot::~Snapshot() = default;
Snapshot::Snapshot(Snapshot&&) noexcept = default;
Snapshot& Snapshot::operator=(Snapshot&&) noexcept = default;

Snapshot TakeSnapshot() {
  Snapshot s;
  s.state_ = std::make_unique<Zustand>(zustand);
  s.state_->visited.clear();  // scratch of the flood fill, not state
  return s;
}

Snapshot TakeSettingsSnapshot() {
  Snapshot s;
  // Copied with the frame and the fill marks moved aside: nothing of them is
  // allocated for the copy.
  std::vector<uint8_t> frame = std::move(zustand.frame);
  std::vector<uint8_t> visited = std::move(zustand.visited);
  // A moved-from vector has no guaranteed content. Clearing makes the copy's frame surely empty,
  // the sign by which RestoreSnapshot knows to keep the current one.
  zustand.frame.clear();
  zustand.visited.clear();
  s.state_ = std::make_unique<Zustand>(zustand);
  zustand.frame = std::move(frame);
  zustand.visited = std::move(visited);
  return s;
}

void RestoreSnapshot(const Snapshot& s) {
  if (!s.state_) return;
  Zustand& z = zustand;
  // The counter must not run back with the state, or a backend could take the restored frame for
  // one already shown.
  const uint64_t generation = z.generation;
  std::vector<uint8_t> visited = std::move(z.visited);
  const uint8_t stamp = z.stamp;
  std::vector<uint8_t> frame = std::move(z.frame);
  // Copied rather than moved, so the same snapshot can be restored again. Adapter, pending result
  // and dirty rows come from it too.
  z = *s.state_;
  // A snapshot of the settings alone keeps the frame; so does one of another size.
  if (z.frame.empty()) z.frame = std::move(frame);
  z.visited = std::move(visited);
  z.stamp = stamp;
  z.generation = generation;
  // Needs the restored height and the live counter, so it comes last; it widens the snapshot's
  // dirty rows to the whole screen.
  ChangedAll();
}

// Ignores view port and clipping and stores the indices as given, without MapColor. A row off the
// screen is skipped and not counted as a change.
void SetFrameRow(int y, const uint8_t* pixels) {
  Zustand& z = zustand;
  if (y < 0 || y >= z.height) return;
  std::memcpy(&z.frame[static_cast<size_t>(y) * z.width], pixels, static_cast<size_t>(z.width));
  Changed(y, y);
}

}  // namespace bgi
