#include "windows/adoption/adopted_windows.h"

#include <algorithm>

#include "classes/publish.h"
#include "gdi/layered/layered_windows.h"
#include "forms/provider/skin_provider.h"
#include "gdi/messages/alpha_message.h"
#include "gdi/control_paint/glyph_paint.h"
#include "gdi/manager/skin_manager.h"
#include "gdi/system/window_class_name.h"
#include "gui/forms/forms.h"
#include "rtl/ascii_case.h"
#include "rtl/flag_scope.h"
#include "windows/controls/buttons/button_wnd.h"
#include "windows/controls/buttons/check_box_wnd.h"
#include "windows/controls/edits/combo_box_wnd.h"
#include "windows/dialogs/dialog_wnd.h"
#include "windows/controls/edits/edit_wnd.h"
#include "windows/controls/statics/group_box_wnd.h"
#include "windows/controls/lists/list_view_wnd.h"
#include "windows/base/adapter_base.h"
#include "windows/menus/menu_wnd.h"
#include "windows/controls/statics/panel_wnd.h"
#include "windows/scroll/scroll_wnd.h"
#include "windows/controls/edits/spin_wnd.h"
#include "windows/controls/statics/static_wnd.h"
#include "windows/controls/tabs/tab_control_wnd.h"
#include "windows/controls/bars/tool_bar_wnd.h"
#include "windows/controls/bars/track_wnd.h"
#include "windows/controls/lists/tree_view_wnd.h"
#include "core/skin_section_names.h"

