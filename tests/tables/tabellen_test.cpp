/*
 * Tests the table module through its error codes, its stored state and the pixels it draws. The
 * calls build on each other: InitialisiereTabellen, SetzeZeilenUndSpalten, SetzePositionen,
 * BoxAusgabe, then ZeilenAusgabe once per row. The outcome is read from the global zustand and
 * from the frame buffer. Listen supplies the linked lists the module takes, and the fixture opens
 * the graphics before a test and resets zustand after it. Positions and sizes are in logical
 * units, with 1000 as the limit for a table's edges; SkaliereX and SkaliereY turn them into
 * pixels.
 */
#include "tables/tabellen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graphics/grafik.h"
#include "platform/bgi/graph.h"

namespace {

using namespace Tabellen;

// Builds the caller's linked lists from vectors; the records live as long
// as the builder.
struct Listen {
  std::vector<Collen> breiten;
  std::vector<Strrec> koepfe;
  std::vector<Posrec> positionen;

  // Links the records at the moment of the call. Fill the vectors first: a later push_back may
  // move the records and leave both the links and the returned pointer dangling.
  Collen* B() { return Verketten(breiten); }
  Strrec* K() { return Verketten(koepfe); }
  Posrec* P() { return Verketten(positionen); }

  template <typename T>
  static T* Verketten(std::vector<T>& v) {
    // Writing i + 1 < size() instead of i < size() - 1 keeps an empty vector from wrapping around
    // to a huge count.
    for (size_t i = 0; i + 1 < v.size(); ++i) v[i].next = &v[i + 1];
    if (!v.empty()) v.back().next = nullptr;
    // An empty vector becomes a null list, which is how the tests pass "no headers" or "no
    // positions".
    return v.empty() ? nullptr : &v[0];
  }
};

// Two columns, 3 and 8 characters wide. The next pointers stay null here and are set only by B(),
// K() and P(), so returning the struct by value is harmless.
Listen Standard(std::vector<Scr_pos> pos) {
  Listen l;
  l.breiten = {{3, nullptr}, {8, nullptr}};
  l.koepfe = {{"Dez", nullptr}, {"Binär", nullptr}};
  for (Scr_pos p : pos) l.positionen.push_back({p, nullptr});
  return l;
}

// The tables start 250 units apart, and the last one has 1000 - 770 = 230 units left for its
// width.
const std::vector<Scr_pos> VierTabellen = {{20, 570}, {270, 570}, {520, 570}, {770, 570}};

class TabellenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The adapter is chosen before Graf_Auf opens the graphics. The cleared black screen matters
    // because the tests count white pixels and compare whole pictures.
    bgi::SetAdapter(bgi::Detect, 0);
    Grafik::Graf_Auf();
    bgi::SetBkColor(0);
    bgi::ClearDevice();
  }
  void TearDown() override {
    zustand = Zustand{};
    Grafik::Graf_Zu();
  }

  // Init, columns, positions and boxes with the A/D table's columns.
  static void Aufbauen(const std::vector<Scr_pos>& pos, int16_t zeilen = 6) {
    Listen l = Standard(pos);
    InitialisiereTabellen(static_cast<int16_t>(pos.size()));
    SetzeZeilenUndSpalten(2, zeilen, l.B(), l.K());
    SetzePositionen(l.P());
    // A failed ASSERT leaves only this helper, not the test that called it; the boxes are then not
    // drawn.
    ASSERT_FALSE(zustand.error) << zustand.errnum;
    BoxAusgabe();
  }
  static void Zeile(const std::string& dez, const std::string& bin) {
    // The second cell is made first because the head of the row has to point to it. Both records
    // are gone once this returns.
    Strrec b{bin, nullptr};
    Strrec d{dez, &b};
    ZeilenAusgabe(&d);
  }
  // Copies the buffer, one byte per pixel, since further drawing changes it in place.
  static std::vector<uint8_t> Bild() {
    const uint8_t* p = bgi::FrameBuffer();
    return std::vector<uint8_t>(p, p + bgi::FrameWidth() * bgi::FrameHeight());
  }
  // Counts white pixels in a rectangle given in logical units. The right and bottom edges are
  // excluded after scaling, so callers can stop just short of a frame or rule.
  static int Weiss(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    int n = 0;
    for (int y = Grafik::SkaliereY(y1); y < Grafik::SkaliereY(y2); ++y)
      for (int x = Grafik::SkaliereX(x1); x < Grafik::SkaliereX(x2); ++x)
        if (bgi::GetPixel(static_cast<int16_t>(x), static_cast<int16_t>(y)) == bgi::White) ++n;
    return n;
  }
};

