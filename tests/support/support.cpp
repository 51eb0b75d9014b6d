/*
 * Gives the test programs their common groundwork: byte-wise file access, PNG decoding, a clean
 * output directory per case, and a headless run that reports whether its script ran out.
 * ResetModules puts the shared module states back, so that cases running in one process start
 * alike. Output paths start at NL_BINARY_DIR and the demos at NL_SOURCE_DIR, two macros the build
 * has to define.
 */
#include "support/support.h"

#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <fstream>

#include "erklaerung/erklaerung.h"
#include "graphics/grafik.h"
#include "menus/menue.h"
#include "pacing/vgeschw.h"
#include "platform/events/events.h"
#include "platform/headless/headless.h"
#include "tables/tabellen.h"
#include "platform/files/files.h"
#include "visual/conversion/dauadu.h"
#include "visual/netarch/busverf.h"
#include "visual/netarch/multiplexing.h"
#include "visual/switching/netz.h"
#include "visual/sync/rech_syn.h"

namespace testsupport {

bool DecodePng(const std::string& path, Picture& picture) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
  // The format must be set before the size is taken: PNG_IMAGE_SIZE derives the bytes per pixel
  // from it, three for RGB.
  image.format = PNG_FORMAT_RGB;
  picture.w = static_cast<int>(image.width);
  picture.h = static_cast<int>(image.height);
  picture.rgb.resize(PNG_IMAGE_SIZE(image));
  // Row stride 0 means tightly packed rows, which is the layout Picture::Is indexes.
  const bool ok = png_image_finish_read(&image, nullptr, picture.rgb.data(), 0, nullptr) != 0;
  png_image_free(&image);
  return ok;
}

std::filesystem::path FreshDir(const std::string& group, const std::string& name) {
  namespace fs = std::filesystem;
  const fs::path p = fs::path(NL_BINARY_DIR) / "test-output" / group / name;
  std::error_code ec;
  // A test may have left write-protected entries behind.
  for (const auto& e : fs::recursive_directory_iterator(p, ec))
    fs::permissions(e.path(), fs::perms::owner_all, fs::perm_options::add, ec);
  fs::remove_all(p, ec);
  // Called without an error code, this throws, so a case does not go on without its directory.
  fs::create_directories(p);
  return p;
}

std::filesystem::path FreshDirForTest(const std::string& group) {
  const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
  // The suite name is not part of the path, so equal case names within one group share a
  // directory.
  return FreshDir(group, info != nullptr ? info->name() : "none");
}

std::string ReadFile(const std::filesystem::path& path) {
  // Read in blocks: g++ warns of a null dereference inside istreambuf_iterator.
  std::ifstream in(path, std::ios::binary);
  std::string bytes;
  char block[4096];
  // A short last read sets the fail state but still has a count: 5000 bytes arrive as 4096 and
  // then 904.
  while (in.read(block, sizeof block) || in.gcount() > 0)
    bytes.append(block, static_cast<size_t>(in.gcount()));
  return bytes;
}

void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

bool ScriptRunsOut(const std::string& script, const std::string& outDir,
                   const std::function<void()>& f, const std::string& log) {
  headless::Session session(script, outDir, 1, log);
  try {
    f();
  } catch (const events::ProgramClosed&) {
    return true;
  }
  return false;
}

void ResetModules() {
  // Release calls come before the fresh state is assigned, while the module still holds its lists.
  dauadu::CleaningWoman(true);
  dauadu::zustand = dauadu::Zustand{};
  Rech_Syn::Freigeben();
  Rech_Syn::zustand = Rech_Syn::Zustand{};
  Vermitt::Alles_Freigeben();
  Vermitt::zustand = Vermitt::Zustand{};
  MULTIPLEXING::Listen_Freigeben();
  MULTIPLEXING::zustand = MULTIPLEXING::Zustand{};
  Busverf::Signale_Freigeben();
  Busverf::zustand = Busverf::Zustand{};
  Tabellen::zustand = Tabellen::Zustand{};
  Menue::Ende_menue();
  Menue::zustand = Menue::Zustand{};
  Grafik::zustand = Grafik::Zustand{};
  Erklaerung::Zuruecksetzen();
  Vgeschw::zustand = Vgeschw::Zustand{};
  files::zustand = files::Zustand{};
  events::ResetState();
}

std::vector<std::string> DemoNames() {
  std::vector<std::string> names;
  std::error_code ec;
  for (const auto& e :
       std::filesystem::directory_iterator(std::filesystem::path(NL_SOURCE_DIR) / "demos", ec))
    if (e.path().extension() == ".txt") names.push_back(e.path().stem().string());
  // Directory order is unspecified; sorting keeps the list the same on each run.
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace testsupport
