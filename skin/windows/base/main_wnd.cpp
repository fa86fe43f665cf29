#include "windows/base/main_wnd.h"

#include <array>
#include <stdexcept>
#include <unordered_map>

#include "rtl/consts.h"
#include "rtl/exceptions.h"
#include <utility>
#include <vector>

#include "gdi/alpha_message.h"
#include "gdi/bg_request.h"
#include "gdi/bitmap32_gdi.h"
#include "gdi/skin_manager.h"
#include "gdi/skin_paint_win.h"
#include "gdi/skin_utils_win.h"
#include "gdi/skinned_forms.h"
#include "core/skin_image_paint.h"
#include "gui/forms.h"
#include "gui/reflected_messages.h"

namespace qv::skin {

bool AdaptingDialog = false;
bool FreeingAdapterItems = false;

// ---------------------------------------------------------------------------------------
// The pool of window procedures. Each adapter that subclasses through GWL_WNDPROC takes one
// slot; its procedure has an address of its own, so a party that subclassed over it can
// chain to it for as long as it likes. A slot is reused only after it was taken out of the
// window's chain (or the window is gone).

namespace {

constexpr int kSlotCount = 512;
enum class SlotState : uint8_t { Free, Live, Forwarding };
struct ProcSlot {
  SlotState State = SlotState::Free;
  TacMainWnd* Adapter = nullptr;
  WNDPROC Saved = nullptr;
  HWND Wnd = nullptr;
};
ProcSlot g_slots[kSlotCount];

template <int N>
LRESULT CALLBACK SlotProc(HWND Wnd, UINT Msg, WPARAM WParam, LPARAM LParam) {
  return AdapterSlotCall(N, Wnd, Msg, WParam, LParam);
}
template <int... I>
constexpr std::array<WNDPROC, sizeof...(I)> MakeSlotProcs(std::integer_sequence<int, I...>) {
  return {{&SlotProc<I>...}};
}
const std::array<WNDPROC, kSlotCount> g_procs = MakeSlotProcs(std::make_integer_sequence<int, kSlotCount>{});

void FreeSlot(int i) { g_slots[i] = ProcSlot{}; }
// A forwarder whose window is gone can be called by nobody any more (a party that restored
// the procedure it saved without looking can leave one out of every chain).
void ReclaimDeadForwarders() {
  for (int i = 0; i < kSlotCount; ++i)
    if (g_slots[i].State == SlotState::Forwarding && !IsWindow(g_slots[i].Wnd)) FreeSlot(i);
}
int AllocSlot() {
  ReclaimDeadForwarders();
  for (int i = 0; i < kSlotCount; ++i)
    if (g_slots[i].State == SlotState::Free) return i;
  return -1;
}
WNDPROC CurrentProc(HWND Wnd) { return reinterpret_cast<WNDPROC>(GetWindowLongPtrA(Wnd, GWLP_WNDPROC)); }

}  // namespace

// The hook on a class-library control's WindowProc: calls the adapter while it is attached,
// else passes on to the method it replaced. A hook that someone else chained over when its
// adapter let go is parked: it forwards until it is the control's WindowProc again (then it
// takes itself out) or the control is gone (then nobody can call it any more).
class TacWndHook : public TComponent {
 public:
  TacWndHook() : TComponent(nullptr) {}
  TacMainWnd* Adapter = nullptr;
  TWndMethod Old;
  TControl* Target = nullptr;
  void Call(TMessage& Message) {
    if (Adapter) {
      const TacAdapterCall running(Adapter);
      Adapter->WndProc(Message);
    } else {
      Old(Message);
    }
  }
  TWndMethod Method() { return TWndMethod(this, &TacWndHook::Call); }
  void Watch(TControl* Control) {
    Target = Control;
    if (Target) Target->FreeNotification(this);
  }
  void Unwatch() {
    if (Target) Target->RemoveFreeNotification(this);
    Target = nullptr;
  }

