/*
 * Draws a list of keys over the current picture, waits for a key or a click and then puts the
 * picture back. The texts stand untranslated in one table. Each is translated as it is drawn, so
 * the page follows the language set at that moment.
 */
#include "shell/tasten.h"

#include <iterator>

#include "graphics/grafik.h"
#include "pacing/maustast.h"
#include "platform/bgi/graph.h"
#include "platform/events/events.h"
#include "sprache/sprache.h"

namespace shell {

namespace {

const char* const kZeilen[] = {
    Sprache::TrNoop("In der Pause (F3) einer Animation:"),
    Sprache::TrNoop("  Rechts oder .     ein Schritt weiter"),
    Sprache::TrNoop("  Links oder ,      ein Schritt zurück"),
    Sprache::TrNoop("  Pos1              zurück zum ersten Schritt"),
    Sprache::TrNoop("  F3                weiter"),
    Sprache::TrNoop("Im Fenster, jederzeit:"),
    Sprache::TrNoop("  F9                Erklärungsstreifen ein und aus"),
    Sprache::TrNoop("  F11, Alt+Return   Vollbild ein und aus"),
    Sprache::TrNoop("  F12               Bildschirmfoto (PNG)"),
    Sprache::TrNoop("  Umschalt+F12      Aufnahme (GIF) starten und beenden"),
    Sprache::TrNoop("Im Auswahlmenü:"),
    Sprache::TrNoop("  F2                die zuletzt benutzten Werte"),
};

}  // namespace

void Tastenseite() {
  using namespace Grafik;
  const bgi::Snapshot bild = bgi::TakeSnapshot();
  {
    // The inner block ends the hint's life before the picture is restored, so it covers just the
    // drawing and the wait.
    const events::WaitHint hinweis(events::HintAnyKey);
    // The frame of the help pages.
    Fenster(0, 0, 1000, 1000, true);
    Rechteck(40, 40, 960, 200, weiss, leer, false);
    Textaus(430, 90, default_, mittel, gelb, Sprache::Tr("Tasten"));
    Rechteck(40, 200, 960, 960, weiss, leer, false);
    int32_t y = 250;
    for (const char* zeile : kZeilen) {
      Textaus(95, y, default_, klein, weiss, Sprache::Tr(zeile));
      y += 55;
    }
    int32_t x = 0, yy = 0;
    bool maus = true;
    Maustast::Warten(x, yy, maus);
  }
  bgi::RestoreSnapshot(bild);
}

}  // namespace shell