TEST_F(TabellenTest, InitialisiereTabellenChecksTheCount) {
  const struct {
    int16_t n;
    bool error;
    int16_t errnum;
  } faelle[] = {{0, true, ARG_WRONG}, {-3, true, ARG_WRONG}, {4, false, OK}, {1, false, OK}};
  for (const auto& f : faelle) {
    zustand = Zustand{};
    // Puts in an old error code, so the good counts pass only if the call really sets errnum back
    // to OK.
    zustand.errnum = XYPOS_ERROR;  // an earlier failure
    InitialisiereTabellen(f.n);
    EXPECT_EQ(zustand.error, f.error) << f.n;
    EXPECT_EQ(zustand.errnum, f.error ? f.errnum : OK) << f.n;
  }
}

TEST_F(TabellenTest, SetzeZeilenUndSpaltenCodes) {
  const struct {
    const char* was;
    int16_t spalten, zeilen;
    // Given apart from spalten so that the list can be shorter or longer than the column count.
    // The case {-1} breaks both rules, a bad width and a missing one, and the bad width must be
    // the one reported.
    std::vector<int16_t> breiten;
    std::vector<std::string> koepfe;
    int16_t errnum;
  } faelle[] = {
      {"three headers", 2, 6, {3, 8}, {"a", "b", "c"}, HEADLEN_WRONG},
      {"no headers", 2, 6, {3, 8}, {}, HEADLEN_WRONG},
      {"width 0", 2, 6, {3, 0}, {"a", "b"}, CLENELEM_WRONG},
      {"negative width before a missing one", 2, 6, {-1}, {"a", "b"}, CLENELEM_WRONG},
      {"three widths", 2, 6, {3, 8, 1}, {"a", "b"}, COLLEN_WRONG},
      {"one width", 2, 6, {3}, {"a", "b"}, COLLEN_WRONG},
      {"columns 0", 0, 6, {}, {}, ARG_WRONG},
      {"rows 0", 2, 0, {3, 8}, {"a", "b"}, ARG_WRONG},
      {"fine", 2, 6, {3, 8}, {"Dez", "Binär"}, OK},
  };
  // The successful case stands last, so the widths it stores cannot disturb the check that a
  // failed call stores none.
  for (const auto& f : faelle) {
    InitialisiereTabellen(4);
    Listen l;
    for (int16_t b : f.breiten) l.breiten.push_back({b, nullptr});
    for (const std::string& k : f.koepfe) l.koepfe.push_back({k, nullptr});
    SetzeZeilenUndSpalten(f.spalten, f.zeilen, l.B(), l.K());
    EXPECT_EQ(zustand.errnum, f.errnum) << f.was;
    EXPECT_EQ(zustand.error, f.errnum != OK) << f.was;
    EXPECT_EQ(zustand.breiten.empty(), f.errnum != OK) << f.was << ": stored only on success";
  }
}

