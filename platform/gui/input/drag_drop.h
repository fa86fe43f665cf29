// Dragging and docking controls with the mouse.
//
// A drag begins with TControl::BeginDrag (or by itself on a left press over a control of
// DragMode dmAutomatic). The source control's OnStartDrag (OnStartDock for DragKind dkDock)
// may hand over a drag object of its own; otherwise the class library makes one. From then
// on a hidden window holds the mouse capture: each mouse move finds the control under the
// cursor and asks it with CM_DRAG (dmDragEnter, dmDragMove, dmDragLeave) whether it accepts
// the drop (OnDragOver; a control without that handler refuses); the cursor shows the
// source's DragCursor over a control that accepts and crNoDrop elsewhere. Releasing the left
// button drops on an accepting target (dmDragDrop: OnDragDrop); the right button, Escape or
// a lost capture cancel. Either way the source hears OnEndDrag (OnEndDock) with the target,
// or with none when nothing took the drop.
//
// Docking drags go to dock sites (windowed controls with DockSite set; OnDockOver may refuse)
// and a drop makes the source a child of the site at the drop point (OnDockDrop). Dropped
// anywhere else, a docking control stays where it is.
#pragma once
#include <windows.h>

#include <string>
#include <vector>

#include "classes/events.h"
#include "gui/input/cursors.h"
#include "classes/object.h"

namespace qv {

class TControl;
class TWinControl;

enum TDragMode { dmManual, dmAutomatic };
enum TDragKind { dkDrag, dkDock };
enum TDragState { dsDragEnter, dsDragLeave, dsDragMove };
// What CM_DRAG asks (its WParam); its LParam points to a TDragRec.
enum TDragMessage { dmDragEnter, dmDragLeave, dmDragMove, dmDragDrop, dmDragCancel, dmFindTarget };

// The stored names, in order.
const std::vector<std::string>& DragModeNames();
const std::vector<std::string>& DragKindNames();


class TDragObject : public TObject {
 public:
  POINT DragPos{};              // the mouse, in screen coordinates
  TControl* DragTarget = nullptr;  // the control under the mouse, or null
  POINT DragTargetPos{};        // the mouse in the target's client coordinates
  bool Dropped = false;         // the drop was taken
  bool Cancelling = false;      // the drag ends without a drop
  // The cursor number shown while the target accepts (or refuses) at X, Y.
  virtual int GetDragCursor(bool Accepted, int X, int Y) { return Accepted ? crDrag : crNoDrop; }
};

// The drag object of a control: what the class library makes when OnStartDrag gives none.
// Targets are handed its Control as the Source of their events.
class TDragControlObject : public TDragObject {
 public:
  explicit TDragControlObject(TControl* AControl) : Control(AControl) {}
  TControl* Control;
  int GetDragCursor(bool Accepted, int X, int Y) override;
};

// The drag object of a docking drag.
class TDragDockObject : public TDragControlObject {
 public:
  using TDragControlObject::TDragControlObject;
  // Where the control was grabbed, in its own client coordinates: a docked control is placed
  // so that this point lies under the drop point.
  POINT GrabPos{};
};

// What CM_DRAG's LParam points to.
struct TDragRec {
  POINT Pos{};                  // the mouse, in screen coordinates
  TDragObject* Source = nullptr;
  TControl* Target = nullptr;
  bool Docking = false;
};

using TDragOverEvent =
    TEvent<void(TObject* Sender, TObject* Source, int X, int Y, TDragState State, bool& Accept)>;
using TDragDropEvent = TEvent<void(TObject* Sender, TObject* Source, int X, int Y)>;
using TEndDragEvent = TEvent<void(TObject* Sender, TObject* Target, int X, int Y)>;
using TStartDragEvent = TEvent<void(TObject* Sender, TDragObject*& DragObject)>;
using TStartDockEvent = TEvent<void(TObject* Sender, TDragDockObject*& DragObject)>;
using TDockOverEvent =
    TEvent<void(TObject* Sender, TDragDockObject* Source, int X, int Y, TDragState State, bool& Accept)>;
using TDockDropEvent = TEvent<void(TObject* Sender, TDragDockObject* Source, int X, int Y)>;
using TContextPopupEvent = TEvent<void(TObject* Sender, POINT MousePos, bool& Handled)>;

// The drag in progress, or null. One drag runs at a time, on the GUI thread.
TDragObject* CurrentDragObject();
// The control of the class library under a screen point: the window's windowless child
// there, or the window itself; disabled controls only with AllowDisabled. Null elsewhere.
TControl* FindDragTarget(POINT Pos, bool AllowDisabled);
// Called by a control that is freed: a drag of it is cancelled (its handlers are not called
// any more), a drag over it goes on without a target.
void ForgetDragControl(TControl* Control);

}  // namespace qv
