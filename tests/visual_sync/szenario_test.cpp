// Whole runs of the three visualisations on the headless backend: the fixed
// parts of the picture, pause and end, and the lines freed on every way out.
#include <filesystem>
#include <string>

#include "fixture.h"
#include "platform/bgi/graph.h"
#include "support/support.h"

using namespace Rech_Syn;

namespace {

std::string Ablage() {
  std::string d = std::string(NL_BINARY_DIR) + "/visual_sync_shots";
  std::filesystem::create_directories(d);
  return d;
}

std::string Datei(const std::string& name) {
  return testsupport::ReadFile(Ablage() + "/" + name);
}

// The colour at a virtual position.
uint16_t Farbe(int32_t x, int32_t y) {
  return bgi::GetPixel(Grafik::SkaliereX(x), Grafik::SkaliereY(y));
}
uint16_t Geraet(Grafik::Farbtyp f) { return Grafik::Geraetefarbe(f); }

// Pixels of a colour in a virtual rectangle.
int Anzahl(int32_t x1, int32_t y1, int32_t x2, int32_t y2, Grafik::Farbtyp f) {
  int n = 0;
  for (int y = Grafik::SkaliereY(y1); y <= Grafik::SkaliereY(y2); ++y)
    for (int x = Grafik::SkaliereX(x1); x <= Grafik::SkaliereX(x2); ++x)
      n += bgi::GetPixel(static_cast<int16_t>(x), static_cast<int16_t>(y)) == Geraet(f);
  return n;
}

class Szenario : public ::testing::Test {
 protected:
  // Runs at the top speed unless a level is given.
  void Starte(const std::string& skript, int16_t stufe = 11) {
    sitzung_ = std::make_unique<headless::Session>(skript, Ablage(), 3);
    Grafik::Graf_Auf();
    Vgeschw::zustand.stufe = stufe;
    events::RandSeed(11);
    zustand = Zustand{};
  }
  void TearDown() override {
    EXPECT_EQ(zustand.sender, nullptr);
    EXPECT_EQ(zustand.empfaenger, nullptr);
    Freigeben();
    Grafik::Graf_Zu();
    sitzung_.reset();
  }
  uint64_t Jetzt() { return sitzung_->backend().Now(); }

  // The parts every synchronisation picture shares.
  void GemeinsamesBild() {
    EXPECT_EQ(Farbe(350, 250), Geraet(Grafik::rot));  // sender's top bar
    EXPECT_EQ(Farbe(335, 500), Geraet(Grafik::rot));  // channel wall
    EXPECT_EQ(Farbe(370, 750), Geraet(Grafik::rot));  // receiver's base
    EXPECT_GT(Anzahl(300, 200, 400, 225, Grafik::weiss), 0);  // "Sender"
    EXPECT_GT(Anzahl(300, 780, 420, 805, Grafik::weiss), 0);  // "Empfänger"
  }
  void Leiste(int32_t x1, int32_t x2) {
    EXPECT_EQ(Farbe((x1 + x2) / 2, 850), Geraet(Grafik::weiss));
    EXPECT_EQ(Farbe((x1 + x2) / 2, 950), Geraet(Grafik::weiss));
  }

