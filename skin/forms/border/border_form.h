// The layered window around a skinned form with the manager's extended borders: it shows
// the whole frame picture (wider border, taller title, soft shadow) with a hole over the
// form's client area, answers hit tests, sets the sizing cursors and forwards mouse input
// on the frame to the form.
//
// The window it serves (its owner) is reached through IacBorderOwner: a skinned form (its
// provider's adapter, forms/provider/border/provider_border_owner) or a skinned system
// dialog. What only a form adds (its hit-test event, the grip, the hide effect, screen
// snapping, the edge double-click stretch, the client hole as the form lays it out) are
// owner calls whose defaults are the dialog's.
#pragma once
#include <functional>
#include <windows.h>

#include <cstdint>
#include <memory>

#include "classes/object.h"
#include "core/picture.h"
#include "core/pixel_view.h"
#include "forms/frame/frame_geometry.h"
#include "forms/frame/frame_hit_test.h"
#include "forms/frame/work_area_placement.h"
#include "forms/frame/border_hit_test.h"
#include "gdi/common_data/common_data.h"
#include "gdi/messages/window_proc_hook.h"
#include "gui/forms/forms.h"

namespace qv::skin {

class TacBorderForm;

// Owner state flags the border window reads (the provider's StateFlags).
inline constexpr uint32_t kBorderFollowsSize = 0x1;
inline constexpr uint32_t kBlendOnMoving = 0x80;
inline constexpr uint32_t kMinimizing = 0x100;
inline constexpr uint32_t kHiddenByEffect = 0x200;
inline constexpr uint32_t kRestoring = 0x400;
inline constexpr uint32_t kSkinChanging = 0x1000;
inline constexpr uint32_t kStretchedVert = 0x2000;
inline constexpr uint32_t kStretchedHorz = 0x4000;
inline constexpr uint32_t kInNCActivate = 0x8000;

// What the border window needs of the window it serves.
class IacBorderOwner {
 public:
  virtual ~IacBorderOwner() = default;
  // The owner's window (0 while it has none).
  virtual HWND OwnerWindow() const = 0;
  virtual uint32_t OwnerStateFlags() const = 0;
  // Repaints the frame cache (the owner's skin data cache bitmap).
  virtual void PaintFrame() = 0;
  virtual void SetHotButton(int32_t Code, bool Repaint) = 0;
  virtual int32_t OwnerCaptionHeight(bool UseExtended) const = 0;
  virtual int32_t OwnerMenuHeight() const = 0;  // one menu row; 0 without menu line
  virtual int32_t OwnerMenuRows() const = 0;
  virtual void StopButtonAnimations() = 0;
  // The caption buttons and the title icon where the frame as it is now has them
  // (frame-cache coordinates), which of the buttons exist and work.
  virtual TacHitFrame CaptionButtons() const = 0;
  virtual TsCommonData* OwnerSkinData() const = 0;
  // The caption drag with fading; False when the owner has none.
  virtual bool StartBlendOnMoving() = 0;

  // ---- what a skinned form adds; a dialog keeps these defaults
  // The owner's own hit code at the screen point Screen (0: none).
  virtual int32_t OwnerHitTest(POINT Screen) { return 0; }
  // The size grip and the corner between the two scroll bars are hit on the border window.
  virtual bool OwnerHasGrip() const { return false; }
  // The owner is a modal form: the mouse on the shadow is not passed to the window below.
  virtual bool OwnerModal() const { return false; }
  // The hide effect may show the owner's picture in the border window.
  virtual bool HideInBorderWindow() const { return false; }
  virtual void AddOwnerStateFlags(uint32_t Flags) {}
  // The whole owner with its children into Bmp; False when the owner has no such picture.
  virtual bool PaintWholeOwner(TBitmap* Bmp) { return false; }
  // While dragged the owner snaps to the work area's edges within SnapBuffer pixels.
  virtual bool ScreenSnap() const { return false; }
  virtual int32_t SnapBuffer() const { return 0; }
  // A double click on the border window at the screen point Screen ends an outline drag.
  virtual void EndOutlineDrag(POINT Screen) {}
  // Then acts on the hit code Hit (maximise or restore on the caption, close on the icon,
  // the stretch to the work area's edges on a sizing edge).
  virtual void OwnerDoubleClick(TacBorderForm& Border, int32_t Hit, TMessage& Message) {}
  // The caption pressed on the border window: True when the drag with fading started.
  virtual bool CaptionPressed(TacBorderForm& Border) { return StartBlendOnMoving(); }
  // Before the border window is placed and painted for the owner window Owner: True when
  // it must not be now (the owner may free Border then).
  virtual bool HoldBorderUpdate(TacBorderForm& Border, HWND Owner) { return !IsWindowVisible(Owner); }
  // The owner is maximised with the skin's smaller caption.
  virtual bool ZoomedSkinCaption() const { return false; }
  // A maximised owner's border window leaves its bottom frame and shadow out.
  virtual bool TrimZoomedBottom() const { return false; }
  // The hole over the owner's client area (Client: its client size, NewWidth and NewHeight
  // as BuildRegion has them), in border-window coordinates; False: the dialog's rule.
  virtual bool ClientHole(uint32_t Flags, int32_t NewWidth, int32_t NewHeight, SIZE Client, RECT& Hole) {
    return false;
  }
};

class TacBorderForm : public TPersistent, public IacBorderWindow {
 public:
  // Owner: any object that implements IacBorderOwner, or (with OwnAdapter) the object the
  // adapter serves, which then belongs to the border window. The creator sets SkinData.
  explicit TacBorderForm(TObject* Owner, std::unique_ptr<IacBorderOwner> OwnAdapter = nullptr);
  ~TacBorderForm() override;

