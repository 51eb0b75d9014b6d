// A/D and D/A: the analog curve, the sample instants, the staircase of the
// quantised (or held) values, and each sample's error within its band.
#include <algorithm>
#include <cmath>

#include "diagramme/bauen.h"

namespace Diagramme {

namespace {

// The value area: codes 0 .. 255 over lanes 0 .. kHoehe; below it the error.
constexpr double kHoehe = 6;
constexpr double kFehlerOben = 6.6, kFehlerUnten = 8.2;

class Wandlung : public Bauer {
 public:
  explicit Wandlung(bool adu) : adu_(adu) {}

  void Anfang(Figur& f) override {
    f.titel = adu_ ? Sprache::Tr("Abtasten und Quantisieren")
                   : Sprache::Tr("Abtastwerte und die Kurve daraus");
    f.bahnen = {{Sprache::Tr("Code"), 0, kHoehe},
                {Sprache::Tr("Fehler"), kFehlerOben - 0.2, kFehlerUnten + 0.2}};
    for (int c = 50; c <= 250; c += 50) f.skala.push_back({Y(c), std::to_string(c)});
    f.skala.push_back({kFehlerOben, adu_ ? "1" : "+½"});
    f.skala.push_back({kFehlerUnten, adu_ ? "0" : "-½"});
    f.zeitachse = Sprache::Tr("Schritt");
    f.legende = adu_ ? Sprache::Tr(
                           "weiß das Signal, türkis die Stufe des Codes (abgeschnitten), "
                           "gelb die Abtastung; unten: Abstand zur Stufe in Codes")
                     : Sprache::Tr(
                           "türkis die gehaltenen Werte, weiß die Kurve daraus, gelb der "
                           "Wert je Schritt; unten: Abstand zum gerundeten Code");
    f.proSchritt = 40;
    f.proBahn = 40;
  }

  void Ereignis(Figur& f, const Erklaerung::Ereignis& e) override {
    const bool probe = adu_ ? Ist(e, "abgetastet") : Ist(e, "gesetzt");
    if (!probe) {
      if (Ist(e, "kurve"))
        Marke(f, e, static_cast<double>(e.schritt) + 1, kHoehe, Zeichen::Raute, Weiss);
      return;
    }
    hoehe_ = std::max(1, Wert(e, "hoehe", hoehe_));
    const uint64_t s = e.schritt;
    const double t = static_cast<double>(s);
    const int wert = Wert(e, "wert"), code = Wert(e, "code");
    // The staircase: the code's level (A/D) or the value held (D/A).
    const double stufe = adu_ ? code : Codes(Wert(e, "probe", wert));
    Element& st = Feld(f, "stufe", s, t, t + 1, Y(stufe), kHoehe, Tuerkis, Rahmen);
    st.wert = adu_ ? code : Wert(e, "probe", wert);
    // The curve through the values in this step.
    Kurve(f, s,
          {{t, Y(Codes(wert))},
           {t + 1 / 3.0, Y(Codes(Wert(e, "kurve1", wert)))},
           {t + 2 / 3.0, Y(Codes(Wert(e, "kurve2", wert)))}});
    // The error: how far the value lies from its code, within the band.
    const double fehler = Codes(wert) - code;
    const double null = adu_ ? kFehlerUnten : (kFehlerOben + kFehlerUnten) / 2;
    const double spanne = kFehlerUnten - kFehlerOben;
    Element& fe =
        Feld(f, "fehler", s, t + 0.3, t + 0.7, null - fehler * spanne, null, Hellrot, Voll);
    fe.wert = static_cast<int32_t>(std::lround(fehler * 1000));
    Element& m = Marke(f, e, t, Y(Codes(wert)), Zeichen::Punkt, Gelb);
    m.wert = code;
    Beschriften(m, code);
  }

 private:
  static double Y(double code) { return kHoehe * (1 - code / 255.0); }
  double Codes(int amplitude) const { return amplitude * 255.0 / hoehe_; }

  // One polyline for the whole curve, grown step by step.
  void Kurve(Figur& f, uint64_t s, std::initializer_list<Punkt> neu) {
    if (kurve_ == static_cast<size_t>(-1)) {
      Element& k = Neu(f, Form::Kurve, "signal", s);
      k.farbe = Weiss;
      k.punkt = static_cast<uint32_t>(f.punkte.size());
      kurve_ = f.Zahl() - 1;
    }
    Element& k = f.Bei(kurve_);
    for (const Punkt& p : neu) f.punkte.push_back(p);
    k.punkte = static_cast<uint32_t>(f.punkte.size()) - k.punkt;
    k.bis = s;
    k.t1 = f.punkte[k.punkt].t;
    k.t2 = f.punkte.back().t;
  }

  bool adu_;
  int hoehe_ = 450;
  size_t kurve_ = static_cast<size_t>(-1);
};

}  // namespace

std::unique_ptr<Bauer> WandlungBauer(int item) { return std::make_unique<Wandlung>(item == 14); }

}  // namespace Diagramme
