// Controls: TControl (windowless or windowed), TWinControl (owns a window), and the two
// painting bases TGraphicControl (paints through its parent) and TCustomControl.
//
// Every message a control receives passes through its WindowProc, a replaceable and
// comparable method pointer (by default the virtual WndProc). WndProc does the common
// mouse and focus work and calls Dispatch, where each class handles the messages it knows
// in a switch and passes the rest to its parent class's Dispatch; what nobody handles
// reaches DefaultHandler (for windows: the saved window procedure).
#pragma once
#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "classes/component.h"
#include "gui/input/drag_drop.h"
#include "gui/graphics/graphics.h"
#include "gui/input/keyboard.h"
#include "gui/messages/messages.h"

namespace qv {

class TWinControl;
class TPopupMenu;
class TBasicAction;
class TBasicActionLink;
class TSizeConstraints;

enum TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient, alCustom };
enum TAlignment { taLeftJustify, taRightJustify, taCenter };
// The stored names of TAlignment, in order.
const std::vector<std::string>& AlignmentNames();
// The DrawText flag of the alignment: DT_LEFT, DT_RIGHT or DT_CENTER.
inline UINT AlignmentTextFlag(TAlignment A) { return A == taRightJustify ? DT_RIGHT : A == taCenter ? DT_CENTER : DT_LEFT; }
// The alignment as a right-to-left control shows it: left and right change places.
inline TAlignment MirroredAlignment(TAlignment A) {
  return A == taLeftJustify ? taRightJustify : A == taRightJustify ? taLeftJustify : A;
}
enum TMouseButton { mbLeft, mbRight, mbMiddle };
enum TBiDiMode { bdLeftToRight, bdRightToLeft, bdRightToLeftNoAlign, bdRightToLeftReadingOnly };


using TMouseEvent = TEvent<void(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y)>;
using TMouseMoveEvent = TEvent<void(TObject* Sender, TShiftState Shift, int X, int Y)>;
using TKeyEvent = TEvent<void(TObject* Sender, WORD& Key, TShiftState Shift)>;
using TKeyPressEvent = TEvent<void(TObject* Sender, char& Key)>;

// ControlStyle
enum : uint32_t {
  csAcceptsControls = 1u << 0,
  csCaptureMouse = 1u << 1,
  csClickEvents = 1u << 3,
  csFramed = 1u << 4,
  csSetCaption = 1u << 5,
  csOpaque = 1u << 6,
  csDoubleClicks = 1u << 7,
  csFixedWidth = 1u << 8,
  csFixedHeight = 1u << 9,
  csNoDesignVisible = 1u << 10,
  csReplicatable = 1u << 11,
  csNoStdEvents = 1u << 12,
  csDisplayDragImage = 1u << 13,
  csReflector = 1u << 14,
  csActionClient = 1u << 15,
  csMenuEvents = 1u << 16,
  csNeedsBorderPaint = 1u << 17,
  csParentBackground = 1u << 18,
};
// ControlState
enum : uint32_t {
  csLButtonDown = 1u << 0,
  csClicked = 1u << 1,
  csPalette = 1u << 2,
  csReadingState = 1u << 3,
  csAlignmentNeeded = 1u << 4,
  csFocusing = 1u << 5,
  csCreating = 1u << 6,
  csPaintCopy = 1u << 7,
  csCustomPaint = 1u << 8,
  csDestroyingHandle = 1u << 9,
  csDocking = 1u << 10,
};

class TControl : public TComponent {
  QV_CLASS(TControl)
 public:
  explicit TControl(TComponent* AOwner);
  ~TControl() override;

  // Message handling.
  TWndMethod WindowProc;
  virtual void WndProc(TMessage& Message);
  virtual void Dispatch(TMessage& Message);
  virtual void DefaultHandler(TMessage& Message);
  LRESULT Perform(UINT Msg, WPARAM WParam = 0, LPARAM LParam = 0);