  // Places, repaints (with Repaint) and shows the border window at constant alpha Alpha.
  void UpdateBorderWindow(bool Repaint, uint8_t Alpha);
  // What lies at a screen point: the hit code and how a move there leaves the hovered
  // button; nothing is changed.
  TacHitResult HitAt(POINT Screen) const;
  // HitAt's code at the message's screen point.
  int32_t HitTest(const TMessage& Message) const;
  // True while the owner window handles a frame mouse message the border window sent on to
  // it (with the border window's hit code), not one of the system's.
  bool Forwarded(const TMessage& Message) const;
  // The border window's region (0: none); NewWidth/NewHeight give the owner's size while
  // it is being sized (0: the current size).
  HRGN BuildRegion(int32_t NewWidth, int32_t NewHeight);
  // The skin's extended-border shadow widths (left, top, right, bottom).
  RECT ShadowMargins() const;
  // Border-window coordinates of the owner window's top-left corner, its skin caption not
  // zoomed.
  int32_t OwnerLeft() const;
  int32_t OwnerTop() const;
  // Where the owner window lies in the border window's picture: OwnerLeft across; down,
  // OwnerTop, or under a zoomed skin caption the shadow and what the skin caption adds to
  // the owner's (the maximised window's frame lies off the screen).
  POINT OwnerPlace() const;
  // The hit-test inputs of the border window as it is now.
  TacBorderHitFrame HitFrame() const;
  // True when the message's point lies in the shadow zone; nothing is changed.
  bool InShadow(const TMessage& Message) const;
  // InShadow, and the hot button cleared then (a mouse message that the window lets through).
  bool OutsideFrame(const TMessage& Message);
  HWND Handle() const;

  // IacBorderWindow
  TsSkinManager* SkinManager() const override;
  HWND OwnerWnd() const override;
  int32_t OwnerCaptionHeight(bool UseExtended) const override;

  TObject* Owner = nullptr;
  TForm* BorderWnd = nullptr;
  // The border's procedure in front of BorderWnd's own (nil while there is no window).
  TacWindowProcHook* WindowHook() const { return wndHook_.get(); }
  HWND PrevParent = nullptr;
  TsCommonData* SkinData = nullptr;

  // Makes the layered window (a new one after the old was taken away by an animation).
  void CreateLayeredForm();
  // The window goes to the caller, the border's procedure out of it (an animation fades it
  // out on its own); the border has none until CreateLayeredForm. Nil without a window.
  TForm* TakeWindow();

  // Updates leave the window alone: it shows the form's picture on its own, held for a hide
  // effect or an animation (HoldShown) or while a dialog is dragged (HoldWhileDragged).
  bool HeldAsPicture() const { return heldForHide_ || heldWhileDragged_; }
  // A dialog dragged with the blend on moving: the window shows the whole dialog and moves in
  // its place until the drag ends (Hold false); its state flags do not let go of it.
  void HoldWhileDragged(bool Hold) { heldWhileDragged_ = Hold; }
  // The window shows the form's picture on its own (hide effect, blend on moving, minimise
  // and restore): updates leave it alone until ForgetShown, or until the owner's state
  // flags hold none of these any more.
  void HoldShown();
  bool Shown() const { return heldForHide_; }
  // The window no longer counts as showing the form's picture: the next update places and
  // shows it like any other.
  void ForgetShown();

 private:
  void BorderWndProc(TMessage& Message);
  bool SetBorderCursor(TMessage& Message);
  // The mouse moved over the frame at a screen point: the caption button there turns hot.
  void HoverAt(POINT Screen);
  // Sends a frame mouse message on to the owner window with the hit code Code (Forwarded
  // holds while the owner handles it).
  void ForwardToOwner(UINT Msg, int32_t Code, LPARAM Point);
  void MouseToWindowBelow(TMessage& Message);
  void NCDoubleClick(TMessage& Message);
  bool ShowForHide(TMessage& Message);
  bool ShadowSnap(TMessage& Message);
  void CallSaved(TMessage& Message);
  bool OwnerMaximized() const;
  bool OwnerIconic() const;

  bool heldForHide_ = false;  // held by HoldShown: let go by ForgetShown or the owner's state
  bool heldWhileDragged_ = false;  // held by HoldWhileDragged: let go by HoldWhileDragged(false)
  // A client mouse message on the shadow goes on to the window below (MouseToWindowBelow),
  // with the mouse's pixel cut out of the window's shape; UpdateBorderWindow, called by what
  // that window does meanwhile, then only moves the window: no new picture and region.
  bool inMouseMsg_ = false;
  TacWindowProcHookPtr wndHook_;  // BorderWndProc in front of BorderWnd's own
  bool placing_ = false;      // UpdateBorderWindow runs: a nested call returns at once
  bool parentClosing_ = false;  // inside the system's hide for the owner's minimise
  struct TForwarded {
    UINT Msg = 0;
    LPARAM Point = 0;
  };
  TForwarded forwarded_;  // the message ForwardToOwner is sending (Msg 0: none)
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);  // false once destroyed
  std::unique_ptr<IacBorderOwner> ownAdapter_;  // the provider's adapter
  IacBorderOwner* owner_ = nullptr;
};

// The border form's window: 0 without a border form or while it has no window.
inline HWND BorderWindowOf(const TacBorderForm* Border) { return Border ? Border->Handle() : nullptr; }
// The border form when its window exists, else nil.
inline TacBorderForm* BorderWithWindow(TacBorderForm* Border) { return BorderWindowOf(Border) ? Border : nullptr; }

}  // namespace qv::skin