 protected:
  void Notification(TComponent* AComponent, TOperation Operation) override {
    TComponent::Notification(AComponent, Operation);
    if (Operation == TOperation::opRemove && AComponent == Target) Target = nullptr;
  }
};

namespace {
// Hooks that someone else may still call (they chained over them).
std::vector<TacWndHook*>& ParkedHooks() {
  static std::vector<TacWndHook*> hooks;
  return hooks;
}
// Frees the parked hooks that nobody can call any more: their control is gone, or the hook is
// its WindowProc again (the parties above have left; the method it replaced goes back).
void ReclaimParkedHooks() {
  auto& hooks = ParkedHooks();
  for (size_t i = 0; i < hooks.size();) {
    TacWndHook* h = hooks[i];
    bool done = !h->Target;
    if (!done && h->Target->WindowProc == h->Method()) {
      h->Target->WindowProc = h->Old;
      done = true;
    }
    if (done) {
      hooks.erase(hooks.begin() + static_cast<std::ptrdiff_t>(i));
      h->Unwatch();
      Free(h);
    } else {
      ++i;
    }
  }
}
}  // namespace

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

TacAdapterCall::TacAdapterCall(TacMainWnd* Adapter) : key_(dynamic_cast<void*>(Adapter)) {
  ++BusyAdapters()[key_].Depth;
}

TacAdapterCall::~TacAdapterCall() {
  auto& busy = BusyAdapters();
  const auto it = busy.find(key_);
  if (it == busy.end() || --it->second.Depth > 0) return;
  const bool freed = it->second.Freed;
  busy.erase(it);
  if (freed) ::operator delete(key_);
}

void TacMainWnd::operator delete(void* Ptr) {
  auto& busy = BusyAdapters();
  if (const auto it = busy.find(Ptr); it != busy.end() && it->second.Depth > 0) {
    it->second.Freed = true;
    return;
  }
  ::operator delete(Ptr);
}

int ParkedAdapterHooks() {
  ReclaimParkedHooks();
  return static_cast<int>(ParkedHooks().size());
}

LRESULT AdapterSlotCall(int Slot, HWND Wnd, UINT Msg, WPARAM WParam, LPARAM LParam) {
  ProcSlot& s = g_slots[Slot];
  switch (s.State) {
    case SlotState::Live: {
      // Pointers sent from other threads or processes never reach an adapter: the window's
      // own procedure gets them, as it would without the adapter.
      if (PointerMessageFromOutside(Msg, WParam, LParam))
        return CallWindowProcA(s.Saved, Wnd, Msg, WParam, LParam);
      TMessage m{Msg, WParam, LParam, 0};
      const TacAdapterCall running(s.Adapter);
      // Nothing may unwind through the system's dispatch.
      try {
        s.Adapter->WndProc(m);
      } catch (const std::exception& e) {
        if (Application) Application->HandleException(nullptr, e);
      } catch (...) {
        if (Application) Application->HandleException(nullptr, Exception(SUnknown));
      }
      if (Msg == WM_NCDESTROY && s.Wnd == Wnd && s.State != SlotState::Free) {
        // The window is gone: nobody can call this procedure for it any more.
        if (s.State == SlotState::Live && s.Adapter)
          s.Adapter->GiveBackWindow({.WindowGone = true});
        else
          FreeSlot(Slot);
      }
      return m.Result;
    }
    case SlotState::Forwarding: {
      const WNDPROC saved = s.Saved;
      if (CurrentProc(Wnd) == g_procs[Slot]) {
        // The parties above have gone: take the forwarder out of the chain.
        SetWindowLongPtrA(Wnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(saved));
        FreeSlot(Slot);
      }
      const LRESULT r = CallWindowProcA(saved, Wnd, Msg, WParam, LParam);
      if (Msg == WM_NCDESTROY && s.State == SlotState::Forwarding && s.Wnd == Wnd) FreeSlot(Slot);
      return r;
    }
    default:
      return DefWindowProcA(Wnd, Msg, WParam, LParam);
  }
}

int FreeAdapterProcSlots() {
  ReclaimDeadForwarders();
  int n = 0;
  for (auto& s : g_slots)
    if (s.State == SlotState::Free) ++n;
  return n;
}

void TacMainWnd::GiveBackWindow(const TGiveBack& How) {
  if (Released && !How.WindowGone) return;
  if (How.ResetTheme)
    if (auto fn = BoundSetWindowTheme(); fn && IsWindow(CtrlHandle)) fn(CtrlHandle, nullptr, nullptr);
  TakeProcedureOut(How.WindowGone);
  if (How.Wnd && GetPropA(How.Wnd, kAdapterProp) == this) RemovePropA(How.Wnd, kAdapterProp);
  if (How.RestoreParams) RestoreStdParams();
  if (How.Repaint != TGiveBack::TRepaint::None && IsWindowVisible(How.Wnd))
    RedrawNonClient(How.Wnd, How.Repaint == TGiveBack::TRepaint::Frame);
  Released = true;
}

// Takes the adapter's procedure out of the window, or leaves it forwarding when someone
// has subclassed over it. The adapter is detached either way.
void TacMainWnd::TakeProcedureOut(bool WindowGone) {
  if (hook_) {
    TacWndHook* hook = hook_;
    // The hook's own record of its control is cleared when the control is freed.
    if (TControl* target = hook->Target; target && target->WindowProc == hook->Method()) {
      target->WindowProc = hook->Old;
      hook->Unwatch();
      Free(hook);
    } else {
      hook->Adapter = nullptr;
      ReclaimParkedHooks();
      ParkedHooks().push_back(hook);
    }
    hook_ = nullptr;
    hookTarget_ = nullptr;
  } else if (slot_ >= 0) {
    const int i = slot_;
    ProcSlot& s = g_slots[i];
    if (WindowGone || !IsWindow(s.Wnd)) {
      FreeSlot(i);
    } else if (CurrentProc(s.Wnd) == g_procs[i]) {
      SetWindowLongPtrA(s.Wnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(s.Saved));
      FreeSlot(i);
    } else {
      s.State = SlotState::Forwarding;
      s.Adapter = nullptr;
    }
    slot_ = -1;
  }
}

// ---------------------------------------------------------------------------------------

SetWindowThemeFn BoundSetWindowTheme() { return SetWindowThemeProc(); }

TacMainWnd::TacMainWnd(HWND Handle, TsCommonData* Data, TsSkinManager* Manager, const std::string& SkinSection,
                       bool Repaint)
    : CtrlHandle(Handle), SkinManager(Manager), SkinData(Data), SkinSection_(SkinSection), Repaint_(Repaint) {}

void TacMainWnd::AfterConstruction() {
  TObject::AfterConstruction();
  SavedWndProc = nullptr;
  if (SkinSection_ != "DIALOG")
    if (auto fn = BoundSetWindowTheme()) fn(CtrlHandle, L" ", L" ");
  Released = false;
  TakeSkinData();
  if (SkinData->SkinSection().empty()) SkinData->SetSkinSection(SkinSection_);
  if (OwnSkinData) SkinData->UpdateIndexes();
  DialogMode = AdaptingDialog;
  SaveStdParams();
  SkinParamsSet = false;
  Caption = GetWndTextA(CtrlHandle);
  Attach(CtrlHandle, Repaint_);
  if (Released) {
    // Nothing could be installed (the pool of procedures is used up): the window keeps the
    // system's look, visual style included.
    if (SkinSection_ != "DIALOG")
      if (auto fn = BoundSetWindowTheme(); fn && IsWindow(CtrlHandle)) fn(CtrlHandle, nullptr, nullptr);
    return;
  }
  if (SkinData->OwnerControl) SkinData->OwnerControl->SetControlStyle(SkinData->OwnerControl->ControlStyle() | csOpaque);
}

void TacMainWnd::TakeSkinData() {
  if (SkinData) {
    if (!SkinManager) SkinManager = SkinData->GetSkinManager();
  } else {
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
    GiveBackWindow({.ResetTheme = !leaveAlone, .RestoreParams = !leaveAlone, .Wnd = CtrlHandle});
  }
  TObject::BeforeDestruction();
}

TacMainWnd::~TacMainWnd() {
  *alive_ = false;
  GiveBackWindow({});  // freed without qv::Free
  if (OwnSkinData) delete SkinData;
  SkinData = nullptr;
  SkinManager = nullptr;
}

WNDPROC TacMainWnd::InstalledProc() const { return slot_ >= 0 ? g_procs[slot_] : nullptr; }

LRESULT TacMainWnd::CallPrevWndProc(HWND Handle, UINT Msg, WPARAM WParam, LPARAM& LParam) {
  TPrevProc prev = PrevProc();
  prev.Wnd = Handle;
  TMessage m{Msg, WParam, LParam, 0};
  prev.Call(m);
  LParam = m.LParam;
  return m.Result;
}

TacMainWnd::TPrevProc TacMainWnd::PrevProc() const {
  TPrevProc p;
  p.Wnd = CtrlHandle;
  if (hook_)
    p.Method = hook_->Old;
  else if (slot_ >= 0 && g_slots[slot_].Saved)
    p.Proc = g_slots[slot_].Saved;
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
  if (a->SkinData) target = a->SkinData->ProviderForm ? a->SkinData->ProviderForm : a->SkinData->OwnerControl;
  if (!target) {
    const int i = AllocSlot();
    if (i < 0 || !IsWindow(Handle)) {
      a->Released = true;  // nothing installed: the adapter is dead from the start
      return;
    }
    SetPropA(Handle, kAdapterProp, a);
    a->SavedWndProc = CurrentProc(Handle);
    g_slots[i] = ProcSlot{SlotState::Live, a, a->SavedWndProc, Handle};
    a->slot_ = i;
    SetWindowLongPtrA(Handle, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_procs[i]));
  } else {
    SetPropA(Handle, kAdapterProp, a);
    ReclaimParkedHooks();
    auto* hook = Create<TacWndHook>();
    hook->Adapter = a;
    hook->Watch(target);
    hook->Old = target->WindowProc;
    a->OldWindowProc = hook->Old;
    target->WindowProc = hook->Method();
    a->hook_ = hook;
    a->hookTarget_ = target;
  }
}

