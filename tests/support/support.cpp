#include "support/support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

namespace testsupport {

std::filesystem::path FreshDir(const std::string& group, const std::string& name) {
  namespace fs = std::filesystem;
  const fs::path p = fs::path(NL_BINARY_DIR) / "test-output" / group / name;
  std::error_code ec;
  // A test may have left write-protected entries behind.
  for (const auto& e : fs::recursive_directory_iterator(p, ec))
    fs::permissions(e.path(), fs::perms::owner_all, fs::perm_options::add, ec);
  fs::remove_all(p, ec);
  fs::create_directories(p);
  return p;
}

std::filesystem::path FreshDirForTest(const std::string& group) {
  const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
  return FreshDir(group, info != nullptr ? info->name() : "none");
}

std::string ReadFile(const std::filesystem::path& path) {
  // Read in blocks: g++ warns of a null dereference inside istreambuf_iterator.
  std::ifstream in(path, std::ios::binary);
  std::string bytes;
  char block[4096];
  while (in.read(block, sizeof block) || in.gcount() > 0)
    bytes.append(block, static_cast<size_t>(in.gcount()));
  return bytes;
}

void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

std::vector<std::string> DemoNames() {
  std::vector<std::string> names;
  std::error_code ec;
  for (const auto& e :
       std::filesystem::directory_iterator(std::filesystem::path(NL_SOURCE_DIR) / "demos", ec))
    if (e.path().extension() == ".txt") names.push_back(e.path().stem().string());
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace testsupport
