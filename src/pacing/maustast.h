// Maustast: waiting for, or polling for, a key or a mouse click; clicks come
// back in virtual coordinates.
#pragma once

#include <cstdint>

namespace Maustast {

// On entry maus true waits for an event, false only looks. On return: a
// click as (x, y) virtual with maus true, or a key as (character, scan code)
// with maus false; (0, 0, false) for nothing.
void Warten(int32_t& x, int32_t& y, bool& maus);

// The pause of every visualisation: waits until F3 comes. In a run under the
// shell's step control the pause shows a step's picture: when something was
// drawn since the last Warte_Zeit, the run goes on to the next one and
// pauses there (that step's picture is the one shown). There Right or '.'
// goes on for one step (the next Warte_Zeit pauses again), Left or ',' one
// step back and Home back to the first step (kept: Vgeschw::zustand.boden),
// both by throwing Vgeschw::Zurueck; a jump asked for with
// Vgeschw::SchrittWuenschen is made from here too. The strip names these
// keys (events::HintSchritte), F1 shows the keys page
// (Vgeschw::zustand.tastenseite), and of the step keys that came while a
// step ran one counts (events::KeepLeadingKeys). Every other key and every
// click is read and ignored.
void Warte_Auf_F3();
// The pause at a step (Warte_Zeit's, when it is to pause there).
void Schrittpause();

// The conversion of a MouseWhere cell into virtual coordinates.
void ZelleNachVirtuell(int16_t spalte, int16_t zeile, int32_t& x, int32_t& y);

}  // namespace Maustast
