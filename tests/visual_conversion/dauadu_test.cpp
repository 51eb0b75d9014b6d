/*
 * Tests the A/D and D/A conversion pictures, from the code arithmetic up to whole program runs
 * driven by key scripts. Most cases go through the fixture's Lauf, which plays a script against
 * SteuerADU, SteuerDAU or SpeichernRechtecke and then notes the session clock. Results are read
 * from the shared dauadu::zustand, the table rows, screen pixels and the sample files, so the
 * module states are reset around each fixture case. A sample file holds twelve signal values
 * followed by 1 to 61 samples, and the helpers below build such files by hand to check reading and
 * writing independently of each other.
 */
#include "visual/conversion/dauadu.h"
#include "visual/conversion/dauadu_intern.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "graphics/grafik.h"
#include "menus/menue.h"
#include "pacing/vgeschw.h"
#include "platform/bgi/graph.h"
#include "platform/events/events.h"
#include "platform/headless/headless.h"
#include "app/headless_run.h"
#include "shell/shell.h"
#include "support/module.h"
#include "support/support.h"
#include "tables/tabellen.h"

namespace fs = std::filesystem;

namespace {

std::string Lies(const fs::path& p) { return testsupport::ReadFile(p); }
void Schreib(const fs::path& p, const std::string& bytes) { testsupport::WriteFile(p, bytes); }

// The bytes of a sample file: 16-bit little-endian values.
std::string Bytes(const std::vector<int16_t>& werte) {
  std::string s;
  for (int16_t v : werte) {
    // The cast to unsigned comes first so that negative values split cleanly: -2 is 0xFFFE and
    // gives the bytes FE FF, 300 is 0x012C and gives 2C 01.
    s += static_cast<char>(static_cast<uint16_t>(v) & 0xFF);
    s += static_cast<char>(static_cast<uint16_t>(v) >> 8);
  }
  return s;
}

// The twelve signal values that stand before the samples in a file, 24 bytes in all.
std::vector<int16_t> Basis() { return {225, 250, 300, 280, 200, 150, 120, 160, 220, 260, 240, 230}; }

// A file's values in order, signal first: Datei({1, 2}) has 14 values and so makes 28 bytes.
std::vector<int16_t> Datei(std::vector<int16_t> proben) {
  std::vector<int16_t> v = Basis();
  v.insert(v.end(), proben.begin(), proben.end());
  return v;
}

// Corners are given in virtual coordinates and both are included. The loops step over device
// pixels, so a pixel that several virtual points map to is counted once. The first corner must be
// the upper left one, otherwise the count is 0.
int Zaehle(int32_t vx1, int32_t vy1, int32_t vx2, int32_t vy2, uint16_t farbe) {
  int n = 0;
  for (int y = Grafik::SkaliereY(vy1); y <= Grafik::SkaliereY(vy2); ++y)
    for (int x = Grafik::SkaliereX(vx1); x <= Grafik::SkaliereX(vx2); ++x)
      if (bgi::GetPixel(static_cast<int16_t>(x), static_cast<int16_t>(y)) == farbe) ++n;
  return n;
}

// The curve area above the time axis, without the axis itself.
int ImBild(int32_t vx1, int32_t vx2, uint16_t farbe) { return Zaehle(vx1, 85, vx2, 538, farbe); }

// Gives each case fresh module states and its own directory, with the sample files in rechtdat
// below it. That subdirectory is not created here; cases that write files by hand create it
// themselves.
class DauaduTest : public ::testing::Test {
 protected:
  void SetUp() override {
    bgi::SetAdapter(bgi::Detect, 0);
    testsupport::ResetModules();
    verzeichnis = testsupport::FreshDirForTest("visual_conversion");
    // Set after ResetModules, so that the reset cannot undo it.
    dauadu::SetzeDatenVerzeichnis((verzeichnis / "rechtdat").string());
  }
  void TearDown() override { testsupport::ResetModules(); }

  // Runs f in a headless session with the script; true when the script ran
  // out (ProgramClosed) before f returned.
  bool Lauf(const std::string& skript, const std::function<void()>& f) {
    headless::Session s(skript, verzeichnis.string());
    // Graphics, menus and pacing are set up inside the session and before f, as the functions
    // under test draw, ask and wait.
    Grafik::Graf_Auf();
    Menue::Init_menue();
    Vgeschw::Init_Zeit();
    bool geschlossen = false;
    try {
      f();
    } catch (const events::ProgramClosed&) {
      geschlossen = true;
    }
    // Read while the session still exists, and after the catch, so that the time is also known
    // when the script ran out.
    jetzt = s.backend().Now();
    Menue::Ende_menue();
    return geschlossen;
  }

  // Asks for the name on each call, so it follows a test that moves the data directory.
  fs::path Pfad(int k) const { return fs::path(dauadu::Dateiname(static_cast<int16_t>(k))); }

