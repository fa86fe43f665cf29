#include "core/frame_layout.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "core/bitmap32.h"

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#define QV_SSE2 1
#endif

namespace qv::skin::frame_layout {

int64_t PutBackgroundRow(uint32_t* d, int64_t n, const TacBgSource& bg, int64_t x, int64_t y) {
  const int64_t by = int64_t(bg.Y) + y, bx = int64_t(bg.X) + x;
  if (by < 0 || by >= bg.Bmp.Height || bx < 0) return 0;
  const int64_t m = std::min<int64_t>(n, bg.Bmp.Width - bx);
  const uint32_t* b = bg.Bmp.Row(int32_t(by)) + bx;
  for (int64_t i = 0; i < m; ++i) d[i] = b[i] | 0xFF000000u;
  return std::max<int64_t>(m, 0);
}

bool FrameTranslucent(const PixelView& src, int64_t fx, int64_t fy, int64_t fw, int64_t fh) {
  const int64_t x0 = std::max<int64_t>(fx, 0), x1 = std::min<int64_t>(fx + fw, src.Width);
  const int64_t y0 = std::max<int64_t>(fy, 0), y1 = std::min<int64_t>(fy + fh, src.Height);
  for (int64_t y = y0; y < y1; ++y) {
    const uint32_t* row = src.Row(int32_t(y));
    int64_t x = x0;
#ifdef QV_SSE2
    const __m128i opaque = _mm_set1_epi32(int32_t(0xFF000000u)), hole = _mm_set1_epi32(int32_t(kHoleColor));
    for (; x + 4 <= x1; x += 4) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + x));
      const __m128i plain = _mm_or_si128(_mm_cmpeq_epi32(_mm_and_si128(v, opaque), opaque), _mm_cmpeq_epi32(v, hole));
      if (_mm_movemask_epi8(plain) != 0xFFFF) return true;
    }
#endif
    for (; x < x1; ++x)
      if ((row[x] >> 24) != 255 && !IsExactHole(row[x])) return true;
  }
  return false;
}

bool HasColourWithoutAlpha(const PixelView& src, PixRect sr) {
  const int64_t x0 = std::max<int64_t>(sr.Left, 0), x1 = std::min<int64_t>(sr.Right, src.Width);
  const int64_t y0 = std::max<int64_t>(sr.Top, 0), y1 = std::min<int64_t>(sr.Bottom, src.Height);
  for (int64_t y = y0; y < y1; ++y) {
    const uint32_t* row = src.Row(int32_t(y));
    int64_t x = x0;
#ifdef QV_SSE2
    const __m128i alpha = _mm_set1_epi32(int32_t(0xFF000000u)), hole = _mm_set1_epi32(int32_t(kHoleColor));
    const __m128i zero = _mm_setzero_si128();
    for (; x + 4 <= x1; x += 4) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + x));
      const __m128i noAlpha = _mm_cmpeq_epi32(_mm_and_si128(v, alpha), zero);
      const __m128i clear = _mm_or_si128(_mm_cmpeq_epi32(v, zero), _mm_cmpeq_epi32(v, hole));
      if (_mm_movemask_epi8(_mm_andnot_si128(clear, noAlpha)) != 0) return true;
    }
#endif
    for (; x < x1; ++x) {
      const uint32_t v = row[x];
      if ((v >> 24) == 0 && (v & 0x00FFFFFFu) != 0 && !IsExactHole(v)) return true;
    }
  }
  return false;
}

