// Stepping through a visualisation's run: Right in the pause goes one step
// on, Left one step back and Home to the first step. Every picture a pause
// shows after such keys must be, bit for bit, the picture an uninterrupted
// run of the same script shows at that step.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "erklaerung/erklaerung.h"
#include "graphics/grafik.h"
#include "menus/menue.h"
#include "pacing/dienste.h"
#include "pacing/vgeschw.h"
#include "platform/bgi/graph.h"
#include "platform/events/events.h"
#include "platform/headless/headless.h"
#include "shell/schritte.h"
#include "shell/visualisations.h"
#include "support/support.h"
#include "tables/tabellen.h"
#include "visual/conversion/dauadu.h"

namespace {

using Bild = std::vector<uint8_t>;

Bild Jetzt() {
  const uint8_t* fb = bgi::FrameBuffer();
  return Bild(fb, fb + static_cast<size_t>(bgi::FrameWidth()) * bgi::FrameHeight());
}

// What the step hook sees: every step's picture of an uninterrupted run, or
// the pictures the pauses of a stepped run show (the hook runs just before a
// Warte_Zeit pauses, so the picture is the paused one).
struct Aufnahme {
  bool alle = false;
  uint64_t grenze = 0;  // an uninterrupted run ends after this step
  std::map<uint64_t, Bild> schritte;
  std::vector<std::pair<uint64_t, Bild>> pausen;
};
Aufnahme aufnahme;

void Haken() {
  Vgeschw::Zustand& z = Vgeschw::zustand;
  if (aufnahme.alle) {
    aufnahme.schritte[z.schritte] = Jetzt();
    if (z.schritte >= aufnahme.grenze) throw events::ProgramClosed{};
    return;
  }
  const bool pausiert = z.einzel || (z.ziel != 0 && z.schritte >= z.ziel);
  if (pausiert) aufnahme.pausen.emplace_back(z.schritte, Jetzt());
}

// The shell's start-up and one run of the visualisation through its first
// menu offer (the script's first Return), until the script is used up.
void Lauf(int punkt, const std::string& skript) {
  testsupport::ResetModules();
  const shell::Visualisation& v = *shell::FindVisualisation(punkt);
  const auto dir = testsupport::FreshDir("schritte", std::to_string(punkt));
  headless::Session s(skript, dir.string(), 1);
  dauadu::SetzeDatenVerzeichnis((dir / "rechtdat").string());
  Grafik::Graf_Auf();
  Menue::Init_menue();
  Menue::Init_Auswahl(1);
  events::InitEvents();
  Vgeschw::zustand.haken = Haken;
  try {
    if (v.menu != 0) {
      Menue::Init_Auswahl(v.menu);
      int16_t id = v.menu;
      Menue::Auswahlmenue(id);
    }
    Dienste::HideMouse();
    if (v.clearScreen) Grafik::LoescheBildschirm();
    shell::RunStepped(v);
  } catch (const events::ProgramClosed&) {
  }
  Vgeschw::zustand.haken = nullptr;
  Dienste::NoSound();
  events::DoneEvents();
  Menue::Ende_menue();
  dauadu::CleaningWoman(true);
  Tabellen::ZerstoereTabellen();
  Grafik::Graf_Zu();
}

std::map<uint64_t, Bild> Ununterbrochen(int punkt, const std::string& vorspann, uint64_t bis) {
  aufnahme = Aufnahme{};
  aufnahme.alle = true;
  aufnahme.grenze = bis;
  Lauf(punkt, vorspann + "wait 600000\n");
  EXPECT_GE(aufnahme.schritte.size(), bis) << "the run ended before step " << bis;
  return std::move(aufnahme.schritte);
}

std::vector<std::pair<uint64_t, Bild>> Gestuft(int punkt, const std::string& skript) {
  aufnahme = Aufnahme{};
  Lauf(punkt, skript);
  return std::move(aufnahme.pausen);
}

std::string Tasten(const char* taste, int n, int abstand) {
  std::string s;
  for (int i = 0; i < n; ++i)
    s += "key " + std::string(taste) + "\nwait " + std::to_string(abstand) + "\n";
  return s;
}

// Every pause's picture equals the one that step showed first, and up to
// step bis the uninterrupted run's.
void Vergleiche(const std::vector<std::pair<uint64_t, Bild>>& pausen,
                const std::map<uint64_t, Bild>& frisch, uint64_t bis) {
  std::map<uint64_t, const Bild*> zuerst;
  for (const auto& [schritt, bild] : pausen) {
    auto [z, neu] = zuerst.emplace(schritt, &bild);
    if (!neu) EXPECT_TRUE(bild == *z->second) << "step " << schritt << " again";
    if (schritt > bis) continue;
    auto f = frisch.find(schritt);
    ASSERT_NE(f, frisch.end()) << "step " << schritt;
    EXPECT_TRUE(bild == f->second) << "step " << schritt;
  }
}

struct Fall {
  int punkt;
  const char* menue;  // the keys that start the run from its selection menu
  // Seeds from the clock while it runs, so that time spent paused changes
  // what comes after: the steps after the pause are compared among themselves.
  bool uhr = false;
};

class Schritte : public ::testing::TestWithParam<Fall> {};

// Pause, k steps on, k back, k on again; the steps are those of the
// keys and every picture is the uninterrupted run's.
TEST_P(Schritte, OnBackAndOnShowTheUninterruptedRunsPictures) {
  const Fall f = GetParam();
  const std::string vorspann = std::string("wait 200\n") + f.menue + "wait 3000\n";
  constexpr int k = 3;
  const auto pausen = Gestuft(f.punkt, vorspann + "key F3\nwait 3000\n" + Tasten("Right", k, 3000) +
                                           Tasten("Left", k, 3000) + Tasten("Right", k, 3000));
  ASSERT_EQ(pausen.size(), 3u * k);
  const uint64_t p = pausen[0].first - 1;  // the step the F3 pause showed
  ASSERT_GE(p, 1u);
  const uint64_t erwartet[3 * k] = {p + 1, p + 2, p + 3, p + 2, p + 1, p, p + 1, p + 2, p + 3};
  for (int i = 0; i < 3 * k; ++i) EXPECT_EQ(pausen[i].first, erwartet[i]) << "pause " << i;
  Vergleiche(pausen, Ununterbrochen(f.punkt, vorspann, p + k), f.uhr ? p : p + k);
}

std::vector<Fall> Faelle() {
  const char* ret = "key Return\n";
  return {{5, ""},  {6, ret},  {7, ret},  {8, ret},  {9, ret}, {10, ret, true},
          {11, ""}, {12, ""}, {13, ""}, {14, ret}, {15, "key Right\nwait 300\nkey Return\n"}};
}

INSTANTIATE_TEST_SUITE_P(Alle, Schritte, ::testing::ValuesIn(Faelle()),
                         [](const ::testing::TestParamInfo<Fall>& i) {
                           return "Punkt" + std::to_string(i.param.punkt);
                         });

}  // namespace
