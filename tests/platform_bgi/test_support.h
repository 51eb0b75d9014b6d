// Shared helpers of the kernel tests: a fresh VGA screen per test and
// framebuffer queries in absolute pixels.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <functional>

#include "platform/bgi/graph.h"

namespace kerneltest {

inline uint8_t At(int x, int y) {
  return bgi::FrameBuffer()[static_cast<std::size_t>(y) * bgi::FrameWidth() + x];
}

// Pixels of colour c inside the rectangle, absolute coordinates.
inline int Count(uint8_t c, int x1 = 0, int y1 = 0, int x2 = -1, int y2 = -1) {
  if (x2 < 0) x2 = bgi::FrameWidth() - 1;
  if (y2 < 0) y2 = bgi::FrameHeight() - 1;
  int n = 0;
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x) n += At(x, y) == c;
  return n;
}

class Screen : public ::testing::Test {
 protected:
  void SetUp() override { Open(bgi::Detect, 0); }
  void TearDown() override {
    bgi::CloseGraph();
    bgi::SetAdapter(bgi::Detect, 0);
  }
  void Open(int16_t adapter, int16_t mode) {
    bgi::SetAdapter(adapter, mode);
    int16_t d = bgi::Detect, m = 0;
    bgi::InitGraph(d, m, "");
    ASSERT_EQ(bgi::GraphResult(), bgi::grOk);
  }
};

}  // namespace kerneltest
