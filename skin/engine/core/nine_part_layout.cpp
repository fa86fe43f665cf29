#include "core/nine_part_layout.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "core/bitmap32.h"
#include "core/row_kernels.h"

#include "core/sse2.h"

namespace qv::skin::nine_part {

namespace {

// n pixels from s to d with alpha 255.
void CopyOpaque(uint32_t* d, const uint32_t* s, int64_t n) {
  int64_t i = 0;
#ifdef QV_SSE2
  const __m128i opaque = _mm_set1_epi32(int32_t(0xFF000000u));
  for (; i + 4 <= n; i += 4)
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i),
                     _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i)), opaque));
  if (i + 2 <= n) {
    _mm_storel_epi64(reinterpret_cast<__m128i*>(d + i),
                     _mm_or_si128(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(s + i)), opaque));
    i += 2;
  }
  if (i < n) d[i] = s[i] | 0xFF000000u;
  return;
#endif
  for (; i < n; ++i) d[i] = s[i] | 0xFF000000u;
}

}  // namespace

int64_t PutBackgroundRow(uint32_t* d, int64_t n, const TacBgSource& bg, int64_t x, int64_t y) {
  const int64_t by = int64_t(bg.Y) + y, bx = int64_t(bg.X) + x;
  if (by < 0 || by >= bg.Bmp.Height || bx < 0) return 0;
  const int64_t m = std::min<int64_t>(n, bg.Bmp.Width - bx);
  if (m > 0) CopyOpaque(d, bg.Bmp.Row(int32_t(by)) + bx, m);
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
  const PixRect c = sr.ClippedTo(src.Bounds());
  const int64_t x0 = c.Left, x1 = c.Right, y0 = c.Top, y1 = c.Bottom;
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
  // The paint's steps and the batch of short laid spans, then the corners' rows.
  constexpr int32_t kBatched = 16;  // laid spans shorter than this go through the batch
  e.steps.clear();
  e.stepRows.clear();
  e.sidePlaces.clear();
  e.cornerRows.clear();
  e.batch.clear();
  for (int32_t y = 0; y < H; ++y) {
    const int32_t r = e.rowOf[size_t(y)];
    if (r < 0) continue;
    const uint32_t* s = e.pixels.data() + size_t(r) * size_t(W);
    for (int32_t i = e.rowSpans[size_t(r)]; i < e.rowSpans[size_t(r) + 1]; ++i) {
      const PieceLayout::Span& sp = e.spans[size_t(i)];
      if (sp.op == PieceLayout::Over && sp.n < kBatched) {
        for (int32_t x = sp.x; x < sp.x + sp.n; ++x) e.sidePlaces.push_back({y, x});
        e.batch.insert(e.batch.end(), s + sp.x, s + sp.x + sp.n);
      } else {
        e.steps.push_back({sp.x, sp.n, r * W + sp.x, sp.op == PieceLayout::Over});
      }
    }
    e.stepRows.push_back({y, int32_t(e.steps.size())});
  }
  e.composed.clear();
  e.cornersBatched = true;
  for (const PieceLayout::Corner& c : e.corners)
    if (c.w > 0 && c.h > 0 && !c.ready) e.cornersBatched = false;
  if (e.cornersBatched)
    for (const PieceLayout::Corner& c : e.corners) {
      if (c.w <= 0) continue;
      for (int32_t y = 0; y < c.h; ++y) e.cornerRows.push_back({c.y + y, c.x, c.w});
      e.batch.insert(e.batch.end(), c.pixels.begin(), c.pixels.end());
    }
  // The corners' rows over one colour: runs of clear pixels and of pixels laid over, the
  // opaque ones left out (composed with the colour).
  e.cornerRuns.clear();
  e.cornerOver.clear();
  if (e.cornersBatched)
    for (const PieceLayout::Corner& c : e.corners)
      for (int32_t y = 0; y < c.h; ++y) {
        const uint32_t* px = c.pixels.data() + size_t(y) * size_t(c.w);
        auto kind = [&](int32_t x) { return px[x] == 0 ? 0 : (px[x] >> 24) == 255 ? 2 : 1; };
        for (int32_t x = 0; x < c.w;) {
          int32_t j = x + 1;
          while (j < c.w && kind(j) == kind(x)) ++j;
          if (kind(x) != 2) e.cornerRuns.push_back({c.y + y, c.x + x, j - x, kind(x) == 1});
          if (kind(x) == 1) e.cornerOver.insert(e.cornerOver.end(), px + x, px + j);
          x = j;
        }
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

}  // namespace

bool PieceLayout::FrameUnchanged(const PixelView& src) const {
  const size_t bytes = size_t(fw) * 4;
  const uint8_t* const first = reinterpret_cast<const uint8_t*>(src.Row(fy) + fx);
#ifdef QV_AVX2
  static const bool avx2 = __builtin_cpu_supports("avx2");
  if (avx2 && bytes >= 32)
    return SameRowsAvx2(first, src.RowStep, reinterpret_cast<const uint8_t*>(frame.data()), ptrdiff_t(bytes), bytes,
                        fh);
#endif
  for (int32_t r = 0; r < fh; ++r)
    if (std::memcmp(first + ptrdiff_t(r) * src.RowStep, frame.data() + size_t(r) * size_t(fw), bytes) != 0)
      return false;
  return true;
}

namespace {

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

// The byte range of a picture's rows.
void PictureBytes(const PixelView& v, uintptr_t& lo, uintptr_t& hi) {
  const uintptr_t first = uintptr_t(v.FirstRow), last = first + uintptr_t(ptrdiff_t(v.Height - 1) * v.RowStep);
  lo = std::min(first, last);
  hi = std::max(first, last) + uintptr_t(v.Width) * 4;
}

// Whether the corners of a layout may be laid over the background with the sides: all of
// them prepared, a background with pixels that is not the picture and shares no memory
// with it (so reading it before the sides are painted changes nothing), and every corner
// row inside it (the keyed piece painter stops where the background ends).
bool CornersOverWholeBackground(const PieceLayout& e, const PixelView& bmp, int32_t L, int32_t T,
                                const TacBgSource& bg, bool fillHoles) {
  if (!e.cornersBatched || !fillHoles || !bg.HasPixels() || SameMemory(bmp, bg.Bmp)) return false;
  uintptr_t alo, ahi, blo, bhi;
  PictureBytes(bmp, alo, ahi);
  PictureBytes(bg.Bmp, blo, bhi);
  if (ahi > blo && bhi > alo) return false;
  for (const PieceLayout::Corner& c : e.corners) {
    if (c.w <= 0 || c.h <= 0) continue;
    const int64_t bx = int64_t(bg.X) + L + c.x, by = int64_t(bg.Y) + T + c.y;
    if (bx < 0 || by < 0 || bx + c.w > bg.Bmp.Width || by + c.h > bg.Bmp.Height) return false;
  }
  return true;
}

// n pixels from s to d: the few of an alpha edge or a corner row without a call.
inline void CopyFew(uint32_t* d, const uint32_t* s, int32_t n) {
  if (n >= 16) {
    std::memcpy(d, s, size_t(n) * 4);
    return;
  }
  int32_t i = 0;
#ifdef QV_SSE2
  for (; i + 4 <= n; i += 4)
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i)));
  if (i + 2 <= n) {
    _mm_storel_epi64(reinterpret_cast<__m128i*>(d + i), _mm_loadl_epi64(reinterpret_cast<const __m128i*>(s + i)));
    i += 2;
  }
  if (i < n) d[i] = s[i];
