// The dialog's caption buttons: their images from the skin, their places in the title, their
// painting, the hot and pressed state and their fades.
#include "windows/dialogs/dialog_wnd.h"

#include <algorithm>

#include "core/pixel_blits.h"
#include "core/skin_image_paint.h"
#include "forms/animations/button_animation.h"
#include "forms/frame/caption_button_paint.h"
#include "forms/frame/frame_copy.h"
#include "forms/frame/frame_hit_test.h"
#include "forms/frame/title_button_images.h"
#include "forms/frame/caption_button_place.h"
#include "forms/frame/frame_paint_rules.h"
#include "gdi/pictures/bitmap32_gdi.h"
#include "gdi/manager/skin_manager.h"
#include "gui/input/mouse_tracking.h"
#include "core/skin_section_names.h"

namespace qv::skin {

// Chooses the images of the dialog's four caption buttons, places them, and paints them into the
// frame cache held by SkinData. Image choice comes first, because ButtonRects measures the row by
// the image indexes and BigButtonImages. LayoutButtons keeps the resulting rectangles in the
// button states, where PaintButtons and RepaintButton read them. SetHotButton changes a button's
// State and, when asked, hands it to RepaintButton, which either starts a fade or redraws that one
// button.
void TacDialogWnd::LoadButtonImages() {
  TsSkinManager* m = Manager();
  // Cleared before the early return, so that without a usable skin no index from an earlier skin
  // is left behind.
  for (TacCaptionButtonState* b : {&ButtonClose, &ButtonMax, &ButtonMin, &ButtonHelp}) b->ImageIndex = -1;
  if (!m || m->GetSkinIndex(kGlobalInfoSection) < 0) return;
  ButtonMin.HitCode = HTMINBUTTON;
  ButtonMax.HitCode = HTMAXBUTTON;
  ButtonClose.HitCode = HTCLOSE;
  ButtonHelp.HitCode = HTHELP;
  const TacTitleButtonImages i =
      ChooseTitleButtonImages(m->Tables(), BorderKind == kDialogInitial || BorderKind == kDialogSizable,
                              !HasMaxButton() && !HasMinButton());
  ButtonClose.ImageIndex = i.Close;
  ButtonMax.ImageIndex = i.Max;
  ButtonMin.ImageIndex = i.Min;
  ButtonHelp.ImageIndex = i.Help;
  BigButtonImages = i.Big;
  ButtonClose.TitleImage = ButtonMax.TitleImage = ButtonMin.TitleImage = i.Big;
  ButtonHelp.TitleImage = false;
}

TacCaptionButtonRects TacDialogWnd::ButtonRects(const TacFrameLayout& L) const {
  TsSkinManager* m = Manager();
  // Empty rectangles have zero width, and that is how the painting methods recognise a button that
  // is not to be drawn.
  if (!m || !CtrlHandle || !HasSysMenu()) return {};
  const TacSkinTables& t = m->Tables();
  TacCaptionButtonRow row = SkinCaptionButtonRow(t, BigButtonImages, ButtonClose.ImageIndex);
  // Close is there with the system menu, image or not; the others as the stored style shows them.
  row.Close = SkinCaptionButton(t, ButtonClose, true);
  row.Max = SkinCaptionButton(t, ButtonMax, HasMaxButton());
  row.Min = SkinCaptionButton(t, ButtonMin, HasMinButton());
  row.Help = SkinCaptionButton(t, ButtonHelp, HasHelpButton());
  TacFrameLayout l = L;
  // A maximised dialog's frame lies off the screen, and its buttons come down by it as a
  // maximised form's do. A border window draws the dialog's title as it is when not maximised
  // (the skin's TITLEHEIGHT, the icon and the caption text in their places), and the buttons
  // stay in that title.
  l.Maximized = L.Maximized && !L.HasBorderWindow;
  return qv::skin::LayoutCaptionButtons(l, row);
}

void TacDialogWnd::LayoutButtons(const TacFrameLayout& L) {
  const TacCaptionButtonRects r = ButtonRects(L);
  ButtonClose.Rect = r.Close;
  ButtonMax.Rect = r.Max;
  ButtonMin.Rect = r.Min;
  ButtonHelp.Rect = r.Help;
}

void TacDialogWnd::PaintButtons() {
  TsSkinManager* m = Manager();
  TBitmap* cache = SkinData ? SkinData->CacheBmp.get() : nullptr;
  if (!m || !cache) {
    for (TacCaptionButtonState* b : {&ButtonClose, &ButtonMax, &ButtonMin, &ButtonHelp}) b->Rect = TacRect{};
    return;
  }
  // Laid out afresh from the current frame, so the rectangles kept for later single-button
  // repaints match what is painted here.
  LayoutButtons(FrameLayout());
  for (const TacCaptionButtonState* b : {&ButtonClose, &ButtonMax, &ButtonMin, &ButtonHelp})
    if (RectWidth(b->Rect) > 0) PaintCaptionButtonLook(cache, b->Rect, ButtonLook(*b, CachedButtonState(*b)), m->Tables());
}

bool TacDialogWnd::ButtonEnabled(int32_t HitCode) const {
  switch (HitCode) {
    // A maximised dialog with a maximise box fails CanMaximize but passes CanRestore, so its
    // button stays enabled.
    case HTMAXBUTTON: return CanMaximize() || CanRestore();
    // CanMinimize is false once the dialog is minimised; the second test keeps the button working
    // there.
    case HTMINBUTTON: return CanMinimize() || (CtrlHandle && IsIconic(CtrlHandle));
    default: return true;
  }
}

TacCaptionButtonLook TacDialogWnd::ButtonLook(const TacCaptionButtonState& Button, int32_t State) const {
  TsSkinManager* m = Manager();
  if (!m || !SkinData) return TacCaptionButtonLook{};
  TacCaptionButtonAsk a;
  a.HitCode = Button.HitCode;
  a.Image = Button.ImageIndex;
  a.RestoreImage = RestoreButtonImage(m->Tables(), SkinData->SectionIndex, SkinData->SkinSectionRef());
  a.State = State;
  a.Active = Active;
  a.Enabled = ButtonEnabled(Button.HitCode);
  a.Zoomed = CtrlHandle && IsZoomed(CtrlHandle);
  a.Iconic = CtrlHandle && IsIconic(CtrlHandle);
  return CaptionButtonLook(m->Tables(), a);
}

// Gives null for a code that belongs to none of the four buttons, including 0 for no button, so
// callers must test the result.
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
  // When glowing is allowed the animation takes over the change of look, and none of the direct
  // painting below runs.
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
  // Only a hovered button other than help keeps its glow window; each exit below hides it in the
  // other cases.
  const bool glowKeeps = b->State == 1 && HitCode != HTHELP;
  if (!cache || !TitleBmp || SkinData->BgDirty) {
    // Nothing to build on yet: the whole frame is rendered with the button's new state.
    SkinData->BgDirty = true;
    // The message is sent, not posted, so the frame has been handled before the glow is hidden. A
    // hidden dialog just keeps BgDirty set for its next paint.
    if (IsWindowVisible(wnd)) SendMessageA(wnd, WM_NCPAINT, 1, 0);
    if (!glowKeeps) HideGlowWindow(b->GlowIndex);
    return;
  }
  // In a very narrow dialog the buttons can run into the icon. With a frame width of 8 and a small
  // icon of 16, a button whose left edge is at 24 or less is not redrawn.
  if (RectWidth(b->Rect) <= 0 ||
      b->Rect.Left <= WindowFrameWidth(wnd, Border(), true) + GetSystemMetrics(SM_CXSMICON)) {
    if (!glowKeeps) HideGlowWindow(b->GlowIndex);
    return;
  }
  // The copy is cut to the title bitmap: a button 30 wide at left 280 in a title 300 wide copies
  // 20 columns. A button wholly outside gives zero or less and is skipped.
  const int32_t bw = std::min<int32_t>(RectWidth(b->Rect), TitleBmp->Width() - b->Rect.Left);
  const int32_t bh = std::min<int32_t>(RectHeight(b->Rect), TitleBmp->Height() - b->Rect.Top);
  if (bw > 0 && bh > 0)
    CopyPixels(PixelViewOf(cache), b->Rect.Left, b->Rect.Top, PixelViewOf(TitleBmp), b->Rect.Left, b->Rect.Top, bw, bh);
  // Drawn after the title pixels are put back, so the new look does not lie on top of the old one.
  PaintCaptionButtonLook(cache, b->Rect, ButtonLook(*b, b->State), m->Tables());
  // With a border window the frame is shown there, so that window is updated; otherwise the
  // button's part of the cache goes straight to the dialog.
  if (BorderForm)
    UpdateBorderForm(true);
  else
    ShowCacheRect(wnd, cache, b->Rect);
  if (!glowKeeps) HideGlowWindow(b->GlowIndex);
}

