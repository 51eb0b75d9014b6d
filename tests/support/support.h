// Helpers shared by the test programs: reading screenshots back, a fresh
// directory per test, and putting the program modules back to their start.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/bgi/graph.h"

namespace testsupport {

// A screenshot as 8-bit RGB rows.
struct Picture {
  int w = 0, h = 0;
  std::vector<uint8_t> rgb;
  bool Is(int x, int y, bgi::Rgb c) const {
    const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 3;
    return rgb[i] == c.r && rgb[i + 1] == c.g && rgb[i + 2] == c.b;
  }
};

// Reads a PNG file; false when it is missing or broken.
bool DecodePng(const std::string& path, Picture& picture);

// An empty directory below the build's test-output/group/name, created anew.
std::filesystem::path FreshDir(const std::string& group, const std::string& name);
// The same for the running gtest case, named after it.
std::filesystem::path FreshDirForTest(const std::string& group);

// The whole file as bytes ("" when it cannot be read).
std::string ReadFile(const std::filesystem::path& path);
void WriteFile(const std::filesystem::path& path, const std::string& bytes);

// Runs f in a headless session over the script, shots into outDir, events
// logged to log when given; true when the script ran out (ProgramClosed)
// before f returned.
bool ScriptRunsOut(const std::string& script, const std::string& outDir,
                   const std::function<void()>& f, const std::string& log = "");

// The names of the demo scripts in demos/ (without .txt), sorted.
std::vector<std::string> DemoNames();

// Every module's state as at program start (the visualisations', the
// menus', the graphics', the events of a run, the pace, the sample files'):
// the event services keep their backend, the events their listeners.
void ResetModules();

}  // namespace testsupport
