/*
 * Takes over the procedure of a window, answers the basic messages and skin commands for it, and
 * gives it back once. AfterConstruction prepares the skin data and saves the window's look before
 * SubclassWnd installs a pool procedure or a control hook; what WndProc does not answer goes
 * through CallPrev to the procedure that was there before. Letting go runs through GiveBackWindow,
 * which Released keeps from happening twice. Handlers may free the adapter in the middle of a
 * message, so the alive token tells callers about it and the shared table of busy adapters delays
 * the release of its memory.
 */
#include "windows/base/adapter_base.h"

#include <unordered_map>

#include "gdi/messages/alpha_message.h"
#include "gdi/messages/bg_request.h"
#include "gdi/paint/redraw_off_scope.h"
#include "gdi/manager/skin_manager.h"
#include "gdi/messages/skinned_forms.h"
#include "windows/base/adapter_hooks.h"
#include "windows/base/adapter_slots.h"
#include "core/skin_section_names.h"
#include "gdi/system/window_theme.h"

namespace qv::skin {

bool AdaptingDialog = false;
bool FreeingAdapterItems = false;

namespace {
// Adapters whose window procedure is running, by the address of the whole object: how deep,
// and whether the object was freed meanwhile (its memory is given back at the end).
struct BusyAdapter {
  int Depth = 0;
  bool Freed = false;
};
std::unordered_map<const void*, BusyAdapter>& BusyAdapters() {
  static std::unordered_map<const void*, BusyAdapter> busy;
  return busy;
}
}  // namespace

// The cast to void pointer yields the start of the most derived object, the same address operator
// delete receives. A plain TacMainWnd pointer could differ from it in a descendant with several
// bases, and the lookup would miss.
TacAdapterCall::TacAdapterCall(TacMainWnd* Adapter) : key_(dynamic_cast<void*>(Adapter)) {
  ++BusyAdapters()[key_].Depth;
}

TacAdapterCall::~TacAdapterCall() {
  auto& busy = BusyAdapters();
  const auto it = busy.find(key_);
  // Calls nest when a handler sends another message to the window: at depth 2 the inner call only
  // lowers the count to 1, and the outer one ends the entry.
  if (it == busy.end() || --it->second.Depth > 0) return;
  const bool freed = it->second.Freed;
  // The entry goes before the memory does, so a new adapter at the same address starts with a
  // fresh count.
  busy.erase(it);
  if (freed) ::operator delete(key_);
}

void TacMainWnd::operator delete(void* Ptr) {
  auto& busy = BusyAdapters();
  if (const auto it = busy.find(Ptr); it != busy.end() && it->second.Depth > 0) {
    // The destructors have already run here; only the memory is held until the outermost
    // TacAdapterCall ends.
    it->second.Freed = true;
    return;
  }
  ::operator delete(Ptr);
}

void TacMainWnd::GiveBackWindow(const TGiveBack& How) {
  // Freeing through qv::Free comes here twice, from BeforeDestruction and then from the
  // destructor; the second call must change nothing.
  if (Released) return;
  if (How.ResetTheme)
    if (auto fn = SetWindowThemeProc(); fn && IsWindow(CtrlHandle)) fn(CtrlHandle, nullptr, nullptr);
  TakeProcedureOut(How.WindowGone);
  // The property may by now hold another adapter put on the same window, and that one must stay
  // findable.
  if (How.Wnd && GetPropA(How.Wnd, kAdapterProp) == this) RemovePropA(How.Wnd, kAdapterProp);
  if (How.RestoreParams) RestoreStdParams();
  if (How.Repaint != TGiveBack::TRepaint::None && IsWindowVisible(How.Wnd))
    RedrawNonClient(How.Wnd, How.Repaint == TGiveBack::TRepaint::Frame);
  Released = true;
}

// Takes the adapter's procedure out of the window, or leaves it forwarding when someone
// has subclassed over it. The adapter is detached either way.
void TacMainWnd::TakeProcedureOut(bool WindowGone) {
  // An adapter has either a hook or a pool place, never both. Clearing the field makes PrevProc
  // fall back to the procedure kept in the adapter.
  if (hook_) {
    ReleaseAdapterHook(hook_);
    hook_ = nullptr;
  } else if (slot_ >= 0) {
    ReleaseAdapterSlot(slot_, WindowGone);
    slot_ = -1;
  }
}

// ---------------------------------------------------------------------------------------

TacMainWnd::TacMainWnd(HWND Handle, TsCommonData* Data, TsSkinManager* Manager, const std::string& SkinSection,
                       bool Repaint)
    : CtrlHandle(Handle), SkinManager(Manager), SkinData(Data), SkinSection_(SkinSection), Repaint_(Repaint) {}

// This work cannot move into the constructor: the virtual calls to SaveStdParams and Attach would
// not reach a descendant's versions there.
void TacMainWnd::AfterConstruction() {
  TObject::AfterConstruction();
  SavedWndProc = nullptr;
  if (SkinSection_ != kDialogSection)
    if (auto fn = SetWindowThemeProc()) fn(CtrlHandle, L" ", L" ");
  // Must come before Attach, which reports a failed installation by setting it to true again.
  Released = false;
  TakeSkinData();
  // A section already named in the given data wins over the one passed to the constructor.
  if (SkinData->SkinSection().empty()) SkinData->SetSkinSection(SkinSection_);
  if (OwnSkinData) SkinData->UpdateIndexes();
  DialogMode = AdaptingDialog;
  // Saved before the procedure is installed, so that RestoreStdParams has the window's own values
  // to go back to.
  SaveStdParams();
  SkinParamsSet = false;
  Caption = GetWndTextA(CtrlHandle);
  Attach(CtrlHandle, Repaint_);
  if (Released) {
    // Nothing could be installed (the pool of procedures is used up): the window keeps the
    // system's look, visual style included.
    if (SkinSection_ != kDialogSection)
      if (auto fn = SetWindowThemeProc(); fn && IsWindow(CtrlHandle)) fn(CtrlHandle, nullptr, nullptr);
    return;
  }
  if (SkinData->OwnerControl) SkinData->OwnerControl->SetControlStyle(SkinData->OwnerControl->ControlStyle() | csOpaque);
}

void TacMainWnd::TakeSkinData() {
  if (SkinData) {
    if (!SkinManager) SkinManager = SkinData->GetSkinManager();
  } else {
    // Records ownership: the destructor deletes only data made here, while data that was passed in
    // stays with its owner.
    OwnSkinData = true;
    SkinData = new TsCommonData(nullptr, true);
    if (SkinManager) SkinData->SetSkinManager(SkinManager);
  }
  SkinData->SetCustomFont(false);
}

void TacMainWnd::Attach(HWND Handle, bool) { SubclassWnd(this, Handle); }

void TacMainWnd::BeforeDestruction() {
  // An adapter made without a window has no skin data and nothing to give back.
  if (SkinData) {
    // Even when the window is left alone, the procedure must not call a freed adapter:
    // it stays in place as a forwarder.
    const bool leaveAlone = FreeingAdapterItems && !(SkinManager && SkinManager->RemovingSkin());
    // When the window is left alone it keeps its theme setting and its present colours, but the
    // procedure and the property are still taken off.
    GiveBackWindow({.ResetTheme = !leaveAlone, .RestoreParams = !leaveAlone, .Wnd = CtrlHandle});
  }
  TObject::BeforeDestruction();
}

TacMainWnd::~TacMainWnd() {
  *alive_ = false;
  // Freed without qv::Free (BeforeDestruction has not given the window back): the window
  // keeps no property that points at the freed adapter.
  GiveBackWindow({.Wnd = CtrlHandle});
  if (OwnSkinData) delete SkinData;
  SkinData = nullptr;
  SkinManager = nullptr;
}

WNDPROC TacMainWnd::InstalledProc() const { return slot_ >= 0 ? AdapterSlotProc(slot_) : nullptr; }

LRESULT TacMainWnd::CallPrevWndProc(UINT Msg, WPARAM WParam, LPARAM& LParam) {
  // Taken as a copy on the stack, because the handler may free the adapter; after the call only
  // this copy and the message are used.
  const TPrevProc prev = PrevProc();
  TMessage m{Msg, WParam, LParam, 0};
  prev.Call(m);
  // A handler's change to LParam is handed back to the caller; a change to WParam is not.
  LParam = m.LParam;
  return m.Result;
}

// The hook's or pool place's saved procedure comes first. After letting go both are gone, and the
// copies made by SubclassWnd serve, OldWindowProc before SavedWndProc.
TacMainWnd::TPrevProc TacMainWnd::PrevProc() const {
  TPrevProc p;
  p.Wnd = CtrlHandle;
  if (hook_)
    p.Method = hook_->Old;
  else if (slot_ >= 0 && AdapterSlotSaved(slot_))
    p.Proc = AdapterSlotSaved(slot_);
  else if (OldWindowProc.Assigned())
    p.Method = OldWindowProc;
  else
    p.Proc = SavedWndProc;
  return p;
}

void TacMainWnd::TPrevProc::Call(TMessage& Message) const {
  if (Method.Assigned())
    Method(Message);
  else if (Proc)
    Message.Result = CallWindowProcA(Proc, Wnd, Message.Msg, Message.WParam, Message.LParam);
  else
    Message.Result = 0;
}

void SubclassWnd(TacMainWnd* a, HWND Handle) {
  a->ScrollTracking = false;
  a->CtrlHandle = Handle;
  TControl* target = nullptr;
  // The provider's form is preferred to the owner control. With neither, the window is subclassed
  // directly through a pool procedure.
  if (a->SkinData) target = a->SkinData->ProviderForm ? a->SkinData->ProviderForm : a->SkinData->OwnerControl;
  if (!target) {
    const int i = AllocAdapterSlot();
    if (i < 0 || !IsWindow(Handle)) {
      a->Released = true;  // nothing installed: the adapter is dead from the start
      return;
    }
    // Set before the procedure goes in, so GetAdapter already finds the adapter when the first
    // message arrives.
    SetPropA(Handle, kAdapterProp, a);
    a->slot_ = i;
    a->SavedWndProc = InstallAdapterSlot(i, a, Handle);
  } else {
    SetPropA(Handle, kAdapterProp, a);
    TacWndHook* hook = HookAdapterWindowProc(a, target);
    a->OldWindowProc = hook->Old;
    a->hook_ = hook;
  }
}

void UnsubclassWnd(HWND Handle, bool FreeIt, bool FullRefresh, TacMainWnd*& Adapter) {
  if (!Adapter) return;
  using TRepaint = TacMainWnd::TGiveBack::TRepaint;
  // Done before the free below, so the later give-back in BeforeDestruction finds the adapter
  // Released and does nothing.
  Adapter->GiveBackWindow(
      {.RestoreParams = true, .Wnd = Handle, .Repaint = FullRefresh ? TRepaint::Frame : TRepaint::NonClient});
  if (FreeIt) {
    // With both copies cleared, PrevProc finds nothing, and a message passed on while the adapter
    // is being freed is answered with 0.
    Adapter->SavedWndProc = nullptr;
    Adapter->OldWindowProc = TWndMethod();
    FreeAndNil(Adapter);
  }
}

// The cast is valid because SubclassWnd stores a TacMainWnd pointer, not one to a descendant or to
// the interface.
TacMainWnd* GetAdapter(HWND Handle) { return static_cast<TacMainWnd*>(GetPropA(Handle, kAdapterProp)); }

// ---------------------------------------------------------------------------------------
// The base window procedure.

void TacMainWnd::WndProc(TMessage& m) {
  // Ordinary window messages are sorted out first. Those that break go on to the command part,
  // which passes everything except an active manager's command on to the window.
  switch (m.Msg) {
    case WM_DESTROY:
    case WM_NCDESTROY:
      GiveBackOnDestroy(m);
      return;
    case WM_SIZE:
      if (SkinData) SkinData->BgDirty = true;
      break;
    case WM_SETTEXT:
      // Passed on first, so that Caption is read back as the window really holds it.
      CallPrev(m);
      Caption = GetWndTextA(CtrlHandle);
      return;
    case WM_UPDATEUISTATE:
      m.Result = 0;
      return;
    case WM_MOUSEMOVE:
      TakeHotWindow(CtrlHandle);
      break;
    case WM_PRINT:
      // Sent to the window instead of handled here, so a descendant's own WM_PAINT answer draws
      // into the DC carried in WParam.
      m.Result = SendMessageA(CtrlHandle, WM_PAINT, m.WParam, m.LParam);
      return;
    default:
      break;
  }
  TsSkinManager* man = SkinData ? SkinData->GetSkinManager() : nullptr;
  if (m.Msg != SM_ALPHACMD || !man || !man->Active()) {
    CallPrev(m);
    return;
  }
  const uint16_t cmd = AlphaSubCommand(m);
  const bool own = OwnCommand(m);
  // A new skin or a removal ends here whichever manager sent it, so the cases below never see
  // those two commands.
  if (TakeSkinChange(m, own, true) || AnswerAdapterQuestion(m)) return;
  switch (cmd) {
    case AC_REFRESH:
      if (!own) {
        CallPrev(m);
        return;
      }
      SkinData->UpdateIndexes();
      SkinData->BgDirty = true;
      SkinData->ReleaseHold();
      if (IsWindowVisible(CtrlHandle)) SendMessageA(CtrlHandle, WM_PAINT, 0, 0);
      return;
    case AC_PARENTPAINTED:
      // An adapted window held back waits on while its parent still prepares.
      switch (SkinData->TakeParentPainted(TacWaitTest::Held, true)) {
        case TacParentPainted::NotWaiting:
          CallPrev(m);
          return;
        case TacParentPainted::Ready:
          RedrawWithChildrenNow(CtrlHandle);
          return;
        case TacParentPainted::StillWaiting:
          return;
      }
      return;
    case AC_QUERYPREPARING:
      m.Result = SkinData->HeldBack() ? 1 : 0;
      return;
    case AC_QUERYPOSDEPENDENT:
      if (SkinData->OwnerControl) {
        HandleAlphaCmd(m, SkinData);
        return;
      }
      CallPrev(m);
      return;
    case AC_GETBGCOLOR:
      AnswerBgColor(m);
      return;
    case AC_PREPARECACHE:
      PrepareAdapterCache(SkinData, CtrlHandle, false);
      CallPrev(m);
      return;
    case AC_GETBGINFO:
      if (m.LParam) SkinData->FillBgRequest(*reinterpret_cast<TacBgRequest*>(m.LParam), 0, CtrlHandle);
      return;
    // A nonzero LParam is the DC to print to and sets the printing state; zero ends printing and
    // clears the DC as well.
    case AC_PRINTDC:
      if (m.LParam)
        SkinData->SkinState |= kStatePrinting;
      else
        SkinData->SkinState &= ~kStatePrinting;
      SkinData->PrintingDC = reinterpret_cast<HDC>(m.LParam);
      CallPrev(m);
      return;
    default:
      CallPrev(m);
      return;
  }
}

void TacMainWnd::GiveBackOnDestroy(TMessage& m) {
  if (SkinData && SkinData->GlowIndex >= 0) HideGlowWindow(SkinData->GlowIndex);
  // The window's own handler may free the adapter: nothing of it is touched after that.
  const auto alive = AliveToken();
  CallPrev(m);
  if (!*alive || Released) return;
  // UnsubclassWnd wants a pointer variable it could clear. A local copy will do, since FreeIt is
  // false and the adapter lives on.
  TacMainWnd* self = this;
  UnsubclassWnd(CtrlHandle, false, false, self);
}

bool TacMainWnd::TakeSkinChange(TMessage& m, bool Own, bool MarkBgDirty) {
  const uint16_t cmd = AlphaSubCommand(m);
  if (cmd != AC_NEWSKIN && cmd != AC_SKINREMOVED) return false;
  // A command from another manager changes nothing in this adapter but still goes on to the
  // window, and the result is true.
  if (Own && cmd == AC_NEWSKIN) {
    SkinData->UpdateIndexes();
    if (MarkBgDirty) SkinData->BgDirty = true;
    RelayToChildren(dynamic_cast<TWinControl*>(SkinData->OwnerControl), CtrlHandle, m);
  } else if (Own) {
    RestoreStdParams();
  }
  CallPrev(m);
  return true;
}

void TacMainWnd::AnswerBgColor(TMessage& m) {
  CallPrev(m);
  // The window is asked first; a result of 0 counts as no answer.
  if (m.Result == 0) m.Result = static_cast<LRESULT>(SkinData->GetBgColor(0, CtrlHandle));
}

bool TacMainWnd::PassOnUndrawn(TMessage& m) {
  {
    const RedrawOffScope off(CtrlHandle);
    // The qualified name calls the base version directly. A virtual call would land in the
    // descendant that called this routine and could recurse without end.
    TacMainWnd::WndProc(m);
  }
  return !Released;
}

// ---------------------------------------------------------------------------------------
// Shared routines.

void SyncListAdapter(TsCommonData* d, TacMainWnd*& ListAdapter) {
  if (!d) return;
  if (d->Skinned(false)) {
    // A released adapter no longer skins the list; freeing it clears the variable, so the next
    // test makes a new one in the same call.
    if (ListAdapter && ListAdapter->Released) FreeAndNil(ListAdapter);
    auto* owner = dynamic_cast<TWinControl*>(d->OwnerControl);
    // Without a window there is nothing to subclass; the variable stays nil and a later call can
    // try again.
    if (!ListAdapter && owner && owner->HandleAllocated())
      ListAdapter = ListAdapterFactory()
                        ? ListAdapterFactory()(owner->Handle(), d, d->GetSkinManager(), d->SkinSection(), true)
                        : Create<TacMainWnd>(owner->Handle(), d, d->GetSkinManager(), d->SkinSection(), true);
  } else if (ListAdapter) {
    FreeAndNil(ListAdapter);
  }
}

}  // namespace qv::skin
