/*
 * Draws static texts, edges, icons, links and the size grip over the background of their parent.
 * In the static family each painting reads the geometry, rebuilds the cache from the parent's
 * background and the skin section, lets the virtual PaintContent add text or image, and copies the
 * result to the DC. Derived classes mainly change which messages start a painting and what the
 * content is. The size grip stands apart and composes a temporary bitmap of its own. When there is
 * no skin manager to paint with, messages go on to the base procedure.
 */
#include "windows/controls/statics/static_wnd.h"

#include <algorithm>
#include <cctype>

#include "core/skin_image_paint.h"
#include "gdi/messages/alpha_message.h"
#include "gdi/pictures/bitmap32_gdi.h"
#include "gdi/manager/skin_manager.h"
#include "gdi/pictures/selected_bitmap.h"
#include "gdi/control_paint/skinned_text.h"
#include "gdi/paint/window_dc.h"
#include "gui/forms/nonclient_metrics.h"
#include "windows/base/adapter_background.h"
#include "core/skin_section_names.h"

namespace qv::skin {

namespace {

// RDW_UPDATENOW finishes the redraw inside the call. RDW_ERASE matters for links, which draw in
// their erase handler.
constexpr UINT kRedrawNow = RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW;  // $105
constexpr UINT kTextFormat = DT_WORDBREAK | DT_EXPANDTABS | DT_NOCLIP;   // $150

LONG StyleOf(HWND Wnd) { return GetWindowLongA(Wnd, GWL_STYLE); }
LONG ExStyleOf(HWND Wnd) { return GetWindowLongA(Wnd, GWL_EXSTYLE); }

// The character after the letter must be '>' or white space, so "<a>" and "<A href=...>" match but
// "<abbr>" does not. The casts keep negative char values away from the character functions, where
// they are undefined.
bool IsAnchorOpen(const std::string& s, size_t i) {
  if (i + 2 >= s.size() || s[i] != '<' || std::tolower(static_cast<unsigned char>(s[i + 1])) != 'a') return false;
  const char c = s[i + 2];
  return c == '>' || std::isspace(static_cast<unsigned char>(c));
}
// Matches exactly the four characters of "</a>" in either case; a form with a space inside stays
// in the text.
bool IsAnchorClose(const std::string& s, size_t i) {
  return i + 3 < s.size() && s[i] == '<' && s[i + 1] == '/' &&
         std::tolower(static_cast<unsigned char>(s[i + 2])) == 'a' && s[i + 3] == '>';
}

}  // namespace

// Drops the anchor tags and keeps what is between them: "See <a href=x>this</a>!" becomes "See
// this!". An opening tag that is never closed by '>' is copied as ordinary text, character by
// character.
std::string StripLinkTags(const std::string& Text) {
  std::string out;
  out.reserve(Text.size());
  size_t i = 0;
  while (i < Text.size()) {
    if (IsAnchorClose(Text, i)) {
      i += 4;
      continue;
    }
    if (IsAnchorOpen(Text, i)) {
      const size_t end = Text.find('>', i);
      if (end != std::string::npos) {
        i = end + 1;
        continue;
      }
    }
    out.push_back(Text[i++]);
  }
  return out;
}

// ---------------------------------------------------------------------------------------
// TacStaticWnd

bool TacStaticWnd::Paints() const {
  if (Released || !PaintingManager(SkinData)) return false;
  // Windows with a tab stop or a static edge are left to their own painting.
  return (StyleOf(CtrlHandle) & WS_TABSTOP) == 0 && (ExStyleOf(CtrlHandle) & WS_EX_STATICEDGE) == 0;
}

void TacStaticWnd::WndProc(TMessage& m) {
  if (!Paints()) {
    TacMainWnd::WndProc(m);
    return;
  }
  if (AnswerSharedMessage(m)) return;
  switch (m.Msg) {
    case WM_ENABLE:
      RepaintOnFreshBackground(m);
      return;
    case WM_SETTEXT:
      // The base procedure takes the new text into Caption.
      if (IsWindowVisible(CtrlHandle)) {
        if (!PassOnUndrawn(m)) return;
        SkinData->BgDirty = true;
        RedrawWindow(CtrlHandle, nullptr, nullptr, kRedrawNow);
        return;
      }
      TacMainWnd::WndProc(m);
      // A hidden window is not redrawn now; the flag records that the picture is out of date.
      // Released is tested because the base call may have changed it.
      if (!Released) SkinData->BgDirty = true;
      return;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      // The DC from BeginPaint is not drawn into: the pair validates the window, while Paint takes
      // the DC in WParam or the window DC.
      const bool began = BeginPaint(CtrlHandle, &ps) != nullptr;
      Paint(m);
      if (began) EndPaint(CtrlHandle, &ps);
      m.Result = 0;
      return;
    }
    case WM_ERASEBKGND:
      if (IsWindowVisible(CtrlHandle)) {
        // Reported as erased without drawing, since WM_PAINT covers the whole area; erasing first
        // would show as flicker.
        m.Result = 1;
        return;
      }
      break;
    default:
      break;
  }
  TacMainWnd::WndProc(m);
}

