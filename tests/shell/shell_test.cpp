/*
 * Tests the shell in the test's own process, from the parsing of options to whole scripted runs.
 * Most run tests write a script, hand it to app::RunScript or Main with a fresh folder, and judge
 * by the exit code, the pictures and logs left behind and the text on stderr or stdout. One intro
 * test instead sets up the adapter, the headless session, the graphics and the events itself, in
 * that order, so that it can read single pixels before the graphics are closed. Runs that are
 * compared byte for byte use the same seed.
 */
#include "shell/shell.h"
#include "app/headless_run.h"
#include "sprache/sprache.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "graphics/grafik.h"
#include "platform/bgi/graph.h"
#include "platform/events/events.h"
#include "platform/headless/headless.h"
#include "shell/help.h"
#include "shell/visualisations.h"
#include "support/support.h"

#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// The null opener means no window can be made here, so every argument list passed in has to end in
// a refusal, a printed answer or a headless run.
int Main(const std::vector<std::string>& args) { return app::Main(args, nullptr); }

TEST(ParseArgs, AcceptsAndRefuses) {
  struct Fall {
    std::vector<std::string> args;
    bool ok;
  };
  // The limits are tried from both sides where it matters: a seed of 4294967295 (2^32 - 1) fits 32
  // bits and passes, one more is refused. Start 4 and 16 fall outside the items, while 15 passes.
  // --headless and --script are each refused without the other.
  const Fall faelle[] = {
      {{}, true},
      {{"--headless", "--script", "s.txt", "--out", "d", "--seed", "7", "--log", "l.txt"}, true},
      {{"--data-dir", "x", "--scale", "2", "--fullscreen", "--start", "15"}, true},
      {{"--help"}, true},
      {{"--version"}, true},
      {{"--frobnicate"}, false},
      {{"--headless"}, false},
      {{"--script", "s.txt"}, false},
      {{"--seed"}, false},
      {{"--seed", "-1"}, false},
      {{"--seed", "abc"}, false},
      {{"--seed", "4294967295"}, true},
      {{"--seed", "4294967296"}, false},
      {{"--start", "4"}, false},
      {{"--start", "16"}, false},
      {{"--scale", "0"}, false},
      {{"--scale", "9"}, false},
      {{"--out"}, false},
      {{"--data-dir", ""}, false},
  };
  for (const Fall& f : faelle) {
    // Fresh for each case, so a message left by an earlier refusal can't count for this one.
    shell::Options opt;
    std::string fehler;
    bool ok = shell::ParseArgs(f.args, opt, fehler);
    std::string text;
    for (const auto& a : f.args) text += a + " ";
    EXPECT_EQ(ok, f.ok) << text;
    // A message is there exactly when the arguments are refused; an accepted list must leave it
    // empty.
    EXPECT_EQ(fehler.empty(), f.ok) << text;
    EXPECT_EQ(fehler.find('\n'), std::string::npos);
  }
  shell::Options opt;
  std::string fehler;
  ASSERT_TRUE(shell::ParseArgs({"--headless", "--script", "a", "--seed", "42", "--start", "9"}, opt,
                               fehler));
  EXPECT_EQ(opt.seed, 42u);
  EXPECT_EQ(opt.start, 9);
  // No --data-dir was given, so this is the default, as is the unset smooth flag below.
  EXPECT_EQ(opt.dataDir, "rechtdat");
  EXPECT_FALSE(opt.smooth);
  shell::Options glatt;
  ASSERT_TRUE(shell::ParseArgs({"--smooth", "--scale", "2"}, glatt, fehler));
  EXPECT_TRUE(glatt.smooth);
}

TEST(Run, ExitCodes) {
  EXPECT_EQ(Main({"--bogus"}), 2);
  EXPECT_EQ(Main({"--help"}), 0);
  EXPECT_EQ(Main({"--version"}), 0);
  EXPECT_EQ(Main({"--headless", "--script", "/nonexistent/script.txt"}), 2);
  fs::path d = testsupport::FreshDir("shell", "badscript");
  // The first line is a good command, yet the unknown one after it makes the whole run end with 2.
  EXPECT_EQ(app::RunScript("wait 10\nfly away\n", d.string()), 2);
}

