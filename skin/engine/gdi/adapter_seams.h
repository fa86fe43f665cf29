// What the skinned forms and controls see of the window adapters that skin windows the
// program does not draw itself (standard controls, scrolling forms, drop-down lists). The
// adapters live in skin/windows and fill ForeignHooks() (skinned_forms.h) at their unit's
// start-up; while an entry is nil the caller goes on without an adapter.
#pragma once
#include <windows.h>

namespace qv {
struct TMessage;
}

namespace qv::skin {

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

}  // namespace qv::skin
