// The provider's life cycle (it takes the form's window procedure over and gives it back)
// and its set-up under a skin with the adapters it makes. The window procedure that routes
// each of the form's messages to its handler is provider_router.cpp.
#include "forms/provider/effects/form_effect_calls.h"
#include "forms/provider/skin_provider.h"

#include "gdi/layered/layered_windows.h"

#include "forms/provider/border/provider_border_owner.h"
#include "forms/provider/geometry/provider_geometry.h"
#include "forms/provider/skin_change/provider_live_skin.h"
#include "forms/provider/mdi/provider_mdi.h"
#include "forms/provider/menus/system_menu.h"

#include <algorithm>

#include "gui/forms/frames.h"
#include "gui/messages/messages.h"
#include "core/alpha_commands.h"
#include "gdi/messages/alpha_message.h"
#include "gdi/messages/adapter_seams.h"
#include "gdi/manager/skin_manager.h"
#include "rtl/exceptions.h"
#include "rtl/sysutils.h"
#include "core/skin_section_names.h"

namespace qv::skin {

namespace {

bool g_creatingAuto = false;  // CreateAuto is constructing a provider

constexpr int32_t kFormKindCode = 224;

// Every provider alive; an answer to the provider query is trusted only when it is one.
std::vector<TsSkinProvider*>& LiveProviders() {
  static std::vector<TsSkinProvider*> list;
  return list;
}

TsSkinProvider* LiveProvider(LRESULT Answer) {
  if (!Answer) return nullptr;
  for (TsSkinProvider* p : LiveProviders())
    if (reinterpret_cast<LRESULT>(static_cast<IacFormProvider*>(p)) == Answer) return p;
  return nullptr;
}

}  // namespace

void TsSkinProvider::SetMDISupport(bool On) {
  if (!On) {
    mdiForm_.reset();
    return;
  }
  if (mdiForm_ || !ProviderFactories().CreateMDISupport) return;
  MDIParentProvider() = this;
  mdiForm_.reset(ProviderFactories().CreateMDISupport(this));
  if (mdiForm_) mdiForm_->ConnectToClient();
}

// ---------------------------------------------------------------- life cycle

TsSkinProvider::TsSkinProvider(TComponent* AOwner) : TComponent(AOwner) {
  auto* form = dynamic_cast<TCustomForm*>(AOwner);
  if (!form) throw EAbort(kProviderFormsOnly);
  const std::vector<std::string> params = ProviderParamsSource()();
  PreviewMode = !params.empty() && params[0] == "/acpreview";

  // A provider already serving the form: an auto-created one gives way, a placed one makes
  // this provider passive.
  const LRESULT asked = form->Perform(SM_ALPHACMD, AlphaWParam(AC_QUERYPROVIDER), 0);
  if (TsSkinProvider* existing = LiveProvider(asked)) {
    if (existing->AutoCreated())
      Free(existing);
    else
      passive_ = true;
  }
  ownerForm_ = form;
  autoCreated_ = autoSetupPending_ = g_creatingAuto;
  g_creatingAuto = false;
  LiveProviders().push_back(this);

  skinData_ = std::make_unique<TsCommonData>(this, false);
  skinData_->SetSkinSection("FORM");
  skinData_->KindCode = kFormKindCode;
  skinData_->ProviderForm = form;
  if (form->ControlState() != 0) skinData_->Hold(kHoldUnpainted);
  addedTitle_ = std::make_unique<TacAddedTitle>(this);
  titleIcon_ = std::make_unique<TsTitleIcon>();
  titleButtons_ = std::make_unique<TsTitleButtons>(this, this);
  ButtonMin.HitCode = HTMINBUTTON;
  ButtonMax.HitCode = HTMAXBUTTON;
  ButtonClose.HitCode = HTCLOSE;
  ButtonHelp.HitCode = HTHELP;
  ButtonMDIMin.HitCode = HTMDIMINIMIZE;
  ButtonMDIMax.HitCode = HTMDIRESTORE;
  ButtonMDIClose.HitCode = HTMDICLOSE;

  DwmEnabled = IsDwmCompositionEnabled();
  if (!passive_) {
    form->SetDoubleBuffered(false);
    firstSetup_ = true;
    MenuRows = -1;
    procHook_ = HookWindowProc(form, TWndMethod(this, &TsSkinProvider::FormMessage));
    savedWndProc_ = procHook_->Saved();
    hooked_ = true;
    AddSkinnedForm(form);
    FormActive = true;
  }
}

TsSkinProvider* TsSkinProvider::CreateAuto(TCustomForm* Owner) {
  // Marked before construction ends, so that AfterConstruction already defers the set-up.
  g_creatingAuto = true;
  try {
    auto* p = Create<TsSkinProvider>(Owner);
    g_creatingAuto = false;
    return p;
  } catch (...) {
    g_creatingAuto = false;
    throw;
  }
}

TsSkinProvider::~TsSkinProvider() {
  *alive_ = false;  // window messages: nested loops stop touching this provider
  DropKeptLayout(this);
  DropSnapshot();
  auto& live = LiveProviders();
  live.erase(std::remove(live.begin(), live.end(), this), live.end());
  CancelMouseTracking();
  // The adapters go first: their give-back must not put a dead procedure back in place.
  adapter_.reset();
  FreeScrollAdapter();
  // The client adapter gives the MDI client its procedure back while the form still has it.
  MDIBeforeDestroy();
  mdiForm_.reset();
  if (MDIParentProvider() == this) MDIParentProvider() = nullptr;
  if (ActiveChildProvider() == this) ActiveChildProvider() = nullptr;
  // The window menu's entries for the children call this provider when clicked. A form
  // being freed takes its menus along (and may have freed them already).
  if (ownerForm_ && !ownerForm_->Destroying()) DropWindowMenuEntries();
  if (!passive_) {
    // The form leaves the list and gets its procedure back before anything the procedure
    // reads (border window, title options) is freed.
    if (ownerForm_) {
      RemoveSkinnedForm(ownerForm_);
      if (hooked_) {
        // The saved procedure goes back while the provider is still the form's procedure; a
        // procedure placed in front of it later keeps the hook, forwarding, as its next link.
        procHook_.reset();
        hooked_ = false;
      }
    }
    SyncBorderWindow(false);
    StopButtonAnimations();
  }
  RemoveCoverForm();
  if (FormEffectCalls().FreeAnimationObjects) FormEffectCalls().FreeAnimationObjects(this);
  borderForm_.reset();
  addedTitle_.reset();
  titleButtons_.reset();
  titleIcon_.reset();
  skinData_.reset();
}

void TsSkinProvider::AfterConstruction() {
  TComponent::AfterConstruction();
  if (passive_ || autoCreated_) return;
  TsSkinManager* m = SkinManager();
  if (m && m->Active()) SetupSkin();
}

void TsSkinProvider::Loaded() {
  TComponent::Loaded();
  if (passive_ || autoCreated_) return;
  if (SkinManager() && skinData_->Skinned(true)) InitAfterLoad();
}

void TsSkinProvider::Notification(TComponent* AComponent, TOperation Operation) {
  TComponent::Notification(AComponent, Operation);
  if (Operation == TOperation::opRemove) {
    // A component on its way out is told by its base part, so it is known by its address
    // only: the system menu (owned by the provider) and the manager are forgotten.
    if (SystemMenu && AComponent == static_cast<TComponent*>(SystemMenu)) {
      SystemMenu = nullptr;
      systemMenuMade_ = false;  // the next new skin sets the form up with a new one
    }
    if (skinData_ && skinData_->SkinManager() && AComponent == static_cast<TComponent*>(skinData_->SkinManager()))
      skinData_->ForgetSkinManager();
    return;
  }
  if (auto* m = dynamic_cast<TsSkinManager*>(AComponent); m && skinData_) {
    if (!skinData_->SkinManager()) skinData_->SetSkinManager(m);
    return;
  }
  if (auto* c = dynamic_cast<TWinControl*>(AComponent); c && adapter_ && adapter_->CanHook(c))
    adapter_->AttachControl(c);
}

// ---------------------------------------------------------------- set-up

void TsSkinProvider::InitAfterLoad() {
  // The skin draws every change of the window: the system's own transitions stay off.
  if (ownerForm_ && ownerForm_->HandleAllocated()) DisableDwmTransitions(ownerForm_->Handle(), true);
  SetupSkin();
  EnsureAdapter();
  // A system menu made before the layout was read (window made early, auto-created
  // provider) follows the form's present border icons and state.
  SyncSystemMenu();
  UpdateButtonImages();
  if (mdiForm_) mdiForm_->ConnectToClient();
}

void TsSkinProvider::SetupSkin() {
  if (autoSetupPending_ || passive_ || !ownerForm_ || !SkinManager() || !ownerForm_->HandleAllocated()) return;
  skinData_->Loaded();
  systemMenuMade_ = true;
  if (!SystemMenu) SystemMenu = NewSystemMenu(this);
  SyncSysMenuStyle(true);
  TsSkinManager* m = SkinManager();
  if (firstSetup_ && m->Active()) {
    firstSetup_ = false;
    if (ownerForm_->FormStyle() == fsMDIForm && !Designing()) SetMDISupport(true);
  }
  skinData_->UpdateIndexes();
  titleSkinIndex_ = m->GetSkinIndex(TitleSkinName());
  CaptionSkinIndex = m->GetSkinIndex(kCaptionSection);
  UpdateButtonImages();
  if (!ownerForm_->LoadingOrReading() && !Loading() && useGlobalColor_ && !skinData_->CustomColor())
    ownerForm_->SetColor(m->GetGlobalColor());
  UpdateMenus(skinData_->Skinned(false));
  EnsureMenuLineMeasured();
  // Neither the provider nor its form is being read: the form's bounds are final.
  if (!Loading() && !ownerForm_->Loading() && ownerForm_->Showing()) SyncBorderWindowToSkin();
  MDIAfterSetup();
}

void TsSkinProvider::UpdateMenus(bool Skinned) {
  TsSkinManager* m = SkinManager();
  if (!m || !m->MenuEngine() || !ownerForm_) return;
  // The form's menus, and those of the frames on it (a frame owns its own components).
  std::vector<TComponent*> roots{ownerForm_};
  for (size_t r = 0; r < roots.size(); ++r) {
    m->MenuEngine()->UpdateMenus(roots[r], Skinned, Skinned && drawNonClientArea_);
    for (int i = 0; i < roots[r]->ComponentCount(); ++i)
      if (auto* frame = dynamic_cast<TCustomFrame*>(roots[r]->Components(i))) roots.push_back(frame);
  }
  if (SystemMenu) m->MenuEngine()->SetPopupSkinned(SystemMenu, Skinned && m->SkinnedPopups());
}

void TsSkinProvider::UpdateButtonImages() {
  LoadButtonImages();
  for (int i = 0; i < titleButtons_->Count(); ++i) {
    TsTitleButton* b = titleButtons_->Items(i);
    b->State.ImageIndex = b->UseSkinData() ? TitleButtonImage : -1;
  }
}

int32_t TsSkinProvider::TitleSkinIndex() {
  if (titleSkinIndex_ != -1) return titleSkinIndex_;
  TsSkinManager* m = SkinManager();
  return m ? m->GetSkinIndex(TitleSkinName()) : -1;
}

void TsSkinProvider::StartAdapter() {
  if (!skinData_->Skinned(false) || !ProviderFactories().CreateCtrlAdapter) return;
  adapter_.reset(ProviderFactories().CreateCtrlAdapter(this));
  if (adapter_) adapter_->ScanControls(nullptr);
}

void TsSkinProvider::EnsureAdapter() {
  if (!adapter_) StartAdapter();
}

void TsSkinProvider::NotifyAdapter(TMessage& Message) {
  if (adapter_) adapter_->BroadcastMessage(Message);
}

void TsSkinProvider::CheckScrollAdapter() {
  if (Destroying() || !ownerForm_ || ownerForm_->Destroying() || !ownerForm_->HandleAllocated() ||
      !ownerForm_->AutoScroll())
    return;
  const HWND wnd = ownerForm_->Handle();
  if (skinData_->Skinned(false)) {
    // At every check: a window rebuilt or switched back may have lost them.
    if (ForeignHooks().FlatScrollBars) ForeignHooks().FlatScrollBars(wnd, true);
    if (scrollAdapter_ && scrollAdapter_->IsReleased()) FreeScrollAdapter();
    if (!scrollAdapter_ && ForeignHooks().CreateScrollAdapter)
      scrollAdapter_ = ForeignHooks().CreateScrollAdapter(wnd, skinData_.get(), SkinManager(), false);
  } else {
    FreeScrollAdapter();
    if (ForeignHooks().FlatScrollBars) ForeignHooks().FlatScrollBars(wnd, false);
  }
}

void TsSkinProvider::FreeScrollAdapter() {
  if (!scrollAdapter_) return;
  IacWindowAdapter* a = scrollAdapter_;
  scrollAdapter_ = nullptr;
  if (ForeignHooks().UnhookAdapter) ForeignHooks().UnhookAdapter(a->AdaptedWindow(), true, false, a);
}

bool TsSkinProvider::SkinnedScrollBarShown() const {
  return scrollAdapter_ && !scrollAdapter_->IsReleased() && (scrollAdapter_->BarShown(0) || scrollAdapter_->BarShown(1));
}

void TsSkinProvider::DropAdapter() {
  TMessage m{SM_ALPHACMD, AlphaWParam(AC_SKINREMOVED), reinterpret_cast<LPARAM>(SkinManager()), 0};
  NotifyAdapter(m);
  adapter_.reset();
}

void TsSkinProvider::StopButtonAnimations() {
  for (TacCaptionButtonState* b : {&ButtonClose, &ButtonMax, &ButtonMin, &ButtonHelp}) b->Animation.reset();
  if (titleButtons_)
    for (int i = 0; i < titleButtons_->Count(); ++i) titleButtons_->Items(i)->State.Animation.reset();
}

void TsSkinProvider::SyncSysMenuStyle(bool On) {
  if (!ownerForm_ || !ownerForm_->HandleAllocated()) {
    if (!On) sysMenuStyleRemoved_ = false;
    return;
  }
  HWND wnd = ownerForm_->Handle();
  // The mark belongs to the window whose style was changed: a window made again (new border
  // icons or border style) starts from its own style, so a form that gave up its system
  // menu meanwhile is not given one back.
  if (sysMenuStyleWnd_ != wnd) sysMenuStyleRemoved_ = false;
  const LONG style = GetWindowLongW(wnd, GWL_STYLE);
  if (On) {
    if ((style & WS_SYSMENU) || sysMenuStyleRemoved_) {
      SetWindowLongW(wnd, GWL_STYLE, drawNonClientArea_ ? (style & ~WS_SYSMENU) : (style | WS_SYSMENU));
      sysMenuStyleRemoved_ = true;
      sysMenuStyleWnd_ = wnd;
    } else {
      sysMenuStyleRemoved_ = false;
    }
  } else {
    if (sysMenuStyleRemoved_) SetWindowLongW(wnd, GWL_STYLE, style | WS_SYSMENU);
    sysMenuStyleRemoved_ = false;
  }
}

void TsSkinProvider::SyncBorderWindow(bool Needed) {
  const bool wanted = Needed && HasFrame() && drawNonClientArea_ && allowExtBorders_ && ownerForm_ &&
                      !ownerForm_->Parent() && ownerForm_->FormStyle() != fsMDIChild && !FormDestroying() &&
                      ownerForm_->HandleAllocated();
  if (!wanted) {
    if (!borderForm_) return;
    borderForm_.reset();
    // The frame is drawn inside the form again: new cache size and region.
    skinData_->BgDirty = true;
    FrameDirty = RegionDirty = true;
    return;
  }
  if (!borderForm_) {
    borderForm_ = std::make_unique<TacBorderForm>(this, NewProviderBorderOwner(this));
    borderForm_->SkinData = skinData_.get();
    RegionDirty = true;
  }
  FrameDirty = true;
  skinData_->BgDirty = true;
  borderForm_->UpdateBorderWindow(true, 255);
}

void TsSkinProvider::SyncBorderWindowToSkin() {
  TsSkinManager* m = SkinManager();
  SyncBorderWindow(m && m->ExtendedBorders());
}

// ---------------------------------------------------------------- what the window procedure asks

bool TsSkinProvider::Skinned() const { return skinData_ && skinData_->Skinned(true); }

bool TsSkinProvider::FormDestroying() const {
  return !ownerForm_ || ownerForm_->Destroying() || Destroying();
}

bool TsSkinProvider::IsMainForm() const { return Application && Application->MainForm() == ownerForm_; }

bool TsSkinProvider::MinimizeAnimationOn() const {
  TsSkinManager* m = SkinManager();
  return m && m->AnimEffects()->Minimizing()->Active();
}

void TsSkinProvider::CallSaved(TMessage& Message) {
  if (savedWndProc_) savedWndProc_(Message);
}

}  // namespace qv::skin