  // Position and size (parent's client coordinates; screen coordinates for forms).
  TWinControl* Parent() const { return parent_; }
  virtual void SetParent(TWinControl* AParent);
  int Left() const { return left_; }
  int Top() const { return top_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  void SetLeft(int v) { SetBounds(v, top_, width_, height_); }
  void SetTop(int v) { SetBounds(left_, v, width_, height_); }
  void SetWidth(int v) { SetBounds(left_, top_, v, height_); }
  void SetHeight(int v) { SetBounds(left_, top_, width_, v); }
  virtual void SetBounds(int ALeft, int ATop, int AWidth, int AHeight);
  RECT BoundsRect() const { return RECT{left_, top_, left_ + width_, top_ + height_}; }
  virtual RECT ClientRect();
  int ClientWidth() { return ClientRect().right; }
  int ClientHeight() { return ClientRect().bottom; }
  virtual void SetClientWidth(int v);
  virtual void SetClientHeight(int v);
  POINT ClientOrigin();
  POINT ClientToScreen(POINT p);
  POINT ScreenToClient(POINT p);

  bool Visible() const { return visible_; }
  void SetVisible(bool v);
  void Show();
  void Hide();
  bool Enabled() const { return enabled_; }
  virtual void SetEnabled(bool v);
  virtual bool Showing() const;  // visible and every parent showing

  TColor Color() const { return color_; }
  void SetColor(TColor v);
  bool ParentColor() const { return parentColor_; }
  void SetParentColor(bool v);
  TFont* Font() const { return font_.get(); }
  bool ParentFont() const { return parentFont_; }
  void SetParentFont(bool v);

  std::string Caption() const { return GetText(); }
  void SetCaption(const std::string& v) { SetText(v); }
  std::string Text() const { return GetText(); }
  void SetTextProp(const std::string& v) { SetText(v); }
  virtual std::string GetText() const;
  virtual void SetText(const std::string& v);

  std::string Hint() const { return hint_; }
  void SetHint(const std::string& v) { hint_ = v; }
  // With ParentShowHint the parent's ShowHint counts; setting ShowHint ends that.
  bool ShowHint() const;
  void SetShowHint(bool v);
  bool ParentShowHint() const { return parentShowHint_; }
  void SetParentShowHint(bool v);
  TAlign Align() const { return align_; }
  void SetAlign(TAlign v);
  uint32_t Anchors() const { return anchors_; }
  void SetAnchors(uint32_t v) { anchors_ = v; }
  bool AutoSize() const { return autoSize_; }
  virtual void SetAutoSize(bool v);
  int Cursor() const { return cursor_; }
  void SetCursor(int v) { cursor_ = v; }
  // Right-to-left: a changed mode sends CM_BIDIMODECHANGED to the control and
  // CM_PARENTBIDIMODECHANGED to its children (which follow it with ParentBiDiMode).
  TBiDiMode BiDiMode() const { return bidiMode_; }
  void SetBiDiMode(TBiDiMode v);
  bool ParentBiDiMode() const { return parentBiDiMode_; }
  void SetParentBiDiMode(bool v);
  bool UseRightToLeftAlignment() const { return bidiMode_ == bdRightToLeft; }
  bool UseRightToLeftReading() const { return bidiMode_ != bdLeftToRight; }
  // DrawText flags for this control's mode: right alignment swapped with left under
  // right-to-left alignment, DT_RTLREADING under right-to-left reading.
  UINT DrawTextBiDiModeFlags(UINT flags) const;
  UINT DrawTextBiDiModeFlagsReadingOnly() const { return UseRightToLeftReading() ? DT_RTLREADING : 0; }
  // The action linked to this control (nil: none); see gui/forms/actions.h.
  TBasicAction* Action() const;
  void SetAction(TBasicAction* v);
  TBasicActionLink* ActionLink() const { return actionLink_.get(); }
  // Idle-time update of the linked action: its OnUpdate, then CM_ACTIONUPDATE here.
  virtual void InitiateAction();
  TPopupMenu* PopupMenu() const { return popupMenu_; }
  void SetPopupMenu(TPopupMenu* v);
  virtual TPopupMenu* GetPopupMenu() const { return popupMenu_; }
  int TabOrder() const;
  void SetTabOrder(int v);

  uint32_t ControlStyle() const { return controlStyle_; }
  void SetControlStyle(uint32_t v) { controlStyle_ = v; }
  uint32_t ControlState() const { return controlState_; }
  void SetControlState(uint32_t v) { controlState_ = v; }

  virtual void Invalidate();
  void Repaint();
  virtual void Update();
  void Refresh() { Repaint(); }
  void BringToFront();
  void SendToBack();

  // Streaming parent.
  void SetParentComponent(TComponent* Value) override;
  TComponent* GetParentComponent() const override;
  bool HasParent() const override { return true; }
  void Loaded() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;

  TNotifyEvent OnClick;
  TNotifyEvent OnDblClick;
  TMouseEvent OnMouseDown;
  TMouseEvent OnMouseUp;
  TMouseMoveEvent OnMouseMove;
  TNotifyEvent OnResize;

  // Size limits (made on first use), kept by SetBounds.
  TSizeConstraints* Constraints() const;
  void SetConstraints(TSizeConstraints* Value);

  // Dragging and docking (gui/input/drag_drop.h).
  TDragMode DragMode() const { return dragMode_; }
  void SetDragMode(TDragMode Value) { dragMode_ = Value; }
  int DragCursor() const { return dragCursor_; }
  void SetDragCursor(int Value) { dragCursor_ = Value; }
  TDragKind DragKind() const { return dragKind_; }
  void SetDragKind(TDragKind Value) { dragKind_ = Value; }
  // Starts dragging this control: at once with Immediate, else once the mouse has moved
  // Threshold pixels (-1: 5) from where it is now. Nothing while another drag runs.
  void BeginDrag(bool Immediate, int Threshold = -1);
  // Ends this control's drag: dropped on the target under the mouse when Drop and the
  // target accepts, cancelled otherwise.
  void EndDrag(bool Drop);
  bool Dragging() const;
  // Source dropped on this control at X, Y (client coordinates): OnDragDrop.
  virtual void DragDrop(TObject* Source, int X, int Y);

  TDragOverEvent OnDragOver;
  TDragDropEvent OnDragDrop;
  TEndDragEvent OnEndDrag;
  TStartDragEvent OnStartDrag;
  TEndDragEvent OnEndDock;
  TStartDockEvent OnStartDock;
  // A right click or the context key, before the popup menu; Handled keeps the menu away.
  // MousePos is in client coordinates, (-1, -1) from the keyboard.
  TContextPopupEvent OnContextPopup;

 protected:
  // Whether Source may be dropped here (Accept starts true when OnDragOver is set, and the
  // handler decides; without one the drop is refused).
  virtual void DragOver(TObject* Source, int X, int Y, TDragState State, bool& Accept);
  virtual void DoStartDrag(TDragObject*& DragObject) { OnStartDrag(this, DragObject); }
  virtual void DoEndDrag(TObject* Target, int X, int Y) { OnEndDrag(this, Target, X, Y); }
  virtual void DoStartDock(TDragDockObject*& DragObject) { OnStartDock(this, DragObject); }
  virtual void DoEndDock(TObject* Target, int X, int Y) { OnEndDock(this, Target, X, Y); }
  virtual void DoContextPopup(POINT MousePos, bool& Handled) { OnContextPopup(this, MousePos, Handled); }
  // Fits a new width and height into Constraints.
  void ConstrainSize(int& Width, int& Height) const;
  // Narrows a window's tracking sizes (WM_GETMINMAXINFO) to Constraints.
  void ConstrainTrackSize(MINMAXINFO& Info) const;

  virtual void Click();
  virtual void DblClick();
  virtual void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y);
  virtual void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y);
  virtual void MouseMove(TShiftState Shift, int X, int Y);
  virtual void Resize();
  virtual void AdjustSize();
  virtual bool CanAutoSize(int& NewWidth, int& NewHeight) { return false; }
  virtual void FontChanged();
  virtual void ColorChanged() {}
  // Tells the control and its handlers that its value changed (CM_CHANGED, LParam = this).
  void Changed();
  // Before a press: the active control of every form above this one ends its modes
  // (closes a dropped-down list and the like) with CM_CANCELMODE, LParam = Sender.
  void SendCancelMode(TControl* Sender);
  // The linked action changed (CheckDefaults: only where the control still has its
  // defaults, as when the action is first linked while loading).
  virtual void ActionChange(TObject* Sender, bool CheckDefaults);
  void InvalidateControl(bool IsVisible, bool IsOpaque);
  // Updates the stored bounds without moving anything (a window reported its new place).
  void UpdateBoundsRect(const RECT& r);

  int left_ = 0, top_ = 0, width_ = 0, height_ = 0;
  std::string text_;

 private:
  void DoMouseDown(TMessage& m, TMouseButton button, TShiftState shift);
  void DoMouseUp(TMessage& m, TMouseButton button);
  void FontOnChange(TObject* Sender);
  void DoActionChange(TObject* Sender);
  void ConstraintsChanged(TObject* Sender);
  void DragMessage(TMessage& m);  // CM_DRAG (gui/input/drag_drop.cpp)

  TWinControl* parent_ = nullptr;
  bool visible_ = true;
  bool enabled_ = true;
  TColor color_ = clWindow;
  bool parentColor_ = false;
  std::unique_ptr<TFont> font_;
  bool parentFont_ = true;
  std::string hint_;
  bool showHint_ = false;
  bool parentShowHint_ = true;
  TAlign align_ = alNone;
  uint32_t anchors_ = 3;  // akLeft, akTop
  bool autoSize_ = false;
  int cursor_ = 0;
  TBiDiMode bidiMode_ = bdLeftToRight;
  bool parentBiDiMode_ = true;
  std::unique_ptr<TBasicActionLink> actionLink_;
  TPopupMenu* popupMenu_ = nullptr;
  uint32_t controlStyle_ = csCaptureMouse | csClickEvents | csSetCaption | csDoubleClicks;
  uint32_t controlState_ = 0;
  mutable std::unique_ptr<TSizeConstraints> constraints_;
  TDragMode dragMode_ = dmManual;
  int dragCursor_ = crDrag;
  TDragKind dragKind_ = dkDrag;
  friend class TWinControl;
  friend class TDragOperation;
};

