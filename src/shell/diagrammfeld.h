// The diagram panel of the window: the figure of the running visualisation
// beside the picture (F8), following the run with a cursor at the current
// step; a click on a bar or mark goes to its step. The figure is built only
// while the panel is shown.
#pragma once

#include <cstdint>
#include <vector>

#include "diagramme/diagramm.h"
#include "platform/events/panel.h"

namespace shell {

class Diagrammfeld : public events::Panel {
 public:
  void Toggle() override;
  bool Shown() const override { return zustand.gezeigt; }
  uint64_t Generation() override;
  void Draw(int w, int h, std::vector<uint8_t>& pixels) override;
  void Click(int x, int y) override;
  // The step a click at (x, y) of the panel drawn last goes to (0: none).
  uint64_t SchrittBei(int x, int y) const;
  // The layout of the panel drawn last, and its view.
  const Diagramme::Plan& Plan() const { return zustand.plan; }

  struct Zustand {
    bool gezeigt = false;
    Diagramme::Ansicht ansicht;  // the view of the panel drawn last
    Diagramme::Plan plan;        // its layout
    bool gezeichnet = false;     // plan belongs to the figure as it was drawn
  };
  Zustand zustand;
};

// The program's panel, set for the backends while the program runs.
extern Diagrammfeld diagrammfeld;

// The view of the panel, w x h pixels, following the newest steps.
Diagramme::Ansicht FeldAnsicht(int w, int h);

}  // namespace shell