TEST_F(TabellenTest, SizesFollowTheMeasuredText) {
  Listen l = Standard(VierTabellen);
  InitialisiereTabellen(4);
  SetzeZeilenUndSpalten(2, 6, l.B(), l.K());
  const int32_t h = Grafik::TextGroesse("B0", Grafik::default_, 0);
  EXPECT_EQ(zustand.W, 40 + Grafik::TextBreite(3, Grafik::default_, 0) +
                           Grafik::TextBreite(8, Grafik::default_, 0));
  // Seven lines of 15 + h: the header and six rows. With h = 16 that would be 30 + 7 * 31 = 247.
  EXPECT_EQ(zustand.H, 30 + 7 * (15 + h));
  // The A/D layout must fit: the fourth table ends by 1000, the tables above
  // the function-key bar.
  EXPECT_LE(zustand.W, 230);
  // 430 is what remains below the tables' top edge at 570 up to 1000.
  EXPECT_LE(zustand.H, 430);
}

TEST_F(TabellenTest, PositionTest) {
  Listen l = Standard({});
  InitialisiereTabellen(1);
  SetzeZeilenUndSpalten(2, 6, l.B(), l.K());
  // W and H are measured first and the cases are built from them, so the limits stay exact
  // whatever size the font has. Edges may touch: a table at 100 ends at 100 + W, where the next
  // may begin, while 100 + W - 1 is already an overlap.
  const int16_t W = static_cast<int16_t>(zustand.W);
  const int16_t H = static_cast<int16_t>(zustand.H);
  const struct {
    const char* was;
    std::vector<Scr_pos> pos;
    int16_t tabellen;
    int16_t errnum;
  } faelle[] = {
      {"the A/D row of four", VierTabellen, 4, OK},
      {"touching side by side", {{100, 100}, {static_cast<int16_t>(100 + W), 100}}, 2, OK},
      {"touching one above the other", {{100, 100}, {100, static_cast<int16_t>(100 + H)}}, 2, OK},
      {"one unit of overlap", {{100, 100}, {static_cast<int16_t>(100 + W - 1), 100}}, 2,
       XYPOS_ERROR},
      {"overlap with B left of A", {{300, 300}, {static_cast<int16_t>(300 - W + 1), 310}}, 2,
       XYPOS_ERROR},
      {"same x, apart in y", {{100, 100}, {100, static_cast<int16_t>(100 + H + 5)}}, 2, OK},
      {"bottom edge at 1001", {{0, 0}, {500, static_cast<int16_t>(1001 - H)}}, 2, XYPOS_ERROR},
      {"bottom edge at 1000", {{0, 0}, {500, static_cast<int16_t>(1000 - H)}}, 2, OK},
      {"right edge at 1001", {{static_cast<int16_t>(1001 - W), 0}, {0, 0}}, 2, XYPOS_ERROR},
      {"a single table has no pair", {{900, 900}}, 1, OK},
      {"fewer positions than tables", {{0, 0}, {300, 0}}, 3, POSLEN_WRONG},
      {"no positions", {}, 2, POSLEN_WRONG},
  };
  for (const auto& f : faelle) {
    Listen p = Standard(f.pos);
    InitialisiereTabellen(f.tabellen);
    SetzeZeilenUndSpalten(2, 6, p.B(), p.K());
    // Makes sure that an error seen below comes from SetzePositionen and not from the steps before
    // it.
    ASSERT_FALSE(zustand.error);
    SetzePositionen(p.P());
    EXPECT_EQ(zustand.errnum, f.errnum) << f.was;
    EXPECT_EQ(zustand.error, f.errnum != OK) << f.was;
    // Stored even when the layout test fails, never with the wrong count.
    EXPECT_EQ(zustand.liste.size(), f.errnum == POSLEN_WRONG ? 0u : f.pos.size()) << f.was;
  }
}

