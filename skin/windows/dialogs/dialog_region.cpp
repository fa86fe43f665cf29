// The dialog's window region, chosen as the form's is (window_region.cpp): the skin's shape,
// cut by its border images, the window without the frame parts off the screen when it is
// maximised, or the window without frame and caption when the border window draws them
// around it.
#include "windows/dialogs/dialog_wnd.h"

#include "forms/frame/frame_shadow.h"
#include "gdi/manager/skin_manager.h"
#include "core/skin_section_names.h"
#include "gdi/layered/window_region_win.h"

namespace qv::skin {

bool DialogRegionUpdating = false;

void TacDialogWnd::SetRegion(bool Redraw) {
  HWND wnd = CtrlHandle;
  TsSkinManager* m = Manager();
  if (!wnd || !m || !SkinData) return;
  if (!IsIconic(wnd) && BorderKind == kDialogPopup) return;
  // The form's rules: a dialog is never docked, has no largest size of its own and is no
  // MDI child; a window procedure in front keeps its region whether the frame was painted or not.
  TacRegionInput in;
  in.Sizable = IsSizable(wnd);
  in.Minimized = IsIconic(wnd) != FALSE;
  in.Maximized = IsZoomed(wnd) != FALSE;
  in.OwnerKeepsRegion =
      SendMessageA(wnd, kRegionQueryMsg, kRegionQueryCode, 0) == static_cast<LRESULT>(kRegionQueryCode);
  in.HasBorderWindow = BorderForm != nullptr;
  in.FrameWidth = WindowFrameWidth(wnd, Border(), false);
  in.InnerFrame = InnerFrameWidth(wnd, Border(), false);
  in.CaptionHeight = CaptionHeight(false);
  in.Width = WindowRectWidth(wnd);
  in.Height = WindowRectHeight(wnd);
  const TacRegionChoice c = ChooseWindowRegion(in);
  HRGN rgn = nullptr;
  switch (c.Kind) {
    case TacRegionKind::Keep:
    case TacRegionKind::Remove:  // only for docked windows
      return;
    case TacRegionKind::Rect:
      rgn = CreateRectRgn(c.Rect.Left, c.Rect.Top, c.Rect.Right, c.Rect.Bottom);
      break;
    case TacRegionKind::CutOut: {
      const TacSkinTables& t = m->Tables();
      const int32_t titleMask = TitleBorderMask(t, m->GetSkinIndex(kFormTitleSection), kFormTitleSection);
      CutRects = CollectFrameCutRects(t, SkinData->BorderMaskIndex, titleMask, in.Width, in.Height);
      rgn = BuildFrameRegion(CutRects, 0, 0, in.Width, in.Height);
      break;
    }
  }
  if (!rgn) return;
  const bool was = DialogRegionUpdating;
  DialogRegionUpdating = true;
  if (HandWindowRegion(wnd, rgn, Redraw)) regionSet_ = true;
  DialogRegionUpdating = was;
}

}  // namespace qv::skin