bool StillPreparingAfterParentPainted(TsCommonData* Data) {
  if (!Data) return false;
  // The hold-back mark is let go first: asked with it still set, the data would report
  // "preparing" because of the mark alone and wait for ever.
  Data->Updating = false;
  return Data->Preparing();
}

void UnsubclassWnd(HWND Handle, bool FreeIt, bool FullRefresh, TacMainWnd*& Adapter) {
  if (!Adapter) return;
  using TRepaint = TacMainWnd::TGiveBack::TRepaint;
  Adapter->GiveBackWindow(
      {.RestoreParams = true, .Wnd = Handle, .Repaint = FullRefresh ? TRepaint::Frame : TRepaint::NonClient});
  if (FreeIt) {
    Adapter->SavedWndProc = nullptr;
    Adapter->OldWindowProc = TWndMethod();
    TacMainWnd* a = Adapter;
    Adapter = nullptr;
    Free(a);
  }
}

TacMainWnd* GetAdapter(HWND Handle) { return static_cast<TacMainWnd*>(GetPropA(Handle, kAdapterProp)); }

// ---------------------------------------------------------------------------------------
// The base window procedure.

void TacMainWnd::WndProc(TMessage& m) {
  switch (m.Msg) {
    case WM_DESTROY:
    case WM_NCDESTROY: {
      if (SkinData && SkinData->GlowIndex >= 0) HideGlowWindow(SkinData->GlowIndex);
      // The window's own handler may free the adapter: nothing of it is touched after that.
      const auto alive = AliveToken();
      CallPrev(m);
      if (!*alive) return;
      if (!Released) {
        TacMainWnd* self = this;
        UnsubclassWnd(CtrlHandle, false, false, self);
      }
      return;
    }
    case WM_SIZE:
      if (SkinData) SkinData->BgDirty = true;
      break;
    case WM_SETTEXT:
      CallPrev(m);
      Caption = GetWndTextA(CtrlHandle);
      return;
    case WM_UPDATEUISTATE:
      m.Result = 0;
      return;
    case WM_MOUSEMOVE:
      if (DefaultManager && !(DefaultManager->ComponentState() & csDesigning) && IsWindowEnabled(CtrlHandle) &&
          DefaultManager->HotWindow() != CtrlHandle)
        DefaultManager->SetHotWindow(CtrlHandle);
      break;
    case WM_PRINT:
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
  if (TakeSkinChange(m, own, true) || AnswerAdapterQuestion(m)) return;
  switch (cmd) {
    case AC_REFRESH:
      if (!own) {
        CallPrev(m);
        return;
      }
      SkinData->UpdateIndexes();
      SkinData->BgDirty = true;
      SkinData->SetUpdating(false);
      if (IsWindowVisible(CtrlHandle)) SendMessageA(CtrlHandle, WM_PAINT, 0, 0);
      return;
    case AC_PARENTPAINTED:
      if (!SkinData->Updating) {
        CallPrev(m);
        return;
      }
      SkinData->Updating = StillPreparingAfterParentPainted(SkinData);
      if (!SkinData->Updating)
        RedrawWindow(CtrlHandle, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_FRAME);
      return;
    case AC_QUERYPREPARING:
      m.Result = SkinData->Updating ? 1 : 0;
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

bool TacMainWnd::TakeSkinChange(TMessage& m, bool Own, bool MarkBgDirty) {
  const uint16_t cmd = AlphaSubCommand(m);
  if (cmd != AC_NEWSKIN && cmd != AC_SKINREMOVED) return false;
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
  if (m.Result == 0) m.Result = static_cast<LRESULT>(SkinData->GetBgColor(0, CtrlHandle));
}

bool TacMainWnd::PassOnUndrawn(TMessage& m) {
  SendMessageA(CtrlHandle, WM_SETREDRAW, 0, 0);
  TacMainWnd::WndProc(m);
  if (Released) return false;
  SendMessageA(CtrlHandle, WM_SETREDRAW, 1, 0);
  return true;
}

// ---------------------------------------------------------------------------------------
// Shared routines.

void RelayToChildren(TWinControl* Control, HWND Handle, TMessage& Message) {
  if (Control)
    BroadcastToControls(Control, Message);
  else
    BroadcastToChildWindows(Handle, Message);
}

bool SectionHasHotState(TsCommonData* d) {
  if (!d) return false;
  TsSkinManager* man = d->GetSkinManager();
  if (!man) return false;
  auto& t = man->Tables();
  if (!t.IsValidSkinIndex(d->SectionIndex) || !t.IsValidImgIndex(d->BorderMaskIndex)) return false;
  const TsMaskData& b = t.Masks()[static_cast<size_t>(d->BorderMaskIndex)];
  return b.ImageCount > 1 || t.Sections()[static_cast<size_t>(d->SectionIndex)].States > 1;
}

void WriteColorProp(TControl* Control, const std::string& PropName, TColor Value) {
  if (Control && PropertyExists(Control, PropName)) AssignOrdProp(Control, PropName, static_cast<int64_t>(Value));
}

COLORREF ReadColorProp(TControl* Control, const std::string& PropName) {
  if (!Control || !PropertyExists(Control, PropName)) return 0;
  return ResolveColor(static_cast<uint32_t>(OrdPropValue(Control, PropName)));
}

TWinControl* FindControlByHandle(HWND Handle, TComponent* Owner) {
  if (!Owner) return nullptr;
  for (int i = 0; i < Owner->ComponentCount(); ++i) {
    TComponent* c = Owner->Components(i);
    if (auto* w = dynamic_cast<TWinControl*>(c); w && w->HandleAllocated() && w->Handle() == Handle) return w;
    if (TWinControl* found = FindControlByHandle(Handle, c)) return found;
  }
  return nullptr;
}

void GetWindowGeometry(HWND Handle, HWND& ParentWnd, RECT& WindowRect, POINT& WindowPos, SIZE& WindowSize,
                       RECT& ParentRect) {
  GetWindowRect(Handle, &WindowRect);
  ParentWnd = GetParent(Handle);
  ParentRect = RECT{};
  if (ParentWnd) GetWindowRect(ParentWnd, &ParentRect);
  WindowSize.cx = WindowRect.right - WindowRect.left;
  WindowSize.cy = WindowRect.bottom - WindowRect.top;
  WindowPos = POINT{WindowRect.left, WindowRect.top};
  if (ParentWnd) ScreenToClient(ParentWnd, &WindowPos);
}

std::wstring GetWndText(HWND Handle) {
  if (IsNTPlatform) {
    const int n = GetWindowTextLengthW(Handle);
    if (n <= 0) return {};
    std::wstring s(static_cast<size_t>(n) + 1, L'\0');
    const int got = GetWindowTextW(Handle, s.data(), n + 1);
    s.resize(static_cast<size_t>(got > 0 ? got : 0));
    return s;
  }
  char buf[1000] = {};
  SendMessageA(Handle, WM_GETTEXT, sizeof(buf), reinterpret_cast<LPARAM>(buf));
  buf[sizeof(buf) - 1] = 0;
  std::wstring s;
  for (const char* p = buf; *p; ++p) s.push_back(static_cast<wchar_t>(static_cast<unsigned char>(*p)));
  return s;
}

std::string GetWndTextA(HWND Handle) {
  const std::wstring w = GetWndText(Handle);
  if (w.empty()) return {};
  const int n = WideCharToMultiByte(CP_ACP, 0, w.data(), static_cast<int>(w.size()), nullptr, 0, nullptr, nullptr);
  std::string s(static_cast<size_t>(n > 0 ? n : 0), '\0');
  if (n > 0) WideCharToMultiByte(CP_ACP, 0, w.data(), static_cast<int>(w.size()), s.data(), n, nullptr, nullptr);
  return s;
}

void PrepareAdapterCache(TsCommonData* d, HWND Handle, bool PlainFrame) {
  if (!d || !Handle || !d->BgDirty) return;
  RECT wr{};
  GetWindowRect(Handle, &wr);
  const int w = wr.right - wr.left, h = wr.bottom - wr.top;
  if (w <= 0 || h <= 0) return;
  TacBgSource bg;
  GetWindowBgSource(Handle, bg);
  if (!d->CacheBmp || d->CacheBmp->Width() != w || d->CacheBmp->Height() != h) d->CacheBmp = NewBitmap32(w, h);
  TsSkinManager* def = DefaultManager;
  if (PlainFrame && def && def->SkinData().BorderColor != kHoleColor) {
    HDC dc = d->CacheBmp->Canvas()->Handle();
    RECT r{0, 0, w, h};
    PaintSolidRect(dc, r, ResolveColor(clWindow));
    HBRUSH br = CreateSolidBrush(ResolveColor(def->SkinData().BorderColor));
    FrameRect(dc, &r, br);
    DeleteObject(br);
  } else {
    HWND parent = GetParent(Handle);
    if (!parent) return;
    POINT pos{wr.left, wr.top};
    if (!ScreenToClient(parent, &pos)) return;
    TsSkinManager* man = d->GetSkinManager();
    if (man && man->Tables().IsValidSkinIndex(d->SectionIndex)) {
      const bool hot = (d->Focused || d->MouseAbove) && SectionHasHotState(d);
      PaintSkinDataItem(d->CacheBmp.get(), d, bg, hot ? 1 : 0, RECT{0, 0, w, h}, pos, !PlainFrame);
    }
  }
  if (d->OwnerControl && !d->OwnerControl->Enabled()) {
    uint8_t kind = 1;  // blended
    SendAlphaCmd(Handle, AC_GETDISABLEDKIND, reinterpret_cast<LPARAM>(&kind));
    TacBgSource parentBg;
    d->GetParentBgSource(parentBg);
    PaintDisabledLook(d->CacheBmp.get(), kind, d->OwnerControl, parentBg,
                      POINT{d->OwnerControl->Left(), d->OwnerControl->Top()});
  }
  d->BgDirty = false;
}

void FillCornerHoles(TsCommonData* d, int32_t State, TacMainWnd* Adapter) {
  if (!d || !Adapter || Adapter->DialogMode || !d->CacheBmp) return;
  TsSkinManager* man = d->GetSkinManager();
  if (!man) return;
  auto& t = man->Tables();
  if (!t.IsValidImgIndex(d->BorderMaskIndex)) return;
  if (d->CacheBmp->Width() < 2 || d->CacheBmp->Height() < 2) return;
  TacBgSource bg;
  GetWindowBgSource(Adapter->CtrlHandle, bg);
  if (bg.HasPixels()) {
    POINT pos{};
    RECT wr{};
    GetWindowRect(Adapter->CtrlHandle, &wr);
    pos = POINT{wr.left, wr.top};
    if (HWND p = GetParent(Adapter->CtrlHandle)) ScreenToClient(p, &pos);
    bg = bg.Moved(pos.x, pos.y);
  } else if (bg.FillColor == kHoleColor) {
    return;
  }
  // The copy reads only the state frame of the border image and only inside both pictures.
  CopyParentIntoBorderCorners(PixelViewOf(d->CacheBmp.get()), t, t.Masks()[static_cast<size_t>(d->BorderMaskIndex)],
                              State, bg);
}

void SyncListAdapter(TsCommonData* d, TacMainWnd*& ListAdapter) {
  if (!d) return;
  if (d->Skinned(false)) {
    if (ListAdapter && ListAdapter->Released) {
      TacMainWnd* a = ListAdapter;
      ListAdapter = nullptr;
      Free(a);
    }
    auto* owner = dynamic_cast<TWinControl*>(d->OwnerControl);
    if (!ListAdapter && owner && owner->HandleAllocated())
      ListAdapter = ListAdapterFactory()
                        ? ListAdapterFactory()(owner->Handle(), d, d->GetSkinManager(), d->SkinSection(), true)
                        : Create<TacMainWnd>(owner->Handle(), d, d->GetSkinManager(), d->SkinSection(), true);
  } else if (ListAdapter) {
    TacMainWnd* a = ListAdapter;
    ListAdapter = nullptr;
    Free(a);
  }
}

LRESULT NotifyTopParent(HWND Handle) {
  HWND top = Handle;
  while (HWND p = GetParent(top)) top = p;
  return SendAlphaCmd(top, AC_CHILDADDED, 0);
}

bool AnswerAdapterQuestion(TMessage& m) {
  if (m.Msg != SM_ALPHACMD) return false;
  switch (AlphaSubCommand(m)) {
    case AC_QUERYSKINNED:
      m.Result = 1;
      return true;
    case AC_GETAPPLICATION:
      m.Result = reinterpret_cast<LRESULT>(Application);
      return true;
    default:
      return false;
  }
}

void ValidateUnpainted(HWND Handle) {
  PAINTSTRUCT ps{};
  if (BeginPaint(Handle, &ps)) EndPaint(Handle, &ps);
}

void PaintThroughErase(HWND Handle) {
  InvalidateRect(Handle, nullptr, TRUE);
  ValidateUnpainted(Handle);
}

void RedrawNonClient(HWND Handle, bool Full) {
  if (Full)
    SetWindowPos(Handle, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  else
    SendMessageA(Handle, WM_NCPAINT, 1, 0);
}

}  // namespace qv::skin
