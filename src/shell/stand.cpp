/*
 * Takes checkpoints of a running visualisation and puts them back: the frame, the graphics
 * settings, menu and pacing values, the run's services, the event count and the visualisation's
 * own module state. Nehmen stores the frame as encoded rows and Einsetzen decodes them onto the
 * screen. Both keep the Vorlage in step with the frame last taken or restored, so a row that did
 * not change is shared between checkpoints instead of being encoded again. Bytes relies on that
 * sharing to count what a checkpoint adds to the one before it.
 */
#include "shell/stand.h"

#include <algorithm>
#include <cstring>

#include "erklaerung/erklaerung.h"
#include "pacing/vgeschw.h"
#include "shell/visualisations.h"
#include "visual/netarch/busverf.h"
#include "visual/netarch/multiplexing.h"
#include "visual/switching/netz.h"
#include "visual/sync/rech_syn.h"

namespace shell {

namespace {

// ---- The module state of each visualisation ----

template <class S, S (*Sichern)(), void (*Zuruecklegen)(const S&), size_t (*Groesse)(const S&)>
constexpr Modulstand Art() {
  // The state travels as a void pointer. The shared_ptr still destroys it as an S, but the casts
  // are only valid for a pointer that sichern of the same Modulstand made.
  return Modulstand{
      []() -> std::shared_ptr<const void> { return std::make_shared<const S>(Sichern()); },
      [](const void* s) { Zuruecklegen(*static_cast<const S*>(s)); },
      [](const void* s) { return sizeof(S) + Groesse(*static_cast<const S*>(s)); }};
}

// Counts only the elements the containers hold; Art adds sizeof(S) itself.
size_t SyncBytes(const Rech_Syn::Stand& s) {
  return (s.sender.size() + s.empfaenger.size()) * sizeof(Rech_Syn::Zellwert);
}
size_t NetzBytes(const Vermitt::Stand& s) {
  size_t n = s.einheiten.size() * (sizeof(Vermitt::Nachrec) + sizeof(int32_t)) +
             s.zustand.geliefert.size() * sizeof(Vermitt::Ablieferung) +
             s.zustand.ereignisse.size() * sizeof(Vermitt::Ereignis);
  for (const auto& sp : s.speicher) n += sp.size() * sizeof(int32_t);
  return n;
}
size_t MultiBytes(const MULTIPLEXING::Stand& s) {
  return (s.direkt.size() + s.gebuendelt.size()) * sizeof(MULTIPLEXING::Multinachricht);
}
size_t BusBytes(const Busverf::Stand& s) { return s.signale.size() * sizeof(Busverf::Signalwert); }

const Modulstand* ModulVon(const Visualisation& v) { return v.stand; }

// ---- The frame's rows ----
// A row is a kind byte, then for kind 0 runs of equal palette indices: a
// byte with the index in its high nibble and the length 1..15 in the low one,
// or 0 there and the length less 16 as a varint after it. Kind 1 keeps the
// row as it is (an index above 15, which no mode draws).

Zeile Kodieren(const uint8_t* p, int w) {
  auto z = std::make_shared<std::vector<uint8_t>>();
  std::vector<uint8_t>& b = *z;
  b.reserve(32);
  b.push_back(0);
  int i = 0;
  while (i < w) {
    const uint8_t v = p[i];
    if (v > 15) {
      // Drops the runs encoded so far and starts over as kind 1, so such a row takes w + 1 bytes.
      b.assign(1, 1);
      b.insert(b.end(), p, p + w);
      return z;
    }
    int n = 1;
    // muster is v in all eight bytes, which lets the next loop compare eight pixels at a time
    // without reading past the row; the loop after it adds the remaining pixels one by one.
    uint64_t muster = v * 0x0101010101010101ULL, acht = 0;
    while (i + n + 8 <= w && (std::memcpy(&acht, p + i + n, 8), acht == muster)) n += 8;
    while (i + n < w && p[i + n] == v) ++n;
    if (n <= 15) {
      // Index 3 over 5 pixels becomes the single byte 0x35.
      b.push_back(static_cast<uint8_t>(v << 4 | n));
    } else {
      b.push_back(static_cast<uint8_t>(v << 4));
      // Low seven bits first, the high bit meaning that more follow: index 3 over 300 pixels gives
      // 0x30, then 284 as 0x9C 0x02.
      for (uint32_t rest = static_cast<uint32_t>(n - 16);; rest >>= 7) {
        if (rest < 0x80) {
          b.push_back(static_cast<uint8_t>(rest));
          break;
        }
        b.push_back(static_cast<uint8_t>(rest | 0x80));
      }
    }
    i += n;
  }
  return z;
}

// Inverse of Kodieren. Pixels that the encoded row does not cover keep their old value in p.
void Dekodieren(const std::vector<uint8_t>& b, uint8_t* p, int w) {
  if (b.empty()) return;
  if (b[0] == 1) {
    std::memcpy(p, b.data() + 1, std::min<size_t>(b.size() - 1, static_cast<size_t>(w)));
    return;
  }
  int x = 0;
  for (size_t i = 1; i < b.size() && x < w;) {
    const uint8_t t = b[i++];
    uint32_t n = t & 15;
    if (n == 0) {
      uint32_t rest = 0;
      for (int shift = 0; i < b.size(); shift += 7) {
        const uint8_t c = b[i++];
        rest |= static_cast<uint32_t>(c & 0x7F) << shift;
        if ((c & 0x80) == 0) break;
      }
      // Undoes the offset from Kodieren: 0x9C 0x02 reads as 28 + 256 = 284, so the run is 300
      // long.
      n = rest + 16;
    }
    const int bis = std::min<int>(w, x + static_cast<int>(n));
    std::memset(p + x, t >> 4, static_cast<size_t>(bis - x));
    x = bis;
  }
}

// Number of the first marked speed entry, or 0 when none is marked. Einsetzen sets the marks again
// from this number.
int16_t TempoMarkiert() {
  for (Menue::Menuepunkt* q = Menue::zustand.tempoliste.get(); q; q = q->next.get())
    if (q->markiert) return q->nr;
  return 0;
}

}  // namespace

constexpr Modulstand SyncStand =
    Art<Rech_Syn::Stand, Rech_Syn::Sichern, Rech_Syn::Zuruecklegen, SyncBytes>();
constexpr Modulstand NetzStand =
    Art<Vermitt::Stand, Vermitt::Sichern, Vermitt::Zuruecklegen, NetzBytes>();
constexpr Modulstand MultiplexStand =
    Art<MULTIPLEXING::Stand, MULTIPLEXING::Sichern, MULTIPLEXING::Zuruecklegen, MultiBytes>();
constexpr Modulstand BusStand =
    Art<Busverf::Stand, Busverf::Sichern, Busverf::Zuruecklegen, BusBytes>();

bool HatStand(const Visualisation& v) { return ModulVon(v) != nullptr; }

std::unique_ptr<Stand> Nehmen(const Visualisation& v, Vorlage& vorlage) {
  auto s = std::make_unique<Stand>();
  s->schritt = Vgeschw::zustand.schritte;
  s->einstellungen = bgi::TakeSettingsSnapshot();
  const int w = bgi::FrameWidth(), h = bgi::FrameHeight();
  const uint8_t* f = bgi::FrameBuffer();
  const size_t pixel = static_cast<size_t>(w) * static_cast<size_t>(h);
  const bool gleichGross = vorlage.breite == w && vorlage.hoehe == h;
  if (!gleichGross) {
    // The null rows force every row to be encoded at the new size. The zeroed pixels alone would
    // not, since a row of index 0 would compare as unchanged.
    vorlage.pixel.assign(pixel, 0);
    vorlage.zeilen.assign(static_cast<size_t>(h), nullptr);
    vorlage.breite = w;
    vorlage.hoehe = h;
  }
  s->breite = w;
  s->zeilen.resize(static_cast<size_t>(h));
  for (int y = 0; y < h; ++y) {
    const size_t at = static_cast<size_t>(y) * static_cast<size_t>(w);
    Zeile& alt = vorlage.zeilen[static_cast<size_t>(y)];
    if (alt == nullptr || std::memcmp(f + at, &vorlage.pixel[at], static_cast<size_t>(w)) != 0) {
      // Makes a new row instead of changing the old one, which earlier checkpoints may still hold.
      alt = Kodieren(f + at, w);
      std::memcpy(&vorlage.pixel[at], f + at, static_cast<size_t>(w));
    }
    s->zeilen[static_cast<size_t>(y)] = alt;
  }
  for (int i = 0; i < 6; ++i) s->parameter[i] = Menue::zustand.parameter[i];
  s->aktuell = Menue::zustand.aktuell;
  s->tempoMarkiert = TempoMarkiert();
  s->stufe = Vgeschw::zustand.stufe;
  s->dienste = events::TakeRunPoint();
  s->ereignisse = Erklaerung::Anzahl();
  if (const Modulstand* m = ModulVon(v)) {
    s->modul = m->sichern();
    s->bytes = m->bytes(s->modul.get());
  }
  return s;
}

bool Einsetzen(const Visualisation& v, const Stand& s, Vorlage& vorlage) {
  bgi::RestoreSnapshot(s.einstellungen);
  // The size is read after the settings are back. The rows are drawn only if it matches the
  // checkpoint's; the rest of the state is restored either way.
  const int w = bgi::FrameWidth(), h = bgi::FrameHeight();
  if (w == s.breite && static_cast<size_t>(h) == s.zeilen.size()) {
    vorlage.pixel.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
    vorlage.breite = w;
    vorlage.hoehe = h;
    // Takes over the checkpoint's own rows, so the next Nehmen encodes only what was drawn since
    // and shares the others.
    vorlage.zeilen = s.zeilen;
    for (int y = 0; y < h; ++y) {
      uint8_t* zeile = &vorlage.pixel[static_cast<size_t>(y) * static_cast<size_t>(w)];
      Dekodieren(*s.zeilen[static_cast<size_t>(y)], zeile, w);
      bgi::SetFrameRow(y, zeile);
    }
  }
  for (int i = 0; i < 6; ++i) Menue::zustand.parameter[i] = s.parameter[i];
  Menue::zustand.aktuell = s.aktuell;
  for (Menue::Menuepunkt* q = Menue::zustand.tempoliste.get(); q; q = q->next.get())
    q->markiert = q->nr == s.tempoMarkiert;
  Vgeschw::zustand.stufe = s.stufe;
  Vgeschw::zustand.schritte = s.schritt;
  events::RestoreRunPoint(s.dienste);
  if (const Modulstand* m = ModulVon(v); m != nullptr && s.modul != nullptr)
    m->zuruecklegen(s.modul.get());
  // By now all the other state is back; the result tells only how resetting the event count went.
  return Erklaerung::Stellen(s.ereignisse);
}

// Memory that s needs beyond vorher; with a null vorher each row counts in full.
size_t Bytes(const Stand& s, const Stand* vorher) {
  size_t n = sizeof(Stand) + s.bytes + s.zeilen.size() * sizeof(Zeile);
  for (size_t y = 0; y < s.zeilen.size(); ++y) {
    // Compares the pointers, not the pixels: a row encoded anew counts even if its content is the
    // same.
    const bool geteilt = vorher != nullptr && y < vorher->zeilen.size() &&
                         vorher->zeilen[y] == s.zeilen[y];
    // Adds a flat 32 bytes per unshared row to its buffer; the row pointers themselves are counted
    // above for shared rows too.
    if (!geteilt) n += s.zeilen[y]->capacity() + 32;
  }
  return n;
}

}  // namespace shell
