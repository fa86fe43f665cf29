// The rules of MDI parents and children in the skin provider: the parent's frame follows
// every change of its children (set-up, end, activation, maximising, restoring, closing), a
// maximised child's commands keep the parent's menu line and buttons right, and a child
// hidden behind a maximised one paints nothing; and the state the parent's and the
// children's providers share (provider_mdi.h). The MDI buttons kept visible during the
// system's menu loop: provider_mdi_icons.cpp.
#include <windows.h>

#include <algorithm>
#include <memory>

#include "core/alpha_commands.h"
#include "forms/provider/mdi/provider_mdi.h"
#include "forms/provider/mdi/provider_mdi_icons.h"
#include "forms/provider/skin_provider.h"
#include "core/bg_source.h"
#include "core/pixel_blits.h"
#include "gdi/messages/alpha_message.h"
#include "gdi/pictures/bitmap32_gdi.h"
#include "gdi/messages/control_tree.h"
#include "gdi/manager/engine_flags.h"
#include "gdi/paint/pix_rect_win.h"
#include "gdi/manager/skin_manager.h"
#include "gdi/messages/skinned_forms.h"
#include "gui/forms/forms.h"
#include "rtl/flag_scope.h"

namespace qv::skin {

// Returned by reference, so callers both read and assign the slot through the call; it starts
// null. The pointer owns nothing: MDIBeforeDestroy empties the slot when the provider held in it
// goes.
TsSkinProvider*& MDIParentProvider() {
  static TsSkinProvider* p = nullptr;
  return p;
}

// Written from several sides, because a child can become the active maximised one by activation,
// by its own maximise command, by a size change alone or by an erase. Minimising, restoring and
// deactivating the child empty it, but only when it still holds that same child.
TsSkinProvider*& ActiveChildProvider() {
  static TsSkinProvider* p = nullptr;
  return p;
}

// Set by MDIChildCreating when the parent's active child is maximised at that moment. While it is
// set, MDIChildSysCommand swallows SC_RESTORE; the child's erase or its first finished paint
// clears it.
bool ChildCreatedMaximized = false;

namespace {

// The live MDI parent provider with a form that is not going; nil otherwise.
TsSkinProvider* LiveParent() {
  TsSkinProvider* p = MDIParentProvider();
  // A non-null result therefore has a usable OwnerForm() and SkinData(), which callers use without
  // testing. The answer holds only until the next call that can run form code, so callers ask
  // again after such calls.
  if (!p || p->Destroying() || !p->OwnerForm() || p->OwnerForm()->Destroying() || !p->SkinData()) return nullptr;
  return p;
}

}  // namespace

// F may be the parent or one of its children, as the calls in this file show. The null lParam
// means the maximised flag is not fetched; callers test IsZoomed on the result themselves.
HWND ActiveMDIChildWnd(const TCustomForm* F) {
  HWND client = MDIClientOf(F);
  return client ? reinterpret_cast<HWND>(SendMessageW(client, WM_MDIGETACTIVE, 0, 0)) : nullptr;
}

// Looks at the active child only. The result is null for a null form, a form that is no MDI
// parent, a parent without its client window, and an active child that has no window or is not
// zoomed.
TCustomForm* MaximizedMDIChild(const TCustomForm* Parent) {
  if (!Parent || Parent->FormStyle() != fsMDIForm || !MDIClientOf(Parent)) return nullptr;
  TCustomForm* child = Parent->ActiveMDIChild();
  return child && child->HandleAllocated() && IsZoomed(child->Handle()) ? child : nullptr;
}

// MDIChildIcon falls back as far as the system's application icon, so in practice the child's
// biSystemMenu flag decides the answer.
bool IsMaxMdiChildWithIcon() {
  TsSkinProvider* p = MDIParentProvider();
  if (!p || !p->OwnerForm()) return false;
  TCustomForm* child = MaximizedMDIChild(p->OwnerForm());
  if (!child || !(child->BorderIcons() & biSystemMenu)) return false;
  return MDIChildIcon(child->Handle()) != nullptr;
}

// The first icon found wins: the window's small one, its big one, the class's small and big ones,
// the application's, then the system's. Icons from WM_GETICON, the class and LoadIconW stay with
// their owners, so the caller must not destroy the result. A null Child goes straight to the
// application's icon.
HICON MDIChildIcon(HWND Child) {
  HICON icon = nullptr;
  if (Child) {
    icon = reinterpret_cast<HICON>(SendMessageW(Child, WM_GETICON, ICON_SMALL, 0));
    if (!icon) icon = reinterpret_cast<HICON>(SendMessageW(Child, WM_GETICON, ICON_BIG, 0));
    if (!icon) icon = reinterpret_cast<HICON>(GetClassLongPtrW(Child, GCLP_HICONSM));
    if (!icon) icon = reinterpret_cast<HICON>(GetClassLongPtrW(Child, GCLP_HICON));
  }
  if (!icon && Application) icon = Application->Icon();
  if (!icon) icon = LoadIconW(nullptr, reinterpret_cast<LPCWSTR>(IDI_APPLICATION));
  return icon;
}

// Marks all the parent keeps of its frame as stale, then asks for the repaint. With Repaint the
// client is painted before the call returns and the border window is updated; without it both
// areas are only invalidated and wait for the next paint.
void RefreshMDIParent(bool Repaint) {
  TsSkinProvider* p = MDIParentProvider();
  if (!p || !p->SkinData()) return;
  TCustomForm* form = p->OwnerForm();
  TsCommonData* data = p->SkinData();
  data->BeginUpdate();
  if (p->MDIForm()) p->MDIForm()->RefreshFrame();
  data->BgDirty = true;
  p->TitleButtonsBitmap.reset();
  p->DropCaptionCaches();
  p->FrameDirty = true;
  // -1 stands for rows not counted yet; the count depends on the menu, which a child's change can
  // alter.
  p->MenuRows = -1;
  data->EndUpdate(false);
  // Tested only here, so that a parent without a window still has its kept pictures dropped and
  // starts fresh when it gets one.
  if (!form || !form->HandleAllocated()) return;
  if (HWND client = MDIClientOf(form))
    RedrawWindow(client, nullptr, nullptr,
                 RDW_FRAME | (Repaint ? RDW_UPDATENOW : 0) | RDW_ERASE | RDW_INTERNALPAINT | RDW_INVALIDATE);
  // No RDW_UPDATENOW here, even with Repaint: the parent's own frame and client are painted with
  // its next paint messages.
  RedrawWindow(form->Handle(), nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE);
  if (Repaint && p->BorderForm()) p->BorderForm()->UpdateBorderWindow(true, 255);
}

// ---------------------------------------------------------------- redraw locks

void TsSkinProvider::SetRedrawOff(bool WithParent) {
  // Takes two locks, the skin data's update count and the window's WM_SETREDRAW; each call needs
  // one SetRedrawOn with the same WithParent. The parent is called with false, so the recursion
  // ends after one step.
  skinData_->BeginUpdate();
  if (HWND wnd = TWinControl::HandleIfAllocated(ownerForm_)) SendMessageW(wnd, WM_SETREDRAW, 0, 0);
  if (WithParent && ownerForm_ && ownerForm_->FormStyle() == fsMDIChild)
    if (TsSkinProvider* p = LiveParent(); p && p != this) p->SetRedrawOff(false);
}

// Turning redraw on paints nothing by itself: what changed under the lock must be redrawn by the
// caller, as the SC_RESTORE branch of MDIChildSysCommand does.
void TsSkinProvider::SetRedrawOn(bool WithParent) {
  skinData_->EndUpdate(false);
  if (HWND wnd = TWinControl::HandleIfAllocated(ownerForm_)) SendMessageW(wnd, WM_SETREDRAW, 1, 0);
  if (WithParent && ownerForm_ && ownerForm_->FormStyle() == fsMDIChild)
    if (TsSkinProvider* p = LiveParent(); p && p != this) p->SetRedrawOn(false);
}

// ---------------------------------------------------------------- life of the provider

void TsSkinProvider::MDIAfterSetup() {
  if (!ownerForm_ || ownerForm_->FormStyle() != fsMDIChild) return;
  TsSkinProvider* p = LiveParent();
  if (!p || p == this || !p->SkinData()->Skinned(false)) return;
  // The new child can add its menu items and buttons to the parent's line, so the line is measured
  // again.
  p->MenuBandChanged();
}

// A child first takes its items out of the parent's line. For the parent itself the MDI support is
// switched off before the shared slot is emptied, so the slot is still filled while the support is
// taken down.
void TsSkinProvider::MDIBeforeDestroy() {
  if (!ownerForm_) return;
  if (ownerForm_->FormStyle() == fsMDIChild && ownerForm_->Menu()) {
    // The child's items leave the parent's line.
    if (TsSkinProvider* p = LiveParent(); p && p != this) {
      p->MenuBandChanged();
      // A region argument of 1 stands for the whole frame. The message is sent, not posted, so the
      // line is painted before this provider goes on with its end.
      if (HWND pw = TWinControl::HandleIfAllocated(p->OwnerForm())) SendMessageW(pw, WM_NCPAINT, 1, 0);
    }
  }
  if (MDIIconsOwner() == this) FreeMDIIconsForm();
  if (MDIParentProvider() == this) {
    SetMDISupport(false);
    MDIParentProvider() = nullptr;
  }
}

void TsSkinProvider::MDISkinRemoved() {
  if (!ownerForm_ || ownerForm_->FormStyle() != fsMDIForm) return;
  SetMDISupport(false);
  // The client and all the children in it are invalidated with erase, since their pictures still
  // show the skin.
  if (HWND client = MDIClientOf(ownerForm_))
    RedrawWindow(client, nullptr, nullptr, RDW_FRAME | RDW_ALLCHILDREN | RDW_ERASE | RDW_INVALIDATE);
}

void TsSkinProvider::MDINewSkin() {
  if (!ownerForm_ || ownerForm_->FormStyle() != fsMDIForm) return;
  TCustomForm* child = ownerForm_->ActiveMDIChild();
  // With a child active the parent is not Screen's active form, yet its frame has to be drawn as
  // active.
  if (child && Screen && Screen->ActiveForm() == child) FormActive = true;
  if (!mdiForm_) SetMDISupport(true);
}

// True means the redraw is dealt with here, also when a running animation makes it paint nothing.
// False means the form is no MDI parent with a window, and nothing was done.
bool TsSkinProvider::MDIRefreshRedraw() {
  if (!ownerForm_ || ownerForm_->FormStyle() != fsMDIForm || !ownerForm_->HandleAllocated()) return false;
  if (mdiForm_) mdiForm_->ConnectToClient();
  if (AnimationInProgress) return true;
  if (TCustomForm* child = MaximizedMDIChild(ownerForm_)) {
    // The maximised child covers the client: the frame and the child are painted again.
    SendMessageW(ownerForm_->Handle(), WM_NCPAINT, 1, 0);
    InvalidateRect(child->Handle(), nullptr, TRUE);
    return true;
  }
  // RDW_NOCHILDREN keeps this from reaching the client window, which is a child of the form; it
  // gets its own call below, again without the MDI children.
  RedrawWindow(ownerForm_->Handle(), nullptr, nullptr, RDW_FRAME | RDW_UPDATENOW | RDW_NOCHILDREN | RDW_ERASE | RDW_INVALIDATE);
  if (HWND client = MDIClientOf(ownerForm_))
    RedrawWindow(client, nullptr, nullptr, RDW_FRAME | RDW_UPDATENOW | RDW_NOCHILDREN | RDW_ERASE | RDW_INVALIDATE);
  return true;
}

void TsSkinProvider::MDIAfterScroll() {
  // Anything but the registered parent gets a null client here and leaves at the next line.
  HWND client = MDIParentProvider() == this ? MDIClientOf(ownerForm_) : nullptr;
  if (!client) return;
  RedrawWindow(client, nullptr, nullptr, RDW_FRAME | RDW_UPDATENOW | RDW_ALLCHILDREN | RDW_INVALIDATE);
}

// ---------------------------------------------------------------- painting

void TsSkinProvider::MDIRepaintParentFrame() {
  // Runs for a visible, skinned, maximised child whose set-up and showing are over. It paints the
  // parent's frame straight into the parent's window DC instead of sending WM_NCPAINT, so the
  // parent's message handlers are not run.
  if (!ownerForm_ || ownerForm_->FormStyle() != fsMDIChild || !ownerForm_->HandleAllocated() || ShowPending ||
      !drawNonClientArea_ || !IsZoomed(ownerForm_->Handle()) || FormDestroying() || !Skinned())
    return;
  TsSkinProvider* p = LiveParent();
  HWND pw = p && p != this ? TWinControl::HandleIfAllocated(p->OwnerForm()) : nullptr;
  if (!pw || !IsWindowVisible(pw) || !p->DrawsNonClient()) return;
  p->SkinData()->BgDirty = true;
  if (HDC dc = GetWindowDC(pw)) {
    p->PaintFrameToDC(dc);
    ReleaseDC(pw, dc);
  }
}

void TsSkinProvider::MDIPrintClient(HDC DC) {
  HWND client = ownerForm_ && ownerForm_->FormStyle() == fsMDIForm ? MDIClientOf(ownerForm_) : nullptr;
  if (!client || !DC || !ownerForm_->HandleAllocated()) return;
  RECT r{};
  GetWindowRect(client, &r);
  // From screen coordinates to the parent's client coordinates, the ones the DC is taken to use.
  MapWindowPoints(nullptr, ownerForm_->Handle(), reinterpret_cast<POINT*>(&r), 2);
  const int saved = SaveDC(DC);
  POINT org{};
  GetWindowOrgEx(DC, &org);
  // Moves the origin so that the client's own (0,0) lands at its place in the parent. With the
  // client at (4,50) and an old origin of (0,0) the new origin is (-4,-50), and the point (0,0) is
  // drawn at (4,50). The clip below is in these shifted coordinates, so it has to come after.
  SetWindowOrgEx(DC, org.x - r.left, org.y - r.top, nullptr);
  IntersectClipRect(DC, 0, 0, RectWidth(r), RectHeight(r));
  SendMessageW(client, WM_PRINT, reinterpret_cast<WPARAM>(DC), PRF_CLIENT | PRF_NONCLIENT | PRF_ERASEBKGND);
  // Undoes both the origin and the clip, so the caller gets its DC back as it was.
  RestoreDC(DC, saved);
}

void TsSkinProvider::MDIPaintGraphicControls(HDC DC) {
  if (!ownerForm_ || ownerForm_->FormStyle() != fsMDIForm || !ownerForm_->HandleAllocated()) return;
  // Not on the screen while the client's paint waits (an animation owns the picture).
  if (AnimPending || (AnimationInProgress && !DC) || FormDestroying()) return;
  HWND wnd = ownerForm_->Handle();
  // Null means paint on the window itself. A DC passed in belongs to the caller, so only one
  // fetched here is released at the end.
  HDC dc = DC ? DC : GetDC(wnd);
  if (!dc) return;
  const int saved = SaveDC(dc);
  PaintGraphicControls(dc, ownerForm_, POINT{0, 0}, true, &graphicsScratch_);
  RestoreDC(dc, saved);
  if (!DC) ReleaseDC(wnd, dc);
}

bool TsSkinProvider::HiddenBehindMaximizedChild() const {
  if (!ownerForm_ || ownerForm_->FormStyle() != fsMDIChild || !ownerForm_->HandleAllocated()) return false;
  HWND wnd = ownerForm_->Handle();
  HWND active = ActiveMDIChildWnd(ownerForm_);
  // The visibility test matters: while a child is being maximised MDIChildSysCommand takes
  // WS_VISIBLE from it, and until it shows, the children behind it still have to paint.
  return active && active != wnd && IsZoomed(active) && IsWindowVisible(active);
}

// The parent holds its paint back only while its frame is stale and the maximised child is in the
// middle of being shown.
bool TsSkinProvider::MDIParentPaintWaits() const {
  if (!ownerForm_ || ownerForm_->FormStyle() != fsMDIForm || !FrameDirty) return false;
  TCustomForm* child = MaximizedMDIChild(ownerForm_);
  return child && (child->FormState() & fsShowing);
}

bool TsSkinProvider::MDIKeepsTitleActive() const {
  if (!HasMDIButtons()) return false;
  TCustomForm* child = ownerForm_->ActiveMDIChild();
  return child && child->Active();
}

bool TsSkinProvider::MDIErasesPlain() const {
  return ownerForm_ && ownerForm_->FormStyle() == fsMDIForm && MaximizedMDIChild(ownerForm_) != nullptr;
}

void TsSkinProvider::MDIEraseShrinksCache() {
  if (!ownerForm_ || ownerForm_->FormStyle() != fsMDIChild || !ownerForm_->HandleAllocated()) return;
  TBitmap* cache = skinData_->CacheBmp.get();
  HWND wnd = ownerForm_->Handle();
  HWND client = MDIClientOf(ownerForm_);
  if (!cache || cache->Empty() || !client) return;
  // Only a child lying wholly inside the parent's client area.
  RECT w{}, c{};
  GetWindowRect(wnd, &w);
  GetClientRect(client, &c);
  MapWindowPoints(client, nullptr, reinterpret_cast<POINT*>(&c), 2);
  // A child that sticks out on even one side, by a single pixel, keeps its whole cache.
  if (w.left < c.left || w.top < c.top || w.right > c.right || w.bottom > c.bottom) return;
  // The height to keep: inner frame, caption, menu rows and one more line. With a frame of 4, a
  // caption of 26 and one row of 20 this gives 4 + 26 + 20 + 1 = 51. A negative row count is taken
  // as no rows.
  const int32_t title = InnerFrameWidth(wnd, borderForm_.get(), true) + CaptionHeight(true) +
                        std::max(0, MenuRowCount()) * MenuHeight() + 1;
  const int32_t width = cache->Width();
  // There must be something below the title to cut off; a cache no higher than the title stays
  // untouched.
  if (title <= 0 || title >= cache->Height()) return;
  // The title part stays as it was drawn (a cover form shows it); the rest is drawn again.
  auto keep = NewBitmap32(width, title);
  // GDI may still hold batched drawing for the bitmap; it has to be carried out before the pixels
  // are read directly.
  GdiFlush();
  CopyPixels(PixelViewOf(keep.get()), 0, 0, PixelViewOf(cache), 0, 0, width, title);
  // The title is copied out before the resize and back after it, so nothing depends on SetSize
  // keeping the old pixels.
  cache->SetSize(width, title);
  CopyPixels(PixelViewOf(cache), 0, 0, PixelViewOf(keep.get()), 0, 0, width, title);
  skinData_->BgDirty = true;
}

void TsSkinProvider::MDIErased() {
  if (!ownerForm_ || ownerForm_->FormStyle() != fsMDIChild || !ownerForm_->HandleAllocated()) return;
  // Cleared for any child with a window, zoomed or not: from here on its restore command works,
  // and its first paint no longer maximises it.
  ChildCreatedMaximized = false;
  // The active child provider is the provider of the active, maximised child only.
  HWND wnd = ownerForm_->Handle();
  if (IsZoomed(wnd) && ActiveMDIChildWnd(ownerForm_) == wnd)
    ActiveChildProvider() = this;
}

// True means the message has already been passed on here; false leaves it to the caller. The
// parent's caches are made stale first, a cover is laid over the parent, the message is passed on,
// the skinned title is painted, and only then is the cover taken away.
bool TsSkinProvider::MDIChildCaptionChange(TMessage& Message) {
  if (!ownerForm_ || ownerForm_->FormStyle() != fsMDIChild || !ownerForm_->HandleAllocated() ||
      !IsZoomed(ownerForm_->Handle()))
    return false;
  TsSkinProvider* p = LiveParent();
  HWND pw = p && p != this ? TWinControl::HandleIfAllocated(p->OwnerForm()) : nullptr;
  if (!pw) return false;
  // The system writes the parent's new title ("Parent - [Child]") and draws its own caption.
  skinData_->BgDirty = true;
  p->SkinData()->BgDirty = true;
  p->FrameDirty = true;
  p->DropCaptionCaches();
  if (IsWindowVisible(pw)) p->ShowCoverForm(false);
  // ShowCoverForm may have shown nothing, so the cover's real state is read; only a cover that is
  // visible is removed later.
  const bool covered = p->CoverForm && p->CoverForm->HandleAllocated() && IsWindowVisible(p->CoverForm->Handle());
  {
    // When the form's handler raises, the cover goes all the same (while its provider lives).
    TsSkinProvider* const coveredParent = p;
    // The shared flag outlives the parent's provider, so the guard can ask whether the raw pointer
    // beside it may still be used.
    const std::shared_ptr<bool> parentAlive = p->AliveFlag();
    bool passedOn = false;
    const ScopeExit uncover([&] {
      if (!passedOn && covered && *parentAlive) coveredParent->RemoveCoverForm();
    });
    CallSaved(Message);
    // Reached only when the handler returned normally. The guard then leaves the cover in place
    // for the repaint below, which removes it after the new title is drawn.
    passedOn = true;
  }
  // The handler may have closed or replaced the parent, so it is looked up again and must still
  // have the same window.
  if ((p = LiveParent()) && p->OwnerForm() && TWinControl::HandleIfAllocated(p->OwnerForm()) == pw) {
    // The skinned title is drawn below the cover before it goes.
    SendMessageW(pw, WM_NCPAINT, 1, 0);
    if (covered) p->RemoveCoverForm();
    if (p->BorderForm()) p->BorderForm()->UpdateBorderWindow(true, 255);
  }
  return true;
}

// ---------------------------------------------------------------- the mouse

void TsSkinProvider::MDIChildMaxButtonReleased() {
  // Only begins the hold on the parent's updates; the matching release is left to a later step.
  if (!ownerForm_ || ownerForm_->FormStyle() != fsMDIChild) return;
  if (TsSkinProvider* p = LiveParent(); p && p != this) p->SkinData()->BeginUpdate();
  if (ActiveChildProvider() == this) ActiveChildProvider() = nullptr;
}

// ---------------------------------------------------------------- messages

bool TsSkinProvider::FormStyleIs(TFormStyle Style) const { return ownerForm_ && ownerForm_->FormStyle() == Style; }

// A missing parent provider is supplied first, because the check at the end reads the parent
// through the slot. The mark is set anew for each child, so it speaks of the child made last.
void TsSkinProvider::MDIChildCreating() {
  if (!FormStyleIs(fsMDIChild)) return;
  // A parent without a provider gets one, so that the child's buttons have a line.
  if (!MDIParentProvider() && ForeignHooks().AdoptWindow && Application && Application->MainForm())
    if (HWND main = TWinControl::HandleIfAllocated(Application->MainForm()); main && !AskWindow(main, AC_QUERYSKINNED))
      ForeignHooks().AdoptWindow(main, nullptr);
  if (TsSkinProvider* p = MDIParentProvider(); p && p->OwnerForm())
    ChildCreatedMaximized = MaximizedMDIChild(p->OwnerForm()) != nullptr;
}

// True means the message is answered and must not go further. Only the four paint messages are
// looked at.
bool TsSkinProvider::MDIChildPaintsNothing(TMessage& Message) {
  switch (Message.Msg) {
    case WM_NCPAINT:
    case WM_ERASEBKGND:
    case WM_PAINT:
    case WM_PRINT:
      break;
    default:
      return false;
  }
  if (!FormStyleIs(fsMDIChild) || !HiddenBehindMaximizedChild()) return false;
  // Behind a maximised child nothing of this one is seen.
  if (Message.Msg == WM_PAINT) {
    // The empty paint validates the update region; without it Windows would go on sending
    // WM_PAINT.
    PAINTSTRUCT ps{};
    BeginPaint(ownerForm_->Handle(), &ps);
    EndPaint(ownerForm_->Handle(), &ps);
  }
  // A result of 1 for the erase tells Windows that the background needs no further erasing.
  Message.Result = Message.Msg == WM_ERASEBKGND ? 1 : 0;
  return true;
}

// Runs once the message has been handled, so the window's state read here is the new one. Forms
// that are neither MDI parent nor child, or that are being destroyed, are left alone.
void TsSkinProvider::MDIAfterMessage(const TMessage& Message) {
  if (!ownerForm_ || !ownerForm_->HandleAllocated() || FormDestroying()) return;
  const TFormStyle style = ownerForm_->FormStyle();
  if (style != fsMDIChild && style != fsMDIForm) return;
  HWND wnd = ownerForm_->Handle();
  const bool child = style == fsMDIChild;
  switch (Message.Msg) {
    case WM_ACTIVATE: {
      if (!child || !ownerForm_->Showing() || (ownerForm_->FormState() & fsCreating)) return;
      TsSkinProvider* p = LiveParent();
      if (!p) return;
      TCustomForm* parent = p->OwnerForm();
      // The activation changes which title is the active one, so the frames of the other visible
      // children are painted again.
      for (int i = 0; i < parent->MDIChildCount(); ++i) {
        TCustomForm* other = parent->MDIChildren(i);
        if (other != ownerForm_ && other->HandleAllocated() && IsWindowVisible(other->Handle()))
          SendMessageW(other->Handle(), WM_NCPAINT, 1, 0);
      }
      p->SkinData()->BgDirty = true;
      return;
    }
    case WM_SHOWWINDOW:
      // Only the showing counts, not the hiding.
      if (Message.WParam != 1 || ParentOpeningShowsPlainly(Message)) return;
      if (child) {
        if (IsZoomed(wnd))
          if (TsSkinProvider* p = LiveParent()) p->RefreshMenuLine();
      } else if (ForeignHooks().AdoptWindow) {
        // Children made before the parent showed are skinned with it.
        for (int i = 0; i < ownerForm_->MDIChildCount(); ++i) {
          TCustomForm* c = ownerForm_->MDIChildren(i);
          if (c->HandleAllocated() && !AskWindow(c->Handle(), AC_QUERYSKINNED))
            ForeignHooks().AdoptWindow(c->Handle(), nullptr);
        }
      }
      return;
    case WM_PAINT:
      // A child made while the active child was maximised maximises itself once its first
      // paint is done (a plain background clears the mark on its erase); its restore waits
      // until then.
      if (!child || !ChildCreatedMaximized || !skinData_->ComplexBackground() ||
          (ownerForm_->ControlState() & csPaintCopy) || !ownerForm_->Showing())
        return;
      // Cleared before the command is sent, since maximising brings further paints through this
      // same case.
      ChildCreatedMaximized = false;
      if (!IsZoomed(wnd)) SendMessageW(wnd, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
      return;
    case WM_MDIACTIVATE:
      if (!child) return;
      // The child being activated becomes the active child provider; the one left is no
      // longer it.
      if (reinterpret_cast<HWND>(Message.LParam) == wnd)
        ActiveChildProvider() = this;
      else if (reinterpret_cast<HWND>(Message.WParam) == wnd && ActiveChildProvider() == this)
        ActiveChildProvider() = nullptr;
      // For a child, lParam names the window being activated and wParam the one left. The slot is
      // emptied only by its holder, so the order in which the two children get the message does
      // not matter.
      return;
    default:
      return;
  }
}

// Refreshes the parent's frame only for a maximised active child. It goes by the form's
// WindowState(), where most of this file asks the window with IsZoomed.
void TsSkinProvider::MDIParentFollowsActiveChild() {
  TsSkinProvider* parent = MDIParentProvider();
  if (parent && parent->MDIForm() && parent->OwnerForm()) {
    TCustomForm* child = parent->OwnerForm()->ActiveMDIChild();
    if (child && child->WindowState() == wsMaximized) parent->MDIForm()->RefreshFrame();
  }
}

void TsSkinProvider::MDIParentLineFollows(HWND Wnd) {
  if (ownerForm_->FormStyle() != fsMDIChild) return;
  TsSkinProvider* parent = MDIParentProvider();
  // Only a child that is not zoomed gets here: its menu and buttons leave the parent's line, so
  // the parent's whole frame is rendered again and painted at once.
  if (parent && parent->OwnerForm() && parent->OwnerForm()->HandleAllocated() && !IsZoomed(Wnd)) {
    MenuHooked = false;
    parent->MenuBandChanged(true);
    SendMessageW(parent->OwnerForm()->Handle(), WM_NCPAINT, 0, 0);
  }
}

// The step WmSize runs between the frame's update and keeping the client rectangle. When
// FrameFollowsSize reports a kept cache it has returned before painting, so the frame paint is
// made up for here.
void TsSkinProvider::MDISized(const TMessage& Message, bool CacheKept) {
  const TacCallOutWatch still(*this);
  if (CacheKept) MDISizeKeptCache(Message);
  // The messages sent by the step before can run form code that frees this provider.
  if (still.Provider()) MDIChildSized(Message);
}

void TsSkinProvider::MDIChildSized(const TMessage& Message) {
  if (!FormStyleIs(fsMDIChild) || !ownerForm_->HandleAllocated() || FormDestroying()) return;
  HWND wnd = ownerForm_->Handle();
  // The active child maximised without its maximise command (the MDI client's maximise
  // message, ShowWindow) hears of it only here: no activation comes, it is active already.
  if (Message.WParam != SIZE_MAXIMIZED || !IsZoomed(wnd)) return;
  if (ActiveMDIChildWnd(ownerForm_) == wnd)
    ActiveChildProvider() = this;
}

void TsSkinProvider::MDIChildNcActivated() {
  if (!ownerForm_ || ownerForm_->FormStyle() != fsMDIChild || !ownerForm_->HandleAllocated()) return;
  const uint32_t state = ownerForm_->FormState();
  // Only while a child made by the MDI client is being shown.
  if (!IsWindowVisible(ownerForm_->Handle()) || !(state & fsShowing) || !(state & fsCreatedMDIChild)) return;
  TsSkinProvider* p = LiveParent();
  if (!p || p == this || !p->MDIForm()) return;
  const TacCallOutWatch still(*this);
  // The set-up can run form code, so this provider and the parent are both checked again before
  // the parent's line is measured.
  if (!systemMenuMade_) SetupSkin();
  if (!still.Provider() || !(p = LiveParent()) || !p->MDIForm()) return;
  p->MenuBandChanged();
  p->MDIForm()->RefreshFrame();
  if (HWND pw = TWinControl::HandleIfAllocated(p->OwnerForm())) SendMessageW(pw, WM_NCPAINT, 1, 0);
  // Painting the parent may have ended it; it is looked up once more before its client's frame is
  // painted.
  if ((p = LiveParent()))
    if (HWND client = MDIClientOf(p->OwnerForm())) SendMessageW(client, WM_NCPAINT, 1, 0);
}

// The size is unchanged for the cache, but the picture may not be: a parent with a complex
// background paints its frame again, and a child just maximised makes the parent's frame stale and
// invalidates itself with its controls.
void TsSkinProvider::MDISizeKeptCache(const TMessage& Message) {
  if (!ownerForm_ || !ownerForm_->HandleAllocated()) return;
  HWND wnd = ownerForm_->Handle();
  if (ownerForm_->FormStyle() == fsMDIForm) {
    if (skinData_->ComplexBackground()) SendMessageW(wnd, WM_NCPAINT, 1, 0);
  } else if (ownerForm_->FormStyle() == fsMDIChild && Message.WParam == SIZE_MAXIMIZED && IsZoomed(wnd)) {
    if (TsSkinProvider* p = LiveParent(); p && p != this) {
      p->SkinData()->BgDirty = true;
      p->FrameDirty = true;
    }
    RedrawWindow(wnd, nullptr, nullptr, RDW_FRAME | RDW_ALLCHILDREN | RDW_INVALIDATE);
  }
}

void TsSkinProvider::MDIChildShown() {
  if (!ownerForm_ || ownerForm_->FormStyle() != fsMDIChild || !ownerForm_->HandleAllocated() ||
      !IsZoomed(ownerForm_->Handle()))
    return;
  RefreshMDIParent(true);
}

// Does not touch its own form, whose window is gone; all the work is on the parent.
void TsSkinProvider::MDIChildWindowGone() {
  TsSkinProvider* p = LiveParent();
  if (!p || p == this || !p->MDIForm() || !p->SkinData()->Skinned(false)) return;
  p->RefreshMenuLine();
  TCustomForm* parent = p->OwnerForm();
  // With no child left the bare client shows, so it is erased and painted at once. While another
  // child is active the menu line is enough.
  if (!parent->ActiveMDIChild())
    if (HWND client = MDIClientOf(parent))
      RedrawWindow(client, nullptr, nullptr, RDW_FRAME | RDW_UPDATENOW | RDW_ERASE | RDW_INTERNALPAINT | RDW_INVALIDATE);
}

// ---------------------------------------------------------------- window commands

bool TsSkinProvider::MDIParentCommandDone(const TMessage& Message, HWND Wnd) {
  if (!FormStyleIs(fsMDIForm)) return false;
  // Windows uses the low four bits of the command itself, so they are masked off: 0xF032, sent for
  // a double click on the caption, gives 0xF030, SC_MAXIMIZE.
  const WPARAM family = Message.WParam & 0xFFF0;
  if (family == SC_MINIMIZE || family == SC_MAXIMIZE || family == SC_RESTORE) {
    skinData_->BgDirty = true;
    MenuRows = -1;
    SendMessageW(Wnd, WM_NCPAINT, 0, 0);
  }
  return true;
}

// Runs the child's command through the form's own handling and brings the parent into line
// afterwards. The command can free the child, its provider or the parent, so each branch checks
// the provider after CallSaved before touching its members, and looks the parent up anew.
void TsSkinProvider::MDIChildSysCommand(TMessage& Message) {
  HWND wnd = ownerForm_->Handle();
  const WPARAM family = Message.WParam & 0xFFF0;
  const TacCallOutWatch still(*this);
  const bool minimized = IsIconic(wnd) != FALSE;
  // A minimised child counts as maximised when it is restored: the parent's line changes.
  const bool maximized = IsZoomed(wnd) || (family == SC_RESTORE && minimized);
  TsSkinProvider* parent = LiveParent();
  bool parentFrozen = false;
  // A command that can take the child out of the maximised state holds the parent's updates until
  // the end, so that its frame is not rendered halfway. Maximising needs no such hold.
  if (maximized && family != SC_MAXIMIZE && parent && parent != this) {
    parent->SkinData()->BeginUpdate();
    parentFrozen = true;
  }
  auto sync = [this] {
    SyncSystemMenu(true);
  };
  // Whatever happened, the parent is not left frozen.
  auto thaw = [&] {
    if (!parentFrozen) return;
    // HeldBack is asked so that a hold already released on the way is not released twice.
    if (TsSkinProvider* p = LiveParent(); p && p->SkinData()->HeldBack()) p->SkinData()->EndUpdate(false);
  };
  switch (family) {
    case SC_MINIMIZE:
      CallSaved(Message);
      if (!still.Provider()) return thaw();
      if (ActiveChildProvider() == this) ActiveChildProvider() = nullptr;
      RefreshMDIParent(true);
      sync();
      skinData_->BgDirty = true;
      RefreshMDIParent(true);
      // The minimise animation (when on) no longer covers the form.
      if (Message.WParam == SC_MINIMIZE && MinimizeAnimationOn())
        AnimPending = false;
      return thaw();
    case SC_MAXIMIZE: {
      // Set before the command, so that messages arriving while the window grows already find this
      // child in the slot.
      ActiveChildProvider() = this;
      // Maximised without being drawn on the way; drawn once at its new size.
      const LONG style = GetWindowLongW(wnd, GWL_STYLE);
      SetWindowLongW(wnd, GWL_STYLE, style & ~WS_VISIBLE);
      CallSaved(Message);
      if (!still.Provider() || !IsWindow(wnd)) return thaw();
      // The style is read afresh because maximising changed it; only the visible bit comes from
      // the old value, so a child that was hidden stays hidden.
      SetWindowLongW(wnd, GWL_STYLE, GetWindowLongW(wnd, GWL_STYLE) | (style & WS_VISIBLE));
      RedrawWindow(wnd, nullptr, nullptr,
                   RDW_FRAME | RDW_UPDATENOW | RDW_ERASE | RDW_INTERNALPAINT | RDW_INVALIDATE | RDW_ALLCHILDREN);
      RefreshMDIParent(true);
      sync();
      return thaw();
    }
    case SC_CLOSE: {
      if (maximized) RefreshMDIParent(true);
      TsSkinProvider* p = LiveParent();
      const bool hadRegionLock = p && p->NoRegion;
      // Raised on the parent while the child closes. The earlier value is put back afterwards
      // rather than false, so a close inside another close does not end the outer one's lock.
      if (p) p->NoRegion = true;
      CallSaved(Message);
      if ((p = LiveParent())) p->NoRegion = hadRegionLock;
      // A close can be refused; a child that is still there loses its hovered button.
      if (still.Provider()) SetHotButton(0, false);
      RefreshMDIParent(true);
      return thaw();
    }
    case SC_RESTORE: {
      if (ChildCreatedMaximized) {
        // The command ends here unhandled: a child still waiting to maximise itself must not be
        // restored first.
        Message.Result = 0;
        return thaw();
      }
      if (ActiveChildProvider() == this) ActiveChildProvider() = nullptr;
      SetRedrawOff(true);
      CallSaved(Message);
      if (!still.Provider() || !IsWindow(wnd)) {
        // This provider may be gone, so the parent's half of SetRedrawOff(true) is released on the
        // parent directly.
        if (TsSkinProvider* p = LiveParent()) p->SetRedrawOn(false);
        return thaw();
      }
      skinData_->BgDirty = true;
      // Done while redraw is still off, so the change of style does not show before the full
      // redraw below.
      SyncSysMenuStyle(true);
      SetRedrawOn(true);
      RedrawWindow(wnd, nullptr, nullptr, RDW_FRAME | RDW_UPDATENOW | RDW_ERASE | RDW_INVALIDATE | RDW_ALLCHILDREN);
      if (TsSkinProvider* p = LiveParent()) {
        TCustomForm* pf = p->OwnerForm();
        for (int i = 0; i < pf->MDIChildCount(); ++i) {
          TCustomForm* other = pf->MDIChildren(i);
          // Children other than this one that are still zoomed are set to normal too, so that none
          // stays maximised after the restore.
          if (other == ownerForm_ || !other->HandleAllocated() || !IsZoomed(other->Handle())) continue;
          other->SetWindowState(wsNormal);
          RedrawWindow(other->Handle(), nullptr, nullptr, RDW_FRAME | RDW_ERASE | RDW_INVALIDATE | RDW_ALLCHILDREN);
        }
      }
      RefreshMDIParent(true);
      sync();
      return thaw();
    }
    case SC_KEYMENU:
      // The menu key pressed in a child opens the parent's line (the system's MDI child
      // passes the command to the frame); the parent is not frozen while its menu loop runs.
      thaw();
      parentFrozen = false;
      CallSaved(Message);
      return;
    default:
      CallSaved(Message);
      return thaw();
  }
}

}  // namespace qv::skin
