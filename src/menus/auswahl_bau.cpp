// Building the nine selection menus: titles, boxes, texts, neighbours and the
// marks every pass starts from.
#include <string>

#include "graphics/grafik.h"
#include "menus/bauen.h"
#include "menus/menue.h"
#include "pacing/dienste.h"
#include "pacing/vgeschw.h"
#include "platform/bgi/graph.h"
#include "sprache/sprache.h"

namespace Menue {

namespace {

using intern::Bauer;

// Builds the linked record lists behind menus 1 to 9. Init_Auswahl clears the screen, starts a
// list and hands it to one builder, which fills it through a Bauer in ascending item order: title
// 1, boxes from 2 on, then four key hints. Auswahlmenue later navigates and reads the lists by
// item number, so numbers, neighbours and starting marks must agree with its column and hint
// tables.
int16_t I(int v) { return static_cast<int16_t>(v); }

// Next and previous within a run a..b, wrapping.
int16_t Vor(int k, int a, int b) { return I(k == b ? a : k + 1); }
// Both close the run into a ring: for 6..11, Vor(11) gives 6 and Zurueck(6) gives 11.
int16_t Zurueck(int k, int a, int b) { return I(k == a ? b : k - 1); }

// Item k stands for 10 * (k - 1) percent, so the mark on 6 means 50 %. The item number is also the
// speed level Tempo_Auf steps towards. Up and down stop at 2 and 11 instead of wrapping, since
// each cursor step also moves the speed one step.
void Menue1(Bauer& b) {
  b.Titel(Sprache::Tr("Bitte geben Sie die neue Visualisierungsgeschwindigkeit an:"));
  for (int k = 2; k <= 10; ++k) {
    int d = 50 * (k - 2);
    b.Kasten(k == 6, I(k), 400, I(150 + d), 600, I(200 + d), std::to_string(10 * (k - 1)) + " %",
             480, I(175 + d), I(k), I(k), I(k + 1), I(k == 2 ? k : k - 1));
  }
  b.Kasten(false, 11, 400, 600, 600, 650, "100 %", 470, 625, 11, 11, 11, 10);
  // The 12 must equal hinweisNr[1]: Auswahlmenue counts from it to find Return at 13, Esc at 14
  // and F1 at 15.
  b.Hinweise(5, 12);
}

// Headings 2..5 form a left/right ring, and heading h belongs to value column h - 1. The value
// ranges 6..11, 12..14, 15..17 and 18..19 must match spalten2. Each column starts with its own
// mark (8, 13, 17, 19), because Slots_Fuellen reads one marked item per column.
void Menue2(Bauer& b) {
  b.Titel(Sprache::Tr("Bitte Übertragungsprotokoll auswählen:"));
  b.Kasten(true, 2, 10, 120, 210, 200, Sprache::Tr("Geschwindigkeit"), 20, 150, 3, 5, 2, 2);
  b.Kasten(false, 3, 250, 120, 450, 200, Sprache::Tr(" Parität"), 290, 150, 4, 2, 3, 3);
  b.Kasten(false, 4, 490, 120, 690, 200, Sprache::Tr("Datenbits"), 530, 150, 5, 3, 4, 4);
  b.Kasten(false, 5, 730, 120, 930, 200, Sprache::Tr("Stoppbits"), 770, 150, 2, 4, 5, 5);
  const char* baud[] = {"300", "600", "1200", "2400", "4800", "9600"};
  for (int k = 6; k <= 11; ++k) {
    int d = 80 * (k - 6);
    b.Kasten(k == 8, I(k), 10, I(220 + d), 210, I(300 + d), baud[k - 6], k <= 7 ? 90 : 80,
             I(250 + d), I(k), I(k), Vor(k, 6, 11), Zurueck(k, 6, 11));
  }
  const std::string paritaet[] = {Sprache::Tr("Even"), Sprache::Tr("Odd"), Sprache::Tr("No")};
  const int16_t ptx[] = {325, 330, 340};
  for (int k = 12; k <= 14; ++k) {
    int d = 80 * (k - 12);
    b.Kasten(k == 13, I(k), 250, I(220 + d), 450, I(300 + d), paritaet[k - 12], ptx[k - 12],
             I(250 + d), I(k), I(k), Vor(k, 12, 14), Zurueck(k, 12, 14));
  }
  for (int k = 15; k <= 17; ++k) {
    int d = 80 * (k - 15);
    b.Kasten(k == 17, I(k), 490, I(220 + d), 690, I(300 + d), std::to_string(k - 9), 585,
             I(250 + d), I(k), I(k), Vor(k, 15, 17), Zurueck(k, 15, 17));
  }
  for (int k = 18; k <= 19; ++k) {
    int d = 80 * (k - 18);
    b.Kasten(k == 19, I(k), 730, I(220 + d), 930, I(300 + d), std::to_string(k - 17), 820,
             I(250 + d), I(k), I(k), Vor(k, 18, 19), Zurueck(k, 18, 19));
  }
  b.Hinweise(1, 20);
}

// Both rows share a single mark, at first on item 3 (10 %). Up and down both lead to the other
// row's box in the same column: 9 (40 %) and 17 (- 40 %) point at each other.
void Menue3(Bauer& b) {
  b.Titel(Sprache::Tr("Bitte prozentuale Taktdifferenz auswählen:"));
  for (int k = 2; k <= 9; ++k) {
    int d = 120 * (k - 2);
    b.Kasten(k == 3, I(k), I(20 + d), 200, I(140 + d), 300, std::to_string(5 * (k - 1)) + " %",
             I(k == 2 ? 65 : 60 + d), 245, Vor(k, 2, 9), Zurueck(k, 2, 9), I(k + 8), I(k + 8));
  }
  for (int k = 10; k <= 17; ++k) {
    int d = 120 * (k - 10);
    b.Kasten(false, I(k), I(20 + d), 300, I(140 + d), 400,
             "- " + std::to_string(5 * (k - 9)) + " %", I(k == 10 ? 45 : 40 + d), 345,
             Vor(k, 10, 17), Zurueck(k, 10, 17), I(k - 8), I(k - 8));
  }
  b.Hinweise(1, 18);
}

void Menue4(Bauer& b) {
  b.Titel(Sprache::Tr("Bitte Anzahl der Nachrichten auswählen:"));
  for (int k = 2; k <= 5; ++k) {
    int d = 100 * (k - 2);
    b.Kasten(k == 2, I(k), 400, I(200 + d), 600, I(300 + d), std::to_string(k - 1), 495,
             I(240 + d), I(k), I(k), Vor(k, 2, 5), Zurueck(k, 2, 5));
  }
  b.Hinweise(1, 6);
}

// The six headings form one ring across both rows, so right from 4 leads to 5 below. The column
// bounds passed to spalte must match spalten5.
void Menue5(Bauer& b) {
  b.Titel(Sprache::Tr("Bitte Sender, Empfänger und Anzahl der Pakete auswählen:"));
  b.Kasten(true, 2, 100, 75, 300, 125, Sprache::Tr("Sender 1"), 150, 90, 3, 7, 2, 2);
  b.Kasten(false, 3, 400, 75, 600, 125, Sprache::Tr("Empfänger 1"), 430, 90, 4, 2, 3, 3);
  b.Kasten(false, 4, 700, 75, 900, 125, Sprache::Tr("# Pakete 1"), 740, 90, 5, 3, 4, 4);
  b.Kasten(false, 5, 100, 425, 300, 475, Sprache::Tr("Sender 2"), 150, 443, 6, 4, 5, 5);
  b.Kasten(false, 6, 400, 425, 600, 475, Sprache::Tr("Empfänger 2"), 430, 443, 7, 5, 6, 6);
  b.Kasten(false, 7, 700, 425, 900, 475, Sprache::Tr("# Pakete 2"), 740, 443, 2, 6, 7, 7);
  // One value column: items a..e, boxes from (x, y) down, text at (tx, ty).
  auto spalte = [&](int a, int e, int markiert, int x, int y, int tx, int ty, bool dee) {
    for (int k = a; k <= e; ++k) {
      int d = 50 * (k - a);
      std::string text =
          dee ? Sprache::Trf("DEE %1", {std::to_string(k - a + 1)}) : std::to_string(k - a + 1);
      int16_t textx = I(tx);
      // Item 25 is the fifth entry of the second sender column 21..25, offered as "no sender"
      // where the count would give DEE 5.
      if (k == 25) {
        text = Sprache::Tr("Keiner");
        textx = 165;
      }
      b.Kasten(k == markiert, I(k), I(x), I(y + d), I(x + 200), I(y + 50 + d), text, textx,
               I(ty + d), I(k), I(k), Vor(k, a, e), Zurueck(k, a, e));
    }
  };
  spalte(8, 11, 9, 100, 150, 170, 170, true);
  spalte(12, 15, 12, 400, 150, 470, 170, true);
  spalte(16, 20, 18, 700, 150, 795, 170, false);
  spalte(21, 25, 23, 100, 500, 170, 520, true);
  spalte(26, 29, 29, 400, 500, 470, 520, true);
  spalte(30, 34, 31, 700, 500, 795, 520, false);
  b.Hinweise(1, 35);
}

void Menue6(Bauer& b) {
  b.Titel(Sprache::Tr("Bitte Verkehrsaufkommen auswählen:"));
  b.Kasten(true, 2, 400, 200, 600, 300, Sprache::Tr("Niedrig"), 460, 240, 2, 2, 3, 4);
  b.Kasten(false, 3, 400, 300, 600, 400, Sprache::Tr("Mittel"), 470, 340, 3, 3, 4, 2);
  b.Kasten(false, 4, 400, 400, 600, 500, Sprache::Tr("Hoch"), 480, 440, 4, 4, 2, 3);
  b.Hinweise(1, 5);
}

void Menue7(Bauer& b) {
  b.Titel(Sprache::Tr("Bitte Anzahl der Abtastungen auswählen:"));
  for (int k = 2; k <= 13; ++k) {
    int r = (k - 2) / 3, c = (k - 2) % 3;
    int tx = (r <= 1 ? 295 : 290) + 200 * c;
    // Neighbours wrap in a grid of 4 rows and 3 columns; adding 2 modulo 3 or 3 modulo 4 is one
    // step back. Item 4 (row 0, column 2) gets 2 on its right, 3 on its left, 7 below and 13
    // above.
    b.Kasten(k == 5, I(k), I(200 + 200 * c), I(200 + 100 * r), I(400 + 200 * c),
             I(300 + 100 * r), std::to_string(5 * (k - 1)), I(tx), I(240 + 100 * r),
             I(2 + 3 * r + (c + 1) % 3), I(2 + 3 * r + (c + 2) % 3), I(2 + 3 * ((r + 1) % 4) + c),
             I(2 + 3 * ((r + 3) % 4) + c));
  }
  b.Hinweise(1, 14);
}

// Files 2..13 and the Ja/Nein pair 14, 15 carry separate marks, since both answers are read at the
// end. Up and down run through both file columns as one ring, 7 to 8 and 13 to 2.
void Dateimenue(Bauer& b, const std::string& titel, int16_t stil) {
  b.Titel(titel);
  for (int k = 2; k <= 13; ++k) {
    bool links = k <= 7;
    int d = 50 * (links ? k - 2 : k - 8);
    b.Kasten(k == 2, I(k), I(links ? 200 : 600), I(300 + d), I(links ? 400 : 800), I(350 + d),
             Sprache::Trf("Datei %1", {std::to_string(k - 1)}), I(links ? 260 : 660), I(320 + d),
             I(k), I(k), Vor(k, 2, 13), Zurueck(k, 2, 13));
  }
  b.Kasten(true, 14, 300, 200, 400, 250, Sprache::Tr("Ja"), 340, 220, 15, 15, 14, 14);
  b.Kasten(false, 15, 600, 200, 700, 250, Sprache::Tr("Nein"), 630, 220, 14, 14, 15, 15);
  b.Hinweise(stil, 16);
}

}  // namespace

void Init_Auswahl(int16_t k) {
  Dienste::HideMouse();
  bgi::SetBkColor(bgi::Black);
  bgi::ClearDevice();
  // Only the work list is dropped here, so the speed list stays available to F6 while another menu
  // is built. With k outside 1..9 the work list is left empty.
  zustand.arbeitsliste.reset();
  zustand.aktuell = Liste::arbeit;
  if (k == 1) {
    zustand.tempoliste = std::make_unique<Menuepunkt>();
    // Auswahlmenue moves mark and speed together, so the fixed starting mark on item 6 has to fit
    // the level that holds after this call.
    Vgeschw::Init_Zeit();
    zustand.aktuell = Liste::tempo;
    Bauer b(zustand.tempoliste.get());
    Menue1(b);
  } else if (k >= 2 && k <= 9) {
    Neue_Liste();
    Bauer b(zustand.arbeitsliste.get());
    switch (k) {
      case 2: Menue2(b); break;
      case 3: Menue3(b); break;
      case 4: Menue4(b); break;
      case 5: Menue5(b); break;
      case 6: Menue6(b); break;
      case 7: Menue7(b); break;
      case 8:
        Dateimenue(b, Sprache::Tr("Möchten Sie die Werte abspeichern?"), 2);
        break;
      default:
        Dateimenue(b, Sprache::Tr("Möchten Sie gespeicherte Werte benutzen?"), 4);
        break;
    }
  }
  Dienste::ShowMouse();
}

}  // namespace Menue