#else
  for (; i < n; ++i) d[i] = s[i];
#endif
}

}  // namespace

bool PaintLayout(const PieceLayout& e, const PixelView& bmp, int32_t L, int32_t T, const TacBgSource& bg,
                 bool fillHoles) {
  const bool corners = CornersOverWholeBackground(e, bmp, L, T, bg, fillHoles);
  const size_t sides = e.sidePlaces.size(), n = corners ? e.batch.size() : sides;
  // The area's rows, and what lies below the batch's pixels: the picture under the short
  // spans, the background under the corners; laid over by one call of the row kernel, then
  // put in place.
  thread_local std::vector<uint32_t*> rowsStore;
  thread_local std::vector<uint32_t> below;
  if (rowsStore.size() < size_t(e.H)) rowsStore.resize(size_t(e.H));
  if (below.size() < n) below.resize(n);
  uint32_t** const rows = rowsStore.data();
  for (int32_t y = 0; y < e.H; ++y) rows[y] = bmp.Row(T + y) + L;
  uint32_t* const u = below.data();
  const PieceLayout::Place* const places = e.sidePlaces.data();
  for (size_t i = 0; i < sides; ++i) u[i] = rows[places[i].y][places[i].x];
  uint32_t* k = u + sides;
  if (corners)
    for (const PieceLayout::CornerRow& c : e.cornerRows) {
      CopyOpaque(k, bg.Bmp.Row(bg.Y + T + c.y) + (bg.X + L + c.x), c.n);
      k += c.n;
    }
  if (n > 0) OverPremultipliedRow(u, e.batch.data(), int32_t(n));
  const PieceLayout::Step* const steps = e.steps.data();
  const uint32_t* const px = e.pixels.data();
  int32_t i = 0;
  for (const PieceLayout::StepRow& row : e.stepRows) {
    uint32_t* d = rows[row.y];
    for (; i < row.end; ++i) {
      const PieceLayout::Step& st = steps[i];
      if (st.over) OverPremultipliedRow(d + st.x, px + st.src, st.n);
      else std::memcpy(d + st.x, px + st.src, size_t(st.n) * 4);
    }
  }
  for (size_t j = 0; j < sides; ++j) rows[places[j].y][places[j].x] = u[j];
  if (!corners) return false;
  k = u + sides;
  for (const PieceLayout::CornerRow& c : e.cornerRows) {
    CopyFew(rows[c.y] + c.x, k, c.n);
    k += c.n;
  }
  return true;
}