namespace {

// Kinds of a prepared pixel before the spans are formed.
enum PixelKind : uint8_t {
  kUnpainted,  // no piece here (a corner, an absent piece): never written
  kClear,      // a translucent piece's empty pixel: laying it over changes nothing
  kOpaque,     // a translucent piece's opaque pixel: copying and laying over agree
  kCopied,     // an opaque piece's pixel, or a colour without alpha: copied as it is
  kLaid,       // laid over what lies below
};

void BuildLayout(PieceLayout& e, const PixelView& src) {
  const int32_t fx = e.fx, fy = e.fy, fw = e.fw, fh = e.fh, W = e.W, H = e.H;
  const SkinBorderWidths w = e.w;
  // The pieces where they land in the area, rows of the frame counted from its top.
  const FrameMap f = MapFrame(0, 0, W, H, w, fx, fy, fw, fh);
  const int32_t ch = f.ch;
  e.frame.resize(size_t(fw) * size_t(fh));
  for (int32_t r = 0; r < fh; ++r)
    std::memcpy(e.frame.data() + size_t(r) * size_t(fw), src.Row(fy + r) + fx, size_t(fw) * 4);
  e.translucent = FrameTranslucent(src, fx, fy, fw, fh);
  e.pixels.assign(size_t(fh) * size_t(W), 0);
  std::vector<uint8_t> kinds(size_t(fh) * size_t(W), kUnpainted);
  // One piece: its destination columns of the frame rows it is taken from (stretched or
  // tiled across when wider than the piece).
  auto piece = [&](const FramePiece& p) {
    const int32_t x0 = int32_t(p.x0), x1 = int32_t(p.x1), r0 = int32_t(p.sy - fy), sx = int32_t(p.sx);
    const int32_t pw = p.pw, ph = p.ph;
    if (pw <= 0 || ph <= 0 || x1 <= x0) return;
    const bool laid = e.translucent && FrameTranslucent(src, sx, fy + r0, pw, ph);
    const int64_t dw = int64_t(x1) - x0;
    for (int32_t r = r0; r < r0 + ph; ++r) {
      const uint32_t* s = src.Row(fy + r);
      uint32_t* out = e.pixels.data() + size_t(r) * size_t(W);
      uint8_t* k = kinds.data() + size_t(r) * size_t(W);
      for (int32_t x = x0; x < x1; ++x) {
        const int64_t i = x - x0;
        const int32_t col = sx + int32_t(e.stretch ? i * pw / dw : i % pw);
        const uint32_t v = s[col];
        out[x] = v;
        if (!laid) k[x] = kCopied;
        else if ((v >> 24) == 255) k[x] = kOpaque;
        else if (v == 0) k[x] = kClear;
        else if ((v >> 24) == 0 && !IsExactHole(v)) k[x] = kCopied;
        else k[x] = kLaid;
      }
    }
  };
  for (int k = 0; k < 4; ++k) piece(f.Side(k));
  if (e.centre) piece(f.Centre());
  // Spans: short clear or opaque runs between laid runs join them (the kernel gives the
  // same pixels there); copied and unpainted runs never do.
  e.spans.clear();
  e.rowSpans.assign(size_t(fh) + 1, 0);
  struct Run {
    int32_t x, n;
    uint8_t kind;
  };
  std::vector<Run> runs;
  for (int32_t r = 0; r < fh; ++r) {
    const uint8_t* k = kinds.data() + size_t(r) * size_t(W);
    runs.clear();
    for (int32_t x = 0; x < W;) {
      int32_t j = x + 1;
      while (j < W && k[j] == k[x]) ++j;
      runs.push_back({x, j - x, k[x]});
      x = j;
    }
    for (size_t i = 1; i + 1 < runs.size(); ++i)
      if ((runs[i].kind == kClear || runs[i].kind == kOpaque) && runs[i].n < 16 && runs[i - 1].kind == kLaid &&
          runs[i + 1].kind == kLaid)
        runs[i].kind = kLaid;
    for (const Run& run : runs) {
      const PieceLayout::Op op = run.kind == kLaid                              ? PieceLayout::Over
                                 : run.kind == kOpaque || run.kind == kCopied ? PieceLayout::Copy
                                                                                : PieceLayout::Skip;
      if (op == PieceLayout::Skip) continue;
      if (!e.spans.empty() && int32_t(e.spans.size()) > e.rowSpans[size_t(r)] && e.spans.back().op == op &&
          e.spans.back().x + e.spans.back().n == run.x)
        e.spans.back().n += run.n;
      else
        e.spans.push_back({run.x, run.n, op});
    }
    e.rowSpans[size_t(r) + 1] = int32_t(e.spans.size());
  }
  // Corners: row-laid unless the frame is copied by key or the corner holds a colour
  // without alpha (those take the painter's own way every time).
  for (int k = 0; k < 4; ++k) {
    PieceLayout::Corner& c = e.corners[k];
    const FramePiece& p = f.Corner(k);
    const int32_t csx = int32_t(p.sx), csy = int32_t(p.sy);
    c = {};
    c.x = int32_t(p.x0);
    c.y = int32_t(p.y0);
    c.w = p.pw;
    c.h = p.ph;
    if (c.w <= 0 || c.h <= 0) continue;
    c.ready = e.translucent && !HasColourWithoutAlpha(src, {csx, csy, csx + c.w, csy + c.h});
    if (!c.ready) continue;
    c.pixels.resize(size_t(c.w) * size_t(c.h));
    c.holes.resize(size_t(c.w) * size_t(c.h));
    for (int32_t y = 0; y < c.h; ++y)
      for (int32_t x = 0; x < c.w; ++x) {
        const uint32_t v = src.Row(csy + y)[csx + x];
        c.pixels[size_t(y) * size_t(c.w) + size_t(x)] = IsExactHole(v) ? 0 : v;
        c.holes[size_t(y) * size_t(c.w) + size_t(x)] = IsExactHole(v) ? 1 : 0;
      }
  }
  // The frame row of every destination row: the top and bottom bands one to one, the
  // middle stretched or tiled; rows of an empty band show nothing.
  e.rowOf.assign(size_t(H), -1);
  const int64_t mid = int64_t(H) - w.t - w.b;
  for (int32_t y = 0; y < H; ++y) {
    if (y < w.t) e.rowOf[size_t(y)] = y;
    else if (y >= H - w.b) e.rowOf[size_t(y)] = fh - (H - y);
    else if (ch > 0) e.rowOf[size_t(y)] = w.t + int32_t(e.stretch ? (y - w.t) * int64_t(ch) / mid : (y - w.t) % ch);
  }
  // The covered rectangle: the widest Copy span of the middle row, grown up and down over
  // the rows whose Copy spans hold the same columns.
  e.cover = {};
  auto copied = [&](int32_t y, int32_t x0, int32_t x1) {
    const int32_t r = e.rowOf[size_t(y)];
    if (r < 0) return false;
    for (int32_t i = e.rowSpans[size_t(r)]; i < e.rowSpans[size_t(r) + 1]; ++i) {
      const PieceLayout::Span& sp = e.spans[size_t(i)];
      if (sp.op == PieceLayout::Copy && sp.x <= x0 && sp.x + sp.n >= x1) return true;
    }
    return false;
  };
  const int32_t ym = H / 2, rm = e.rowOf[size_t(ym)];
  if (rm >= 0) {
    int32_t x0 = 0, x1 = 0;
    for (int32_t i = e.rowSpans[size_t(rm)]; i < e.rowSpans[size_t(rm) + 1]; ++i) {
      const PieceLayout::Span& sp = e.spans[size_t(i)];
      if (sp.op == PieceLayout::Copy && sp.n > x1 - x0) x0 = sp.x, x1 = sp.x + sp.n;
    }
    if (x1 > x0) {
      int32_t y0 = ym, y1 = ym + 1;
      while (y0 > 0 && copied(y0 - 1, x0, x1)) --y0;
      while (y1 < H && copied(y1, x0, x1)) ++y1;
      e.cover = {x0, y0, x1, y1};
    }
  }
}

// The layout for a frame and size, made when none is kept (a few are kept per thread).
// A size met for the first time gets none (nullptr): a layout pays from the second paint
// on, and a window being resized meets every size once.
thread_local std::vector<PieceLayout> tKeptLayouts;
thread_local uint64_t tLayoutClock = 0;

}  // namespace