// The redraw follows the base call, so that the new position or enabled state is already in force
// when the picture is rebuilt.
void TacStaticWnd::RepaintOnFreshBackground(TMessage& m) {
  SkinData->BgDirty = true;
  TacMainWnd::WndProc(m);
  if (!Released) RedrawWindow(CtrlHandle, nullptr, nullptr, kRedrawNow);
}

// True means the message is finished and the caller must return. TacLinkWnd asks this too, ahead
// of its own cases.
bool TacStaticWnd::AnswerSharedMessage(TMessage& m) {
  switch (m.Msg) {
    case WM_MOVE:
      // The picture contains the part of the parent that lies behind the window, so it is wrong as
      // soon as the window moves.
      RepaintOnFreshBackground(m);
      return true;
    case WM_NCPAINT:
      m.Result = 0;
      return true;
    case WM_PRINT:
      // A link mostly carries WS_TABSTOP, which would leave printing to the window's own
      // (suppressed) painting: the adapter prints its picture.
      Paint(m);
      m.Result = 0;
      return true;
    default:
      return false;
  }
}

// False means there is no picture to copy: the window is empty or the bitmap did not get the
// requested width. The order inside is fixed, because each layer is drawn over the one before it.
bool TacStaticWnd::BuildCache() {
  const int32_t w = WindowSize.cx, h = WindowSize.cy;
  if (!SkinData || w <= 0 || h <= 0) return false;
  SkinData->BgDirty = true;
  SkinData->SizeCacheBmp(w, h);
  if (!SkinData->CacheBmp || SkinData->CacheBmp->Width() != w) return false;
  // The parent's background first: a section the skin lacks leaves it showing.
  TacBgSource bg;
  PaintParentBackground(SkinData->CacheBmp.get(), CtrlHandle, WindowPos, bg);
  PrepareAdapterCache(SkinData, CtrlHandle, false);
  PaintContent();
  return true;
}

void TacStaticWnd::Paint(TMessage& m) { PaintCache(m, false); }

// With FrameOnly just a strip 2 pixels wide along the edges is copied, leaving the client area as
// the window drew it. WindowSize must be read before BuildCache, which sizes the bitmap by it.
void TacStaticWnd::PaintCache(TMessage& m, bool FrameOnly) {
  ReadGeometry();
  const TacWindowDC target(CtrlHandle, reinterpret_cast<HDC>(m.WParam));
  if (!target) return;
  const HDC dc = target.Handle();
  const int saved = SaveDC(dc);
  if (BuildCache()) {
    if (FrameOnly)
      CopyCacheBorder(dc, SkinData, WindowSize.cx, WindowSize.cy, 2);
    else
      BitBlt(dc, 0, 0, WindowSize.cx, WindowSize.cy, SkinData->CacheBmp->Canvas()->Handle(), 0, 0, SRCCOPY);
  }
  RestoreDC(dc, saved);
}

void TacStaticWnd::WriteText(const std::string& Text, RECT R, UINT Format) {
  const LONG style = StyleOf(CtrlHandle);
  // The type is a number and not a set of flags: SS_CENTER is 1, SS_RIGHT 2 and SS_ICON 3, so it
  // is masked out and compared as a whole. Right alignment from the extended style wins over a
  // centred type.
  const LONG type = style & SS_TYPEMASK;
  if ((ExStyleOf(CtrlHandle) & WS_EX_RIGHT) || type == SS_RIGHT)
    Format |= DT_RIGHT;
  else if (type == SS_CENTER)
    Format |= DT_CENTER;
  if (style & SS_NOPREFIX) Format |= DT_NOPREFIX;
  WriteSkinDataText(SkinData->CacheBmp->Canvas(), Text.c_str(), IsWindowEnabled(CtrlHandle) != FALSE, R, Format,
                    SkinData, false);
}

void TacStaticWnd::PaintContent() {
  if (Caption.empty() || !SkinData || !SkinData->CacheBmp) return;
  TCanvas* c = SkinData->CacheBmp->Canvas();
  c->Brush()->SetStyle(bsClear);
  // A null answer means that the window uses the system font, which is then selected explicitly.
  HFONT font = reinterpret_cast<HFONT>(SendMessageA(CtrlHandle, WM_GETFONT, 0, 0));
  // The window's font stays the window's.
  c->Font()->SetHandle(font ? font : static_cast<HFONT>(GetStockObject(SYSTEM_FONT)), false);
  WriteText(Caption, RECT{0, 0, SkinData->CacheBmp->Width(), SkinData->CacheBmp->Height()}, kTextFormat);
}

