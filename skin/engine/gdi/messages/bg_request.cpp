/*
 * Finds out what lies behind a window or control. A query clears Kind to bgkNone and hands the
 * record to the parent with AC_GETBGINFO; a changed Kind means that the parent answered. Without
 * an answer the parent paints itself into the caller's DC, or the record is given a plain colour.
 * GetWindowBgSource and GetControlBgSource run such a query and pass the record through
 * BgRequestToSource, which makes it a source for the painters.
 */
#include "gdi/messages/bg_request.h"

#include "gdi/messages/alpha_message.h"
#include "gdi/pictures/bitmap32_gdi.h"
#include "gdi/paint/dc_fills.h"
#include "gdi/manager/skin_manager.h"

namespace qv::skin {

namespace {

// The caller's DC painted by the parent itself: origin and R moved by the request's offset,
// clipped to R, then WM_ERASEBKGND and WM_PAINT with the DC.
template <typename Send>
void PaintParentIntoDC(TacBgRequest& r, Send send) {
  HDC dc = RequestDC(r);
  if (!dc) return;
  const int saved = SaveDC(dc);
  POINT org{};
  GetViewportOrgEx(dc, &org);
  SetViewportOrgEx(dc, org.x - r.OffsetX, org.y - r.OffsetY, nullptr);
  RECT rc = RequestRect(r);
  // Origin and rectangle move in opposite directions, so the same spot of the DC is hit: with
  // OffsetX 10 and R.left 0 the origin goes 10 to the left and R.left becomes 10. R stays moved
  // after the call; origin and clip do not.
  OffsetRect(&rc, r.OffsetX, r.OffsetY);
  SetRequestRect(r, rc);
  IntersectClipRect(dc, rc.left, rc.top, rc.right, rc.bottom);
  send(WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc));
  send(WM_PAINT, reinterpret_cast<WPARAM>(dc));
  RestoreDC(dc, saved);
}

}  // namespace

bool QueryWindowBackground(TacBgRequest& Request, HWND Wnd, bool PaintToDC) {
  // Read before the field is overwritten: the caller's own setting, not the argument, picks the
  // fallback below. That path leaves Kind at bgkNone.
  const bool preset = Request.PaintToDC;
  Request.Kind = bgkNone;
  Request.PaintToDC = PaintToDC;
  if (Wnd) SendAlphaCmd(Wnd, AC_GETBGINFO, reinterpret_cast<LPARAM>(&Request));
  if (Request.Kind != bgkNone) return true;
  if (preset) {
    PaintParentIntoDC(Request, [Wnd](UINT msg, WPARAM w) { SendMessage(Wnd, msg, w, 0); });
    return false;
  }
  Request.Color = static_cast<uint32_t>(DefaultManager ? DefaultManager->GetGlobalColor() : ColorToRGB(clBtnFace));
  Request.Kind = bgkColor;
  return false;
}

bool QueryParentBackground(TacBgRequest& Request, TControl* Control, bool PaintToDC) {
  const bool preset = Request.PaintToDC;
  Request.Kind = bgkNone;
  Request.PaintToDC = PaintToDC;
  if (!Control) {
    Request.Kind = bgkColor;
    Request.Color = static_cast<uint32_t>(ColorToRGB(clBtnFace));
    return false;
  }
  auto* w = dynamic_cast<TWinControl*>(Control);
  if (w && w->HandleAllocated())
    SendAlphaCmd(w->Handle(), AC_GETBGINFO, reinterpret_cast<LPARAM>(&Request));
  else
    Control->Perform(SM_ALPHACMD, AlphaWParam(AC_GETBGINFO), reinterpret_cast<LPARAM>(&Request));
  if (Request.Kind != bgkNone) return true;
  if (preset) {
    PaintParentIntoDC(Request, [Control](UINT msg, WPARAM wp) { Control->Perform(msg, wp, 0); });
    return false;
  }
  Request.Kind = bgkColor;
  LRESULT answer = Control->Perform(SM_ALPHACMD, AlphaWParam(AC_GETBGCOLOR), 0);
  // 0 counts as no answer and gives way to the control's Color.
  Request.Color = static_cast<uint32_t>(answer != 0 ? answer : ColorToRGB(Control->Color()));
  if (PaintToDC && Request.Bmp && Request.DC)
    PaintSolidRect(RequestDC(Request), RequestRect(Request), Request.Color);
  return false;
}

TacBgSource MakeBgSource(TBitmap* Bmp, int32_t X, int32_t Y) {
  return ::qv::skin::MakeBgSource(Bmp ? PixelViewOf(Bmp) : PixelView{}, X, Y);
}

void BgRequestToSource(const TacBgRequest& Request, TacBgSource& Source) {
  TBitmap* bmp = Request.Kind == bgkBitmap ? RequestBitmap(Request) : nullptr;
  TacBgRequest r = Request;
  // System colours are resolved here, where the system is at hand.
  if (r.Kind != bgkBitmap) r.Color = static_cast<uint32_t>(ColorToRGB(static_cast<TColor>(r.Color)));
  Source = BgRequestToSource(r, bmp ? PixelViewOf(bmp) : PixelView{});
}

void GetWindowBgSource(HWND Wnd, TacBgSource& Source) {
  Source.Ready = false;
  // For an owned popup GetParent gives the owner, whose answer is then used.
  HWND parent = Wnd ? GetParent(Wnd) : nullptr;
  if (!parent) {
    Source = TacBgSource{};  // the empty source: no pixels, black, not ready
    return;
  }
  TacBgRequest r{};
  QueryWindowBackground(r, parent, false);
  BgRequestToSource(r, Source);
}

void GetControlBgSource(TControl* Control, TacBgSource& Source) {
  TacBgRequest r{};
  // Control must not be nil; a nil parent ends in the clBtnFace fallback.
  QueryParentBackground(r, Control->Parent(), false);
  BgRequestToSource(r, Source);
}

}  // namespace qv::skin