PieceLayout* KeptLayout(const PixelView& src, const FrameMap& f, int32_t W, int32_t H, bool stretch, bool centre,
                        const SkinImageRectPlan* plan) {
  for (PieceLayout& e : tKeptLayouts)
    if (e.Matches(src, f, W, H, stretch, centre)) {
      if ((plan && plan->Layout == &e && plan->Stamp == e.used) || e.FrameUnchanged(src)) return &e;
    }
  return nullptr;
}

uint64_t MarkLayoutUsed(PieceLayout& e) { return e.used = ++tLayoutClock; }

namespace {

// A free entry of `entries` (at most kKept), else the one used longest ago.
PieceLayout& LayoutSlot(std::vector<PieceLayout>& entries) {
  constexpr size_t kKept = 8;
  if (entries.size() < kKept) return entries.emplace_back();
  PieceLayout* slot = &entries[0];
  for (PieceLayout& e : entries)
    if (e.used < slot->used) slot = &e;
  return *slot;
}

}  // namespace

const PieceLayout* LayoutFor(const PixelView& src, const FrameMap& f, int32_t W, int32_t H, bool stretch, bool centre,
                             const SkinImageRectPlan* plan) {
  const uint64_t clock = ++tLayoutClock;
  if (PieceLayout* e = KeptLayout(src, f, W, H, stretch, centre, plan)) {
    e->used = clock;
    return e;
  }
  // Sizes met once, by key only.
  thread_local std::vector<PieceLayout> met;
  bool again = false;
  for (PieceLayout& e : met)
    if (e.Matches(src, f, W, H, stretch, centre)) {
      again = true;
      e.first = nullptr;  // forgotten: the layout is kept from now on
      break;
    }
  PieceLayout& e = LayoutSlot(again ? tKeptLayouts : met);
  e.SetKey(src, f, W, H, stretch, centre);
  e.used = clock;
  if (!again) return nullptr;
  BuildLayout(e, src);
  return &e;
}

