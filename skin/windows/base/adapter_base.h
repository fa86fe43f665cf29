// The base of every window adapter: an object that takes over the window procedure of one
// window the program does not draw itself and paints it from the skin. It answers the
// command message for the window, keeps a snapshot of the window's text and geometry, and
// gives the window procedure back when it is released or freed.
//
// Subclassing is safe with other parties on the same window, in any order. A window that
// belongs to no control of the class library is subclassed through GWL_WNDPROC with a
// procedure of its own (one of a fixed pool, so every adapter has a distinct address that
// others can chain to). When the adapter lets go while someone else has subclassed over it,
// that procedure stays in place and forwards to the procedure saved before the adapter;
// it takes itself out as soon as it is current again, and never outlives the window. A
// control of the class library is hooked through its WindowProc in the same manner.
#pragma once
#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>

#include "classes/object.h"
#include "gdi/common_data/common_data.h"
#include "gdi/messages/adapter_seams.h"
#include "gui/messages/messages.h"
#include "windows/base/adapted_window.h"
#include "windows/base/adapter_cache.h"
#include "windows/base/adapter_messages.h"

namespace qv::skin {

class TsSkinManager;
class TsSkinProvider;
class TacWndHook;

// The window property on every adapted window; it holds the adapter.
inline constexpr const char* kAdapterProp = "ACSBSC";
// Adapters of a dialog's child windows are made while this is set.
extern bool AdaptingDialog;
// A skinned form's control adapter is freeing all its items (windows are left alone unless
// the manager is removing its skin).
extern bool FreeingAdapterItems;

class TacMainWnd : public TObject, public virtual IacWindowAdapter {
 public:
  // The adapter is set up by AfterConstruction (use qv::Create): the window is subclassed
  // at once.
  TacMainWnd(HWND Handle, TsCommonData* SkinData, TsSkinManager* SkinManager, const std::string& SkinSection,
             bool Repaint);
  ~TacMainWnd() override;
  // An adapter freed by a handler that its own window procedure called (the window's, the
  // control's, an event's) keeps its memory until that procedure has returned: the code
  // between the call and the return finds it Released instead of in freed memory.
  static void operator delete(void* Ptr);
  void AfterConstruction() override;
  void BeforeDestruction() override;

  virtual void SaveStdParams() {}
  virtual void RestoreStdParams() {}
  virtual void SetSkinParams() { SkinParamsSet = true; }
  // The replacement window procedure; descendants call it for what they do not handle.
  void WndProc(TMessage& Message) override;

  // What differs between the ways an adapter lets go of its window.
  struct TGiveBack {
    // The window is being destroyed: it never calls the adapter's procedure again, so the
    // procedure's place in the pool is free at once and the window is left as it is.
    bool WindowGone = false;
    // The window gets its visual style back.
    bool ResetTheme = false;
    // The window gets its own colours and font back (RestoreStdParams).
    bool RestoreParams = false;
    // The window the adapter's property is taken off (while it still holds this adapter)
    // and whose frame is repainted; nil for neither.
    HWND Wnd = nullptr;
    // How Wnd's frame is repainted when it is visible.
    enum class TRepaint : uint8_t { None, NonClient, Frame };
    TRepaint Repaint = TRepaint::None;
  };
  // Every way of letting go of the window ends here. The adapter's procedure (or its
  // WindowProc hook) is taken out, or left forwarding when someone else has subclassed over
  // it; then comes what How asks. Afterwards the adapter is Released and never touches the
  // window again. A released adapter has nothing left to give back.
  void GiveBackWindow(const TGiveBack& How);

  // Passes a message on to the procedure the adapter replaced (PrevProc), for its window;
  // 0 when there is none.
  LRESULT CallPrevWndProc(UINT Msg, WPARAM WParam, LPARAM& LParam);
  LRESULT CallPrev(TMessage& Message) {
    Message.Result = CallPrevWndProc(Message.Msg, Message.WParam, Message.LParam);
    return Message.Result;
  }
  // What CallPrev passes a message on to, taken apart from the adapter: a routine whose
  // handlers may free the adapter takes it first and can still pass the message on. While
  // the adapter is attached, that is what its WindowProc hook or its pool place saved; once
  // it has let go, what it kept of it (OldWindowProc, else SavedWndProc).
  struct TPrevProc {
    TWndMethod Method;
    WNDPROC Proc = nullptr;
    HWND Wnd = nullptr;
    void Call(TMessage& Message) const;
  };
  TPrevProc PrevProc() const;
  // Passes the message on to the base procedure with the window's own drawing held off
  // (WM_SETREDRAW 0, then 1): the window draws itself on such a message, and only the
  // skinned picture may reach the screen. Drawing turned back on shows a hidden window, so
  // this is for visible windows only. False when the adapter was released meanwhile (its
  // window went): the drawing stays off and nothing of the window may be touched.
  bool PassOnUndrawn(TMessage& Message);
  // The adapter skins its window now: it is not released and its data is skinned (by a
  // manager whose skin has the data's section), whether or not that skin is ready.
  bool SkinsWindow() const { return !Released && SkinData && SkinData->Skinned(false); }
  // The command message comes from the manager the adapter's data uses.
  bool OwnCommand(const TMessage& Message) const {
    return SkinData && Message.LParam == reinterpret_cast<LPARAM>(SkinData->GetSkinManager());
  }
  // A new skin or the skin's removal (Message is the command; Own: it comes from the
  // adapter's manager): with a new skin of its own the adapter reads the section's indexes
  // again (and marks its background dirty with MarkBgDirty) and the command goes on to the
  // children; with its skin removed the window gets its own colours and font back. Either
  // then goes on to the window. False, and nothing done, for any other command.
  bool TakeSkinChange(TMessage& Message, bool Own, bool MarkBgDirty);
  // WM_DESTROY or WM_NCDESTROY (whichever comes first gives the window back): a glow shown
  // around the window goes, the message goes on to the window, and then the adapter lets go
  // of it (UnsubclassWnd), unless the window's handler has freed or released the adapter.
  void GiveBackOnDestroy(TMessage& Message);
  // AC_GETBGCOLOR: the window's own answer, else the skin's background colour for it.
  void AnswerBgColor(TMessage& Message);