namespace qv::skin {

const std::vector<std::string>& SkipAdoptClassList() {
  static const std::vector<std::string> list = [] {
    std::vector<std::string> l{"TApplication", "TfcPopup"};
    std::sort(l.begin(), l.end());
    return l;
  }();
  return list;
}

bool IsSkipAdoptClass(const std::string& ClassName) {
  const std::vector<std::string>& list = SkipAdoptClassList();
  return std::find(list.begin(), list.end(), ClassName) != list.end();
}

uint32_t AdoptedDialogStyle = 0;

namespace {

bool OwnThread(HWND Wnd) { return GetWindowThreadProcessId(Wnd, nullptr) == GetCurrentThreadId(); }

bool AppDestroying() { return Application && Application->Destroying(); }

bool RuleOn(TsSkinManager* Manager, TacSkinningRule Rule) {
  return Manager && (Manager->SkinningRules() & (1u << Rule)) != 0;
}

DWORD StyleOf(HWND Wnd) { return static_cast<DWORD>(GetWindowLongA(Wnd, GWL_STYLE)); }

void AddToList(TacProvider* P) {
  std::vector<IacAdoptedEntry*>* list = AdoptedProviders();
  if (!list) return;
  // A slot freed before is taken again, so that the list does not grow with every dialog.
  auto free = std::find(list->begin(), list->end(), nullptr);
  if (free != list->end())
    *free = P;
  else
    AddAdoptedProvider(P);
}

std::vector<TacProvider*> ListedProviders() {
  std::vector<TacProvider*> out;
  if (std::vector<IacAdoptedEntry*>* list = AdoptedProviders())
    for (IacAdoptedEntry* e : *list)
      if (auto* p = dynamic_cast<TacProvider*>(e)) out.push_back(p);
  return out;
}

// A window with a real parent (not an owner): anything but the desktop above it.
bool HasParentWindow(HWND Wnd) {
  HWND parent = GetAncestor(Wnd, GA_PARENT);
  return parent && parent != GetDesktopWindow();
}

// The window being created names another window in its CREATESTRUCT: a parent, an owner
// or the message-only parent. Such windows are taken when they are activated.
bool CreatedWithParent(const CREATESTRUCTA& Cs) { return Cs.hwndParent != nullptr; }

bool MainFormAllows(HWND Wnd) {
  TCustomForm* main = Application ? Application->MainForm() : nullptr;
  if (!main) return true;
  // A main form still without its window blocks adoption: the new window may be it.
  return main->HandleAllocated() && main->Handle() != Wnd;
}

// Adopts one class-library form; an exception leaves the form as it was.
bool AdoptForm(TCustomForm* Form) {
  TacProvider* p = Create<TacProvider>(Form);
  AddToList(p);
  try {
    p->SkinForm(Form);
  } catch (...) {
    TsSkinProvider* made = p->Provider;
    Free(p);
    if (made) Free(made);
    return false;
  }
  return true;
}

template <class T>
T* MakeChildAdapter(HWND Child, TsSkinManager* Manager, const char* Section) {
  return Create<T>(Child, nullptr, Manager, std::string(Section), true);
}

}  // namespace

// ---------------------------------------------------------------------------------------
// TacProvider

TacProvider::TacProvider(TComponent* AOwner) : TComponent(AOwner) {}

TacProvider::~TacProvider() {
  LeaveList();
  if (Provider) {
    RemoveFreeNotification(Provider);
    Provider = nullptr;  // the form owns it
  }
  // The children first: the dialog adapter may repaint them while it lets go.
  std::vector<TacMainWnd*> children;
  children.swap(Children);
  for (TacMainWnd* a : children) Free(a);
  if (TacDialogWnd* d = DialogAdapter) {
    DialogAdapter = nullptr;
    d->Provider = nullptr;
    Free(d);
  }
}

void TacProvider::Notification(TComponent* AComponent, TOperation Operation) {
  TComponent::Notification(AComponent, Operation);
  if (Operation == TOperation::opRemove && AComponent == Provider) {
    // The automatic provider has gone (a placed one replaced it, or the form goes): this
    // entry adopts nothing any more.
    Provider = nullptr;
    LeaveList();
  }
}

void TacProvider::LeaveList() {
  if (std::vector<IacAdoptedEntry*>* list = AdoptedProviders())
    for (IacAdoptedEntry*& e : *list)
      if (e == this) e = nullptr;
}

void TacProvider::SkinForm(TCustomForm* Form) {
  Provider = TsSkinProvider::CreateAuto(Form);
  FreeNotification(Provider);
  Provider->SetUseGlobalColor(false);
  const HWND h = Form->Handle();
  if (IsDwmCompositionEnabled()) {
    if (!Provider->Adapter()) Provider->Loaded();
    RedrawWindow(h, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_FRAME);
  } else {
    UpdateWindow(h);
    RedrawWindow(h, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_FRAME);
  }
  Provider->SetMakeSkinMenu(false);
}

void TacProvider::CreateDialogAdapter(HWND W) {
  TsSkinManager* man = DefaultManager;
  if (man && man->Active()) {
    if (FlatSBFn fn = BoundUninitializeFlatSB()) fn(W);
    if (DialogAdapter && DialogAdapter->Released) FreeAndNil(DialogAdapter);
    if (!DialogAdapter) DialogAdapter = Create<TacDialogWnd>(W, nullptr, man, std::string(kDialogSection), false);
  } else {
    FreeAndNil(DialogAdapter);
    if (FlatSBFn fn = BoundInitializeFlatSB()) fn(W);
  }
  if (DialogAdapter) DialogAdapter->Provider = this;
}

bool TacProvider::SkinDialog(HWND W) {
  DialogWnd = W;
  Children.clear();
  TsSkinManager* man = DefaultManager;
  if (DialogAdapter || !man || !man->Active()) return true;
  AdoptedDialogStyle = StyleOf(W);
  LeftScrollBar = (GetWindowLongA(W, GWL_EXSTYLE) & WS_EX_LEFTSCROLLBAR) != 0;
  CreateDialogAdapter(W);
  // An adapter that could not be installed leaves the dialog to the system.
  if (!DialogAdapter || DialogAdapter->Released || !AdaptChildren(W)) {
    LeaveList();
    return false;
  }
  DialogAdapter->Init();
  SendAlphaCmd(W, AC_NEWSKIN, reinterpret_cast<LPARAM>(man));
  return true;
}

bool TacProvider::AdaptChildren(HWND W) {
  for (HWND child = GetTopWindow(W); child; child = GetWindow(child, GW_HWNDNEXT)) {
    if (!AdaptChildren(child)) return false;
    if ((StyleOf(child) & WS_CHILD) && !ChooseAdapter(child)) return false;
  }
  return true;
}

bool TacProvider::ChooseAdapter(HWND Child) {
  if (!Child || !IsWindow(Child) || AskWindow(Child, AC_QUERYSKINNED)) return true;
  // Windows of other threads are left to themselves.
  if (!OwnThread(Child)) return true;
  FlagScope adapting(AdaptingDialog, true);
  const std::string cls = LowerCase(GetClassNameStr(Child));
  const DWORD s = StyleOf(Child);
  TsSkinManager* man = DialogAdapter ? DialogAdapter->SkinManager : DefaultManager;
  auto clearPaintFlag = [this] {
    if (DialogAdapter) DialogAdapter->ValidateOnlyPaint = false;
  };

  TacMainWnd* a = nullptr;
  bool snapshot = true;
  bool dialogMode = false;
  if (cls == "static") {
    const DWORD low = s & 0x1F;
    if ((s & 3) == 3 || (s & 0xE) == 0xE) {
      if (GetWindowLongA(Child, GWL_EXSTYLE) & WS_EX_STATICEDGE)
        a = MakeChildAdapter<TacEdgeWnd>(Child, man, kEditSection);
      else
        a = MakeChildAdapter<TacIconWnd>(Child, man, kCheckBoxSection);
    } else if ((s & 0xD) == 0xD || low == 5 || low == 6 || low == 11) {
      // frames and etched lines: the system draws them
    } else {
      a = MakeChildAdapter<TacStaticWnd>(Child, man, kCheckBoxSection);
    }
  } else if (cls == "#32770" || cls == "shbrowseforfolder") {
    a = MakeChildAdapter<TacTransPanelWnd>(Child, man, kCheckBoxSection);
  } else if (cls == "tpanel" || cls == "tsilentpaintpanel") {
    a = MakeChildAdapter<TacDlgPanelWnd>(Child, man, kPanelSection);
    snapshot = false;
  } else if (cls == "edit") {
    clearPaintFlag();
    if (IsWindowVisible(Child)) {
      a = MakeChildAdapter<TacEditWnd>(Child, man, kEditSection);
      dialogMode = true;
    }
  } else if (cls == "button") {
    if ((s & 7) == 7)
      a = MakeChildAdapter<TacGroupBoxWnd>(Child, man, kGroupBoxSection);
    else if ((s & 3) == 3 || (s & 2) || (s & 5) == 5 || (s & 9) == 9 || (s & 4))
      a = MakeChildAdapter<TacCheckBoxWnd>(Child, man, kCheckBoxSection);
    else
      a = MakeChildAdapter<TacBtnWnd>(Child, man, kButtonSection);
  } else if (cls == "combobox" || cls == "comboboxex32") {
    clearPaintFlag();
    a = MakeChildAdapter<TacComboBoxWnd>(Child, man, kComboBoxSection);
    dialogMode = true;
  } else if (cls == "combolbox") {
    clearPaintFlag();
    a = MakeChildAdapter<TacEditWnd>(Child, man, kComboBoxSection);
    dialogMode = true;
  } else if (cls == "scrollbar") {
    a = MakeChildAdapter<TacSizerWnd>(Child, man, kCheckBoxSection);
  } else if (cls == "systabcontrol32") {
    if (!(s & TCS_OWNERDRAWFIXED)) a = MakeChildAdapter<TacTabControlWnd>(Child, man, kPageControlSection);
  } else if (cls == "syslistview32") {
    a = MakeChildAdapter<TacListViewWnd>(Child, man, kEditSection);
    dialogMode = true;
  } else if (cls == "msctls_updown32") {
    auto* spin = MakeChildAdapter<TacSpinWnd>(Child, man, kSmallSpeedButtonSection);
    spin->LeftOffset = 2;
    a = spin;
  } else if (cls == "msctls_trackbar32") {
    a = MakeChildAdapter<TacTrackWnd>(Child, man, kTrackBarSection);
  } else if (cls == "listbox") {
    clearPaintFlag();
    a = MakeChildAdapter<TacEditWnd>(Child, man, kEditSection);
    dialogMode = true;
  } else if (cls == "link window" || cls == "syslink") {
    a = MakeChildAdapter<TacLinkWnd>(Child, man, kCheckBoxSection);
  } else if (cls == "toolbarwindow32") {
    a = MakeChildAdapter<TacToolBarWnd>(Child, man, (s & 0x200) ? "BAR" : kCheckBoxSection);
  } else if (cls == "systreeview32") {
    a = MakeChildAdapter<TacTreeViewWnd>(Child, man, kEditSection);
    dialogMode = true;
  }
  if (!a) return true;
  if (a->Released) {
    // The window could not be taken over: the dialog is not skinned at all.
    Free(a);
    return false;
  }
  if (dialogMode) a->DialogMode = true;
  Children.push_back(a);
  if (snapshot) a->ReadGeometry();
  return true;
}

void TacProvider::FreeDeadChildren() {
  std::vector<TacMainWnd*> dead;
  for (TacMainWnd*& a : Children)
    // Only once the window is gone: while it is being destroyed its adapter may be running.
    if (a && a->Released && !IsWindow(a->CtrlHandle)) {
      dead.push_back(a);
      a = nullptr;
    }
  if (dead.empty()) return;
  Children.erase(std::remove(Children.begin(), Children.end(), nullptr), Children.end());
  for (TacMainWnd* a : dead) Free(a);
}

void TacProvider::PrintChildren(HWND W, HDC DC) {
  for (HWND child = GetTopWindow(W); child; child = GetWindow(child, GW_HWNDNEXT)) {
    const int saved = SaveDC(DC);
    RECT r{};
    GetWindowRect(child, &r);
    POINT pos{r.left, r.top};
    ScreenToClient(W, &pos);
    POINT org{};
    GetWindowOrgEx(DC, &org);
    SetWindowOrgEx(DC, org.x - pos.x, org.y - pos.y, nullptr);
    const DWORD s = StyleOf(child);
    if ((s & WS_CHILD) && (s & WS_VISIBLE)) {
      SendAlphaCmd(child, AC_PRINTDC, reinterpret_cast<LPARAM>(DC));
      SendMessageA(child, WM_PRINT, reinterpret_cast<WPARAM>(DC), 0);
      SendAlphaCmd(child, AC_PRINTDC, 0);
    }
    PrintChildren(child, DC);
    RestoreDC(DC, saved);
  }
}

QV_BEGIN_CLASS(TacProvider, TComponent)
QV_END_CLASS

// ---------------------------------------------------------------------------------------
// The hook's work

LRESULT AdoptionHookNotify(int Code, WPARAM WParam, LPARAM LParam) {
  if (AppDestroying()) return 0;
  switch (Code) {
    case HCBT_CREATEWND: {
      const HWND wnd = reinterpret_cast<HWND>(WParam);
      const auto* cbt = reinterpret_cast<const CBT_CREATEWNDA*>(LParam);
      if (!wnd || !cbt || !cbt->lpcs) break;
      const CREATESTRUCTA& cs = *cbt->lpcs;
      const uintptr_t cls = reinterpret_cast<uintptr_t>(cs.lpszClass);
      if (cls == 0x8000) {
        AdoptPopupMenu(wnd);
      } else if (cls == 0x8002) {
        AdoptWindow(wnd, nullptr);
      } else if (cls < 0x10000) {
        // another atom: taken when it is activated
      } else if (lstrcmpA(cs.lpszClass, "TPUtilWindow") != 0 && cs.dwExStyle != 0 && cs.style != 0 &&
                 MainFormAllows(wnd) && !CreatedWithParent(cs)) {
        AdoptWindow(wnd, nullptr);
      }
      break;
    }
    case HCBT_DESTROYWND:
      FreeDeadDialogProviders();
      break;
    case HCBT_ACTIVATE:
      AdoptWindow(reinterpret_cast<HWND>(WParam), nullptr);
      break;
    default:
      break;
  }
  return 0;
}

bool AdoptWindow(HWND Wnd, CREATESTRUCTA* CreateStruct) {
  TsSkinManager* man = DefaultManager;
  if (!man || AppDestroying() || !Wnd || !IsWindow(Wnd) || !OwnThread(Wnd)) return false;
  if (AskWindow(Wnd, AC_QUERYSKINNED)) return false;
  std::string cls;
  if (CreateStruct && CreateStruct->lpszClass && !IS_INTRESOURCE(CreateStruct->lpszClass))
    cls = CreateStruct->lpszClass;
  if (cls.empty()) cls = GetClassNameStr(Wnd);
  const DWORD style = StyleOf(Wnd);
  if ((style & WS_POPUP) && !(style & WS_BORDER)) return false;
  if (FindAdoptedProvider(Wnd)) return false;

  TCustomForm* form = FindVclForm(Wnd);
  if (form && form->Destroying()) return false;
  if (form && !form->Loading()) {
    // Tag -98 (and the Tags equal to it but for bits 0, 5 and 6) keeps a form plain.
    if ((static_cast<int32_t>(form->Tag()) & static_cast<int32_t>(0xFFFFFF9E)) == -98) return false;
    if (IsSkipAdoptClass(cls)) return false;
    if (!RuleOn(man, cls == "TMessageForm" ? srStdDialogs : srStdForms)) return false;
    if (!AdoptForm(form)) return false;
    if (form->FormStyle() == fsMDIForm)
      for (int i = 0; i < form->MDIChildCount(); ++i) {
        TCustomForm* child = form->MDIChildren(i);
        if (child->HandleAllocated() && AskWindow(child->Handle(), AC_QUERYSKINNED)) continue;
        AdoptForm(child);
      }
    return true;
  }

  if (lstrcmpA(cls.c_str(), "#32770") != 0 || HasParentWindow(Wnd) || !RuleOn(man, srStdDialogs)) return false;
  if (VisibleAdoptedDialogs() > 1 && !HasDescendantClass(Wnd, "toolbarwindow32")) return false;
  // The list keeps the dialog's provider; without it (no creation hook) nothing would.
  if (!AdoptedProviders()) return false;
  TacProvider* p = Create<TacProvider>(nullptr);
  AddToList(p);
  bool ok = false;
  try {
    ok = p->SkinDialog(Wnd);
  } catch (...) {
    ok = false;
  }
  // A dialog that appears while the manager is inactive keeps an empty entry: it stays as
  // the system draws it.
  if (!ok) {
    // Everything made for the dialog lets go of it: it stays a plain, working dialog.
    Free(p);
    return false;
  }
  return true;
}

void AdoptPopupMenu(HWND Wnd) {
  TsSkinManager* man = DefaultManager;
  if (!Wnd || !man || !man->SkinnedPopups() || !OwnThread(Wnd) || AskWindow(Wnd, AC_QUERYSKINNED)) return;
  auto* a = Create<TacMnuWnd>(Wnd, nullptr, man, std::string(kMainMenuSection), false);
  if (a->Released) {
    Free(a);  // not installed: the system draws this menu
    return;
  }
  a->CtrlHandle = Wnd;
  TacMnuArray().push_back(a);
}

void FreeDeadDialogProviders() {
  // Only once the dialog's window is gone: while it is being destroyed its adapter may
  // still be running.
  for (TacProvider* p : ListedProviders()) {
    if (IsWindow(p->DialogWnd)) continue;
    // A dead adapter, or an empty entry of a dialog that appeared while the manager was
    // inactive.
    if ((p->DialogAdapter && p->DialogAdapter->Released) || (!p->DialogAdapter && !p->Provider && p->DialogWnd))
      Free(p);
  }
  // The adapters of children destroyed inside a dialog that stays.
  for (TacProvider* p : ListedProviders()) p->FreeDeadChildren();
}

void FreeAdoptedProviders() {
  std::vector<IacAdoptedEntry*>* list = AdoptedProviders();
  if (!list) return;
  // Each provider takes its own slot out of the list while it goes.
  for (TacProvider* p : ListedProviders()) Free(p);
  list->erase(std::remove(list->begin(), list->end(), nullptr), list->end());
}

TacProvider* FindAdoptedProvider(HWND Wnd) {
  if (!Wnd) return nullptr;
  for (TacProvider* p : ListedProviders())
    if (p->DialogWnd == Wnd) return p;
  return nullptr;
}

TacProvider* FormAdoptedProvider(TCustomForm* Form) {
  if (!Form) return nullptr;
  for (int i = 0; i < Form->ComponentCount(); ++i)
    if (auto* p = dynamic_cast<TacProvider*>(Form->Components(i))) return p;
  return nullptr;
}

int VisibleAdoptedDialogs() {
  int n = 0;
  for (TacProvider* p : ListedProviders())
    if (p->DialogAdapter && IsWindowVisible(p->DialogAdapter->CtrlHandle)) ++n;
  return n;
}

bool HasDescendantClass(HWND Wnd, const std::string& LowerName) {
  for (HWND child = GetTopWindow(Wnd); child; child = GetWindow(child, GW_HWNDNEXT)) {
    if (LowerCase(GetClassNameStr(child)) == LowerName) return true;
    if (HasDescendantClass(child, LowerName)) return true;
  }
  return false;
}

TCustomForm* FindVclForm(HWND Wnd) {
  if (!Screen || !Wnd) return nullptr;
  for (int i = Screen->CustomFormCount() - 1; i >= 0; --i) {
    TCustomForm* form = Screen->CustomForms(i);
    if (!form->HandleAllocated()) continue;
    if (form->Handle() == Wnd) return form;
    if (form->FormStyle() == fsMDIForm)
      for (int j = 0; j < form->MDIChildCount(); ++j) {
        TCustomForm* child = form->MDIChildren(j);
        if (child->HandleAllocated() && child->Handle() == Wnd) return child;
      }
  }
  return nullptr;
}

}  // namespace qv::skin
