// A panel beside the picture that a module above the platform draws (the
// diagram of the running visualisation). The window shows it right of the
// 640 x 480 picture, passes the clicks on it and redraws it only when it
// moved on; what it shows is the module's.
#pragma once

#include <cstdint>
#include <vector>

namespace events {

// Base pixels of the panel beside the picture (the picture is 640 x 480);
// the window scales it as it scales the picture.
constexpr int PanelW = 320, PanelH = 480;

class Panel {
 public:
  virtual ~Panel() = default;
  // F8: shown or hidden.
  virtual void Toggle() = 0;
  virtual bool Shown() const = 0;
  // Changes whenever what the panel shows moved on (its figure, the step).
  virtual uint64_t Generation() = 0;
  // The panel as palette indices, w x h, row by row.
  virtual void Draw(int w, int h, std::vector<uint8_t>& pixels) = 0;
  // A click at (x, y) of the panel drawn last (its pixels).
  virtual void Click(int x, int y) = 0;
};

// The panel the backends show; nullptr for none.
void SetPanel(Panel* panel);
Panel* GetPanel();
// Shown now: set and wanted.
bool PanelShown();

}  // namespace events
