// The window adapter that replaces a window's standard scroll bars by skinned ones: it
// takes the bars' space out of the client area itself, paints both bars, the corner square
// and the size grip from the skin, and works the bars with the mouse (arrows with
// auto-repeat, page areas, thumb dragging, hot tracking), telling the window through the
// standard WM_HSCROLL / WM_VSCROLL messages. It is the base of the adapters of scrolling
// controls, dialogs, menus and scrolling forms.
#pragma once
#include <windows.h>

#include <cstdint>
#include <memory>

#include "windows/base/adapter_base.h"
#include "windows/scroll/scroll_bar.h"

namespace qv::skin {

// Window timers on the adapted window.
inline constexpr UINT_PTR kHoverTimerId = 0xFFF2;        // every 20 ms while hovering a bar
inline constexpr UINT_PTR kRepeatDelayTimerId = 0xFFFD;  // once after 300 ms: auto-repeat starts
inline constexpr UINT_PTR kRepeatTimerId = 0xFFFE;       // every 55 ms: auto-repeat
inline constexpr UINT kHoverInterval = 20, kRepeatDelay = 300, kRepeatInterval = 55;

// The one scroll operation of the process (the mouse has one capture at a time).
struct TacScrollOperation {
  HWND HotScrollWindow = nullptr;  // the window whose bars the mouse last entered or pressed
  HWND OperatedWnd = nullptr;      // the window of the running operation
  UINT ScrollMsg = 0;              // WM_HSCROLL or WM_VSCROLL of the operation
  int32_t OperatedBar = -1;        // 0 horizontal, 1 vertical
  int32_t DownPart = kPartNone;    // part pressed at button-down
  int32_t PressedPart = kPartNone; // part drawn pressed now
  int32_t HoverBar = -1, HotPart = kPartNone, PrevHotPart = kPartNone;
  RECT HoverRect{};
  UINT_PTR HoverTimer = 0, RepeatTimer = 0;
  RECT TrackRect{};
  int32_t ThumbStart = 0, ThumbLen = 0, GrabOffset = 0;
  int64_t LastTrackPos = -1;
};
TacScrollOperation& ScrollOperation();

class TacScrollWnd : public TacMainWnd, public IacScrollAdapter {
 public:
  TacScrollWnd(HWND Handle, TsCommonData* SkinData, TsSkinManager* SkinManager, const std::string& SkinSection,
               bool Repaint);
  ~TacScrollWnd() override;
  void BeforeDestruction() override;
  void WndProc(TMessage& Message) override;

  // IacScrollAdapter
  bool BarShown(int Kind) const override;
  int BarThickness(int Kind) const override;
  void GetHorzBarRect(RECT& R) override;
  void GetVertBarRect(RECT& R) override;
  void UpdateScrollInfo(bool Repaint) override;

  // Both bars and the corner square into the window DC (DC 0: the adapter takes one).
  void PaintBars(HDC DC = nullptr);
  // The corner square between the bars (screen); empty unless both are shown.
  RECT CornerRect();
  bool GripVisible();
  // Whether the bar can be worked (GetScrollBarInfo, else the style bit).
  bool ScrollBarEnabled(const TacScrollBar& Bar);
  TsSkinManager* Manager() const;
  // The bar of kind 0 / 1.
  TacScrollBar& Bar(int Kind) { return Kind == 0 ? *HorzBar : *VertBar; }
  RECT BarRect(int Kind);

  std::unique_ptr<TacScrollBar> HorzBar, VertBar;
  bool ThumbTracking = false;
  // PaintBars painted the bars into the window since the adapter last took a message: until
  // the next message nothing can have drawn over them.
  bool BarsPainted = false;
  bool LeftScrollBar = false;
  int32_t LeftEdge = 0, RightEdge = 0, TopEdge = 0, BottomEdge = 0;
  bool ChangingStyle = false;

 protected:
  void Attach(HWND Handle, bool Repaint) override;

 protected:
  // The handlers of the bars, for adapters that route some of these messages themselves.
  void NcCalcSize(TMessage& m);
  void NcHitTest(TMessage& m);
  void NcButtonDown(TMessage& m);
  void MouseMove(TMessage& m, POINT Screen);
  void ButtonUp(TMessage& m);
  void Timer(TMessage& m);
  void NcMouseMove(TMessage& m);
  // Ends the running operation of this window (button up, lost capture, cancelled mode).
  // Ends the scroll operation of this window; False when the window's handlers freed the
  // adapter meanwhile (nothing of it may be touched then).
  bool EndOperation(bool ReleaseMouse);
  // The process's scroll operation runs on this window.
  bool IsOperated() const;

 private:
  // The window procedure's tables and handlers; those answering bool took the message when
  // true.
  bool AnyStateMessage(TMessage& m);
  void SkinCommand(TMessage& m);
  bool WindowMessage(TMessage& m);
  void WindowGoes(TMessage& m);
  void WindowRecreated(TMessage& m);
  void StyleChanged(TMessage& m);
  void MouseTakenAway(TMessage& m);
  void NcPaintBars(TMessage& m);
  void PassOnAndShowBars(TMessage& m);
  // Narrows R (the window rectangle, screen) to Width at the side the vertical bar stands
  // on, inside the frame's edge there.
  void PlaceAtVertBarSide(RECT& R, int32_t Width) const;
  void DragThumb(POINT Screen);
  // With DragThumbPos the thumb is drawn there, pressed. ThumbMoved: only the thumb moved
  // since the bar was last painted (a step of the drag), so only the track between the
  // arrow buttons is composed and copied when the thumb lies inside it.
  void PaintBar(HDC DC, int Kind, int32_t Pressed, const int32_t* DragThumbPos = nullptr, bool ThumbMoved = false);
  void PaintCorner(HDC DC);
};

// Sets up a scroll adapter on its window (bars, property, subclassing, minimum thumb).
void InitScrollWnd(TacScrollWnd* Adapter, HWND Handle, bool Repaint);
// The horizontal (0) or vertical (1) bar of a window's scroll adapter; nil otherwise.
TacScrollBar* GetScrollBarObject(HWND Handle, int Kind);
// Which: 0 horizontal, 1 vertical, 3 both. False when the window has no scroll adapter.
bool SetMinThumbSize(HWND Handle, int Which, int32_t Size);
// One scroll notification to Handle (the owner may move the position itself).
void SendScrollMsg(HWND Handle, UINT ScrollMsg, int32_t Code, int64_t Pos);
// The same from Handle's own adapter (null: none), which is then not looked up by the
// window's property (a trip to the server under Wine, twice a step of a dragged thumb).
void SendScrollMsg(TacScrollWnd* Adapter, HWND Handle, UINT ScrollMsg, int32_t Code, int64_t Pos);

// Bound by name at start-up; nil where the system lacks them.
using GetScrollBarInfoFn = BOOL(WINAPI*)(HWND, LONG, PSCROLLBARINFO);
using FlatSBFn = BOOL(WINAPI*)(HWND);
GetScrollBarInfoFn& BoundGetScrollBarInfo();
FlatSBFn& BoundInitializeFlatSB();
FlatSBFn& BoundUninitializeFlatSB();
// Loads user32 and comctl32 (once) and binds the three functions from them.
void BindScrollBarFunctions();
// The functions unbound and both libraries freed (the adapters' shut-down).
void UnbindScrollBarFunctions();
// Whether the libraries are held now.
bool ScrollBarLibrariesHeld();
// The pictures the bars are composed in, kept from paint to paint, freed (the adapters'
// shut-down); whether any is kept now.
void FreeBarPictures();
bool BarPicturesKept();

}  // namespace qv::skin