void TacDialogWnd::SetHotButton(int32_t HitCode, bool Repaint) {
  if (!IsSystemButtonCode(HitCode)) HitCode = 0;
  // Mouse moves within one button end here, so they neither repaint it nor restart its fade.
  if (HitCode == HotButton) return;
  const int32_t old = HotButton;
  // Set before the repaints, since RepaintButton can send WM_NCPAINT and the painting must already
  // find the new hot button.
  HotButton = HitCode;
  if (TacCaptionButtonState* b = ButtonByCode(old)) {
    b->State = 0;
    if (Repaint) RepaintButton(old);
  }
  if (TacCaptionButtonState* b = ButtonByCode(HitCode)) {
    // If close is pressed, left and entered again while PressedButton still holds HTCLOSE, its
    // state goes from 2 to 0 and back to 2, not to the hovered 1.
    b->State = PressedButton == HitCode ? 2 : 1;
    if (Repaint) RepaintButton(HitCode);
    // The button goes back to normal when the mouse leaves the frame.
    RequestMouseLeave(CtrlHandle, true);
  }
}

// The destructor calls this before it frees the border window, because a fade is started with
// pointers to that window and the skin data.
void TacDialogWnd::FreeButtonAnimations() {
  for (TacCaptionButtonState* b : {&ButtonClose, &ButtonMax, &ButtonMin, &ButtonHelp}) b->Animation.reset();
}

}  // namespace qv::skin