  // Builds the picture (Prepare) and copies the whole cache bitmap to DC, or to the
  // window's own DC when DC is 0; nothing when no DC can be had.
  template <typename PrepareFn>
  void PaintCacheTo(HDC DC, PrepareFn Prepare) {
    HDC dc = DC ? DC : GetDC(CtrlHandle);
    if (!dc) return;
    Prepare();
    if (TBitmap* cache = SkinData ? SkinData->CacheBmp.get() : nullptr; cache && !cache->Empty())
      BitBlt(dc, 0, 0, cache->Width(), cache->Height(), cache->Canvas()->Handle(), 0, 0, SRCCOPY);
    if (!DC) ReleaseDC(CtrlHandle, dc);
  }

  // IacWindowAdapter
  HWND AdaptedWindow() const override { return CtrlHandle; }
  bool IsReleased() const override { return Released; }

  // The window procedure the adapter installed through GWL_WNDPROC (nil on the
  // WindowProc path or after giving back).
  WNDPROC InstalledProc() const;
  // Subclassed through the class library's WindowProc (else through GWL_WNDPROC).
  bool HooksWindowProc() const { return hook_ != nullptr; }

  // Reads the window's place now into the snapshot below: its parent, its rectangle, its
  // position in the parent and its size.
  void ReadGeometry() { GetWindowGeometry(CtrlHandle, ParentWnd, WindowRect, WindowPos, WindowSize, ParentRect); }

  bool DialogMode = false;
  std::string Caption;
  RECT WindowRect{};
  SIZE WindowSize{};
  POINT WindowPos{};
  RECT ParentRect{};
  HWND ParentWnd = nullptr;
  WNDPROC SavedWndProc = nullptr;
  // The control's WindowProc that the adapter replaced (class-library controls only).
  TWndMethod OldWindowProc;
  HWND CtrlHandle = nullptr;
  TsSkinManager* SkinManager = nullptr;
  TsCommonData* SkinData = nullptr;
  bool ScrollTracking = false;
  bool SkinParamsSet = false;
  COLORREF StdColor = 0;
  COLORREF StdFontColor = 0;
  bool Released = false;
  bool OwnSkinData = false;
  // False once the adapter is freed: a routine that sends a message whose handler may free
  // the adapter keeps a copy and looks at it before it touches the adapter again.
  std::shared_ptr<const bool> AliveToken() const { return alive_; }

 protected:
  // The skin data the adapter paints with: the one it was given (its manager taken from
  // it when none was given) or one of its own.
  void TakeSkinData();
  // Installs the adapter on its window; scroll adapters set their bars up first.
  virtual void Attach(HWND Handle, bool Repaint);
  std::string SkinSection_;
  bool Repaint_ = false;

 private:
  friend void SubclassWnd(TacMainWnd* Adapter, HWND Handle);
  // The first step of GiveBackWindow: the procedure or hook out of the window's chain.
  void TakeProcedureOut(bool WindowGone);
  int slot_ = -1;              // the pool procedure installed through GWL_WNDPROC
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  TacWndHook* hook_ = nullptr;  // the WindowProc hook on the class library's control
};

// Marks the adapter as running its window procedure while it lives (see operator delete).
class TacAdapterCall {
 public:
  explicit TacAdapterCall(TacMainWnd* Adapter);
  ~TacAdapterCall();
  TacAdapterCall(const TacAdapterCall&) = delete;
  TacAdapterCall& operator=(const TacAdapterCall&) = delete;

 private:
  void* key_;
};

// Installs the adapter on Handle (GWL_WNDPROC or the control's WindowProc) and sets the
// window property. When no procedure can be installed (the pool is used up, or the window is
// gone) the adapter is only marked Released.
void SubclassWnd(TacMainWnd* Adapter, HWND Handle);
// Gives the window back (GiveBackWindow with the window's own colours and font restored and
// its frame repainted: in full with FullRefresh). An adapter released already, by its
// window's destruction for instance, is left as it is. With FreeIt the adapter is freed and
// the variable cleared, released or not.
void UnsubclassWnd(HWND Handle, bool FreeIt, bool FullRefresh, TacMainWnd*& Adapter);

// The adapter of a window (its "ACSBSC" property); nil without one.
TacMainWnd* GetAdapter(HWND Handle);

// Keeps the list adapter of a drop-down combo box of another component set in step with
// its skin data: made when skinned (a released one is replaced), freed when not.
void SyncListAdapter(TsCommonData* SkinData, TacMainWnd*& ListAdapter);

}  // namespace qv::skin
