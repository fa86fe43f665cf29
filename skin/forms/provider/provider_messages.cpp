// The window and component messages of a skinned form that neither the mouse nor the
// painting code answers: sizing and activation bookkeeping, the window commands, the show
// and hide effects, the preview handshake with the skin editor, the live skin push and the
// wait for running fades when the session ends.
#include <algorithm>
#include <vector>

#include "core/alpha_commands.h"
#include "forms/provider/form_picture.h"
#include "gdi/layered_windows.h"
#include "forms/provider/provider_message_numbers.h"
#include "forms/provider/skin_provider.h"
#include "core/live_skin_block.h"
#include "forms/provider/system_menu.h"
#include "gdi/alpha_message.h"
#include "gdi/adapter_seams.h"
#include "gdi/engine_flags.h"
#include "gdi/fade_timer.h"
#include "gdi/skin_effects.h"
#include "gdi/skin_manager.h"
#include "gdi/skin_utils_win.h"
#include "gui/messages.h"

namespace qv::skin {

HWND PreviewWnd = nullptr;

namespace {

constexpr int kTabSelChange = -551;                   // TCN_SELCHANGE
constexpr uint32_t kMovingOrAnimating = kBlendOnMoving | kMinimizing | kRestoring;
constexpr uint16_t kSkinStateUpdating = 0x800;
constexpr WPARAM kScDragMove = 0xF012;  // SC_MOVE + HTCAPTION

TacFormHide* HideEffect(TsSkinManager* M) { return M ? M->AnimEffects()->FormHide() : nullptr; }

bool HideEffectWanted(TsSkinManager* M) {
  TacFormHide* h = HideEffect(M);
  return h && h->Active() && h->Time() > 0;
}

bool MinimizingActive(TsSkinManager* M) { return M && M->AnimEffects()->Minimizing()->Active(); }

bool IsMainForm(TCustomForm* F) { return Application && Application->MainForm() == F; }

bool IsLayered(HWND Wnd) { return (GetWindowLongW(Wnd, GWL_EXSTYLE) & WS_EX_LAYERED) != 0; }

// The frame cache holds a picture of the form that the hide effect can show (a minimise
// empties it; the next frame paint makes it again).
bool HasFramePicture(const TsCommonData* D) { return D && D->CacheBmp && !D->CacheBmp->Empty(); }

// The system's minimise and restore animation switched off for one call.
class NoSystemAnimation {
 public:
  NoSystemAnimation() : was_(WindowAnimationOn()) {
    if (was_) SetWindowAnimation(false);
  }
  ~NoSystemAnimation() {
    if (was_) SetWindowAnimation(true);
  }
  NoSystemAnimation(const NoSystemAnimation&) = delete;
  NoSystemAnimation& operator=(const NoSystemAnimation&) = delete;