TEST(Intro, LayoutAndDeterminism) {
  fs::path a = testsupport::FreshDir("shell", "intro-a");
  fs::path b = testsupport::FreshDir("shell", "intro-b");
  const std::string skript = "wait 200\nshot intro.png\nkey a\nwait 300\n";
  // Same script and same seed into two folders, so any difference between the two pictures comes
  // from something that isn't reproducible.
  ASSERT_EQ(app::RunScript(skript, a.string(), 5), 0);
  ASSERT_EQ(app::RunScript(skript, b.string(), 5), 0);
  ASSERT_TRUE(fs::exists(a / "intro.png"));
  std::string pa = testsupport::ReadFile(a / "intro.png");
  // Without this check two empty files would pass as equal.
  EXPECT_FALSE(pa.empty());
  EXPECT_EQ(pa, testsupport::ReadFile(b / "intro.png"));
}

TEST(Intro, PictureAsDrawn) {
  bgi::SetAdapter(bgi::Detect, 0);
  // F1 is used rather than a letter because such a key arrives as a zero followed by a scan code;
  // a read that took only the first part would leave the second for the next reader.
  headless::Session s("wait 100\nkey F1\nwait 100\n");
  Grafik::Graf_Auf();
  events::InitEvents();
  shell::Intro();
  // The key was read whole, scan code included.
  EXPECT_EQ(events::KeysWaiting(), 0u);
  EXPECT_TRUE(events::PointerShown());

  // Counts the pixels of one colour in a rectangle whose right and lower edges are excluded, so
  // 640 can be passed as x2 and the last column read is 639.
  auto zaehle = [](int x1, int y1, int x2, int y2, uint16_t farbe) {
    int n = 0;
    for (int y = y1; y < y2; ++y)
      for (int x = x1; x < x2; ++x)
        if (bgi::GetPixel(static_cast<int16_t>(x), static_cast<int16_t>(y)) == farbe) ++n;
    return n;
  };
  const int x0 = Grafik::SkaliereX(230);
  // Title lines in cyan, size gross (3 x 8 pixels), shifted 20 units down.
  for (int32_t y : {110, 210, 310}) {
    int top = Grafik::SkaliereY(y + 20);
    EXPECT_GT(zaehle(x0, top, 640, top + 24, bgi::Cyan), 100) << y;
    // Nothing cyan to the left of x0: together with the count above this pins the left edge of the
    // title.
    EXPECT_EQ(zaehle(0, top, x0, top + 24, bgi::Cyan), 0) << y;
  }
  EXPECT_GT(zaehle(Grafik::SkaliereX(360), Grafik::SkaliereY(410), 640, Grafik::SkaliereY(410) + 8,
                   bgi::Cyan),
            20);
  // Four credit lines in red, centred by their character count (an umlaut
  // is one glyph, though two bytes): the margins differ only by the blank
  // columns inside the first and last glyph.
  for (int32_t y : {570, 620, 670, 720}) {
    int top = Grafik::SkaliereY(y);
    // Starts inverted, so a band without any red pixel leaves 640 and -1 and fails the ASSERT_LT
    // below instead of giving a meaningless margin.
    int links = 640, rechts = -1;
    for (int yy = top; yy < top + 8; ++yy)
      for (int x = 0; x < 640; ++x)
        if (bgi::GetPixel(static_cast<int16_t>(x), static_cast<int16_t>(yy)) == bgi::Red) {
          links = std::min(links, x);
          rechts = std::max(rechts, x);
        }
    ASSERT_LT(links, rechts) << y;
    // links is the left margin and 639 - rechts the right one. Red from column 200 to 437 gives
    // 200 and 202, which is within the 5 allowed.
    EXPECT_NEAR(links, 639 - rechts, 5) << y;
  }
  Grafik::Graf_Zu();
}

}  // namespace

