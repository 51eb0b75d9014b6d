// The window's present path; see present.h.
#include "platform/sdl/present.h"

#include <SDL.h>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

#include <algorithm>
#include <cstring>

#include "platform/bgi/graph.h"

namespace present {
namespace {

// The converters write each pixel as one uint32_t, so only packed formats of four bytes qualify.
// SDL_PIXELFORMAT_UNKNOWN has zero bytes and fails too, which covers the case without a window.
bool FourBytes(uint32_t format) {
  return SDL_BYTESPERPIXEL(format) == 4 && !SDL_ISPIXELFORMAT_FOURCC(format) &&
         !SDL_ISPIXELFORMAT_INDEXED(format);
}

// One row of palette indices to pixels, two at a time through the pair
// table; a plain loop of loads and stores the compiler can unroll.
void ConvertRow(const uint8_t* src, uint32_t* dst, int w, const uint64_t* pairs,
                const uint32_t* palette) {
  int x = 0;
  for (; x + 1 < w; x += 2) {
    // The left pixel is the low half of the index: colours 3 and 5 look up entry 0x53 = 83, which
    // holds palette[3] followed by palette[5]. The masks keep the index within the 256 entries.
    const uint64_t v = pairs[(src[x] & 15) | ((src[x + 1] & 15) << 4)];
    std::memcpy(dst + x, &v, sizeof v);
  }
  // An odd width leaves one pixel that has no partner for the pair table.
  if (x < w) dst[x] = palette[src[x] & 15];
}

#if defined(__x86_64__) || defined(__i386__)
// Sixteen pixels at a time: the index picks each byte of its colour from a
// 16-byte table per byte lane (one shuffle per lane), then the lanes are
// interleaved into 32-bit pixels.
__attribute__((target("ssse3"))) void ConvertRowShuffle(const uint8_t* src, uint32_t* dst,
                                                        int w, const uint8_t lanes[4][16],
                                                        const uint64_t* pairs,
                                                        const uint32_t* palette) {
  const __m128i t0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(lanes[0]));
  const __m128i t1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(lanes[1]));
  const __m128i t2 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(lanes[2]));
  const __m128i t3 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(lanes[3]));
  const __m128i low = _mm_set1_epi8(15);
  int x = 0;
  for (; x + 16 <= w; x += 16) {
    // The shuffle writes zero for an index byte with its top bit set; the mask prevents that and
    // gives the same colour as the & 15 in ConvertRow.
    const __m128i i =
        _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(src + x)), low);
    const __m128i b0 = _mm_shuffle_epi8(t0, i), b1 = _mm_shuffle_epi8(t1, i);
    const __m128i b2 = _mm_shuffle_epi8(t2, i), b3 = _mm_shuffle_epi8(t3, i);
    // Pairs bytes 0 and 1, and bytes 2 and 3, of each pixel: lo holds pixels 0 to 7, hi pixels 8
    // to 15. The 16-bit unpacking below then joins the pairs into whole pixels, lowest byte first
    // as x86 stores them.
    const __m128i lo01 = _mm_unpacklo_epi8(b0, b1), hi01 = _mm_unpackhi_epi8(b0, b1);
    const __m128i lo23 = _mm_unpacklo_epi8(b2, b3), hi23 = _mm_unpackhi_epi8(b2, b3);
    __m128i* out = reinterpret_cast<__m128i*>(dst + x);
    _mm_storeu_si128(out + 0, _mm_unpacklo_epi16(lo01, lo23));
    _mm_storeu_si128(out + 1, _mm_unpackhi_epi16(lo01, lo23));
    _mm_storeu_si128(out + 2, _mm_unpacklo_epi16(hi01, hi23));
    _mm_storeu_si128(out + 3, _mm_unpackhi_epi16(hi01, hi23));
  }
  // Up to fifteen pixels remain; a width of 640 leaves none.
  if (x < w) ConvertRow(src + x, dst + x, w - x, pairs, palette);
}

