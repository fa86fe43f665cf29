// The provider's life cycle (it takes the form's window procedure over and gives it back),
// its set-up under a skin with the adapters it makes, and the window procedure that routes
// each of the form's messages to its handler.
#include "forms/provider/form_effect_calls.h"
#include "forms/provider/skin_provider.h"

#include "gdi/layered_windows.h"

#include "forms/provider/form_proc_forwarder.h"
#include "forms/provider/provider_border_owner.h"
#include "forms/provider/provider_geometry.h"
#include "forms/provider/provider_live_skin.h"
#include "forms/provider/provider_mdi.h"
#include "forms/provider/provider_message_numbers.h"
#include "forms/frame/window_region.h"
#include "forms/provider/system_menu.h"

#include <algorithm>

#include "gui/frames.h"
#include "gui/messages.h"
#include "core/alpha_commands.h"
#include "gdi/alpha_message.h"
#include "gdi/adapter_seams.h"
#include "gdi/kept_answers.h"
#include "rtl/flag_scope.h"
#include "gdi/skin_manager.h"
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
  if (form->ControlState() != 0) skinData_->Updating = true;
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
    procForwarder_ = new TacFormProcForwarder(form, TWndMethod(this, &TsSkinProvider::FormMessage));
    savedWndProc_ = procForwarder_->Saved();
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
        // procedure placed in front of it later keeps a forwarder as its next link.
        TacFormProcForwarder::Release(procForwarder_);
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
  if (!adapter_) StartAdapter();
  // A system menu made before the layout was read (window made early, auto-created
  // provider) follows the form's present border icons and state.
  if (auto* sys = dynamic_cast<TsSystemMenu*>(SystemMenu)) sys->SyncItems(false);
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
    if (ownerForm_->FormStyle() == fsMDIForm && !(ComponentState() & csDesigning)) SetMDISupport(true);
  }
  skinData_->UpdateIndexes();
  titleSkinIndex_ = m->GetSkinIndex(TitleSkinName());
  CaptionSkinIndex = m->GetSkinIndex(kCaptionSection);
  UpdateButtonImages();
  if (!ownerForm_->LoadingOrReading() && !Loading() && useGlobalColor_ && !skinData_->CustomColor())
    ownerForm_->SetColor(m->GetGlobalColor());
  UpdateMenus(skinData_->Skinned(false));
  if (!MenuHooked && RemeasureMenuLine()) MenuHooked = true;
  // Neither the provider nor its form is being read: the form's bounds are final.
  if (!Loading() && !ownerForm_->Loading() && ownerForm_->Showing()) SyncBorderWindow(m->ExtendedBorders());
  MDIAfterSetup();
}

