/*
 * Paints control trees off-screen and answers small questions about owners, alignment and
 * readiness. PaintControlToBitmap hands the bitmap's DC to PaintTree, which prints a control and
 * then recurses into its visible windowed children, moving the DC's window origin to where they
 * lie. PaintGraphicControls serves windowless children in three passes over one memory copy:
 * backgrounds, paints, copy to the target. A static flag keeps it from running inside itself, and
 * its memory DC comes from a TacPaintScratch, its own or the caller's.
 */
#include "gdi/messages/control_tree.h"

#include "gui/bars/page_control.h"
#include "gui/bars/tool_bar.h"

#include <algorithm>
#include <vector>

#include "gdi/paint/pix_rect_win.h"
#include "gui/forms/actions.h"
#include "gui/forms/nonclient_metrics.h"
#include "gdi/messages/alpha_message.h"
#include "gdi/messages/bg_request.h"
#include "gdi/pictures/bitmap32_gdi.h"
#include "gdi/paint/dc_fills.h"
#include "rtl/flag_scope.h"

namespace qv::skin {

void GetCursorPosition(POINT& P) {
  if (!GetCursorPos(&P)) P = POINT{0, 0};
}

bool ControlIsReady(TControl* Control) {
  if (!Control) return false;
  if (auto* w = dynamic_cast<TWinControl*>(Control); w && !w->HandleAllocated()) return false;
  if (Control->ControlState() & (csCreating | csReadingState)) return false;
  if (Control->ComponentState() & (csLoading | csReading | csDestroying)) return false;
  return Control->Parent() != nullptr;
}

TCustomForm* GetOwnerForm(TComponent* Component) {
  // Follows owners, not parents: the form on which a control is shown is not found unless it is
  // also in the owner chain.
  for (TComponent* c = Component; c; c = c->Owner())
    if (auto* f = dynamic_cast<TCustomForm*>(c)) return f;
  return nullptr;
}

bool IsFrameControl(const TComponent* Component) {
  return dynamic_cast<const TCustomFrame*>(Component) != nullptr;
}

TCustomFrame* GetOwnerFrame(TComponent* Component) {
  for (TComponent* c = Component; c; c = c->Owner())
    if (auto* f = dynamic_cast<TCustomFrame*>(c)) return f;
  return nullptr;
}

bool LinkedActionDisabled(TControl* Control) {
  auto* a = Control ? dynamic_cast<TCustomAction*>(Control->Action()) : nullptr;
  return a && !a->Enabled();
}

UINT GetTextAlignFlags(TControl* Control, TAlignment Alignment) {
  UINT f = AlignmentTextFlag(Alignment);  // DT_LEFT is 0
  // DT_VCENTER has an effect only when DT_SINGLELINE is set too.
  f |= DT_VCENTER | DT_EXPANDTABS;
  return Control ? Control->DrawTextBiDiModeFlags(f) : f;
}

int SumAlignedSizes(TWinControl* Parent, TAlign Align, bool WithGraphic) {
  if (!Parent) return 0;
  int sum = 0;
  for (int i = 0; i < Parent->ControlCount(); ++i) {
    TControl* c = Parent->Controls(i);
    if (!c->Visible() || c->Align() != Align) continue;
    if (!WithGraphic && !dynamic_cast<TWinControl*>(c)) continue;
    // Heights add up for alTop and alBottom, widths for alLeft and alRight: two visible alTop
    // controls of 20 and 30 give 50. Any other alignment gives 0.
    if (Align == alTop || Align == alBottom)
      sum += c->Height();
    else if (Align == alLeft || Align == alRight)
      sum += c->Width();
  }
  return sum;
}

HWND GetTopLevelWindow(HWND Wnd) {
  HWND w = Wnd;
  // GetParent gives the owner of an owned popup, so the climb goes on from a dialog to the window
  // that owns it.
  for (HWND p = GetParent(w); p; p = GetParent(w)) w = p;
  return w;
}

// ---------------------------------------------------------------- painting a tree

static void PrintControl(HDC DC, TControl* c) {
  // The DC is announced before WM_PRINT and withdrawn with 0 after it, so that the control is not
  // left marked with a DC that serves this paint alone.
  SendAlphaCmdToControl(c, AC_PRINTDC, reinterpret_cast<LPARAM>(DC));
  if (auto* w = dynamic_cast<TWinControl*>(c); w && w->HandleAllocated())
    SendMessage(w->Handle(), WM_PRINT, reinterpret_cast<WPARAM>(DC), 0);
  else
    c->Perform(WM_PRINT, reinterpret_cast<WPARAM>(DC), 0);
  SendAlphaCmdToControl(c, AC_PRINTDC, 0);
}

// Expects the DC's origin at the control's own corner. The window origin is moved by the negative
// of a distance to shift drawing by that distance: from 0, a child at Left 30 gets origin -30, and
// its x = 0 lands on 30. Provider and Bmp matter for the outermost control; the recursion passes
// no Provider.
static void PaintTree(HDC DC, TControl* Control, const TacFormPaintInfo* Provider, TBitmap* Bmp) {
  auto* w = dynamic_cast<TWinControl*>(Control);
  if (!w) {
    // Windowless: direct dispatch, marked as printing for the time of the paint.
    SendAlphaCmdToControl(Control, AC_PRINTDC, reinterpret_cast<LPARAM>(DC));
    Control->Perform(WM_PRINT, reinterpret_cast<WPARAM>(DC), 0);
    SendAlphaCmdToControl(Control, AC_PRINTDC, 0);
    return;
  }
  const bool skinned = AskControl(w, AC_QUERYSKINNED);
  // A tab sheet's border lies outside its client area: the sheet paints its inside, and its
  // children lie, that much further in. The frame itself is the sheet's non-client part.
  auto* sheet = dynamic_cast<TTabSheet*>(w);
  const int sheetBorder = sheet ? sheet->BorderWidth() : 0;
  POINT sheetOrg{};
  if (sheetBorder > 0) {
    if (!skinned && w->HandleAllocated())
      SendMessage(w->Handle(), WM_PRINT, reinterpret_cast<WPARAM>(DC), PRF_NONCLIENT);
    GetWindowOrgEx(DC, &sheetOrg);
    SetWindowOrgEx(DC, sheetOrg.x - sheetBorder, sheetOrg.y - sheetBorder, nullptr);
  }
  // An unskinned window with a frame: the frame first, then its client area where it lies in
  // the window. Not every system moves the client area by itself when WM_PRINT asks for the
  // frame too (some print it at the DC's origin), so the move is made here.
  RECT inWindow{};
  if (!skinned && sheetBorder == 0 && w->HandleAllocated()) inWindow = ClientRectInWindow(w->Handle());
  // A client area that starts at (0, 0) needs no move, so such a window prints frame and client
  // with a single WM_PRINT below.
  const bool framed = inWindow.left != 0 || inWindow.top != 0;
  if (skinned) {
    PrintControl(DC, w);
  } else if (framed) {
    SendMessage(w->Handle(), WM_PRINT, reinterpret_cast<WPARAM>(DC), PRF_NONCLIENT);
  } else if (w->HandleAllocated()) {
    // The children follow below, each at its own place: not PRF_CHILDREN here.
    SendMessage(w->Handle(), WM_PRINT, reinterpret_cast<WPARAM>(DC),
                sheetBorder > 0 ? PRF_CLIENT | PRF_ERASEBKGND : PRF_CLIENT | PRF_NONCLIENT | PRF_ERASEBKGND);
  }
  // A skinned form prints its frame and then its client area at the client offset: its
  // children lie in that client area, not at the frame's corner. So do those of a framed
  // unskinned window.
  POINT formOrg{};
  bool formShifted = false;
  if (framed) {
    GetWindowOrgEx(DC, &formOrg);
    SetWindowOrgEx(DC, formOrg.x - inWindow.left, formOrg.y - inWindow.top, nullptr);
    formShifted = true;
    // Saved after the origin was moved: RestoreDC drops the clip to the client area but keeps the
    // shift, which the children still need.
    const int saved = SaveDC(DC);
    IntersectClipRect(DC, 0, 0, RectWidth(inWindow), RectHeight(inWindow));
    SendMessage(w->Handle(), WM_PRINT, reinterpret_cast<WPARAM>(DC), PRF_CLIENT | PRF_ERASEBKGND);
    RestoreDC(DC, saved);
  } else if (skinned && dynamic_cast<TCustomForm*>(w) && w->HandleAllocated()) {
    POINT offset{};
    // The provider's offsets win over the measured ones, as the border form's picture may place
    // the client area elsewhere than the window does.
    if (Provider) {
      offset = POINT{Provider->ClientOffsetX, Provider->ClientOffsetY};
    } else {
      RECT c{};
      c = ClientRectInWindow(w->Handle());
      offset = POINT{c.left, c.top};
    }
    GetWindowOrgEx(DC, &formOrg);
    SetWindowOrgEx(DC, formOrg.x - offset.x, formOrg.y - offset.y, nullptr);
    formShifted = true;
  }
  for (int i = 0; i < w->ControlCount(); ++i) {
    auto* child = dynamic_cast<TWinControl*>(w->Controls(i));
    if (!child || !child->Visible()) continue;
    const int saved = SaveDC(DC);
    // A form without a parent has no place inside this control, so it is neither moved nor
    // clipped.
    const bool topForm = dynamic_cast<TCustomForm*>(child) && !child->Parent();
    if (!topForm) {
      POINT org{};
      GetWindowOrgEx(DC, &org);
      SetWindowOrgEx(DC, org.x - child->Left(), org.y - child->Top(), nullptr);
      // Clipped after the move, so the rectangle is in the child's own coordinates. The clip only
      // ever shrinks, which is why SaveDC and RestoreDC enclose each child.
      IntersectClipRect(DC, 0, 0, child->Width(), child->Height());
    }
    PaintTree(DC, child, nullptr, Bmp);
    RestoreDC(DC, saved);
  }
  // Undone in the reverse order of the moves: the client shift first, then the sheet's border.
  if (formShifted) SetWindowOrgEx(DC, formOrg.x, formOrg.y, nullptr);
  if (sheetBorder > 0) SetWindowOrgEx(DC, sheetOrg.x, sheetOrg.y, nullptr);
  // An MDI parent's children lie over its client window: painted after the parent (which
  // paints the client's background), each where its window lies.
  if (auto* form = dynamic_cast<TCustomForm*>(w); form && form->FormStyle() == fsMDIForm && form->HandleAllocated()) {
    RECT fw{};
    GetWindowRect(form->Handle(), &fw);
    POINT client{0, 0};
    ClientToScreen(form->Handle(), &client);
    // Where the client area starts in the picture: a window at (100, 100) whose client area begins
    // at screen (108, 130) gives (8, 30).
    const POINT base = Provider ? POINT{Provider->ClientOffsetX, Provider->ClientOffsetY}
                                : POINT{client.x - fw.left, client.y - fw.top};
    // The children in the system's z-order, bottom first, so the front one ends on top.
    std::vector<TCustomForm*> children;
    for (int i = 0; i < form->MDIChildCount(); ++i) children.push_back(form->MDIChildren(i));
    std::vector<HWND> order;
    RECT area{};  // the client window's inside: no child is seen beyond it
    if (HWND mdiClient = form->ClientHandle()) {
      // GetWindow walks from the front window to the back one; inserting at the start turns that
      // round.
      for (HWND c = GetWindow(mdiClient, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) order.insert(order.begin(), c);
      GetClientRect(mdiClient, &area);
      MapWindowPoints(mdiClient, nullptr, reinterpret_cast<POINT*>(&area), 2);
      // From screen to picture coordinates, the same shift that the children get below.
      OffsetRect(&area, base.x - client.x, base.y - client.y);
    }
    for (HWND c : order)
      for (TCustomForm* child : children) {
        // Windows in the MDI client that belong to none of the form's MDI children find no match
        // here and are left out, as are hidden ones.
        if (!child->HandleAllocated() || child->Handle() != c || !IsWindowVisible(c)) continue;
        RECT cw{};
        GetWindowRect(c, &cw);
        const int saved = SaveDC(DC);
        IntersectClipRect(DC, area.left, area.top, area.right, area.bottom);
        POINT org{};
        GetWindowOrgEx(DC, &org);
        // With the client at screen x 108 and base.x 8, a child window at screen x 150 is painted
        // at 50.
        const int x = cw.left - client.x + base.x, y = cw.top - client.y + base.y;
        SetWindowOrgEx(DC, org.x - x, org.y - y, nullptr);
        IntersectClipRect(DC, 0, 0, RectWidth(cw), RectHeight(cw));
        PaintTree(DC, child, nullptr, Bmp);
        RestoreDC(DC, saved);
      }
  }
  // GDI drawing generally leaves the alpha byte at 0, which a layered window would show as
  // see-through. The client area is therefore made opaque, held within the bitmap; pixels outside
  // it keep their alpha for the border.
  if (Provider && Provider->HasBorderForm && Bmp) {
    PixelView v = PixelViewOf(Bmp);
    RECT cr{};
    if (w->HandleAllocated()) GetClientRect(w->Handle(), &cr);
    OffsetRect(&cr, Provider->ClientOffsetX, Provider->ClientOffsetY);
    cr.bottom = std::min<LONG>(cr.bottom, v.Height);
    for (LONG y = std::max<LONG>(cr.top, 0); y < cr.bottom; ++y)
      for (LONG x = std::max<LONG>(cr.left, 0); x < std::min<LONG>(cr.right, v.Width); ++x)
        v.Set(x, y, v.At(x, y) | 0xFF000000u);
  }
}

void PaintControlToBitmap(TBitmap* Bmp, TControl* Control, int X, int Y, const TacFormPaintInfo* Provider) {
  if (!Bmp || !Control) return;
  // With a Provider a hidden form is still painted in full.
  if (!Control->Visible() && Control->Parent() && !Provider) {
    TacBgRequest req{};
    QueryParentBackground(req, Control->Parent(), false);
    const RECT dst{X, Y, X + Control->Width(), Y + Control->Height()};
    if (req.Kind == bgkBitmap && RequestBitmap(req))
      BitBlt(Bmp->Canvas()->Handle(), X, Y, Control->Width(), Control->Height(), RequestBitmap(req)->Canvas()->Handle(),
             req.OffsetX + Control->Left(), req.OffsetY + Control->Top(), SRCCOPY);
    else
      PaintSolidRect(Bmp->Canvas()->Handle(), dst, static_cast<uint32_t>(req.Color));
    return;
  }
  HDC dc = Bmp->Canvas()->Handle();
  const int saved = SaveDC(dc);
  // With a border form the picture may reach beyond the control's own size, so it is not clipped.
  if (!(Provider && Provider->HasBorderForm)) IntersectClipRect(dc, 0, 0, Control->Width(), Control->Height());
  PaintTree(dc, Control, Provider, Bmp);
  RestoreDC(dc, saved);
}

// ---------------------------------------------------------------- windowless children

static bool g_paintingGraphics = false;

bool PaintingGraphicControls() { return g_paintingGraphics; }

bool IsGraphicChildToPaint(TControl* c, HDC DC) {
  if (!(c->Visible() || c->Designing())) return false;
  if (!dynamic_cast<TGraphicControl*>(c)) return false;
  if (c->Width() < 1 || c->Height() < 1) return false;
  if (c->ControlStyle() & csNoDesignVisible) return false;
  if (c->Destroying()) return false;
  // The tool bar draws its own buttons; separators and dividers are painted here.
  if (auto* tb = dynamic_cast<TToolButton*>(c); tb && tb->Style() < tbsSeparator) return false;
  RECT b = c->BoundsRect();
  return RectVisible(DC, &b) != 0;
}

HDC TacPaintScratch::Acquire(int Width, int Height) {
  // CreateCompatibleBitmap answers a zero size with a 1 x 1 monochrome bitmap, so sizes are raised
  // to 1 first.
  Width = std::max(Width, 1);
  Height = std::max(Height, 1);
  // A reused bitmap still holds the last paint; the caller must paint over what it is going to
  // read.
  if (dc_ && Width == width_ && Height == height_) return dc_;
  Reset();
  HDC screen = GetDC(nullptr);
  HDC mem = CreateCompatibleDC(screen);
  // Made for the screen DC: a new memory DC holds a monochrome bitmap, and a bitmap compatible
  // with it would be monochrome too.
  HBITMAP bmp = mem ? CreateCompatibleBitmap(screen, Width, Height) : nullptr;
  ReleaseDC(nullptr, screen);
  if (!bmp) {
    if (mem) DeleteDC(mem);
    return nullptr;
  }
  dc_ = mem;
  bmp_ = bmp;
  oldBmp_ = SelectObject(mem, bmp);
  width_ = Width;
  height_ = Height;
  return dc_;
}

void TacPaintScratch::Reset() {
  if (dc_) {
    // The old bitmap goes back first, because a bitmap still selected into a DC cannot be deleted.
    SelectObject(dc_, oldBmp_);
    DeleteDC(dc_);
  }
  if (bmp_) DeleteObject(bmp_);
  dc_ = nullptr;
  bmp_ = nullptr;
  oldBmp_ = nullptr;
  width_ = height_ = 0;
}

void PaintGraphicControls(HDC DC, TWinControl* Parent, POINT Offset, bool OnlyWhenVisible, TacPaintScratch* Scratch) {
  // A call made while another runs returns without painting, whatever its parent. The flag is one
  // for the process and has no lock, so painting belongs on one thread.
  if (g_paintingGraphics || !Parent) return;
  g_paintingGraphics = true;
  struct Guard {
    ~Guard() { g_paintingGraphics = false; }
  } guard;
  if (!(Parent->Visible() || !OnlyWhenVisible) || Parent->ControlCount() == 0) return;
  RECT clip{};
  // Nothing can be seen through an empty clip, so the parent's window is told and no copy is made.
  if (GetClipBox(DC, &clip) == NULLREGION || clip.right <= clip.left || clip.bottom <= clip.top) {
    if (Parent->HandleAllocated()) SendAlphaCmd(Parent->Handle(), AC_SETPARTLYCOVERED, 0);
    return;
  }
  TacBgRequest req{};
  QueryParentBackground(req, Parent, false);

  std::vector<TControl*> todo;
  // Chosen before anything is painted. The list holds plain pointers, so the children must outlive
  // all three passes.
  for (int i = 0; i < Parent->ControlCount(); ++i)
    if (IsGraphicChildToPaint(Parent->Controls(i), DC)) todo.push_back(Parent->Controls(i));
  if (todo.empty()) return;

  // A copy made here goes however this ends (a child's paint may raise); a lent one is
  // kept, with the state the children's paints left in its DC undone.
  TacPaintScratch local;
  TacPaintScratch* scratch = Scratch ? Scratch : &local;
  HDC mem = scratch->Acquire(Parent->Width(), Parent->Height());
  if (!mem) return;
  const int memSaved = SaveDC(mem);
  // Declared after the local scratch and so run before its destructor: the DC is restored while it
  // still exists.
  ScopeExit restoreMem([mem, memSaved] { RestoreDC(mem, memSaved); });
  auto* form = dynamic_cast<TCustomForm*>(Parent);
  // All backgrounds come before the first paint; otherwise the background of a later child would
  // wipe out an earlier one that it overlaps.
  for (TControl* c : todo) {
    const RECT b = c->BoundsRect();
    if (c->ControlStyle() & csOpaque)
      PaintSolidRect(mem, b, GetControlColor(c));
    else if (req.Kind == bgkBitmap && RequestBitmap(req))
      BitBlt(mem, b.left, b.top, c->Width(), c->Height(), RequestBitmap(req)->Canvas()->Handle(), c->Left() + req.OffsetX,
             c->Top() + req.OffsetY, SRCCOPY);
    else
      PaintSolidRect(mem, b, static_cast<uint32_t>(req.Color));
  }
  for (TControl* c : todo) {
    if (form && form->FormStyle() == fsMDIForm && c->Align() != alNone)
      c->Perform(SM_ALPHACMD, AlphaWParam(AC_REPAINTNOW), 0);
    const int saved = SaveDC(mem);
    ScopeExit restore([mem, saved] { RestoreDC(mem, saved); });
    // The child draws from its own (0, 0), and the copy uses the parent's coordinates: a child at
    // (40, 10) has its corner at pixel (40, 10). Restoring after each child also drops its clip,
    // without which the next one would be cut to the overlap of both.
    SetViewportOrgEx(mem, c->Left(), c->Top(), nullptr);
    IntersectClipRect(mem, 0, 0, c->Width(), c->Height());
    // The copy mark goes also when the child's paint raises.
    const uint32_t state = c->ControlState();
    // Puts back the whole state word, so other state bits changed during the paint are undone as
    // well.
    ScopeExit unmark([c, state] { c->SetControlState(state); });
    if (Parent->ControlState() & csPaintCopy) c->SetControlState(state | csPaintCopy);
    c->Perform(WM_PAINT, reinterpret_cast<WPARAM>(mem), 0);
  }
  for (TControl* c : todo) {
    // The child's top left pixel speaks for the child: when it has the hole colour, nothing of the
    // child is copied and DC keeps what it shows there.
    if (IsHoleColor(GetPixel(mem, c->Left(), c->Top()))) continue;
    // Offset applies to the target alone: with Offset.x 5 a child at Left 40 is read at 40 and
    // written at 45.
    BitBlt(DC, c->Left() + Offset.x, c->Top() + Offset.y, c->Width(), c->Height(), mem, c->Left(), c->Top(), SRCCOPY);
  }
}

}  // namespace qv::skin