// The same with 256-bit registers: each half converts sixteen pixels as
// above, and the halves' quarters are put back in pixel order when stored.
__attribute__((target("avx2"))) void ConvertRowShuffle2(const uint8_t* src, uint32_t* dst, int w,
                                                        const uint8_t lanes[4][16],
                                                        const uint64_t* pairs,
                                                        const uint32_t* palette) {
  // The 256-bit byte shuffle looks up within each 128-bit half separately, so both halves need a
  // copy of the table.
  const __m256i t0 =
      _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(lanes[0])));
  const __m256i t1 =
      _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(lanes[1])));
  const __m256i t2 =
      _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(lanes[2])));
  const __m256i t3 =
      _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(lanes[3])));
  const __m256i low = _mm256_set1_epi8(15);
  int x = 0;
  for (; x + 32 <= w; x += 32) {
    const __m256i i =
        _mm256_and_si256(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + x)), low);
    const __m256i b0 = _mm256_shuffle_epi8(t0, i), b1 = _mm256_shuffle_epi8(t1, i);
    const __m256i b2 = _mm256_shuffle_epi8(t2, i), b3 = _mm256_shuffle_epi8(t3, i);
    const __m256i lo01 = _mm256_unpacklo_epi8(b0, b1), hi01 = _mm256_unpackhi_epi8(b0, b1);
    const __m256i lo23 = _mm256_unpacklo_epi8(b2, b3), hi23 = _mm256_unpackhi_epi8(b2, b3);
    // Unpacking also stays within the halves: p0 holds pixels 0-3 and 16-19, p1 4-7 and 20-23, p2
    // 8-11 and 24-27, p3 12-15 and 28-31.
    const __m256i p0 = _mm256_unpacklo_epi16(lo01, lo23), p1 = _mm256_unpackhi_epi16(lo01, lo23);
    const __m256i p2 = _mm256_unpacklo_epi16(hi01, hi23), p3 = _mm256_unpackhi_epi16(hi01, hi23);
    __m256i* out = reinterpret_cast<__m256i*>(dst + x);
    // 0x20 joins the low halves of two registers, giving pixels 0-7 and 8-15; 0x31 joins the high
    // halves, giving 16-23 and 24-31.
    _mm256_storeu_si256(out + 0, _mm256_permute2x128_si256(p0, p1, 0x20));
    _mm256_storeu_si256(out + 1, _mm256_permute2x128_si256(p2, p3, 0x20));
    _mm256_storeu_si256(out + 2, _mm256_permute2x128_si256(p0, p1, 0x31));
    _mm256_storeu_si256(out + 3, _mm256_permute2x128_si256(p2, p3, 0x31));
  }
  if (x < w) ConvertRowShuffle(src + x, dst + x, w - x, lanes, pairs, palette);
}

bool HasShuffle() {
  static const bool has = __builtin_cpu_supports("ssse3");
  return has;
}
bool HasShuffle2() {
  static const bool has = __builtin_cpu_supports("avx2");
  return has;
}
#endif

}  // namespace

Presenter::~Presenter() { Release(); }

// Forgetting the renderer makes the next Prepare query it afresh, even if a new one has the same
// address, and clearing haveShown_ makes the next Draw convert the whole frame.
void Presenter::Release() {
  if (texture_) SDL_DestroyTexture(texture_);
  texture_ = nullptr;
  renderer_ = nullptr;
  haveShown_ = false;
}

// The texture and the palette tables; false if there is no texture.
bool Presenter::Prepare(SDL_Renderer* renderer, SDL_Window* window, int w, int h) {
  // A texture belongs to the renderer that made it, so a new renderer starts over. If the query
  // fails, software_ is false and Draw takes the path that does not rely on kept output.
  if (renderer != renderer_) {
    Release();
    renderer_ = renderer;
    SDL_RendererInfo info{};
    software_ = SDL_GetRendererInfo(renderer, &info) == 0 &&
                (info.flags & SDL_RENDERER_SOFTWARE) != 0;
  }
  if (!texture_ || w != w_ || h != h_) {
    if (texture_) SDL_DestroyTexture(texture_);
    uint32_t format = SDL_PIXELFORMAT_UNKNOWN;
    if (window) format = SDL_GetWindowPixelFormat(window);
    if (!FourBytes(format)) format = SDL_PIXELFORMAT_ARGB8888;
    texture_ = SDL_CreateTexture(renderer, format, SDL_TEXTUREACCESS_STREAMING, w, h);
    // The renderer may refuse the window's format, so ARGB8888 gets a second try.
    if (!texture_ && format != SDL_PIXELFORMAT_ARGB8888) {
      format = SDL_PIXELFORMAT_ARGB8888;
      texture_ = SDL_CreateTexture(renderer, format, SDL_TEXTUREACCESS_STREAMING, w, h);
    }
    format_ = format;
    w_ = w;
    h_ = h;
    // A new texture has none of the earlier rows. If creation failed, texture_ stays null and the
    // next Draw tries again.
    haveShown_ = false;
    if (!texture_) return false;
  }
  // The palette follows the mode (the four-colour modes), so it is looked
  // up each time; a change redraws everything.
  SDL_PixelFormat* pf = SDL_AllocFormat(format_);
  if (!pf) return false;
  uint32_t palette[16];
  for (int i = 0; i < 16; ++i) {
    const bgi::Rgb c = bgi::PaletteColor(static_cast<uint8_t>(i));
    palette[i] = SDL_MapRGBA(pf, c.r, c.g, c.b, 255);
  }
  SDL_FreeFormat(pf);
  // The comparison is of mapped pixels, so a new texture format rebuilds the tables as well as a
  // new palette does. The empty test forces the first build whatever palette_ holds.
  if (pairs_.empty() || std::memcmp(palette, palette_, sizeof palette) != 0) {
    std::memcpy(palette_, palette, sizeof palette);
    pairs_.resize(256);
    for (int i = 0; i < 256; ++i) {
      const uint32_t two[2] = {palette_[i & 15], palette_[i >> 4]};
      std::memcpy(&pairs_[static_cast<std::size_t>(i)], two, sizeof two);
    }
    // Lane 0 takes the lowest byte: a pixel 0xFF0000AA puts 0xAA in lane 0, 0 in lanes 1 and 2,
    // and 0xFF in lane 3.
    for (int i = 0; i < 16; ++i)
      for (int b = 0; b < 4; ++b) lanes_[b][i] = static_cast<uint8_t>(palette_[i] >> (8 * b));
    // A palette change leaves the indices in shown_ equal, so comparing rows alone would miss it.
    haveShown_ = false;
  }
  return true;
}