 private:
  bool was_;
};

// The speed buttons below Parent (at any depth) that still show the mouse over them, but
// the one whose address is Except.
void CollectHoveredSpeedButtons(TWinControl* Parent, LPARAM Except, std::vector<TControl*>& Out) {
  for (int i = 0; i < Parent->ControlCount(); ++i) {
    TControl* c = Parent->Controls(i);
    if (reinterpret_cast<LPARAM>(c) != Except)
      if (auto* sc = dynamic_cast<IacSkinnedControl*>(c))
        if (TsCommonData* cd = sc->SkinData(); cd && cd->KindCode == kKindSpeedButton && cd->MouseAbove)
          Out.push_back(c);
    if (auto* w = dynamic_cast<TWinControl*>(c)) CollectHoveredSpeedButtons(w, Except, Out);
  }
}

// The visible windowed children of Form stop drawing; their windows are noted, so that
// their drawing comes back even when the form or its provider is gone meanwhile.
void HoldRedrawOfChildren(TWinControl* Form, std::vector<HWND>& Held) {
  for (int i = 0; i < Form->ControlCount(); ++i) {
    auto* w = dynamic_cast<TWinControl*>(Form->Controls(i));
    if (w && w->Visible() && w->HandleAllocated()) {
      Held.push_back(w->Handle());
      w->Perform(WM_SETREDRAW, 0, 0);
    }
  }
}

void ReleaseRedrawOfChildren(std::vector<HWND>& Held) {
  std::vector<HWND> held;
  held.swap(Held);
  for (HWND w : held)
    if (IsWindow(w)) SendMessageW(w, WM_SETREDRAW, 1, 0);
}

}  // namespace

// ---------------------------------------------------------------- showing

bool TsSkinProvider::ParentOpeningShowsPlainly(const TMessage& Message) const {
  // The main form coming back with its owner while the minimise animation is on: the
  // animation brings it back, the show is passed on and nothing else happens.
  return Message.Msg == WM_SHOWWINDOW && Message.LParam == SW_PARENTOPENING && ownerForm_ &&
         ownerForm_->FormStyle() != fsMDIChild && MinimizingActive(SkinManager()) && IsMainForm(ownerForm_);
}

// ---------------------------------------------------------------- preview protocol

void TsSkinProvider::PreviewHandshake(HWND Wnd) {
  if (!PreviewMode || PreviewWnd || !Wnd) return;
  if (Application && Application->MainForm()) {
    TCustomForm* main = Application->MainForm();
    if (!main->HandleAllocated() || main->Handle() != Wnd) return;
  }
  PreviewWnd = Wnd;
  PreviewMode = false;  // once per process
  for (int i = 0; i < kPreviewTries; ++i) {
    HWND editor = FindWindowA(nullptr, kSkinEditorTitle);
    if (!editor) return;
    // The editor is another program: a hung or slow one must not hold the form's show.
    DWORD_PTR answer = 0;
    if (!SendMessageTimeoutA(editor, SM_PREVIEWCMD, 3, reinterpret_cast<LPARAM>(Wnd),
                             SMTO_ABORTIFHUNG | SMTO_NORMAL, kPreviewSendTimeout, &answer))
      return;
    if (answer == 1) return;
  }
}

void TsSkinProvider::LiveSkinPush(TMessage& Message) {
  const std::shared_ptr<bool> alive = alive_;
  CallSaved(Message);
  // The form's own handler may have freed the provider (or the form).
  if (!*alive || FormDestroying()) return;
  if (Message.Result != 0 || !ownerForm_->HandleAllocated() || ownerForm_->Handle() != PreviewWnd || CopyDataBusy)
    return;
  if (!Message.LParam) return;
  TsSkinManager* m = SkinManager();
  if (!m) return;
  auto* data = reinterpret_cast<const COPYDATASTRUCT*>(Message.LParam);
  if (!data->lpData || !ParseLiveSkinBlock(data->lpData, data->cbData)) return;  // not a skin block
  // The block is copied and the sender answered (1, the answer to every skin block) before
  // the skin is applied: the editor does not wait while the skin loads (an error in it is
  // shown in a modal message box), and its copy of the block is not read after the answer.
  // A longer block is taken too: its known part only.
  const auto* bytes = static_cast<const uint8_t*>(data->lpData);
  std::vector<uint8_t> block(bytes, bytes + kLiveSkinBlockSize);
  COPYDATASTRUCT local = *data;
  local.lpData = block.data();
  local.cbData = static_cast<DWORD>(block.size());
  Message.Result = 1;
  ReplyMessage(1);
  CopyDataBusy = true;
  try {
    Message.Result = LoadSkinFromCopyData(&local, m, Message.Result);
  } catch (...) {
    if (*alive) CopyDataBusy = false;
    throw;
  }
  if (*alive) CopyDataBusy = false;
}

// ---------------------------------------------------------------- unskinned forms

void TsSkinProvider::UnskinnedAfterSteps(const TMessage& Message) {
  if (Message.Msg != WM_WINDOWPOSCHANGED || !ownerForm_ || !ownerForm_->HandleAllocated()) return;
  const auto* pos = reinterpret_cast<const WINDOWPOS*>(Message.LParam);
  TsSkinManager* m = SkinManager();
  HWND wnd = ownerForm_->Handle();
  if (!pos || !(pos->flags & SWP_HIDEWINDOW) || !m || !m->Active() || !LayeredWindowsAvailable() || IsIconic(wnd) ||
      InHideEffect || !drawNonClientArea_ || !HideEffectWanted(m))
    return;
  // A form without a skin of its own (its section is not in the skin) still fades out.
  const std::shared_ptr<bool> alive = alive_;
  // This form's fade gets a timer of its own: one still fading another form runs on.
  if (FormEffectCalls().ForgetHideTimer) FormEffectCalls().ForgetHideTimer();
  InHideEffect = true;
  if (FormEffectCalls().HideForm) FormEffectCalls().HideForm(this);
  if (!*alive) return;
  if (ownerForm_->HandleAllocated()) SetLayeredMode(ownerForm_->Handle(), false);
  InHideEffect = false;
}

// ---------------------------------------------------------------- end of session

void TsSkinProvider::WaitForFades() {
  FadesStopped = true;
  // Every fade ends at its next tick once the session ends; a fade whose owner never frees
  // it must not keep the system waiting for the answer.
  const DWORD start = GetTickCount();
  while (FadeTimerCount > 0 && GetTickCount() - start < kEndSessionFadeWait) {
    if (Application)
      Application->ProcessMessages();
    else {
      MSG msg;
      while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
      }
    }
    if (FadeTimerCount > 0) MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
  }
}