TEST_F(TabellenTest, BoxAusgabeDrawsFrameRulesAndHeaders) {
  Aufbauen(VierTabellen);
  const int32_t W = zustand.W, H = zustand.H;
  for (const Scr_pos& p : VierTabellen) {
    // Samples the middle of the top edge, then the middle of the right edge.
    EXPECT_EQ(bgi::GetPixel(Grafik::SkaliereX(p.x_pos + W / 2), Grafik::SkaliereY(p.y_pos)),
              bgi::White);
    EXPECT_EQ(bgi::GetPixel(Grafik::SkaliereX(p.x_pos + W), Grafik::SkaliereY(p.y_pos + H / 2)),
              bgi::White);
    // Header rule, and both header texts.
    EXPECT_EQ(bgi::GetPixel(Grafik::SkaliereX(p.x_pos + 3),
                            Grafik::SkaliereY(p.y_pos + my + zustand.L)),
              bgi::White);
    // The rectangle ends 2 units short of the column line and the header rule, so that their white
    // pixels are not taken for text.
    EXPECT_GT(Weiss(p.x_pos + mx, p.y_pos + my, p.x_pos + zustand.breiten[0] - 2,
                    p.y_pos + my + zustand.L - 2),
              10);
    EXPECT_GT(Weiss(p.x_pos + zustand.breiten[0] + mx, p.y_pos + my, p.x_pos + W - 2,
                    p.y_pos + my + zustand.L - 2),
              10);
  }
}

// After any number of rows the screen is exactly what drawing the rows that
// remain visible into fresh tables gives: every scrolled-away row is erased.
TEST_F(TabellenTest, ScrollMatchesAFreshDrawingOfTheLastRows) {
  const struct {
    std::vector<Scr_pos> pos;
    int zeilen;
  } faelle[] = {
      {{{100, 100}}, 7},
      {{{100, 100}}, 13},
      {VierTabellen, 24},
      {VierTabellen, 25},
      {VierTabellen, 61},
  };
  for (const auto& f : faelle) {
    const int T = static_cast<int>(f.pos.size()), R = 6, kap = T * R;
    // When all tables are full, the oldest R rows go at once and the new row starts the last
    // table. With four tables, 25 rows leave 18 + 0 % 6 + 1 = 19 visible, and 61 rows leave 18 +
    // 36 % 6 + 1 = 19 too. A single table shows only one row after the 7th and after the 13th.
    const int sichtbar =
        f.zeilen <= kap ? f.zeilen : (T - 1) * R + (f.zeilen - kap - 1) % R + 1;
    auto text = [](int i) { return std::to_string(i); };
    // Neighbouring rows alternate between all ones and all zeros, so a row left standing under
    // another one changes the picture.
    auto bin = [](int i) { return std::string(8, i % 2 ? '1' : '0'); };

    bgi::ClearDevice();
    Aufbauen(f.pos);
    for (int i = 1; i <= f.zeilen; ++i) Zeile(text(i), bin(i));
    const std::vector<uint8_t> bild = Bild();
    std::vector<int16_t> anzahl;
    for (const Tabelle& t : zustand.liste) anzahl.push_back(t.anzahl);
    // The oldest visible row must head the first table: for 25 rows that is 25 - 19 + 1 = 7. A
    // wrong count would make the comparison below meaningless, hence ASSERT.
    ASSERT_EQ(zustand.liste[0].rows[0][0], text(f.zeilen - sichtbar + 1)) << f.zeilen;

    bgi::ClearDevice();
    Aufbauen(f.pos);
    for (int i = f.zeilen - sichtbar + 1; i <= f.zeilen; ++i) Zeile(text(i), bin(i));
    // Compared inside EXPECT_TRUE, so a mismatch does not print two whole frame buffers.
    EXPECT_TRUE(bild == Bild()) << T << " tables, " << f.zeilen << " rows";
    for (size_t k = 0; k < zustand.liste.size(); ++k)
      EXPECT_EQ(anzahl[k], zustand.liste[k].anzahl) << k;
  }
}

