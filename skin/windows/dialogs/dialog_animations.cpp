#include "windows/dialogs/dialog_animations.h"

#include <algorithm>

#include "core/bitmap32.h"
#include "forms/animations/anim_pictures.h"
#include "forms/animations/layered_show.h"
#include "forms/border/border_form.h"
#include "gdi/layered/layered_windows.h"
#include "gdi/messages/bg_request.h"
#include "gdi/pictures/bitmap32_gdi.h"
#include "gdi/common_data/common_data.h"
#include "gdi/manager/skin_effects.h"
#include "gdi/manager/skin_manager.h"
#include "gui/forms/nonclient_metrics.h"
#include "windows/dialogs/dialog_wnd.h"

namespace qv::skin {

void CopyDialogImage(TacDialogWnd* DialogWnd, TBitmap* Bmp, bool FromScreen) {
  if (!DialogWnd || !Bmp || Bmp->Empty()) return;
  HWND wnd = DialogWnd->CtrlHandle;
  if (!wnd || !IsWindow(wnd)) return;
  RECT client{};
  GetClientRect(wnd, &client);
  const int32_t x = DialogWnd->ClientOffsetX(), y = DialogWnd->ClientOffsetY();
  const PixRect area{x, y, x + client.right, y + client.bottom};
  HDC dst = Bmp->Canvas()->Handle();
  if (FromScreen) {
    const RECT inWindow = ClientRectInWindow(wnd);
    if (HDC dc = GetWindowDC(wnd)) {
      BitBlt(dst, x, y, client.right, client.bottom, dc, inWindow.left, inWindow.top, SRCCOPY);
      ReleaseDC(wnd, dc);
    }
    GdiFlush();
    SetAlphaIn(Bmp, area);
    return;
  }
  Bmp->Canvas()->Lock();
  const int saved = SaveDC(dst);
  POINT old{};
  OffsetViewportOrgEx(dst, x, y, &old);
  IntersectClipRect(dst, 0, 0, client.right, client.bottom);
  // An adapter made without the adoption hook has no provider: the client keeps the
  // frame cache's background then.
  if (DialogWnd->Provider) DialogWnd->Provider->PrintChildren(wnd, dst);
  RestoreDC(dst, saved);
  Bmp->Canvas()->Unlock();
  GdiFlush();
  if (BorderWindowOf(DialogWnd->BorderForm))
    SetAlphaIn(Bmp, area);
  else
    SetAlphaIn(Bmp, PixRect{0, 0, Bmp->Width(), Bmp->Height()});
}

void AnimShowDialog(TacDialogWnd* DialogWnd, uint16_t Time, uint8_t MaxAlpha, TacAnimType Mode) {
  if (!DialogWnd || !DialogWnd->SkinData || !DialogWnd->CtrlHandle || !IsWindow(DialogWnd->CtrlHandle)) return;
  HWND dlg = DialogWnd->CtrlHandle;
  TacAnimationScope scope;
  TacBorderForm* border = BorderWithWindow(DialogWnd->BorderForm);
  const int32_t n = Time / static_cast<int32_t>(kAnimFrameInterval);
  TacOwned<TacHelperForm> temp;
  {
    // The border window goes without its region while it shows the picture, and gets it
    // back on every exit (else its picture would cover the live dialog). On the way through
    // it comes back only at the end, once the dialog has drawn itself below the picture: the
    // show runs while the dialog is being shown, before it is visible, and the hole the
    // region cuts over the client area would show what lies behind the dialog.
    TacRegionOff regionOff(border);
    DialogWnd->SkinData->BgDirty = true;
    DialogWnd->PaintAll();
    TacOwned<TBitmap> picture = Copy32(DialogWnd->SkinData->CacheBmp.get());
    if (!picture || !LayeredWindowsAvailable()) {
      // Nothing to show the picture in: the dialog simply appears.
      return;
    }
    // Under one frame (n = 0) the first, the one stepped and the final frame all show the
    // whole picture at MaxAlpha, as a form's show does.
    CopyDialogImage(DialogWnd, picture.get(), false);
    HWND layered = nullptr;
    RECT r{};
    GetWindowRect(dlg, &r);
    if (border) {
      layered = BorderWindowOf(border);
      OffsetRect(&r, -border->OwnerLeft(), -border->OwnerTop());
    } else {
      temp.reset(MakeHelperForm(Application, WS_EX_NOACTIVATE | WS_EX_TOOLWINDOW));
      layered = temp->Handle();
    }
    TacShowFrames frames(picture.get(), n, MaxAlpha, Mode, true);
    RunLayeredShow(frames, layered, dlg, POINT{r.left, r.top}, TacLayeredPlace::OverWindow);
    SendMessageA(dlg, WM_SETREDRAW, 1, 0);
    scope.Release();
    if (!border) SendMessageA(dlg, WM_NCPAINT, 1, 0);
    RedrawWindow(dlg, nullptr, nullptr, RDW_FRAME | RDW_UPDATENOW | RDW_ALLCHILDREN | RDW_INVALIDATE);
    SetWindowPos(layered, dlg, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOREDRAW);
  }  // the border window's region comes back here, over the dialog drawn
  temp.reset();
}

void AnimHideDialog(TacDialogWnd* DialogWnd) {
  if (!DialogWnd || !DialogWnd->SkinData) return;
  TacAnimationScope scope;
  HideAllGlowWindows();
  TsSkinManager* m = DialogWnd->SkinManager;
  if (!m || !m->AnimEffects()) return;
  TForm* window = nullptr;
  TacBorderForm* border = BorderWithWindow(DialogWnd->BorderForm);
  if (border)
    window = DetachBorderWindow(border);
  else if (TForm* s = DialogWnd->TakeSnapshotForm())
    window = s;
  else if (DialogWnd->CtrlHandle && IsWindow(DialogWnd->CtrlHandle))
    window = MakeSnapshotForm(DialogWnd->CtrlHandle);
  TacOwned<TBitmap> picture = Copy32(DialogWnd->SkinData->CacheBmp.get());
  // Without the border window nothing of the frame cache may stay transparent: a layered
  // window shows alpha 0 as nothing at all.
  if (picture && !border) SetAlphaIn(picture.get(), PixRect{0, 0, picture->Width(), picture->Height()});
  TacFormHide* hide = m->AnimEffects()->DialogHide();
  // Dialog hides share the process-wide hide timer: a running one gives its window up.
  StartHideAnimation(window, picture.release(), hide->Time(), hide->Mode(), 255);
  if (border) DialogWnd->FreeBorderForm();
}

}  // namespace qv::skin