// ---------------------------------------------------------------------------------------
// TacEdgeWnd

void TacEdgeWnd::WndProc(TMessage& m) {
  // Does not ask Paints(), which refuses windows with a static edge. The messages not handled here
  // still reach TacStaticWnd, where that test passes them to the base.
  if (Released || !PaintingManager(SkinData)) {
    TacMainWnd::WndProc(m);
    return;
  }
  switch (m.Msg) {
    case WM_PAINT:
      // The window goes first and the skinned frame is laid over its result. Its procedure may
      // release the adapter, hence the second test.
      CallPrev(m);  // the window paints its own client area
      if (!Released) Paint(m);
      return;
    case WM_ERASEBKGND:
      m.Result = 1;
      return;
    case WM_NCPAINT:
      m.Result = 0;
      return;
    default:
      TacStaticWnd::WndProc(m);
  }
}

void TacEdgeWnd::Paint(TMessage& m) { PaintCache(m, true); }

// ---------------------------------------------------------------------------------------
// TacIconWnd

TacIconWnd::TacIconWnd(HWND Handle, TsCommonData* Data, TsSkinManager* Manager, const std::string& Section,
                       bool Repaint)
    : TacStaticWnd(Handle, Data, Manager, Section, Repaint) {
  // Only the two low bits are compared: SS_ICON is 3, while SS_BITMAP is 14, whose low bits give
  // 2, so it counts as a bitmap.
  IsBitmap = (StyleOf(Handle) & 3) != SS_ICON;
}

// The bitmap belongs to the window: nothing to delete.
TacIconWnd::~TacIconWnd() { StaticBitmap = nullptr; }

void TacIconWnd::WndProc(TMessage& m) {
  // The window's old image may be deleted once it has a new one: it is never drawn again.
  if (m.Msg == STM_SETIMAGE || m.Msg == STM_SETICON) StaticBitmap = nullptr;
  TacStaticWnd::WndProc(m);
}

void TacIconWnd::PaintContent() {
  if (!SkinData || !SkinData->CacheBmp) return;
  HDC dc = SkinData->CacheBmp->Canvas()->Handle();
  if (!IsBitmap) {
    HICON icon = reinterpret_cast<HICON>(SendMessageA(CtrlHandle, STM_GETICON, 0, 0));
    // Zero width and height without DI_DEFAULTSIZE draw the icon in its own size.
    if (icon) DrawIconEx(dc, 0, 0, icon, 0, 0, 0, nullptr, DI_NORMAL);
    return;
  }
  // Asked once; a new image given to the window (below) is asked for again.
  if (!StaticBitmap)
    StaticBitmap = reinterpret_cast<HBITMAP>(SendMessageA(CtrlHandle, STM_GETIMAGE, IMAGE_BITMAP, 0));
  // A handle that is no longer a bitmap makes GetObjectA return 0, and nothing is drawn. A
  // negative height is accepted and used by its absolute value.
  BITMAP info{};
  if (!StaticBitmap || !GetObjectA(StaticBitmap, sizeof info, &info) || info.bmWidth <= 0 || info.bmHeight == 0)
    return;
  const TacSelectedBitmap mem(StaticBitmap, dc);
  // A bitmap can be selected into one DC at a time, so the selection can fail while another DC
  // holds it; the image is then left out.
  if (mem.Selected()) BitBlt(dc, 0, 0, info.bmWidth, std::abs(info.bmHeight), mem.Handle(), 0, 0, SRCCOPY);
}

// ---------------------------------------------------------------------------------------
// TacLinkWnd

TacLinkWnd::~TacLinkWnd() {
  if (!linkFont_) return;
  // The cache's canvas lets go of the font (its DC gets its earlier font back) before the
  // font is deleted.
  if (SkinData && SkinData->CacheBmp && SkinData->CacheBmp->Canvas()->Font()->Handle() == linkFont_)
    SkinData->CacheBmp->Canvas()->Font()->SetHandle(nullptr);
  DeleteObject(linkFont_);
  linkFont_ = nullptr;
}

void TacLinkWnd::WndProc(TMessage& m) {
  // Unlike Paints(), this does not look at WS_TABSTOP, so a link that can take the focus is still
  // drawn here.
  if (Released || !PaintingManager(SkinData) || (ExStyleOf(CtrlHandle) & WS_EX_STATICEDGE)) {
    TacStaticWnd::WndProc(m);
    return;
  }
  if (AnswerSharedMessage(m)) return;
  switch (m.Msg) {
    case WM_SETTEXT:
      TacMainWnd::WndProc(m);
      if (Released) return;
      // Read back from the window after the base call, so that Caption holds the text the window
      // really took.
      Caption = GetWndTextA(CtrlHandle);
      SkinData->BgDirty = true;
      RedrawWindow(CtrlHandle, nullptr, nullptr, kRedrawNow);
      return;
    case WM_PAINT:
      // The link is drawn on WM_ERASEBKGND; here the window is only validated.
      ValidateUnpainted(CtrlHandle);
      m.Result = 0;
      return;
    case WM_ERASEBKGND:
      if (IsWindowVisible(CtrlHandle)) {
        // This is where the link is drawn; WParam carries the erase DC that Paint uses.
        Paint(m);
        m.Result = 1;
        return;
      }
      break;
    default:
      break;
  }
  TacStaticWnd::WndProc(m);
}

