// Edge cases of every primitive drawn into one screen per theme and compared
// pixel for pixel with pictures kept in golden/. The pictures were made once
// and checked by eye; any change of a drawn pixel fails here.
// NL_WRITE_GOLDEN=1 rewrites them (only when a change is meant).
#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "test_support.h"

using namespace bgi;

namespace {

// The pictures are grey PNGs: palette index i is stored as grey 17 * i, so
// they can be looked at and stay small.
bool Save(const std::string& path) {
  const int w = FrameWidth(), h = FrameHeight();
  std::vector<uint8_t> grey(FrameBuffer(), FrameBuffer() + static_cast<std::size_t>(w) * h);
  for (uint8_t& g : grey) g = static_cast<uint8_t>(g * 17);
  png_image img{};
  img.version = PNG_IMAGE_VERSION;
  img.width = static_cast<png_uint_32>(w);
  img.height = static_cast<png_uint_32>(h);
  img.format = PNG_FORMAT_GRAY;
  return png_image_write_to_file(&img, path.c_str(), 0, grey.data(), w, nullptr) != 0;
}

// First differing pixel as "x,y: got g, want w", or "" if the same.
std::string FirstDifference(const std::string& path) {
  png_image img{};
  img.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&img, path.c_str())) return "cannot read " + path;
  img.format = PNG_FORMAT_GRAY;
  std::vector<uint8_t> want(PNG_IMAGE_SIZE(img));
  if (!png_image_finish_read(&img, nullptr, want.data(), 0, nullptr)) return "cannot decode";
  const int w = FrameWidth(), h = FrameHeight();
  if (static_cast<int>(img.width) != w || static_cast<int>(img.height) != h)
    return "size differs";
  const uint8_t* f = FrameBuffer();
  for (std::size_t i = 0; i < want.size(); ++i)
    if (f[i] * 17 != want[i])
      return std::to_string(i % w) + "," + std::to_string(i / w) + ": got " +
             std::to_string(f[i]) + ", want " + std::to_string(want[i] / 17);
  return "";
}

uint16_t Colour(int i) { return static_cast<uint16_t>(1 + i % 15); }

void Lines() {
  const uint16_t styles[] = {SolidLn, DottedLn, CenterLn, DashedLn, UserBitLn};
  int k = 0;
  // A star in a clipping view port: every octant, every style, both widths,
  // end points inside, on the edge and far outside.
  SetViewPort(100, 60, 539, 419, true);
  for (int thick = 0; thick < 2; ++thick)
    for (uint16_t s : styles) {
      SetLineStyle(s, 0xA5F0, thick ? ThickWidth : NormWidth);
      for (int a = 0; a < 16; ++a) {
        SetColor(Colour(k++));
        const int dx[] = {700, 700, 300, 40, 0, -40, -300, -700, -700, -700, -300, -40, 0, 40,
                          300, 700};
        const int dy[] = {0, 90, 500, 700, 700, 700, 500, 90, 0, -90, -500, -700, -700, -700,
                          -500, -90};
        const int ox = 220 + (thick ? 7 : -7) + (s * 3), oy = 180 + s * 2;
        Line(static_cast<int16_t>(ox), static_cast<int16_t>(oy),
             static_cast<int16_t>(ox + dx[a]), static_cast<int16_t>(oy + dy[a]));
      }
    }
  SetLineStyle(SolidLn, 0, NormWidth);
  // Along and just beyond the edges, single points, lines wholly outside.
  SetColor(White);
  Line(0, 0, 439, 0);
  Line(-5, 359, 445, 359);
  Line(439, -20, 439, 380);
  Line(-1, 10, -1, 200);
  Line(20, 20, 20, 20);
  Line(-3, -3, -3, -3);
  Line(-100, 300, 100, 500);
  SetLineStyle(SolidLn, 0, ThickWidth);
  Line(1, 30, 300, 30);
  Line(30, 1, 30, 300);
  Line(0, 358, 400, 358);
  SetViewPort(0, 0, 639, 479, false);
  SetLineStyle(DashedLn, 0, ThickWidth);
  SetColor(Yellow);
  Line(-50, 470, 700, 479);
  Line(635, -10, 639, 500);
}

