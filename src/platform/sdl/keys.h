// Key translation of the window: SDL keys and text into the PC codes the
// program reads, and the keys the window keeps for itself.
#pragma once

#include <SDL_keycode.h>

#include <cstdint>
#include <string_view>
#include <vector>

namespace sdl {

enum class KeyAction {
  None,              // nothing for the program (characters come as text)
  Char,              // an ordinary key: code is the character
  Extended,          // 0 then code, the scan code
  Screenshot,        // F12
  ToggleRecording,   // Shift+F12: a GIF recording starts or ends
  ToggleFullscreen,  // F11, Alt+Return
  ToggleStrip,       // F9: the explanation strip below the picture
  TogglePanel,       // F8: the diagram panel right of the picture
};

struct TranslatedKey {
  KeyAction action = KeyAction::None;
  uint8_t code = 0;
  bool operator==(const TranslatedKey&) const = default;
};

// A key press. textFollows: the next queued event is the text the key typed
// (a keypad digit), so its cursor meaning does not count.
TranslatedKey TranslateKey(SDL_Keycode sym, uint16_t mod, bool textFollows);

// The PC codes (code page 437) of typed UTF-8 text; characters the PC
// keyboard cannot give are left out.
std::vector<uint8_t> TranslateText(std::string_view utf8);

}  // namespace sdl