bool Presenter::Draw(SDL_Renderer* renderer, SDL_Window* window, const SDL_Rect& dst,
                     bool force) {
  const int w = bgi::FrameWidth(), h = bgi::FrameHeight();
  const uint8_t* fb = bgi::FrameBuffer();
  int y1 = 0, y2 = -1;
  bgi::TakeDirtyRows(y1, y2);
  if (w <= 0 || h <= 0 || !fb || !renderer) return false;
  if (!Prepare(renderer, window, w, h)) return false;
  const std::size_t rowBytes = static_cast<std::size_t>(w);
  // Only rows that differ from what is on screen count.
  const bool all = force || !haveShown_;
  if (!bgi::UpdateShownRows(shown_, all, y1, y2)) return false;
  haveShown_ = true;

  SDL_SetTextureScaleMode(texture_, smooth_ ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
  const SDL_Rect rows{0, y1, w, y2 - y1 + 1};
  void* pixels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(texture_, &rows, &pixels, &pitch) == 0) {
    for (int y = y1; y <= y2; ++y) {
      const uint8_t* src = fb + y * rowBytes;
      uint32_t* out = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(pixels) +
                                                  static_cast<std::ptrdiff_t>(y - y1) * pitch);
#if defined(__x86_64__) || defined(__i386__)
      if (HasShuffle2()) {
        ConvertRowShuffle2(src, out, w, lanes_, pairs_.data(), palette_);
        continue;
      }
      if (HasShuffle()) {
        ConvertRowShuffle(src, out, w, lanes_, pairs_.data(), palette_);
        continue;
      }
#endif
      ConvertRow(src, out, w, pairs_.data(), palette_);
    }
    SDL_UnlockTexture(texture_);
  }

  int ow = 0, oh = 0;
  SDL_GetRendererOutputSize(renderer, &ow, &oh);
  const bool resized = ow != outW_ || oh != outH_ || dst.x != dstX_ || dst.y != dstY_ ||
                       dst.w != dstW_ || dst.h != dstH_;
  outW_ = ow;
  outH_ = oh;
  dstX_ = dst.x;
  dstY_ = dst.y;
  dstW_ = dst.w;
  dstH_ = dst.h;
  // The bars beside the picture need black only after a resize; a picture
  // that covers the output needs none.
  const bool covers = dst.x <= 0 && dst.y <= 0 && dst.x + dst.w >= ow && dst.y + dst.h >= oh;
  if (resized || force || (!covers && !software_)) {
    // Beside the picture the background colour (black, or light for a projector).
    const bgi::Rgb bg = bgi::PaletteColor(0);
    SDL_SetRenderDrawColor(renderer, bg.r, bg.g, bg.b, 255);
    SDL_RenderClear(renderer);
  }
  // The software renderer keeps its output between presents, so at whole
  // scales only the changed rows are copied; others redraw the picture.
  const bool whole = dst.w % w == 0 && dst.h % h == 0;
  if (software_ && whole && !all && !resized) {
    const int s = dst.h / h;
    const SDL_Rect to{dst.x, dst.y + y1 * s, dst.w, (y2 - y1 + 1) * s};
    SDL_RenderCopy(renderer, texture_, &rows, &to);
  } else {
    SDL_RenderCopy(renderer, texture_, nullptr, &dst);
  }
  return true;
}

bool Presenter::DrawShown(SDL_Renderer* renderer, const SDL_Rect& dst) {
  if (texture_ == nullptr || !haveShown_ || renderer != renderer_) return false;
  SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
  SDL_RenderClear(renderer);
  SDL_RenderCopy(renderer, texture_, nullptr, &dst);
  return true;
}

}  // namespace present
