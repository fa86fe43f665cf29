// How the scroll adapter paints: the pictures the bars are composed in (kept from paint to
// paint), the skin's track, arrow-button and thumb sections, both bars, the corner square
// between them and the size grip in it.
#include "windows/scroll/scroll_wnd.h"

#include <algorithm>
#include <vector>

#include "core/section_paint.h"
#include "core/pixel_blits.h"
#include "core/pixel_view.h"  // kNewPixel, what a new picture holds
#include "core/skin_image_paint.h"
#include "gdi/messages/alpha_message.h"
#include "gdi/messages/bg_request.h"
#include "core/bitmap32.h"
#include "gdi/pictures/bitmap32_gdi.h"
#include "gdi/paint/dc_fills.h"
#include "gdi/paint/pix_rect_win.h"
#include "gdi/manager/skin_manager.h"
#include "gdi/paint/window_dc.h"
#include "core/skin_section_names.h"

namespace qv::skin {

namespace {

// The pictures the bars are composed in before they go to the window, one for vertical and
// one for horizontal bars per thread, kept from paint to paint with their memory DC: under
// Wine making and freeing a DIB section and a DC for every paint costs more than painting the
// bar. Each grows to the largest bar of its kind painted so far. A paint inside another (a
// background question that paints a bar) takes a picture of its own.
struct TKeptBarPicture {
  TBitmap* Bmp = nullptr;
  bool InUse = false;
};
thread_local TKeptBarPicture g_barPictures[2];

// A bar's picture for one paint: W x H at the top left of the kept picture of its kind,
// white as a new one starts.
class TBarPicture {
 public:
  TBarPicture(int Kind, int32_t W, int32_t H) {
    TKeptBarPicture& kept = g_barPictures[Kind == 0 ? 0 : 1];
    if (kept.InUse) {
      own_ = NewBitmap32(W, H);
      bmp_ = own_.get();
    } else {
      if (!kept.Bmp || kept.Bmp->Width() < W || kept.Bmp->Height() < H) {
        const int32_t kw = std::max(W, kept.Bmp ? kept.Bmp->Width() : 0);
        const int32_t kh = std::max(H, kept.Bmp ? kept.Bmp->Height() : 0);
        std::unique_ptr<TBitmap> grown = NewBitmap32(kw, kh);
        delete kept.Bmp;
        kept.Bmp = grown.release();
      }
      kept_ = &kept;
      kept.InUse = true;
      bmp_ = kept.Bmp;
    }
    view_ = PixelViewOf(bmp_);
    if (!view_.Valid()) return;
    view_.Width = W;
    view_.Height = H;
    if (kept_)
      for (int32_t y = 0; y < H; ++y) std::fill(view_.Row(y), view_.Row(y) + W, kNewPixel);
  }
  ~TBarPicture() {
    if (kept_) kept_->InUse = false;
  }
  TBarPicture(const TBarPicture&) = delete;
  TBarPicture& operator=(const TBarPicture&) = delete;

  TBitmap* Bitmap() const { return bmp_; }
  const PixelView& View() const { return view_; }