namespace {

// The sides and centre of every frame row over the colour, then the colour's own row; for
// a small area every destination row from those.
void ComposeOverColour(PieceLayout& e, uint32_t color) {
  constexpr int64_t kWholeArea = int64_t(1) << 16;  // pixels
  const int32_t W = e.W, rows = e.fh + 1;
  std::vector<uint32_t> frameRows(size_t(rows) * size_t(W));
  const PixelView v{reinterpret_cast<uint8_t*>(frameRows.data()), ptrdiff_t(W) * 4, W, rows};
  FillBitmapRect32(v, v.Bounds(), color);
  for (int32_t r = 0; r < e.fh; ++r) {
    uint32_t* d = v.Row(r);
    const uint32_t* s = e.pixels.data() + size_t(r) * size_t(W);
    for (int32_t i = e.rowSpans[size_t(r)]; i < e.rowSpans[size_t(r) + 1]; ++i) {
      const PieceLayout::Span& sp = e.spans[size_t(i)];
      if (sp.op == PieceLayout::Over) OverPremultipliedRow(d + sp.x, s + sp.x, sp.n);
      else if (sp.op == PieceLayout::Copy) std::memcpy(d + sp.x, s + sp.x, size_t(sp.n) * 4);
    }
  }
  e.composedWhole = int64_t(W) * e.H <= kWholeArea;
  if (e.composedWhole) {
    e.composed.resize(size_t(e.H) * size_t(W));
    for (int32_t y = 0; y < e.H; ++y) {
      const int32_t r = e.rowOf[size_t(y)];
      std::memcpy(e.composed.data() + size_t(y) * size_t(W), v.Row(r < 0 ? e.fh : r), size_t(W) * 4);
    }
  } else {
    e.composed = std::move(frameRows);
  }
  e.composedPixel = v.Row(e.fh)[0];
  // The corners' opaque pixels (laying them over anything gives them); their rows are
  // frame rows of their own.
  if (e.cornersBatched)
    for (const PieceLayout::Corner& c : e.corners)
      for (int32_t y = 0; y < c.h; ++y) {
        const int32_t r = e.composedWhole ? c.y + y : e.rowOf[size_t(c.y + y)];
        const uint32_t* px = c.pixels.data() + size_t(y) * size_t(c.w);
        uint32_t* d = e.composed.data() + size_t(r) * size_t(W) + c.x;
        for (int32_t x = 0; x < c.w; ++x)
          if ((px[x] >> 24) == 255) d[x] = px[x];
      }
  e.composedColor = color;
}

}  // namespace

bool PaintLayoutOverColour(PieceLayout& e, const PixelView& bmp, int32_t L, int32_t T, const TacBgSource& bg,
                           bool fillHoles, uint32_t color) {
  // FillBitmapRect32 leaves a picture under 2 x 2 alone; the layout's rows are never that.
  if (e.composed.empty() || e.composedColor != color) ComposeOverColour(e, color);
  const bool corners = CornersOverWholeBackground(e, bmp, L, T, bg, fillHoles);
  const uint32_t* const composed = e.composed.data();
  const size_t W = size_t(e.W);
  if (e.composedWhole && bmp.RowStep == ptrdiff_t(W) * 4) {
    std::memcpy(bmp.Row(T) + L, composed, size_t(e.H) * W * 4);
  } else if (e.composedWhole) {
    for (int32_t y = 0; y < e.H; ++y) std::memcpy(bmp.Row(T + y) + L, composed + size_t(y) * W, W * 4);
  } else {
    const int32_t* const rowOf = e.rowOf.data();
    for (int32_t y = 0; y < e.H; ++y) {
      const int32_t r = rowOf[y];
      std::memcpy(bmp.Row(T + y) + L, composed + (r < 0 ? size_t(e.fh) : size_t(r)) * W, W * 4);
    }
  }
  if (!corners) {
    // The caller paints the corners over the colour: their opaque pixels taken out again.
    if (e.cornersBatched)
      for (const PieceLayout::Corner& c : e.corners)
        for (int32_t y = 0; y < c.h; ++y) std::fill_n(bmp.Row(T + c.y + y) + L + c.x, c.w, e.composedPixel);
    return false;
  }
  // The corners' other pixels: the background's where they are clear, else laid over the
  // background's pixels by one call of the row kernel.
  const size_t n = e.cornerOver.size();
  thread_local std::vector<uint32_t> below;
  if (below.size() < n) below.resize(n);
  uint32_t* k = below.data();
  auto under = [&](const PieceLayout::CornerRun& c) { return bg.Bmp.Row(bg.Y + T + c.y) + (bg.X + L + c.x); };
  for (const PieceLayout::CornerRun& c : e.cornerRuns)
    if (c.over) {
      CopyOpaque(k, under(c), c.n);
      k += c.n;
    }
  if (n > 0) OverPremultipliedRow(below.data(), e.cornerOver.data(), int32_t(n));
  k = below.data();
  for (const PieceLayout::CornerRun& c : e.cornerRuns) {
    uint32_t* d = bmp.Row(T + c.y) + L + c.x;
    if (!c.over) {
      CopyOpaque(d, under(c), c.n);
      continue;
    }
    CopyFew(d, k, c.n);
    k += c.n;
  }
  return true;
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

}  // namespace qv::skin::nine_part