namespace {

// Every main-menu item runs through the dispatch, draws something and ends
// with the program, whatever state it is in when the script is used up.
TEST(Dispatch, EveryItemRunsFromTheShell) {
  fs::path ref = testsupport::FreshDir("shell", "start-none");
  // The reference picture of the main menu, reached without --start. It needs the same seed as the
  // runs below, since they are compared with it byte for byte.
  ASSERT_EQ(app::RunScript("wait 200\nkey a\nwait 500\nshot menue.png\n", ref.string(), 3), 0);
  const std::string hauptmenue = testsupport::ReadFile(ref / "menue.png");
  ASSERT_FALSE(hauptmenue.empty());
  for (const shell::Visualisation& v : shell::Visualisations()) {
    const int item = v.item;
    fs::path d = testsupport::FreshDir("shell", "start-" + std::to_string(item));
    // Items without a selection menu return to the main menu after one Esc.
    const bool ohneMenue = v.menu == 0;
    std::string skript = "wait 200\nkey a\nwait 200\nkey Return\nwait 4000\nshot lauf.png\n";
    // An item with a selection menu needs a second Esc: the first only leads back to that menu.
    skript += ohneMenue ? "key Esc\nwait 2000\n" : "key Esc\nwait 2000\nkey Esc\nwait 2000\n";
    skript += "shot menue.png\n";
    ASSERT_EQ(app::RunScript(skript, d.string(), 3, {"--start", std::to_string(item)}), 0)
        << item;
    EXPECT_TRUE(fs::exists(d / "lauf.png")) << item;
    ASSERT_TRUE(fs::exists(d / "menue.png")) << item;
    // Back in the main menu, drawn anew.
    EXPECT_TRUE(testsupport::ReadFile(d / "menue.png") == hauptmenue) << item;
  }
}

}  // namespace

namespace {

// --list, --help and --start all follow the one table.
TEST(Visualisations, ListHelpAndStartFollowTheTable) {
  std::string list = shell::ListText();
  std::string help = shell::HelpText();
  // One below the first item, so the check in the loop also covers the first entry; the numbers
  // must then run without a gap up to LastItem().
  int vorher = shell::FirstItem() - 1;
  for (const shell::Visualisation& v : shell::Visualisations()) {
    EXPECT_EQ(v.item, vorher + 1);
    vorher = v.item;
    // The German name stays in the second column; the English one comes last.
    std::string zeile = std::to_string(v.item) + "\t" + v.name + "\t" + v.demo + "\t" +
                        std::to_string(v.menu) + "\t" + Sprache::Englisch(v.name) + "\n";
    EXPECT_NE(list.find(zeile), std::string::npos) << v.item;
    EXPECT_NE(help.find(" " + std::to_string(v.item) + "  " + v.name + "\n"), std::string::npos);
    EXPECT_TRUE(fs::exists(fs::path(NL_SOURCE_DIR) / v.demo)) << v.demo;
    shell::Options opt;
    std::string fehler;
    EXPECT_TRUE(shell::ParseArgs({"--start", std::to_string(v.item)}, opt, fehler)) << fehler;
  }
  EXPECT_EQ(vorher, shell::LastItem());
  EXPECT_NE(list.find("9\tPaketvermittlung\tdemos/09_paket.txt\t5\tPacket switching\n"),
            std::string::npos);
  // As many lines as the table has entries: with each entry found above, the list can't hold extra
  // lines.
  EXPECT_EQ(std::count(list.begin(), list.end(), '\n'),
            static_cast<long>(shell::Visualisations().size()));
  testing::internal::CaptureStdout();
  EXPECT_EQ(Main({"--list"}), 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), list);
}

