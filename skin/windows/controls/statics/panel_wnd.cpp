/*
 * Draws skinned backgrounds for three kinds of panel-like window, each behind its own window
 * procedure. Painting messages lead to a picture of the whole window, frame included, in the
 * SkinData cache bitmap; the client area and the border strips are then copied from it under
 * separate messages. BgDirty ties the steps together: it is set when the picture no longer holds
 * and cleared once a new one is complete. In the two dialog adapters WindowSize and WindowPos come
 * from ReadGeometry, which has to run before a picture is built. Child windows are left out of the
 * copy where they would otherwise be painted over.
 */
#include "windows/controls/statics/panel_wnd.h"

#include <algorithm>

#include "classes/published_props.h"
#include "gdi/messages/alpha_message.h"
#include "gdi/messages/bg_request.h"
#include "gdi/pictures/bitmap32_gdi.h"
#include "gdi/paint/dc_fills.h"
#include "gdi/messages/control_tree.h"
#include "gdi/paint/pix_rect_win.h"
#include "gdi/manager/skin_manager.h"
#include "gdi/paint/skin_paint_win.h"
#include "gdi/control_paint/skinned_text.h"
#include "gdi/paint/window_dc.h"
#include "core/pixel_blits.h"
#include "gui/forms/forms.h"
#include "gui/forms/nonclient_metrics.h"
#include "core/skin_section_names.h"