// Parameters of a window about to be created.
struct TCreateParams {
  std::string Caption;
  DWORD Style = 0;
  DWORD ExStyle = 0;
  int X = 0, Y = 0, Width = 0, Height = 0;
  HWND WndParent = nullptr;
  void* Param = nullptr;
  WNDCLASSA WindowClass{};
  std::string WinClassName;
};

class TWinControl : public TControl {
  QV_CLASS(TWinControl)
 public:
  explicit TWinControl(TComponent* AOwner);
  ~TWinControl() override;

  HWND Handle();
  bool HandleAllocated() const { return handle_ != nullptr; }
  // The control's window when it has one, null otherwise (and for a null control); never
  // creates the window.
  static HWND HandleIfAllocated(const TWinControl* Control) { return Control ? Control->handle_ : nullptr; }
  void HandleNeeded();
  void RecreateWnd();
  HWND ParentWindow() const { return parentWindow_; }
  void SetParentWindow(HWND v) { parentWindow_ = v; }

  int ControlCount() const { return static_cast<int>(controls_.size()); }
  TControl* Controls(int i) const { return controls_.at(static_cast<size_t>(i)); }
  void InsertControl(TControl* AControl);
  void RemoveControl(TControl* AControl);
  void Broadcast(TMessage& Message);
  bool ContainsControl(TControl* Control) const;
  TControl* ControlAtPos(POINT p, bool AllowDisabled);
  // The windowless control that holds this window's mouse capture, or null.
  TControl* MouseCaptureControl() const { return captureControl_; }

