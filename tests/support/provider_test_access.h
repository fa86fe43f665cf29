// The skin provider's own members that the tests read and drive. The provider names
// TacProviderTestAccess its friend; Internals(p) wraps a provider, so that a test writes
// Internals(p).HasMDIButtons() or Internals(p).RegionDirty() = true.
#pragma once
#include <utility>

#include "forms/provider/skin_provider.h"

namespace qv::skin {

struct TacProviderTestAccess {
  TsSkinProvider* P;

// A member function, called with the test's arguments.
#define QV_PROVIDER_CALL(Name) \
  template <class... A>        \
  decltype(auto) Name(A&&... Args) const { return P->Name(std::forward<A>(Args)...); }
// A data member, read and written through the reference.
#define QV_PROVIDER_FIELD(Name) \
  auto& Name() const { return P->Name; }

  // life cycle
  QV_PROVIDER_CALL(AutoCreated)
  QV_PROVIDER_CALL(SetupSkin)
  QV_PROVIDER_CALL(InitAfterLoad)
  bool Passive() const { return P->passive_; }

  // the form animations' state, set up and read as an effect would leave it
  uint32_t& StateFlags() const { return P->stateFlags_; }
  TacThreadedTimer*& AnimTimer() const { return P->animTimer_; }
  QV_PROVIDER_FIELD(SnapshotForm)
  QV_PROVIDER_FIELD(SkinChangeBitmap)
  QV_PROVIDER_FIELD(InHideEffect)
  QV_PROVIDER_FIELD(ShowPending)
  QV_PROVIDER_FIELD(AnimPending)
  QV_PROVIDER_FIELD(FormActive)
  QV_PROVIDER_FIELD(ZoomedSkinCaption)

  // geometry and the region
  QV_PROVIDER_CALL(TitleWidth)
  QV_PROVIDER_CALL(MenuHeight)
  QV_PROVIDER_CALL(MenuRowCount)
  QV_PROVIDER_CALL(HasMainMenuLine)
  QV_PROVIDER_CALL(HasVisibleMenuItems)
  QV_PROVIDER_CALL(HasMDIButtons)
  QV_PROVIDER_CALL(ButtonsWidth)
  QV_PROVIDER_CALL(SystemButtonCount)
  QV_PROVIDER_CALL(ShowsIcon)
  QV_PROVIDER_CALL(ExtendedDraw)
  QV_PROVIDER_CALL(GripVisible)
  QV_PROVIDER_CALL(PaintsEdgeStripsOnly)
  QV_PROVIDER_CALL(TitleSkinName)
  QV_PROVIDER_CALL(TitleSkinIndex)
  QV_PROVIDER_FIELD(MenuRows)
  QV_PROVIDER_FIELD(LastClientRect)
  QV_PROVIDER_FIELD(CutRects)
  QV_PROVIDER_FIELD(NoRegion)
  QV_PROVIDER_FIELD(InRegionUpdate)

  // painting
  QV_PROVIDER_FIELD(FrameDirty)
  QV_PROVIDER_FIELD(TitleButtonsBitmap)
  QV_PROVIDER_CALL(RedrawCaptionButton)
  QV_PROVIDER_FIELD(RegionDirty)
  QV_PROVIDER_FIELD(FramePainted)
  QV_PROVIDER_FIELD(RedrawLockCount)
  QV_PROVIDER_CALL(SetRedrawOff)
  QV_PROVIDER_CALL(SetRedrawOn)
  QV_PROVIDER_CALL(LoadButtonImages)
  bool CaptionCachesHeld() const { return P->captionGlowActive_ || P->captionGlowInactive_; }
  QV_PROVIDER_CALL(ShowCoverForm)
  QV_PROVIDER_CALL(RemoveCoverForm)
  QV_PROVIDER_FIELD(CoverForm)
  QV_PROVIDER_FIELD(MenuLineBitmap)
  QV_PROVIDER_CALL(DrawMenuLineItem)
  QV_PROVIDER_CALL(RemeasureMenuLine)
  bool MenuLineSwitchPending() const { return P->menuLineSwitchPending_; }
  const TacPaintScratch& GraphicsScratch() const { return P->graphicsScratch_; }

  // commands
  QV_PROVIDER_CALL(UpdateMenus)
  QV_PROVIDER_CALL(StartAdapter)
  IacScrollAdapter* ScrollAdapter() const { return P->scrollAdapter_; }
  QV_PROVIDER_CALL(CheckScrollAdapter)
  QV_PROVIDER_CALL(FreeScrollAdapter)
  QV_PROVIDER_CALL(SkinnedScrollBarShown)
  QV_PROVIDER_CALL(SetMDISupport)
  QV_PROVIDER_CALL(PopupSystemMenu)
  QV_PROVIDER_CALL(ShowMDIIcons)
  QV_PROVIDER_CALL(HideMDIIcons)
  QV_PROVIDER_CALL(SysMenuStyleRemoved)
  QV_PROVIDER_FIELD(CopyDataBusy)
  QV_PROVIDER_FIELD(DwmEnabled)

  // the mouse over the frame
  QV_PROVIDER_CALL(HitFrame)
  QV_PROVIDER_CALL(SysMenuRules)
  QV_PROVIDER_FIELD(HotButton)
  QV_PROVIDER_FIELD(CaptionButtonDown)
  QV_PROVIDER_CALL(ButtonByCode)
  QV_PROVIDER_CALL(ScreenToFrame)
  QV_PROVIDER_CALL(HitTest)
  QV_PROVIDER_FIELD(ButtonMin)
  QV_PROVIDER_FIELD(ButtonMax)
  QV_PROVIDER_FIELD(ButtonClose)
  QV_PROVIDER_FIELD(ButtonHelp)
  QV_PROVIDER_FIELD(ButtonMDIMin)
  QV_PROVIDER_FIELD(ButtonMDIMax)
  QV_PROVIDER_FIELD(ButtonMDIClose)

  // calling out: the watch a handler takes before the call
  auto CallOutWatch() const { return TsSkinProvider::TacCallOutWatch(*P); }

#undef QV_PROVIDER_CALL
#undef QV_PROVIDER_FIELD
};

inline TacProviderTestAccess Internals(TsSkinProvider* P) { return {P}; }

}  // namespace qv::skin
