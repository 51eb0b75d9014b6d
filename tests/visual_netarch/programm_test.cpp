// The whole program started at the network items: the jam tones in the
// --log of a CSMA/CD run, and each picture reached through the shell.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "fixture.h"
#include "app/headless_run.h"
#include "shell/shell.h"

namespace {

namespace fs = std::filesystem;

std::vector<std::string> Tonzeilen(const fs::path& log, std::vector<uint64_t>& zeiten) {
  std::vector<std::string> z;
  std::ifstream in(log);
  uint64_t t = 0;
  std::string rest;
  while (in >> t && std::getline(in >> std::ws, rest)) {
    if (rest.rfind("Sound", 0) == 0 || rest == "NoSound") {
      z.push_back(rest);
      zeiten.push_back(t);
    }
  }
  return z;
}

TEST(Programm, CsmaRunLogsTheJamTones) {
  const fs::path dir = netarch_test::Ausgabe();
  const fs::path log = dir / "programm_csma.log";
  ASSERT_EQ(app::RunScript("wait 100\nkey Space\nwait 30000\nshot programm_csma.png\nkey Esc\n"
                             "wait 500\n",
                             dir.string(), 1, {"--start", "12", "--log", log.string()}),
            0);
  std::vector<uint64_t> t;
  const std::vector<std::string> z = Tonzeilen(log, t);
  ASSERT_GE(z.size(), 4u);
  const std::vector<std::string> erste(z.begin(), z.begin() + 4);
  EXPECT_EQ(erste, (std::vector<std::string>{"Sound 200", "Sound 400", "Sound 200", "NoSound"}));
  EXPECT_EQ(t[1] - t[0], 200u);
  EXPECT_EQ(t[2] - t[1], 200u);
  EXPECT_EQ(t[3] - t[2], 200u);
  EXPECT_TRUE(fs::exists(dir / "programm_csma.png"));
}

// Token-Bus and Token-Ring run from the shell and end on Esc at the bar.
TEST(Programm, NetworkItemsRunAndEndThroughTheShell) {
  const fs::path dir = netarch_test::Ausgabe();
  for (const char* item : {"11", "13"}) {
    const std::string shot = std::string("programm_") + item + ".png";
    ASSERT_EQ(app::RunScript("wait 100\nkey Space\nwait 3000\nshot " + shot + "\nkey Esc\n"
                               "wait 500\n",
                               dir.string(), 1, {"--start", item}),
              0)
        << item;
    EXPECT_TRUE(fs::exists(dir / shot)) << item;
  }
}

}  // namespace