  virtual bool CanFocus();
  virtual void SetFocus();
  bool Focused();
  bool TabStop() const { return tabStop_; }
  void SetTabStop(bool v);
  // Children in tab order.
  std::vector<TWinControl*> TabList() const;
  bool DoubleBuffered() const { return doubleBuffered_; }
  void SetDoubleBuffered(bool v) { doubleBuffered_ = v; }
  TBrush* Brush() const { return brush_.get(); }
  void PaintTo(HDC DC, int X, int Y);

  void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;
  RECT ClientRect() override;
  bool Showing() const override { return showing_; }
  std::string GetText() const override;
  void SetText(const std::string& v) override;
  void Invalidate() override;
  void Update() override;
  void SetEnabled(bool v) override;

  void Dispatch(TMessage& Message) override;
  void DefaultHandler(TMessage& Message) override;

  // A dock site takes controls dragged with DragKind dkDock (gui/input/drag_drop.h).
  bool DockSite() const { return dockSite_; }
  void SetDockSite(bool Value) { dockSite_ = Value; }
  // Source dropped on this dock site at X, Y: Source's control becomes a child here, placed
  // so that the point where it was grabbed lies at X, Y; then OnDockDrop.
  virtual void DockDrop(TDragDockObject* Source, int X, int Y);
  TDockOverEvent OnDockOver;
  TDockDropEvent OnDockDrop;

