// Helpers shared by the test programs: a fresh directory per test, file
// reads and writes, the demo scripts. The helpers that need a layer are
// beside this one (bild.h, skript.h, module.h, menuewerkzeug.h); a test sees
// those whose layers it names in its nl_test line.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace testsupport {

// An empty directory below the build's test-output/group/name, created anew.
std::filesystem::path FreshDir(const std::string& group, const std::string& name);
// The same for the running gtest case, named after it.
std::filesystem::path FreshDirForTest(const std::string& group);

// The whole file as bytes ("" when it cannot be read).
std::string ReadFile(const std::filesystem::path& path);
void WriteFile(const std::filesystem::path& path, const std::string& bytes);

// The names of the demo scripts in demos/ (without .txt), sorted.
std::vector<std::string> DemoNames();

}  // namespace testsupport
