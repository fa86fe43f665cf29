// The dialog's window region: the skin's shape, cut by its border images, or the window
// without frame and caption when the border window draws them around it.
#include "windows/dialogs/dialog_wnd.h"

#include "forms/frame/frame_shadow.h"
#include "gdi/skin_manager.h"
#include "core/skin_section_names.h"

namespace qv::skin {

bool DialogRegionUpdating = false;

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
    const int32_t titleMask = TitleBorderMask(t, m->GetSkinIndex(kFormTitleSection), kFormTitleSection);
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

}  // namespace qv::skin
