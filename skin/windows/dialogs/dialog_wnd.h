// The frame of an adopted system dialog: border, title bar with the dialog's small icon,
// caption text and caption buttons from the skin, the skin's region, hot and pressed
// buttons with their fades, a skinned system menu, an optional extended border window
// around the dialog and the fade while it is dragged. The dialog's own scroll bars are
// skinned as well (the adapter is a scroll adapter).
//
// The adapter's parts, one file each: dialog_wnd.cpp its life, dialog_frame_geometry.cpp
// the frame's measures, dialog_region.cpp the window region, dialog_frame_paint.cpp the
// frame's painting, dialog_title_buttons.cpp the caption buttons, dialog_frame_mouse.cpp
// the hit test and the mouse on the frame, dialog_background.cpp the client background,
// dialog_messages.cpp the window procedure, dialog_system_menu.cpp the system menu, and
// dialog_wnd_effects.cpp the border window, blend on moving and what the dialog
// animations need of the adapter.
#pragma once
#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>

#include "forms/animations/anim_frames.h"
#include "forms/frame/caption_button_place.h"
#include "forms/frame/frame_geometry.h"
#include "forms/frame/frame_hit_test.h"
#include "forms/frame/title_button_images.h"
#include "gui/graphics/graphics.h"
#include "windows/scroll/scroll_wnd.h"
#include "forms/frame/window_region.h"
#include "windows/dialogs/dialog_system_menu.h"

namespace qv::skin {

class TacBorderForm;
class TacMoveTimer;
class TacSystemMenu;
class IacBorderOwner;

// The child windows of an adopted dialog as its frame adapter reaches them: the adoption
// that skinned the dialog gives new child windows their adapters and renders them.
class IacDialogChildren {
 public:
  virtual ~IacDialogChildren() = default;
  // Every child window below Wnd gets the adapter of its class and style, depth first;
  // False at the first failure.
  virtual bool AdaptChildren(HWND Wnd) = 0;
  // Renders all visible child windows of Wnd into DC.
  virtual void PrintChildren(HWND Wnd, HDC DC) = 0;
};

// Border kinds; the tool-window kinds (a fixed and a sizable one) are never read from a
// dialog's style, but the system menu and the maximise rule know them.
inline constexpr uint8_t kDialogModalFrame = 0, kDialogInitial = 1, kDialogPopup = 2, kDialogSizable = 3,
                         kDialogToolWindow = 4, kDialogSizableToolWindow = 5;

class TacDialogWnd : public TacScrollWnd {
 public:
  TacDialogWnd(HWND Handle, TsCommonData* SkinData, TsSkinManager* SkinManager, const std::string& SkinSection,
               bool Repaint);
  ~TacDialogWnd() override;
  void AfterConstruction() override;
  void WndProc(TMessage& Message) override;
  // The dialog given back: the system menu style and the window's own shape return.
  void RestoreStdParams() override;

  // ---- life (dialog_wnd.cpp)
  void Init();
  bool HasSysMenu() const { return (Style & WS_SYSMENU) != 0; }
  bool HasHelpButton() const { return (ExStyle & WS_EX_CONTEXTHELP) != 0; }
  bool HasMaxButton() const { return (Style & WS_MAXIMIZEBOX) != 0; }
  bool HasMinButton() const { return (Style & WS_MINIMIZEBOX) != 0; }
  bool CanMaximize() const;
  bool CanMinimize() const;
  bool CanRestore() const;

  // ---- geometry (dialog_frame_geometry.cpp)
  int32_t CaptionHeight(bool UseExtended) const;
  int32_t ClientOffsetX() const;
  int32_t ClientOffsetY() const;
  void GetIconRect(RECT& R) const;
  void ExtBorderOffsets(RECT& R) const;
  // The frame's inputs as the form code measures them (shadow, frame widths, caption).
  TacFrameLayout FrameLayout() const;
  // The button row's top and height in window coordinates (frame cache without shadow).
  int32_t ButtonRowTop() const;

  // ---- region (dialog_region.cpp)
  void SetRegion(bool Redraw);

  // ---- painting (dialog_frame_paint.cpp)
  void PaintAll();
  void PaintFrame();

  // ---- caption buttons (dialog_title_buttons.cpp)
  void LoadButtonImages();
  // The buttons' rectangles on the frame of the layout snapshot L, kept nowhere (the hit test
  // asks them of the frame as it is now); all empty without a system menu ...
  TacCaptionButtonRects ButtonRects(const TacFrameLayout& L) const;
  // ... and kept in the buttons' states: a size, skin or style change, a press and the paint
  // lay them out.
  void LayoutButtons(const TacFrameLayout& L);
  void PaintButtons();
  void RepaintButton(int32_t HitCode);
  // Whether the button with HitCode works now (the maximise button of a minimised dialog, and
  // of a maximised one, restores it).
  bool ButtonEnabled(int32_t HitCode) const;
  // What the button shows in State (title_button_images.h).
  TacCaptionButtonLook ButtonLook(const TacCaptionButtonState& Button, int32_t State) const;
  void SetHotButton(int32_t HitCode, bool Repaint);
  void FreeButtonAnimations();
  TacCaptionButtonState* ButtonByCode(int32_t HitCode);

