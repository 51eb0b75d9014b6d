// Keys by name, for scripts and tools.
#include <cctype>
#include <iterator>
#include <string_view>

#include "platform/events/backend.h"

namespace events {

namespace {

// The flag tells an extended key's scan code from a plain character code, so the same number can
// stand in both groups. Lookups run from the top, so the first match wins.
constexpr NamedKey kNamedKeys[] = {
    {"Return", false, KeyReturn}, {"Esc", false, KeyEsc},     {"Tab", false, KeyTab},
    {"Space", false, KeySpace},   {"Backspace", false, KeyBackspace},
    {"F1", true, ScanF1},         {"F2", true, ScanF2},       {"F3", true, ScanF3},
    {"F4", true, ScanF4},         {"F5", true, ScanF5},       {"F6", true, ScanF6},
    {"F7", true, ScanF7},         {"F8", true, ScanF8},       {"F9", true, ScanF9},
    {"F10", true, ScanF10},       {"Up", true, ScanUp},       {"Down", true, ScanDown},
    {"Left", true, ScanLeft},     {"Right", true, ScanRight}, {"Home", true, ScanHome},
    {"End", true, ScanEnd},       {"PgUp", true, ScanPgUp},   {"PgDn", true, ScanPgDn},
    {"Ins", true, ScanIns},       {"Del", true, ScanDel},
};

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    // tolower is only defined for unsigned char values and EOF, so a negative char is converted
    // first.
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  }
  return true;
}

}  // namespace

// Hands out the static table itself: the pointer stays valid for the whole run and must not be
// freed.
const NamedKey* NamedKeys(size_t& count) {
  count = std::size(kNamedKeys);
  return kNamedKeys;
}

// The whole name must match: "f10" finds F10, "F" finds nothing and gives nullptr.
const NamedKey* KeyByName(std::string_view name) {
  for (const NamedKey& k : kNamedKeys)
    if (SameIgnoringCase(name, k.name)) return &k;
  return nullptr;
}

// Flag and code must both match; nullptr for a key that the table does not list.
const char* KeyName(bool extended, uint8_t code) {
  for (const NamedKey& k : kNamedKeys)
    if (k.extended == extended && k.code == code) return k.name;
  return nullptr;
}

}  // namespace events
