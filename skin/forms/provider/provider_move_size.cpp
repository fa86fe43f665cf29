// The skin provider's moving and sizing of its form: the maximised place of the skinned frame.
#include "forms/provider/provider_mouse.h"
#include "gdi/skin_manager.h"
#include "gdi/skin_utils_win.h"

namespace qv::skin {

// Works out where a maximised skinned form goes and how large it is: frame measures, work area and
// the skin's title metrics are gathered into one input for MaximizedPlacement. A form that doesn't
// qualify gets false, with Info untouched.
bool TsSkinProvider::GetMinMaxInfo(MINMAXINFO& Info) {
  HWND wnd = FormWnd(*this);
  if (!wnd || !drawNonClientArea_ || ownerForm_->BorderStyle() == bsNone || ownerForm_->FormStyle() == fsMDIChild ||
      ownerForm_->Parent() || (GetWindowLongW(wnd, GWL_STYLE) & WS_CHILD))
    return false;
  const TacFrameLayout l = FrameLayout();
  TacMaxInputs in;
  RECT work{};
  GetWorkArea(work);
  in.WorkArea = {work.left, work.top, work.right, work.bottom};
  in.HasBorderWindow = l.HasBorderWindow;
  // WS_CAPTION is two bits, WS_BORDER and WS_DLGFRAME; a nonzero test would also accept a window
  // with just a border.
  in.FullCaption = (l.Style & WS_CAPTION) == WS_CAPTION;
  in.FrameWidth = l.FrameWidth;
  in.CaptionHeightExt = l.CaptionHeight(true);
  in.CaptionHeight = l.CaptionHeight(false);
  if (TsSkinManager* m = SkinManager()) {
    const TsSkinData& d = m->Tables().SkinData;
    in.TitleHeight = d.FrameTitleHeight;
    // A zero maximised title height falls back to the normal one.
    in.MaxHeight = d.FrameMaxTitleHeight ? d.FrameMaxTitleHeight : d.FrameTitleHeight;
    in.CenterOffset = d.FrameCenterOffset;
    in.VAlign = d.TitleIconVAlign;
    in.ButtonTop = d.TitleIconTopMargin;
  }
  const TacMaxPlacement p = MaximizedPlacement(in);
  // Only position and size are written; Info's track limits stay as they came.
  Info.ptMaxPosition = p.Position;
  Info.ptMaxSize = p.Size;
  return true;
}

}  // namespace qv::skin
