// The skin engine's commands to a form's provider (SM_ALPHACMD): a new skin, the skin
// removed, refreshes, and the questions about the form's background and state.
#include "forms/provider/skin_provider.h"

#include <algorithm>

#include "core/alpha_commands.h"
#include "core/bg_source.h"
#include "gdi/layered/layered_windows.h"
#include "forms/provider/messages/provider_message_numbers.h"
#include "gdi/messages/alpha_message.h"
#include "gdi/manager/engine_flags.h"
#include "gdi/control_paint/label_colours.h"
#include "gdi/manager/skin_manager.h"
#include "gui/messages/messages.h"
#include "core/skin_section_names.h"

namespace qv::skin {

void TsSkinProvider::ApplyGlobalColor() {
  TsSkinManager* m = SkinManager();
  if (ownerForm_ && m && useGlobalColor_ && !skinData_->CustomColor()) ownerForm_->SetColor(m->GetGlobalColor());
}

void TsSkinProvider::SkinRemoved(TMessage& Message) {
  FreeScrollAdapter();
  graphicsScratch_.Reset();
  if (ownerForm_ && ownerForm_->HandleAllocated()) DisableDwmTransitions(ownerForm_->Handle(), false);
  skinData_->BgDirty = true;
  HandleAlphaCmd(Message, skinData_.get());
  MenuRows = -1;
  titleSkinIndex_ = -1;
  CaptionSkinIndex = -1;
  if (ownerForm_) BroadcastToControls(ownerForm_, Message);
  DropAdapter();
  if (TsSkinManager* m = SkinManager(); m && m->MenuEngine()) m->MenuEngine()->ClearBackgrounds();
  if (FormDestroying() || !ownerForm_->HandleAllocated()) return;
  UpdateMenus(false);
  SyncSysMenuStyle(false);
  MDISkinRemoved();
  if (HasFrame() && !NoRegion) SetWindowRgn(ownerForm_->Handle(), nullptr, TRUE);
  RemeasureMenuLine();
  SyncBorderWindow(false);
  // The plain labels: the control adapter gave each label it coloured its own colour back
  // (DropAdapter above); a label that still shows the skin's font colour (no adapter gave it
  // back) gets the system's window text colour. A colour of the label's own stays.
  if (TsSkinManager* m = SkinManager()) ResetPlainLabels(ownerForm_, m->GetGlobalFontColor());
  if (useGlobalColor_ && !skinData_->CustomColor()) ownerForm_->SetColor(clBtnFace);
  skinData_->CacheBmp.reset();
  TitleButtonsBitmap.reset();
  // The system draws the frame again.
  RedrawWindow(ownerForm_->Handle(), nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

void TsSkinProvider::AlphaCommand(TMessage& Message) {
  // First what is answered skinned or not, even while the form is destroyed.
  if (AlphaCommandAnyState(Message)) return;
  if (!FormDestroying() && Skinned()) {
    AlphaCommandSkinned(Message);
    return;
  }
  // Unskinned: a new skin of the form's manager sets the form up; the rest is the form's.
  if (AlphaSubCommand(Message) == AC_NEWSKIN && !FormDestroying() && skinData_) {
    NewSkinUnskinned(Message);
    return;
  }
  CallSaved(Message);
}

// True when the command is answered; a new skin not yet set up and the end of an update
// take their step here and go on to the skinned or unskinned branch.
bool TsSkinProvider::AlphaCommandAnyState(TMessage& Message) {
  TsSkinManager* mine = SkinManager();
  if (AnswerAdapterQuestion(Message)) return true;
  switch (AlphaSubCommand(Message)) {
    case AC_NEWSKIN:
      if (!FormDestroying() && reinterpret_cast<TsSkinManager*>(Message.LParam) == mine && !systemMenuMade_)
        SetupSkin();
      return false;
    case AC_SKINREMOVED:
      if (reinterpret_cast<TsSkinManager*>(Message.LParam) == mine)
        SkinRemoved(Message);
      else if (ownerForm_)
        BroadcastToControls(ownerForm_, Message);
      return true;
    case AC_QUERYPROVIDER:
      // Skinned or not, even while the form is destroyed.
      Message.Result = reinterpret_cast<LRESULT>(static_cast<IacFormProvider*>(this));
      return true;
    case AC_ENDUPDATE:
      if (skinData_->SkinState & kStateMenuPending) {
        skinData_->SkinState &= static_cast<uint16_t>(~kStateMenuPending);
        if (ownerForm_) ownerForm_->Perform(CM_MENUCHANGED, 0, 0);
      }
      return false;
    case AC_GETBGINFO:
      if (Message.LParam && ownerForm_) {
        auto* r = reinterpret_cast<TacBgRequest*>(Message.LParam);
        // A picture answer is the same for every child (the client origin in the picture);
        // a child that has its part painted keeps its place in the client area.
        if (!r->PaintToDC) r->OffsetX = r->OffsetY = 0;
        if (skinData_->BgDirty && !(skinData_->HeldBack() && !ShowPending) && skinData_->ComplexBackground()) PaintAll();
        const TacFrameLayout l = FrameLayout();
        if (r->PaintToDC) {
          r->OffsetX += l.ClientOffsetX();
          r->OffsetY += l.ClientOffsetY();
        }
        const TsGeneralData* s = skinData_->Section();
        const int32_t states = s ? std::max<int32_t>(s->States, 1) : 1;
        skinData_->FillBgRequest(*r, std::min<int32_t>(FormActive ? 1 : 0, states - 1),
                                 TWinControl::HandleIfAllocated(ownerForm_));
        if (r->Kind == bgkBitmap && !r->PaintToDC && !r->Bmp) {
          // A picture answer needs the picture: the frame is rendered now.
          PaintAll();
          r->Bmp = skinData_->CacheBmp.get();
        }
        r->OffsetX += l.ClientOffsetX();
        r->OffsetY += l.ClientOffsetY();
      }
      return true;
    case AC_SKINSTATE:
      Message.Result = skinData_->SkinState;
      return true;
    case AC_GETCLIENTOFFSET: {
      const TacFrameLayout l = FrameLayout();
      Message.Result = static_cast<LRESULT>(MAKELONG(l.ClientOffsetX(), l.ClientOffsetY()));
      return true;
    }
    default:
      return false;
  }
}

// After a skin change: the form's, its title's and its caption's indexes in the new skin and
// the title buttons' images; popup backgrounds painted under the old indexes go.
void TsSkinProvider::RefreshSkinIndexes() {
  TsSkinManager* m = SkinManager();
  if (m && m->MenuEngine()) m->MenuEngine()->ClearBackgrounds();
  skinData_->UpdateIndexes();
  titleSkinIndex_ = -1;
  titleSkinIndex_ = TitleSkinIndex();
  CaptionSkinIndex = m ? m->GetSkinIndex(kCaptionSection) : -1;
  if (m) UpdateButtonImages();
}

void TsSkinProvider::NewSkinUnskinned(TMessage& Message) {
  if (FormDestroying() || reinterpret_cast<TsSkinManager*>(Message.LParam) != SkinManager()) return;
  StopButtonAnimations();
  RefreshSkinIndexes();
  if (TsSkinManager* m = SkinManager()) {
    SyncSysMenuStyle(true);
    if (!m->Loading()) UpdateMenus(true);
    skinData_->BgDirty = true;
    FrameDirty = RegionDirty = true;
    MenuRows = -1;
    ApplyGlobalColor();
    if (ownerForm_->HandleAllocated()) DisableDwmTransitions(ownerForm_->Handle(), true);
    MDINewSkin();
  }
  if (adapter_)
    adapter_->ScanControls(nullptr);
  else
    StartAdapter();
}

void TsSkinProvider::AlphaCommandSkinned(TMessage& Message) {
  TsSkinManager* mine = SkinManager();
  const bool ours = reinterpret_cast<TsSkinManager*>(Message.LParam) == mine;
  switch (AlphaSubCommand(Message)) {
    case AC_NEWSKIN:
      if (!ours) return;
      RefreshSkinIndexes();  // the popup backgrounds under the old indexes go with it
      if (mine) {
        // The menu engine takes the menus over or gives them back by the skin's state
        // (while the manager still applies the skin, it makes the engine follow itself).
        if (mine->MenuEngine() && mine->SkinReady()) mine->MenuEngine()->FollowSkinState();
        SyncSysMenuStyle(drawNonClientArea_);
        skinData_->BgDirty = true;
        RegionDirty = true;
        MenuRows = -1;
        RepaintNonClient();
        if (ownerForm_->FormStyle() == fsMDIForm && !mdiForm_) SetMDISupport(true);
      }
      return;
    case AC_REFRESH:
      if (!ours) return;
      if (adapter_)
        adapter_->ScanControls(nullptr);
      else
        StartAdapter();
      if (drawNonClientArea_) CheckScrollAdapter();
      if (ownerForm_->Parent() && ownerForm_->FormStyle() != fsMDIChild)
        skinData_->SkinState &= static_cast<uint16_t>(~kStatePlainColor);
      MenuRows = -1;
      if (mine && !mine->Loading()) {
        RemeasureMenuLine();
        UpdateMenus(skinData_->Skinned(false));
      }
      if (HasFrame()) RegionDirty = true;
      // The form's Visible, not the window style: a skin-change freeze takes the style off.
      if (ownerForm_->HandleAllocated() && ownerForm_->Visible()) {
        skinData_->BgDirty = true;
        SyncBorderWindowToSkin();
      }
      if (!MDIRefreshRedraw() && !AnimationInProgress && ownerForm_->HandleAllocated())
        RedrawWindow(ownerForm_->Handle(), nullptr, nullptr,
                     RDW_FRAME | RDW_UPDATENOW | RDW_NOCHILDREN | RDW_ERASE | RDW_INVALIDATE);
      ApplyGlobalColor();
      if (mdiForm_) mdiForm_->ConnectToClient();
      skinData_->ReleaseHold();
      NotifyAdapter(Message);
      if (borderForm_) borderForm_->UpdateBorderWindow(true, 255);
      return;
    case AC_SETUPDATING:
      skinData_->SetHeld(kHoldParent, LOWORD(Message.WParam) == 1);
      if (skinData_->Preparing()) skinData_->BgDirty = true;
      return;
    case AC_SETPAINTURGENT:
      CommonWndProc(Message, skinData_.get());
      if (skinData_->PaintUrgent) PaintAll();
      return;
    case AC_QUERYPREPARING:
      Message.Result = !AnimationInProgress && skinData_->ComplexBackground() && skinData_->HeldBack();
      return;
    case AC_QUERYPOSDEPENDENT: {
      const TsGeneralData* s = skinData_->Section();
      const bool dependent = s && s->Props[0].GradientPercent + s->Props[0].ImagePercent > 0;
      Message.Result = dependent;
      Message.LParam = dependent;
      return;
    }
    case AC_GETBGCOLOR:
      Message.Result = static_cast<LRESULT>(skinData_->GetBgColor(0, TWinControl::HandleIfAllocated(ownerForm_)));
      return;
    case AC_CHILDADDED:
      if (!ownerForm_->Loading() && adapter_)
        adapter_->ScanControls(reinterpret_cast<TWinControl*>(Message.LParam));
      return;
    case AC_BEFORESCROLL:
      if (skinData_->RepaintOnMove() && ownerForm_->HandleAllocated())
        SendMessageW(ownerForm_->Handle(), WM_SETREDRAW, 0, 0);
      return;
    case AC_AFTERSCROLL:
      if (skinData_->RepaintOnMove() && ownerForm_->HandleAllocated()) {
        SendMessageW(ownerForm_->Handle(), WM_SETREDRAW, 1, 0);
        RedrawWindow(ownerForm_->Handle(), nullptr, nullptr,
                     RDW_FRAME | RDW_UPDATENOW | RDW_ALLCHILDREN | RDW_ERASE | RDW_INVALIDATE);
        MDIAfterScroll();
      }
      return;
    default:
      return;  // every other sub-command stops here
  }
}

}  // namespace qv::skin