  TNotifyEvent OnEnter;
  TNotifyEvent OnExit;
  TKeyEvent OnKeyDown;
  TKeyEvent OnKeyUp;
  TKeyPressEvent OnKeyPress;

  // The control that owns a window made by this class library, or null.
  static TWinControl* FindControl(HWND Handle);

 protected:
  virtual void CreateParams(TCreateParams& Params);
  // Makes this control's window class a copy of a system class (BUTTON, EDIT, ...) whose
  // window procedure becomes the default handler.
  void CreateSubClass(TCreateParams& Params, const char* ControlClassName);
  virtual void CreateWnd();
  virtual void CreateWindowHandle(const TCreateParams& Params);
  virtual void DestroyWnd();
  virtual void DestroyHandle();
  virtual void CreateHandle();
  virtual void PaintWindow(HDC DC);
  void PaintHandler(TMessage& Message);
  void PaintControls(HDC DC, TControl* First);
  virtual void UpdateShowing();
  virtual void KeyDown(WORD& Key, TShiftState Shift);
  virtual void KeyUp(WORD& Key, TShiftState Shift);
  virtual void KeyPress(char& Key);
  virtual void DoEnter();
  virtual void DoExit();
  // Sends a component message to every control of this one (and on down through theirs).
  void NotifyControls(TMessage& Message);
  // The rebuild behind RecreateWnd (the answer to CM_RECREATEWND).
  virtual void DoRecreateWnd();
  // Called once a new window exists, before it is shown: send stored state (text, font).
  virtual void InitializeWindow() {}
  // A child moved or changed its size.
  virtual void ChildBoundsChanged(TControl* Child) {}
  // Whether a docking Source may be dropped here (Accept starts true; OnDockOver decides).
  virtual void DockOver(TDragDockObject* Source, int X, int Y, TDragState State, bool& Accept);

  // Tab, Enter, Escape and the arrow keys that the control does not want itself go to the
  // form as CM_DIALOGKEY; True when the form used the key.
  bool IsDialogKey(WORD Key, LPARAM KeyData);

  WNDPROC DefWndProc = nullptr;
  HWND handle_ = nullptr;
  DWORD wndStyleExtra_ = 0;

 private:
  friend LRESULT CALLBACK StdWndProc(HWND, UINT, WPARAM, LPARAM);
  friend class TControl;
  friend class TDragOperation;
  bool IsControlMouseMsg(TMessage& m);
  bool IsDialogChar(WPARAM CharCode, LPARAM KeyData);
  void ReflectNotification(TMessage& m, HWND child);
  void UpdateBounds();
  void SetZOrderFromList();

  HWND parentWindow_ = nullptr;
  std::vector<TControl*> controls_;
  std::unique_ptr<TBrush> brush_;
  bool tabStop_ = false;
  bool showing_ = false;
  bool doubleBuffered_ = false;
  bool dockSite_ = false;
  TControl* mouseControl_ = nullptr;
  TControl* captureControl_ = nullptr;
  std::vector<TWinControl*> tabList_;
  friend class TCustomForm;
};

// A canvas for windowless controls: a DC of the parent window, clipped to the control.
class TControlCanvas : public TCanvas {
 public:
  explicit TControlCanvas(TControl* c) : control_(c) {}
  ~TControlCanvas() override { FreeHandle(); }
  void FreeHandle();

 protected:
  void CreateHandle() override;

 private:
  TControl* control_;
  HDC dc_ = nullptr;
  HWND window_ = nullptr;
};

class TGraphicControl : public TControl {
  QV_CLASS(TGraphicControl)
 public:
  explicit TGraphicControl(TComponent* AOwner);
  ~TGraphicControl() override;
  TCanvas* Canvas() const { return canvas_.get(); }
  void Dispatch(TMessage& Message) override;

 protected:
  virtual void Paint() {}

 private:
  std::unique_ptr<TControlCanvas> canvas_;
};

class TCustomControl : public TWinControl {
  QV_CLASS(TCustomControl)
 public:
  explicit TCustomControl(TComponent* AOwner);
  ~TCustomControl() override;
  TCanvas* Canvas() const { return canvas_.get(); }

 protected:
  void PaintWindow(HDC DC) override;
  virtual void Paint() {}

 private:
  std::unique_ptr<TCanvas> canvas_;
};

// Registers the classes of this unit for stored layouts.
void RegisterControlClasses();

}  // namespace qv
