// The skin provider: the non-visual component a form carries to be drawn in the skin. It
// takes the form's window procedure over, answers the command message for the form, keeps
// the form in the list of skinned forms and holds the frame's state (title options, caption
// buttons, region). The frame painting, hit testing and the window messages build on it.
//
// What other parts call: the life cycle and the published properties, the objects the
// provider keeps for its form (border window, control adapter, MDI support, system menu), and
// four interfaces in headers of their own beside this one, each given out by a named
// accessor: the frame's geometry (IacProviderGeometry, Geometry()), its painting
// (IacProviderPainting, Painting()), the commands (IacProviderCommands, Commands()) and the
// form animations' state (IacProviderAnimationState, AnimationState()). Their members are the
// provider's private, final overrides: the other parts call them through the interface, the
// provider's own calls go straight. The skin engine holds IacFormProvider and IacTitleHost, the
// MDI client window IacMDIClientOwner (mdi_client_owner.h). The border window reaches the
// provider only through its owner interface (IacBorderOwner, TacProviderBorderOwner in
// provider_border_owner.cpp), which also carries the mouse over the frame: no other part
// drives the provider's mouse. The window procedure (FormWindowProc, provider_router.cpp)
// routes each message to one handler; the handlers and the rest are the provider's own.
//
// The window adapters (control adapter, scroll adapter, MDI support) are reached through
// their seams (gdi/messages/adapter_seams.h); while they have not started the provider runs without
// them.
#pragma once
#include <windows.h>

#include <memory>
#include <string>
#include <utility>

#include "classes/component.h"
#include "forms/border/border_form.h"
#include "forms/frame/caption_button_place.h"
#include "forms/frame/frame_geometry.h"
#include "forms/frame/frame_hit_test.h"
#include "forms/provider/mdi/mdi_client_owner.h"
#include "forms/provider/mouse/outline_drag.h"
#include "forms/provider/caption/title_options.h"
#include "forms/provider/provider_animation_state.h"
#include "forms/provider/provider_commands.h"
#include "forms/provider/provider_geometry_view.h"
#include "forms/provider/provider_painting.h"
#include "gdi/messages/adapter_seams.h"
#include "gdi/common_data/common_data.h"
#include "gdi/messages/control_tree.h"
#include "gdi/messages/skinned_forms.h"
#include "gdi/messages/window_proc_hook.h"
#include "gdi/timers/threaded_timer.h"
#include "gui/forms/forms.h"
#include "core/skin_section_names.h"

