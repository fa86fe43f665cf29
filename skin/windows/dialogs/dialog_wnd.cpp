// The dialog frame: geometry, region, the render into the frame cache, one caption button,
// the hit test, the mouse on the frame, the window procedure and the skinned system menu.
//
// Everything is measured through the form frame's routines (frame_geometry, window_region,
// frame_hit_test), so a dialog's frame lines up with a form's under the same skin.
#include "windows/dialogs/dialog_wnd.h"

#include <algorithm>

#include "classes/publish.h"
#include "core/bg_source.h"
#include "core/section_paint.h"
#include "core/shadow_corners.h"
#include "core/skin_image_paint.h"
#include "core/skin_loader.h"
#include "forms/border/border_form.h"
#include "forms/provider/button_animation.h"
#include "forms/provider/frame_paint.h"
#include "forms/animations/layered_windows.h"
#include "forms/border/move_timer.h"
#include "gdi/alpha_message.h"
#include "gdi/bitmap32_gdi.h"
#include "gdi/engine_flags.h"
#include "gdi/skin_manager.h"
#include "gdi/skin_paint_win.h"
#include "gdi/skin_utils_win.h"
#include "gdi/skinned_text.h"
#include "gui/forms.h"
#include "gui/menus.h"
#include "rtl/os_version.h"
#include "windows/base/adopted_windows.h"

