/*
 * Fits the explanation strip into the room it is given and paints it. PlanStrip fixes the strip's
 * size, and DrawStrip relies on that same plan for its buffer and loops. It writes one output
 * pixel per font pixel, so enlarging by fontScale is left to the caller.
 */
#include "platform/sdl/strip.h"

#include <algorithm>

#include "platform/text/text.h"

namespace sdl {

StripPlan PlanStrip(int roomW, int roomH, int pictureScale, size_t lines) {
  StripPlan p;
  const int need = events::StripHeightFor(static_cast<int>(std::max<size_t>(lines, 1)));
  // With need 40, roomH 100 and pictureScale 3, the loop finds 120 too tall and stops at scale 2
  // with 80; at 1 it stops even when the lines do not fit.
  p.fontScale = std::max(1, pictureScale);
  while (p.fontScale > 1 && need * p.fontScale > roomH) --p.fontScale;
  p.w = std::max(1, roomW / p.fontScale);
  p.h = std::max(1, roomH / p.fontScale);
  p.capacity = static_cast<size_t>(std::max(0, events::StripLinesIn(p.h)));
  return p;
}

std::string StatusText() {
  std::string s = events::TitlePartText(events::TitlePart::Step);
  if (!events::TitlePartText(events::TitlePart::Recording).empty())
    s += (s.empty() ? "" : " · ") + text::Tr("Aufnahme");
  return s;
}

void DrawStrip(const std::vector<events::StripLineText>& lines, const std::string& status,
               const uint32_t palette[16], const StripPlan& plan, uint32_t* pixels, int pitch) {
  std::vector<uint8_t> idx(static_cast<size_t>(plan.w) * static_cast<size_t>(plan.h));
  events::DrawStripPixels(lines, status, idx.data(), plan.w, plan.h, plan.w);
  for (int y = 0; y < plan.h; ++y)
    for (int x = 0; x < plan.w; ++x)
      pixels[y * pitch + x] = palette[idx[static_cast<size_t>(y) * plan.w + x] & 15];
}

}  // namespace sdl