  std::unique_ptr<headless::Session> sitzung_;
};


TEST_F(Szenario, SynchronShowsPictureTitleBarAndDataOnBothLines) {
  Starte("wait 20\nkey F2\nwait 3000\nshot synchron.png\nkey Esc\nwait 500\n");
  Synchron();
  EXPECT_LT(Jetzt(), 3100u);  // Esc ended it
  GemeinsamesBild();
  EXPECT_GT(Anzahl(170, 0, 600, 30, Grafik::gelb), 50);  // title
  EXPECT_GT(Anzahl(765, 210, 900, 235, Grafik::weiss), 0);  // "Differenz"
  Leiste(0, 250);
  Leiste(750, 1000);
  // Data on both lines: solid white and empty cells, on the sender's line
  // and, after the channel, on the receiver's.
  EXPECT_GT(Anzahl(0, 290, 330, 290, Grafik::weiss), 10);
  EXPECT_GT(Anzahl(0, 290, 330, 290, Grafik::schwarz), 10);
  EXPECT_GT(Anzahl(350, 710, 740, 710, Grafik::weiss), 10);
  EXPECT_GT(Anzahl(420, 710, 740, 710, Grafik::schwarz), 10);
  EXPECT_EQ(Farbe(800, 500), Geraet(Grafik::schwarz));  // the lines end at 740
}

TEST_F(Szenario, SynchronPauseEndsOnlyOnF3AndEscInItIsConsumed) {
  Starte(
         "wait 500\nkey F3\nwait 50\nshot p1.png\nkey Esc\nwait 100\nshot p2.png\n"
         "key a\nwait 50\nkey F3\nwait 300\nshot p3.png\nkey Esc\nwait 300\n");
  Synchron();
  EXPECT_GE(Jetzt(), 1000u);  // the Esc in the pause did not end it
  EXPECT_LT(Jetzt(), 1100u);
  std::string a = Datei("p1.png"), b = Datei("p2.png"), c = Datei("p3.png");
  ASSERT_FALSE(a.empty());
  EXPECT_TRUE(a == b);  // nothing moved while paused
  EXPECT_FALSE(b == c);
}

TEST_F(Szenario, SynchronEndPhaseWaitsForEscOnly) {
  // F2 at once, F4 soon after: flags and a few data bits, then the run-out.
  Starte("wait 10\nkey F2\nwait 200\nkey F4\nwait 2000\nshot ende.png\nkey a\n"
                    "click 320 240\nkey F3\nwait 200\nkey Esc\nwait 200\n");
  Synchron();
  EXPECT_GE(Jetzt(), 2400u);
  EXPECT_LT(Jetzt(), 2500u);
  EXPECT_EQ(zustand.phase, Phase::ende);
}

TEST_F(Szenario, PlusAndMinusChangeThePaceWhileItRuns) {
  // From level 6: three "+" give 100 ms a step, then one "-" 150 ms.
  Starte("wait 10\nkey +\nwait 600\nkey +\nwait 600\nkey +\nwait 600\nkey -\nwait 2000\n"
         "key Esc\nwait 1000\n",
         6);
  Ohnesynchron(3);
  EXPECT_EQ(Vgeschw::zustand.stufe, 8);
  EXPECT_LT(Jetzt(), 3810u + 160u);
}

TEST_F(Szenario, SynchronFreesItsLinesWhenTheProgramCloses) {
  Starte("wait 10\nkey F2\nwait 300\n");
  EXPECT_THROW(Synchron(), events::ProgramClosed);
}

TEST_F(Szenario, AsynchronShowsFrameDisplayProtocolAndReceivedBits) {
  Starte("wait 10\nkey F2\nwait 1500\nshot asynchron.png\nkey Esc\nwait 300\n");
  Asynchron(8, 13, 17, 19);  // 1200 O 8,2
  EXPECT_LT(Jetzt(), 1600u);
  GemeinsamesBild();
  EXPECT_GT(Anzahl(150, 0, 600, 30, Grafik::gelb), 50);  // title
  Leiste(125, 375);
  Leiste(625, 875);
  // Frame display and received-bits box, with the separators before the
  // parity bit.
  EXPECT_EQ(Farbe(25, 160), Geraet(Grafik::weiss));
  EXPECT_EQ(Farbe(880, 800), Geraet(Grafik::weiss));
  EXPECT_EQ(Farbe(206, 185), Geraet(Grafik::weiss));
  EXPECT_EQ(Farbe(955, 775), Geraet(Grafik::weiss));
  EXPECT_GT(Anzahl(40, 640, 190, 710, Grafik::tuerkis), 50);  // protocol
  EXPECT_GT(Anzahl(15, 165, 275, 205, Grafik::gelb), 20);     // frame digits
  EXPECT_GT(Anzahl(15, 215, 275, 245, Grafik::gelb), 5);      // markers
  EXPECT_GT(Anzahl(795, 755, 975, 795, Grafik::gelb), 20);    // received bits
  EXPECT_EQ(Farbe(995, 290), Geraet(Grafik::schwarz));        // lines end at 990
}

TEST_F(Szenario, AsynchronPauseAndProgramClosed) {
  Starte("wait 10\nkey F2\nwait 200\nkey F3\nwait 50\nkey Esc\nwait 50\nkey F3\n"
                    "wait 100\n");
  EXPECT_THROW(Asynchron(11, 14, 15, 18), events::ProgramClosed);
  EXPECT_GE(Jetzt(), 410u);
}

TEST_F(Szenario, OhnesynchronShowsDifferenceAndSignal) {
  Starte("wait 1500\nshot ohnesynchron.png\nkey Esc\nwait 300\n");
  Ohnesynchron(3);
  EXPECT_LT(Jetzt(), 1600u);
  GemeinsamesBild();
  EXPECT_GT(Anzahl(50, 0, 700, 30, Grafik::gelb), 50);       // title
  EXPECT_EQ(Farbe(150, 690), Geraet(Grafik::weiss));         // difference box
  EXPECT_GT(Anzahl(40, 700, 270, 725, Grafik::tuerkis), 50);  // its text
  Leiste(250, 500);
  Leiste(500, 750);
  EXPECT_EQ(Farbe(800, 185), Geraet(Grafik::schwarz));  // no frame display
  EXPECT_GT(Anzahl(0, 290, 330, 290, Grafik::weiss), 10);
  EXPECT_GT(Anzahl(420, 710, 990, 710, Grafik::weiss), 10);
}

TEST_F(Szenario, OhnesynchronPauseAndProgramClosed) {
  Starte("wait 100\nkey F3\nwait 50\nkey Esc\nwait 50\nkey F3\nwait 100\nkey Esc\nwait 100\n");
  Ohnesynchron(17);
  EXPECT_GE(Jetzt(), 300u);
  EXPECT_LT(Jetzt(), 400u);
  zustand = Zustand{};
}

}  // namespace