 private:
  TKeptBarPicture* kept_ = nullptr;
  std::unique_ptr<TBitmap> own_;
  TBitmap* bmp_ = nullptr;
  PixelView view_;
};

const TacCachedIndexes::Part* PartSkin(const TacSkinTables& t, const char* name) {
  const auto& c = t.Cached;
  const std::string_view n(name);
  if (n == kScrollBar1HSection) return &c.ScrollBar1H;
  if (n == kScrollBar2HSection) return &c.ScrollBar2H;
  if (n == kScrollBar1VSection) return &c.ScrollBar1V;
  if (n == kScrollBar2VSection) return &c.ScrollBar2V;
  if (n == kScrollBtnLeftSection) return &c.ScrollBtnLeft;
  if (n == kScrollBtnRightSection) return &c.ScrollBtnRight;
  if (n == kScrollBtnTopSection) return &c.ScrollBtnTop;
  if (n == kScrollBtnBottomSection) return &c.ScrollBtnBottom;
  if (n == kScrollSliderHSection) return &c.ScrollSliderH;
  return &c.ScrollSliderV;
}

// A track section over R of the bar picture (R in the picture's coordinates).
void PaintTrack(const TacSkinTables& t, const char* name, const TacBgSource& bg, int32_t state, PixRect r,
                PixPoint offset, const PixelView& bmp) {
  const auto* p = PartSkin(t, name);
  if (r.Right <= r.Left || r.Bottom <= r.Top) return;
  PaintSectionItemBorder(t, p->Section, p->Border, p->Pattern, p->HotPattern, name, bg, state, r, offset, bmp);
}

// A button or thumb: the section item over the bar picture's pixels at the part, then the
// glyph centred in the glyph area (part coordinates); the result goes back into the bar.
void PaintScrollPart(const TacSkinTables& t, const char* name, int32_t state, PixRect part, PixRect glyphArea,
                     const PixelView& bar) {
  const int32_t w = RectWidth(part), h = RectHeight(part);
  if (w <= 0 || h <= 0) return;
  const auto* p = PartSkin(t, name);
  if (!t.IsValidSkinIndex(p->Section)) return;
  // The part is composed in memory of the thread's (a bitmap of the system per part would
  // cost more than painting it); white first, as a new picture starts.
  thread_local std::vector<uint32_t> pixels;
  pixels.assign(static_cast<size_t>(w) * static_cast<size_t>(h), kNewPixel);
  PixelView v{reinterpret_cast<uint8_t*>(pixels.data()), static_cast<ptrdiff_t>(w) * 4, w, h};
  CopyPixels(v, 0, 0, bar, part.Left, part.Top, w, h);
  const TacBgSource bg = MakeBgSource(bar, 0, 0);
  PaintSectionItemBorder(t, p->Section, p->Border, p->Pattern, p->HotPattern, name, bg, state, PixRect{0, 0, w, h},
                         PixPoint{part.Left, part.Top}, v);
  if (t.IsValidImgIndex(p->Glyph)) {
    const TsMaskData& g = t.Masks()[static_cast<size_t>(p->Glyph)];
    const int32_t fw = MaskFrameWidth(g), fh = MaskFrameHeight(g);
    const int32_t gx = glyphArea.Left + (RectWidth(glyphArea) - fw) / 2;
    const int32_t gy = glyphArea.Top + (RectHeight(glyphArea) - fh) / 2;
    const int32_t frames = std::max<int32_t>(1, g.ImageCount);
    PaintSkinImageAt(v, PixPoint{gx, gy}, std::min(state, frames - 1), 1, t, g, MakeBgSource(v, 0, 0));
  }
  CopyPixels(bar, part.Left, part.Top, v, 0, 0, w, h);
}

}  // namespace

void FreeBarPictures() {
  for (TKeptBarPicture& kept : g_barPictures) {
    delete kept.Bmp;
    kept.Bmp = nullptr;
  }
}

bool BarPicturesKept() { return g_barPictures[0].Bmp || g_barPictures[1].Bmp; }

// ---------------------------------------------------------------------------------------
// Painting.

void TacScrollWnd::PaintBars(HDC DC) {
  if (Released || !HorzBar) return;
  // While the thumb is dragged its bar is drawn by the drag: only the corner between two
  // bars would be left to paint.
  if (ThumbTracking && !(HorzBar->Shown && VertBar->Shown)) return;
  if (SkinData) {
    SkinData->HoldWhilePreparing();
    if (SkinData->HeldBack()) return;
    TControl* owner = SkinData->OwnerControl;
    if (owner && (owner->ControlState() & csCreating)) return;
    if (!IsWindowVisible(CtrlHandle) && !(owner && owner->Showing())) return;
    if (SkinData->BgDirty) SendAlphaCmd(CtrlHandle, AC_PREPARECACHE, 0);
  }
  const TacWindowDC target(CtrlHandle, DC);
  if (!target) return;
  const HDC dc = target.Handle();
  const auto& op = ScrollOperation();
  for (int kind = 0; kind < 2; ++kind)
    if (Bar(kind).Shown) PaintBar(dc, kind, IsOperated() && op.OperatedBar == kind ? op.PressedPart : kPartNone);
  if (HorzBar->Shown && VertBar->Shown) PaintCorner(dc);
  if (target.Own()) BarsPainted = true;
}

void TacScrollWnd::PaintCorner(HDC DC) {
  RECT wr{};
  GetWindowRect(CtrlHandle, &wr);
  RECT sq = CornerRect();
  const int32_t w = RectWidth(sq), h = RectHeight(sq);
  if (w <= 0 || h <= 0) return;
  auto bmp = NewBitmap32(w, h);
  TacBgRequest req{};
  POINT cp{0, 0};
  ClientToScreen(CtrlHandle, &cp);
  req.OffsetX = sq.left - cp.x;
  req.OffsetY = sq.top - cp.y;
  QueryWindowBackground(req, CtrlHandle, false);
  TacBgSource bg;
  BgRequestToSource(req, bg);
  PixelView v = PixelViewOf(bmp.get());
  if (bg.HasPixels()) {
    CopyPixels(v, 0, 0, bg.Bmp, bg.X + req.OffsetX, bg.Y + req.OffsetY, w, h);
  } else {
    RECT r{0, 0, w, h};
    PaintSolidRect(bmp->Canvas()->Handle(), r, bg.FillColor == kHoleColor ? GetSysColor(COLOR_BTNFACE) : bg.FillColor);
  }
  TsSkinManager* man = Manager();
  if (man && man->SkinReady() && GripVisible()) {
    const auto& t = man->Tables();
    const int grip = t.Cached.Grip;
    if (t.IsValidImgIndex(grip)) {
      const TsMaskData& g = t.Masks()[static_cast<size_t>(grip)];
      PaintSkinImageAt(v, PixPoint{w - MaskFrameWidth(g), h - MaskFrameHeight(g)}, 0, 1, t, g, MakeBgSource(v, 0, 0));
    }
  }
  BitBlt(DC, sq.left - wr.left, sq.top - wr.top, w, h, bmp->Canvas()->Handle(), 0, 0, SRCCOPY);
}

void TacScrollWnd::PaintBar(HDC DC, int Kind, int32_t Pressed, const int32_t* DragThumbPos, bool ThumbMoved) {
  TacScrollBar& bar = Bar(Kind);
  const bool horz = Kind == 0;
  if ((ThumbTracking && !DragThumbPos) || !bar.Shown) return;
  TsSkinManager* man = Manager();
  if (!man || !man->SkinReady()) return;
  const auto& t = man->Tables();
  if (!t.IsValidSkinIndex(t.Cached.ScrollBar1H.Section)) return;
  RECT sr = BarRect(Kind);
  const int32_t w = RectWidth(sr), h = RectHeight(sr);
  const int32_t len = horz ? w : h, thick = horz ? h : w;
  if (len < 2 || thick < 2) return;
  bar.ReadInfo(CtrlHandle);
  const int32_t arrow = GetScrollMetric(bar, kMetricArrow, true, man);
  TControl* owner = SkinData ? SkinData->OwnerControl : nullptr;
  const bool usable = ScrollBarEnabled(bar) && (!owner || owner->Enabled());
  const auto& op = ScrollOperation();
  const bool hotWnd = op.HotScrollWindow == CtrlHandle;
  auto arrowState = [&](int32_t part) {
    if (!hotWnd) return 0;
    if (Pressed == part) return 2;
    if (op.HotPart == part && op.HoverBar == Kind && usable) return 1;
    return 0;
  };
  if (!hotWnd) Pressed = kPartNone;

  RECT wr{};
  GetWindowRect(CtrlHandle, &wr);
  POINT cp{0, 0};
  ClientToScreen(CtrlHandle, &cp);
  TacBgRequest req{};
  req.OffsetX = sr.left - cp.x;
  req.OffsetY = sr.top - cp.y;
  QueryWindowBackground(req, CtrlHandle, false);
  TacBgSource bg;
  BgRequestToSource(req, bg);
  const TBarPicture picture(Kind, w, h);
  TBitmap* bmp = picture.Bitmap();
  const PixelView& v = picture.View();
  const PixPoint offset{sr.left - cp.x, sr.top - cp.y};
  const char* track1 = horz ? kScrollBar1HSection : kScrollBar1VSection;
  const char* track2 = horz ? kScrollBar2HSection : kScrollBar2VSection;
  const char* btn1 = horz ? kScrollBtnLeftSection : kScrollBtnTopSection;
  const char* btn2 = horz ? kScrollBtnRightSection : kScrollBtnBottomSection;
  const char* slider = horz ? kScrollSliderHSection : kScrollSliderVSection;
  auto along = [&](int32_t a0, int32_t a1) {
    return horz ? PixRect{a0, 0, a1, h} : PixRect{0, a0, w, a1};
  };
  // The position of a track piece starting a0 pixels into the bar, seen from the background.
  auto at = [&](int32_t a0) { return horz ? PixPoint{offset.X + a0, offset.Y} : PixPoint{offset.X, offset.Y + a0}; };
  const int32_t sysThick = GetScrollMetric(bar, kMetricThickness, false, nullptr);
  auto glyphFirst = [&](PixRect part) {
    const int32_t pw = RectWidth(part), ph = RectHeight(part);
    return horz ? PixRect{0, 0, std::min(pw, sysThick), ph} : PixRect{0, 0, pw, std::min(ph, sysThick)};
  };
  auto glyphSecond = [&](PixRect part) {
    const int32_t pw = RectWidth(part), ph = RectHeight(part);
    return horz ? PixRect{std::max(0, pw - sysThick), 0, pw, ph} : PixRect{0, std::max(0, ph - sysThick), pw, ph};
  };

  // The part of the bar that goes to the window: all of it, or the track between the arrow
  // buttons when only the thumb moved inside it (the buttons on the screen stay as they are).
  PixRect shown{0, 0, w, h};
  if (2 * arrow < len) {
    const RECT local{0, 0, w, h};
    TacThumbGeometry g = ThumbGeometry(bar, local, GetScrollMetric(bar, kMetricArrow, false, nullptr));
    // The painters use the skin's arrow length: the thumb keeps its place between them.
    if (DragThumbPos) g.Start = *DragThumbPos;
    const bool buttonsKept = ThumbMoved && DragThumbPos && g.Start >= arrow && g.Start + g.Len <= len - arrow;
    if (buttonsKept) shown = along(arrow, len - arrow);
    const int32_t split = std::clamp(g.Start + g.Len / 2, 0, len);
    PaintTrack(t, track1, bg, Pressed == kPartPageBefore ? 2 : 0, along(0, split), offset, v);
    PaintTrack(t, track2, bg, Pressed == kPartPageAfter ? 2 : 0, along(split, len), at(split), v);
    const PixRect b1 = along(0, arrow), b2 = along(len - arrow, len);
    if (!buttonsKept) {
      PaintScrollPart(t, btn1, DragThumbPos ? 0 : arrowState(kPartFirstArrow), b1, glyphFirst(b1), v);
      PaintScrollPart(t, btn2, DragThumbPos ? 0 : arrowState(kPartSecondArrow), b2, glyphSecond(b2), v);
    }
    const int64_t count = int64_t(bar.ScrollInfo.nMax) - bar.ScrollInfo.nMin;
    int64_t thumb = MulDiv64(bar.ScrollInfo.nPage, len - 2 * arrow, count);
    thumb = std::max<int64_t>(thumb, bar.MinThumb);
    if (usable && thumb > 0 && thumb <= len - 2 * arrow && g.Len > 0 && g.Len <= len - 2 * arrow) {
      int32_t state = 0;
      if (DragThumbPos)
        state = 2;
      else if (Pressed == kPartThumb)
        state = 2;
      else if (hotWnd && op.HotPart == kPartThumb && op.HoverBar == Kind)
        state = 1;
      const PixRect tr = along(g.Start, g.Start + g.Len);
      PaintScrollPart(t, slider, state, tr, PixRect{0, 0, RectWidth(tr), RectHeight(tr)}, v);
    }
  } else {
    const int32_t half = len / 2;
    PaintTrack(t, track1, bg, 0, along(0, half), offset, v);
    PaintTrack(t, track2, bg, 0, along(half, len), at(half), v);
    const PixRect b1 = along(0, half), b2 = along(half, len);
    PaintScrollPart(t, btn1, arrowState(kPartFirstArrow), b1, glyphFirst(b1), v);
    PaintScrollPart(t, btn2, arrowState(kPartSecondArrow), b2, glyphSecond(b2), v);
  }
  if (!usable) {
    // A disabled bar keeps 40 % of itself over what lies behind it: mixed into a picture
    // behind, else tinted toward the background's colour.
    TacBgRequest again{};
    again.OffsetX = offset.X;
    again.OffsetY = offset.Y;
    QueryWindowBackground(again, CtrlHandle, false);
    TacBgSource behind;
    BgRequestToSource(again, behind);
    if (behind.HasPixels()) {
      auto at32 = [](int64_t a) { return static_cast<int32_t>(std::clamp<int64_t>(a, INT32_MIN, INT32_MAX)); };
      const int64_t x0 = int64_t(behind.X) + offset.X, y0 = int64_t(behind.Y) + offset.Y;
      BlendKeyedBitmap(v, 0, 0, behind.Bmp, PixRect{at32(x0), at32(y0), at32(x0 + w - 1), at32(y0 + h - 1)}, 0.4,
                       kHoleColor);
    } else {
      const uint32_t c = again.Kind == bgkColor ? ResolveColor(again.Color) : GetSysColor(COLOR_BTNFACE);
      TintRoundRect(bmp, RECT{0, 0, w, h}, 60, c, 0, 0);
    }
  }
  BitBlt(DC, sr.left - wr.left + shown.Left, sr.top - wr.top + shown.Top, shown.Width(), shown.Height(),
         bmp->Canvas()->Handle(), shown.Left, shown.Top, SRCCOPY);
}
}  // namespace qv::skin
