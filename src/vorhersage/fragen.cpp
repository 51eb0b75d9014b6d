// The kinds of question of every item: which events answer them.
#include <cstring>

#include "sprache/sprache.h"
#include "vorhersage/vorhersage.h"

namespace Vorhersage {

namespace {

using Sprache::TrNoop;

// The stations of the bus and ring methods and of Multiplexing.
constexpr int32_t Stationen = 4;
constexpr const char* Dee = TrNoop("DEE {w}");

std::vector<Frageart> Tabelle() {
  std::vector<Frageart> t;
  auto wahl = [&t](int item, const char* name, const char* frage, const char* bezug,
                   std::initializer_list<Wahl> w) {
    Frageart a{item, name, frage, bezug};
    for (const Wahl& x : w) a.wahl[a.anzahl++] = x;
    t.push_back(a);
  };
  auto zahl = [&t](int item, const char* name, const char* frage, const char* bezug,
                   const char* art, const char* wert, int32_t von, int32_t bis, const char* label) {
    Frageart a{item, name, frage, bezug};
    a.zahlArt = art;
    a.zahlWert = wert;
    a.von = von;
    a.bis = bis;
    a.label = label;
    t.push_back(a);
  };
  // Synchron: a data bit, or a stuffed bit, and its value.
  wahl(5, "stopfbit", TrNoop("Was legt der Sender als Nächstes auf die Leitung?"), nullptr,
       {{"datenbit", nullptr, "wert", 0, nullptr, TrNoop("ein Datenbit 0")},
        {"datenbit", nullptr, "wert", 1, nullptr, TrNoop("ein Datenbit 1")},
        {"stopfbit", nullptr, "wert", 0, nullptr, TrNoop("ein Stopfbit 0")},
        {"stopfbit", nullptr, "wert", 1, nullptr, TrNoop("ein Stopfbit 1")}});
  // Asynchron: the parity bit, a data bit.
  wahl(6, "paritaet", TrNoop("Welches Paritätsbit kommt beim Empfänger an?"), nullptr,
       {{"paritaet", "paritaetsfehler", "wert", 0, nullptr, TrNoop("Paritätsbit 0")},
        {"paritaet", "paritaetsfehler", "wert", 1, nullptr, TrNoop("Paritätsbit 1")}});
  wahl(6, "datenbit", TrNoop("Welchen Wert tastet der Empfänger als nächstes Datenbit ab?"), nullptr,
       {{"datenbit", nullptr, "wert", 0, nullptr, "0"},
        {"datenbit", nullptr, "wert", 1, nullptr, "1"}});
  // Unequal clocks: the next sample, the next bit.
  wahl(7, "abtastung", TrNoop("Wie liest der Empfänger bei der nächsten Abtastung?"), nullptr,
       {{"abgetastet", nullptr, nullptr, 0, nullptr, TrNoop("richtig: ein neues Bit")},
        {"doppelt", nullptr, nullptr, 0, nullptr, TrNoop("ein Bit doppelt")},
        {"verloren", nullptr, nullptr, 0, nullptr, TrNoop("ein Bit geht verloren")}});
  wahl(7, "bit", TrNoop("Welches Bit des Senders erreicht als Nächstes den Empfänger?"), nullptr,
       {{"bit", nullptr, "wert", 0, nullptr, "0"},
        {"bit", nullptr, "wert", 1, nullptr, "1"}});
  // Message and packet switching: stored or refused; which station gets the next unit.
  for (int item : {8, 9}) {
    wahl(item, "speicher", TrNoop("Speichert der nächste Knoten die Einheit, oder weist er sie ab?"),
         nullptr,
         {{"gespeichert", nullptr, nullptr, 0, nullptr, TrNoop("er speichert und quittiert")},
          {"abgewiesen", nullptr, nullptr, 0, nullptr, TrNoop("er weist sie ab: Speicher voll")}});
    wahl(item, "station", TrNoop("Welche Station erhält als Nächste eine Einheit?"), nullptr,
         {{"zugestellt", "ueberholt", "ort", 0, "Station 1", TrNoop("Station 1")},
          {"zugestellt", "ueberholt", "ort", 0, "Station 2", TrNoop("Station 2")},
          {"zugestellt", "ueberholt", "ort", 0, "Station 3", TrNoop("Station 3")},
          {"zugestellt", "ueberholt", "ort", 0, "Station 4", TrNoop("Station 4")}});
  }
  // Multiplexing: which channel the shared line serves next.
  zahl(10, "kanal",
       TrNoop("Von welcher DEE schickt der Multiplexer als Nächstes eine Nachricht?"), nullptr,
       "multiplexer", "sender", 1, Stationen, Dee);
  // Token-Bus: where the token goes; whether the holder sends.
  zahl(11, "token", TrNoop("An welche DEE geht das Token als Nächstes?"), nullptr, "token", "nach",
       1, Stationen, Dee);
  wahl(11, "senden", TrNoop("DEE {station} bekommt das Token: sendet sie?"), "station",
       {{"sendet", nullptr, nullptr, 0, nullptr, TrNoop("ja, sie hat Daten und sendet")},
        {"nichts", nullptr, nullptr, 0, nullptr, TrNoop("nein, sie hat nichts zu senden")}});
  // CSMA/CD: whether the transmission collides; who sends first after one.
  wahl(12, "kollision", TrNoop("Wie endet die nächste Sendung auf dem Bus?"), nullptr,
       {{"kollision", nullptr, nullptr, 0, nullptr, TrNoop("mit einer Kollision")},
        {"empfangen", nullptr, nullptr, 0, nullptr, TrNoop("alle Stationen empfangen den Rahmen")}});
  zahl(12, "reihenfolge", TrNoop("Welche DEE sendet nach der Kollision als Erste?"), nullptr,
       "reihenfolge", "erster", 1, Stationen, Dee);
  // Token-Ring: whether a station takes the free token; which one takes it.
  wahl(13, "nimmt", TrNoop("Das freie Token kommt zu DEE {station}: nimmt sie es?"), "station",
       {{"token", nullptr, nullptr, 0, nullptr, TrNoop("ja, sie nimmt es und sendet")},
        {"vorbei", nullptr, nullptr, 0, nullptr, TrNoop("nein, sie lässt es vorbei")}});
  zahl(13, "token", TrNoop("Welche DEE nimmt als Nächste das freie Token?"), nullptr, "token",
       "station", 1, Stationen, Dee);
  // A/D and D/A: the code of the next sample, of the next value set.
  zahl(14, "code", TrNoop("Welchen Code bekommt Abtastwert {k}?"), "k", "abgetastet", "code", 0, 255,
       TrNoop("Code {w}"));
  zahl(15, "code", TrNoop("Auf welchen Code wird Wert {k} gesetzt?"), "k", "gesetzt", "code", 0, 255,
       TrNoop("Code {w}"));
  return t;
}

bool Ist(const char* a, const char* b) { return a != nullptr && std::strcmp(a, b) == 0; }

}  // namespace

const std::vector<Frageart>& Fragearten() {
  static const std::vector<Frageart> t = Tabelle();
  return t;
}

int Beantwortet(const Frageart& art, const Erklaerung::Ereignis& e) {
  const char* name = e.art->name;
  if (art.zahlArt != nullptr) {
    if (!Ist(art.zahlArt, name)) return -1;
    const Erklaerung::Wert* w = Erklaerung::Finde(e, art.zahlWert);
    if (w == nullptr || w->text != nullptr || w->zahl < art.von || w->zahl > art.bis) return -1;
    return w->zahl - art.von;  // the value's place in von..bis; the caller picks the answers
  }
  for (int i = 0; i < art.anzahl; ++i) {
    const Wahl& x = art.wahl[i];
    if (!Ist(x.art, name) && !Ist(x.art2, name)) continue;
    if (x.wert == nullptr) return i;
    const Erklaerung::Wert* w = Erklaerung::Finde(e, x.wert);
    if (w == nullptr) continue;
    if (x.textwert != nullptr ? w->text != nullptr && Erklaerung::Textwert(e, *w) == x.textwert
                              : w->text == nullptr && w->zahl == x.zahl)
      return i;
  }
  return -1;
}

}  // namespace Vorhersage