TEST_F(TabellenTest, TwentyFifthRowScrollsOneTableBack) {
  Aufbauen(VierTabellen);
  for (int i = 1; i <= 25; ++i) Zeile(std::to_string(i), "");
  // Rows 1 to 6 are dropped, 7 to 24 move one table back and 25 opens the fourth, so the tables
  // start with 7, 13, 19 and 25.
  const std::vector<int16_t> erwartet = {6, 6, 6, 1};
  for (size_t k = 0; k < 4; ++k) {
    EXPECT_EQ(zustand.liste[k].anzahl, erwartet[k]);
    EXPECT_EQ(zustand.liste[k].rows.front()[0], std::to_string(7 + 6 * k));
  }
  // Rows 2..6 of the fourth table are blank again.
  const Scr_pos p = VierTabellen[3];
  const int32_t b0 = zustand.breiten[0];
  // Each column is checked on its own, because the white line between them would otherwise be
  // counted.
  for (int32_t x1 : {p.x_pos + 2, p.x_pos + b0 + 2}) {
    const int32_t x2 = x1 == p.x_pos + 2 ? p.x_pos + b0 - 2 : p.x_pos + zustand.W - 2;
    // The first row starts at 2 * my + L, so one L further down is where the second begins.
    EXPECT_EQ(Weiss(x1, p.y_pos + 2 * my + 2 * zustand.L, x2, p.y_pos + zustand.H - 2), 0);
  }
  EXPECT_GT(Weiss(p.x_pos + 2, p.y_pos + 2 * my + zustand.L, p.x_pos + zustand.breiten[0] - 2,
                  p.y_pos + 2 * my + 2 * zustand.L - 2),
            0);
}

TEST_F(TabellenTest, KeepsCopiesOfTheCallersTexts) {
  Aufbauen({{100, 100}});
  Strrec b{"01", nullptr};
  // Longer than a stored cell may be: 300 characters must come back as 255.
  Strrec d{std::string(300, 'x'), &b};
  ZeilenAusgabe(&d);
  d.wrd = "changed";
  b.wrd = "changed";
  const auto& zeile = zustand.liste[0].rows[0];
  EXPECT_EQ(zeile[0], std::string(255, 'x'));
  EXPECT_EQ(zeile[1], "01");
  // A row with fewer cells than columns leaves the others empty.
  Strrec nur{"7", nullptr};
  // One cell in a table of two columns: the stored row keeps the length it was given and is not
  // padded.
  ZeilenAusgabe(&nur);
  EXPECT_EQ(zustand.liste[0].rows[1].size(), 1u);
}

TEST_F(TabellenTest, ZerstoereTabellenErasesBoxesButNotRowTexts) {
  Aufbauen(VierTabellen);
  for (int i = 1; i <= 3; ++i) Zeile(std::to_string(100 + i), "10101010");
  const Scr_pos p = VierTabellen[0];
  // Top of the first row, below the header and its rule.
  const int32_t zeileY = p.y_pos + 2 * my + zustand.L;
  const int vorher = Weiss(p.x_pos + mx, zeileY, p.x_pos + zustand.breiten[0] - 2,
                           zeileY + zustand.L - 2);
  // Without any text pixels beforehand, the equal counts at the end would prove nothing.
  ASSERT_GT(vorher, 0);
  // Kept before the teardown, because the old box positions are probed after it.
  const int32_t W = zustand.W;
  ZerstoereTabellen();
  EXPECT_TRUE(zustand.liste.empty());
  EXPECT_TRUE(zustand.koepfe.empty());
  EXPECT_TRUE(zustand.breiten.empty());
  for (const Scr_pos& q : VierTabellen) {
    EXPECT_EQ(bgi::GetPixel(Grafik::SkaliereX(q.x_pos + W / 2), Grafik::SkaliereY(q.y_pos)),
              bgi::Black);
    EXPECT_EQ(Weiss(q.x_pos + 2, q.y_pos + 2, q.x_pos + W - 2, q.y_pos + my + zustand.L), 0);
  }
  // Fixed sizes here, since zustand.breiten is empty by now and has no first element to read.
  EXPECT_EQ(Weiss(p.x_pos + mx, zeileY, p.x_pos + 60, zeileY + 30), vorher);
}

}  // namespace
