// Message switching and packet switching: drawing the network and its units,
// and the run driver around the step engine of netz.cpp.
#include "visual/switching/vermitt.h"

#include <string>

#include "graphics/grafik.h"
#include "graphics/position.h"
#include "menus/menue.h"
#include "pacing/vgeschw.h"
#include "platform/events/events.h"
#include "sprache/sprache.h"
#include "visual/switching/netz.h"
#include "visual/waechter.h"

namespace Vermitt {

namespace {

using namespace Grafik;

// An acknowledgement shows its initial: Q for Quittung, A in English.
char Zeichen_Von(const Nachrec& u) {
  return u.art == 1 ? Sprache::Tr("Q")[0] : static_cast<char>(48 + u.zeichen);
}

// Draws each link once by pairing a node only with higher numbers. Links that run straight down or
// across stop at the box edges, which needs the lower-numbered node to lie above or to the left.
// Slanted ones run from centre to centre.
void Verbindungen_Zeichnen() {
  const auto& K = zustand.Knoten;
  for (int16_t i = 1; i <= Knotenzahl; ++i) {
    for (int16_t j = static_cast<int16_t>(i + 1); j <= Knotenzahl; ++j) {
      if (K[i].laenge[j] == 0) continue;
      const Knotenrec& a = K[i];
      const Knotenrec& b = K[j];
      if (a.x == b.x)
        Linie(a.x, a.y + a.groesse, b.x, b.y - b.groesse, weiss);
      else if (a.y == b.y)
        Linie(a.x + a.groesse, a.y, b.x - b.groesse, b.y, weiss);
      else
        Linie(a.x, a.y, b.x, b.y, weiss);
    }
  }
}

void Leeren(int32_t x, int32_t y, int32_t h) {
  Fenster(x - h, y - h, x + h, y + h, true);
  Fenster(0, 0, 1000, 1000, false);
}

void Vermittlungsknoten_Zeichnen(const Knotenrec& k) {
  // 7/10 is just below one over root two, so the cleared square stays within a circle of radius
  // groesse: for 35 the half-width is 24 and the corners lie about 34 from the centre.
  Leeren(k.x, k.y, 7 * k.groesse / 10);
  if (!k.speicher.empty()) {
    // The front of the store is the unit that has waited longest; only its number shows, and red
    // tells that the store is not empty.
    const Nachrec& u = *k.speicher.front();
    Textaus(k.x - 1, k.y - 1, default_, klein, Einheitenfarbe(u), std::to_string(u.zeichen));
    Kreis(k.x, k.y, 35, rot, voll, false);
  } else {
    Kreis(k.x, k.y, 35, weiss, voll, false);
  }
}

bool Ist_Sender(const Knotenrec& k) {
  return zustand.Paketmodus && (k.nr == zustand.Sender1 || k.nr == zustand.Sender2);
}

// The numbers of a sending station's stored units, as its box shows them.
std::string Liste_Von(const Knotenrec& k) {
  return Ist_Sender(k) ? Speichertext(k) : std::string();
}

void Liste_Schreiben(const Knotenrec& k, const std::string& text, Farbtyp farbe) {
  // The text holds at most 9 characters, so two lines are enough: "1,2,3,4,5" becomes "1,2,3,"
  // above "4,5".
  Textaus(k.x - 31, k.y - 31, default_, klein, farbe, text.substr(0, 6));
  if (text.size() > 6) Textaus(k.x - 31, k.y, default_, klein, farbe, text.substr(6));
}

void Station_Zeichnen(const Knotenrec& k) {
  Leeren(k.x, k.y, 30);
  Rechteck(k.x - 35, k.y - 35, k.x + 35, k.y + 35, weiss, voll, false);
  const bool erster = zustand.Paketmodus && k.nr == zustand.Sender1;
  const bool zweiter = zustand.Paketmodus && k.nr == zustand.Sender2;
  const Farbtyp nummernfarbe = erster ? tuerkis : zweiter ? gelb : weiss;
  Textaus(k.x - 1, k.y - 1, default_, klein, nummernfarbe, std::to_string(k.nr));
  const std::string text = Liste_Von(k);
  if (!text.empty()) Liste_Schreiben(k, text, erster ? tuerkis : gelb);
  // Remembers what is now on the screen, so that the next Netz_Zeichnen can black out exactly this
  // text. The index needs k to be an end station, 1 to 4.
  zustand.Liste[k.nr] = text;
}


}  // namespace

void Netz_Zeichnen() {
  // The sixth character of a list reaches past the square that the station's
  // redraw clears; black out a list that changed before the links and boxes
  // are drawn again over it.
  for (int16_t i = 1; i <= Stationen; ++i) {
    const std::string& alt = zustand.Liste[i];
    if (!alt.empty() && alt != Liste_Von(zustand.Knoten[i]))
      Liste_Schreiben(zustand.Knoten[i], alt, schwarz);
  }
  // Links come first because the slanted ones reach into the boxes; the nodes and stations then
  // clear their insides.
  Verbindungen_Zeichnen();
  for (int16_t i = Stationen + 1; i <= Knotenzahl; ++i)
    Vermittlungsknoten_Zeichnen(zustand.Knoten[i]);
  for (int16_t i = 1; i <= Stationen; ++i) Station_Zeichnen(zustand.Knoten[i]);
}

// Called twice a step, with false to wipe the units and with true to draw them. Wiping hits the
// old picture only while alter, ort and naechster are as they were when it was drawn.
void Einheiten_Zeichnen(bool sichtbar) {
  const auto& K = zustand.Knoten;
  for (const Nachrec* u = zustand.Unterwegs; u != nullptr; u = u->next) {
    if (u->naechster == 0) continue;
    const Knotenrec& von = K[u->ort];
    const Knotenrec& nach = K[u->naechster];
    const int16_t l = von.laenge[u->naechster];
    if (l == 0) continue;
    int32_t x = 0, y = 0;
    Position::Positionberechnen(von.x, von.y, nach.x, nach.y, u->alter, l, x, y);
    const Farbtyp farbe = u->art == 1 ? rot : Einheitenfarbe(*u);
    ZeichneNachricht(x, y, u->radius, false, farbe, sichtbar, Zeichen_Von(*u));
  }
}

void Ablieferung_Zeichnen(const Ablieferung& a) {
  const Knotenrec& k = zustand.Knoten[a.station];
  Nachrec u;
  u.quelle = a.quelle;
  u.zeichen = a.zeichen;
  // Delivered units line up outward from the station, 70 from its centre for k = 0, then 110 and
  // 150, up or down by the sign of Richtung.
  ZeichneNachricht(k.x, k.y + (2 * 35 + 40 * a.k) * zustand.Richtung[a.station], 15, false,
                   Einheitenfarbe(u), true, Zeichen_Von(u));
}

void Titel_Zeichnen(bool nachrichten) {
  Textaus(230, 1, default_, mittel, gelb,
          nachrichten ? Sprache::Tr("Nachrichtenvermittlung") : Sprache::Tr("   Paketvermittlung"));
}

void Vermittlung(bool nachrichten, int16_t anzahl, int16_t s1, int16_t e1, int16_t p1,
                 int16_t s2, int16_t e2, int16_t p2) {
  Waechter laufende(Alles_Freigeben);
  Fenster(0, 0, 1000, 1000, true);
  Titel_Zeichnen(nachrichten);
  Lauf_Aufbauen(nachrichten, anzahl, s1, e1, p1, s2, e2, p2);
  Netz_Zeichnen();
  Menue::Init_Menbalken(Menue::Standardbalken);

  zustand.gezeichnet = 0;
  // Once every unit is delivered the run only waits for Esc, and says so.
  Waechter hinweis([] { events::SetWaitHint(nullptr); });
  for (zustand.schritt = 1; zustand.schritt <= Hoechstschritte; ++zustand.schritt) {
    Vgeschw::Ruhepunkt();
    const int32_t s = zustand.schritt;
    Sendungen_Starten();
    // Every tenth step the redraw takes the place of the wait, so the numbers in the boxes can be
    // up to nine steps behind the model.
    if (s % 10 == 0)
      Netz_Zeichnen();
    else
      Vgeschw::Warte_Zeit();
    // Must come before Alter_Erhoehen and Ankuenfte_Bearbeiten: they move units on or take them
    // off the links, and the old places could no longer be found.
    Einheiten_Zeichnen(false);
    Alter_Erhoehen();
    Ankuenfte_Bearbeiten();
    // Delivered units are drawn once and stay.
    for (; zustand.gezeichnet < zustand.geliefert.size(); ++zustand.gezeichnet)
      Ablieferung_Zeichnen(zustand.geliefert[zustand.gezeichnet]);
    Einheiten_Zeichnen(true);
    Zeiten_Erhoehen();
    // einheiten also holds acknowledgements, so the hint waits for the last of them; an empty run
    // without a delivery gives no hint.
    if (zustand.einheiten.empty() && !zustand.geliefert.empty())
      events::SetWaitHint(events::HintEnd);
    if (Menue::Balken_Beenden()) break;
  }
}

void Nach_Vermitt(int16_t auswahl) {
  // Resets what an earlier packet run may have left, since the drawing takes colours and lists
  // from these fields.
  zustand.Paketmodus = false;
  zustand.Sender1 = 0;
  zustand.Sender2 = 0;
  Vermittlung(true, Menue::Nachrichten::Anzahl.Nummer(auswahl), 0, 0, 0, 0, 0, 0);
}

void Paket_Vermitt(int16_t a1, int16_t a2, int16_t a3, int16_t a4, int16_t a5, int16_t a6) {
  zustand.Sender1 = Menue::Paket::Sender1.Nummer(a1);
  // Sender2 = 0 stands for a run with a single stream; a5 and a6 are still converted and passed
  // on.
  zustand.Sender2 = a4 == Menue::Paket::Keiner ? int16_t{0} : Menue::Paket::Sender2.Nummer(a4);
  zustand.Paketmodus = true;
  Vermittlung(false, 0, zustand.Sender1, Menue::Paket::Empfaenger1.Nummer(a2),
              Menue::Paket::Pakete1.Nummer(a3), zustand.Sender2,
              Menue::Paket::Empfaenger2.Nummer(a5), Menue::Paket::Pakete2.Nummer(a6));
}

}  // namespace Vermitt
