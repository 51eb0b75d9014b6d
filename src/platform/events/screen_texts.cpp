// What the program says outside the picture: the strip below it, the title
// and what the current screen waits for.
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "platform/events/events.h"
#include "platform/events/intern.h"
#include "platform/fonts/fonts.h"

namespace events {

using namespace intern;

namespace {

// Outlives ResetState: what the strip says is not the program's input.
struct Strip {
  std::vector<StripLineText> block[StripBlocks];
  // Goes up only when a line really changed, so a drawer can compare it with the value it saw
  // last.
  uint64_t generation = 0;
  uint64_t noticeEnd = 0;  // the notice goes at this time, 0: none shown
  uint64_t timerAt = 0;    // the owner's timer, 0: none
  void (*timer)() = nullptr;
};

// Outlives ResetState too: the title is not the program's input either.
struct Title {
  std::string part[TitleParts];
  uint64_t generation = 0;
};

Strip strip;
Title title;

// Does not check the range; SetStripBlock and SetStripMore do so before they call it.
std::vector<StripLineText>& Block(StripBlock b) { return strip.block[static_cast<int>(b)]; }
// Static, because StripLineAt returns a reference even when no such line exists.
const StripLineText kNoLine{};

}  // namespace

void intern::StripTimers() {
  if (strip.noticeEnd == 0 && strip.timerAt == 0) return;
  const uint64_t now = backend->NowMs();
  if (strip.noticeEnd != 0 && now >= strip.noticeEnd) {
    strip.noticeEnd = 0;
    ClearStripBlock(StripBlock::Notice);
  }
  // Time and callback are cleared before the call, so that due may set the next timer itself;
  // clearing them afterwards would wipe it.
  if (strip.timerAt != 0 && now >= strip.timerAt) {
    void (*due)() = strip.timer;
    strip.timerAt = 0;
    strip.timer = nullptr;
    if (due != nullptr) due();
  }
}

// Replaces the whole block. lines may be nullptr only with a count of 0, which is how
// ClearStripBlock empties a block.
void SetStripBlock(StripBlock b, const StripLineText* lines, size_t count) {
  if (static_cast<int>(b) >= StripBlocks) return;
  count = std::min(count, StripMaxLines);
  std::vector<StripLineText>& block = Block(b);
  // Compares with the form that would be stored: a colour of 17 counts as 1, and the text only up
  // to the cut. Otherwise a text that is too long would look new at every call and raise the
  // generation.
  bool same = block.size() == count;
  for (size_t i = 0; same && i < count; ++i)
    same = block[i].colour == (lines[i].colour & 15) && block[i].rank == lines[i].rank &&
           block[i].more == lines[i].more &&
           block[i].text.compare(0, std::string::npos, lines[i].text, 0,
                                 fonts::CharOffset(lines[i].text, StripWidth)) == 0;
  if (same) return;
  block.resize(count);
  for (size_t i = 0; i < count; ++i) {
    block[i] = lines[i];
    // The same cut as in the comparison above; the two must stay alike.
    block[i].text.resize(fonts::CharOffset(block[i].text, StripWidth));
    block[i].colour &= 15;
  }
  ++strip.generation;
}

void ClearStripBlock(StripBlock b) { SetStripBlock(b, nullptr, 0); }

// line counts within the block, not from the top of the strip. A line that is not there is
// ignored.
void SetStripMore(StripBlock b, size_t line, uint32_t more) {
  if (static_cast<int>(b) >= StripBlocks) return;
  std::vector<StripLineText>& block = Block(b);
  if (line >= block.size() || block[line].more == more) return;
  block[line].more = more;
  ++strip.generation;
}

// A second notice replaces the text and starts the time again. With 3000 ms at clock 10000, the
// first StripTimers call from 13000 on removes it.
void ShowStripNotice(const std::string& utf8Text, uint8_t colour, uint32_t ms) {
  const StripLineText line{utf8Text, colour, 0, 0};
  SetStripBlock(StripBlock::Notice, &line, 1);
  // At least 1, since 0 means that no notice is shown.
  strip.noticeEnd = std::max<uint64_t>(backend->NowMs() + ms, 1);
}

size_t StripLineCount() {
  size_t n = 0;
  for (const auto& b : strip.block) n += b.size();
  return n;
}

size_t StripBlockLineCount(StripBlock block) { return strip.block[static_cast<int>(block)].size(); }

const StripLineText& StripLineAt(size_t line) {
  for (const auto& b : strip.block) {
    if (line < b.size()) return b[line];
    line -= b.size();
  }
  return kNoLine;
}

std::string StripLine(int line) {
  return line < 0 ? std::string() : StripLineAt(static_cast<size_t>(line)).text;
}

uint8_t StripColour(int line) {
  return line < 0 ? uint8_t{15} : StripLineAt(static_cast<size_t>(line)).colour;
}

uint64_t StripGeneration() { return strip.generation; }

uint64_t StripClock() { return backend->NowMs(); }

// There is one timer: a new one replaces the old, and a nullptr callback cancels it.
void SetStripTimer(uint64_t atMs, void (*due)()) {
  strip.timerAt = due != nullptr ? std::max<uint64_t>(atMs, 1) : 0;
  strip.timer = due;
}

namespace {
// Outlives ResetState: a wait ends through its own scope.
const char* waitHint = "";
WaitHintListener waitHintListener = nullptr;
bool jumping = false;
}  // namespace

// The wait hint itself stays untouched during a jump, so the listener gets the current one back at
// the end, even if it changed meanwhile.
void SetJumping(bool on) {
  if (on == jumping) return;
  jumping = on;
  if (waitHintListener != nullptr) waitHintListener(on ? HintJump : waitHint);
}

bool Jumping() { return jumping; }

// Keeps the pointer, not a copy, so the text must outlive the wait. Equal content counts as no
// change, even at another address, and does not call the listener.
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

// An empty part is left out together with its dash.
std::string TitleText() {
  std::string t = "netzlabor";
  for (const std::string& p : title.part)
    if (!p.empty()) t += " – " + p;
  return t;
}

uint64_t TitleGeneration() { return title.generation; }

}  // namespace events
