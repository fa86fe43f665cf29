// The dialog adapter's life: made for an adopted dialog, the style and icon it reads, the
// system menu style it takes and gives back, and what the dialog's buttons may do.
#include "windows/dialogs/dialog_wnd.h"

#include "gdi/layered/layered_windows.h"
#include "forms/border/border_form.h"
#include "forms/animations/move_timer.h"
#include "gdi/manager/skin_manager.h"
#include "gdi/paint/caption_font.h"
#include "gui/forms/forms.h"
#include "rtl/os_version.h"
#include "core/skin_section_names.h"

namespace qv::skin {

TacDialogWnd::TacDialogWnd(HWND Handle, TsCommonData* SkinData, TsSkinManager* SkinManager,
                           const std::string& SkinSection, bool Repaint)
    : TacScrollWnd(Handle, SkinData, SkinManager, SkinSection, Repaint) {}

TacDialogWnd::~TacDialogWnd() {
  FreeButtonAnimations();
  HideAllGlowWindows();
  // A running blend, its timer, the border window and a snapshot form go first: they all
  // point at the dialog.
  FreeEffects();
  FreeAndNil(ReservedObject);
  FreeAndNil(IconBmp);
  FreeAndNil(TitleBmp);
  FreeAndNil(ButtonBmp);
  FreeAndNil(MoveTimer);
  FreeAndNil(SystemMenu);
  FreeAndNil(CaptionFont);
  if (dialogBrush_) DeleteObject(dialogBrush_);
  dialogBrush_ = nullptr;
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
  if (SkinData) SkinData->Hold(kHoldUnpainted);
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
  if (TsSkinManager* m = Manager()) CaptionIndex = m->GetSkinIndex(kCaptionSection);

  FreeAndNil(CaptionFont);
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
  LayoutButtons(FrameLayout());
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


bool TacDialogWnd::CanMaximize() const {
  if (!HasMaxButton() || (CtrlHandle && IsZoomed(CtrlHandle))) return false;
  return BorderKind == kDialogInitial || BorderKind == kDialogSizable || BorderKind == kDialogSizableToolWindow;
}
bool TacDialogWnd::CanMinimize() const { return HasMinButton() && !(CtrlHandle && IsIconic(CtrlHandle)); }
bool TacDialogWnd::CanRestore() const {
  return HasMaxButton() && CtrlHandle && (IsIconic(CtrlHandle) || IsZoomed(CtrlHandle));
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

}  // namespace qv::skin
