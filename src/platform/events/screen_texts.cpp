// What the program says outside the picture: the strip below it, the title
// and what the current screen waits for.
#include <string>
#include <string_view>

#include "platform/events/events.h"
#include "platform/fonts/fonts.h"

namespace events {

namespace {

// Outlives ResetState: what the strip says is not the program's input.
struct Strip {
  std::string text[StripLines];
  uint8_t colour[StripLines] = {15, 15};
  uint64_t generation = 0;
};

// Outlives ResetState too: the title is not the program's input either.
struct Title {
  std::string part[TitleParts];
  uint64_t generation = 0;
};

Strip strip;
Title title;

}  // namespace

void SetStripLine(int line, const std::string& utf8Text, uint8_t colour) {
  if (line < 0 || line >= StripLines) return;
  std::string text = utf8Text.substr(0, fonts::CharOffset(utf8Text, StripWidth));
  colour &= 15;
  if (strip.text[line] == text && strip.colour[line] == colour) return;
  strip.text[line] = std::move(text);
  strip.colour[line] = colour;
  ++strip.generation;
}

std::string StripLine(int line) {
  return line >= 0 && line < StripLines ? strip.text[line] : std::string();
}

uint8_t StripColour(int line) { return line >= 0 && line < StripLines ? strip.colour[line] : 0; }

uint64_t StripGeneration() { return strip.generation; }

namespace {
// Outlives ResetState: a wait ends through its own scope.
const char* waitHint = "";
WaitHintListener waitHintListener = nullptr;
bool jumping = false;
}  // namespace

void SetJumping(bool on) {
  if (on == jumping) return;
  jumping = on;
  if (waitHintListener != nullptr) waitHintListener(on ? HintJump : waitHint);
}

bool Jumping() { return jumping; }

void SetWaitHint(const char* text) {
  if (text == nullptr) text = "";
  if (std::string_view(text) == waitHint) return;
  waitHint = text;
  if (waitHintListener != nullptr) waitHintListener(text);
}

const char* CurrentWaitHint() { return waitHint; }

void SetWaitHintListener(WaitHintListener listener) { waitHintListener = listener; }

void SetTitlePart(TitlePart part, const std::string& utf8Text) {
  std::string& p = title.part[static_cast<int>(part)];
  if (p == utf8Text) return;
  p = utf8Text;
  ++title.generation;
}

std::string TitlePartText(TitlePart part) { return title.part[static_cast<int>(part)]; }

std::string TitleText() {
  std::string t = "netzlabor";
  for (const std::string& p : title.part)
    if (!p.empty()) t += " – " + p;
  return t;
}

uint64_t TitleGeneration() { return title.generation; }

}  // namespace events