// ---------------------------------------------------------------- show and hide effects

void TsSkinProvider::ShowEffect(TMessage& Message) {
  HWND wnd = ownerForm_->Handle();
  const std::shared_ptr<bool> alive = alive_;
  TsSkinManager* m = SkinManager();
  StateFlags &= ~kHiddenByEffect;
  // The border window follows the form again (it held the form's picture for the hide).
  if (borderForm_) borderForm_->ForgetShown();
  if (PreviewMode && (!Application || !Application->MainForm() || IsMainForm(ownerForm_))) PreviewHandshake(wnd);
  UpdateMenus(skinData_->Skinned(false));
  if (adapter_) adapter_->ScanControls(nullptr);
  TacFormShow* show = m ? m->AnimEffects()->FormShow() : nullptr;
  AnimPending = show && show->Active() && wnd != PreviewWnd;
  bool layered = false;
  // Taken out of sight by the layered mode's end: the animation shows the window.
  bool waitsForAnimation = false;
  std::vector<HWND> heldChildren;
  // An error below (a handler of the show, the animation), or the provider freed by one,
  // leaves the form visible and painted, not layered at alpha 1, out of sight or with its
  // children's drawing held.
  struct Unwind {
    TsSkinProvider* P;
    HWND Wnd;
    const std::shared_ptr<bool>& Alive;
    const bool& Layered;
    const bool& WaitsForAnimation;
    std::vector<HWND>& Held;
    bool Armed = true;
    ~Unwind() {
      if (!Armed) return;
      if (*Alive) {
        P->AnimPending = false;
        P->ShowPending = false;
        if (P->skinData_) P->skinData_->SetUpdating(false);
      }
      ReleaseRedrawOfChildren(Held);
      if (!IsWindow(Wnd)) return;
      if (Layered) SetWindowLongW(Wnd, GWL_EXSTYLE, GetWindowLongW(Wnd, GWL_EXSTYLE) & ~WS_EX_LAYERED);
      // The window's form is alive while its window is (the form destroys it).
      TWinControl* form = TWinControl::FindControl(Wnd);
      if (WaitsForAnimation && form && form->Showing() && !(GetWindowLongW(Wnd, GWL_STYLE) & WS_VISIBLE))
        SendMessageW(Wnd, WM_SETREDRAW, 1, 0);
      RedrawWindow(Wnd, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
    }
  } unwind{this, wnd, alive, layered, waitsForAnimation, heldChildren};
  if (AnimPending) {
    skinData_->SetUpdating(true);
    ShowPending = true;
    // Layered with alpha 1: shown but practically invisible until the animation runs.
    layered = SetLayeredMode(wnd, true);
    if (layered) {
      ApplyWindowRegion(false);
      InRegionUpdate = false;
    }
    HoldRedrawOfChildren(ownerForm_, heldChildren);
  } else {
    skinData_->SetUpdating(false);
  }
  SyncBorderWindow(m && m->ExtendedBorders());
  CallSaved(Message);
  if (!*alive) return;
  CheckScrollAdapter();
  if (AnimPending) {
    ReleaseRedrawOfChildren(heldChildren);
    if (layered) {
      SetLayeredMode(wnd, false);
      waitsForAnimation = true;
    }
    layered = false;
    AnimPending = false;
    if (FormEffectCalls().ShowForm) FormEffectCalls().ShowForm(this, show->Time(), 255, show->Mode());
    if (!*alive) return;
    ShowPending = false;
    // Whatever the animation left undone: the form ends painted in full.
    if (skinData_->Updating) skinData_->SetUpdating(false);
    if (IsWindowVisible(wnd) && !IsLayered(wnd)) {
      skinData_->BgDirty = true;
      FrameDirty = true;
      RedrawWindow(wnd, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
    }
  }
  unwind.Armed = false;
  if (StateFlags & kHiddenByEffect) {
    // The border window, made or hidden while the form was still invisible, took that hide
    // for one by the hide effect and held its picture: the form is shown, the border window
    // follows it again.
    StateFlags &= ~kHiddenByEffect;
    if (borderForm_) {
      borderForm_->ForgetShown();
      borderForm_->UpdateBorderWindow(true, 255);
    }
  }
  MDIChildShown();
}

void TsSkinProvider::PrepareHidePicture() {
  // (Only with a frame picture: the callers check it.)
  StateFlags |= kHiddenByEffect;
  PaintFormToBitmap(skinData_->CacheBmp.get(), this);
  if (TacBorderForm* border = borderForm_.get(); border && border->BorderWnd && border->BorderWnd->HandleAllocated()) {
    HWND bw = border->BorderWnd->Handle();
    border->HoldShown();
    SetWindowRgn(bw, border->BuildRegion(0, 0), FALSE);
    UpdateLayeredFromBitmap(bw, skinData_->CacheBmp.get(), 255, nullptr);
    SetWindowPos(bw, nullptr, 0, 0, 0, 0,
                 SWP_NOSENDCHANGING | SWP_NOOWNERZORDER | SWP_SHOWWINDOW | SWP_NOACTIVATE | SWP_NOREDRAW |
                     SWP_NOMOVE | SWP_NOSIZE);
  }
}

void TsSkinProvider::DropSnapshot() {
  if (!SnapshotForm) return;
  TForm* f = SnapshotForm;
  SnapshotForm = nullptr;
  Free(f);
}

bool TsSkinProvider::HideOnPosChanging(TMessage& Message) {
  HWND wnd = ownerForm_->Handle();
  // (Swallowed before this while a region is set or the form is read: FormWindowProc.)
  TsSkinManager* m = SkinManager();
  auto* pos = reinterpret_cast<WINDOWPOS*>(Message.LParam);
  if (pos && m && LayeredWindowsAvailable() && drawNonClientArea_ && !InHideEffect) {
    if ((pos->flags & SWP_HIDEWINDOW) && HasFramePicture(skinData_.get()) && !IsIconic(wnd) && m->MinimizeState() != 2 &&
        HideEffectWanted(m) && !(StateFlags & kHiddenByEffect)) {
      PrepareHidePicture();
      if (!borderForm_) {
        DropSnapshot();
        SnapshotForm = MakeSnapshotForm(wnd);
      }
    } else if (TacBorderForm* border = borderForm_.get();
               border && pos->cx != 0 && pos->cy != 0 && (pos->flags & SWP_NOACTIVATE) &&
               !(pos->flags & (SWP_NOMOVE | SWP_NOSIZE)) &&
               (pos->cx < LastClientRect.right || pos->cy < LastClientRect.bottom) && !SkinnedScrollBarShown() &&
               border->BorderWnd && border->BorderWnd->HandleAllocated()) {
      // Shrinking: the border window's hole follows before the form is placed behind it.
      StateFlags |= kBorderFollowsSize;
      HWND bw = border->BorderWnd->Handle();
      SetWindowRgn(bw, border->BuildRegion(pos->cx, pos->cy), FALSE);
      SetWindowPos(wnd, bw, 0, 0, 0, 0,
                   SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOREDRAW | SWP_NOOWNERZORDER | SWP_NOSENDCHANGING);
      StateFlags &= ~kBorderFollowsSize;
    }
  }
  CallSaved(Message);
  return true;
}

void TsSkinProvider::HideOnPosChanged(TMessage& Message) {
  HWND wnd = ownerForm_->Handle();
  TsSkinManager* m = SkinManager();
  auto* pos = reinterpret_cast<WINDOWPOS*>(Message.LParam);
  if (!pos || !m || !LayeredWindowsAvailable() || !drawNonClientArea_) {
    CallSaved(Message);
    return;
  }
  ZoomedSkinCaption = IsZoomed(wnd) && borderForm_ && CaptionHeight(true) < CaptionHeight(false) + 4;
  if (!InHideEffect && (pos->flags & SWP_HIDEWINDOW) && HasFramePicture(skinData_.get()) && !IsIconic(wnd)) {
    if (m->MinimizeState() == 2) {
      if (IsMainForm(ownerForm_) && MinimizingActive(m)) {
        const std::shared_ptr<bool> alive = alive_;
        CallSaved(Message);
        if (*alive) AnimPending = false;
        return;
      }
    } else if (HideEffectWanted(m)) {
      // Under composition the window goes practically invisible (layered at alpha 1), so
      // that the system shows no hide of its own; the animation shows the form's picture.
      const bool layered = IsDwmCompositionEnabled() && SetLayeredMode(wnd, true);
      const std::shared_ptr<bool> alive = alive_;
      CallSaved(Message);
      if (!*alive) return;
      InHideEffect = true;
      if (FormEffectCalls().HideForm) FormEffectCalls().HideForm(this);
      if (!*alive) return;
      // The layered mode ends with the hide: left on, the next show would bring the form
      // back at alpha 1.
      if (layered && ownerForm_->HandleAllocated())
        SetWindowLongW(wnd, GWL_EXSTYLE, GetWindowLongW(wnd, GWL_EXSTYLE) & ~WS_EX_LAYERED);
      if (!(Application && Application->Terminated())) InHideEffect = false;
      // A snapshot the animation did not take over does not stay on screen.
      DropSnapshot();
      return;
    }
  }
  // The window is gone without the effect: nothing keeps its picture on screen.
  if (pos->flags & SWP_HIDEWINDOW) DropSnapshot();
  const std::shared_ptr<bool> alive = alive_;
  CallSaved(Message);
  if (!*alive || FormDestroying()) return;
  if (borderForm_ && !(pos->flags & (SWP_NOREDRAW | SWP_FRAMECHANGED)) && !(StateFlags & 0x80))
    borderForm_->UpdateBorderWindow(false, 255);
}

// ---------------------------------------------------------------- window commands

void TsSkinProvider::SysCommand(TMessage& Message) {
  HWND wnd = ownerForm_->Handle();
  const WPARAM command = Message.WParam;
  const WPARAM family = command & 0xFFF0;
  TsSkinManager* m = SkinManager();
  const std::shared_ptr<bool> alive = alive_;
  const bool mdiChild = ownerForm_->FormStyle() == fsMDIChild;
  if (!mdiChild) {
    if (command == kScDragMove) {
      ownerForm_->Repaint();
    } else if (command == SC_RESTORE && (StateFlags & kHiddenByEffect)) {
      // Back from the hide effect: the picture is not animated out of the taskbar again.
      StateFlags &= ~kHiddenByEffect;
      if (borderForm_) borderForm_->ForgetShown();
      NoSystemAnimation quiet;
      CallSaved(Message);
      return;
    } else if (command == SC_MAXIMIZE && !ownerForm_->Parent() && FormEffectCalls().MinimizedByAnimation &&
               FormEffectCalls().MinimizedByAnimation(this)) {
      // Minimised by the animation: it plays backwards while the system maximises quietly.
      NoSystemAnimation quiet;
      if (FormEffectCalls().StartRestoreAnimation) FormEffectCalls().StartRestoreAnimation(this);
      CallSaved(Message);
      return;
    }
  }
  if (PrepareOutlineFromCommand(command)) return;
  if (!mdiChild && command == SC_RESTORE && !IsMainForm(ownerForm_)) {
    NoSystemAnimation quiet;
    CallSaved(Message);
  } else {
    CallSaved(Message);
  }
  if (!*alive || !ownerForm_->HandleAllocated()) return;
  // An MDI child's commands: MDIChildSysCommand (provider_mdi.cpp).
  if (mdiChild) return;
  if (ownerForm_->FormStyle() == fsMDIForm) {
    if (family == SC_MINIMIZE || family == SC_MAXIMIZE || family == SC_RESTORE) {
      skinData_->BgDirty = true;
      MenuRows = -1;
      SendMessageW(wnd, WM_NCPAINT, 0, 0);
    }
  } else if (!mdiChild) {
    if (family == SC_MINIMIZE) {
      // Rebuilt at full size by the next frame paint.
      if (skinData_->CacheBmp) skinData_->CacheBmp->SetSize(0, 0);
    } else if (family == SC_MAXIMIZE || family == SC_RESTORE) {
      if (SysMenuRules().VisibleMax) HotButton = HTMAXBUTTON;
      SetHotButton(0, true);
      if (family == SC_RESTORE) {
        skinData_->BgDirty = true;
        if (HasFrame())
          RedrawWindow(wnd, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE);
        else
          SetWindowRgn(wnd, nullptr, TRUE);
      }
    } else if (family == SC_KEYMENU && Message.LParam == VK_SPACE && SystemMenu && HasFrame() &&
               (ownerForm_->BorderIcons() & biSystemMenu)) {
      // Alt+Space: the skinned system menu under the title-bar icon.
      const TacFrameLayout l = FrameLayout();
      RECT r{};
      GetWindowRect(wnd, &r);
      const TacRect icon = HitFrame().IconRect;
      PopupSystemMenu(r.left + l.FrameWidth, r.top + l.InnerBorderWidth(true) + icon.Height() + l.InnerFrame);
    }
  }
  if (*alive && command == SC_MINIMIZE && MinimizingActive(m)) AnimPending = false;
}

// ---------------------------------------------------------------- the messages
// One handler per message (FormWindowProc routes them); true when the message is answered.

bool TsSkinProvider::StillServing(const std::shared_ptr<bool>& Alive) const {
  return *Alive && !FormDestroying() && ownerForm_->HandleAllocated();
}

bool TsSkinProvider::PassOnFirst(TMessage& Message) {
  const std::shared_ptr<bool> alive = alive_;
  CallSaved(Message);
  return StillServing(alive);
}

bool TsSkinProvider::WmActivate(TMessage& Message) {
  if (!ownerForm_->Showing()) return false;
  if (!PassOnFirst(Message)) return true;
  if (!scrollAdapter_ && drawNonClientArea_) CheckScrollAdapter();
  if (ownerForm_->FormState() & fsCreating) return true;
  MenuRows = -1;
  if (LOWORD(Message.WParam) == WA_ACTIVE) {
    TsSkinManager* m = SkinManager();
    if (!(m && (m->ComponentState() & csDesigning))) UpdateMenus(skinData_->Skinned(false));
    if (auto* sys = dynamic_cast<TsSystemMenu*>(SystemMenu)) sys->SyncItems(false);
    if (ownerForm_->BorderStyle() == bsNone) SendParentPainted(ownerForm_);
  }
  return true;
}

bool TsSkinProvider::WmSetRedraw(TMessage& Message) {
  if (Message.WParam == 1)
    RedrawLockCount = std::max<int32_t>(0, RedrawLockCount - 1);
  else
    ++RedrawLockCount;
  return false;
}

bool TsSkinProvider::WmClose(TMessage& Message) {
  HWND wnd = ownerForm_->Handle();
  if (!HideEffectWanted(SkinManager()) || !drawNonClientArea_ || (StateFlags & kHiddenByEffect)) return false;
  // A minimised form, or one without a frame picture, simply disappears: a border window
  // held for the hide would show a picture of the closed form that nothing takes away.
  if (IsIconic(wnd) || !HasFramePicture(skinData_.get())) return false;
  PrepareHidePicture();
  const std::shared_ptr<bool> alive = alive_;
  CallSaved(Message);
  if (!StillServing(alive) || !IsWindowVisible(wnd) || !(StateFlags & kHiddenByEffect)) return true;
  // The close was refused: the form stays, so it is not "hidden by the effect" (its next
  // hide makes its own picture, a restore is an ordinary one) and the border window
  // follows it again. The cache holds the form's picture now: the frame is rebuilt.
  StateFlags &= ~kHiddenByEffect;
  skinData_->BgDirty = true;
  if (borderForm_) {
    borderForm_->ForgetShown();
    borderForm_->UpdateBorderWindow(true, 255);
  }
  return true;
}

bool TsSkinProvider::WmQueryEndSession(TMessage& Message) {
  const std::shared_ptr<bool> alive = alive_;
  WaitForFades();
  if (!*alive) {
    // The form went while the fades ended: nothing of it holds the session.
    Message.Result = TRUE;
    return true;
  }
  CallSaved(Message);
  // Refused here: the session goes on, and so do the fades.
  if (Message.Result == 0) FadesStopped = false;
  return true;
}

bool TsSkinProvider::WmEndSession(TMessage& Message) {
  // Refused elsewhere (WParam 0): the session goes on, and so do the fades.
  if (Message.WParam == 0) FadesStopped = false;
  return false;
}

bool TsSkinProvider::WmShowWindow(TMessage& Message) {
  HWND wnd = ownerForm_->Handle();
  if (ownerForm_->FormStyle() != fsMDIChild) {
    if (Message.WParam == 1 && IsDwmCompositionEnabled() && !AnimationInProgress && !IsLayered(wnd))
      RedrawWindow(wnd, nullptr, nullptr, RDW_FRAME | RDW_ALLCHILDREN | RDW_INVALIDATE);
    if (ParentOpeningShowsPlainly(Message)) {
      CallSaved(Message);
      return true;
    }
  }
  if (!PassOnFirst(Message)) return true;
  if (Message.WParam == 1 && ownerForm_->Parent() && ownerForm_->FormStyle() != fsMDIChild) {
    skinData_->SkinState &= static_cast<uint16_t>(~1u);
    skinData_->BgDirty = true;
  }
  return true;
}

bool TsSkinProvider::WmSettingChange(TMessage& Message) {
  skinData_->BgDirty = true;
  // The taskbar moved or changed size: the minimise picture aims at its new place.
  if (Message.WParam == SPI_SETWORKAREA)
    if (FormEffectCalls().WorkAreaChanged) FormEffectCalls().WorkAreaChanged(this);
  return false;
}

bool TsSkinProvider::WmSysColorChange(TMessage& Message) {
  if (!PassOnFirst(Message)) return true;
  RemeasureMenuLine();
  return true;
}

bool TsSkinProvider::WmWindowPosChanged(TMessage& Message) {
  const std::shared_ptr<bool> alive = alive_;
  HideOnPosChanged(Message);
  if (!StillServing(alive)) return true;
  // A frame change (scroll bars coming or going) may call for the scroll adapter.
  const auto* wp = reinterpret_cast<const WINDOWPOS*>(Message.LParam);
  if (wp && (wp->flags & SWP_FRAMECHANGED) && drawNonClientArea_) CheckScrollAdapter();
  return true;
}

bool TsSkinProvider::WmNotify(TMessage& Message) {
  if (!PassOnFirst(Message)) return true;
  auto* hdr = reinterpret_cast<const NMHDR*>(Message.LParam);
  if (hdr && static_cast<int>(hdr->code) == kTabSelChange && adapter_) adapter_->ScanControls(nullptr);
  return true;
}

bool TsSkinProvider::WmContextMenu(TMessage&) {
  TsSkinManager* m = SkinManager();
  if (TPopupMenu* popup = ownerForm_->PopupMenu(); popup && m && m->MenuEngine())
    m->MenuEngine()->SetPopupSkinned(popup, m->SkinnedPopups());
  return false;
}

bool TsSkinProvider::WmStyleChanged(TMessage& Message) {
  if (!PassOnFirst(Message)) return true;
  auto* ss = reinterpret_cast<const STYLESTRUCT*>(Message.LParam);
  if (static_cast<int>(Message.WParam) == GWL_EXSTYLE && ss && !(StateFlags & kMovingOrAnimating) &&
      ((ss->styleOld ^ ss->styleNew) & WS_EX_LAYERED) && borderForm_)
    borderForm_->UpdateBorderWindow(true, 255);
  return true;
}

bool TsSkinProvider::WmNcCreate(TMessage& Message) {
  const std::shared_ptr<bool> alive = alive_;
  CallSaved(Message);
  if (StillServing(alive) && ownerForm_->FormStyle() != fsMDIChild) SetupSkin();
  return true;
}

bool TsSkinProvider::WmSysCommand(TMessage& Message) {
  if (ownerForm_->FormStyle() == fsMDIChild) {
    // With rmBorder a child's move and size are the outline drag too.
    if (!PrepareOutlineFromCommand(Message.WParam)) MDIChildSysCommand(Message);
    return true;
  }
  if (!ownerForm_->HandleAllocated()) return false;
  SysCommand(Message);
  return true;
}

bool TsSkinProvider::WmChildActivate(TMessage& Message) {
  if (!PassOnFirst(Message)) return true;
  RemeasureMenuLine();
  TsSkinProvider* parent = MDIParentProvider();
  if (parent && parent->MDIForm() && parent->OwnerForm()) {
    TCustomForm* child = parent->OwnerForm()->ActiveMDIChild();
    if (child && child->WindowState() == wsMaximized) parent->MDIForm()->RefreshFrame();
  }
  return true;
}

bool TsSkinProvider::WmMDIActivate(TMessage& Message) {
  HWND wnd = ownerForm_->Handle();
  const std::shared_ptr<bool> alive = alive_;
  CallSaved(Message);
  if (!*alive || ownerForm_->FormStyle() != fsMDIChild) return true;
  TsSkinProvider* parent = MDIParentProvider();
  if (parent && parent->OwnerForm() && parent->OwnerForm()->HandleAllocated() && !IsZoomed(wnd)) {
    MenuHooked = false;
    parent->FrameDirty = true;
    parent->SkinData()->BgDirty = true;
    parent->MenuRows = -1;
    SendMessageW(parent->OwnerForm()->Handle(), WM_NCPAINT, 0, 0);
  }
  return true;
}

bool TsSkinProvider::WmParentNotify(TMessage& Message) {
  const UINT event = LOWORD(Message.WParam);
  if (Loading() || ownerForm_->Loading() || (event != WM_CREATE && event != WM_DESTROY)) return false;
  if (!PassOnFirst(Message)) return true;
  if (event == WM_CREATE && adapter_) adapter_->ScanControls(nullptr);
  TMessage state{SM_ALPHACMD, AlphaWParam(AC_SKINSTATE), 1, 0};
  BroadcastToControls(ownerForm_, state);
  // A child came or went: the form's own scroll bars may change.
  if (drawNonClientArea_ && scrollAdapter_) scrollAdapter_->UpdateScrollInfo(true);
  return true;
}

bool TsSkinProvider::WmSizing(TMessage& Message) {
  if (!PassOnFirst(Message)) return true;
  if (borderForm_) borderForm_->UpdateBorderWindow(false, 255);
  return true;
}

bool TsSkinProvider::WmExitSizeMove(TMessage& Message) {
  const std::shared_ptr<bool> alive = alive_;
  CallSaved(Message);
  if (StillServing(alive) && borderForm_) {
    // The windows the creation hook took over repaint over the moved border window; a
    // handler may change the list, so the handles are taken first.
    std::vector<HWND> adopted;
    if (std::vector<IacAdoptedEntry*>* list = AdoptedProviders())
      for (IacAdoptedEntry* e : *list)
        if (e && e->Wnd()) adopted.push_back(e->Wnd());
    for (HWND w : adopted)
      if (IsWindow(w)) SendAlphaCmd(w, AC_REPAINTNOW, 0);
  }
  return true;
}

bool TsSkinProvider::WmMouseLeave(TMessage&) {
  // The hovered caption button was cleared with the mouse handling.
  if (TsSkinManager* m = SkinManager(); m && m->HotWindow()) m->SetHotWindow(nullptr);
  return false;
}

bool TsSkinProvider::SmPreviewCmd(TMessage& Message) {
  switch (Message.WParam) {
    case 1:
      Message.Result = 0;
      ownerForm_->Close();
      return true;
    case 3:
      return false;
    case 4:
      Message.Result = 1;
      return true;
    default:
      Message.Result = 0;
      return true;
  }
}

bool TsSkinProvider::CmVisibleChanged(TMessage& Message) {
  const std::shared_ptr<bool> alive = alive_;
  CallSaved(Message);
  if (!*alive) return true;
  if (Message.WParam == 0) {
    if (!FormDestroying() && skinData_->CacheBmp) skinData_->CacheBmp->SetSize(0, 0);
    StopButtonAnimations();
  } else if (ownerForm_->Parent()) {
    SendParentPainted(ownerForm_);
  }
  return true;
}

bool TsSkinProvider::CmMouseEnter(TMessage& Message) {
  const std::shared_ptr<bool> alive = alive_;
  CallSaved(Message);
  if (!*alive || FormDestroying()) return true;
  // The mouse came to a control of the form: every other speed button that still shows
  // the mouse over it lets it go, on panels too. The list is taken first: a leave may
  // change the controls.
  std::vector<TControl*> leaving;
  CollectHoveredSpeedButtons(ownerForm_, Message.LParam, leaving);
  for (TControl* c : leaving) c->Perform(CM_MOUSELEAVE, 0, 0);
  return true;
}

bool TsSkinProvider::CmEnabledChanged(TMessage& Message) {
  const std::shared_ptr<bool> alive = alive_;
  CallSaved(Message);
  if (!*alive || FormDestroying()) return true;
  if (drawNonClientArea_) {
    skinData_->BgDirty = true;
    SendMessageW(ownerForm_->Handle(), WM_NCPAINT, 0, 0);
  }
  return true;
}

bool TsSkinProvider::CmMenuChanged(TMessage&) {
  // The form's Visible, not the window style: the redraw lock of an update takes the
  // style off, and a change inside the lock is the one to replay when it ends.
  if ((ownerForm_->FormState() & fsCreating) || !ownerForm_->Visible() || ShowPending) return false;
  if (skinData_->SkinState & kSkinStateUpdating) {
    // Replayed when the update ends.
    skinData_->SkinState |= kSkinStateMenuChanged;
    return true;
  }
  MenuRows = -1;
  FrameDirty = true;
  skinData_->BgDirty = true;
  MenuLineMenuChanged();
  return false;
}

bool TsSkinProvider::CmShowingChanged(TMessage& Message) {
  if (!drawNonClientArea_ || !ownerForm_->Showing() || !skinData_->Skinned(false)) {
    // Without the show effect the controls whose windows came with the showing still
    // get their window adapters (the effect scans them itself).
    if (adapter_ && ownerForm_->Showing()) adapter_->ScanControls(nullptr);
    return false;
  }
  ShowEffect(Message);
  return true;
}

bool TsSkinProvider::CmControlListChange(TMessage& Message) {
  auto* control = reinterpret_cast<TControl*>(Message.WParam);
  if (!PassOnFirst(Message)) return true;
  // A control on its way out (freed or moved elsewhere) is neither hooked nor asked.
  if (!control || control->Destroying() || FormDestroying()) return true;
  TMessage state{SM_ALPHACMD, AlphaWParam(AC_SKINSTATE), 1, 0};
  if (auto* w = dynamic_cast<TWinControl*>(control)) {
    if (adapter_ && Message.LParam != 0) adapter_->AttachControl(w);
    BroadcastToControls(w, state);
  }
  control->Perform(SM_ALPHACMD, AlphaWParam(AC_SKINSTATE), 1);
  return true;
}

bool TsSkinProvider::CmFloat(TMessage& Message) {
  const std::shared_ptr<bool> alive = alive_;
  CallSaved(Message);
  if (!*alive || FormDestroying() || !ownerForm_->HandleAllocated()) return true;
  // The scroll adapter belongs to the old window: the refresh makes one for the new.
  FreeScrollAdapter();
  ownerForm_->Perform(SM_ALPHACMD, AlphaWParam(AC_REFRESH), reinterpret_cast<LPARAM>(SkinManager()));
  return true;
}

}  // namespace qv::skin
