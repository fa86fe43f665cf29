/*
 * Paints a push button wholly from the skin and keeps that picture in step with the window.
 * WndProc passes changes of focus, enabling, text and pushed state on with the window's own
 * drawing held off, marks the background dirty and asks for an immediate repaint. Paint then has
 * PrepareCache rebuild the cache bitmap in a fixed order: skin, caption, glyph, then fading when
 * disabled. Measuring and writing share the cache's canvas, so each use of the caption font is
 * bracketed by ApplyCaptionFont and RestoreCaptionFont.
 */
#include "windows/controls/buttons/button_wnd.h"

#include <algorithm>

#include "core/bitmap32.h"
#include "gdi/messages/alpha_message.h"
#include "gdi/messages/bg_request.h"
#include "gdi/pictures/bitmap32_gdi.h"
#include "gdi/manager/engine_flags.h"
#include "gdi/control_paint/glyph_paint.h"
#include "gdi/paint/pix_rect_win.h"
#include "gdi/manager/skin_manager.h"
#include "gdi/paint/skin_paint_win.h"
#include "gdi/control_paint/skinned_text.h"
#include "gui/forms/forms.h"
#include "core/skin_section_names.h"

namespace qv::skin {

void BlendCacheToBackground(TBitmap* Cache, const TacBgSource& Bg, POINT WindowPos) {
  if (!Cache || Cache->Empty()) return;
  // Without pixels behind: 40 per cent of the button kept over the fill colour, or over the
  // button face when none is known (never toward the hole colour); its holes stay holes.
  PaintDisabledLook(PixelViewOf(Cache), SetOf(dkBlended), Bg, PixPoint{WindowPos.x, WindowPos.y},
                    TacBlendFallback{ColorToRGB(clBtnFace), 40, true});
}

TacBtnWnd::TacBtnWnd(HWND Handle, TsCommonData* Data, TsSkinManager* Manager, const std::string& SkinSection,
                     bool Repaint)
    : TacMainWnd(Handle, Data, Manager, SkinSection, Repaint) {}

void TacBtnWnd::AfterConstruction() {
  TacMainWnd::AfterConstruction();
  if (SkinSection_.empty() && SkinData) SkinData->SetSkinSection(kButtonSection);
}


// Asks the window each time instead of keeping a flag, so the look chosen by State and the caption
// shift in CaptionRect follow the same source.
bool TacBtnWnd::Pressed() const { return (SendMessageA(CtrlHandle, BM_GETSTATE, 0, 0) & BST_PUSHED) != 0; }

// The order of the tests is the priority: pressed wins over disabled, disabled over focus and
// hover. Asking for the state of a pressed button also hides the glow windows.
int32_t TacBtnWnd::State() {
  if (Pressed()) {
    HideAllGlowWindows();
    return 2;
  }
  if (!IsWindowEnabled(CtrlHandle)) return 0;
  if (GetFocus() == CtrlHandle || (DefaultManager && DefaultManager->HotWindow() == CtrlHandle)) return 1;
  const LONG style = GetWindowLongA(CtrlHandle, GWL_STYLE);
  // The button type sits in the low four style bits, so the other bits are masked off first:
  // BS_DEFPUSHBUTTON with BS_MULTILINE (0x2001) still gives 1.
  if (SkinData->OwnerControl) return (style & 0xF) == BS_DEFPUSHBUTTON ? 1 : 0;
  return (style & 1) ? 1 : 0;
}

// RDW_UPDATENOW makes the paint run before this returns, so callers set their flags and release
// any hold first.
void TacBtnWnd::RepaintRequest() { RedrawWindow(CtrlHandle, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW); }

bool TacBtnWnd::InitCache() {
  SkinData->SizeCacheBmp(WindowSize.cx, WindowSize.cy);
  return WindowSize.cx > 0 && WindowSize.cy > 0;
}

HGDIOBJ TacBtnWnd::ApplyCaptionFont() {
  if (!SkinData->CacheBmp) SkinData->InitCacheBmp();
  TCanvas* canvas = SkinData->CacheBmp->Canvas();
  if (SkinData->OwnerControl) {
    canvas->Font()->Assign(SkinData->OwnerControl->Font());
  } else if (HFONT f = reinterpret_cast<HFONT>(SendMessageA(CtrlHandle, WM_GETFONT, 0, 0))) {
    // Not owned: the window keeps its font; it is selected into the cache only while in use.
    HGDIOBJ old = SelectObject(canvas->Handle(), f);
    // False leaves the ownership of the handle with the window. The DC's earlier font was taken
    // just before, as RestoreCaptionFont needs it.
    canvas->Font()->SetHandle(f, false);
    return old;
  }
  return nullptr;
}

// Uses can nest: DrawCaption holds the font while CaptionRect reaches TextSize, which applies and
// restores it again. The inner call gets the window's font itself as Old, so the Old != windowFont
// test below keeps the handle for the text still to be written.
void TacBtnWnd::RestoreCaptionFont(HGDIOBJ Old) {
  if (!Old || !SkinData->CacheBmp) return;
  TCanvas* canvas = SkinData->CacheBmp->Canvas();
  HDC dc = canvas->Handle();
  // Must be read before Old is selected back, since afterwards the DC no longer tells which font
  // was the window's.
  const HGDIOBJ windowFont = GetCurrentObject(dc, OBJ_FONT);
  SelectObject(dc, Old);
  // The outermost user lets go of the window's font: the cache's canvas keeps no handle that
  // the window's owner may delete (its look stays, in a font of its own made when needed).
  if (Old != windowFont && canvas->Font()->Handle() == windowFont) canvas->Font()->SetHandle(nullptr, false);
}

void TacBtnWnd::WndProc(TMessage& m) {
  if (Released) {
    TacMainWnd::WndProc(m);
    return;
  }
  if (m.Msg == SM_ALPHACMD) {
    switch (AlphaSubCommand(m)) {
      case AC_PARENTPAINTED:
        // A paint skipped while held back is made up for here: once the parent is ready, the
        // button and its children are redrawn. Only a button that was not waiting lets the message
        // go on to the base.
        switch (SkinData->TakeParentPainted(TacWaitTest::Held, true)) {
          case TacParentPainted::NotWaiting:
            break;
          case TacParentPainted::Ready:
            RedrawWithChildrenNow(CtrlHandle);
            return;
          case TacParentPainted::StillWaiting:
            return;
        }
        break;
      case AC_MOUSEENTER:
        if (!SkinData->MouseAbove && DefaultManager && DefaultManager->HotWindow() == CtrlHandle) {
          POINT p{};
          GetCursorPos(&p);
          RECT r{};
          GetWindowRect(CtrlHandle, &r);
          // The pointer may have left again before the message is handled; then no hover look is
          // set.
          if (!PtInRect(&r, p)) return;
          SkinData->MouseAbove = true;
          SkinData->BgDirty = true;
          // Paint draws nothing while a hold stands, so the hold goes before the repaint is asked
          // for.
          SkinData->ReleaseHold();
          RepaintRequest();
          SkinData->UpdateGlow(false, CtrlHandle);
        }
        break;
      case AC_MOUSELEAVE:
        if (SkinData->MouseAbove) {
          HideAllGlowWindows();
          SkinData->MouseAbove = false;
          SkinData->ReleaseHold();
          SkinData->BgDirty = true;
          RepaintRequest();
        }
        break;
      default:
        break;
    }
    TacMainWnd::WndProc(m);
    return;
  }
  switch (m.Msg) {
    case WM_MOVE:
      // A partly transparent button shows what lies behind it, so a move changes its picture.
      // HotTransparency counts only while the control is active; an opaque button needs no
      // repaint.
      if (const TsGeneralData* s = SkinData->Section())
        if (s->Transparency > 0 || (s->HotTransparency > 0 && SkinData->ControlIsActive())) {
          SkinData->BgDirty = true;
          RepaintRequest();
        }
      break;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      if (!IsWindowEnabled(CtrlHandle)) {
        // A disabled button never takes the focus: not even its own procedure sees it.
        if (m.Msg == WM_SETFOCUS) return;
        // WM_KILLFOCUS still reaches the base, so a button disabled while it had the focus can
        // lose it.
        break;
      }
      // On False the handler ends at once and no longer touches SkinData.
      if (!PassOnUndrawn(m)) return;
      SkinData->Focused = m.Msg == WM_SETFOCUS;
      SkinData->BgDirty = true;
      RepaintRequest();
      return;
    case WM_ENABLE:
    case WM_SETTEXT:
    case BM_SETSTATE:
      if (IsWindowVisible(CtrlHandle)) {
        // The base procedure takes a new text into Caption.
        if (!PassOnUndrawn(m)) return;
        SkinData->BgDirty = true;
        RepaintRequest();
        return;
      }
      break;
    case WM_PAINT:
      if (!IsWindowVisible(CtrlHandle) && (SkinData->SkinState & kStatePrinting) == 0) break;
      if (!SkinParamsSet) SetSkinParams();
      Paint(m);
      return;
    case WM_PRINT:
      // WM_PRINT carries its target DC in WParam, which is where Paint looks for one.
      Paint(m);
      return;
    // Answered here so that the window's own procedure cannot draw over the skin; a nonzero answer
    // to WM_ERASEBKGND tells Windows that the background is done.
    case WM_ERASEBKGND:
    case WM_NCPAINT:
    case WM_UPDATEUISTATE:
      m.Result = 1;
      return;
    case WM_MOUSEHOVER:
      SendAlphaCmd(CtrlHandle, AC_MOUSEENTER, 0);
      break;
    case WM_MOUSELEAVE:
      if (DefaultManager && DefaultManager->HotWindow() == CtrlHandle) DefaultManager->SetHotWindow(nullptr);
      break;
    default:
      break;
  }
  TacMainWnd::WndProc(m);
  if (m.Msg == WM_MOUSEMOVE && !Released && DefaultManager && !DefaultManager->Designing() &&
      IsWindowEnabled(CtrlHandle)) {
    POINT p{};
    GetCursorPos(&p);
    RECT r{};
    GetWindowRect(CtrlHandle, &r);
    // While the mouse is captured, moves also arrive from outside the window, so the pointer is
    // tested against the window rectangle and the hot window is given up once it is outside.
    if (PtInRect(&r, p)) {
      if (DefaultManager->HotWindow() != CtrlHandle) DefaultManager->SetHotWindow(CtrlHandle);
    } else if (DefaultManager->HotWindow() == CtrlHandle) {
      DefaultManager->SetHotWindow(nullptr);
    }
  }
}

void TacBtnWnd::Paint(TMessage& m) {
  ReadGeometry();
  PAINTSTRUCT ps{};
  // BeginPaint and EndPaint run even when nothing is drawn: without them the update region would
  // stay invalid and WM_PAINT would keep coming.
  const HDC painting = BeginPaint(CtrlHandle, &ps);
  // During an animation only a print request is painted.
  if (!(AnimationInProgress && !SkinData->PrintingDC)) {
    SkinData->SetHeld(kHoldParent, SkinData->Preparing() && !AnimationInProgress);
    if (!SkinData->HeldBack()) {
      PaintCacheTo(reinterpret_cast<HDC>(m.WParam), [this] {
        SkinData->BgDirty = true;
        PrepareCache();
      });
    }
  }
  if (painting) EndPaint(CtrlHandle, &ps);
  m.Result = 0;
}

void TacBtnWnd::PrepareCache() {
  ReadGeometry();
  TacBgSource bg;
  GetWindowBgSource(CtrlHandle, bg);
  if (!InitCache()) return;
  TBitmap* cache = SkinData->CacheBmp.get();
  PaintSkinDataItem(cache, SkinData, bg, State(), RECT{0, 0, WindowSize.cx, WindowSize.cy}, WindowPos, true);
  DrawCaption();
  DrawGlyph();
  // Comes last so that skin, caption and glyph fade together.
  if (!IsWindowEnabled(CtrlHandle)) BlendCacheToBackground(cache, bg, WindowPos);
  SkinData->BgDirty = false;
}

void TacBtnWnd::DrawCaption() {
  HGDIOBJ oldFont = ApplyCaptionFont();
  RECT r{};
  CaptionRect(r);
  const LONG style = GetWindowLongA(CtrlHandle, GWL_STYLE);
  DrawBtnText(r, DT_CENTER | DT_EXPANDTABS | ((style & BS_MULTILINE) ? DT_WORDBREAK : 0));
  const TsGeneralData* s = SkinData->Section();
  if (IsWindowEnabled(CtrlHandle) && (SendMessageA(CtrlHandle, BM_GETSTATE, 0, 0) & BST_FOCUS) && !Caption.empty() &&
      s && s->ShowFocus) {
    InflateRect(&r, 1, 1);
    DrawDottedFrame(SkinData->CacheBmp->Canvas(), r, clBtnFace, 0);
  }
  RestoreCaptionFont(oldFont);
}

void TacBtnWnd::DrawBtnText(const RECT& R, UINT Flags) {
  TCanvas* canvas = SkinData->CacheBmp->Canvas();
  canvas->Brush()->SetStyle(bsClear);
  WriteSkinDataText(canvas, Caption.c_str(), IsWindowEnabled(CtrlHandle) != FALSE, R, Flags, SkinData, State() != 0);
}

void TacBtnWnd::TextSize(SIZE& Size) {
  HGDIOBJ oldFont = ApplyCaptionFont();
  RECT r{0, 0, MaxCaptionWidth(), 0};
  const LONG style = GetWindowLongA(CtrlHandle, GWL_STYLE);
  UINT flags = DT_CALCRECT | DT_NOPREFIX | DT_CENTER | DT_EXPANDTABS;
  if (style & BS_MULTILINE) flags |= DT_WORDBREAK;
  TCanvas* canvas = SkinData->CacheBmp->Canvas();
  HDC dc = canvas->Handle();
  // DrawTextA works on the bare DC, so the canvas font is selected for it by hand and taken out
  // again.
  HGDIOBJ old = SelectObject(dc, canvas->Font()->Handle());
  if (!Caption.empty()) DrawTextA(dc, Caption.c_str(), static_cast<int>(Caption.size()), &r, flags);
  SelectObject(dc, old);
  RestoreCaptionFont(oldFont);
  Size.cx = std::max<LONG>(RectWidth(r), 0);
  Size.cy = std::max<LONG>(RectHeight(r), 0);
}

// Centres the measured text with a little room at the sides: a 40 x 13 text in a 100 x 25 window
// gives x = 30, y = 6 and the rectangle (29, 6, 72, 19), or (30, 7, 73, 20) when pressed.
void TacBtnWnd::CaptionRect(RECT& R) {
  SIZE t{};
  TextSize(t);
  const int w = WindowSize.cx, h = WindowSize.cy;
  const int x = (w - t.cx) / 2, y = (h - t.cy) / 2;
  R = RECT{x - 1, y, w - x + 2, h - y};
  if (Pressed()) OffsetRect(&R, 1, 1);
}

// The width at which a multiline caption wraps. A 75 pixel window allows 73 without a glyph and 59
// beside a 16 pixel one; a glyph wider than the window gives 0, not a negative width.
int TacBtnWnd::MaxCaptionWidth() {
  if (Caption.empty()) return 0;
  SIZE g{};
  GlyphSize(g);
  if (g.cx == 0) return WindowSize.cx - 2;
  return std::max<int>(0, WindowSize.cx - g.cx);
}

}  // namespace qv::skin
