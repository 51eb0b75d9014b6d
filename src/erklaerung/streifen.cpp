// The strip below the picture: the newest event and the one before; while a
// screen waits, what it waits for on the lower line and the newest event above.
#include "erklaerung/erklaerung.h"

namespace Erklaerung {

namespace {

constexpr uint8_t kNeu = 15;      // white
constexpr uint8_t kAlt = 7;       // light grey
constexpr uint8_t kHinweis = 14;  // yellow

class Streifen : public Zuhoerer {
 public:
  Zeilensetzer setze = nullptr;
  std::string neuester, davor, hinweis;

  void Gemeldet(const Ereignis& e) override {
    davor = std::move(neuester);
    neuester = Satz(e);
    Zeigen();
  }
  void LaufBeginnt(bool) override {
    neuester.clear();
    davor.clear();
    Zeigen();
  }
  void Wartet(const std::string& h) override {
    hinweis = h;
    Zeigen();
  }
  void Zeigen() {
    if (hinweis.empty()) {
      setze(0, davor, kAlt);
      setze(1, neuester, kNeu);
    } else {
      setze(0, neuester, kAlt);
      setze(1, hinweis, kHinweis);
    }
  }
  void Leeren() {
    neuester.clear();
    davor.clear();
    hinweis.clear();
    setze(0, "", kAlt);
    setze(1, "", kNeu);
  }
};
Streifen streifen;

}  // namespace

void StreifenAnmelden(Zeilensetzer setze) {
  StreifenAbmelden();
  if (setze == nullptr) return;
  streifen.setze = setze;
  streifen.Leeren();
  streifen.hinweis = Hinweis();
  streifen.Zeigen();
  Anmelden(&streifen);
}

void StreifenAbmelden() {
  if (streifen.setze == nullptr) return;
  Abmelden(&streifen);
  streifen.Leeren();
  streifen.setze = nullptr;
}

}  // namespace Erklaerung
