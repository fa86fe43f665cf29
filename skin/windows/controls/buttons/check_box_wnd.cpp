/*
 * Draws check boxes and radio buttons into a cache bitmap and copies it to the window. Check, push
 * and focus states are not stored but asked of the window during each paint, so WndProc lets a
 * message take effect first and then sends WM_PAINT to its own window. The style is the exception:
 * it is kept in style_, which must be read before GlyphImage, GlyphRect and TextRect use it.
 */
#include "windows/controls/buttons/check_box_wnd.h"

#include <algorithm>

#include "core/skin_image_paint.h"
#include "gdi/messages/alpha_message.h"
#include "gdi/messages/bg_request.h"
#include "gdi/pictures/bitmap32_gdi.h"
#include "gdi/control_paint/check_glyph.h"
#include "gdi/control_paint/glyph_paint.h"
#include "gdi/paint/pix_rect_win.h"
#include "gdi/manager/skin_manager.h"
#include "gdi/paint/skin_paint_win.h"
#include "gdi/control_paint/skinned_text.h"
#include "gui/forms/forms.h"
#include "windows/controls/buttons/button_wnd.h"
#include "core/skin_section_names.h"

namespace qv::skin {

TacCheckBoxWnd::TacCheckBoxWnd(HWND Handle, TsCommonData* Data, TsSkinManager* Manager,
                               const std::string& SkinSection, bool Repaint)
    : TacMainWnd(Handle, Data, Manager, SkinSection, Repaint) {}

void TacCheckBoxWnd::AfterConstruction() {
  TacMainWnd::AfterConstruction();
  if (SkinSection_.empty() && SkinData) SkinData->SetSkinSection(kCheckBoxSection);
}

// BM_GETSTATE mixes check, push and focus bits, so each is tested by mask: a checked box with the
// focus answers 9 and gives 1.
int TacCheckBoxWnd::CheckState() {
  const LRESULT st = SendMessageA(CtrlHandle, BM_GETSTATE, 0, 0);
  if (st & BST_INDETERMINATE) return 2;
  return (st & BST_CHECKED) ? 1 : 0;
}

const TsMaskData* TacCheckBoxWnd::GlyphImage() {
  TsSkinManager* man = SkinData->GetSkinManager();
  // Null also stands for a skin that is not ready; GlyphRect then returns an empty rectangle and
  // PrepareCache draws no glyph.
  if (!man || !man->SkinReady()) return nullptr;
  auto& t = man->Tables();
  return t.MaskOrNull(t.Cached.CheckGlyph(IsRadioButtonType(style_), CheckState()));
}

// The glyph stands at the left edge, or at the right one with BS_LEFTTEXT, centred in height: a 13
// x 13 glyph in a 100 x 17 window takes (0, 2, 13, 15) or (87, 2, 100, 15).
RECT TacCheckBoxWnd::GlyphRect() {
  const TsMaskData* m = GlyphImage();
  if (!m) return RECT{};
  const SIZE f = CheckGlyphFrameSize(*m);
  const int W = WindowSize.cx, H = WindowSize.cy;
  const int x = (style_ & BS_LEFTTEXT) ? W - f.cx : 0;
  const int y = (H - f.cy) / 2;
  return RECT{x, y, x + f.cx, y + f.cy};
}

// Places the caption beside the glyph. With a 100 x 17 window, a 13 pixel box and a 40 x 13
// single-line text, a is 85, the text starts at 100 - 85 + 2 = 17, and the result after the shift
// up is (17, 1, 57, 14). With BS_LEFTTEXT it is (2, 2, 42, 15).
RECT TacCheckBoxWnd::TextRect() {
  if (Caption.empty()) return RECT{};
  // The box the caption is laid out beside: the checked glyph, or 16 x 16 without one.
  int boxWidth = 16;
  // Measured with the checked image whatever the current state, so the caption does not move when
  // the images differ in width.
  if (TsSkinManager* man = SkinData->GetSkinManager(); man && man->SkinReady()) {
    const TacSkinTables& t = man->Tables();
    if (const TsMaskData* m = t.MaskOrNull(t.Cached.CheckGlyph(IsRadioButtonType(style_), 1)))
      boxWidth = CheckGlyphFrameSize(*m).cx;
  }
  const int W = WindowSize.cx, H = WindowSize.cy;
  const int a = W - boxWidth - 2;
  const bool multi = (style_ & BS_MULTILINE) != 0;
  if (!SkinData->CacheBmp) SkinData->InitCacheBmp();
  TCanvas* canvas = SkinData->CacheBmp->Canvas();
  if (SkinData->OwnerControl) {
    canvas->Font()->Assign(SkinData->OwnerControl->Font());
  } else if (HFONT f = reinterpret_cast<HFONT>(SendMessageA(CtrlHandle, WM_GETFONT, 0, 0))) {
    canvas->Font()->SetHandle(f, false);
  }
  RECT m{0, 0, a, 0};
  HDC dc = canvas->Handle();
  HGDIOBJ old = SelectObject(dc, canvas->Font()->Handle());
  DrawTextA(dc, Caption.c_str(), static_cast<int>(Caption.size()), &m,
            DT_CALCRECT | (multi ? DT_WORDBREAK : DT_SINGLELINE));
  SelectObject(dc, old);
  const int tw = std::max<int>(RectWidth(m), 0), th = std::max<int>(RectHeight(m), 0);
  // A text taller than the window starts at its top edge instead of above it.
  const int top = std::max((H - th) / 2, 0), bottom = H - top;
  RECT r{};
  if (style_ & BS_LEFTTEXT) {
    r = RECT{2, top, tw + 2, bottom};
  } else {
    r = RECT{W - a + 2, top, W - a + 2 + tw, bottom};
    OffsetRect(&r, multi ? -1 : 0, -1);
  }
  return r;
}

void TacCheckBoxWnd::PrepareCache() {
  ReadGeometry();
  // Read again here because the layout methods below depend on it.
  style_ = GetWindowLongA(CtrlHandle, GWL_STYLE);
  SkinData->SizeCacheBmp(WindowSize.cx, WindowSize.cy);
  TBitmap* cache = SkinData->CacheBmp.get();
  const int W = cache->Width(), H = cache->Height();
  // A window without area leaves BgDirty as it was.
  if (W == 0 || H == 0) return;
  TacBgSource bg;
  GetWindowBgSource(CtrlHandle, bg);
  const bool active = SkinData->ControlIsActive();
  PaintSkinDataItem(cache, SkinData, bg, active ? 1 : 0, RECT{0, 0, W, H}, WindowPos, true);

  const LRESULT st = SendMessageA(CtrlHandle, BM_GETSTATE, 0, 0);
  const bool enabled = IsWindowEnabled(CtrlHandle) != FALSE;
  if (!Caption.empty()) {
    RECT r = TextRect();
    TCanvas* canvas = cache->Canvas();
    canvas->Brush()->SetStyle(bsClear);
    const UINT flags = (style_ & BS_MULTILINE) ? (DT_CENTER | DT_WORDBREAK) : DT_SINGLELINE;
    WriteSkinDataText(canvas, Caption.c_str(), enabled, r, flags, SkinData, active);
    // The frame follows the measured text, one pixel wider on each side, so an empty caption gets
    // none.
    if (st & BST_FOCUS) {
      InflateRect(&r, 1, 0);
      DrawDottedFrame(canvas, r, clBtnFace, 0);
    }
  }

  // The pushed look wins over focus and hover. The cache itself serves as the glyph's background,
  // so the skin must already be painted into it.
  if (const TsMaskData* image = GlyphImage()) {
    const RECT g = GlyphRect();
    int state = 0;
    if (st & BST_PUSHED)
      state = 2;
    else if ((st & BST_FOCUS) || (DefaultManager && DefaultManager->HotWindow() == CtrlHandle))
      state = 1;
    TsSkinManager* man = SkinData->GetSkinManager();
    PaintSkinImageAt(PixelViewOf(cache), PixPoint{g.left, g.top}, state, 1, man->Tables(), *image,
                     MakeBgSource(cache, 0, 0));
  }
  // Last, so that caption and glyph fade with the rest.
  if (!enabled) BlendCacheToBackground(cache, bg, WindowPos);
  SkinData->BgDirty = false;
}

void TacCheckBoxWnd::Paint(TMessage& m) {
  ReadGeometry();
  PAINTSTRUCT ps{};
  const HDC painting = BeginPaint(CtrlHandle, &ps);
  SkinData->HoldWhilePreparing();
  if (!SkinData->HeldBack()) {
    style_ = GetWindowLongA(CtrlHandle, GWL_STYLE);
    // The parent is told before anything is drawn. Its handling can run other code, so Released is
    // tested only after it.
    if (HWND parent = GetParent(CtrlHandle)) SendAlphaCmd(parent, AC_CHILDWILLPAINT, 0);
    // A hidden window is still painted when the message brings a DC of its own.
    if (!Released && (IsWindowVisible(CtrlHandle) || m.WParam)) {
      PaintCacheTo(reinterpret_cast<HDC>(m.WParam), [this] { PrepareCache(); });
    }
  }
  if (painting) EndPaint(CtrlHandle, &ps);
  m.Result = 0;
}

void TacCheckBoxWnd::WndProc(TMessage& m) {
  if (Released) {
    TacMainWnd::WndProc(m);
    return;
  }
  switch (m.Msg) {
    case WM_ENABLE:
    case BM_SETCHECK:
    case BM_SETSTATE:
    case CM_TEXTCHANGED:
    case WM_SETTEXT:
      // The window draws itself on these: only the skinned picture may reach the screen.
      if (IsWindowVisible(CtrlHandle)) {
        if (!PassOnUndrawn(m)) return;
        // Sent, not posted: Paint runs before this message returns, when the window already has
        // its new state.
        SendMessageA(CtrlHandle, WM_PAINT, 0, 0);
        return;
      }
      break;
    case WM_PAINT:
      Paint(m);
      return;
    case WM_ERASEBKGND:
    case WM_NCPAINT:
      m.Result = 1;
      return;
    default:
      if (m.Msg == SM_ALPHACMD && (AlphaSubCommand(m) == AC_MOUSEENTER || AlphaSubCommand(m) == AC_MOUSELEAVE)) {
        // Without this a hold still standing would make Paint skip the hover change.
        SkinData->ReleaseHold();
        SendMessageA(CtrlHandle, WM_PAINT, 0, 0);
        if (Released) return;
      }
      break;
  }
  // The base goes first so that the paints below find the new focus or push state in BM_GETSTATE.
  // It may also release the adapter, hence the test after it.
  TacMainWnd::WndProc(m);
  if (Released) return;
  switch (m.Msg) {
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      SendMessageA(CtrlHandle, WM_PAINT, 0, 0);
      break;
    case WM_KEYDOWN:
      // The space key pushes the button in its own procedure, and the pushed glyph has to follow.
      if (m.WParam == VK_SPACE) SendMessageA(CtrlHandle, WM_PAINT, 0, 0);
      break;
    case WM_NCHITTEST:
      // Windows sends WM_NCHITTEST as the pointer moves over the window, so it serves here to
      // notice the mouse; a disabled box does not become hot.
      if (IsWindowEnabled(CtrlHandle) && DefaultManager && DefaultManager->HotWindow() != CtrlHandle)
        DefaultManager->SetHotWindow(CtrlHandle);
      break;
    default:
      break;
  }
}

}  // namespace qv::skin
