// The window and component messages of a skinned form that neither the mouse, the painting
// nor the show and hide effects answer: sizing and activation bookkeeping, the window
// commands and the wait for running fades when the session ends.
#include <algorithm>
#include <vector>

#include "core/alpha_commands.h"
#include "gdi/layered_windows.h"
#include "forms/provider/form_effect_calls.h"
#include "forms/provider/provider_mdi.h"
#include "forms/provider/provider_message_numbers.h"
#include "forms/provider/skin_provider.h"
#include "gdi/alpha_message.h"
#include "gdi/engine_flags.h"
#include "gdi/fade_timer.h"
#include "gdi/adapter_seams.h"
#include "gdi/skin_manager.h"
#include "gdi/system_animation.h"
#include "gdi/skinned_forms.h"
#include "gui/messages.h"

namespace qv::skin {

namespace {

constexpr int kTabSelChange = -551;                   // TCN_SELCHANGE
constexpr uint32_t kMovingOrAnimating = kBlendOnMoving | kMinimizing | kRestoring;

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

}  // namespace

// ---------------------------------------------------------------- showing

bool TsSkinProvider::ParentOpeningShowsPlainly(const TMessage& Message) const {
  // The main form coming back with its owner while the minimise animation is on: the
  // animation brings it back, the show is passed on and nothing else happens.
  return Message.Msg == WM_SHOWWINDOW && Message.LParam == SW_PARENTOPENING && ownerForm_ &&
         ownerForm_->FormStyle() != fsMDIChild && MinimizeAnimationOn() && IsMainForm();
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

// ---------------------------------------------------------------- window commands

void TsSkinProvider::SysCommand(TMessage& Message) {
  HWND wnd = ownerForm_->Handle();
  const WPARAM command = Message.WParam;
  const WPARAM family = command & 0xFFF0;
  const std::shared_ptr<bool> alive = alive_;
  // An MDI child's commands never come here: WmSysCommand hands them to MDIChildSysCommand.
  if (command == kScDragMove) {
    ownerForm_->Repaint();
  } else if (command == SC_RESTORE && (StateFlags & kHiddenByEffect)) {
    // Back from the hide effect: the picture is not animated out of the taskbar again.
    StateFlags &= ~kHiddenByEffect;
    if (borderForm_) borderForm_->ForgetShown();
    TacSystemAnimationOff quiet;
    CallSaved(Message);
    return;
  } else if (command == SC_MAXIMIZE && !ownerForm_->Parent() && FormEffectCalls().MinimizedByAnimation &&
             FormEffectCalls().MinimizedByAnimation(this)) {
    // Minimised by the animation: it plays backwards while the system maximises quietly.
    TacSystemAnimationOff quiet;
    if (FormEffectCalls().StartRestoreAnimation) FormEffectCalls().StartRestoreAnimation(this);
    CallSaved(Message);
    return;
  }
  if (PrepareOutlineFromCommand(command)) return;
  if (command == SC_RESTORE && !IsMainForm()) {
    TacSystemAnimationOff quiet;
    CallSaved(Message);
  } else {
    CallSaved(Message);
  }
  if (!*alive || !ownerForm_->HandleAllocated()) return;
  if (ownerForm_->FormStyle() == fsMDIForm) {
    if (family == SC_MINIMIZE || family == SC_MAXIMIZE || family == SC_RESTORE) {
      skinData_->BgDirty = true;
      MenuRows = -1;
      SendMessageW(wnd, WM_NCPAINT, 0, 0);
    }
  } else {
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
  if (*alive && command == SC_MINIMIZE && MinimizeAnimationOn()) AnimPending = false;
}

// ---------------------------------------------------------------- the messages
// One handler per message (provider_router.cpp routes them); true when the message is answered.

bool TsSkinProvider::StillServing(const std::shared_ptr<bool>& Alive) const {
  return *Alive && !FormDestroying() && ownerForm_->HandleAllocated();
}

bool TsSkinProvider::PassOnFirst(TMessage& Message, TacStillThere Needed) {
  const std::shared_ptr<bool> alive = alive_;
  CallSaved(Message);
  switch (Needed) {
    case TacStillThere::Provider: return *alive;
    case TacStillThere::Form: return *alive && !FormDestroying();
    case TacStillThere::Window: return StillServing(alive);
  }
  return false;
}

bool TsSkinProvider::WmActivate(TMessage& Message) {
  if (!ownerForm_->Showing()) return false;
  if (!PassOnFirst(Message)) return true;
  if (!scrollAdapter_ && drawNonClientArea_) CheckScrollAdapter();
  if (ownerForm_->FormState() & fsCreating) return true;
  MenuRows = -1;
  if (LOWORD(Message.WParam) == WA_ACTIVE) {
    TsSkinManager* m = SkinManager();
    if (!(m && m->Designing())) UpdateMenus(skinData_->Skinned(false));
    SyncSystemMenu();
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
    if (Message.WParam == 1 && IsDwmCompositionEnabled() && !AnimationInProgress && !WindowLayered(wnd))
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

bool TsSkinProvider::WmCreate(TMessage& Message) {
  MDIChildCreating();
  if (!ownerForm_->HandleAllocated()) return false;
  // The skin is set up with each new window of the form (a form made after its manager
  // was loaded, a window made again); an MDI child's when it is first activated.
  if (PassOnFirst(Message, TacStillThere::Form) && ownerForm_->FormStyle() != fsMDIChild) SetupSkin();
  return true;
}

bool TsSkinProvider::WmNcCreate(TMessage& Message) {
  if (PassOnFirst(Message, TacStillThere::Window) && ownerForm_->FormStyle() != fsMDIChild) SetupSkin();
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
  if (PassOnFirst(Message, TacStillThere::Window) && borderForm_) {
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

bool TsSkinProvider::CmVisibleChanged(TMessage& Message) {
  if (!PassOnFirst(Message, TacStillThere::Provider)) return true;
  if (Message.WParam == 0) {
    if (!FormDestroying() && skinData_->CacheBmp) skinData_->CacheBmp->SetSize(0, 0);
    StopButtonAnimations();
  } else if (ownerForm_->Parent()) {
    SendParentPainted(ownerForm_);
  }
  return true;
}

bool TsSkinProvider::CmMouseEnter(TMessage& Message) {
  if (!PassOnFirst(Message, TacStillThere::Form)) return true;
  // The mouse came to a control of the form: every other speed button that still shows
  // the mouse over it lets it go, on panels too. The list is taken first: a leave may
  // change the controls.
  std::vector<TControl*> leaving;
  CollectHoveredSpeedButtons(ownerForm_, Message.LParam, leaving);
  for (TControl* c : leaving) c->Perform(CM_MOUSELEAVE, 0, 0);
  return true;
}

bool TsSkinProvider::CmEnabledChanged(TMessage& Message) {
  if (!PassOnFirst(Message, TacStillThere::Form)) return true;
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
  if (skinData_->InUpdate()) {
    // Replayed when the update ends.
    skinData_->SkinState |= kStateMenuPending;
    return true;
  }
  MenuRows = -1;
  FrameDirty = true;
  skinData_->BgDirty = true;
  MenuLineMenuChanged();
  return false;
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
  if (!PassOnFirst(Message, TacStillThere::Window)) return true;
  // The scroll adapter belongs to the old window: the refresh makes one for the new.
  FreeScrollAdapter();
  ownerForm_->Perform(SM_ALPHACMD, AlphaWParam(AC_REFRESH), reinterpret_cast<LPARAM>(SkinManager()));
  return true;
}

}  // namespace qv::skin
