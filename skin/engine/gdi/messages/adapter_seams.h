// The seams by which the skin engine, the skin provider and the skinned controls reach the
// window adapters above them (skin/windows): the adapters' interfaces as their callers hold
// them and one table of entries for each caller. The window adapters fill every entry in one
// place at their start-up (InitWindowAdapters, window_adapters.cpp) and empty them at
// shut-down; while an entry is nil the caller goes on without that adapter. The tests fill
// them with probes.
#pragma once
#include <windows.h>

#include <memory>
#include <string>

namespace qv {
struct TMessage;
class TControl;
class TWinControl;
}  // namespace qv

namespace qv::skin {

class TsCommonData;
class TsSkinManager;
class TsSkinProvider;
class TacMainWnd;

// One adapter on one window.
class IacWindowAdapter {
 public:
  virtual ~IacWindowAdapter() = default;
  virtual HWND AdaptedWindow() const = 0;
  // The window has been given back (or destroyed): the adapter only waits to be freed.
  virtual bool IsReleased() const = 0;
  // The adapter's window procedure: handles the message or passes it on.
  virtual void WndProc(TMessage& Message) = 0;
};

// An adapter that paints the window's scroll bars from the skin.
class IacScrollAdapter : public virtual IacWindowAdapter {
 public:
  // Kind 0 horizontal, 1 vertical.
  virtual bool BarShown(int Kind) const = 0;
  virtual int BarThickness(int Kind) const = 0;
  // Screen rectangles of the bars.
  virtual void GetHorzBarRect(RECT& R) = 0;
  virtual void GetVertBarRect(RECT& R) = 0;
  virtual void UpdateScrollInfo(bool Repaint) = 0;
};

// ---- the skin engine's creation hook and scrolling windows (creation_hook.cpp, the provider)
// The hook's procedures. While HookNotify is nil the installed hook adopts nothing.
struct TacForeignHooks {
  // The creation hook's notifications HCBT_CREATEWND, HCBT_DESTROYWND and HCBT_ACTIVATE,
  // with the hook's own WParam and LParam (never while the application is being destroyed).
  void (*HookNotify)(int Code, WPARAM WParam, LPARAM LParam) = nullptr;
  // Adopts one top-level window (CreateStruct may be nil); True when it was taken.
  bool (*AdoptWindow)(HWND Wnd, CREATESTRUCTA* CreateStruct) = nullptr;
  void (*FreePopupAdapters)() = nullptr;
  IacScrollAdapter* (*CreateScrollAdapter)(HWND Wnd, TsCommonData* SkinData, TsSkinManager* Manager,
                                           bool Repaint) = nullptr;
  // A window adapter lets go of Wnd (nothing for any other kind of adapter): the window gets
  // its own colours and font back and its frame (FullRefresh) or non-client area repainted;
  // whoever subclassed over the adapter keeps working. With FreeIt the adapter is freed and
  // the variable cleared; a freed scroll adapter also switches the window's flat scroll bars
  // off.
  void (*UnhookAdapter)(HWND Wnd, bool FreeIt, bool FullRefresh, IacWindowAdapter*& Adapter) = nullptr;
  // Switches the system's flat scroll bars of a window on or off (when the system has them).
  void (*FlatScrollBars)(HWND Wnd, bool On) = nullptr;
};
TacForeignHooks& ForeignHooks();

// ---- the skin provider (skin_provider.cpp, provider_mdi.cpp)
// The control adapter: skins the child controls the skin library does not own.
class IacCtrlAdapter {
 public:
  virtual ~IacCtrlAdapter() = default;
  // Hooks the children of Parent (nil: the whole form).
  virtual void ScanControls(TWinControl* Parent) = 0;
  virtual bool CanHook(TWinControl* Control) = 0;
  virtual void AttachControl(TWinControl* Control) = 0;
  virtual void BroadcastMessage(TMessage& Message) = 0;
};

// The support of an MDI parent form: the adapter of its MDI client window.
class IacMDISupport {
 public:
  virtual ~IacMDISupport() = default;
  // Attaches the client adapter unless one is attached already.
  virtual void ConnectToClient() = 0;
  // The parent's menu line measured and painted again.
  virtual void RefreshFrame() = 0;
};

// Nil: the provider runs without that object.
struct TacProviderFactories {
  IacMDISupport* (*CreateMDISupport)(TsSkinProvider* Provider) = nullptr;
  IacCtrlAdapter* (*CreateCtrlAdapter)(TsSkinProvider* Provider) = nullptr;
};
TacProviderFactories& ProviderFactories();

// ---- the skinned combo box (skinned_combo_box.cpp)
// The adapter of a combo box's drop-down list window. Freeing it detaches it from the
// window (the list's own window procedure comes back).
class IacComboListAdapter {
 public:
  virtual ~IacComboListAdapter() = default;
  // The adapter's window procedure, for the command messages the box passes on.
  virtual void WndProc(TMessage& Message) = 0;
};
using TacComboListAdapterFactory = std::unique_ptr<IacComboListAdapter> (*)(
    HWND ListWnd, TsCommonData* SkinData, TsSkinManager* Manager, const std::string& Section, bool Repaint,
    bool Simple);
// Nil: long drop-down lists stay system lists.
TacComboListAdapterFactory& ComboListAdapterFactory();

// ---- the adapter base (adapter_base.cpp: the list of a drop-down combo box of another set)
// The class the list adapter is made of; nil: the plain adapter base.
using TacAdapterFactory = TacMainWnd* (*)(HWND Handle, TsCommonData* SkinData, TsSkinManager* Manager,
                                          const std::string& SkinSection, bool Repaint);
TacAdapterFactory& ListAdapterFactory();

// ---- the control adapter (ctrl_adapter.cpp: windowless speed buttons)
// The handler of a windowless speed button; it gives the control's WindowProc back when
// freed.
class IacSpeedButtonHandler {
 public:
  virtual ~IacSpeedButtonHandler() = default;
  // The button went away under the handler (it must be made again).
  virtual bool Destroyed() const = 0;
};

struct TacSpeedButtonSupport {
  bool (*IsFlat)(TControl* Control) = nullptr;
  // Makes the handler of a speed button; nil when it cannot.
  IacSpeedButtonHandler* (*CreateHandler)(TControl* Control, bool Repaint, const std::string& SkinSection,
                                          TsSkinManager* Manager, TsCommonData* SkinData) = nullptr;
};
TacSpeedButtonSupport& SpeedButtonSupport();

}  // namespace qv::skin