namespace qv::skin {

bool DialogRegionUpdating = false;

TacDialogPress& DialogButtonPress() {
  static TacDialogPress press;
  return press;
}

namespace {

constexpr UINT kCaptionFlags = DT_END_ELLIPSIS | DT_NOPREFIX | DT_SINGLELINE | DT_VCENTER;
constexpr WPARAM kDragMove = 0xF012;
// The class library's request to re-create a dialog's children, and the common dialogs'
// notification that ends with WParam 0 (button animations freed then).
constexpr UINT kRecreateChildren = 0x52E;
constexpr UINT kDialogNotify = 0xB00B;


// The dialog's own border image gives at most this many pixels of each top corner to the
// shadow.
constexpr int32_t kCornerLimit = 8;

// Hit codes of the added title buttons that a caption press takes as well.
constexpr int32_t kFirstAddedButtonCode = 101, kLastAddedButtonCode = 103;

bool IsButtonCode(int32_t Code) {
  return Code == HTMINBUTTON || Code == HTMAXBUTTON || Code == HTCLOSE || Code == HTHELP;
}

POINT ScreenPoint(LPARAM LParam) {
  return POINT{static_cast<short>(LOWORD(LParam)), static_cast<short>(HIWORD(LParam))};
}

// Direct children that paint themselves are left out of the background copy; group boxes
// are drawn over the background.
struct ExcludeChildren {
  HWND Parent;
  HDC DC;
};
BOOL CALLBACK ExcludeChildProc(HWND Child, LPARAM LParam) {
  auto* e = reinterpret_cast<ExcludeChildren*>(LParam);
  if (GetParent(Child) != e->Parent || !IsWindowVisible(Child)) return TRUE;
  char cls[16] = {};
  GetClassNameA(Child, cls, sizeof cls);
  if (lstrcmpiA(cls, "Button") == 0 && (GetWindowLongA(Child, GWL_STYLE) & 0xF) == BS_GROUPBOX) return TRUE;
  RECT r{};
  GetWindowRect(Child, &r);
  MapWindowPoints(nullptr, e->Parent, reinterpret_cast<POINT*>(&r), 2);
  ExcludeClipRect(e->DC, r.left, r.top, r.right, r.bottom);
  return TRUE;
}

}  // namespace

// ---------------------------------------------------------------- life

TacDialogWnd::TacDialogWnd(HWND Handle, TsCommonData* SkinData, TsSkinManager* SkinManager,
                           const std::string& SkinSection, bool Repaint)
    : TacScrollWnd(Handle, SkinData, SkinManager, SkinSection, Repaint) {}

TacDialogWnd::~TacDialogWnd() {
  FreeButtonAnimations();
  HideAllGlowWindows();
  // A running blend, its timer, the border window and a snapshot form go first: they all
  // point at the dialog.
  FreeEffects();
  if (ReservedObject) Free(ReservedObject);
  ReservedObject = nullptr;
  delete IconBmp;
  delete TitleBmp;
  delete ButtonBmp;
  IconBmp = TitleBmp = ButtonBmp = nullptr;
  if (MoveTimer) Free(MoveTimer);
  MoveTimer = nullptr;
  if (SystemMenu) Free(SystemMenu);
  SystemMenu = nullptr;
  delete CaptionFont;
  CaptionFont = nullptr;
  if (dialogBrush_) DeleteObject(dialogBrush_);
  dialogBrush_ = nullptr;
  if (DialogButtonPress().Wnd == CtrlHandle) DialogButtonPress() = TacDialogPress{};
}

void TacDialogWnd::AfterConstruction() {
  TacScrollWnd::AfterConstruction();
  ChildrenAdapted = false;
  RegionDirty = true;
  BorderKind = kDialogInitial;
  ButtonBmp = new TBitmap();
  Active = true;
  ValidateOnlyPaint = OSVersionSource()().Major > 5;
  CaptionIndex = -1;
  ButtonMin.HitCode = HTMINBUTTON;
  ButtonMax.HitCode = HTMAXBUTTON;
  ButtonClose.HitCode = HTCLOSE;
  ButtonHelp.HitCode = HTHELP;
  SystemMenu = Create<TacSystemMenu>(this);
  SystemMenu->UpdateItems();
  if (SkinData) SkinData->SetUpdating(true);
  if (CtrlHandle) DisableDwmTransitions(CtrlHandle, true);
  if (DefaultManager && DefaultManager->SkinnedPopups())
    if (IacMenuEngine* e = DefaultManager->MenuEngine()) e->SetPopupSkinned(SystemMenu, true);
}

void TacDialogWnd::Init() {
  HWND wnd = CtrlHandle;
  if (!wnd || !IsWindow(wnd)) return;
  Style = static_cast<uint32_t>(GetWindowLongA(wnd, GWL_STYLE));
  ExStyle = static_cast<uint32_t>(GetWindowLongA(wnd, GWL_EXSTYLE));
  BorderKind = kDialogSizable;
  if ((Style & WS_POPUP) && (Style & WS_CAPTION) != WS_CAPTION)
    BorderKind = kDialogPopup;
  else if (Style & WS_THICKFRAME)
    BorderKind = kDialogSizable;
  else if (Style & DS_MODALFRAME)
    BorderKind = kDialogModalFrame;

  ReadIcon();
  LoadButtonImages();
  if (TsSkinManager* m = Manager()) CaptionIndex = m->GetSkinIndex("CAPTION");

  delete CaptionFont;
  CaptionFont = nullptr;
  if (HFONT f = CreateCaptionFont()) {
    CaptionFont = new TFont();
    CaptionFont->SetHandle(f, true);
    // The caption is written in the character set of the program's own texts.
    if (TCustomForm* main = Application ? Application->MainForm() : nullptr)
      CaptionFont->SetCharset(main->Font()->Charset());
  }

  // The system draws no caption buttons of its own once the system menu style is gone; the
  // stored style keeps telling what the dialog has.
  if (Style & WS_SYSMENU) {
    SetWindowLongA(wnd, GWL_STYLE, static_cast<LONG>(Style & ~WS_SYSMENU));
    sysMenuTaken_ = true;
  }
  if (SystemMenu) SystemMenu->UpdateItems();
  if (SkinData) SkinData->BgDirty = true;
  RegionDirty = true;
}

// The small icon on fuchsia; the system's application icon when the dialog has none.
void TacDialogWnd::ReadIcon() {
  HWND wnd = CtrlHandle;
  const int32_t cx = GetSystemMetrics(SM_CXSMICON), cy = GetSystemMetrics(SM_CYSMICON);
  delete IconBmp;
  IconBmp = new TBitmap();
  IconBmp->SetPixelFormat(pf24bit);
  IconBmp->SetSize(cx, cy);
  HDC idc = IconBmp->Canvas()->Handle();
  HBRUSH fuchsia = CreateSolidBrush(RGB(255, 0, 255));
  RECT ir{0, 0, cx, cy};
  FillRect(idc, &ir, fuchsia);
  DeleteObject(fuchsia);
  IconHandle = reinterpret_cast<HICON>(SendMessageA(wnd, WM_GETICON, ICON_SMALL, 0));
  if (!IconHandle) IconHandle = reinterpret_cast<HICON>(SendMessageA(wnd, WM_GETICON, ICON_BIG, 0));
  HICON icon = IconHandle ? IconHandle : LoadIconA(nullptr, IDI_APPLICATION);
  if (icon) {
    HICON sized = static_cast<HICON>(CopyImage(icon, IMAGE_ICON, cx, cy, LR_COPYFROMRESOURCE));
    DrawIconEx(idc, 0, 0, sized ? sized : icon, cx, cy, 0, nullptr, DI_NORMAL);
    // The copy is ours; the dialog's icon stays the dialog's.
    if (sized) DestroyIcon(sized);
  }
  GdiFlush();
}

void TacDialogWnd::LoadButtonImages() {
  TsSkinManager* m = Manager();
  for (TacCaptionButtonState* b : {&ButtonClose, &ButtonMax, &ButtonMin, &ButtonHelp}) b->ImageIndex = -1;
  if (!m || m->GetSkinIndex("GLOBALINFO") < 0) return;
  const TacSkinTables& t = m->Tables();
  auto own = [m](const char* name) { return m->GetOwnMaskIndex("GLOBALINFO", name); };
  ButtonMin.HitCode = HTMINBUTTON;
  ButtonMax.HitCode = HTMAXBUTTON;
  ButtonClose.HitCode = HTCLOSE;
  ButtonHelp.HitCode = HTHELP;
  if (BorderKind != kDialogInitial && BorderKind != kDialogSizable) {
    ButtonClose.ImageIndex = own("SICONCLOSE");
    ButtonMin.ImageIndex = own("SICONMIN");
    ButtonMax.ImageIndex = own("SICONMAX");
    ButtonHelp.ImageIndex = own("SICONHELP");
    if (!t.IsValidImgIndex(ButtonHelp.ImageIndex)) ButtonHelp.ImageIndex = own("BICONHELP");
    BigButtonImages = false;
    if (t.IsValidImgIndex(ButtonClose.ImageIndex)) {
      for (TacCaptionButtonState* b : {&ButtonClose, &ButtonMax, &ButtonMin, &ButtonHelp}) b->TitleImage = false;
      return;
    }
  }
  const int32_t alone = own("BICLOSEALONE");
  ButtonClose.ImageIndex = (!HasMaxButton() && !HasMinButton() && t.IsValidImgIndex(alone)) ? alone : own("BICONCLOSE");
  ButtonMin.ImageIndex = own("BICONMIN");
  ButtonMax.ImageIndex = own("BICONMAX");
  ButtonHelp.ImageIndex = own("BICONHELP");
  BigButtonImages = true;
  ButtonClose.TitleImage = ButtonMax.TitleImage = ButtonMin.TitleImage = true;
  ButtonHelp.TitleImage = false;
}

// ---------------------------------------------------------------- geometry

IacBorderWindow* TacDialogWnd::Border() const { return BorderForm; }

bool TacDialogWnd::CanMaximize() const {
  if (!HasMaxButton() || (CtrlHandle && IsZoomed(CtrlHandle))) return false;
  return BorderKind == kDialogInitial || BorderKind == kDialogSizable || BorderKind == 5;
}
bool TacDialogWnd::CanMinimize() const { return HasMinButton() && !(CtrlHandle && IsIconic(CtrlHandle)); }
bool TacDialogWnd::CanRestore() const {
  return HasMaxButton() && CtrlHandle && (IsIconic(CtrlHandle) || IsZoomed(CtrlHandle));
}

int32_t TacDialogWnd::CaptionHeight(bool UseExtended) const {
  HWND wnd = CtrlHandle;
  if (!wnd) return 0;
  const uint32_t style = static_cast<uint32_t>(GetWindowLongA(wnd, GWL_STYLE));
  if ((style & WS_CAPTION) != WS_CAPTION && !IsIconic(wnd)) return 0;
  if (UseExtended && BorderForm) {
    const int32_t h = SkinTitleHeight(Border());
    if (h != 0) return h;
  }
  return GetSystemMetrics(SM_CYCAPTION);
}

// The client origin is read from the window itself: the frame, the caption and a skinned
// scroll bar on the left all move it, whatever the style says.
int32_t TacDialogWnd::ClientOffsetX() const {
  if (!CtrlHandle) return 0;
  RECT w{};
  GetWindowRect(CtrlHandle, &w);
  POINT c{0, 0};
  ClientToScreen(CtrlHandle, &c);
  int32_t x = c.x - w.left;
  if (BorderForm) x += FrameWidthExtra(Border()) + (Manager() ? Manager()->ShadowMargins().Left : 0);
  return x;
}

int32_t TacDialogWnd::ClientOffsetY() const {
  if (!CtrlHandle) return 0;
  RECT w{};
  GetWindowRect(CtrlHandle, &w);
  POINT c{0, 0};
  ClientToScreen(CtrlHandle, &c);
  int32_t y = c.y - w.top;
  if (BorderForm) y += (Manager() ? Manager()->ShadowMargins().Top : 0) + TitleHeightExtra(Border());
  return y;
}

void TacDialogWnd::ExtBorderOffsets(RECT& R) const {
  R = RECT{};
  if (!BorderForm || !Manager()) return;
  const TacRect s = Manager()->ShadowMargins();
  R = RECT{s.Left, s.Top, s.Right, s.Bottom};
}

void TacDialogWnd::GetIconRect(RECT& R) const {
  R = RECT{};
  TsSkinManager* m = Manager();
  if (!CtrlHandle) return;
  const int32_t cx = GetSystemMetrics(SM_CXSMICON), cy = GetSystemMetrics(SM_CYSMICON);
  RECT shadow{};
  ExtBorderOffsets(shadow);
  R.left = WindowFrameWidth(CtrlHandle, Border(), true) + (m ? m->Tables().SkinData.TitleIconLeftMargin : 0) + shadow.left;
  R.right = R.left + cx;
  R.top = shadow.top + (InnerFrameWidth(CtrlHandle, Border(), true) + CaptionHeight(true) - cy) / 2;
  if (BorderForm && m && m->Tables().SkinData.FrameBorderMode == 1) R.top += m->Tables().SkinData.FrameCenterOffset;
  R.bottom = R.top + cy;
}

TacFrameLayout TacDialogWnd::FrameLayout() const {
  TacFrameLayout l;
  HWND wnd = CtrlHandle;
  if (!wnd) return l;
  const IacBorderWindow* border = Border();
  l.Style = static_cast<uint32_t>(GetWindowLongA(wnd, GWL_STYLE));
  l.HasFrame = true;
  l.Minimized = IsIconic(wnd) != FALSE;
  l.Maximized = IsZoomed(wnd) != FALSE;
  l.WindowWidth = WindowRectWidth(wnd);
  l.WindowHeight = WindowRectHeight(wnd);
  l.ClientWidth = ClientRectWidth(wnd);
  l.ClientHeight = ClientRectHeight(wnd);
  l.HasBorderWindow = border != nullptr;
  l.FrameWidth = WindowFrameWidth(wnd, border, false);
  l.FrameWidthExt = WindowFrameWidth(wnd, border, true);
  l.InnerFrame = InnerFrameWidth(wnd, border, false);
  l.InnerFrameExt = InnerFrameWidth(wnd, border, true);
  l.SkinTitle = SkinTitleHeight(border);
  l.FrameExtra = FrameWidthExtra(border);
  l.SysCaption = GetSystemMetrics(SM_CYCAPTION);
  l.SysSmallCaption = GetSystemMetrics(SM_CYSMCAPTION);
  if (TsSkinManager* m = Manager()) {
    if (border) l.Shadow = m->ShadowMargins();
    const TsSkinData& d = m->Tables().SkinData;
    l.IconLeftMargin = d.TitleIconLeftMargin;
    l.CenterOffset = d.FrameCenterOffset;
    l.SkinTitleHeightValue = d.FrameTitleHeight;
    l.SkinMaxHeight = d.FrameMaxTitleHeight ? d.FrameMaxTitleHeight : d.FrameTitleHeight;
  }
  l.IconWidth = GetSystemMetrics(SM_CXSMICON);
  l.IconHeight = GetSystemMetrics(SM_CYSMICON);
  return l;
}

int32_t TacDialogWnd::ButtonRowTop() const {
  TsSkinManager* m = Manager();
  const int32_t h = m ? CaptionButtonHeight(m->Tables(), ButtonClose.ImageIndex) : 21;
  return (InnerFrameWidth(CtrlHandle, Border(), false) + CaptionHeight(false) - h) / 2;
}

// ---------------------------------------------------------------- region

void TacDialogWnd::SetRegion(bool Redraw) {
  HWND wnd = CtrlHandle;
  TsSkinManager* m = Manager();
  if (!wnd || !m || !SkinData) return;
  if (!IsIconic(wnd) && BorderKind == kDialogPopup) return;
  if (SendMessageA(wnd, kRegionQueryMsg, kRegionQueryCode, 0) == static_cast<LRESULT>(kRegionQueryCode)) return;
  const int32_t width = WindowRectWidth(wnd), height = WindowRectHeight(wnd);
  HRGN rgn = nullptr;
  if (BorderForm) {
    const int32_t w = WindowFrameWidth(wnd, Border(), false);
    rgn = CreateRectRgn(w, InnerFrameWidth(wnd, Border(), false) + CaptionHeight(false) + w, width - w, height - w);
  } else {
    const TacSkinTables& t = m->Tables();
    const int32_t ti = m->GetSkinIndex("FORMTITLE");
    const int32_t titleMask = t.IsValidSkinIndex(ti) ? m->GetMaskIndex(ti, "FORMTITLE", "BORDERSMASK") : -1;
    CutRects = CollectFrameCutRects(t, SkinData->BorderMaskIndex, titleMask, width, height);
    rgn = BuildFrameRegion(CutRects, 0, 0, width, height);
  }
  if (!rgn) return;
  const bool was = DialogRegionUpdating;
  DialogRegionUpdating = true;
  if (SetWindowRgn(wnd, rgn, Redraw))
    regionSet_ = true;
  else
    DeleteObject(rgn);
  DialogRegionUpdating = was;
}

void TacDialogWnd::RestoreStdParams() {
  TacScrollWnd::RestoreStdParams();
  HWND wnd = CtrlHandle;
  if (!wnd || !IsWindow(wnd)) return;
  // Without the style the system would draw neither the close button nor the system menu,
  // and the skin's shape would cut the plain frame.
  const bool visible = IsWindowVisible(wnd) != FALSE;
  if (sysMenuTaken_) {
    sysMenuTaken_ = false;
    SetWindowLongA(wnd, GWL_STYLE, GetWindowLongA(wnd, GWL_STYLE) | WS_SYSMENU);
  }
  if (regionSet_) {
    regionSet_ = false;
    const bool was = DialogRegionUpdating;
    DialogRegionUpdating = true;
    SetWindowRgn(wnd, nullptr, visible);
    DialogRegionUpdating = was;
  }
  RegionDirty = true;
  if (visible) RedrawNonClient(wnd, true);
}

// ---------------------------------------------------------------- the render

void TacDialogWnd::PaintAll() {
  TsSkinManager* m = Manager();
  HWND wnd = CtrlHandle;
  if (!m || !SkinData || !wnd || !IsWindow(wnd) || !SkinData->Skinned()) return;
  const TacSkinTables& t = m->Tables();
  const TacFrameLayout l = FrameLayout();
  const int32_t w = l.TitleWidth();
  int32_t h = l.WindowHeight;
  if (l.HasBorderWindow) {
    const TacRect sh = l.ShadowMargins();
    h += l.FrameExtra + (CaptionHeight(true) - CaptionHeight(false) - l.FrameWidth) + sh.Top + sh.Bottom;
  }
  if (w <= 0 || h <= 0) return;
  auto& cache = SkinData->CacheBmp;
  if (!cache || cache->Width() != w || cache->Height() != h || cache->PixelFormat() != pf32bit) {
    if (!cache || cache->PixelFormat() != pf32bit)
      cache = NewBitmap32(w, h);
    else
      cache->SetSize(w, h);
    SkinData->BgDirty = true;
  }
  if (!cache || cache->Width() == 0) return;
  if (!SkinData->BgDirty) return;

  TBitmap* bmp = cache.get();
  const PixelView view = PixelViewOf(bmp);
  const TacRect sh = l.ShadowMargins();
  const RECT r{sh.Left, sh.Top, w - sh.Right, h - sh.Bottom};
  TacBgSource bg;
  bg.FillColor = kHoleColor;
  PaintSkinDataItem(bmp, SkinData, bg, SectionState(t, SkinData->SectionIndex, Active), r, POINT{0, 0}, true);

  const int32_t caption = CaptionHeight(true);
  const int32_t titleBottom = l.InnerFrameExt + caption + sh.Top;
  const int32_t ti = m->GetSkinIndex("FORMTITLE");
  if (caption > 0) {
    if (t.IsValidSkinIndex(ti))
      PaintSectionItem(t, ti, "FORMTITLE", CacheAsBackground(bmp), SectionState(t, ti, Active),
                       PixRect{sh.Left, sh.Top, w - sh.Right, titleBottom}, PixPoint{sh.Left, sh.Top}, view);
    // The icon, keyed on fuchsia.
    RECT ir{};
    GetIconRect(ir);
    if (IconBmp && IconBmp->Width() > 0) {
      GdiFlush();
      CopyBitmapKeyed(bmp, IconBmp, ir.left, ir.top, static_cast<TColor>(0xFF00FF));
    }
  }
  if (l.HasBorderWindow) {
    const int32_t off = t.SkinData.FrameFormOffset;
    const TacSkinImagePtr shadow = Active ? m->ShadowActive() : m->ShadowInactive();
    // The frame's corners where the template has holes: the top ones from the title's
    // border image when the dialog has a caption and the skin one, else from the dialog's
    // own (at most 8 x 8 pixels); the bottom ones from the dialog's own.
    const TsMaskData* own = t.IsValidImgIndex(SkinData->BorderMaskIndex)
                                ? &t.Masks()[static_cast<size_t>(SkinData->BorderMaskIndex)]
                                : nullptr;
    const int32_t titleBorder = t.IsValidSkinIndex(ti) ? m->GetMaskIndex(ti, "FORMTITLE", "BORDERSMASK") : -1;
    const bool fromTitle = caption > 0 && t.IsValidImgIndex(titleBorder);
    const TsMaskData* top = fromTitle ? &t.Masks()[static_cast<size_t>(titleBorder)] : own;
    const PixRect frame{sh.Left, sh.Top, w - sh.Right, h - sh.Bottom};
    const int32_t state = SectionState(t, SkinData->SectionIndex, Active);
    PaintExtendedShadow(view, TacRect{sh.Left, sh.Top, w - sh.Right, h - sh.Bottom}, shadow.get(),
                        TacRect{sh.Left + off, sh.Top + off, sh.Right + off, sh.Bottom + off},
                        [&](const PixelView& tpl) {
                          CopyFrameCornersIntoShadow(tpl, frame, t, top, fromTitle ? 0 : kCornerLimit, own, state);
                        });
  }
  if (caption > 0) {
    // The title strip as it is without buttons, for repainting one button on its own.
    if (!TitleBmp) TitleBmp = new TBitmap();
    if (TitleBmp->PixelFormat() != pf32bit) TitleBmp->SetPixelFormat(pf32bit);
    TitleBmp->SetSize(w, titleBottom);
    CopyPixels(PixelViewOf(TitleBmp), 0, 0, view, 0, 0, w, titleBottom);
    PaintButtons();

    // The caption text between the icon and the buttons.
    int32_t buttonsLeft = w - sh.Right - l.FrameWidthExt;
    for (TacCaptionButtonState* b : {&ButtonClose, &ButtonMax, &ButtonMin, &ButtonHelp})
      if (RectWidth(b->Rect) > 0) buttonsLeft = std::min(buttonsLeft, static_cast<int32_t>(b->Rect.Left));
    RECT ir{};
    GetIconRect(ir);
    RECT tr;
    tr.left = ir.right + 4;
    tr.right = buttonsLeft - 6;
    tr.top = sh.Top + 2;
    tr.bottom = titleBottom;
    const std::string text = GetWndTextA(wnd);
    if (!text.empty() && tr.right > tr.left && tr.bottom > tr.top) {
      TCanvas* canvas = bmp->Canvas();
      HDC dc = canvas->Handle();
      if (CaptionFont) canvas->Font()->Assign(CaptionFont);
      if (t.IsValidSkinIndex(ti)) {
        const HGDIOBJ old = SelectObject(dc, canvas->Font()->Handle());
        RECT ext = tr;
        DrawTextA(dc, text.c_str(), -1, &ext, kCaptionFlags | DT_CALCRECT);
        SelectObject(dc, old);
        const int32_t th = ext.bottom - ext.top;
        ext.top = tr.top + (tr.bottom - tr.top - th) / 2;
        ext.bottom = ext.top + th;
        ext.right = std::min(ext.right, tr.right);
        if (CaptionIndex >= 0 && t.IsValidSkinIndex(CaptionIndex)) {
          RECT plate = ext;
          InflateRect(&plate, 4, 2);
          PaintSectionItem(t, CaptionIndex, "CAPTION", CacheAsBackground(bmp), SectionState(t, CaptionIndex, Active),
                           PixRect{plate.left, plate.top, plate.right, plate.bottom}, PixPoint{plate.left, plate.top},
                           view);
        }
      }
      const int32_t textSection = CaptionIndex >= 0 && t.IsValidSkinIndex(CaptionIndex) ? CaptionIndex : ti;
      if (t.IsValidSkinIndex(textSection)) {
        const TsGenState& st = SectionTextState(t.Sections()[static_cast<size_t>(textSection)], Active);
        if (st.GlowSize > 0)
          DrawGlowingText(bmp, text.c_str(), tr, kCaptionFlags, 15, st.GlowSize, st.GlowColor, captionGlow_);
      }
      if (BorderForm) {
        DrawSkinTextContour(bmp, text.c_str(), true, tr, kCaptionFlags, textSection, Active, m);
      } else {
        SetBkMode(dc, TRANSPARENT);
        WriteSectionText(canvas, text.c_str(), true, tr, kCaptionFlags, textSection, Active ? 1 : 0, m);
      }
      GdiFlush();
    }
  }
  SkinData->BgDirty = false;
}

void TacDialogWnd::PaintButtons() {
  TsSkinManager* m = Manager();
  TBitmap* cache = SkinData ? SkinData->CacheBmp.get() : nullptr;
  for (TacCaptionButtonState* b : {&ButtonClose, &ButtonMax, &ButtonMin, &ButtonHelp}) b->Rect = TacRect{};
  if (!m || !cache || !HasSysMenu()) return;
  const TacSkinTables& t = m->Tables();
  const TacFrameLayout l = FrameLayout();
  const TacRect s = l.ShadowMargins();
  const int32_t height = CaptionButtonHeight(t, ButtonClose.ImageIndex);
  const int32_t space = BigButtonImages ? t.SkinData.TitleIconSpacing : 0;
  const bool zoomed = IsZoomed(CtrlHandle) != FALSE, iconic = IsIconic(CtrlHandle) != FALSE;
  int32_t x = cache->Width() - t.SkinData.TitleIconRightMargin - s.Right - l.FrameWidthExt;
  auto normIcon = [&]() {
    const int32_t g = m->GetOwnMaskIndex("GLOBALINFO", "BICONNORM");
    return t.IsValidImgIndex(g) ? g : m->GetMaskIndex(SkinData->SectionIndex, SkinData->SkinSectionRef(), "BICONNORM");
  };
  auto place = [&](TacCaptionButtonState& b, int32_t image, bool enabled) {
    const int32_t width = CaptionButtonWidth(t, b.ImageIndex);
    int32_t top;
    if (b.TitleImage && t.SkinData.TitleIconVAlign == 1) {
      top = s.Top + (l.HasBorderWindow ? t.SkinData.TitleIconTopMargin : 0);
    } else {
      top = (l.InnerFrameExt + CaptionHeight(true) - height) / 2 + s.Top;
      if (l.HasBorderWindow) top += l.CenterOffset;
      if (b.TitleImage && height < 16) top += 2;
    }
    b.Rect = TacRect{x - width, top, x, top + height};
    x = b.Rect.Left - space;
    if (const TsMaskData* img = ValidImage(t, image)) {
      const int32_t state = ClampImageState(b.Animation ? 0 : b.State, img->ImageCount);
      const int32_t mode = !enabled || (state == 0 && !Active) ? 2 : 1;
      PaintSkinImageAt(PixelViewOf(cache), PixPoint{b.Rect.Left, b.Rect.Top}, state, mode, t, *img,
                       CacheAsBackground(cache));
    }
  };
  place(ButtonClose, ButtonClose.ImageIndex, true);
  if (HasMaxButton()) place(ButtonMax, zoomed ? normIcon() : ButtonMax.ImageIndex, CanMaximize() || CanRestore());
  if (HasMinButton()) place(ButtonMin, iconic ? normIcon() : ButtonMin.ImageIndex, CanMinimize() || iconic);
  if (HasHelpButton()) place(ButtonHelp, ButtonHelp.ImageIndex, true);
}

TacCaptionButtonState* TacDialogWnd::ButtonByCode(int32_t HitCode) {
  switch (HitCode) {
    case HTMINBUTTON: return &ButtonMin;
    case HTMAXBUTTON: return &ButtonMax;
    case HTCLOSE: return &ButtonClose;
    case HTHELP: return &ButtonHelp;
    default: return nullptr;
  }
}

void TacDialogWnd::RepaintButton(int32_t HitCode) {
  TacCaptionButtonState* b = ButtonByCode(HitCode);
  TsSkinManager* m = Manager();
  HWND wnd = CtrlHandle;
  if (!b || !m || !SkinData || !wnd) return;
  if (m->Effects() && m->Effects()->GetAllowGlowing()) {
    TacFadeOwner owner;
    owner.BorderForm = BorderForm;
    owner.SkinData = SkinData;
    owner.Manager = m;
    owner.Wnd = wnd;
    StartTitleButtonAnimation(*b, b->State, b->State == 2 ? 1 : 10, owner, b->State != 0);
    return;
  }
  TBitmap* cache = SkinData->CacheBmp.get();
  const bool glowKeeps = b->State == 1 && HitCode != HTHELP;
  if (!cache || !TitleBmp || SkinData->BgDirty) {
    // Nothing to build on yet: the whole frame is rendered with the button's new state.
    SkinData->BgDirty = true;
    if (IsWindowVisible(wnd)) SendMessageA(wnd, WM_NCPAINT, 1, 0);
    if (!glowKeeps) HideGlowWindow(b->GlowIndex);
    return;
  }
  const TacSkinTables& t = m->Tables();
  if (RectWidth(b->Rect) <= 0 ||
      b->Rect.Left <= WindowFrameWidth(wnd, Border(), true) + GetSystemMetrics(SM_CXSMICON)) {
    if (!glowKeeps) HideGlowWindow(b->GlowIndex);
    return;
  }
  const int32_t bw = std::min<int32_t>(RectWidth(b->Rect), TitleBmp->Width() - b->Rect.Left);
  const int32_t bh = std::min<int32_t>(RectHeight(b->Rect), TitleBmp->Height() - b->Rect.Top);
  if (bw > 0 && bh > 0)
    CopyPixels(PixelViewOf(cache), b->Rect.Left, b->Rect.Top, PixelViewOf(TitleBmp), b->Rect.Left, b->Rect.Top, bw, bh);
  int32_t image = b->ImageIndex;
  bool enabled = true;
  const bool iconic = IsIconic(wnd) != FALSE;
  auto fromGlobal = [&](const char* name) {
    const int32_t g = m->GetOwnMaskIndex("GLOBALINFO", name);
    return t.IsValidImgIndex(g) ? g : m->GetMaskIndex(SkinData->SectionIndex, SkinData->SkinSectionRef(), name);
  };
  if (b == &ButtonMax) {
    if (IsZoomed(wnd)) {
      image = m->GetOwnMaskIndex("GLOBALINFO", "BICONNORM");
    } else if (iconic) {
      image = fromGlobal("BICONMAX");
      enabled = CanMaximize();
    }
  } else if (b == &ButtonMin && iconic) {
    image = fromGlobal("BICONNORM");
  }
  if (const TsMaskData* img = ValidImage(t, image)) {
    const int32_t state = ClampImageState(b->State, img->ImageCount);
    const int32_t mode = !enabled || (state == 0 && !Active) ? 2 : 1;
    PaintSkinImageAt(PixelViewOf(cache), PixPoint{b->Rect.Left, b->Rect.Top}, state, mode, t, *img,
                     CacheAsBackground(cache));
  }
  if (BorderForm) {
    UpdateBorderForm(true);
  } else if (IsWindowVisible(wnd)) {
    if (HDC dc = GetWindowDC(wnd)) {
      BitBlt(dc, b->Rect.Left, b->Rect.Top, RectWidth(b->Rect), RectHeight(b->Rect), cache->Canvas()->Handle(),
             b->Rect.Left, b->Rect.Top, SRCCOPY);
      ReleaseDC(wnd, dc);
    }
  }
  if (!glowKeeps) HideGlowWindow(b->GlowIndex);
}

void TacDialogWnd::SetHotButton(int32_t HitCode, bool Repaint) {
  if (!IsButtonCode(HitCode)) HitCode = 0;
  if (HitCode == HotButton) return;
  const int32_t old = HotButton;
  HotButton = HitCode;
  if (TacCaptionButtonState* b = ButtonByCode(old)) {
    b->State = 0;
    if (Repaint) RepaintButton(old);
  }
  if (TacCaptionButtonState* b = ButtonByCode(HitCode)) {
    const TacDialogPress& p = DialogButtonPress();
    b->State = (p.Wnd == CtrlHandle && p.HitCode == HitCode) ? 2 : 1;
    if (Repaint) RepaintButton(HitCode);
    // The button goes back to normal when the mouse leaves the frame.
    TRACKMOUSEEVENT tme{};
    tme.cbSize = sizeof tme;
    tme.dwFlags = TME_LEAVE | TME_NONCLIENT;
    tme.hwndTrack = CtrlHandle;
    TrackMouseEvent(&tme);
  }
}

void TacDialogWnd::FreeButtonAnimations() {
  for (TacCaptionButtonState* b : {&ButtonClose, &ButtonMax, &ButtonMin, &ButtonHelp}) b->Animation.reset();
}

void TacDialogWnd::PaintFrame() {
  HWND wnd = CtrlHandle;
  if (!wnd || !SkinData) return;
  if (Provider) Provider->AdaptChildren(wnd);
  if (RegionDirty && (BorderKind != kDialogPopup || IsSizable(wnd) || IsIconic(wnd))) {
    RegionDirty = false;
    SetRegion(false);
  }
  PaintAll();
  TBitmap* cache = SkinData->CacheBmp.get();
  if (!BorderForm && cache && cache->Width() > 0) {
    if (HDC dc = GetWindowDC(wnd)) {
      RECT w{}, c{};
      GetWindowRect(wnd, &w);
      GetClientRect(wnd, &c);
      MapWindowPoints(wnd, nullptr, reinterpret_cast<POINT*>(&c), 2);
      OffsetRect(&c, -w.left, -w.top);
      const int32_t width = w.right - w.left, height = w.bottom - w.top;
      HDC src = cache->Canvas()->Handle();
      BitBlt(dc, 0, 0, width, c.top, src, 0, 0, SRCCOPY);
      BitBlt(dc, 0, c.top, c.left, c.bottom - c.top, src, 0, c.top, SRCCOPY);
      BitBlt(dc, c.right, c.top, width - c.right, c.bottom - c.top, src, c.right, c.top, SRCCOPY);
      BitBlt(dc, 0, c.bottom, width, height - c.bottom, src, 0, c.bottom, SRCCOPY);
      ReleaseDC(wnd, dc);
    }
    if (HorzBar && VertBar && (HorzBar->Shown || VertBar->Shown)) PaintBars();
  }
  SkinData->SetUpdating(false);
}

// ---------------------------------------------------------------- hit test and mouse

int32_t TacDialogWnd::HitTest(TMessage& Message) {
  HWND wnd = CtrlHandle;
  GetWindowRect(wnd, &WindowRectNow);
  const POINT s = ScreenPoint(Message.LParam);
  if (IsZoomed(wnd)) {
    RECT inner = WindowRectNow;
    InflateRect(&inner, -2, -2);
    if (!PtInRect(&inner, s)) return -1;
  }
  const POINT p{s.x - WindowRectNow.left, s.y - WindowRectNow.top};
  TsSkinManager* m = Manager();
  const int32_t caption = CaptionHeight(false);
  if (m && caption > 0 && !BorderForm) {
    const int32_t h = CaptionButtonHeight(m->Tables(), ButtonClose.ImageIndex);
    const int32_t top = ButtonRowTop();
    const int32_t frame = WindowFrameWidth(wnd, Border(), false);
    if (p.y >= top && p.y < top + h && p.x >= frame && p.x < frame + GetSystemMetrics(SM_CXSMICON)) return HTSYSMENU;
    int32_t code = 0;
    for (TacCaptionButtonState* b : {&ButtonClose, &ButtonMax, &ButtonMin, &ButtonHelp})
      if (RectWidth(b->Rect) > 0 && RectHolds(b->Rect, p)) {
        code = b->HitCode;
        break;
      }
    if (code != 0) {
      int32_t result = HTCAPTION;
      switch (code) {
        case HTCLOSE: result = HasSysMenu() ? HTCLOSE : HTCAPTION; break;
        case HTMAXBUTTON: result = CanMaximize() || CanRestore() ? HTMAXBUTTON : HTCAPTION; break;
        // A minimised dialog shows restore in the minimise place.
        case HTMINBUTTON: result = CanMinimize() || IsIconic(wnd) ? HTMINBUTTON : HTCAPTION; break;
        case HTHELP: result = HTHELP; break;
      }
      SetHotButton(IsButtonCode(result) ? result : 0, true);
      return result;
    }
  }
  // Asked as a hit test of its own: the message at hand may be a press, which must not reach
  // the dialog's procedure twice.
  TMessage hit{WM_NCHITTEST, 0, Message.LParam, 0};
  NcHitTest(hit);
  const int32_t r = static_cast<int32_t>(hit.Result);
  if (r == HTNOWHERE || r == HTCAPTION || r == HTCLIENT || IsButtonCode(r)) SetHotButton(0, true);
  return r;
}

void TacDialogWnd::ShowSystemMenu(int32_t X, int32_t Y) {
  if (!SystemMenu) return;
  SystemMenu->UpdateItems();
  // The dialog owns the menu while it is open.
  SystemMenu->SetWindowHandle(CtrlHandle);
  SystemMenu->Popup(X, Y);
}

void TacDialogWnd::SysCommand(WPARAM Command) {
  POINT p{};
  GetCursorPos(&p);
  SendMessageA(CtrlHandle, WM_SYSCOMMAND, Command, MAKELPARAM(p.x, p.y));
}

void TacDialogWnd::ButtonUp(TMessage& m) {
  HWND wnd = CtrlHandle;
  int32_t code = static_cast<int32_t>(m.WParam);
  if (m.Msg == WM_NCLBUTTONUP && m.WParam == static_cast<WPARAM>(-1) && BorderForm) code = BorderForm->HitTest(m);
  const TacDialogPress press = DialogButtonPress();
  const bool ours = press.Wnd == wnd;
  if (ours) DialogButtonPress() = TacDialogPress{};
  if (m.Msg == WM_LBUTTONUP) {
    // Released over the client area: the press ends without a command.
    if (ours) SetHotButton(0, true);
    TacScrollWnd::WndProc(m);
    return;
  }
  if (!IsButtonCode(code)) {
    if (ours) SetHotButton(0, true);
    TacScrollWnd::WndProc(m);
    return;
  }
  // A command only for the button that was pressed, released over that same button.
  TacCaptionButtonState* b = ButtonByCode(code);
  bool inside = false;
  if (b && RectWidth(b->Rect) > 0) {
    RECT w{};
    GetWindowRect(wnd, &w);
    const POINT s = ScreenPoint(m.LParam);
    inside = RectHolds(b->Rect, POINT{s.x - w.left, s.y - w.top}) || BorderForm;
  }
  const bool act = ours && press.HitCode == code && inside;
  if (b) b->State = act ? 1 : 0;
  SetHotButton(0, true);
  m.Result = 0;
  m.WParam = 0;
  if (!act) return;
  switch (code) {
    case HTMINBUTTON:
      SysCommand(IsIconic(wnd) ? SC_RESTORE : SC_MINIMIZE);
      break;
    case HTMAXBUTTON:
      SysCommand(IsZoomed(wnd) ? SC_RESTORE : SC_MAXIMIZE);
      if (IsWindow(wnd) && SystemMenu) SystemMenu->UpdateItems();
      break;
    case HTCLOSE:
      SysCommand(SC_CLOSE);
      break;
    case HTHELP:
      SysCommand(SC_CONTEXTHELP);
      if (IsWindow(wnd)) {
        if (SystemMenu) SystemMenu->UpdateItems();
        SendMessageA(wnd, WM_NCPAINT, 1, 0);
      }
      break;
  }
}

void TacDialogWnd::MouseMessage(TMessage& m) {
  HWND wnd = CtrlHandle;
  switch (m.Msg) {
    case WM_NCLBUTTONDOWN: {
      int32_t code = static_cast<int32_t>(m.WParam);
      if (BorderForm) {
        if (code == HTOBJECT) {
          CallPrev(m);
          return;
        }
        // The border window's own press, or a code this adapter tests again; the size grip's
        // corner stays what it is.
        if (m.WParam == static_cast<WPARAM>(-1))
          code = BorderForm->HitTest(m);
        else if (code != HTBOTTOMRIGHT)
          code = HitTest(m);
        m.WParam = static_cast<WPARAM>(code);
      }
      if (code == HTSYSMENU) {
        SetHotButton(0, true);
        RECT w{};
        GetWindowRect(wnd, &w);
        ShowSystemMenu(WindowFrameWidth(wnd, Border(), true) + w.left,
                       InnerFrameWidth(wnd, Border(), true) + w.top + GetSystemMetrics(SM_CYSMICON));
        m.Result = 0;
        return;
      }
      if (IsButtonCode(code)) {
        m.Result = 0;
        if (code == HTMAXBUTTON && !(CanMaximize() || CanRestore())) return;
        TacCaptionButtonState* b = ButtonByCode(code);
        if (!b || RectWidth(b->Rect) <= 0) return;
        DialogButtonPress() = TacDialogPress{wnd, code};
        HotButton = code;
        b->State = 2;
        RepaintButton(code);
        return;
      }
      if (code >= kFirstAddedButtonCode && code <= kLastAddedButtonCode) {
        // The added title buttons' codes are presses too; a dialog draws none of them.
        DialogButtonPress() = TacDialogPress{wnd, code};
        m.Result = 0;
        return;
      }
      if (IsIconic(wnd)) {
        SendMessageA(wnd, WM_SYSCOMMAND, kDragMove, 0);
        m.Result = 0;
        return;
      }
      SetHotButton(0, true);
      if (IsZoomed(wnd)) {
        RECT w{};
        GetWindowRect(wnd, &w);
        const POINT s = ScreenPoint(m.LParam);
        if (s.y - w.top < CaptionHeight(false) + InnerFrameWidth(wnd, Border(), false)) {
          if (GetActiveWindow() != wnd) SetFocus(wnd);
          m.Result = 0;
          return;
        }
      }
      TsSkinManager* man = Manager();
      if (code == HTCAPTION && man && man->AnimEffects() && man->AnimEffects()->BlendOnMoving()->Active() &&
          man->AnimEffects()->BlendOnMoving()->BlendValue() < 255) {
        StartBlendOnMoving();
        m.Result = 0;
        return;
      }
      TacScrollWnd::WndProc(m);
      return;
    }
    case WM_NCLBUTTONUP:
    case WM_LBUTTONUP:
      ButtonUp(m);
      return;
    case WM_NCLBUTTONDBLCLK:
      if (m.WParam == HTCAPTION && (CanMaximize() || CanRestore())) {
        SysCommand(IsZoomed(wnd) || IsIconic(wnd) ? SC_RESTORE : SC_MAXIMIZE);
        if (IsWindow(wnd) && SystemMenu) SystemMenu->UpdateItems();
        m.WParam = 0;
        m.Result = 0;
        return;
      }
      if (m.WParam == HTCAPTION) {
        // Nothing to maximise: the double click is not passed on either.
        m.Result = 0;
        return;
      }
      if (m.WParam == HTSYSMENU) {
        SysCommand(SC_CLOSE);
        m.Result = 0;
        return;
      }
      if (IsButtonCode(static_cast<int32_t>(m.WParam))) {
        // The second click on a caption button is one more press.
        m.Msg = WM_NCLBUTTONDOWN;
        MouseMessage(m);
        return;
      }
      TacScrollWnd::WndProc(m);
      return;
    case WM_NCRBUTTONDOWN:
      if (m.WParam == HTCAPTION || m.WParam == HTSYSMENU) {
        m.Result = 0;
        return;
      }
      TacScrollWnd::WndProc(m);
      return;
    case WM_NCRBUTTONUP: {
      int32_t code = static_cast<int32_t>(m.WParam);
      if (m.WParam == static_cast<WPARAM>(-1) && BorderForm) code = BorderForm->HitTest(m);
      if (code == HTCAPTION || code == HTSYSMENU) {
        SetHotButton(0, true);
        const POINT s = ScreenPoint(m.LParam);
        ShowSystemMenu(s.x, s.y);
        m.Result = 0;
        return;
      }
      TacScrollWnd::WndProc(m);
      return;
    }
    default:
      TacScrollWnd::WndProc(m);
      return;
  }
}

// ---------------------------------------------------------------- background

HBRUSH TacDialogWnd::DialogBrush() {
  TsSkinManager* m = Manager();
  const COLORREF color = m ? static_cast<COLORREF>(ColorToRGB(m->GetGlobalColor())) : GetSysColor(COLOR_BTNFACE);
  if (!dialogBrush_ || color != dialogBrushColor_) {
    if (dialogBrush_) DeleteObject(dialogBrush_);
    dialogBrush_ = CreateSolidBrush(color);
    dialogBrushColor_ = color;
  }
  return dialogBrush_;
}

void TacDialogWnd::EraseBackground(TMessage& m) {
  HWND wnd = CtrlHandle;
  GetWindowGeometry(wnd, ParentWnd, WindowRect, WindowPos, WindowSize, ParentRect);
  if (!ChildrenAdapted) {
    ChildrenAdapted = true;
    if (Provider) Provider->AdaptChildren(wnd);
  }
  SkinData->SetUpdating(false);
  PaintAll();
  HDC dc = reinterpret_cast<HDC>(m.WParam);
  TBitmap* cache = SkinData->CacheBmp.get();
  if (dc && cache && cache->Width() > 0) {
    const int saved = SaveDC(dc);
    ExcludeChildren e{wnd, dc};
    EnumChildWindows(wnd, &ExcludeChildProc, reinterpret_cast<LPARAM>(&e));
    RECT c{};
    GetClientRect(wnd, &c);
    BitBlt(dc, 0, 0, c.right, c.bottom, cache->Canvas()->Handle(), ClientOffsetX(), ClientOffsetY(), SRCCOPY);
    RestoreDC(dc, saved);
  }
  SendParentPaintedToWindows(wnd);
  m.Result = 1;
}

void TacDialogWnd::AnswerBgInfo(TMessage& m) {
  auto* req = reinterpret_cast<TacBgRequest*>(m.LParam);
  if (!req) return;
  if (req->PaintToDC) {
    req->OffsetX += ClientOffsetX();
    req->OffsetY += ClientOffsetY();
  }
  SkinData->FillBgRequest(*req, 0, CtrlHandle);
  if (req->Kind != bgkBitmap || req->PaintToDC) return;
  // The cache holds the whole frame: the client origin lies at the client offsets in it.
  if (!req->Bmp) PaintAll();
  if (!req->Bmp || req->Bmp == SkinData->CacheBmp.get()) {
    req->Bmp = SkinData->CacheBmp.get();
    req->OffsetX = ClientOffsetX();
    req->OffsetY = ClientOffsetY();
  }
  m.Result = 0;
}

// ---------------------------------------------------------------- window procedure

void TacDialogWnd::WndProc(TMessage& m) {
  HWND wnd = CtrlHandle;
  if (Released || !SkinData || !SkinData->Skinned(false)) {
    TacScrollWnd::WndProc(m);
    return;
  }
  TsSkinManager* man = Manager();
  if (m.Msg == SM_ALPHACMD) {
    const uint16_t cmd = AlphaSubCommand(m);
    const bool own = m.LParam == reinterpret_cast<LPARAM>(man);
    switch (cmd) {
      case AC_NEWSKIN:
        SyncBorderForm();
        if (own) {
          SkinData->UpdateIndexes();
          CaptionIndex = man->GetSkinIndex("CAPTION");
          LoadButtonImages();
          SkinData->BgDirty = true;
          RegionDirty = true;
        }
        // The scroll-window procedure passes the message on to the direct children.
        TacScrollWnd::WndProc(m);
        return;
      case AC_REFRESH:
        if (own) {
          SkinData->UpdateIndexes();
          CaptionIndex = man->GetSkinIndex("CAPTION");
          LoadButtonImages();
          RegionDirty = true;
        }
        SyncBorderForm();
        SkinData->Invalidate();
        if (BorderForm) UpdateBorderForm(true);
        TacScrollWnd::WndProc(m);
        return;
      case AC_SETUPDATING:
        SkinData->SetUpdating(LOWORD(m.WParam) == 1);
        if (SkinData->Updating) SkinData->BgDirty = true;
        TacScrollWnd::WndProc(m);
        return;
      case AC_QUERYPREPARING:
        m.Result = SkinData->Updating ? 1 : 0;
        return;
      case AC_REPAINTNOW:
        UpdateBorderForm(false);
        TacScrollWnd::WndProc(m);
        return;
      case AC_QUERYPOSDEPENDENT: {
        const TsGeneralData* s = SkinData->Section();
        m.Result = s && s->GradientPercent + s->ImagePercent > 0 ? 1 : 0;
        return;
      }
      case AC_GETBGCOLOR:
        m.Result = static_cast<LRESULT>(SkinData->GetBgColor(0, wnd));
        return;
      case AC_ADOPTCHILDREN:
        if (Provider) Provider->AdaptChildren(wnd);
        TacScrollWnd::WndProc(m);
        return;
      case AC_GETBGINFO:
        AnswerBgInfo(m);
        return;
      case AC_GETCLIENTOFFSET:
        m.Result = MAKELONG(ClientOffsetX(), ClientOffsetY());
        return;
      default:
        TacScrollWnd::WndProc(m);
        return;
    }
  }

  switch (m.Msg) {
    case WM_DESTROY:
    case WM_NCDESTROY: {
      if (DialogButtonPress().Wnd == wnd) DialogButtonPress() = TacDialogPress{};
      FreeButtonAnimations();
      HideAllGlowWindows();
      FreeBorderForm();
      TacScrollWnd::WndProc(m);  // gives the window back, then the dialog's own procedure
      return;
    }
    case WM_NCHITTEST:
      m.Result = HitTest(m);
      return;
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONUP:
    case WM_LBUTTONUP:
    case WM_NCLBUTTONDBLCLK:
    case WM_NCRBUTTONDOWN:
    case WM_NCRBUTTONUP:
      MouseMessage(m);
      return;
    case WM_MOUSEMOVE:
      if (DefaultManager && IsWindowEnabled(wnd)) DefaultManager->SetHotWindow(nullptr);
      TacScrollWnd::WndProc(m);
      return;
    case WM_MOUSELEAVE:
    case WM_NCMOUSELEAVE:
      if (DialogButtonPress().Wnd != wnd) SetHotButton(0, true);
      TacScrollWnd::WndProc(m);
      return;
    case WM_SIZE:
      SkinData->BgDirty = true;
      RegionDirty = true;
      CallPrev(m);
      if (BorderForm && !AnimationInProgress) UpdateBorderForm(true);
      RedrawWindow(wnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_FRAME);
      return;
    case WM_SETFOCUS:
      CallPrev(m);
      if (HWND active = GetActiveWindow())
        RedrawWindow(active, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
      return;
    case WM_ENABLE:
    case WM_SETTEXT:
    case WM_SETICON:
      CallPrev(m);
      if (m.Msg == WM_SETTEXT) Caption = GetWndTextA(wnd);
      if (m.Msg == WM_SETICON) ReadIcon();
      if (IsWindowVisible(wnd)) {
        SkinData->BgDirty = true;
        if (m.Msg == WM_SETTEXT && BorderForm)
          UpdateBorderForm(true);
        else
          SendMessageA(wnd, WM_NCPAINT, 1, 0);
      }
      return;
    case WM_PAINT:
      if (ValidateOnlyPaint) {
        PAINTSTRUCT ps{};
        BeginPaint(wnd, &ps);
        EndPaint(wnd, &ps);
        m.Result = 0;
        return;
      }
      CallPrev(m);
      return;
    case WM_ERASEBKGND:
      EraseBackground(m);
      return;
    case WM_SHOWWINDOW: {
      const bool layered = (GetWindowLongA(wnd, GWL_EXSTYLE) & WS_EX_LAYERED) != 0;
      const bool composition = IsDwmCompositionEnabled();
      if (composition && !layered) SetWindowLongA(wnd, GWL_EXSTYLE, GetWindowLongA(wnd, GWL_EXSTYLE) | WS_EX_LAYERED);
      CallPrev(m);
      if (composition && !layered) SetWindowLongA(wnd, GWL_EXSTYLE, GetWindowLongA(wnd, GWL_EXSTYLE) & ~WS_EX_LAYERED);
      DisableDwmTransitions(wnd, true);
      TacDialogShow* show = man && man->AnimEffects() ? man->AnimEffects()->DialogShow() : nullptr;
      if (m.WParam && show && show->Active() && show->Time() != 0) {
        Caption = GetWndTextA(wnd);
        if (Provider) Provider->AdaptChildren(wnd);
        ChildrenAdapted = true;
        RunShowAnimation();
      }
      return;
    }
    case WM_DRAWITEM: {
      const auto* dis = reinterpret_cast<const DRAWITEMSTRUCT*>(m.LParam);
      // The system menu's items (owned by the dialog while it is open) draw themselves;
      // the dialog's own procedure sees the message as well.
      LRESULT drawn = 0;
      if (dis && dis->CtlType == ODT_MENU && IsLiveMenuItem(reinterpret_cast<const void*>(dis->itemData)))
        drawn = SendMessageA(PopupListWindow(), WM_DRAWITEM, m.WParam, m.LParam);
      TacScrollWnd::WndProc(m);
      if (drawn) m.Result = drawn;
      return;
    }
    case WM_MEASUREITEM: {
      // The system menu's items (owned by the dialog while it is open) measure themselves.
      const auto* mis = reinterpret_cast<const MEASUREITEMSTRUCT*>(m.LParam);
      if (mis && mis->CtlType == ODT_MENU && IsLiveMenuItem(reinterpret_cast<const void*>(mis->itemData))) {
        m.Result = SendMessageA(PopupListWindow(), WM_MEASUREITEM, m.WParam, m.LParam);
        return;
      }
      TacScrollWnd::WndProc(m);
      return;
    }
    case WM_WINDOWPOSCHANGED: {
      const auto* wp = reinterpret_cast<const WINDOWPOS*>(m.LParam);
      const bool hiding = wp && (wp->flags & SWP_HIDEWINDOW);
      if (hiding && (GetWindowLongA(wnd, GWL_EXSTYLE) & WS_EX_LAYERED)) RegionDirty = true;
      CallPrev(m);
      TacFormAnimation* hide = man && man->AnimEffects() ? man->AnimEffects()->DialogHide() : nullptr;
      if (hiding && hide && hide->Active() && hide->Time() != 0) {
        // The animation takes the border window over and frees it.
        RunHideAnimation();
      } else if (hiding) {
        // Hidden with the dialog and kept: shown again with it.
        UpdateBorderForm(false);
      } else if (!(StateFlags & kDialogBlending)) {
        // Shown again: the border window comes back with its picture.
        UpdateBorderForm(wp && (wp->flags & SWP_SHOWWINDOW));
      }
      return;
    }
    case WM_NCPAINT:
      if (!IsWindowVisible(wnd)) {
        m.Result = 0;
        return;
      }
      GetWindowGeometry(wnd, ParentWnd, WindowRect, WindowPos, WindowSize, ParentRect);
      Caption = GetWndTextA(wnd);
      // A hidden border window is shown (with its picture).
      if (BorderForm) UpdateBorderForm(BorderForm->Handle() && !IsWindowVisible(BorderForm->Handle()));
      PaintFrame();
      m.Result = 1;
      return;
    case WM_NCACTIVATE:
      if (!IsWindowVisible(wnd)) {
        CallPrev(m);
        Active = m.WParam != 0;
        return;
      }
      SendMessageA(wnd, WM_SETREDRAW, FALSE, 0);
      CallPrev(m);
      Active = m.WParam != 0;
      SendMessageA(wnd, WM_SETREDRAW, TRUE, 0);
      SkinData->BgDirty = true;
      SendMessageA(wnd, WM_NCPAINT, 1, 0);
      if (BorderForm) UpdateBorderForm(true);
      return;
    case WM_GETDLGCODE:
      m.Result = 0;
      return;
    case WM_COMMAND: {
      TacFormAnimation* hide = man && man->AnimEffects() ? man->AnimEffects()->DialogHide() : nullptr;
      const WORD id = LOWORD(m.WParam);
      if ((id == IDCANCEL || id == IDNO) && hide && hide->Active() && hide->Time() != 0) CaptureBeforeHide();
      TacScrollWnd::WndProc(m);
      return;
    }
    case WM_CTLCOLORDLG:
      m.Result = reinterpret_cast<LRESULT>(DialogBrush());
      return;
    case WM_USER + 1:
      TacScrollWnd::WndProc(m);
      if (Provider && IsWindow(wnd)) Provider->AdaptChildren(wnd);
      return;
    case kRecreateChildren:
      CallPrev(m);
      if (Provider && IsWindow(wnd)) Provider->AdaptChildren(wnd);
      RedrawWindow(wnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_FRAME);
      return;
    case kDialogNotify:
      TacScrollWnd::WndProc(m);
      if (m.WParam == 0) FreeButtonAnimations();
      return;
    default:
      break;
  }
  TacScrollWnd::WndProc(m);
  if (Released || !IsWindow(wnd)) return;
  switch (m.Msg) {
    case WM_SYSCOMMAND:
      switch (m.WParam & 0xFFF0) {
        case kDragMove & 0xFFF0:
          if (m.WParam == kDragMove) {
            RedrawWindow(wnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_FRAME);
            UpdateBorderForm(false);
          }
          break;
        case SC_MAXIMIZE:
        case SC_RESTORE:
          ButtonMax.State = 0;
          SetHotButton(0, false);
          SkinData->BgDirty = true;
          RegionDirty = true;
          if (SystemMenu) SystemMenu->UpdateItems();
          break;
        default:
          break;
      }
      return;
    case WM_EXITSIZEMOVE:
      UpdateBorderForm(false);
      return;
    default:
      return;
  }
}

// ---------------------------------------------------------------- system menu

namespace {
constexpr int kCapRestore = 58981, kCapMove = 58980, kCapSize = 58979, kCapMinimize = 58978, kCapMaximize = 58977,
              kCapClose = 58976;
constexpr TShortCut kAltF4 = 0x8073;
}  // namespace

TacSystemMenu::TacSystemMenu(TacDialogWnd* Dialog) : TsCustomSysMenu(nullptr), Dialog(Dialog) {
  ItemRestore = NewItem(kCapRestore, "miRestore", SC_RESTORE, {this, &TacSystemMenu::RestoreClick});
  ItemMove = NewItem(kCapMove, "miMove", SC_MOVE, {this, &TacSystemMenu::MoveClick});
  ItemSize = NewItem(kCapSize, "miSize", SC_SIZE, {this, &TacSystemMenu::SizeClick});
  ItemMinimize = NewItem(kCapMinimize, "miMinimize", SC_MINIMIZE, {this, &TacSystemMenu::MinimizeClick});
  ItemMaximize = NewItem(kCapMaximize, "miMaximize", SC_MAXIMIZE, {this, &TacSystemMenu::MaximizeClick});
  auto* separator = qv::Create<TMenuItem>(this);
  separator->SetCaption("-");
  Items()->Add(separator);
  ItemClose = NewItem(kCapClose, "miClose", SC_CLOSE, {this, &TacSystemMenu::CloseClick});
  ItemClose->SetShortCut(kAltF4);
}

TMenuItem* TacSystemMenu::NewItem(int CaptionId, const char* Name, intptr_t Command, TNotifyEvent Click) {
  auto* item = qv::Create<TMenuItem>(this);
  item->SetName(Name);
  const char* c = SkinCaption(CaptionId);
  item->SetCaption(c ? c : "");
  item->SetTag(Command);
  item->OnClick = Click;
  Items()->Add(item);
  return item;
}

void TacSystemMenu::Send(WPARAM Command) {
  if (!Dialog || !Dialog->CtrlHandle || !IsWindow(Dialog->CtrlHandle)) return;
  SendMessageA(Dialog->CtrlHandle, WM_SYSCOMMAND, Command, 0);
}

void TacSystemMenu::RestoreClick(TObject*) {
  Send(SC_RESTORE);
  UpdateItems();
}
void TacSystemMenu::MoveClick(TObject*) { Send(SC_MOVE); }
void TacSystemMenu::SizeClick(TObject*) { Send(SC_SIZE); }
void TacSystemMenu::MinimizeClick(TObject*) { Send(SC_MINIMIZE); }
void TacSystemMenu::MaximizeClick(TObject*) {
  Send(SC_MAXIMIZE);
  UpdateItems();
}
void TacSystemMenu::CloseClick(TObject*) { Send(SC_CLOSE); }

void TacSystemMenu::UpdateItems() {
  if (!Dialog || !ItemClose) return;
  HWND wnd = Dialog->CtrlHandle;
  const uint8_t kind = Dialog->BorderKind;
  const bool iconic = wnd && IsIconic(wnd), zoomed = wnd && IsZoomed(wnd);
  ItemRestore->SetVisible(kind != 0 && kind != 2 && kind != 4 && kind != 5 && Dialog->HasSysMenu());
  ItemMove->SetVisible(true);
  ItemSize->SetVisible(kind != 0 && kind != 2 && kind != 4);
  ItemMinimize->SetVisible(Dialog->HasMinButton());
  ItemMaximize->SetVisible(Dialog->HasMaxButton());
  ItemClose->SetVisible(Dialog->HasSysMenu());
  ItemRestore->SetEnabled(Dialog->CanRestore());
  ItemMove->SetEnabled(!zoomed);
  ItemSize->SetEnabled(kind != 1 && !iconic);
  ItemMinimize->SetEnabled(Dialog->CanMinimize());
  ItemMaximize->SetEnabled(Dialog->CanMaximize());
  ItemClose->SetEnabled(true);
}

bool TacSystemMenu::VisibleClose() { return Dialog && Dialog->HasSysMenu(); }

QV_BEGIN_CLASS(TacSystemMenu, TsCustomSysMenu)
QV_END_CLASS

}  // namespace qv::skin