void TacLinkWnd::PaintContent() {
  if (!SkinData || !SkinData->CacheBmp) return;
  TCanvas* c = SkinData->CacheBmp->Canvas();
  c->Brush()->SetStyle(bsClear);
  // The text rectangle reaches 4 pixels past the bitmap: in a window 100 wide, lines break at 104.
  const RECT r{0, 0, SkinData->CacheBmp->Width() + 4, SkinData->CacheBmp->Height()};
  // The font is tried once, even if that fails, so a failure is not repeated at each painting; the
  // canvas font is then underlined instead. The created font belongs to this object and is deleted
  // in the destructor.
  if (!fontTried_) {
    fontTried_ = true;
    NONCLIENTMETRICSW ncm{};
    if (ReadNonClientMetrics(ncm)) {
      ncm.lfMessageFont.lfUnderline = TRUE;
      linkFont_ = CreateFontIndirectW(&ncm.lfMessageFont);
    }
  }
  if (linkFont_)
    c->Font()->SetHandle(linkFont_, false);
  else
    c->Font()->SetStyle(c->Font()->Style() | fsUnderline);
  const std::string text = StripLinkTags(Caption);
  if (text.empty()) return;
  WriteSkinDataText(c, text.c_str(), IsWindowEnabled(CtrlHandle) != FALSE, r, kTextFormat, SkinData, false);
}

// ---------------------------------------------------------------------------------------
// TacSizerWnd

void TacSizerWnd::WndProc(TMessage& m) {
  if (Released || !PaintingManager(SkinData)) {
    TacMainWnd::WndProc(m);
    return;
  }
  if (AnswerOwnPainting(m, [&] { Paint(reinterpret_cast<HDC>(m.WParam)); })) return;
  TacMainWnd::WndProc(m);
  // Only a real grip answers HTBOTTOMRIGHT: an ordinary scroll bar of a dialog keeps its answer.
  if (m.Msg == WM_NCHITTEST && !Released && m.Result == HTBOTTOMRIGHT && IsWindowEnabled(CtrlHandle)) {
    // The hit test is judged after the base call because m.Result is its answer. Over the grip the
    // manager's hot window is cleared.
    if (DefaultManager) DefaultManager->SetHotWindow(nullptr);
  }
}

void TacSizerWnd::Paint(HDC Target) {
  ReadGeometry();
  PAINTSTRUCT ps;
  // The pair encloses the whole method, so the window is validated even when the skin has no grip
  // image and nothing is drawn.
  const bool began = BeginPaint(CtrlHandle, &ps) != nullptr;
  const int32_t w = WindowSize.cx, h = WindowSize.cy;
  TsSkinManager* man = PaintingManager(SkinData);
  if (man && w > 0 && h > 0) {
    const TacSkinTables& t = man->Tables();
    const int grip = t.Cached.Grip;
    if (t.IsValidImgIndex(grip)) {
      auto bmp = NewBitmap32(w, h);
      const PixelView v = PixelViewOf(bmp.get());
      if (v.Valid()) {
        TacBgSource bg;
        PaintParentBackground(bmp.get(), CtrlHandle, WindowPos, bg);
        const TsMaskData& g = t.Masks()[static_cast<size_t>(grip)];
        // Places the grip in the bottom right corner: a 12x12 image in a 20x20 window starts at
        // (8,8). An image larger than the window starts at 0 instead of a negative position.
        const PixPoint at{std::max(w - MaskFrameWidth(g), 0), std::max(h - MaskFrameHeight(g), 0)};
        // The bitmap serves as its own background source, as it already holds the parent's
        // picture.
        PaintSkinImageAt(v, at, 0, 1, t, g, MakeBgSource(v, 0, 0));
        // A DC in the message (printing) gets the picture; else the window.
        HDC dc = Target ? Target : GetDC(CtrlHandle);
        if (dc) {
          BitBlt(dc, 0, 0, w, h, bmp->Canvas()->Handle(), 0, 0, SRCCOPY);
          // A DC passed in by the caller is not released here.
          if (!Target) ReleaseDC(CtrlHandle, dc);
        }
      }
    }
  }
  if (began) EndPaint(CtrlHandle, &ps);
}

}  // namespace qv::skin
