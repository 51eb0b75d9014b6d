/*
 * Maps SDL key presses and typed text to one-byte PC codes, without keeping state between calls.
 * TranslateKey tries the window's own keys, then the character, extended and keypad tables, and
 * the first match decides. A key found nowhere gives KeyAction::None; its character is expected as
 * text, which TranslateText converts.
 */
#include "platform/sdl/keys.h"

#include <SDL_keyboard.h>

#include "platform/events/backend.h"
#include "platform/fonts/fonts.h"

namespace sdl {

namespace {

struct KeyCode {
  SDL_Keycode sym;
  uint8_t code;
};

constexpr KeyCode kCharacters[] = {
    {SDLK_RETURN, events::KeyReturn},  {SDLK_KP_ENTER, events::KeyReturn},
    {SDLK_ESCAPE, events::KeyEsc},     {SDLK_TAB, events::KeyTab},
    {SDLK_BACKSPACE, events::KeyBackspace},
};

// F8, F9, F11 and F12 have no entry because TranslateKey returns for them before it searches here.
constexpr KeyCode kExtended[] = {
    {SDLK_F1, events::ScanF1},      {SDLK_F2, events::ScanF2},       {SDLK_F3, events::ScanF3},
    {SDLK_F4, events::ScanF4},      {SDLK_F5, events::ScanF5},       {SDLK_F6, events::ScanF6},
    {SDLK_F7, events::ScanF7},      {SDLK_F10, events::ScanF10},
    {SDLK_UP, events::ScanUp},      {SDLK_DOWN, events::ScanDown},   {SDLK_LEFT, events::ScanLeft},
    {SDLK_RIGHT, events::ScanRight}, {SDLK_HOME, events::ScanHome},  {SDLK_END, events::ScanEnd},
    {SDLK_PAGEUP, events::ScanPgUp}, {SDLK_PAGEDOWN, events::ScanPgDn},
    {SDLK_INSERT, events::ScanIns}, {SDLK_DELETE, events::ScanDel},
};

// The keypad's cursor block, as the PC gives it while Num Lock is off (or on
// with Shift held); otherwise its digits come as text.
constexpr KeyCode kKeypad[] = {
    {SDLK_KP_8, events::ScanUp},    {SDLK_KP_2, events::ScanDown}, {SDLK_KP_4, events::ScanLeft},
    {SDLK_KP_6, events::ScanRight}, {SDLK_KP_7, events::ScanHome}, {SDLK_KP_1, events::ScanEnd},
    {SDLK_KP_9, events::ScanPgUp},  {SDLK_KP_3, events::ScanPgDn}, {SDLK_KP_0, events::ScanIns},
    {SDLK_KP_PERIOD, events::ScanDel},
};

// Linear search; the pointer refers to a table of static lifetime, so it stays valid after the
// return. Null means the key is not in this table.
template <size_t N>
const KeyCode* Find(const KeyCode (&table)[N], SDL_Keycode sym) {
  for (const KeyCode& k : table)
    if (k.sym == sym) return &k;
  return nullptr;
}

}  // namespace

TranslatedKey TranslateKey(SDL_Keycode sym, uint16_t mod, bool textFollows) {
  bool enter = sym == SDLK_RETURN || sym == SDLK_KP_ENTER;
  if (sym == SDLK_F12)
    return {(mod & KMOD_SHIFT) ? KeyAction::ToggleRecording : KeyAction::Screenshot, 0};
  // Has to come before the character table, which would turn Alt+Return into a plain KeyReturn.
  if (sym == SDLK_F11 || (enter && (mod & KMOD_ALT))) return {KeyAction::ToggleFullscreen, 0};
  if (sym == SDLK_F9) return {KeyAction::ToggleStrip, 0};
  if (sym == SDLK_F8) return {KeyAction::TogglePanel, 0};
  if (const KeyCode* k = Find(kCharacters, sym)) return {KeyAction::Char, k->code};
  if (const KeyCode* k = Find(kExtended, sym)) return {KeyAction::Extended, k->code};
  // True when Num Lock and Shift are both off or both on, since Shift reverses Num Lock. With
  // neither, keypad 8 gives ScanUp; with Num Lock alone it gives no code here and the 8 comes as
  // text.
  bool cursorBlock = ((mod & KMOD_NUM) != 0) == ((mod & KMOD_SHIFT) != 0);
  if (cursorBlock && !textFollows) {
    if (const KeyCode* k = Find(kKeypad, sym)) return {KeyAction::Extended, k->code};
  }
  // Characters come as text input, so that the keyboard layout counts.
  return {};
}

// Relies on NextCodePoint to move pos forward, which is what ends the loop. The result may be
// shorter than the input, or empty.
std::vector<uint8_t> TranslateText(std::string_view utf8) {
  std::vector<uint8_t> codes;
  size_t pos = 0;
  while (pos < utf8.size()) {
    bool ok = true;
    char32_t cp = fonts::NextCodePoint(utf8, pos, ok);
    // 0 marks both malformed input and a character without a code, so neither reaches the result.
    uint8_t c = ok ? fonts::KeyCode(cp) : 0;
    if (c != 0) codes.push_back(c);
  }
  return codes;
}

}  // namespace sdl
