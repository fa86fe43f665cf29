/*
 * Composes a native track bar from the skin in the cache bitmap of SkinData and copies it to the
 * DC in one step. WndProc lets AnswerOwnPainting call Paint for painting messages, and FollowPress
 * keeps MouseDown for the others before the base procedure gets them. Compose works in a fixed
 * order, background, channel, ticks, thumb and disabled look, because each step blends with the
 * pixels left by those before it. Channel, thumb and tick count are asked from the control each
 * time; the free functions above the class code hold the pure arithmetic for them.
 */
#include "windows/controls/bars/track_wnd.h"

#include <commctrl.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "core/bitmap32.h"
#include "core/resample.h"
#include "core/pixel_blits.h"
#include "core/skin_image_paint.h"
#include "gdi/messages/alpha_message.h"
#include "gdi/pictures/bitmap32_gdi.h"
#include "gdi/control_paint/glyph_paint.h"
#include "gdi/paint/pix_rect_win.h"
#include "gdi/manager/skin_manager.h"
#include "gdi/paint/skin_paint_win.h"
#include "windows/base/adapter_background.h"
#include "core/skin_section_names.h"
#include "rtl/integer_math.h"

namespace qv::skin {

namespace {

constexpr int32_t kCommonThumbThickness = 23;  // the system's usual thumb: drawn unscaled
constexpr int32_t kResampleFilter = 6;
constexpr double kDisabledWeight = 0.4;         // the control's share, as the buttons and tool bars keep

// Left-right (Horizontal) or upside-down mirror of a picture, pixel by pixel.
void Mirror(const PixelView& v, bool LeftRight) {
  // The two ends walk towards the middle: at width 5, columns 0 and 4 swap, then 1 and 3, and
  // column 2 stays. Mirroring twice restores the picture, which Compose relies on for the
  // background under a turned thumb.
  if (LeftRight) {
    for (int32_t y = 0; y < v.Height; ++y)
      for (int32_t x = 0, r = v.Width - 1; x < r; ++x, --r) {
        const uint32_t a = v.At(x, y);
        v.Set(x, y, v.At(r, y));
        v.Set(r, y, a);
      }
  } else {
    for (int32_t y = 0, b = v.Height - 1; y < b; ++y, --b)
      for (int32_t x = 0; x < v.Width; ++x) {
        const uint32_t a = v.At(x, y);
        v.Set(x, y, v.At(x, b));
        v.Set(x, b, a);
      }
  }
}

// Limits the state to the frames an image has: state 1 with a single frame gives frame 0, and an
// ImageCount of 0 counts as one frame.
int32_t FrameOf(const TsMaskData& m, int32_t state) { return std::min(state, std::max<int32_t>(1, m.ImageCount) - 1); }

}  // namespace

void UprightTrackChannel(RECT& Channel, bool Vertical) {
  // Windows reports a vertical bar's channel as if the bar lay horizontally, and the
  // coordinates are swapped; Wine's control reports it upright already, and a channel
  // that stands upright is taken as it is.
  if (!Vertical || RectWidth(Channel) <= RectHeight(Channel)) return;
  // A reported channel of {8,10,108,14} becomes {10,8,14,108}.
  std::swap(Channel.left, Channel.top);
  std::swap(Channel.right, Channel.bottom);
}

// Centres a strip for an image C pixels thick. Start 10, End 20 and C = 4 give e = 3, so the strip
// runs from 13 to 16; End is C - 1 past Start. When C exceeds the range, e turns negative and the
// strip grows outwards.
void NarrowTrackChannel(int32_t& Start, int32_t& End, int32_t C) {
  const int32_t e = (End - Start - C + 1) / 2;
  const int32_t s = Start + e;
  Start = s;
  End = s + C - 1;
}

// Ticks mark the places of the thumb's centre, so the first and last lie half a thumb inside the
// channel's ends. Start 10, length 110, thumb 10 and 11 ticks give a first place of 15, a span of
// 100 and a step of 10: 15, 25, up to 115.
std::vector<int32_t> TrackTickPositions(int32_t ChannelStart, int32_t ChannelLength, int32_t ThumbLength,
                                        int32_t Count, double& Step) {
  Step = 0;
  std::vector<int32_t> out;
  if (Count <= 0) return out;
  const int64_t first = int64_t(ChannelStart) + ThumbLength / 2;
  if (Count == 1) {
    // One tick: nothing to spread (and no division by zero).
    out.push_back(static_cast<int32_t>(first));
    return out;
  }
  // Negative when the thumb is longer than the channel; the ticks then run backwards, and the
  // pixel count below uses the absolute value.
  const int64_t span = int64_t(ChannelLength) - ThumbLength;
  Step = double(span) / double(Count - 1);
  // More ticks than pixels between the first and the last place: one per pixel, which is
  // what the spread would show, without walking millions of ticks.
  const int64_t pixels = std::llabs(span);
  int64_t n = Count;
  double step = Step;
  // With 1001 ticks over a span of 100, only 101 places are returned, one pixel apart, while Step
  // still reports the spacing of 0.1.
  if (n - 1 > pixels) {
    n = pixels + 1;
    step = span > 0 ? 1.0 : span < 0 ? -1.0 : 0.0;
  }
  out.reserve(static_cast<size_t>(n));
  // Each place is worked out from its index, not from the previous one, so rounding errors do not
  // add up.
  for (int64_t i = 0; i < n; ++i) out.push_back(RoundHalfEven(double(i) * step + double(first)));
  return out;
}

TacTrackWnd::TacTrackWnd(HWND Handle, TsCommonData* Data, TsSkinManager* Manager, const std::string& Section,
                         bool Repaint)
    : TacMainWnd(Handle, Data, Manager, Section, Repaint) {
  // Length of the plain tick marks; it also sets how far above or left of the thumb the ticks
  // begin, even when the skin has an image for them.
  TickLength = 4;
}

bool TacTrackWnd::Vertical() const { return (GetWindowLongA(CtrlHandle, GWL_STYLE) & TBS_VERT) != 0; }

void TacTrackWnd::WndProc(TMessage& m) {
  if (Released || !PaintingManager(SkinData)) {
    TacMainWnd::WndProc(m);
    return;
  }
  if (AnswerOwnPainting(m, [&] { Paint(m); })) return;
  // Runs before the base procedure, so that a repaint started by the control already shows the new
  // pressed state.
  FollowPress(m, CtrlHandle, MouseDown, false);
  TacMainWnd::WndProc(m);
}

void TacTrackWnd::Paint(TMessage& m) {
  ReadGeometry();
  PAINTSTRUCT ps;
  // Validates the update area even when painting is held back, so that Windows does not keep
  // sending WM_PAINT.
  const bool began = BeginPaint(CtrlHandle, &ps) != nullptr;
  SkinData->HoldWhilePreparing();
  if (!SkinData->HeldBack()) {
    if (ParentWnd) SendAlphaCmd(ParentWnd, AC_CHILDWILLPAINT, 0);
    HDC dc = reinterpret_cast<HDC>(m.WParam);
    // Released is tested after the message to the parent, which can run other code. A DC handed in
    // is painted even for a hidden window; without one a hidden window is skipped.
    if (!Released && (dc || IsWindowVisible(CtrlHandle))) {
      const bool own = dc == nullptr;
      // A DC from GetDC is not clipped to the update area, so the copy below refreshes the whole
      // bar.
      if (own) dc = GetDC(CtrlHandle);
      const int32_t w = WindowSize.cx, h = WindowSize.cy;
      if (dc && w > 0 && h > 0) {
        SkinData->SizeCacheBmp(w, h);
        if (PixelViewOf(SkinData->CacheBmp.get()).Valid()) {
          Compose(SkinData->CacheBmp.get());
          BitBlt(dc, 0, 0, w, h, SkinData->CacheBmp->Canvas()->Handle(), 0, 0, SRCCOPY);
        }
      }
      if (own && dc) ReleaseDC(CtrlHandle, dc);
    }
  }
  if (began) EndPaint(CtrlHandle, &ps);
}

void TacTrackWnd::Compose(TBitmap* Cache) {
  TsSkinManager* man = PaintingManager(SkinData);
  if (!man) return;
  const TacSkinTables& t = man->Tables();
  const PixelView v = PixelViewOf(Cache);
  const int32_t w = v.Width, h = v.Height;
  const int32_t state = MouseDown ? 1 : 0;
  const bool vertical = Vertical();
  const LONG style = GetWindowLongA(CtrlHandle, GWL_STYLE);
  // Emptied first, so that an early return leaves no places from the painting before.
  PaintedTicks.clear();
  PaintedChannel = RECT{};
  PaintedThumb = RECT{};

  // 1. Background and section.
  TacBgSource bg;
  PaintParentBackground(Cache, CtrlHandle, WindowPos, bg);
  PaintSkinDataItem(Cache, SkinData, bg, state, RECT{0, 0, w, h}, WindowPos, true);

  // 2. Without the skin's track bar section the section is all there is.
  TrackSection = t.GetSkinIndex(kTrackBarSection);
  if (TrackSection < 0) return;

  // The 1 x 1 defaults remain if the control fills in nothing, which keeps the sizes used below
  // above zero.
  RECT ch{0, 0, 1, 1}, th{0, 0, 1, 1};
  SendMessageA(CtrlHandle, TBM_GETCHANNELRECT, 0, reinterpret_cast<LPARAM>(&ch));
  SendMessageA(CtrlHandle, TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(&th));
  UprightTrackChannel(ch, vertical);
  HDC dc = Cache->Canvas()->Handle();
  // Points at the cache itself, so that channel, ticks and thumb blend with what has been composed
  // so far.
  const TacBgSource self = MakeBgSource(v, 0, 0);

  // 3. Channel.
  if (const TsMaskData* img = t.MaskOrNull(t.GetMaskIndex(TrackSection, kTrackBarSection, "SLIDERCHANNEL"))) {
    // The channel is fitted to the image only across its short side; its length stays as the
    // control reported it.
    int32_t a = vertical ? ch.left : ch.top, b = vertical ? ch.right : ch.bottom;
    NarrowTrackChannel(a, b, vertical ? MaskFrameWidth(*img) : MaskFrameHeight(*img));
    if (vertical) {
      ch.left = a;
      ch.right = b;
    } else {
      ch.top = a;
      ch.bottom = b;
    }
    // The channel's frame follows whether the control is active; ticks and thumb follow the press.
    const int32_t active = SkinData->ControlIsActive() ? 1 : 0;
    PaintSkinImageRect(v, ToPixRect(ch), self, t, *img, FrameOf(*img, active), true);
  }
  PaintedChannel = ch;
  PaintedThumb = th;

  // 4. Ticks, spread evenly along the channel.
  const bool bothSides = (style & TBS_BOTH) != 0;
  // TBS_BOTH wins over TBS_TOP. TBS_LEFT has the same value as TBS_TOP, so the test serves
  // vertical bars as well.
  const bool topLeft = !bothSides && (style & TBS_TOP) != 0;
  if ((style & TBS_NOTICKS) == 0) {
    const int32_t n = static_cast<int32_t>(SendMessageA(CtrlHandle, TBM_GETNUMTICS, 0, 0));
    const int32_t chStart = vertical ? ch.top : ch.left;
    const int32_t chLen = vertical ? RectHeight(ch) : RectWidth(ch);
    const int32_t thumbLen = vertical ? RectHeight(th) : RectWidth(th);
    PaintedTicks = TrackTickPositions(chStart, chLen, thumbLen, n, TickStep);
    // Keeps the ticks two pixels clear of a thumb centred on the channel. A thumb 21 high over a
    // channel from 20 to 25 gives d = 10, so with TickLength 4 the upper ticks start at 6 and the
    // lower ones at 35.
    const int32_t d = vertical ? (RectWidth(th) - RectWidth(ch)) / 2 + 2
                               : (RectHeight(th) - RectHeight(ch)) / 2 + 2;
    const int32_t before = (vertical ? ch.left : ch.top) - d - TickLength;  // top or left side
    const int32_t after = (vertical ? ch.right : ch.bottom) + d;            // bottom or right side
    const TsMaskData* img =
        t.MaskOrNull(t.GetMaskIndex(TrackSection, kTrackBarSection, vertical ? "TICKVERT" : "TICKHORZ"));
    auto tick = [&](int32_t along, int32_t across) {
      const int32_t x = vertical ? across : along, y = vertical ? along : across;
      if (img) {
        // A tick image ends at the computed place along the bar instead of starting there.
        const PixPoint at = vertical ? PixPoint{x, y - MaskFrameHeight(*img)} : PixPoint{x - MaskFrameWidth(*img), y};
        PaintSkinImageAt(v, at, FrameOf(*img, state), 1, t, *img, self);
      } else {
        RECT r = vertical ? RECT{x, y, x + TickLength, y + 2} : RECT{x, y, x + 2, y + TickLength};
        int32_t width = 1;
        DrawBevelFrame(dc, r, clBtnShadow, RGB(255, 255, 255), width);
      }
    };
    for (int32_t p : PaintedTicks) {
      if (bothSides || topLeft) tick(p, before);
      if (bothSides || !topLeft) tick(p, after);
    }
  }

  // 5. Thumb.
  const TsMaskData* thumb =
      vertical ? t.MaskOrNull(t.GetMaskIndex(TrackSection, kTrackBarSection, "SLIDERVMASK")) : nullptr;
  // A vertical bar without an image of its own shares the general thumb image.
  if (!thumb) thumb = t.MaskOrNull(t.GetMaskIndex(TrackSection, kTrackBarSection, "SLIDERMASK"));
  if (thumb) {
    const int32_t fw = MaskFrameWidth(*thumb), fh = MaskFrameHeight(*thumb);
    const int32_t tw = RectWidth(th), thh = RectHeight(th);
    const int32_t thickness = vertical ? tw : thh;
    const bool unscaled = thickness == kCommonThumbThickness || (tw == fw && thh == fh);
    // The resampler needs at least 2 x 2 pixels on both sides; anything smaller is drawn
    // as it is.
    const bool canScale = tw >= 2 && thh >= 2 && fw >= 2 && fh >= 2;
    const int32_t frame = FrameOf(*thumb, state);
    // Ticks on the top or left need the thumb turned, which only the scaling path does, so they
    // take it even at the usual size. A thumb or image too small to resample is centred here
    // unturned.
    if ((unscaled && !topLeft) || !canScale) {
      PaintSkinImageAt(v, PixPoint{th.left + (tw - fw) / 2, th.top + (thh - fh) / 2}, frame, 1, t, *thumb, self);
    } else {
      auto under = NewBitmap32(tw, thh);
      auto work = NewBitmap32(fw, fh);
      auto back = NewBitmap32(tw, thh);
      const PixelView uv = PixelViewOf(under.get()), wv = PixelViewOf(work.get()), bv = PixelViewOf(back.get());
      if (uv.Valid() && wv.Valid() && bv.Valid()) {
        // The background under the thumb is brought to the image's size, the image is painted on
        // it at its natural size, and the result is scaled back to the thumb's size, so image and
        // background blend before the final scaling.
        CopyPixels(uv, 0, 0, v, th.left, th.top, tw, thh);
        ResampleBitmap(ByteImageView::Of(uv), ByteImageView::Of(wv), kResampleFilter);
        // Top or left ticks: the thumb points the other way.
        if (topLeft) Mirror(wv, vertical);
        PaintSkinImageAt(wv, PixPoint{0, 0}, frame, 1, t, *thumb, MakeBgSource(wv, 0, 0));
        // The background was mirrored before the image went on, so this second mirror puts it back
        // and leaves only the thumb turned: left to right on a vertical bar, upside down on a
        // horizontal one.
        if (topLeft) Mirror(wv, vertical);
        ResampleBitmap(ByteImageView::Of(wv), ByteImageView::Of(bv), kResampleFilter);
        CopyPixels(v, th.left, th.top, bv, 0, 0, tw, thh);
      }
    }
  }

  // 6. Disabled look.
  if (!IsWindowEnabled(CtrlHandle)) {
    // Comes last so that it fades the whole composed bar. At a share of 0.4, a value of 200 over a
    // background of 100 becomes 140. Without background pixels the bar fades to the fill colour,
    // or to the system's button face when that colour is kHoleColor.
    if (bg.HasPixels())
      BlendKeyedBitmap(v, 0, 0, bg.Bmp,
                       PixRect{bg.X + WindowPos.x, bg.Y + WindowPos.y, bg.X + WindowPos.x + w - 1,
                               bg.Y + WindowPos.y + h - 1},
                       kDisabledWeight, kHoleColor);
    else
      BlendBitmapToColor(v, bg.FillColor == kHoleColor ? GetSysColor(COLOR_BTNFACE) : bg.FillColor, kDisabledWeight);
  }
}

}  // namespace qv::skin