namespace qv::skin {

namespace {

// The ordinals of the panels' published enumerations.
constexpr int64_t kBvNone = 0, kBvLowered = 1, kBvRaised = 2;
constexpr int64_t kBsNone = 0;

// A null object and a missing property both give Absent, so callers can ask about a control of
// unknown class without checking first.
int64_t OrdOr(TObject* Obj, const char* Name, int64_t Absent) {
  return Obj && PropertyExists(Obj, Name) ? OrdPropValue(Obj, Name) : Absent;
}

}  // namespace

// The outer bevel decides and the inner one only tells whether the two oppose each other. Outer
// lowered (1) with inner raised (2) gives the group box section, while outer lowered with inner
// none (0) gives the lowered panel. With no outer bevel the inner one is ignored and the border
// style chooses.
std::string PanelSectionOf(TControl* c) {
  const int64_t outer = OrdOr(c, "BevelOuter", kBvNone);
  const int64_t inner = OrdOr(c, "BevelInner", kBvNone);
  if (outer == kBvLowered) return inner == kBvRaised ? kGroupBoxSection : kLoweredPanelSection;
  if (outer == kBvRaised) return inner == kBvLowered ? kGroupBoxSection : kPanelSection;
  return OrdOr(c, "BorderStyle", kBsNone) != kBsNone ? kLoweredPanelSection : kCheckBoxSection;
}

// ---------------------------------------------------------------------------------------
// Panels

void TacPanelWnd::AfterConstruction() {
  // A section name that was passed in wins. The choice is made before the base method runs, so
  // that the base already finds a name in SkinSection_.
  if (SkinSection_.empty() && SkinData && SkinData->OwnerControl) SkinSection_ = PanelSectionOf(SkinData->OwnerControl);
  TacMainWnd::AfterConstruction();
}

// Asked again for each message and each painting step, because the Released flag and the owner's
// style can change during the adapter's life. The cast also gives null for an owner that is not a
// windowed control.
TWinControl* TacPanelWnd::Container() const {
  if (Released || !SkinData) return nullptr;
  auto* owner = dynamic_cast<TWinControl*>(SkinData->OwnerControl);
  if (!owner || !(owner->ControlStyle() & csAcceptsControls)) return nullptr;
  return owner;
}

// Skin commands are handled before the Skinned test, so that a panel which is unskinned at the
// moment can still receive a new skin. Ordinary messages are intercepted after that test.
void TacPanelWnd::WndProc(TMessage& m) {
  TWinControl* owner = Container();
  if (!owner) {
    TacMainWnd::WndProc(m);
    return;
  }
  if (m.Msg == SM_ALPHACMD) {
    if (AnswerAdapterQuestion(m)) return;
    switch (AlphaSubCommand(m)) {
      case AC_NEWSKIN:
      case AC_REFRESH:
        // The panel takes the new skin itself before the command goes on to its children.
        TacMainWnd::WndProc(m);
        RelayToChildren(owner, CtrlHandle, m);
        return;
      case AC_SKINREMOVED:
        // The section index is invalidated and the opaque style dropped before the base handles
        // the removal: without a skin picture the panel no longer claims to fill its whole client
        // area.
        SkinData->SectionIndex = -1;
        owner->SetControlStyle(owner->ControlStyle() & ~csOpaque);
        TacMainWnd::WndProc(m);
        return;
      case AC_PARENTPAINTED:
        // Ends the hold under which Paint draws nothing, then asks for a full redraw. RDW_FRAME is
        // needed for the border, which is drawn on WM_NCPAINT and not by Paint.
        SkinData->ReleaseHold();
        RedrawWindow(CtrlHandle, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME);
        return;
      case AC_PREPARECACHE:
        // Nothing is built on request here: Paint and CopyBorder call PrepareCache themselves when
        // the picture is absent or dirty.
        return;
      default:
        TacMainWnd::WndProc(m);
        return;
    }
  }
  if (!SkinData->Skinned(false)) {
    TacMainWnd::WndProc(m);
    return;
  }
  switch (m.Msg) {
    case WM_SETTEXT:
      if (IsWindowVisible(CtrlHandle)) {
        if (!PassOnUndrawn(m)) return;
        SkinData->BgDirty = true;
        // Sent directly instead of waiting for the message queue, so the WM_PAINT case runs before
        // WM_SETTEXT returns.
        SendMessageA(CtrlHandle, WM_PAINT, 0, 0);
        return;
      }
      break;
    case WM_PAINT:
      PaintThroughErase(CtrlHandle);
      m.Result = 0;
      return;
    case WM_ERASEBKGND:
      Paint(reinterpret_cast<HDC>(m.WParam));
      m.Result = 1;
      return;
    case WM_UPDATEUISTATE:
      m.Result = 1;
      return;
    case WM_NCPAINT:
      CopyBorder(nullptr);
      m.Result = 0;
      return;
    case WM_PARENTNOTIFY:
      // The event is in the low word; for these two events the high word holds the child's
      // identifier, so the whole WParam cannot be compared.
      if (LOWORD(m.WParam) == WM_CREATE || LOWORD(m.WParam) == WM_DESTROY) {
        TacMainWnd::WndProc(m);
        if (LOWORD(m.WParam) == WM_CREATE) SendChildAdded(owner);
        return;
      }
      break;
    case WM_PRINT:
      // On screen the interior and the border arrive as two messages; for printing both parts go
      // into the caller's DC one after the other.
      Paint(reinterpret_cast<HDC>(m.WParam));
      CopyBorder(reinterpret_cast<HDC>(m.WParam));
      return;
    default:
      break;
  }
  TacMainWnd::WndProc(m);
  // Released is read again because the base procedure has run since it was last tested.
  if (m.Msg == WM_WINDOWPOSCHANGING && !Released) SendMessageA(CtrlHandle, WM_NCPAINT, 0, 0);
}

// Copies the cached picture around the child controls, rebuilding it first if necessary, and then
// draws the windowless controls over it. The DC is saved and restored because it may belong to the
// caller.
void TacPanelWnd::Paint(HDC DC) {
  TWinControl* owner = Container();
  if (!owner || owner->Destroying()) return;
  if (owner->Parent() && (owner->Parent()->ControlState() & csCreating)) return;
  const TacWindowDC target(CtrlHandle, DC);
  if (!target) return;
  const HDC dc = target.Handle();
  const int saved = SaveDC(dc);
  if (target.Own()) {
    // The coordinates below are the client area's: the window DC's origin goes to it and
    // the frame is left to the border copy.
    RECT ci{};
    ci = ClientRectInWindow(CtrlHandle);
    SetViewportOrgEx(dc, ci.left, ci.top, nullptr);
    IntersectClipRect(dc, 0, 0, RectWidth(ci), RectHeight(ci));
  }
  // While the hold lasts nothing is drawn; the AC_PARENTPAINTED case releases it and invalidates
  // the window, which makes up for the skipped painting.
  SkinData->HoldWhilePreparing();
  if (!SkinData->HeldBack()) {
    // Read before PartlyCovered is overwritten below, so it reflects the previous painting. If a
    // borderless 200x50 panel is painted with the clip box 0,0,100,50, the flag becomes true and
    // it is the next painting that rebuilds the picture.
    const bool rebuild = SkinData->PartlyCovered || SkinData->BgDirty;
    if (SkinData->RepaintOnMove()) {
      RECT clip{};
      GetClipBox(dc, &clip);
      SkinData->PartlyCovered = !(clip.left == 0 && clip.top == 0 && clip.right == owner->Width() &&
                                  clip.bottom == owner->Height());
    } else {
      SkinData->PartlyCovered = false;
    }
    if (rebuild || !SkinData->CacheBmp) PrepareCache();
    RECT wr{}, cr{};
    GetWindowRect(CtrlHandle, &wr);
    GetClientRect(CtrlHandle, &cr);
    // Half the difference in width is taken as the frame on all four sides. A window 200 wide with
    // a client width of 196 gives b = 2, so the copy starts at (2,2) in the cache and is 196 wide.
    const int b = std::max(0, static_cast<int>((RectWidth(wr) - cr.right) / 2));
    CopyCacheExcludingControls(owner, SkinData, POINT{b, b},
                               RECT{0, 0, owner->Width() - 2 * b, owner->Height() - 2 * b}, dc, true, 0, 0);
    // Graphic controls have no window of their own and are not repainted by Windows, so they have
    // to follow the background, which would otherwise cover them.
    PaintGraphicControls(dc, owner, POINT{0, 0}, true);
    SendParentPainted(owner);
  }
  RestoreDC(dc, saved);
}

// BgDirty is cleared on the last line, so an early return for an empty size leaves the picture
// marked for rebuilding.
void TacPanelWnd::PrepareCache() {
  TWinControl* owner = Container();
  if (!owner) return;
  SkinData->InitCacheBmp();
  const int w = owner->Width(), h = owner->Height();
  if (w <= 0 || h <= 0) return;
  TacBgSource bg;
  SkinData->GetParentBgSource(bg);
  // The panel's position in its parent goes along, so that the parent's background can line up
  // with what surrounds the panel.
  PaintSkinDataItem(SkinData->CacheBmp.get(), SkinData, bg, 0, RECT{0, 0, w, h}, POINT{owner->Left(), owner->Top()},
                    true);
  // The caption: always centred, whatever the panel's own alignment says.
  const std::string text = owner->GetText();
  if (!text.empty()) {
    RECT r = owner->ClientRect();
    int bevels = 0;
    if (OrdOr(owner, "BevelOuter", kBvNone) != kBvNone) ++bevels;
    if (OrdOr(owner, "BevelInner", kBvNone) != kBvNone) ++bevels;
    // Negative widths count as 0, an absent BevelWidth as 1. With both bevels, BevelWidth 1 and
    // BorderWidth 3, d is 1 * 2 + 3 = 5, and a 100x40 client area leaves 90x30 for the caption.
    const int d = static_cast<int>(std::max<int64_t>(0, OrdOr(owner, "BevelWidth", 1))) * bevels +
                  static_cast<int>(std::max<int64_t>(0, OrdOr(owner, "BorderWidth", 0)));
    InflateRect(&r, -d, -d);
    TCanvas* canvas = SkinData->CacheBmp->Canvas();
    canvas->Font()->Assign(owner->Font());
    canvas->Brush()->SetStyle(bsClear);
    // The rectangle is reduced to the height of one text line and centred by hand. With top 5,
    // bottom 35 and a text height of 13, the top becomes (40 - 13) / 2 = 13 and the bottom 26.
    const int th = canvas->TextHeight("W");
    r.top = (r.top + r.bottom - th) / 2;
    r.bottom = r.top + th;
    WriteSkinDataText(canvas, text.c_str(), owner->Enabled(), r, DT_CENTER | DT_VCENTER, SkinData, false);
  }
  SkinData->BgDirty = false;
}

void TacPanelWnd::CopyBorder(HDC DC) {
  RECT wr{}, cr{};
  GetWindowRect(CtrlHandle, &wr);
  GetClientRect(CtrlHandle, &cr);
  WindowSize = SIZE{RectWidth(wr), RectHeight(wr)};
  SendAlphaCmd(CtrlHandle, AC_PREPARECACHE, 0);
  // Same frame measure as in Paint, but without a frame there is nothing to copy and the method
  // ends before building a picture.
  const int b = (WindowSize.cx - cr.right) / 2;
  if (b <= 0) return;
  if (!SkinData->CacheBmp || SkinData->BgDirty) PrepareCache();
  if (!CacheDC(SkinData)) return;
  const TacWindowDC dc(CtrlHandle, DC);
  if (dc) CopyCacheBorder(dc.Handle(), SkinData, WindowSize.cx, WindowSize.cy, b);
}

// ---------------------------------------------------------------------------------------
// Panels in system dialogs

void TacDlgPanelWnd::AfterConstruction() {
  PanelControl = FindControlByHandle(CtrlHandle, Application);
  // The class name must match exactly: a descendant registered under another name gets the group
  // box section, and so does a window for which no control was found.
  const bool plainPanel = PanelControl && PanelControl->ClassName() == "TPanel";
  SkinSection_ = plainPanel ? kCheckBoxSection : kGroupBoxSection;
  TacMainWnd::AfterConstruction();
  // The given section is replaced whatever it was.
  if (SkinData && !Released) SkinData->SetSkinSection(SkinSection_);
  if (plainPanel && SkinManager) SetPanelColor(SkinManager->GetGlobalColor());
}

// The paint handler calls this too, so a colour that is already set is not assigned again at each
// paint. Without a control it does nothing.
void TacDlgPanelWnd::SetPanelColor(TColor Color) {
  if (PanelControl && PanelControl->Color() != Color) PanelControl->SetColor(Color);
}

void TacDlgPanelWnd::SetSkinParams() {
  TacMainWnd::SetSkinParams();
  if (SkinManager) SetPanelColor(SkinManager->GetGlobalColor());
}

void TacDlgPanelWnd::WndProc(TMessage& m) {
  if (Released || !SkinData) {
    TacMainWnd::WndProc(m);
    return;
  }
  TsSkinManager* man = SkinData->GetSkinManager();
  switch (m.Msg) {
    case WM_SETTEXT:
      if (IsWindowVisible(CtrlHandle)) {
        SkinData->BgDirty = true;
        TacMainWnd::WndProc(m);
        return;
      }
      break;
    case WM_PAINT:
      if (man) SetPanelColor(man->GetGlobalColor());
      // The drawing is done on WM_ERASEBKGND. The update region still has to be validated here, or
      // Windows would keep sending WM_PAINT.
      ValidateUnpainted(CtrlHandle);
      m.Result = 0;
      return;
    case WM_ERASEBKGND: {
      HDC dc = reinterpret_cast<HDC>(m.WParam);
      if (!dc) break;
      const int saved = SaveDC(dc);
      PaintInterior(dc);
      RECT wr{};
      GetWindowRect(CtrlHandle, &wr);
      // Set after the skin background is painted, so it limits just the control's own drawing: a
      // 200x100 window leaves 6,6 to 194,94. RestoreDC removes the clip again.
      IntersectClipRect(dc, 6, 6, RectWidth(wr) - 6, RectHeight(wr) - 6);
      // The control paints its content inside the margin.
      LPARAM lp = 0;
      // The erase DC travels in WParam, so a control that honours a DC there draws into the
      // clipped area.
      CallPrevWndProc(WM_PAINT, m.WParam, lp);
      RestoreDC(dc, saved);
      m.Result = 1;
      return;
    }
    case WM_NCPAINT:
      PaintFrame(nullptr);
      m.Result = 1;
      return;
    case WM_UPDATEUISTATE:
      m.Result = 1;
      return;
    case WM_PARENTNOTIFY:
      if (LOWORD(m.WParam) == WM_CREATE || LOWORD(m.WParam) == WM_DESTROY) {
        TacMainWnd::WndProc(m);
        if (man) SetPanelColor(man->GetGlobalColor());
        if (LOWORD(m.WParam) == WM_CREATE && PanelControl) SendChildAdded(PanelControl);
        return;
      }
      break;
    case WM_PRINT:
      PaintInterior(reinterpret_cast<HDC>(m.WParam));
      PaintFrame(reinterpret_cast<HDC>(m.WParam));
      return;
    case WM_THEMECHANGED:
      // The system face colour lasts until the next WM_PAINT, which puts the skin's global colour
      // back if there is a skin manager.
      SetPanelColor(clBtnFace);
      break;
    default:
      // There is no return here: the children are told first, and the adapter itself takes the
      // skin in the base call after the switch, the reverse of TacPanelWnd.
      if (m.Msg == SM_ALPHACMD && AlphaSubCommand(m) == AC_NEWSKIN) RelayToChildren(PanelControl, CtrlHandle, m);
      break;
  }
  TacMainWnd::WndProc(m);
}

// Rebuilds without looking at BgDirty. The background is looked up by window handle, so the parent
// need not be a control of the class library.
void TacDlgPanelWnd::PrepareCache() {
  ReadGeometry();
  if (WindowSize.cx <= 0 || WindowSize.cy <= 0) return;
  SkinData->SizeCacheBmp(WindowSize.cx, WindowSize.cy);
  TacBgSource bg;
  GetWindowBgSource(CtrlHandle, bg);
  PaintSkinDataItem(SkinData->CacheBmp.get(), SkinData, bg, 0, RECT{0, 0, WindowSize.cx, WindowSize.cy}, WindowPos,
                    true);
  SkinData->BgDirty = false;
}

void TacDlgPanelWnd::PaintFrame(HDC DC) {
  RECT cr{};
  GetClientRect(CtrlHandle, &cr);
  const int b = (WindowSize.cx - cr.right) / 2;
  // The strips are b + 6 wide to take in the content margin, so a frameless window (b = 0) still
  // gets 6 pixels. At b = -5 one pixel remains; below that there is nothing to copy.
  if (b < -5) return;
  SkinData->BgDirty = true;
  PrepareCache();
  if (!CacheDC(SkinData)) return;
  const TacWindowDC dc(CtrlHandle, DC);
  if (dc) CopyCacheBorder(dc.Handle(), SkinData, WindowSize.cx, WindowSize.cy, b + 6);
}

void TacDlgPanelWnd::PaintInterior(HDC DC) {
  if (!SkinData->Skinned(false)) return;
  const TacWindowDC target(CtrlHandle, DC);
  if (!target) return;
  const HDC dc = target.Handle();
  const int saved = SaveDC(dc);
  SkinData->HoldWhilePreparing();
  if (!SkinData->HeldBack()) {
    PrepareCache();
    RECT cr{};
    GetClientRect(CtrlHandle, &cr);
    const int b = std::max(0, static_cast<int>((WindowSize.cx - cr.right) / 2));
    if (HDC src = CacheDC(SkinData))
      BitBlt(dc, b, b, WindowSize.cx - 2 * b, WindowSize.cy - 2 * b, src, b, b, SRCCOPY);
  }
  RestoreDC(dc, saved);
}

// ---------------------------------------------------------------------------------------
// Transparent child dialogs

void TacTransPanelWnd::WndProc(TMessage& m) {
  if (!Released && SkinData) {
    if (m.Msg == WM_ERASEBKGND) {
      Paint(reinterpret_cast<HDC>(m.WParam));
      m.Result = 1;
      return;
    }
    if (m.Msg == WM_NCPAINT) {
      // Nothing is drawn for the frame, and the message does not reach the window's own procedure.
      m.Result = 0;
      return;
    }
  }
  TacMainWnd::WndProc(m);
}

void TacTransPanelWnd::Paint(HDC DC) {
  // PaintBackground relies on the size and position read here.
  ReadGeometry();
  // Between BeginPaint and EndPaint: the window is validated, its own paint (which would
  // draw the dialog's background over the skinned one) does not follow.
  PAINTSTRUCT ps{};
  const HDC painting = BeginPaint(CtrlHandle, &ps);
  PaintBackground(DC);
  if (painting) EndPaint(CtrlHandle, &ps);
}

void TacTransPanelWnd::PaintBackground(HDC DC) {
  if (WindowSize.cx <= 0 || WindowSize.cy <= 0) return;
  // Set before the command so that the flag works as an answer: if it is still set afterwards, no
  // fresh picture was made. The test below also refuses a picture of the wrong size or one without
  // a valid section.
  SkinData->BgDirty = true;
  SendAlphaCmd(CtrlHandle, AC_PREPARECACHE, 0);
  TsSkinManager* man = SkinData->GetSkinManager();
  if (!SkinData->CacheBmp || SkinData->CacheBmp->Width() != WindowSize.cx ||
      SkinData->CacheBmp->Height() != WindowSize.cy || SkinData->BgDirty ||
      !(man && man->Tables().IsValidSkinIndex(SkinData->SectionIndex))) {
    // No section of its own to paint: the cache is the parent's background itself.
    SkinData->SizeCacheBmp(WindowSize.cx, WindowSize.cy);
    TacBgSource bg;
    GetWindowBgSource(CtrlHandle, bg);
    const PixelView cache = PixelViewOf(SkinData->CacheBmp.get());
    // The window's position is added to the source's offset: with bg.X = 10 and the window at x =
    // 30, reading starts at column 40. Without pixels a solid colour is used, and the hole marker
    // is replaced by the system face colour.
    if (bg.HasPixels())
      CopyPixels(cache, 0, 0, bg.Bmp, bg.X + WindowPos.x, bg.Y + WindowPos.y, WindowSize.cx, WindowSize.cy);
    else
      PaintSolidRect(SkinData->CacheBmp->Canvas()->Handle(), RECT{0, 0, WindowSize.cx, WindowSize.cy},
                     bg.FillColor == kHoleColor ? ResolveColor(clBtnFace) : bg.FillColor);
    SkinData->BgDirty = false;
  }
  // The background window coordinates and the erase DC coincide: a child dialog has no
  // frame.
  const TacWindowDC dc(CtrlHandle, DC);
  if (!dc) return;
  CopyCacheExcludingWindows(CtrlHandle, SkinData, POINT{0, 0}, RECT{0, 0, WindowSize.cx, WindowSize.cy}, dc.Handle(),
                            false, 0, 0);
}

}  // namespace qv::skin