  fs::path verzeichnis;
  // Session clock in milliseconds at the end of the latest Lauf.
  uint64_t jetzt = 0;
};

TEST(Codes, TruncatedInTheADTableRoundedInTheDATable) {
  // Both codes fit y * 255 / 450 and differ in the last step. For 8 that is 4.53, which gives 4
  // truncated and 5 rounded; for 225 it is 127.5, giving 127 and the even neighbour 128. Values
  // outside 0 to 450 are not clamped: 500 gives 283.
  const struct {
    int32_t y, adu, dau;
  } faelle[] = {{450, 255, 255}, {449, 254, 254}, {1, 0, 1},      {0, 0, 0},
                {8, 4, 5},       {15, 8, 8},      {75, 42, 42},   {435, 246, 246},
                {225, 127, 128}, {-9, -5, -5},    {500, 283, 283}};
  for (const auto& f : faelle) {
    EXPECT_EQ(dauadu::AduCode(f.y), f.adu) << f.y;
    EXPECT_EQ(dauadu::DauCode(f.y), f.dau) << f.y;
  }
  // Exact halves go to the even neighbour, so 1.5 and 2.5 both give 2, while 2.51 is past the half
  // and gives 3.
  const struct {
    double v, r;
  } runden[] = {{0.5, 0}, {1.5, 2}, {2.5, 2}, {3.5, 4}, {-0.5, 0}, {-1.5, -2},
                {-2.5, -2}, {2.49, 2}, {2.51, 3}, {-2.51, -3}, {7.0, 7}};
  for (const auto& f : runden) EXPECT_EQ(dauadu::RundeGerade(f.v), f.r) << f.v;
}

// The text has eight digits and saturates: taking the low byte instead would show 256 as all zeros
// and -1 as all ones.
TEST(Codes, BinaerShowsOutOfRangeAsOnesOrZeros) {
  const struct {
    int32_t v;
    const char* text;
  } faelle[] = {{0, "00000000"},   {1, "00000001"},   {5, "00000101"},  {128, "10000000"},
                {254, "11111110"}, {255, "11111111"}, {256, "11111111"}, {1000, "11111111"},
                {-1, "00000000"},  {-300, "00000000"}};
  for (const auto& f : faelle) EXPECT_EQ(dauadu::Binaer(f.v), f.text) << f.v;
}

TEST(Interpolation, PolynomPassesThroughItsSupportPoints) {
  dauadu::Zustand& z = dauadu::zustand;
  // This case has no fixture, so it clears the shared state itself, here and again at its end.
  z = dauadu::Zustand{};
  // A fixed seed makes the random support values repeatable.
  events::RandSeed(7);
  z.Modus = 1;
  dauadu::Stuetzstellen(11);
  ASSERT_EQ(z.Werte.size(), 12u);
  // 800 / 11, truncated.
  ASSERT_EQ(z.Breite, 72);
  for (int16_t v : z.Werte) {
    EXPECT_GE(v, 39);
    EXPECT_LE(v, 411);
  }
  // The outer points lie beyond the visible axis of 0 to 800, which keeps the ends of the curve
  // inside the supported range.
  EXPECT_EQ(z.Stuetz_X[0], -102);
  EXPECT_EQ(z.Stuetz_X[11], 1020);
  EXPECT_EQ(z.Stuetz_Y[11], z.Stuetz_Y[10]);
  dauadu::Koeffizienten(11, 0);
  // Stops at 10 because the last support point repeats the height of its neighbour instead of
  // using Werte[11].
  for (int i = 1; i <= 10; ++i)
    EXPECT_EQ(dauadu::Polynom(static_cast<int32_t>(z.Stuetz_X[i])), z.Werte[i]) << i;

  // A replay's cubic through four equal samples is level.
  z.Modus = 2;
  z.AusDatei = true;
  z.Werte = {8, 8, 8, 8, 8, 8};
  z.Breite = 800 / 6;
  dauadu::Stuetzstellen(6);
  // Six samples and three additional points. The first two stand at 28 and 18, above the samples'
  // 8, so a cubic that includes them is not level; the check below therefore takes interval 2.
  EXPECT_EQ(z.stuetzAnzahl, 9);
  EXPECT_EQ(z.Stuetz_Y[0], 28);
  EXPECT_EQ(z.Stuetz_Y[1], 18);
  EXPECT_EQ(z.Stuetz_X[8], 6 * z.Breite);
  dauadu::Koeffizienten(3, 2);
  for (int x = 2 * z.Breite; x <= 3 * z.Breite; x += 7) EXPECT_EQ(dauadu::Polynom(x), 8) << x;
  z = dauadu::Zustand{};
}

// Every sample count of the menu: the number of bars, the saved file's size
// and a replay's Breite.
TEST_F(DauaduTest, SampleCountsForEveryChoice) {
  // Breite is 800 / n truncated, and the run then takes as many samples as fit, 800 / Breite. So
  // 45 gives width 17 and 47 samples, and 60 gives width 13 and 61 samples, the largest number.
  const struct {
    int16_t n;
    int32_t breite, proben;
  } faelle[] = {{5, 160, 5},   {10, 80, 10},  {15, 53, 15},  {20, 40, 20},
                {25, 32, 25},  {30, 26, 30},  {35, 22, 36},  {40, 20, 40},
                {45, 17, 47},  {50, 16, 50},  {55, 14, 57},  {60, 13, 61}};
  for (const auto& f : faelle) {
    // The previous pass left the flag true, which would hide a run that fails to set it.
    dauadu::zustand.adu_ende = false;
    // Long enough for 61 samples at 1250 ms each, then "Beenden".
    bool geschlossen = Lauf("wait 90000\nkey Esc\n", [&] { dauadu::SteuerADU(f.n); });
    ASSERT_FALSE(geschlossen) << f.n;
    const dauadu::Zustand& z = dauadu::zustand;
    // True only after a complete run; the cases that press Esc early expect false.
    EXPECT_TRUE(dauadu::adu_ende()) << f.n;
    EXPECT_EQ(z.Breite, f.breite) << f.n;
    EXPECT_EQ(static_cast<int32_t>(z.Werte.size()), f.proben) << f.n;
    EXPECT_EQ(z.Signal.size(), 12u) << f.n;
    // The last bar ends by the end of the time axis.
    EXPECT_LE(52 + f.proben * f.breite, 852) << f.n;

    dauadu::SpeichernRechtecke(3);
    EXPECT_EQ(fs::file_size(Pfad(3)), 2u * (12 + static_cast<unsigned>(f.proben))) << f.n;
    // Copies are needed because z refers to the live state, which CleaningWoman empties next. The
    // later comparison then shows that the values really came from the file.
    const std::vector<int16_t> signal = z.Signal, werte = z.Werte;
    dauadu::CleaningWoman(true);
    EXPECT_TRUE(z.Werte.empty());
    EXPECT_TRUE(z.Signal.empty());
    EXPECT_EQ(dauadu::Datei_Lesen(dauadu::Dateiname(3)), f.proben) << f.n;
    EXPECT_EQ(z.Signal, signal) << f.n;
    EXPECT_EQ(z.Werte, werte) << f.n;
    // The file holds no width, so reading works it out from the sample count: 800 / 47 gives 17
    // again.
    EXPECT_EQ(z.Breite, f.breite) << f.n;
    dauadu::CleaningWoman(true);
  }
}

TEST_F(DauaduTest, BeendenDuringSamplingOffersNoSave) {
  // Two samples are taken (at 0 ms and after 1250 ms), then Esc.
  bool geschlossen = Lauf("wait 2000\nkey Esc\nwait 2000\n", [] { dauadu::SteuerADU(10); });
  EXPECT_FALSE(geschlossen);
  EXPECT_FALSE(dauadu::adu_ende());
  // The third sample would be due at 2500 ms, after the Esc at 2000 ms.
  EXPECT_EQ(dauadu::zustand.Werte.size(), 2u);
  // Returned at once, without waiting for another "Beenden".
  EXPECT_LT(jetzt, 3000u);
}

TEST_F(DauaduTest, PauseWaitsForF3Only) {
  // F3 pauses; Esc and a click do not end the pause; the second F3 does.
  bool geschlossen = Lauf(
      "wait 100\nkey F3\nwait 5000\nkey Esc\nclick 320 100\nwait 5000\nkey F3\nwait 100\n"
      "key Esc\nwait 3000\n",
      [] { dauadu::SteuerADU(5); });
  EXPECT_FALSE(geschlossen);
  EXPECT_FALSE(dauadu::adu_ende());
  // One sample before the pause, none during it, one after F3 before Esc.
  EXPECT_EQ(dauadu::zustand.Werte.size(), 2u);
  // The second F3 comes at 100 + 5000 + 5000 = 10100 ms. Had the Esc or the click ended the pause,
  // the run would have returned near 5100 ms.
  EXPECT_GT(jetzt, 10000u);
}

TEST_F(DauaduTest, FileFormatByteForByte) {
  dauadu::zustand.Signal = Basis();
  dauadu::zustand.Werte = {300, 0, -2, 450, 1};
  dauadu::SpeichernRechtecke(1);
  const std::string bytes = Lies(Pfad(1));
  // Twelve signal values and five samples, two bytes each.
  ASSERT_EQ(bytes.size(), 34u);
  EXPECT_EQ(bytes, Bytes(Datei({300, 0, -2, 450, 1})));
  // The first sample starts at byte 2 * 12 = 24 and the third, -2, at byte 28. Written out as
  // constants, these checks do not lean on the Bytes helper.
  EXPECT_EQ(static_cast<unsigned char>(bytes[24]), 0x2C);
  EXPECT_EQ(static_cast<unsigned char>(bytes[25]), 0x01);
  EXPECT_EQ(static_cast<unsigned char>(bytes[28]), 0xFE);
  EXPECT_EQ(static_cast<unsigned char>(bytes[29]), 0xFF);
  // No temporary file is left beside it.
  EXPECT_EQ(std::distance(fs::directory_iterator(Pfad(1).parent_path()), fs::directory_iterator{}), 1);

  EXPECT_TRUE(dauadu::Datei_Vorhanden(1));
  EXPECT_FALSE(dauadu::Datei_Vorhanden(2));

  // Saving again to the same number keeps only the second values.
  dauadu::zustand.Werte = {7};
  dauadu::SpeichernRechtecke(1);
  // The shorter content must replace the whole file: 26 bytes, with nothing left over from the
  // earlier 34.
  EXPECT_EQ(Lies(Pfad(1)), Bytes(Datei({7})));

  // 61 samples, the most a run takes.
  dauadu::zustand.Werte.assign(61, 100);
  dauadu::SpeichernRechtecke(12);
  EXPECT_EQ(fs::file_size(Pfad(12)), 146u);
  EXPECT_EQ(Pfad(12).filename(), "Datei12");
}

TEST_F(DauaduTest, RefusedFilesAreLeftUntouched) {
  fs::create_directories(verzeichnis / "rechtdat");
  // Valid lengths are even and run from 26 to 146 bytes. The cases also fix which error wins: 5001
  // bytes are odd yet count as too long, while 25 bytes are odd and already beyond the 24 signal
  // bytes, so they count as odd and not as too short.
  const struct {
    const char* was;
    std::function<void(const fs::path&)> anlegen;
    dauadu::Lesefehler fehler;
  } faelle[] = {
      {"missing", [](const fs::path&) {}, dauadu::Lesefehler::fehlt},
      {"a directory", [](const fs::path& p) { fs::create_directories(p / "x"); },
       dauadu::Lesefehler::keineDatei},
      {"empty", [](const fs::path& p) { Schreib(p, ""); }, dauadu::Lesefehler::zuKurz},
      {"base values only", [](const fs::path& p) { Schreib(p, Bytes(Basis())); },
       dauadu::Lesefehler::zuKurz},
      {"eleven values", [](const fs::path& p) { Schreib(p, Bytes(std::vector<int16_t>(11, 5))); },
       dauadu::Lesefehler::zuKurz},
      {"odd length", [](const fs::path& p) { Schreib(p, Bytes(Datei({1, 2})) + "x"); },
       dauadu::Lesefehler::ungerade},
      {"one byte short of 13 values", [](const fs::path& p) { Schreib(p, Bytes(Datei({1})).substr(0, 25)); },
       dauadu::Lesefehler::ungerade},
      {"62 samples", [](const fs::path& p) { Schreib(p, Bytes(Datei(std::vector<int16_t>(62, 9)))); },
       dauadu::Lesefehler::zuLang},
      {"far too long", [](const fs::path& p) { Schreib(p, std::string(5001, 'a')); },
       dauadu::Lesefehler::zuLang},
  };
  int k = 1;
  for (const auto& f : faelle) {
    // Each case gets its own file number, so what one leaves behind cannot affect the next.
    const fs::path p = Pfad(k);
    f.anlegen(p);
    // Only a plain file has bytes to compare; the missing file and the directory are checked by
    // existence alone.
    const bool datei = fs::is_regular_file(p);
    const std::string vorher = datei ? Lies(p) : "";
    // Leftover samples are planted so that the check for an empty list proves that a refusal
    // clears them.
    dauadu::zustand.Werte = {1, 2, 3};
    EXPECT_EQ(dauadu::Datei_Lesen(p.string()), 0) << f.was;
    EXPECT_EQ(dauadu::zustand.lesefehler, f.fehler) << f.was;
    EXPECT_FALSE(dauadu::Lesefehlertext(f.fehler).empty());
    EXPECT_TRUE(dauadu::zustand.Werte.empty()) << f.was;
    EXPECT_TRUE(dauadu::zustand.Signal.empty()) << f.was;
    // A failed read must not create the missing file either.
    EXPECT_EQ(fs::exists(p), f.fehler != dauadu::Lesefehler::fehlt) << f.was;
    if (datei) {
      EXPECT_EQ(Lies(p), vorher) << f.was;
    }
    ++k;
  }
  // The limits themselves are accepted.
  Schreib(Pfad(11), Bytes(Datei({40})));
  EXPECT_EQ(dauadu::Datei_Lesen(dauadu::Dateiname(11)), 1);
  // A single sample fills the whole axis of 800; 61 samples get 800 / 61 = 13.
  EXPECT_EQ(dauadu::zustand.Breite, 800);
  Schreib(Pfad(12), Bytes(Datei(std::vector<int16_t>(61, 9))));
  EXPECT_EQ(dauadu::Datei_Lesen(dauadu::Dateiname(12)), 61);
  EXPECT_EQ(dauadu::zustand.Breite, 13);
}

TEST_F(DauaduTest, RefusedReplayShowsAMessageAndReturns) {
  fs::create_directories(verzeichnis / "rechtdat");
  Schreib(Pfad(4), Bytes(Datei({1, 2})) + "x");
  const std::string vorher = Lies(Pfad(4));
  bool geschlossen = Lauf("wait 500\nshot abgelehnt.png\nkey Space\nwait 100\n", [&] {
    dauadu::SteuerDAU(4);
  });
  EXPECT_FALSE(geschlossen);
  EXPECT_GE(jetzt, 500u) << "the message waits for the key";
  EXPECT_LT(jetzt, 1000u) << "a key ends the message";
  EXPECT_EQ(Lies(Pfad(4)), vorher);
  // SetUp left both of these empty, so they show that the refused replay drew no interval and
  // opened no table.
  EXPECT_EQ(dauadu::zustand.intervalle, 0);
  EXPECT_TRUE(Tabellen::zustand.liste.empty());
  EXPECT_TRUE(fs::exists(verzeichnis / "abgelehnt.png"));
}

TEST_F(DauaduTest, MessageWaitsForAKeyOrAClick) {
  const struct {
    const char* skript;
    // Earliest time in ms at which the message may end.
    uint64_t ab;
  } faelle[] = {
      {"wait 8000\nkey Space\nwait 100\n", 8000},
      {"wait 7000\nclick 320 240\nwait 100\n", 7000},
  };
  for (const auto& f : faelle) {
    EXPECT_FALSE(Lauf(f.skript, [] {
      events::InitEvents();
      dauadu::SteuerDAU(9);
    })) << f.skript;
    EXPECT_GE(jetzt, f.ab) << f.skript;
    // The script has another 100 ms to go after the key or click, so the box must close at once
    // and not when the script ends.
    EXPECT_LT(jetzt, f.ab + 100) << f.skript;
    EXPECT_EQ(dauadu::zustand.lesefehler, dauadu::Lesefehler::fehlt);
  }
  // Without either the box stays until the script has run out.
  EXPECT_TRUE(Lauf("wait 20000\n", [] { dauadu::SteuerDAU(9); }));
}

TEST_F(DauaduTest, FailedSaveKeepsTheEarlierFileAndGoesOn) {
  dauadu::zustand.Signal = Basis();
  dauadu::zustand.Werte = {10, 20, 30};
  // A missing directory is created.
  dauadu::SetzeDatenVerzeichnis((verzeichnis / "neu" / "rechtdat").string());
  dauadu::SpeichernRechtecke(2);
  EXPECT_EQ(Lies(Pfad(2)), Bytes(Datei({10, 20, 30})));

  // A write-protected file is refused, not replaced.
  fs::permissions(Pfad(2), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  // Differs from the stored samples, so a replaced file would show in the comparison.
  dauadu::zustand.Werte = {99};
  bool geschlossen = Lauf("wait 300\nshot nicht_gespeichert.png\nkey Return\nwait 100\n",
                          [] { dauadu::SpeichernRechtecke(2); });
  EXPECT_FALSE(geschlossen);
  EXPECT_EQ(Lies(Pfad(2)), Bytes(Datei({10, 20, 30})));
  // Saving must not loosen the protection on its way to refusing.
  EXPECT_EQ(fs::status(Pfad(2)).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  EXPECT_EQ(dauadu::zustand.Werte, std::vector<int16_t>{99}) << "the lists are not changed";

  // The data directory lies below a plain file: nothing can be created.
  Schreib(verzeichnis / "kein_ordner", "x");
  // A path component that is a plain file makes creating the directory fail whatever the
  // permissions are.
  dauadu::SetzeDatenVerzeichnis((verzeichnis / "kein_ordner" / "rechtdat").string());
  geschlossen = Lauf("wait 300\nkey Esc\nwait 100\n", [] { dauadu::SpeichernRechtecke(1); });
  EXPECT_FALSE(geschlossen);
  EXPECT_EQ(Lies(verzeichnis / "kein_ordner"), "x");
}

// What the message box says for each kind of trouble; the files involved
// are unchanged afterwards.
TEST_F(DauaduTest, MessagesSayWhatIsWrong) {
  const fs::path daten = verzeichnis / "rechtdat";
  fs::create_directories(daten);
  const std::string name = dauadu::Dateiname(1);
  // The path length depends on the build directory, so the expected line is shortened in the same
  // way as the message, to 54.
  const std::string zeileDatei = "Datei: " + dauadu::Kuerzen(name, 54);
  const std::string frueher = "Eine frühere Datei bleibt unverändert.";
  const std::string nichtGespeichert = "Die Werte konnten nicht gespeichert werden.";
  const std::string nichtBenutzt = "Die gespeicherten Werte können nicht benutzt werden:";
  // The line about an earlier file is expected only where a regular file already stands under the
  // name, which is the write-protected case.
  const struct {
    const char* was;
    std::function<void()> anlegen;
    bool speichern;  // else replay
    std::vector<std::string> meldung;
  } faelle[] = {
      {"replay of a missing file", [] {}, false,
       {nichtBenutzt, "Die Datei ist nicht vorhanden.", zeileDatei}},
      {"replay of a FIFO", [&] { ASSERT_EQ(::mkfifo(name.c_str(), 0644), 0); }, false,
       {nichtBenutzt, "Unter dem Namen liegt keine gewöhnliche Datei.", zeileDatei}},
      {"replay of a directory", [&] { fs::create_directory(name); }, false,
       {nichtBenutzt, "Unter dem Namen liegt keine gewöhnliche Datei.", zeileDatei}},
      {"save over a write-protected file",
       [&] {
         Schreib(name, "alt");
         fs::permissions(name, fs::perms::owner_read);
       },
       true,
       {nichtGespeichert, "Die Datei ist schreibgeschützt und wurde nicht ersetzt.", zeileDatei,
        frueher}},
      {"save over a directory", [&] { fs::create_directory(name); }, true,
       {nichtGespeichert, "Unter dem Namen liegt keine gewöhnliche Datei.", zeileDatei}},
  };
  for (const auto& f : faelle) {
    // All cases use the name of file 1, so the directory is emptied before each one.
    for (const auto& e : fs::directory_iterator(daten)) fs::remove_all(e.path());
    // A failed ASSERT inside anlegen leaves only that lambda, not the test.
    f.anlegen();
    // The guard keeps Lies away from the FIFO, where opening for reading would block without a
    // writer.
    const bool regulaer = fs::is_regular_file(fs::symlink_status(name));
    const std::string vorher = regulaer ? Lies(name) : "";
    dauadu::zustand.Signal = Basis();
    dauadu::zustand.Werte = {1, 2, 3};
    const bool geschlossen = Lauf("wait 100\nkey Space\nwait 100\n", [&] {
      if (f.speichern)
        dauadu::SpeichernRechtecke(1);
      else
        dauadu::SteuerDAU(1);
    });
    EXPECT_FALSE(geschlossen) << f.was;
    EXPECT_EQ(dauadu::zustand.meldung, f.meldung) << f.was;
    EXPECT_EQ(fs::is_regular_file(fs::symlink_status(name)), regulaer) << f.was;
    if (regulaer) {
      EXPECT_EQ(Lies(name), vorher) << f.was;
    }
    // Counts the entry under test itself, if there is one. For the missing file the count must
    // stay 0, as a replay creates nothing.
    EXPECT_EQ(std::distance(fs::directory_iterator(daten), fs::directory_iterator{}),
              fs::exists(fs::symlink_status(name)) ? 1 : 0)
        << f.was << ": nothing else is left behind";
    // Cleared so that the next case cannot pass on this case's text.
    dauadu::zustand.meldung.clear();
  }
  // Below a plain file nothing can be written, and there was no earlier file.
  Schreib(verzeichnis / "kein_ordner", "x");
  dauadu::SetzeDatenVerzeichnis((verzeichnis / "kein_ordner").string());
  EXPECT_FALSE(Lauf("wait 100\nkey Space\nwait 100\n", [] { dauadu::SpeichernRechtecke(2); }));
  EXPECT_EQ(dauadu::zustand.meldung,
            (std::vector<std::string>{nichtGespeichert, "Das Verzeichnis ist nicht beschreibbar.",
                                      "Datei: " + dauadu::Kuerzen(dauadu::Dateiname(2), 54)}));
  EXPECT_EQ(Lies(verzeichnis / "kein_ordner"), "x");
}

// A replay of m samples draws m intervals, never more, then the red curve.
TEST_F(DauaduTest, ReplayDrawsExactlyMIntervals) {
  fs::create_directories(verzeichnis / "rechtdat");
  for (int m : {1, 5, 31, 36, 61}) {
    Schreib(Pfad(5), Bytes(Datei(std::vector<int16_t>(static_cast<size_t>(m), 200))));
    // Starts at -1 so that the check for 0 fails if f never gets as far as counting.
    int rot = 0, weissDanach = -1;
    // Truncated widths leave a rest at the right: 31 samples end at 31 * 25 = 775 and 61 at 61 *
    // 13 = 793. With 1 or 5 samples the axis is filled to 800, so there is no strip to look at and
    // 0 is taken.
    const int32_t ende = m * (800 / m);
    bool geschlossen = Lauf("wait 60000\nkey Esc\n", [&] {
      dauadu::SteuerDAU(5);
      rot = ImBild(51, 851, bgi::Red);
      // Nothing white right of the last interval's end (the table is below).
      weissDanach = ende + 3 <= 800 ? ImBild(51 + ende + 3, 851, bgi::White) : 0;
    });
    EXPECT_FALSE(geschlossen) << m;
    EXPECT_EQ(dauadu::zustand.intervalle, m);
    EXPECT_GT(rot, 100) << m;
    EXPECT_EQ(weissDanach, 0) << m;
    EXPECT_EQ(dauadu::zustand.Modus, 1) << "the red curve uses the degree-11 polynomial";
    dauadu::CleaningWoman(true);
  }
}

// Level stretches show the rounded code; halves go to the even neighbour.
TEST_F(DauaduTest, ReplayListsRoundedCodes) {
  fs::create_directories(verzeichnis / "rechtdat");
  // The amplitudes give 4.53, 8.5, 42.5 and 246.5. The first tells rounding from truncation, the
  // other three tell rounding to even from rounding up, which would list 9, 43 and 247.
  const struct {
    int16_t amplitude;
    const char* dez;
    const char* bin;
  } faelle[] = {{8, "5", "00000101"}, {15, "8", "00001000"}, {75, "42", "00101010"},
                {435, "246", "11110110"}};
  for (const auto& f : faelle) {
    Schreib(Pfad(6), Bytes(Datei(std::vector<int16_t>(6, f.amplitude))));
    bool geschlossen = Lauf("wait 20000\nkey Esc\n", [] { dauadu::SteuerDAU(6); });
    ASSERT_FALSE(geschlossen);
    // One row per interval, with the decimal code in column 0 and the binary code in column 1.
    const auto& zeilen = Tabellen::zustand.liste[0].rows;
    ASSERT_EQ(zeilen.size(), 6u);
    // Interval 2 onwards lies between four equal support points.
    for (size_t i = 2; i < 6; ++i) {
      EXPECT_EQ(zeilen[i][0], f.dez) << f.amplitude << " row " << i;
      EXPECT_EQ(zeilen[i][1], f.bin) << f.amplitude << " row " << i;
    }
    dauadu::CleaningWoman(true);
  }
}

TEST_F(DauaduTest, BeendenDuringReplayDrawsNoRedCurve) {
  fs::create_directories(verzeichnis / "rechtdat");
  Schreib(Pfad(7), Bytes(Datei(std::vector<int16_t>(20, 150))));
  // The -1 shows whether the count was taken at all, since 0 is the expected result.
  int rot = -1;
  bool geschlossen = Lauf("wait 1600\nkey Esc\nwait 2000\n", [&] {
    dauadu::SteuerDAU(7);
    rot = ImBild(51, 851, bgi::Red);
  });
  EXPECT_FALSE(geschlossen);
  EXPECT_EQ(rot, 0);
  // Esc at 1600 ms falls in the middle of the replay: some of the 20 intervals are drawn, but not
  // all.
  EXPECT_GT(dauadu::zustand.intervalle, 0);
  EXPECT_LT(dauadu::zustand.intervalle, 20);
}

TEST_F(DauaduTest, StandardValuesDrawSixToThirtyIntervals) {
  // The session is built by hand because Lauf takes no seed; the setup follows the same order as
  // there.
  for (uint32_t seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
    events::RandSeed(seed);
    int rot = -1, balken = 0;
    // The seed of the time of day differs per session seed.
    headless::Session s("wait 60000\nkey Esc\n", verzeichnis.string(), seed);
    Grafik::Graf_Auf();
    Menue::Init_menue();
    Vgeschw::Init_Zeit();
    // A script that runs out would throw ProgramClosed here, so this also checks that Esc ends the
    // replay.
    EXPECT_NO_THROW({
      dauadu::SteuerDAU(0);
      rot = ImBild(51, 851, bgi::Red);
      balken = ImBild(51, 851, bgi::Cyan);
    });
    Menue::Ende_menue();
    const int n = dauadu::zustand.intervalle;
    // Without a file the number of intervals is drawn at random, in steps of six.
    EXPECT_TRUE(n == 6 || n == 12 || n == 18 || n == 24 || n == 30) << n;
    // The standard values have no recorded signal to compare with, so no red curve may appear.
    EXPECT_EQ(rot, 0);
    EXPECT_GT(balken, 0);
    dauadu::CleaningWoman(true);
  }
}

// The picture of an A/D run: the fixed parts are where they belong.
TEST_F(DauaduTest, ADPictureFixedParts) {
  std::vector<uint16_t> px;
  bool geschlossen = Lauf("wait 8000\nshot ad_5.png\nkey Esc\n", [&] {
    dauadu::SteuerADU(5);
    auto p = [](int32_t x, int32_t y) {
      return bgi::GetPixel(Grafik::SkaliereX(x), Grafik::SkaliereY(y));
    };
    // The time axis lies at y 541 and the amplitude axis at x 51. Code 50 belongs to the amplitude
    // 50 * 450 / 255, about 88, so its tick stands 88 above the time axis.
    px = {p(400, 541), p(51, 300), p(881, 541), p(41, 541 - 88), p(20, 570), p(770, 570)};
  });
  // This has to be an ASSERT: if the script ran out first, px would still be empty and the
  // indexing below would go out of range.
  ASSERT_FALSE(geschlossen);
  EXPECT_EQ(px[0], bgi::Yellow) << "time axis";
  EXPECT_EQ(px[1], bgi::Yellow) << "amplitude axis";
  EXPECT_EQ(px[2], bgi::Yellow) << "arrow head";
  EXPECT_EQ(px[3], bgi::Yellow) << "tick of code 50";
  EXPECT_EQ(px[4], bgi::White) << "first table";
  EXPECT_EQ(px[5], bgi::White) << "fourth table";
  const auto& zeilen = Tabellen::zustand.liste[0].rows;
  ASSERT_EQ(zeilen.size(), 5u);
  for (size_t i = 0; i < 5; ++i) {
    const int32_t q = dauadu::AduCode(dauadu::zustand.Werte[i]);
    char dez[8];
    // The A/D table pads the decimal code to three places, so 5 is listed with two leading blanks,
    // unlike in the D/A table.
    std::snprintf(dez, sizeof dez, "%3d", static_cast<int>(q));
    EXPECT_EQ(zeilen[i][0], dez);
    EXPECT_EQ(zeilen[i][1], dauadu::Binaer(q));
  }
}

// A/D run, save, D/A replay of that file: the bars stand where the A/D run
// took its samples, and the red curve is exactly the A/D run's white curve.
TEST_F(DauaduTest, ReplayOfASavedRunRedrawsItsSignal) {
  // One script serves both halves: the first Esc ends the A/D run, the second the replay.
  std::vector<int32_t> weiss, rot;
  std::vector<int16_t> proben;
  bool geschlossen = Lauf("wait 9000\nkey Esc\nwait 6000\nshot replay.png\nkey Esc\n", [&] {
    dauadu::SteuerADU(5);
    // Polynom works on the current coefficients, which the replay replaces, so the curve is
    // recorded here point by point.
    for (int32_t x = 0; x <= 800; ++x) weiss.push_back(dauadu::Polynom(x));
    proben = dauadu::zustand.Werte;
    dauadu::SpeichernRechtecke(1);
    // Values and screen are both cleared, so what is found afterwards can only come from the file
    // and the replay.
    dauadu::CleaningWoman(true);
    bgi::ClearDevice();
    dauadu::SteuerDAU(1);
    for (int32_t x = 0; x <= 800; ++x) rot.push_back(dauadu::Polynom(x));
  });
  ASSERT_FALSE(geschlossen);
  EXPECT_EQ(fs::file_size(Pfad(1)), 34u);
  EXPECT_EQ(dauadu::zustand.Werte, proben);
  EXPECT_EQ(dauadu::zustand.intervalle, 5);
  // Equality is exact because the file keeps the twelve signal values, from which the same
  // degree-11 polynomial is built again.
  EXPECT_EQ(rot, weiss);
  // Red pixels lie on the curve, here the middle of the time axis.
  const int16_t px = Grafik::SkaliereX(51 + 400);
  // Screen y grows downwards, so the curve's height is subtracted from the axis at 541. The loop
  // allows two device pixels either way for scaling and rounding.
  const int16_t py = Grafik::SkaliereY(541 - weiss[400]);
  int rotNahe = 0;
  for (int dy = -2; dy <= 2; ++dy)
    if (bgi::GetPixel(px, static_cast<int16_t>(py + dy)) == bgi::Red) ++rotNahe;
  EXPECT_GT(rotNahe, 0);
  // Each replay bar's left edge at the time of its sample, at its height.
  for (size_t j = 0; j < proben.size(); ++j) {
    // Five samples are 800 / 5 = 160 apart, and the bars start just right of the axis: at 52, 212,
    // 372, 532 and 692.
    const int32_t x = 51 + 1 + static_cast<int32_t>(j) * 160;
    EXPECT_EQ(bgi::GetPixel(Grafik::SkaliereX(x), Grafik::SkaliereY(540 - 2)), bgi::Cyan) << j;
  }
}

// The whole program: A/D with 5 samples, "Ja" and "Datei 1"; then D/A with
// "Ja" and "Datei 1" replays the file.
TEST_F(DauaduTest, WholeProgramSaveAndReplay) {
  const std::string daten = (verzeichnis / "daten").string();
  const std::string ad =
      "wait 100\nkey Space\nwait 500\nshot menu7.png\nkey Up\nkey Return\nwait 9000\n"
      "shot ad.png\nkey Esc\nwait 500\nshot speichern.png\nkey Return\nwait 500\n"
      "shot zurueck.png\nkey Esc\nwait 500\n";
  const fs::path logAd = verzeichnis / "ad.log";
  ASSERT_EQ(app::RunScript(ad, verzeichnis.string(), 3,
                             {"--data-dir", daten, "--start", "14", "--log", logAd.string()}),
            0);
  const fs::path datei = fs::path(daten) / "Datei1";
  // Must hold before going on, since file_size throws for a missing file.
  ASSERT_TRUE(fs::exists(datei));
  EXPECT_EQ(fs::file_size(datei), 34u);
  // The log names files with forward slashes, hence generic_string.
  EXPECT_NE(Lies(logAd).find("write " + datei.generic_string()), std::string::npos);
  // Kept to show that the D/A run below only reads the file.
  const std::string vorher = Lies(datei);

  const std::string da =
      "wait 100\nkey Space\nwait 500\nshot menu9.png\nkey Return\nwait 6000\n"
      "shot da.png\nkey Esc\nwait 500\n";
  const fs::path logDa = verzeichnis / "da.log";
  // The second run gets the same data directory but another start number, 15 instead of 14.
  ASSERT_EQ(app::RunScript(da, verzeichnis.string(), 4,
                             {"--data-dir", daten, "--start", "15", "--log", logDa.string()}),
            0);
  EXPECT_NE(Lies(logDa).find("read " + datei.generic_string()), std::string::npos);
  EXPECT_EQ(Lies(datei), vorher);
  for (const char* shot : {"menu7.png", "ad.png", "speichern.png", "zurueck.png", "menu9.png",
                           "da.png"})
    EXPECT_TRUE(fs::exists(verzeichnis / shot)) << shot;
}

// A save that cannot be written: the message, the earlier file kept, and the
// sample-count menu comes back.
TEST_F(DauaduTest, WholeProgramFailedSaveGoesOn) {
  const fs::path daten = verzeichnis / "daten";
  fs::create_directories(daten);
  // The hex escape ends before the h, which is no hex digit, so \xfc is a single byte. The text is
  // no valid sample file, but saving must leave it alone all the same.
  Schreib(daten / "Datei1", "fr\xfchere Werte");
  fs::permissions(daten / "Datei1", fs::perms::owner_read);
  // After the refused save, Space closes the message; the second shot is then taken with the menu
  // back, and the last Esc leaves it.
  const std::string ad =
      "wait 100\nkey Space\nwait 500\nkey Up\nkey Return\nwait 9000\nkey Esc\nwait 500\n"
      "key Return\nwait 500\nshot meldung.png\nkey Space\nwait 500\nshot menu7.png\n"
      "key Esc\nwait 500\n";
  ASSERT_EQ(app::RunScript(ad, verzeichnis.string(), 3,
                             {"--data-dir", daten.string(), "--start", "14"}),
            0);
  // Compared byte for byte, so a partly written or replaced file would be noticed.
  EXPECT_EQ(Lies(daten / "Datei1"), "fr\xfchere Werte");
  EXPECT_TRUE(fs::exists(verzeichnis / "meldung.png"));
  EXPECT_TRUE(fs::exists(verzeichnis / "menu7.png"));
}

}  // namespace
