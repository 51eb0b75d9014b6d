// Every script in demos/ runs headless through the whole program: it must end
// with exit code 0, through the program's own end (Esc in the main menu)
// rather than by running out of script, and leave every screenshot it names,
// each one identical to its copy in docs/ or listed as not kept there.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "app/headless_run.h"
#include "shell/shell.h"
#include "shell/visualisations.h"
#include "support/support.h"

namespace fs = std::filesystem;

namespace {

fs::path DemoDir() { return fs::path(NL_SOURCE_DIR) / "demos"; }

std::vector<std::string> Demos() { return testsupport::DemoNames(); }

std::string Lies(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<std::string> Shots(const std::string& text) {
  std::vector<std::string> shots;
  std::istringstream in(text);
  std::string zeile;
  while (std::getline(in, zeile)) {
    std::istringstream z(zeile);
    std::string befehl, name;
    if (z >> befehl >> name && (befehl == "shot" || befehl == "diagramm")) shots.push_back(name);
  }
  return shots;
}

// A demo with the line "# sprache: en" runs in English (its shots are the
// English pictures in docs/).
std::vector<std::string> Sprachwahl(const std::string& text) {
  if (text.find("\n# sprache: en\n") != std::string::npos) return {"--sprache", "en"};
  return {};
}

fs::path DocsDir() { return fs::path(NL_SOURCE_DIR) / "docs"; }

// The shots a demo makes but docs/ does not keep, on its lines
// "# nicht in docs: NAME.png ..." (scripts/make_docs.sh reads them too).
std::vector<std::string> NichtInDocs(const std::string& text) {
  std::vector<std::string> namen;
  std::istringstream in(text);
  std::string zeile;
  const std::string marke = "# nicht in docs:";
  while (std::getline(in, zeile)) {
    if (zeile.rfind(marke, 0) != 0) continue;
    std::istringstream z(zeile.substr(marke.size()));
    std::string name;
    while (z >> name) namen.push_back(name);
  }
  return namen;
}

TEST(Demos, OneForEveryVisualisationAndTheMenuWalk) {
  // Every visualisation names its demo; 00 is the walk through the menus.
  std::vector<std::string> namen = Demos();
  EXPECT_TRUE(std::any_of(namen.begin(), namen.end(),
                          [](const std::string& n) { return n.rfind("00", 0) == 0; }));
  for (const shell::Visualisation& v : shell::Visualisations())
    EXPECT_TRUE(fs::is_regular_file(fs::path(NL_SOURCE_DIR) / v.demo)) << v.demo;
}

// Every picture in docs/ is a shot of some demo (the run below checks that
// it is still the same picture).
TEST(Demos, EveryDocsPictureComesFromADemo) {
  std::vector<std::string> alle;
  for (const std::string& d : Demos()) {
    std::vector<std::string> s = Shots(Lies(DemoDir() / (d + ".txt")));
    alle.insert(alle.end(), s.begin(), s.end());
  }
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(DocsDir(), ec)) {
    if (e.path().extension() != ".png" && e.path().extension() != ".svg") continue;
    std::string name = e.path().filename().string();
    EXPECT_NE(std::find(alle.begin(), alle.end(), name), alle.end()) << "docs/" << name;
  }
}

class Demo : public ::testing::TestWithParam<std::string> {};

TEST_P(Demo, RunsToTheProgramsEndAndWritesItsShots) {
  const std::string text = Lies(DemoDir() / (GetParam() + ".txt"));
  ASSERT_FALSE(text.empty());
  const std::vector<std::string> shots = Shots(text);
  EXPECT_FALSE(shots.empty()) << "a demo shows something";

  // Below the build folder: other builds may run the same test at the same time.
  fs::path out = fs::path(NL_BINARY_DIR) / "test-output" / "demos" / GetParam();
  fs::remove_all(out);
  fs::create_directories(out);
  std::vector<std::string> args = {"--data-dir", (out / "rechtdat").string()};
  for (const std::string& a : Sprachwahl(text)) args.push_back(a);
  ASSERT_EQ(app::RunScript(text, out.string(), 1, args), 0);
  EXPECT_EQ(shell::state.id, 0) << "the script ran out before the program ended";
  const std::vector<std::string> ungezeigt = NichtInDocs(text);
  for (const std::string& s : ungezeigt)
    EXPECT_NE(std::find(shots.begin(), shots.end(), s), shots.end())
        << s << " is listed as not in docs/ but the demo makes no such shot";
  for (const std::string& s : shots) {
    std::error_code ec;
    EXPECT_GT(fs::file_size(out / s, ec), 0u) << s;
    // The pictures in docs/ are made by scripts/make_docs.sh from these runs;
    // a shot not kept there is listed as such in its demo.
    const bool gelistet = std::find(ungezeigt.begin(), ungezeigt.end(), s) != ungezeigt.end();
    if (gelistet) {
      EXPECT_FALSE(fs::exists(DocsDir() / s))
          << "docs/" << s << " is listed as not kept: run scripts/make_docs.sh";
    } else if (!fs::exists(DocsDir() / s)) {
      ADD_FAILURE() << "docs/" << s << " is missing: run scripts/make_docs.sh, or list it in "
                    << GetParam() << ".txt as \"# nicht in docs: " << s << "\"";
    } else {
      EXPECT_TRUE(Lies(DocsDir() / s) == Lies(out / s))
          << "docs/" << s << " differs from what the demo makes: run scripts/make_docs.sh";
    }
  }
  fs::remove_all(out);
}

std::string TestName(const ::testing::TestParamInfo<std::string>& info) {
  std::string n;
  for (char c : info.param) n += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  return "d" + n;
}

INSTANTIATE_TEST_SUITE_P(AlleDemos, Demo, ::testing::ValuesIn(Demos()), TestName);

}  // namespace