// Every refusal of a headless run's script and folder: one line on stderr,
// exit code 2, and the files named stay as they were (the outputs:
// outputs_test.cpp).
TEST(Headless, RefusesBadFilesWithOneLine) {
  fs::path d = testsupport::FreshDir("shell", "refusals");
  const std::string ok = (d / "ok.txt").string();
  { std::ofstream(ok) << "wait 10\n"; }
  const std::string datei = (d / "Datei1").string();
  { std::ofstream(datei) << "probe"; }
  { std::ofstream(d / "eine-datei") << "x"; }
  // The target is relative to the link's own folder, so the link points to itself and resolving it
  // never ends.
  fs::create_directory_symlink("oloop", d / "oloop");
  fs::create_directories(d / "verz");
  { std::ofstream(d / "gross.txt") << std::string(16 * 1024 * 1024 + 1, '#'); }
  { std::ofstream(d / "token.txt") << "key " << std::string(10 * 1024 * 1024, 'x') << "\n"; }
  // Here a single name is too long. The path below has parts of only 10 letters but grows to 5005
  // characters (455 times 11), so there the total length is what gets refused.
  const std::string lang300 = (d / std::string(300, 'n')).string();
  std::string lang5000;
  while (lang5000.size() < 5000) lang5000 += "/abcdefghij";

  struct Fall {
    std::vector<std::string> args;
    const char* meldung;
  };
  const std::string out = (d / "out").string();
  const std::string D = d.string();
  const Fall faelle[] = {
      {{"--script", ok, "--out", D + "/oloop"}, "zu viele symbolische Verweise"},
      {{"--script", ok, "--out", lang300}, "Name zu lang"},
      {{"--script", ok, "--out", lang5000}, "Name zu lang"},
      {{"--script", ok, "--out", D + "/eine-datei"}, "ist kein Verzeichnis"},
      {{"--script", ok, "--out", D + "/eine-datei/unter"},
       "lässt sich nicht anlegen (ein Teil des Pfads ist kein Verzeichnis)"},
      {{"--script", D + "/fehlt.txt"}, "ist nicht vorhanden"},
      {{"--script", D + "/verz"}, "ist ein Verzeichnis, keine Datei"},
      {{"--script", "/dev/zero"}, "ist keine gewöhnliche Datei"},
      {{"--script", D + "/gross.txt"}, "ist größer als 16 MB"},
      {{"--script", D + "/token.txt"}, "unbekannte Taste 'xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx'..."},
  };
  // A vector, because one more case is added below when the user isn't root.
  std::vector<Fall> alle(std::begin(faelle), std::end(faelle));
  // A folder the user may not enter (root may enter every folder).
  if (::geteuid() != 0) {
    fs::create_directories(d / "zu");
    fs::permissions(d / "zu", fs::perms::none);
    alle.push_back({{"--script", ok, "--out", D + "/zu/unter"}, "keine Berechtigung"});
  }
  for (const Fall& f : alle) {
    std::vector<std::string> args = {"--headless"};
    args.insert(args.end(), f.args.begin(), f.args.end());
    // Cases about the script get a usable output folder, so that the refusal can only come from
    // the script.
    if (std::find(args.begin(), args.end(), "--out") == args.end()) {
      args.push_back("--out");
      args.push_back(out);
    }
    testing::internal::CaptureStderr();
    int rc = Main(args);
    std::string err = testing::internal::GetCapturedStderr();
    SCOPED_TRACE(f.meldung);
    EXPECT_EQ(rc, 2);
    EXPECT_EQ(err.rfind("netzlabor: ", 0), 0u) << err;
    EXPECT_NE(err.find(f.meldung), std::string::npos) << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    // Holds even for the path of 5005 characters and the key name of 10 MB, so long values must be
    // cut in the message.
    EXPECT_LT(err.size(), 300u);
  }
  EXPECT_EQ(testsupport::ReadFile(ok), "wait 10\n");
  EXPECT_EQ(testsupport::ReadFile(datei), "probe");
  std::error_code ec;
  // Gives the locked folder its rights back so that it can be cleared later. As root it was never
  // made; the error code overload keeps that from throwing.
  fs::permissions(d / "zu", fs::perms::owner_all, ec);
}

// A blocking read lets the virtual clock jump: a wait of 10^9 ms ends, and
// the log shows every event at its own time as before.
TEST(Headless, LongWaitsKeepTheirTimes) {
  fs::path d = testsupport::FreshDir("shell", "longwait");
  const std::string log = (d / "lauf.log").string();
  ASSERT_EQ(app::RunScript("wait 1000000000\nkey a\nwait 1000000000\nkey Esc\nwait 100\n",
                           d.string(), 1, {"--log", log}),
            0);
  // The times add up: the second key comes at 2 * 10^9 ms, still below 2^31 - 1 = 2147483647.
  // NoSound follows 1 ms after Esc, well before the last wait of 100 would be used up.
  EXPECT_EQ(testsupport::ReadFile(log), "1000000000 key a\n2000000000 key Esc\n2000000001 NoSound\n");
}

}  // namespace