  // ---- mouse on the frame (dialog_frame_mouse.cpp)
  // What lies at the screen point of a mouse message's LParam on the frame as it is now: the
  // hit code and how a move there leaves the hovered button (the forms' rule,
  // HoverAfterMove). Nothing is changed.
  TacHitResult HitAt(LPARAM Point);
  int32_t HitTest(const TMessage& Message);  // HitAt's code

  // ---- system menu (dialog_system_menu.cpp)
  void ShowSystemMenu(int32_t X, int32_t Y);

  // ---- client background (dialog_background.cpp)
  // The brush WM_CTLCOLORDLG answers with: one per adapter, made again when the skin's
  // colour changes.
  HBRUSH DialogBrush();

  // ---- border window, blend on moving, animations (dialog_wnd_effects.cpp)
  // Makes or frees the border window as the manager's ExtendedBorders asks.
  void SyncBorderForm();
  // Places and (with Repaint) repaints the border window when there is one.
  void UpdateBorderForm(bool Repaint);
  void FreeBorderForm();
  // The owner the border window talks to (made on first use, owned by the adapter).
  IacBorderOwner* BorderOwner();
  void StartBlendOnMoving();
  void StopBlendOnMoving();
  // WM_SHOWWINDOW shown with the dialog show effect: the show animation.
  void RunShowAnimation();
  // WM_WINDOWPOSCHANGED hiding with the dialog hide effect: the hide animation.
  void RunHideAnimation();
  // IDCANCEL / IDNO with the dialog hide effect: the dialog's look captured beforehand.
  void CaptureBeforeHide();
  // The snapshot form made for the hide effect; the caller takes it over.
  TForm* TakeSnapshotForm();
  // Ends a running blend and frees the border window and the snapshot form (the
  // destructor's part for these).
  void FreeEffects();

  uint32_t Reserved0 = 0;
  TAOR CutRects;
  int32_t HotButton = 0;
  // The caption button (or added title button) pressed with the mouse, by its hit code; 0:
  // none. Released over that same button it acts.
  int32_t PressedButton = 0;
  bool Active = true;
  bool ValidateOnlyPaint = false;
  int32_t CaptionIndex = -1;
  TacMoveTimer* MoveTimer = nullptr;
  bool ChildrenAdapted = false;
  TForm* SnapshotForm = nullptr;
  TacBorderForm* BorderForm = nullptr;
  TacCaptionButtonState ButtonMin, ButtonMax, ButtonClose, ButtonHelp;
  bool BigButtonImages = true;
  TBitmap* IconBmp = nullptr;
  HICON IconHandle = nullptr;
  TFont* CaptionFont = nullptr;
  uint32_t StateFlags = 0;  // the border window's owner flags (kBlendOnMoving, ...), border_form.h
  uint32_t Style = 0, ExStyle = 0;
  bool RegionDirty = true;
  SIZE FrameSize{};
  uint8_t BorderKind = kDialogInitial;
  TBitmap* TitleBmp = nullptr;
  TBitmap* ButtonBmp = nullptr;
  TObject* ReservedObject = nullptr;
  TacSystemMenu* SystemMenu = nullptr;
  IacDialogChildren* Provider = nullptr;  // the adopted dialog's entry

 private:
  void ReadIcon();
  // The mouse on the frame, one handler per message (dialog_frame_mouse.cpp); ButtonUp takes
  // WM_NCLBUTTONUP and WM_LBUTTONUP.
  void NcLButtonDown(TMessage& Message);
  void ButtonUp(TMessage& Message);
  void NcLButtonDblClk(TMessage& Message);
  void NcRButtonDown(TMessage& Message);
  void NcRButtonUp(TMessage& Message);
  // The mouse moved over the frame, or over the client without the capture: the hovered
  // button follows it.
  void FrameMouseMove(const TMessage& Message);
  void ClientMouseMove();
  // The hovered button where the mouse went, by the forms' rule (HoverAfterMove).
  void HoverFollows(const TacHitResult& Hit);
  // The window procedure's tables and handlers (dialog_messages.cpp); WindowMessage answers
  // whether a handler took the message.
  void SkinCommand(TMessage& Message);
  bool WindowMessage(TMessage& Message);
  void ReadSkinIndexes();
  void NewSkin(const TMessage& Message);
  void RefreshSkin(const TMessage& Message);
  void Destroyed(TMessage& Message);
  void Sized(TMessage& Message);
  void TitleChanged(TMessage& Message);
  void ShowChanged(TMessage& Message);
  void PosChanged(TMessage& Message);
  bool HideAnimates() const;
  void AdaptNewChildren();
  void SysCommandDone(const TMessage& Message);
  void NcPaint(TMessage& Message);
  void NcActivate(TMessage& Message);
  void DrawMenuItem(TMessage& Message);
  bool MeasureMenuItem(TMessage& Message);
  void EraseBackground(TMessage& Message);
  void AnswerBgInfo(TMessage& Message);
  void SysCommand(WPARAM Command);
  IacBorderWindow* Border() const;

  // What the adapter took from the window and gives back: the system menu style (removed by
  // Init) and the window region (set by SetRegion).
  bool sysMenuTaken_ = false;
  bool regionSet_ = false;
  std::unique_ptr<IacBorderOwner> borderOwner_;
  HBRUSH dialogBrush_ = nullptr;
  COLORREF dialogBrushColor_ = 0;
  std::unique_ptr<TBitmap> captionGlow_;
};

// A dialog adapter is setting its window region.
extern bool DialogRegionUpdating;

}  // namespace qv::skin