namespace qv::skin {

class TsSkinProvider;
class TsCustomSysMenu;
class TsSystemMenu;
class TacProviderBorderOwner;
struct TacCaptionButtonsShown;
struct TacCaptionButtonAsk;

enum TsGripMode { gmNone, gmRightBottom };
enum TsResizeMode { rmStandard, rmBorder };

// Messages of the provider.
inline constexpr const char* kProviderFormsOnly = "TsSkinProvider component may be used with forms only!";
inline constexpr const char* kProviderOnlyOne = "Only one instance of the TsSkinProvider component is allowed!";

using TacAfterAnimation = TEvent<void(TObject* Sender, int Animation)>;
using TacNCHitTest = TEvent<void(TObject* Sender, int& HitCode, int X, int Y)>;
// Asked before the control adapter takes a control: CanBeAdded starts true; a windowed
// control's section may be changed.
using TAddItemEvent = TEvent<void(TObject* Sender, TObject* Item, bool& CanBeAdded, std::string& SkinSection)>;

class TsSkinProvider : public TComponent,
                       public IacFormProvider,
                       public IacTitleHost,
                       public IacMDIClientOwner,
                       public IacProviderGeometry,
                       public IacProviderPainting,
                       public IacProviderCommands,
                       public IacProviderAnimationState {
  QV_CLASS(TsSkinProvider)
 public:
  // ---- life cycle and the published properties (the form, stored layouts, the creation hook;
  // skin_provider.cpp, provider_properties.cpp)
  explicit TsSkinProvider(TComponent* AOwner);
  // A provider made for a form that the window-creation hook adopts: its skin set-up waits
  // for the form's first non-client message; a provider placed later replaces it.
  static TsSkinProvider* CreateAuto(TCustomForm* Owner);
  ~TsSkinProvider() override;
  void AfterConstruction() override;
  void Loaded() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;
  TacAddedTitle* AddedTitle() const { return addedTitle_.get(); }
  bool AllowExtBorders() const { return allowExtBorders_; }
  void SetAllowExtBorders(bool Value);
  bool AllowBlendOnMoving() const { return allowBlendOnMoving_; }
  void SetAllowBlendOnMoving(bool Value) { allowBlendOnMoving_ = Value; }
  TAlignment CaptionAlignment() const { return captionAlignment_; }
  void SetCaptionAlignment(TAlignment Value);
  bool DrawNonClientArea() const { return drawNonClientArea_; }
  void SetDrawNonClientArea(bool Value);
  TsCommonData* SkinData() const override { return skinData_.get(); }
  TsGripMode GripMode() const { return gripMode_; }
  void SetGripMode(TsGripMode Value) { gripMode_ = Value; }
  bool MakeSkinMenu() const { return makeSkinMenu_; }
  void SetMakeSkinMenu(bool Value) { makeSkinMenu_ = Value; }
  std::string MenuLineSkin() const { return menuLineSkin_; }
  void SetMenuLineSkin(const std::string& Value);
  TsResizeMode ResizeMode() const { return resizeMode_; }
  void SetResizeMode(TsResizeMode Value) { resizeMode_ = Value; }
  bool ScreenSnap() const { return screenSnap_; }
  void SetScreenSnap(bool Value) { screenSnap_ = Value; }
  int SnapBuffer() const { return snapBuffer_; }
  void SetSnapBuffer(int Value) { snapBuffer_ = Value; }
  bool ShowAppIcon() const { return showAppIcon_; }
  void SetShowAppIcon(bool Value);
  TsTitleButtons* TitleButtons() const { return titleButtons_.get(); }
  TsTitleIcon* TitleIcon() const { return titleIcon_.get(); }
  std::string TitleSkin() const { return titleSkin_; }
  void SetTitleSkin(const std::string& Value);
  bool UseGlobalColor() const { return useGlobalColor_; }
  void SetUseGlobalColor(bool Value);
  TacAfterAnimation OnAfterAnimation;
  TacNCHitTest OnExtHitTest;
  TAddItemEvent OnSkinItem;
  TCustomForm* OwnerForm() const override { return ownerForm_; }
  // False once this provider is freed: for code that calls out (a window command) and
  // touches the provider afterwards.
  std::shared_ptr<bool> AliveFlag() const { return alive_; }

  // ---- geometry: the frame's layout as the form animations, the MDI client window and the
  // tests measure it (IacProviderGeometry, provider_geometry_view.h)
  IacProviderGeometry& Geometry() { return *this; }
  const IacProviderGeometry& Geometry() const { return *this; }

  // ---- painting: the frame picture as the form animations, the MDI client window and the
  // tests have it painted again (IacProviderPainting, provider_painting.h)
  IacProviderPainting& Painting() { return *this; }

  // ---- the form animations' state: what forms/animations reads and drives while an effect
  // runs (IacProviderAnimationState, provider_animation_state.h)
  IacProviderAnimationState& AnimationState() { return *this; }

  // ---- commands: what the form animations, the MDI client window and the tests switch on
  // the form (IacProviderCommands, provider_commands.h); the border window reaches the
  // provider through TacProviderBorderOwner (provider_border_owner.cpp)
  IacProviderCommands& Commands() { return *this; }
  // The objects the provider keeps for its form: the border window, the control adapter, the
  // MDI support of an MDI parent (nil for other forms and while the unit is missing) and the
  // skinned system menu (nil until the skin is set up; freed with the provider).
  TacBorderForm* BorderForm() const { return borderForm_.get(); }
  IacCtrlAdapter* Adapter() const { return adapter_.get(); }
  IacMDISupport* MDIForm() const override { return mdiForm_.get(); }
  TsCustomSysMenu* SystemMenu = nullptr;

  // ---- IacFormProvider and IacTitleHost: the skin engine and the title options
  // Takes a command the skin engine hands to a form's provider, without effect.
  void IgnoreCommand(int32_t) override {}
  TsSkinManager* SkinManager() const override { return skinData_ ? skinData_->GetSkinManager() : nullptr; }
  void SetAnimPending(bool Value) override { AnimPending = Value; }
  bool DrawsNonClient() const override { return drawNonClientArea_; }
  // IacFormProvider: the menu engine asks where an item lies in MenuLineBitmap.
  bool MenuLineSource(HDC DC, const RECT& Rect, TBitmap*& Bitmap, POINT& Origin) override;
  bool LoadingLayout() const override { return (ComponentState() & csLoading) != 0; }
  void EndSkinChange(bool Animate) override;
  void RedrawAfterSkinChange(bool WithChildren) override;
  // The skin change with a border window (provider_skin_change.cpp): the form under the old
  // skin, painted before the new skin is loaded (SkinChangeBitmap); the animation takes it over.
  void TakeSkinChangeSnapshot() override;
  void ShowSkinChangeSnapshot() override;

 private:
  // The tests reach the members below through TacProviderTestAccess (tests/support).
  friend struct TacProviderTestAccess;
  // The provider's side of its border window: the mouse over the frame, the edge stretch.
  friend class TacProviderBorderOwner;
  // The MDI parent's frame brought up to date from its children (provider_mdi.cpp).
  friend void RefreshMDIParent(bool Repaint);
  // The skinned system menu: its rules and a minimise from it without the hide effect
  // (system_menu.cpp).
  friend class TsSystemMenu;
  // The caption buttons as the frame shows and paints them (caption_buttons_shown.cpp).
  friend TacCaptionButtonsShown CaptionButtonsOf(const TsSkinProvider& Provider);
  friend TacCaptionButtonAsk CaptionButtonAskOf(const TsSkinProvider& Provider, const TacCaptionButtonState& Button,
                                                int32_t Image, int32_t State, bool Enabled, bool Zoomed, bool Iconic);

  // ---- life cycle (skin_provider.cpp)
  bool AutoCreated() const { return autoCreated_; }
  void SetupSkin();
  void InitAfterLoad();

  // ---- the form animations' state: IacProviderAnimationState's members (final: the
  // provider's own calls go straight) and the state they change
  uint32_t StateFlags() const final { return stateFlags_; }
  TacThreadedTimer* AnimTimer() const final { return animTimer_; }
  TacThreadedTimer* TakeAnimTimer() final { return std::exchange(animTimer_, nullptr); }
  void SetAnimTimer(TacThreadedTimer* Timer) final { animTimer_ = Timer; }
  TForm* TakeSnapshotForm() final { return std::exchange(SnapshotForm, nullptr); }
  std::unique_ptr<TBitmap> TakeSkinChangeBitmap() final { return std::move(SkinChangeBitmap); }
  void BeginBlendOnMoving() final { stateFlags_ |= kBlendOnMoving; }
  void EndBlendOnMoving() final { stateFlags_ &= ~kBlendOnMoving; }
  void StartMinimizeState(uint32_t Direction) final {
    stateFlags_ = (stateFlags_ & ~(kMinimizing | kRestoring)) | Direction;
    AnimPending = true;
  }
  void EndMinimizeState(uint32_t Direction) final {
    stateFlags_ &= ~Direction;
    if (Direction == kRestoring) AnimPending = false;
  }
  void EndHiddenByEffect() final { stateFlags_ &= ~kHiddenByEffect; }
  bool EnterHideEffect() final {
    if (InHideEffect) return false;
    InHideEffect = true;
    return true;
  }
  void EndShowPending() final { ShowPending = false; }
  void ShowActive() final { FormActive = true; }
  void FollowCaptionZoom() final { ZoomedSkinCaption = SkinCaptionZoomed(FrameLayout()); }
  uint32_t stateFlags_ = 0;  // kBlendOnMoving, kMinimizing, kHiddenByEffect, ...
  TacThreadedTimer* animTimer_ = nullptr;
  // The snapshot left on screen by a hide effect; the hide animation takes it over.
  TForm* SnapshotForm = nullptr;
  // The frame under the old skin, taken before a skin change; the animation takes it over.
  std::unique_ptr<TBitmap> SkinChangeBitmap;
  bool InHideEffect = false;  // the hide animation runs
  bool ShowPending = false;   // the show effect has the form hidden from drawing
  bool AnimPending = false;   // an animation covers the form: its frame waits
  bool FormActive = true;
  bool ZoomedSkinCaption = false;

  // ---- geometry: IacProviderGeometry's members (provider_geometry.cpp,
  // provider_client_paint.cpp; final: the provider's own calls go straight) and what the
  // frame's painting and hit testing measure
  TacFrameLayout FrameLayout() const final;
  bool HasFrame() const final;
  COLORREF BackgroundColor() const final;
  RECT MDIClientCacheRect() const final;
  int32_t TitleWidth() const { return FrameLayout().TitleWidth(); }
  // One caption button's width from its image (21 without one); the height of the close
  // button's image (21 without one); a user title button's width.
  int32_t ButtonWidth(const TacCaptionButtonState& Button) const;
  int32_t ButtonHeight() const;
  int32_t TitleButtonWidth(TsTitleButton* Button) const;
  // The right end of the title bar that the form section's TITLEBAR image covers.
  int32_t TitleBarRightWidth(int32_t MaskIndex) const;
  // One button of the maximised MDI child's line (from the MDI close button's image).
  int32_t MDIButtonWidth() const;
  int32_t MDIButtonHeight() const;
  // The screen point that frame coordinates count from (an MDI child's from its client).
  POINT FormScreenOrigin() const;
  // The caption and title buttons' rectangles on the frame of L, kept nowhere (the hit test
  // asks them of the frame as it is now) ...
  TacCaptionButtonRects CaptionButtonRects(const TacFrameLayout& L) const;
  // ... and kept in the buttons' states: the frame's paint and a press lay them out first.
  void LayoutCaptionButtons(const TacFrameLayout& L);
  // The caption, title and MDI buttons kept where the frame of L has them (a size change, a
  // press).
  void LayoutFrameButtons(const TacFrameLayout& L);
  // SM_CYMENU - 1 with a main-menu line, else 0.
  int32_t MenuHeight() const;
  // The rows the system wraps the menu bar into: the count kept in MenuRows, or, while it is
  // -1, the bar as it is now counted without keeping it (so the hit test keeps nothing) ...
  int32_t MenuRowCount() const;
  // ... and the count kept again once it was dropped (a menu-band change, a size change, a new
  // skin set MenuRows to -1): the size change and the paint keep it.
  void KeepMenuRows();
  // The rows of the bar as it is now; False (0 without a menu line, else 1) without an item
  // to count them from, which is kept nowhere.
  bool CountMenuRows(int32_t& Rows) const;
  // The form shows its main menu as a line of its own (not AutoMerge, an item, no dialog
  // frame, no MDI child); ...and at least one item of it is visible.
  bool HasMainMenuLine() const;
  bool HasVisibleMenuItems() const;
  // An MDI parent with a menu whose active child is maximised and has a system menu: the
  // child's minimise, restore and close buttons sit at the right end of the line.
  bool HasMDIButtons() const;
  int32_t ButtonsWidth() const;
  int32_t SystemButtonCount() const;
  bool ShowsIcon() const;
  // The skin draws the whole outer frame with its extended-border image (a border window
  // and the skin's BORDERMODE 1): no title section under it.
  bool ExtendedDraw() const;
  // GripMode gmRightBottom on a sizable form that is not maximised.
  bool GripVisible() const;
  // A sizable form without frame (no caption, WS_THICKFRAME) that is not minimised: its
  // window shows only the four edge strips of the cache, each at its own place.
  bool PaintsEdgeStripsOnly() const;
  std::string TitleSkinName() const { return titleSkin_.empty() ? kFormTitleSection : titleSkin_; }
  int32_t TitleSkinIndex();
  int32_t MenuRows = -1;  // kept by KeepMenuRows
  // The form's bounds (screen) before an edge double-click of the border window stretched
  // it: left and right for $4000, top and bottom for $2000. Kept here, so that a new border
  // window (hide effect, skin change, extended borders toggled) still restores them.
  RECT NormalBounds{};
  RECT LastClientRect{};  // the client rectangle after the last WM_SIZE
  HRGN BuildRegion(int32_t X, int32_t Y);
  TAOR CutRects;
  bool NoRegion = false;
  bool InRegionUpdate = false;

  // ---- painting: IacProviderPainting's members (frame_cache_render.cpp, provider_paint.cpp,
  // provider_menu_line.cpp; final: the provider's own calls go straight) and the frame's state
  void PaintAll() final;
  void RepaintNonClient() final;
  void RefreshMenuLine() final;
  void MenuBandChanged(bool WithFrame = false) final;
  bool FrameWaitsForAnimation() const final { return AnimPending; }
  bool HasBorderWindow() const final { return borderForm_ != nullptr; }
  bool FrameDirty = true;
  // The copy of the title bar's right end taken before the caption buttons are drawn.
  std::unique_ptr<TBitmap> TitleButtonsBitmap;
  // The glowing caption text, cached per activation state, freed (drawn again when needed).
  void DropCaptionCaches();
  // Repaints one caption or title button (by its hit code) in its current state.
  void RedrawCaptionButton(int32_t HitCode);
  bool RegionDirty = true;
  bool FramePainted = false;
  int32_t RedrawLockCount = 0;  // WM_SETREDRAW 0 not yet balanced by a 1
  // BeginUpdate and WM_SETREDRAW 0 on the form (and with WithParent on an MDI child's
  // parent); SetRedrawOn undoes both.
  void SetRedrawOff(bool WithParent);
  void SetRedrawOn(bool WithParent);
  void LoadButtonImages();
  // The cover form (provider_cover.cpp): a window that keeps the screen's pixels over the
  // caption (or the whole form) while the system's own caption painting runs below it.
  void ShowCoverForm(bool WholeForm);
  void RemoveCoverForm();
  TForm* CoverForm = nullptr;
  // The frame band behind the menu line, taken before the items are drawn on it.
  std::unique_ptr<TBitmap> MenuLineBitmap;
  // One item of the form's main menu drawn again in State, in the cache and on the window
  // (Rect in the window's coordinates).
  void DrawMenuLineItem(TMenuItem* Item, RECT Rect, UINT State);
  // Tells the first item of the main menu that the menu changed; True when there was one.
  bool RemeasureMenuLine();
  // The menu line measured once under the skin (MenuHooked): the lazy step of the set-up,
  // the frame paint, the print and the activation.
  void EnsureMenuLineMeasured();

  // ---- commands: IacProviderCommands's members (skin_provider.cpp, provider_system_menu.cpp,
  // provider_caption_buttons.cpp, provider_move_size.cpp; final: the provider's own calls go
  // straight) and the provider's own
  void SyncBorderWindow(bool Needed) final;
  void SyncSystemMenu(bool Rebuild = false) final;
  void SetHotButton(int32_t Code, bool Repaint = true) final;
  void StopButtonAnimations() final;
  void StartBlendOnMoving() final;
  // The border window as the skin manager's extended borders want it (the lazy step of the
  // paint, the show and the refresh).
  void SyncBorderWindowToSkin();
  bool SysMenuStyleRemoved() const { return sysMenuStyleRemoved_; }
  // The form's menus handed to the menu engine, skinned or given back to the system.
  void UpdateMenus(bool Skinned);
  virtual void StartAdapter();
  // The control adapter started unless one runs (the lazy step of the set-up, the frame
  // paint and the activation).
  void EnsureAdapter();
  // The skinned scroll bars of a form with AutoScroll: the check makes the adapter for a
  // skinned AutoScroll form and frees it for an unskinned one; it runs after showing,
  // activation, frame changes and refreshes.
  void CheckScrollAdapter();
  void FreeScrollAdapter();
  // One of the form's own skinned scroll bars shows.
  bool SkinnedScrollBarShown() const;
  // On: the provider becomes the MDI parent provider and gets its MDI support, connected
  // to the client window; Off: the support is freed.
  void SetMDISupport(bool On);
  // Opens the form's system menu at a screen point: the skinned one with skinned popups,
  // else the system's own with items enabled by the form's rules; a chosen command is
  // posted to the form.
  void PopupSystemMenu(int32_t X, int32_t Y);
  // The MDI buttons kept visible by the MDI icons form during the system's menu loop
  // (provider_mdi_icons.cpp).
  void ShowMDIIcons();
  void HideMDIIcons();
  bool CopyDataBusy = false;    // a live skin push is being applied
  // Composition was on when the provider was made.
  bool DwmEnabled = false;

  // ---- the mouse over the frame (provider_mouse.cpp), also as the border window forwards it
  // The frame as the hit test sees it, with the caption buttons where the frame as it is now
  // has them (also before the next paint); nothing is changed.
  TacHitFrame HitFrame() const;
  // The caption buttons the form shows and which of them work.
  TacSysMenuRules SysMenuRules() const;
  int32_t HotButton = 0;
  bool CaptionButtonDown = false;  // the hot button is pressed
  // A caption or title button's state by its hit code; nil for other codes.
  TacCaptionButtonState* ButtonByCode(int32_t Code);
  // The title button of a hit code (kTitleButtonCodeBase + its index); nil for other codes.
  TsTitleButton* TitleButtonByCode(int32_t Code) const;
  // Screen point to frame coordinates.
  POINT ScreenToFrame(int32_t X, int32_t Y) const;
  // Ends the outline move or size (ResizeMode rmBorder) at a screen point.
  void EndOutlineDrag(int32_t X, int32_t Y);
  // A released MDI button: its command to the active child.
  void MDIButtonCommand(int32_t HitCode);
  // The maximise button of an MDI child released: the parent waits for the refresh.
  void MDIChildMaxButtonReleased();
  // What lies at a screen point: the hit code and how a move there leaves the hovered button;
  // nothing is changed.
  TacHitResult HitAt(int32_t X, int32_t Y) const;
  int32_t HitTest(int32_t X, int32_t Y) const;  // HitAt's code
  TacCaptionButtonState ButtonMin, ButtonMax, ButtonClose, ButtonHelp, ButtonMDIMin, ButtonMDIMax, ButtonMDIClose;
  int32_t ButtonIndexAt(POINT P) const;  // P in frame coordinates
  void SetPressedButton(int32_t Code);
  // The hint window of a hovered title button (by its hit code), shown under the cursor and
  // freed again; nothing for other codes or a button without hint.
  void ShowButtonHint(int32_t Code);
  void HideButtonHint(int32_t Code);
  // WM_GETMINMAXINFO: the maximised position and size of the skinned frame; False when the
  // form keeps the system's (no painted frame, no border, an MDI child or a parented form).
  bool GetMinMaxInfo(MINMAXINFO& Info);
  void WmGetMinMaxInfo(TMessage& Message);  // answers 0 when the skin sets the bounds
  // The outline move or size (ResizeMode rmBorder), screen coordinates.
  void BeginOutlineDrag(int32_t X, int32_t Y);
  // ResizeMode rmBorder: SC_MOVE or SC_SIZE (menu, keyboard) starts the outline drag instead
  // of the system's loop; False when the command is left to the system.
  bool PrepareOutlineFromCommand(WPARAM Command);
  // Ends a caption-button press or an outline drag without acting (the provider goes away).
  void CancelMouseTracking();

  // ---- the window procedure (provider_router.cpp), set-up (skin_provider.cpp) and the skin
  // engine's commands (provider_skin_commands.cpp)
  // The form's messages: FormWindowProc, with the children's questions answered once.
  void FormMessage(TMessage& Message);
  void FormWindowProc(TMessage& Message);
  bool Skinned() const;
  bool FormDestroying() const;
  // The form is the program's main form; the skin's minimise animation is on.
  bool IsMainForm() const;
  bool MinimizeAnimationOn() const;
  // SM_ALPHACMD: the commands answered in any state, then the skinned or unskinned branch.
  void AlphaCommand(TMessage& Message);
  bool AlphaCommandAnyState(TMessage& Message);
  void AlphaCommandSkinned(TMessage& Message);
  void RefreshSkinIndexes();
  void NewSkinUnskinned(TMessage& Message);
  void SkinRemoved(TMessage& Message);
  void ApplyGlobalColor();
  void CallSaved(TMessage& Message);
  void NotifyAdapter(TMessage& Message);
  void DropAdapter();
  // WS_SYSMENU off while the provider draws the frame (On), put back (Off).
  void SyncSysMenuStyle(bool On);
  // The skin images of the caption buttons and the title buttons.
  void UpdateButtonImages();
  int32_t CaptionSkinIndex = -1;
  int32_t TitleButtonImage = -1;

  // ---- the window procedure: where each message goes (provider_router.cpp); false: the
  // form's own procedure takes it.
  bool RouteMessage(TMessage& Message);
  // The set-up of a provider made on its own, deferred to the form's first hit test, paint or
  // show (which also makes the border window); false when the provider was freed by it.
  bool DeferredSetUp(const TMessage& Message);
  // One handler per message; true when the message is answered.
  // (provider_paint.cpp, provider_activation_caption.cpp, provider_client_paint.cpp)
  bool WmNcPaint(TMessage& Message);
  // When a WM_NCPAINT paints no frame, each reason once (provider_paint.cpp): the system
  // draws the frame (the message goes on to it); the window or form goes away; the frame
  // waits (held back, a replayed menu change, an animation, hidden, loading, not set up,
  // no menu bar attached yet).
  bool LeavesFrameToSystem() const;
  bool FrameGoingAway() const;
  bool FramePaintWaits(HWND Wnd, bool Showing) const;
  // WM_NCACTIVATE runs the router's step Between the form's handling and the frame's;
  // WM_SETTEXT asks the router's step first whether it PassedOnElsewhere the new text.
  bool WmNcActivate(TMessage& Message, void (TsSkinProvider::*Between)());
  bool WmSetText(TMessage& Message, bool (TsSkinProvider::*PassedOnElsewhere)(TMessage&));
  bool WmSetIcon(TMessage& Message);
  bool WmEraseBkgnd(TMessage& Message);
  bool WmPaint(TMessage& Message);
  bool WmPrint(TMessage& Message);
  bool FormShowing(HWND Wnd) const;  // the form shows and its window is visible
  // (provider_size.cpp) The size change: the frame's corners, cache, region and border
  // window follow, then the router's step Between (told whether the frame cache was kept).
  bool WmSize(TMessage& Message, void (TsSkinProvider::*Between)(const TMessage&, bool CacheKept));
  // True when the frame cache still fits the new size and the frame stays as it is.
  bool FrameFollowsSize(TMessage& Message);
  void RefreshCorners(HWND Wnd, int32_t NewWidth, int32_t NewHeight);
  // (provider_menu_line.cpp)
  bool WmMeasureItem(TMessage& Message);
  bool WmInitMenuPopup(TMessage& Message);
  bool WmPopupSystemMenu(TMessage& Message);  // provider_system_menu.cpp
  // (provider_mdi_icons.cpp)
  bool WmEnterMenuLoop(TMessage& Message);
  bool WmExitMenuLoop(TMessage& Message);
  // (provider_mdi.cpp)
  bool FormStyleIs(TFormStyle Style) const;
  // WM_CREATE of an MDI child: the parent gets a provider, a child made while the active
  // one is maximised is marked.
  void MDIChildCreating();
  // An MDI child behind a maximised child paints nothing at WM_NCPAINT, WM_ERASEBKGND,
  // WM_PAINT and WM_PRINT (true: the message is answered; other messages: false).
  bool MDIChildPaintsNothing(TMessage& Message);
  // WM_SIZE of an MDI form once the frame followed: MDISizeKeptCache when the frame cache was
  // kept, then MDIChildSized.
  void MDISized(const TMessage& Message, bool CacheKept);
  // WM_SIZE of an MDI child maximised without its command: it becomes the active child.
  void MDIChildSized(const TMessage& Message);
  // (provider_window_state.cpp)
  bool WmCreate(TMessage& Message);
  bool WmNcCreate(TMessage& Message);
  bool WmActivate(TMessage& Message);
  bool WmSetRedraw(TMessage& Message);
  bool WmSettingChange(TMessage& Message);
  bool WmSysColorChange(TMessage& Message);
  bool WmStyleChanged(TMessage& Message);
  bool CmEnabledChanged(TMessage& Message);
  bool CmFloat(TMessage& Message);
  // (provider_sys_command.cpp) Not an MDI child's command; what follows the command is the
  // router's step's when FrameFollowsElsewhere takes it.
  bool WmSysCommand(TMessage& Message, bool (TsSkinProvider::*FrameFollowsElsewhere)(const TMessage&, HWND));
  // (provider_session_end.cpp)
  bool WmQueryEndSession(TMessage& Message);
  bool WmEndSession(TMessage& Message);
  // (provider_move_size.cpp)
  bool WmWindowPosChanged(TMessage& Message);
  bool WmSizing(TMessage& Message);
  bool WmExitSizeMove(TMessage& Message);
  // (provider_mouse.cpp)
  bool WmMouseLeave(TMessage& Message);  // and CM_MOUSELEAVE
  bool CmMouseEnter(TMessage& Message);
  // (provider_menu_line.cpp)
  bool WmContextMenu(TMessage& Message);  // provider_system_menu.cpp
  bool CmMenuChanged(TMessage& Message);
  // (provider_children.cpp)
  bool WmNotify(TMessage& Message);
  bool WmParentNotify(TMessage& Message);
  bool CmControlListChange(TMessage& Message);
  // (provider_mdi.cpp) After WM_CHILDACTIVATE: an MDI parent's frame follows its maximised
  // active child. After WM_MDIACTIVATE and WM_MDIDESTROY: a child not maximised (Wnd) has its
  // parent's line measured and painted again.
  void MDIParentFollowsActiveChild();
  void MDIParentLineFollows(HWND Wnd);
  // (provider_show_hide.cpp)
  bool WmShowWindow(TMessage& Message);
  bool WmClose(TMessage& Message);
  bool CmVisibleChanged(TMessage& Message);
  bool CmShowingChanged(TMessage& Message);
  // (provider_live_skin.cpp)
  bool SmPreviewCmd(TMessage& Message);

  // ---- calling out (provider_router.cpp)
  // The one rule for calling out of the provider: the form's own procedure, a window command,
  // a message sent to a window, an effect or the form's Close may free the provider, begin
  // the form's end or destroy its window. Whoever touches the provider after such a call
  // takes a TacCallOutWatch before it and asks it afterwards for what it needs still there
  // (and, when the answer is no, touches nothing of the provider). The watch outlives the
  // provider; its questions read the provider only while it is alive.
  enum class TacStillThere {
    Provider,  // the provider is alive
    Form,      // and its form is not being destroyed
    Window,    // and the form has its window
  };
  class TacCallOutWatch {
   public:
    explicit TacCallOutWatch(const TsSkinProvider& P) : p_(&P), alive_(P.alive_) {}
    bool Provider() const { return *alive_; }
    bool Form() const { return *alive_ && !p_->FormDestroying(); }
    bool Window() const { return Form() && p_->ownerForm_->HandleAllocated(); }
    bool Still(TacStillThere Needed) const;
    // The provider is alive and Wnd (a window that may have been destroyed meanwhile) is
    // still a window whose provider it is.
    bool Serves(HWND Wnd) const;
    // The flag itself, for one who keeps it beyond the call (the kept answers).
    const std::shared_ptr<bool>& AliveFlag() const { return alive_; }

   private:
    const TsSkinProvider* p_;
    std::shared_ptr<bool> alive_;
  };
  // The form's own procedure takes the message first; true when what the handler Needs is
  // still there afterwards (false: the handler touches nothing more).
  bool PassOnFirst(TMessage& Message, TacStillThere Needed = TacStillThere::Window);

  // ---- the mouse over the frame (provider_mouse.cpp)
  // The mouse messages that several parts share, one handler each (provider_mouse.cpp), and
  // the parts' own handlers; true when the message is answered.
  bool NCRButtonDown(const TMessage& Message) const;
  bool EscapeEndsOutlineDrag(const TMessage& Message);  // WM_KEYDOWN
  bool NCLButtonDown(TMessage& Message, HWND Wnd);
  bool NCLButtonUp(TMessage& Message, HWND Wnd);
  bool LButtonUp(TMessage& Message, HWND Wnd);
  bool MouseMove(TMessage& Message, HWND Wnd);
  bool FormHearsMoveFirst(TMessage& Message, HWND Wnd);
  void CaptureChanged(const TMessage& Message, HWND Wnd);
  bool NCLButtonDblClk(TMessage& Message, HWND Wnd);
  // The frame answers the hit test and its buttons follow the mouse (a painted frame with a
  // caption).
  bool FrameTakesTheMouse() const;
  bool NCHitTestMessage(TMessage& Message);  // provider_hit_test.cpp
  // The mouse moved over the frame: the button under it turns hot (provider_hit_test.cpp).
  bool NCMouseMove(const TMessage& Message, HWND Wnd);
  // The caption and title buttons (provider_caption_buttons.cpp).
  bool PressCaptionButton(TMessage& Message, HWND Wnd, int32_t Code);
  // The caption-button release: acts when the press started on the same button and the
  // release point lies on it; anything else only clears the pressed look. True when the
  // message is answered.
  bool ReleaseCaptionButton(int32_t Code, POINT Screen);
  // The cursor lies on the hot caption button (on the form's own frame or on its border
  // window's).
  bool CursorOnHotButton(HWND Wnd);
  void PressedLookFollows(POINT Screen);
  void HoverLeaves(HWND Wnd);
  // The system menu (provider_system_menu.cpp).
  bool PlainFrameIconPress(TMessage& Message, HWND Wnd);
  bool IconPress(HWND Wnd);
  void IconDoubleClick(HWND Wnd);
  bool NCRButtonUp(TMessage& Message);
  // Moving and sizing (provider_move_size.cpp).
  bool PressMovesOrSizes(const TMessage& Message, HWND Wnd, int32_t Code);
  bool FadingCaptionDrag(HWND Wnd, int32_t Code);
  void CaptionDoubleClick(HWND Wnd);
  bool PosChanging(TMessage& Message, HWND Wnd);
  TacOutlineDrag outline_;  // the outline move or size (outline_drag.cpp)

  // ---- the frame picture and the client area (frame_cache_render.cpp, frame_background.cpp,
  // provider_paint.cpp, provider_extended_frame.cpp, provider_region.cpp, provider_client_paint.cpp)
  // The skin state the form's sections are painted in: min(FormActive, STATES - 1), never below 0.
  int32_t FrameState() const;
  void PaintNonClient();            // the WM_NCPAINT body
  // The frame parts of the cache copied to a window DC (the top band from FromY on).
  void PaintFrameToDC(HDC DC, int32_t FromY = 0);
  void PaintClient(TMessage& Message);
  // Runs the form's OnPaint with the form's canvas drawing on DC.
  void RunOnPaint(HDC DC);
  void PaintClientOnErase(HDC DC);
  // WithGraphicControls: the windowless children too (PaintClientArea paints them itself,
  // after the background, over a DC whose clipping leaves them out meanwhile).
  void PaintClientBackground(HDC DC, bool WithChildren, bool WithGraphicControls = true);
  // The client background with the windowless children over it (and the size grip on a
  // plain background, which the cache does not hold), into a DC at the client's origin.
  void PaintClientArea(HDC DC, bool WithChildren);
  // The grip image over what lies behind it, drawn into a DC at the client's origin.
  void PaintGripToDC(HDC DC);
  void PaintEdgeStrips(HDC DC);
  void SaveTitleButtonsArea(bool Full);
  void RestoreTitleButtonsArea();
  void CollectCutRects();
  // True when a region was handed to the window (with Repaint, the window is redrawn).
  bool ApplyWindowRegion(bool Repaint);
  bool ClientBgDirty = false;
  SIZE RegionSize{-1, -1};  // the window size the frame paint last built the region for
  void PaintTitleBar(const TacFrameLayout& L);
  void PaintMDIArea(const TacFrameLayout& L);
  void PaintIcon(const TacFrameLayout& L);
  void PaintCaption(const TacFrameLayout& L);
  void PaintCaptionButtons(const TacFrameLayout& L);
  // One caption or title button's image drawn at its laid-out place, in its state.
  void PaintCaptionButton(const TacCaptionButtonState& Button, int32_t ImageIndex, bool Enabled);
  void PaintGrip(const TacFrameLayout& L);
  // With a border window: the shadow under the frame (its corners where the shadow template
  // has holes), or with ExtendedDraw the skin's own outer frame with the title over it.
  void PaintExtendedFrame(const TacFrameLayout& L, bool Extended);
  // The frame's background in the cache: the form section over what lies behind the form
  // (its parent's picture for a form placed inside a control), or for a plain section only
  // the colour under the title and menu and the border (frame_background.cpp).
  void PaintFrameBackground(const TacFrameLayout& L, int32_t W, int32_t H);
  void ApplyRegionBeforePaint(bool& PaintEnds);

  // ---- activation, the caption's changes and the cover form (provider_activation_caption.cpp,
  //      provider_cover.cpp)
  // WM_NCACTIVATE, WM_SETTEXT and WM_SETICON of a showing skinned form
  // (provider_activation_caption.cpp).
  void NcActivate(TMessage& Message, void (TsSkinProvider::*Between)());
  void CaptionTextChange(TMessage& Message, bool (TsSkinProvider::*PassedOnElsewhere)(TMessage&));
  void IconChange(TMessage& Message);
  void CoverWndProc(TMessage& Message);
  void CoverPaint(TObject* Sender);  // the cover never paints
  TacWindowProcHookPtr coverHook_;

  // ---- the menu line and an MDI parent's line (provider_menu_line.cpp)
  bool MenuHooked = false;  // the menu line was measured again once after the skin was set up
  // The line inside the render: the section, then every visible item where the system
  // places it, drawn by the menu engine onto the cache.
  void PaintMenuLine(const TacFrameLayout& L);
  // A menu-line item of this form that the menu engine left hot, drawn normal again unless
  // the mouse still lies over it.
  void ResetHotMenuLineItem();
  // The system put a maximised MDI child's window-menu item in front of the line's items.
  bool MDIChildItemInBar(HMENU Bar) const;
  // The menu engine takes the line's items over outside the render: a render that finds an
  // item without the engine's handlers (or, under composition, a main menu the engine does
  // not draw) posts MenuLineSwitchMessage to the form once; SwitchMenuLine answers it, so
  // the menu is rebuilt, measured and painted again from the message loop, never from
  // inside the frame render.
  bool MenuLineNeedsEngine() const;
  void RequestMenuLineSwitch();
  void SwitchMenuLine();
  // The form's menu changed (not by the switch): a switch may be asked for again.
  void MenuLineMenuChanged();
  // WM_INITMENUPOPUP of the window menu: one entry per child again (Tag $200 + index).
  bool MDIWindowMenu(TMessage& Message);
  // Click of an added window-menu entry: that child comes to the front.
  void ActivateMDIChild(TObject* Sender);
  // The entries MDIWindowMenu added go (again before it adds new ones, and with the
  // provider: their clicks name it).
  void DropWindowMenuEntries();

  // ---- the MDI buttons in an MDI parent's line (provider_mdi_buttons.cpp)
  // The MDI buttons' images from the skin (the caption buttons' where it has no small ones).
  struct TacMDIButtonImages {
    int32_t Min = -1, Restore = -1, Close = -1;
  };
  TacMDIButtonImages MDIButtonImages() const;
  // The MDI buttons' rectangles on the frame of L, kept nowhere (the hit test asks them of the
  // frame as it is now); False and empty ones without MDI buttons ...
  bool MDIButtonRects(const TacFrameLayout& L, TacMDIButtonRects& Rects) const;
  // ... and kept with their images in the buttons' states: the paint and a press place them
  // here.
  bool LayoutMDIButtons(const TacFrameLayout& L);
  // The MDI buttons laid out and painted into the cache (after the caption buttons).
  void PaintMDIButtons(const TacFrameLayout& L);
  // A caption button of the active child's line may be pressed (103 needs its minimise,
  // 102 its restore enabled).
  bool MDIButtonAllowed(int32_t Code) const;
  // One MDI button repainted over the menu band in its state (a disabled minimise not at
  // all, restore dimmed unless the active child may be restored).
  void RedrawMDIButton(TacCaptionButtonState& Button, int32_t HitCode);

  // ---- MDI parents and children (provider_mdi.cpp)
  // What follows a message of an MDI form once the form's procedure had it.
  void MDIAfterMessage(const TMessage& Message);
  void MDIChildSysCommand(TMessage& Message);
  // What follows an MDI parent's window command (false for other forms: theirs follows).
  bool MDIParentCommandDone(const TMessage& Message, HWND Wnd);
  // WM_NCACTIVATE of a child being shown after the MDI client made it: its skin is set up
  // (when not yet) and the parent's frame follows.
  void MDIChildNcActivated();
  // WM_SIZE that kept the cache's size: a parent with a complex background repaints its
  // frame, a child just maximised marks the parent's frame and redraws itself.
  void MDISizeKeptCache(const TMessage& Message);
  // After the show effect a maximised child refreshes the parent.
  void MDIChildShown();
  // A child's window is gone: the parent's line and client follow.
  void MDIChildWindowGone();
  // The parent's frame follows a child's set-up and end; a parent's skin removal, new skin,
  // refresh (true: the MDI rule redrew) and scroll.
  void MDIAfterSetup();
  void MDIBeforeDestroy();
  void MDISkinRemoved();
  void MDINewSkin();
  bool MDIRefreshRedraw();
  void MDIAfterScroll();
  // A maximised child's frame change repaints the parent's frame (its buttons sit there).
  void MDIRepaintParentFrame();
  // An MDI parent's print: its client window printed where it lies (DC at the client origin).
  void MDIPrintClient(HDC DC);
  // An MDI parent's paint: its client background is the MDI client's, but its windowless
  // controls (aligned beside the MDI client) are painted into DC (a DC of the window when 0).
  void MDIPaintGraphicControls(HDC DC);
  // A child behind a maximised child paints nothing.
  bool HiddenBehindMaximizedChild() const;
  // A parent whose maximised child still shows waits with its frame.
  bool MDIParentPaintWaits() const;
  // The parent's title stays active while its maximised child is active.
  bool MDIKeepsTitleActive() const;
  // The MDI icons form's paint: its block of the frame cache (provider_mdi_icons.cpp).
  void PaintMDIIcons(TObject* Sender);
  // A maximised MDI child's new caption also changes its parent's title: the parent is
  // kept under its cover form while the system draws it (true: the message was handled).
  bool MDIChildCaptionChange(TMessage& Message);
  // WM_ERASEBKGND of an MDI child with a plain background (or of a parent with a maximised
  // child): the child's cache keeps only its title part; the child erased is the active one.
  bool MDIErasesPlain() const;
  void MDIEraseShrinksCache();
  void MDIErased();

  // ---- the show and hide effects (provider_show_hide.cpp)
  void ShowEffect(TMessage& Message);
  bool HideOnPosChanging(TMessage& Message);
  void HideOnPosChanged(TMessage& Message);
  void PrepareHidePicture();
  // What an unskinned form does after a message was passed on (the hide effect).
  void UnskinnedAfterSteps(const TMessage& Message);
  void DropSnapshot();

  // ---- the skin editor's live preview (provider_live_skin.cpp)
  // Announces the form's window to the skin editor (once per process, preview mode only).
  void PreviewHandshake(HWND Wnd);
  void LiveSkinPush(TMessage& Message);

  // WM_SHOWWINDOW of the main form opened with its owner while the minimise animation is
  // on: passed on and nothing more (provider_show_hide.cpp).
  bool ParentOpeningShowsPlainly(const TMessage& Message) const;

  // ---- window commands (provider_sys_command.cpp) and the end of the session
  // (provider_session_end.cpp)
  void SysCommand(TMessage& Message, bool (TsSkinProvider::*FrameFollowsElsewhere)(const TMessage&, HWND));
  void WaitForFades();

  // ---- state
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);  // false once destroyed
  TCustomForm* ownerForm_ = nullptr;
  bool passive_ = false;
  bool autoCreated_ = false;
  bool hooked_ = false;
  bool firstSetup_ = false;
  bool autoSetupPending_ = false;  // auto-created: set-up waits for the first non-client message
  bool systemMenuMade_ = false;    // the first skin set-up ran
  bool sysMenuStyleRemoved_ = false;
  HWND sysMenuStyleWnd_ = nullptr;  // the window whose style lost WS_SYSMENU
  bool iconMenuWaiting_ = false;   // an icon press waits to see whether a double click follows
  int32_t titleSkinIndex_ = -1;
  TWndMethod savedWndProc_;  // the form's procedure before the provider took it over
  // Stands in the form's procedure chain for this provider; outlives it when a procedure
  // was placed in front of it.
  TacWindowProcHookPtr procHook_;
  std::unique_ptr<TsCommonData> skinData_;
  std::unique_ptr<TacAddedTitle> addedTitle_;
  std::unique_ptr<TsTitleIcon> titleIcon_;
  std::unique_ptr<TsTitleButtons> titleButtons_;
  std::unique_ptr<IacCtrlAdapter> adapter_;
  IacScrollAdapter* scrollAdapter_ = nullptr;  // nil: none
  std::unique_ptr<IacMDISupport> mdiForm_;
  std::unique_ptr<TacBorderForm> borderForm_;
  std::unique_ptr<TBitmap> captionGlowActive_, captionGlowInactive_;  // glow masks of the caption
  // Lent to PaintGraphicControls for the form's labels; kept across paints (freed with the
  // skin and with the provider).
  TacPaintScratch graphicsScratch_;

  bool allowExtBorders_ = true;
  bool allowBlendOnMoving_ = true;
  TAlignment captionAlignment_ = taLeftJustify;
  bool drawNonClientArea_ = true;
  TsGripMode gripMode_ = gmNone;
  bool makeSkinMenu_ = false;
  std::string menuLineSkin_;
  TsResizeMode resizeMode_ = rmStandard;
  bool screenSnap_ = false;
  int snapBuffer_ = 10;
  bool showAppIcon_ = true;
  std::string titleSkin_;
  bool useGlobalColor_ = true;
  // The menu line's hand-over to the menu engine (provider_menu_line.cpp).
  bool menuLineRendering_ = false;      // PaintMenuLine runs
  bool menuLineSwitching_ = false;      // SwitchMenuLine runs
  bool menuLineSwitchPending_ = false;  // the message is posted and not answered yet
  bool menuLineSwitchGaveUp_ = false;   // a switch left the need; asked again after a menu change
};

// The message the form's provider posts to itself to hand its menu line to the menu engine
// (registered once per process; no parameters).
UINT MenuLineSwitchMessage();

}  // namespace qv::skin
