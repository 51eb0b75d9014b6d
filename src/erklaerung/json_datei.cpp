// --events FILE: one JSON object per event and line, flushed per line, so a
// run can be followed while it goes and analysed or graded afterwards.
#include <cerrno>
#include <cstdio>
#include <fstream>
#include <initializer_list>
#include <iostream>
#include <nlohmann/json.hpp>

#include "erklaerung/erklaerung.h"
#include "platform/text/text.h"

namespace Erklaerung {

namespace {

// A message from its German pattern with %1 .. %9 for the values, in the
// translator's language (the catalogue finds the patterns by this name).
std::string Trf(const char* deutsch, std::initializer_list<std::string_view> werte) {
  return text::FillIn(Uebersetzt(deutsch), werte);
}

class JsonDatei : public Zuhoerer {
 public:
  std::ofstream aus;
  std::string pfad;
  bool fehlgeschlagen = false;

  // The file has every event once: stepping takes nothing out of it.
  void Gestellt(uint64_t) override {}

  void Gemeldet(const Ereignis& e) override {
    // A replay shows again what the file has already.
    if (e.wiederholt || !aus.is_open()) return;
    nlohmann::ordered_json j;
    j["schritt"] = e.schritt;
    if (e.modellschritt != 0) j["modellschritt"] = e.modellschritt;
    j["art"] = e.art->name;
    j["text"] = Satz(e);
    for (int i = 0; i < e.anzahl; ++i) {
      const Wert& w = e.werte[i];
      if (j.contains(w.name)) continue;  // steps, kind and sentence stay what they are
      if (w.text != nullptr)
        j[w.name] = Textwert(e, w);
      else
        j[w.name] = w.zahl;
    }
    errno = 0;
    aus << j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
    aus.flush();
    if (!aus) {
      // Said once; the run goes on without the file.
      const int grund = errno;
      std::cerr << "netzlabor: "
                << Trf("Die Ereignisdatei %1 kann nicht weiter geschrieben werden (%2).",
                       {text::Quote(pfad), text::Reason(grund != 0 ? grund : EIO)})
                << "\n";
      aus.close();
      fehlgeschlagen = true;
    }
  }
};
JsonDatei datei;

}  // namespace

bool OeffneJsonDatei(const std::string& path, std::string& error) {
  SchliesseJsonDatei();
  errno = 0;
  datei.aus.open(path, std::ios::out | std::ios::trunc | std::ios::binary);
  if (!datei.aus.is_open()) {
    const int grund = errno;
    error = grund != 0
                ? Trf("Die Ereignisdatei %1 kann nicht geöffnet werden: %2.",
                      {text::Quote(path), text::Reason(grund)})
                : Trf("Die Ereignisdatei %1 kann nicht geöffnet werden.", {text::Quote(path)});
    return false;
  }
  datei.pfad = path;
  datei.fehlgeschlagen = false;
  Anmelden(&datei);
  return true;
}

bool JsonDateiOk() { return !datei.fehlgeschlagen; }

void SchliesseJsonDatei() {
  Abmelden(&datei);
  if (datei.aus.is_open()) datei.aus.close();
  datei.aus.clear();
  datei.pfad.clear();
  datei.fehlgeschlagen = false;
}

}  // namespace Erklaerung
