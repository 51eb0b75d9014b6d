// The strip below the picture: the newest event and the one before.
#include "erklaerung/erklaerung.h"

namespace Erklaerung {

namespace {

constexpr uint8_t kNeu = 15;   // white
constexpr uint8_t kAlt = 7;    // light grey

class Streifen : public Zuhoerer {
 public:
  Zeilensetzer setze = nullptr;
  std::string neuester;

  void Gemeldet(const Ereignis& e) override {
    std::string satz = Satz(e);
    setze(0, neuester, kAlt);
    setze(1, satz, kNeu);
    neuester = std::move(satz);
  }
  void LaufBeginnt(bool) override { Leeren(); }
  void Leeren() {
    neuester.clear();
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
  Anmelden(&streifen);
}

void StreifenAbmelden() {
  if (streifen.setze == nullptr) return;
  Abmelden(&streifen);
  streifen.Leeren();
  streifen.setze = nullptr;
}

}  // namespace Erklaerung