void Arcs() {
  struct E {
    int x, y, st, en, rx, ry;
  };
  const E es[] = {
      {80, 60, 0, 360, 60, 40},     {80, 60, 350, 10, 50, 30},    {80, 60, -30, 30, 40, 25},
      {80, 60, 30, -30, 30, 20},    {220, 60, -90, 0, 60, 40},    {220, 60, 0, 90, 50, 50},
      {220, 60, 90, 450, 40, 30},   {220, 60, 45, 45, 30, 20},    {220, 60, -720, 10, 20, 10},
      {360, 60, 0, 180, 0, 30},     {360, 60, 90, 270, 40, 0},    {360, 60, 0, 90, 0, 0},
      {360, 60, 10, 11, 60, 40},    {500, 60, 359, 1, 70, 45},    {500, 60, -360, 360, 30, 30},
      {500, 60, 180, 179, 20, 15},  {80, 200, 1, 89, 90, 3},      {220, 200, 91, 269, 3, 90},
      {360, 200, 300, 60, 200, 5},  {500, 200, 200, 340, 100, 80},
  };
  int k = 0;
  for (int thick = 0; thick < 2; ++thick) {
    SetLineStyle(SolidLn, 0, thick ? ThickWidth : NormWidth);
    const int oy = thick ? 240 : 0;
    for (const E& e : es) {
      SetColor(Colour(k++));
      Ellipse(static_cast<int16_t>(e.x), static_cast<int16_t>(e.y + oy),
              static_cast<int16_t>(e.st), static_cast<int16_t>(e.en),
              static_cast<uint16_t>(e.rx), static_cast<uint16_t>(e.ry));
    }
  }
  // Circles partly outside the screen and clipped by a view port; thick arcs
  // touching the view port edge.
  SetLineStyle(SolidLn, 0, NormWidth);
  SetColor(White);
  Circle(0, 0, 50);
  Circle(639, 479, 120);
  Circle(320, -20, 40);
  Circle(600, 240, 0);
  Circle(600, 260, 1);
  Circle(610, 280, 2);
  SetViewPort(150, 300, 449, 449, true);
  SetColor(LightCyan);
  Circle(150, 75, 100);
  Circle(0, 0, 30);
  SetLineStyle(SolidLn, 0, ThickWidth);
  SetColor(LightRed);
  Ellipse(150, 75, 0, 180, 149, 74);
  Ellipse(150, 75, 180, 360, 150, 75);
  Ellipse(299, 149, 90, 180, 60, 60);
  Ellipse(0, 75, -90, 90, 40, 76);
  Circle(150, 75, 20);
}

// A grid of arcs whose ends fall in every quadrant and on the axes, thin
// and thick, round and flat.
void ArcGrid() {
  const int ends[][2] = {{189, -126}, {249, 221}, {-123, -166}, {270, -101}, {195, -161},
                         {90, 180},   {180, 270}, {170, 190},   {260, 280},  {-100, -80},
                         {0, 270},    {271, 269}};
  int k = 0;
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 12; ++col) {
      SetLineStyle(SolidLn, 0, row % 2 ? ThickWidth : NormWidth);
      SetColor(Colour(k++));
      const int rx = row < 2 ? 22 : 24, ry = row < 2 ? 22 : 13 + col;
      Ellipse(static_cast<int16_t>(27 + 53 * col), static_cast<int16_t>(60 + 115 * row),
              static_cast<int16_t>(ends[col][0]), static_cast<int16_t>(ends[col][1]),
              static_cast<uint16_t>(rx), static_cast<uint16_t>(ry));
    }
}

void ShapesAndFills() {
  // Rectangles: normal, reversed corners, degenerate, thick, styled, clipped.
  SetColor(White);
  Rectangle(10, 10, 200, 120);
  Rectangle(300, 120, 210, 10);
  Rectangle(220, 130, 220, 130);
  Rectangle(230, 130, 300, 130);
  SetLineStyle(DottedLn, 0, NormWidth);
  Rectangle(20, 20, 190, 110);
  SetLineStyle(SolidLn, 0, ThickWidth);
  SetColor(LightGreen);
  Rectangle(320, 10, 630, 200);
  SetLineStyle(DashedLn, 0, ThickWidth);
  Rectangle(330, 20, 620, 190);
  SetLineStyle(SolidLn, 0, NormWidth);
  SetViewPort(20, 250, 300, 470, true);
  SetColor(Yellow);
  Rectangle(-10, -10, 150, 100);
  Rectangle(100, 50, 400, 400);
  // Fills: several patterns, one bounded by the view port only, a leaky
  // border, a fill started on the border colour.
  SetFillStyle(HatchFill, Red);
  FloodFill(5, 5, Yellow);
  SetFillStyle(LtSlashFill, LightBlue);
  FloodFill(200, 150, Yellow);
  SetFillStyle(SolidFill, Green);
  FloodFill(120, 70, Yellow);
  SetViewPort(0, 0, 639, 479, true);
  SetFillStyle(XHatchFill, Magenta);
  FloodFill(100, 60, White);
  const uint8_t user[8] = {0x81, 0x00, 0x3C, 0x00, 0x18, 0x00, 0x66, 0x00};
  SetFillPattern(user, Cyan);
  FloodFill(400, 100, LightGreen);
  SetFillStyle(InterleaveFill, Brown);
  FloodFill(215, 20, White);
  SetColor(White);
  Circle(500, 380, 60);
  SetFillStyle(WideDotFill, LightMagenta);
  FloodFill(500, 380, White);
  SetFillStyle(SolidFill, Blue);
  FloodFill(10, 10, White);
}