bool TsSkinProvider::WmCreate(TMessage& Message) {
  MDIChildCreating();
  if (!ownerForm_->HandleAllocated()) return false;
  // The skin is set up with each new window of the form (a form made after its manager
  // was loaded, a window made again); an MDI child's when it is first activated.
  const std::shared_ptr<bool> alive = alive_;
  CallSaved(Message);
  if (*alive && !FormDestroying() && ownerForm_->FormStyle() != fsMDIChild) SetupSkin();
  return true;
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

// ---------------------------------------------------------------- the window procedure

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

void TsSkinProvider::FormMessage(TMessage& Message) {
  FormMessageTurn();
  // The children's read-only questions asked while they paint are answered once and kept;
  // any other message may change the answers, before and while it is handled.
  const HWND wnd = TWinControl::HandleIfAllocated(ownerForm_);
  ScopeExit next([] { FormMessageTurn(); });
  const bool query = Message.Msg == SM_ALPHACMD && KeepsAlphaAnswer(AlphaSubCommand(Message), Message.LParam);
  // The children's colour questions while they paint change nothing of the form.
  if (Message.Msg >= WM_CTLCOLORMSGBOX && Message.Msg <= WM_CTLCOLORSTATIC) {
    FormWindowProc(Message);
    return;
  }
  if (!query) {
    if (wnd) DropAlphaAnswers(wnd);
    FormWindowProc(Message);
    if (wnd) DropAlphaAnswers(wnd);
    return;
  }
  const std::shared_ptr<bool> alive = alive_;
  FormWindowProc(Message);
  if (wnd && *alive && !FormDestroying() && Skinned())
    KeepAlphaAnswer(wnd, AlphaSubCommand(Message), Message.Result, Message.LParam, alive, skinData_.get());
}

void TsSkinProvider::FormWindowProc(TMessage& Message) {
  if (Message.Msg == MenuLineSwitchMessage()) {
    // Posted by the menu line's render to itself; carries nothing.
    SwitchMenuLine();
    Message.Result = 0;
    return;
  }
  if (Message.Msg == WM_NCDESTROY && ownerForm_ && ownerForm_->FormStyle() == fsMDIChild) {
    const std::shared_ptr<bool> gone = alive_;
    CallSaved(Message);
    if (*gone) MDIChildWindowGone();
    return;
  }
  if (Message.Msg == SM_ALPHACMD && AlphaCommandStageA(Message)) return;
  if (FormDestroying() || !Skinned()) {
    if (Message.Msg == SM_ALPHACMD) {
      switch (AlphaSubCommand(Message)) {
        case AC_NEWSKIN:
          if (!FormDestroying() && skinData_) {
            NewSkinUnskinned(Message);
            return;
          }
          break;
        default:
          break;
      }
    }
    const std::shared_ptr<bool> alive = alive_;
    CallSaved(Message);
    if (*alive && !FormDestroying()) UnskinnedAfterSteps(Message);
    return;
  }
  if (Message.Msg == SM_ALPHACMD) {
    AlphaCommandSkinned(Message);
    return;
  }
  const std::shared_ptr<bool> alive = alive_;
  if (autoSetupPending_ && (Message.Msg == WM_NCHITTEST || Message.Msg == WM_NCPAINT ||
                            (Message.Msg == CM_VISIBLECHANGED && Message.WParam != 0))) {
    // The deferred set-up runs once; from now on the provider counts as set up like a
    // placed one (a provider placed later becomes passive instead of replacing it).
    autoSetupPending_ = autoCreated_ = false;
    InitAfterLoad();
    if (!*alive) return;
    if (Message.Msg == CM_VISIBLECHANGED) {
      TsSkinManager* m = SkinManager();
      SyncBorderWindow(m && m->ExtendedBorders());
    }
  }
  // Neither a region being set nor a form being read moves or sizes the window.
  if (Message.Msg == WM_WINDOWPOSCHANGING && (InRegionUpdate || Loading() || ownerForm_->Loading())) {
    Message.Result = 0;
    return;
  }
  if (!RouteMessage(Message)) CallSaved(Message);
  // An MDI form or child follows WM_ACTIVATE, WM_SHOWWINDOW, WM_PAINT and WM_MDIACTIVATE up
  // with its own steps once the form has handled them (MDIAfterMessage, provider_mdi.cpp).
  if (*alive) MDIAfterMessage(Message);
}

bool TsSkinProvider::RouteMessage(TMessage& Message) {
  // Most handlers read the form's window: without one they leave the message to the form.
  const bool window = ownerForm_->HandleAllocated();
  switch (Message.Msg) {
    // ---- the mouse over the frame, moving and sizing (provider_mouse.cpp)
    case WM_NCHITTEST:
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONUP:
    case WM_NCLBUTTONDBLCLK:
    case WM_NCRBUTTONDOWN:
    case WM_NCRBUTTONUP:
    case WM_LBUTTONUP:
    case WM_MOUSEMOVE:
    case WM_KEYDOWN:
    case WM_CAPTURECHANGED:
    case WM_NCMOUSELEAVE:
    case WM_GETMINMAXINFO:
      return MouseMessage(Message);
    case WM_MOUSELEAVE:
    case CM_MOUSELEAVE:
      // The hovered caption button first, then the skin's hot window.
      return MouseMessage(Message) || (window && WmMouseLeave(Message));  // provider_messages.cpp
    case WM_WINDOWPOSCHANGING:
      // Snapping and the bounds from before a stretch, then the hide effect (provider_show_hide.cpp).
      return MouseMessage(Message) || (window && HideOnPosChanging(Message));

    // ---- painting, the caption and the size (the frame: provider_paint.cpp; the client area:
    //      provider_client_paint.cpp; provider_caption_change.cpp, provider_size.cpp; what an
    //      MDI child leaves unpainted: provider_mdi.cpp)
    case WM_CREATE: return WmCreate(Message);  // skin_provider.cpp
    case WM_NCPAINT: return MDIChildPaintsNothing(Message) || (window && WmNcPaint(Message));
    case WM_NCACTIVATE: return window && WmNcActivate(Message);
    case WM_SETTEXT: return window && WmSetText(Message);
    case WM_SETICON: return window && WmSetIcon(Message);
    case WM_SIZE: return WmSize(Message);
    case WM_ERASEBKGND: return MDIChildPaintsNothing(Message) || (window && WmEraseBkgnd(Message));
    case WM_PAINT:  // then MDIAfterMessage
      return MDIChildPaintsNothing(Message) || (window && WmPaint(Message));
    case WM_PRINT: return MDIChildPaintsNothing(Message) || (window && WmPrint(Message));
    case WM_PRINTCLIENT:
    case kRegionQueryMsg:
      if (!window) return false;
      Message.Result = 0;
      return true;

    // ---- menus (provider_menu_line.cpp, provider_mdi_icons.cpp, provider_system_menu.cpp)
    case WM_MEASUREITEM: return WmMeasureItem(Message);
    case WM_INITMENUPOPUP: return WmInitMenuPopup(Message);
    case WM_POPUPSYSTEMMENU: return WmPopupSystemMenu(Message);
    case WM_ENTERMENULOOP: return WmEnterMenuLoop(Message);
    case WM_EXITMENULOOP: return WmExitMenuLoop(Message);
    case WM_CONTEXTMENU: return window && WmContextMenu(Message);  // provider_messages.cpp
    case CM_MENUCHANGED: return window && CmMenuChanged(Message);  // provider_messages.cpp

    // ---- the window's life, state and commands (provider_messages.cpp; the show and hide
    //      effects: provider_show_hide.cpp; the skin editor's live preview: provider_live_skin.cpp)
    case WM_NCCREATE: return window && WmNcCreate(Message);
    case WM_SYSCOMMAND: return WmSysCommand(Message);
    case WM_MOVE:
      if (window) StopButtonAnimations();
      return false;
    case WM_ACTIVATE: return window && WmActivate(Message);  // then MDIAfterMessage
    case WM_SETREDRAW: return window && WmSetRedraw(Message);
    case WM_CLOSE: return window && WmClose(Message);  // provider_show_hide.cpp
    case WM_QUERYENDSESSION: return window && WmQueryEndSession(Message);
    case WM_ENDSESSION: return window && WmEndSession(Message);
    case WM_SHOWWINDOW: return window && WmShowWindow(Message);  // then MDIAfterMessage
    case WM_SETTINGCHANGE: return window && WmSettingChange(Message);
    case WM_SYSCOLORCHANGE: return window && WmSysColorChange(Message);
    case WM_WINDOWPOSCHANGED: return window && WmWindowPosChanged(Message);
    case WM_COPYDATA:  // provider_live_skin.cpp
      if (!window) return false;
      LiveSkinPush(Message);
      return true;
    case WM_NOTIFY: return window && WmNotify(Message);
    case WM_STYLECHANGED: return window && WmStyleChanged(Message);
    case WM_CHILDACTIVATE: return window && WmChildActivate(Message);  // provider_mdi.cpp
    case WM_MDIDESTROY:
    case WM_MDIACTIVATE:  // provider_mdi.cpp; WM_MDIACTIVATE then MDIAfterMessage
      return window && WmMDIActivate(Message);
    case WM_PARENTNOTIFY: return window && WmParentNotify(Message);
    case WM_SIZING: return window && WmSizing(Message);
    case WM_EXITSIZEMOVE: return window && WmExitSizeMove(Message);
    case WM_ENTERIDLE:
    case WM_DWMSENDICONICTHUMBNAIL:  // the forms supply no taskbar thumbnails of their own
    case WM_DWMSENDICONICLIVEPREVIEWBITMAP:
    case kQueryOwnerMsg:
      if (!window) return false;
      Message.Result = 0;
      return true;
    case SM_PREVIEWCMD: return window && SmPreviewCmd(Message);  // provider_live_skin.cpp
    case CM_VISIBLECHANGED: return window && CmVisibleChanged(Message);
    case CM_SHOWINGCHANGED: return window && CmShowingChanged(Message);  // provider_show_hide.cpp
    case CM_MOUSEENTER: return window && CmMouseEnter(Message);
    case CM_ENABLEDCHANGED: return window && CmEnabledChanged(Message);
    case CM_CONTROLLISTCHANGE: return window && CmControlListChange(Message);
    case CM_FLOAT: return window && CmFloat(Message);
    default:
      return false;
  }
}

}  // namespace qv::skin