namespace {

// Over() for one pixel in vector lanes (the row kernel's arithmetic).
inline uint32_t OverOne(uint32_t s, uint32_t b) {
#ifdef QV_SSE2
  const __m128i zero = _mm_setzero_si128();
  const __m128i s16 = _mm_unpacklo_epi8(_mm_cvtsi32_si128(int32_t(s)), zero);
  const __m128i b16 = _mm_unpacklo_epi8(_mm_cvtsi32_si128(int32_t(b)), zero);
  const __m128i k = _mm_sub_epi16(_mm_set1_epi16(255), _mm_shufflelo_epi16(s16, 0xFF));
  const __m128i t = _mm_add_epi16(_mm_mullo_epi16(b16, k), _mm_set1_epi16(127));
  const __m128i below = _mm_srli_epi16(_mm_mulhi_epu16(t, _mm_set1_epi16(short(0x8081))), 7);
  return uint32_t(_mm_cvtsi128_si32(_mm_adds_epu8(_mm_cvtsi32_si128(int32_t(s)), _mm_packus_epi16(below, below))));
#else
  return Over(s, b);
#endif
}

}  // namespace

// Sides and centre of a layout into the picture with its top-left at (L, T).
void PaintLayout(const PieceLayout& e, const PixelView& bmp, int32_t L, int32_t T) {
  for (int32_t y = 0; y < e.H; ++y) {
    const int32_t r = e.rowOf[size_t(y)];
    if (r < 0) continue;
    uint32_t* d = bmp.Row(T + y) + L;
    const uint32_t* s = e.pixels.data() + size_t(r) * size_t(e.W);
    for (int32_t i = e.rowSpans[size_t(r)]; i < e.rowSpans[size_t(r) + 1]; ++i) {
      const PieceLayout::Span& sp = e.spans[size_t(i)];
      if (sp.op == PieceLayout::Copy) {
        std::memcpy(d + sp.x, s + sp.x, size_t(sp.n) * 4);
      } else if (sp.n <= 2) {  // an edge pixel or two: cheaper than the row kernel's set-up
        for (int32_t i = sp.x; i < sp.x + sp.n; ++i) d[i] = OverOne(s[i], d[i]);
      } else {
        OverPremultipliedRow(d + sp.x, s + sp.x, sp.n);
      }
    }
  }
}

// A prepared corner into the picture with the area's top-left at (L, T), as the keyed
// piece painter lays it: over the background's pixels (up to the background's edge) when
// filling from it, exact holes in the fill colour without a background, else over the
// picture. False when the corner is not prepared.
bool PaintLayoutCorner(const PieceLayout::Corner& c, const PixelView& bmp, int32_t L, int32_t T,
                       const TacBgSource& bg, bool fillHoles) {
  if (c.w <= 0 || c.h <= 0) return true;
  if (!c.ready) return false;
  const bool ready = bg.HasPixels();
  const bool onBg = ready && fillHoles && !SameMemory(bmp, bg.Bmp);
  const uint32_t fill = ExchangeRedBlue(bg.FillColor) | 0xFF000000u;
  const int64_t x0 = int64_t(L) + c.x;
  for (int32_t y = 0; y < c.h; ++y) {
    const int64_t dy = int64_t(T) + c.y + y;
    uint32_t* d = bmp.Row(int32_t(dy)) + x0;
    const uint32_t* s = c.pixels.data() + size_t(y) * size_t(c.w);
    if (!ready) {
      for (int32_t i = 0; i < c.w; ++i)
        if (c.holes[size_t(y) * size_t(c.w) + size_t(i)]) d[i] = fill;
    }
    const int64_t m = onBg ? PutBackgroundRow(d, c.w, bg, x0, dy) : c.w;
    if (m > 0) OverPremultipliedRow(d, s, int32_t(m));
  }
  return true;
}

}  // namespace qv::skin::frame_layout
