// Building a menu list record by record, for the menu builders of this module.
#pragma once

#include <string>

#include "menus/menue.h"

namespace Menue::intern {

// The speed menu opened over another menu with F6; the caller redraws its own.
void Tempomenue_Zeigen();

// Waits until no mouse button is held, so that a click that ends a menu or
// opens a page is not seen again by the next screen.
void Warte_Loslassen();

class Bauer {
 public:
  // erster: the first record of a fresh list, filled first.
  explicit Bauer(Menuepunkt* erster) : p_(erster) {}

  // The record to fill next: the first one, then fresh records linked on.
  Menuepunkt& Naechster() {
    if (erst_) {
      erst_ = false;
      return *p_;
    }
    p_->next = std::make_unique<Menuepunkt>();
    p_ = p_->next.get();
    return *p_;
  }

  // A box with one text line.
  void Kasten(bool markiert, int16_t nr, int16_t x1, int16_t y1, int16_t x2, int16_t y2,
              const std::string& text, int16_t tx, int16_t ty, int16_t rechts, int16_t links,
              int16_t runter, int16_t hoch) {
    Setze_Punkt(Naechster(), markiert, 0, x1, y1, x2, y2, nr, text, tx, ty, " ", 0, 0, rechts,
                links, hoch, runter);
  }

  // A selection menu's title, item 1.
  void Titel(const std::string& text) {
    Setze_Punkt(Naechster(), false, 2, 0, 0, 0, 0, 1, text, 10, 30, " ", 0, 0, 1, 1, 1, 1);
  }

  // The key hints of a style, numbered from n on; they end the list.
  void Hinweise(int16_t stil, int16_t n) {
    if (erst_) {
      erst_ = false;
      Tastenhinweise(stil, n, p_);
      return;
    }
    p_->next = std::make_unique<Menuepunkt>();
    Tastenhinweise(stil, n, p_->next.get());
    while (p_->next) p_ = p_->next.get();
  }

 private:
  Menuepunkt* p_;
  bool erst_ = true;
};

}  // namespace Menue::intern