void Texts() {
  // Bitmap text at several sizes, both directions, cut by every view port edge.
  SetViewPort(40, 40, 599, 439, true);
  const int sizes[] = {1, 2, 3, 5};
  int k = 0;
  for (int i = 0; i < 4; ++i) {
    const int n = sizes[i];
    SetTextStyle(DefaultFont, HorizDir, static_cast<uint16_t>(n));
    SetColor(Colour(k++));
    OutTextXY(static_cast<int16_t>(-3 * n - 1), static_cast<int16_t>(-4 * n + 20 * i),
              "Übertragung ÄÖß 0123");
    SetColor(Colour(k++));
    OutTextXY(static_cast<int16_t>(470 - 10 * i), static_cast<int16_t>(100 + 30 * i),
              "Rand@#%");
    SetColor(Colour(k++));
    OutTextXY(static_cast<int16_t>(100 + 20 * i), static_cast<int16_t>(395 - n * 4), "unten");
    SetTextStyle(DefaultFont, VertDir, static_cast<uint16_t>(n));
    SetColor(Colour(k++));
    OutTextXY(static_cast<int16_t>(-2 * n + 60 * i), 60, "senkrecht");
  }
  SetTextStyle(DefaultFont, HorizDir, 0);
  SetColor(White);
  OutTextXY(200, 200, "Größe 0");
  // Stroked fonts at several sizes, also at the edge.
  const uint16_t fontsUsed[] = {TriplexFont, SmallFont, SansSerifFont, GothicFont};
  const uint16_t strokeSizes[] = {1, 4, 7};
  int row = 0;
  for (uint16_t f : fontsUsed)
    for (uint16_t s : strokeSizes) {
      SetTextStyle(f, HorizDir, s);
      SetColor(Colour(k++));
      OutTextXY(static_cast<int16_t>(row % 2 ? 380 : -8), static_cast<int16_t>(130 + 20 * row),
                "Netz Aq!");
      ++row;
    }
  SetTextStyle(TriplexFont, VertDir, 4);
  SetColor(White);
  OutTextXY(540, 300, "Hoch");
}

// The same themes in a mode with other proportions and fewer colours.
void OtherModes() {
  SetColor(3);
  Circle(160, 100, 90);
  SetLineStyle(SolidLn, 0, ThickWidth);
  Ellipse(160, 100, 45, 300, 60, 40);
  SetLineStyle(CenterLn, 0, NormWidth);
  Line(-10, 190, 330, 5);
  SetColor(2);
  SetTextStyle(DefaultFont, HorizDir, 2);
  OutTextXY(250, 180, "CGA");
  SetFillStyle(SlashFill, 1);
  FloodFill(160, 100, 3);
}

struct Theme {
  const char* name;
  int16_t adapter, mode;
  std::function<void()> draw;
};

class Golden : public kerneltest::Screen, public ::testing::WithParamInterface<Theme> {};

TEST_P(Golden, MatchesTheKeptPicture) {
  const Theme& t = GetParam();
  if (t.adapter != Detect) {
    CloseGraph();
    Open(t.adapter, t.mode);
  }
  t.draw();
  const std::string path =
      std::string(NL_SOURCE_DIR) + "/tests/platform_bgi/golden/" + t.name + ".png";
  if (std::getenv("NL_WRITE_GOLDEN")) {
    ASSERT_TRUE(Save(path)) << path;
    GTEST_SKIP() << "written " << path;
  }
  EXPECT_EQ(FirstDifference(path), "") << t.name;
}

INSTANTIATE_TEST_SUITE_P(Themes, Golden,
                         ::testing::Values(Theme{"lines", Detect, 0, Lines},
                                           Theme{"arcs", Detect, 0, Arcs},
                                           Theme{"arc_grid", Detect, 0, ArcGrid},
                                           Theme{"shapes_fills", Detect, 0, ShapesAndFills},
                                           Theme{"texts", Detect, 0, Texts},
                                           Theme{"cga", CGA, CGAC1, OtherModes}),
                         [](const ::testing::TestParamInfo<Theme>& i) {
                           return std::string(i.param.name);
                         });

}  // namespace
