/*
 * Runs one mouse drag at a time through a single static TDragOperation, which BeginDrag, EndDrag
 * and Dragging all reach. Start obtains the drag object, opens a hidden window, captures the mouse
 * and hooks the keyboard; WndProc then turns mouse messages into calls of DragTo and Finish. These
 * talk to targets by CM_DRAG, which TControl::DragMessage decodes into the drag or dock handlers,
 * with the answer in the message result. Handlers can end the drag or free controls in the middle
 * of a call, so members are checked again afterwards, and Forget nulls the pointers to freed
 * controls.
 */
#include "gui/input/drag_drop.h"

#include <windowsx.h>

#include <cstdlib>

#include "classes/layout_reader.h"
#include "gui/controls/controls.h"
#include "gui/forms/forms.h"
#include "gui/messages/utility_window.h"

namespace qv {

const std::vector<std::string>& DragModeNames() {
  static const std::vector<std::string> n{"dmManual", "dmAutomatic"};
  return n;
}

const std::vector<std::string>& DragKindNames() {
  static const std::vector<std::string> n{"dkDrag", "dkDock"};
  return n;
}

int TDragControlObject::GetDragCursor(bool Accepted, int, int) {
  if (!Accepted) return crNoDrop;
  return Control ? Control->DragCursor() : crDrag;
}

TControl* FindDragTarget(POINT Pos, bool AllowDisabled) {
  TWinControl* window = nullptr;
  // The window under the point may be a foreign child inside one of our controls, so the search
  // climbs the parent windows until one has a TWinControl.
  for (HWND h = WindowFromPoint(Pos); h && !window; h = GetAncestor(h, GA_PARENT))
    window = TWinControl::FindControl(h);
  if (!window || (!AllowDisabled && !window->Enabled())) return nullptr;
  if (TControl* c = window->ControlAtPos(window->ScreenToClient(Pos), AllowDisabled)) return c;
  return window;
}

namespace {
// The control that targets see as the Source of a drag: a control's own drag object stands
// for its control.
TObject* DragSourceOf(TDragObject* Object) {
  if (auto* c = dynamic_cast<TDragControlObject*>(Object); c && c->Control) return c->Control;
  return Object;
}

// A control counts as inside itself, so one test rules out both the dragged control and its
// descendants as a dock site.
bool IsInside(const TControl* Control, const TControl* Ancestor) {
  for (const TControl* c = Control; c; c = c->Parent())
    if (c == Ancestor) return true;
  return false;
}
}  // namespace

// The one drag of the process: its source, its drag object, the target under the mouse and
// the hidden window that holds the mouse capture while it runs.
class TDragOperation : public TObject {
 public:
  static TDragOperation& Current() {
    static TDragOperation op;
    return op;
  }

  TDragObject* Object() const { return object_; }
  TControl* Source() const { return source_; }

  void Start(TControl* Control, bool Immediate, int Threshold) {
    // starting_ and ending_ stop a BeginDrag made from a start or end handler, when object_ is
    // still or already null and would not stop it.
    if (object_ || starting_ || ending_ || !Control || Control->Designing()) return;
    POINT start{};
    GetCursorPos(&start);
    const bool docking = Control->DragKind() == dkDock;
    // The source may hand over a drag object of its own.
    TDragObject* object = nullptr;
    starting_ = Control;
    try {
      if (docking) {
        TDragDockObject* dock = nullptr;
        Control->DoStartDock(dock);
        object = dock;
      } else {
        Control->DoStartDrag(object);
      }
    } catch (...) {
      starting_ = nullptr;
      startedFreed_ = false;
      throw;
    }
    starting_ = nullptr;
    if (startedFreed_) {  // the handler freed the control
      startedFreed_ = false;
      return;
    }
    // Only an object made here is deleted at the end; one handed over by the start handler is left
    // to whoever made it.
    ownsObject_ = object == nullptr;
    if (!object) object = docking ? new TDragDockObject(Control) : new TDragControlObject(Control);
    // Set on a handler's dock object too, because DockDrop needs the grab point to place the
    // control.
    if (auto* dock = dynamic_cast<TDragDockObject*>(object)) dock->GrabPos = Control->ScreenToClient(start);
    object->DragPos = start;
    object->DragTargetPos = start;
    source_ = Control;
    object_ = object;
    docking_ = docking;
    start_ = start;
    threshold_ = Threshold < 0 ? 5 : Threshold;
    moved_ = Immediate;
    target_ = nullptr;
    accepted_ = false;
    cursor_ = crNoDrop;
    // The press that began the drag ends here: the parent window lets go of its pressed
    // child, and the hidden window takes the mouse.
    if (TWinControl* parent = Control->Parent()) parent->captureControl_ = nullptr;
    // A drag that waits for the threshold keeps these flags until DragTo sees it move, since
    // Finish may still pass the release on as a click.
    if (Immediate) Control->controlState_ &= ~(csLButtonDown | csClicked);
    window_ = AllocateHWnd(TWndMethod(this, &TDragOperation::WndProc));
    if (!window_) {
      object_ = nullptr;
      source_ = nullptr;
      if (ownsObject_) delete object;
      ownsObject_ = false;
      return;
    }
    SetCapture(window_);
    keyHook_ = SetWindowsHookExA(WH_KEYBOARD, KeyHook, nullptr, GetCurrentThreadId());
    if (Immediate) DragTo(start);
  }

  void DragTo(POINT Pos) {
    if (!object_ || ending_) return;
    object_->DragPos = Pos;
    if (!moved_) {
      // Both axes must stay under the threshold to hold the drag back: with 5, going from (100,
      // 100) to (104, 97) does nothing, while (105, 100) starts it.
      if (std::abs(Pos.x - start_.x) < threshold_ && std::abs(Pos.y - start_.y) < threshold_) return;
      moved_ = true;
      if (source_) source_->controlState_ &= ~(csLButtonDown | csClicked);
    }
    TControl* target = FindTarget(Pos);
    if (target != target_) {
      if (TControl* old = target_) {
        // Cleared before the leave is sent, so that a handler which ends the drag here does not
        // make Finish send this control a second leave.
        target_ = nullptr;
        Send(old, dmDragLeave, Pos);
        if (!object_) return;
      }
      target_ = target;
      accepted_ = target && Send(target, dmDragEnter, Pos) != 0;
    } else if (target) {
      accepted_ = Send(target, dmDragMove, Pos) != 0;
    }
    if (!object_) return;  // a handler ended the drag
    // When a target is freed inside its own handler, Forget clears both members, but the handler's
    // answer is then stored in accepted_ again.
    if (!target_) accepted_ = false;
    object_->DragTarget = target_;
    object_->DragTargetPos = target_ ? target_->ScreenToClient(Pos) : Pos;
    cursor_ = object_->GetDragCursor(accepted_, object_->DragTargetPos.x, object_->DragTargetPos.y);
    ::SetCursor(CursorHandleOf(cursor_));
  }

  // Ends the drag: dropped on an accepting target when Drop, cancelled otherwise.
  void Finish(bool Drop) {
    if (!object_ || ending_) return;
    // Set first because ReleaseCapture below sends WM_CAPTURECHANGED to the hidden window at once,
    // which calls Finish again.
    ending_ = true;
    TDragObject* object = object_;
    const bool moved = moved_;
    if (!moved) Drop = false;  // released before the drag began to move: no drop
    if (keyHook_) UnhookWindowsHookEx(keyHook_);
    keyHook_ = nullptr;
    HWND window = window_;
    if (GetCapture() == window) ReleaseCapture();
    object->Cancelling = !Drop;
    if (TControl* target = target_) {
      if (Drop && accepted_) {
        object->Dropped = true;
        Send(target, dmDragDrop, object->DragPos);
      } else {
        Send(target, dmDragLeave, object->DragPos);
      }
    }
    // Read only after the drop or leave was sent: its handler may have freed the source or the
    // target, and Forget has then nulled the member.
    TControl* source = source_;
    TControl* target = object->Dropped ? target_ : nullptr;
    const POINT at = object->DragTargetPos;
    const bool docking = docking_;
    // Cleared before the end handler runs, so Dragging and CurrentDragObject report no drag there.
    // An object made by Start lives on until Cleanup.
    object_ = nullptr;
    source_ = nullptr;
    target_ = nullptr;
    accepted_ = false;
    window_ = nullptr;
    DeallocateHWnd(window);
    ::SetCursor(LoadCursorA(nullptr, IDC_ARROW));
    try {
      if (source) {
        endingSource_ = source;
        if (docking)
          source->DoEndDock(target, at.x, at.y);
        else
          source->DoEndDrag(target, at.x, at.y);
      }
    } catch (...) {
      Cleanup(object);
      throw;
    }
    source = endingSource_;  // null when the handler freed it
    Cleanup(object);
    // A release that came before the drag moved was a plain click: the source gets it.
    if (!moved && releasedLeft_ && source) {
      POINT p = source->ScreenToClient(releasePos_);
      source->Perform(WM_LBUTTONUP, 0, MAKELPARAM(p.x, p.y));
    }
    releasedLeft_ = false;
  }

  void Forget(TControl* Control) {
    if (starting_ && starting_ == Control) startedFreed_ = true;
    if (endingSource_ == Control) endingSource_ = nullptr;
    if (!object_) return;
    if (target_ == Control) {
      target_ = nullptr;
      accepted_ = false;
    }
    if (object_->DragTarget == Control) object_->DragTarget = nullptr;
    if (auto* c = dynamic_cast<TDragControlObject*>(object_); c && ownsObject_ && c->Control == Control)
      c->Control = nullptr;
    // source_ is nulled before Finish so that no end handler is called on the dying control; the
    // current target still gets its leave. If Finish is already running, ending_ makes this call
    // return at once.
    if (source_ == Control) {
      source_ = nullptr;
      Finish(false);
    }
  }

 private:
  void Cleanup(TDragObject* object) {
    endingSource_ = nullptr;
    if (ownsObject_) delete object;
    ownsObject_ = false;
    ending_ = false;
  }

  TControl* FindTarget(POINT Pos) {
    TControl* c = FindDragTarget(Pos, false);
    if (!docking_) return c;
    // A docking control goes to the nearest dock site around the point that is neither the
    // control itself nor inside it.
    for (; c; c = c->Parent())
      if (auto* site = dynamic_cast<TWinControl*>(c); site && site->DockSite() && !IsInside(site, source_))
        return site;
    return nullptr;
  }

  // The result matters for dmDragEnter and dmDragMove, where nonzero means that the target
  // accepts. Pos stays in screen coordinates; the target converts it.
  LRESULT Send(TControl* Target, TDragMessage Message, POINT Pos) {
    TDragRec rec;
    rec.Pos = Pos;
    rec.Source = object_ ? object_ : nullptr;
    rec.Target = Target;
    rec.Docking = docking_;
    if (!rec.Source) return 0;
    return Target->Perform(CM_DRAG, static_cast<WPARAM>(Message), reinterpret_cast<LPARAM>(&rec));
  }

  POINT ScreenPos(const TMessage& m) const {
    // With the mouse captured, positions are relative to the hidden window and can be negative,
    // which these signed macros keep.
    POINT p{GET_X_LPARAM(m.LParam), GET_Y_LPARAM(m.LParam)};
    ::ClientToScreen(window_, &p);
    return p;
  }

  void WndProc(TMessage& m) {
    switch (m.Msg) {
      case WM_MOUSEMOVE:
        DragTo(ScreenPos(m));
        return;
      case WM_LBUTTONUP:
        releasedLeft_ = true;
        releasePos_ = ScreenPos(m);
        Finish(true);
        return;
      case WM_RBUTTONDOWN:
        Finish(false);
        return;
      case WM_CAPTURECHANGED:
        // LParam is the window that gains the capture, so any other window, or none, means the
        // mouse is lost to the drag.
        if (reinterpret_cast<HWND>(m.LParam) != window_) Finish(false);
        return;
      case WM_SETCURSOR:
        ::SetCursor(CursorHandleOf(cursor_));
        m.Result = 1;
        return;
    }
    if (window_) m.Result = DefWindowProcA(window_, m.Msg, m.WParam, m.LParam);
  }

  static LRESULT CALLBACK KeyHook(int Code, WPARAM Key, LPARAM Data) {
    // Escape cancels; the key goes no further.
    if (Code == HC_ACTION && Key == VK_ESCAPE && Current().object_) {
      // Bit 31 is set when the key goes up, so the press cancels and a release during a drag is
      // merely swallowed.
      if (!(Data & (1u << 31))) Current().Finish(false);
      return 1;
    }
    return CallNextHookEx(nullptr, Code, Key, Data);
  }

  TControl* source_ = nullptr;
  TDragObject* object_ = nullptr;
  bool ownsObject_ = false;
  bool docking_ = false;
  // True once the mouse has passed the threshold, or from the start for an immediate drag; while
  // it is false, Finish never drops.
  bool moved_ = false;
  TControl* starting_ = nullptr;  // the control whose start handler runs
  bool startedFreed_ = false;
  bool ending_ = false;
  bool releasedLeft_ = false;
  POINT releasePos_{};
  // The source whose end handler runs; Forget nulls it so that Finish does not touch a freed
  // control afterwards.
  TControl* endingSource_ = nullptr;
  int threshold_ = 5;
  POINT start_{};
  HWND window_ = nullptr;
  HHOOK keyHook_ = nullptr;
  TControl* target_ = nullptr;
  bool accepted_ = false;
  int cursor_ = crNoDrop;
};

TDragObject* CurrentDragObject() { return TDragOperation::Current().Object(); }

void ForgetDragControl(TControl* Control) { TDragOperation::Current().Forget(Control); }

// ---- TControl's and TWinControl's share

void TControl::BeginDrag(bool Immediate, int Threshold) {
  TDragOperation::Current().Start(this, Immediate, Threshold);
}

void TControl::EndDrag(bool Drop) {
  // Ignored unless this control is the source, so one control cannot end the drag of another.
  if (Dragging()) TDragOperation::Current().Finish(Drop);
}

bool TControl::Dragging() const { return TDragOperation::Current().Source() == this; }

void TControl::DragOver(TObject* Source, int X, int Y, TDragState State, bool& Accept) {
  // A handler starts from acceptance and has to clear Accept to refuse.
  Accept = static_cast<bool>(OnDragOver);
  if (Accept) OnDragOver(this, Source, X, Y, State, Accept);
}

void TControl::DragDrop(TObject* Source, int X, int Y) { OnDragDrop(this, Source, X, Y); }

void TControl::DragMessage(TMessage& m) {
  auto* rec = reinterpret_cast<TDragRec*>(m.LParam);
  if (!rec || !rec->Source) return;
  const POINT p = ScreenToClient(rec->Pos);
  auto* site = dynamic_cast<TWinControl*>(this);
  auto* dock = dynamic_cast<TDragDockObject*>(rec->Source);
  switch (m.WParam) {
    case dmDragEnter:
    case dmDragLeave:
    case dmDragMove: {
      const TDragState state = m.WParam == dmDragEnter ? dsDragEnter
                               : m.WParam == dmDragLeave ? dsDragLeave
                                                         : dsDragMove;
      bool accept = false;
      if (rec->Docking) {
        if (site && dock && site->DockSite()) {
          accept = true;
          site->DockOver(dock, p.x, p.y, state, accept);
        }
      } else {
        DragOver(DragSourceOf(rec->Source), p.x, p.y, state, accept);
      }
      m.Result = accept ? 1 : 0;
      return;
    }
    case dmDragDrop:
      if (rec->Docking) {
        if (site && dock) site->DockDrop(dock, p.x, p.y);
      } else {
        DragDrop(DragSourceOf(rec->Source), p.x, p.y);
      }
      return;
    case dmFindTarget:
      // The answer is the control's address rather than a yes or no.
      m.Result = reinterpret_cast<LRESULT>(this);
      return;
    default:
      return;
  }
}

void TWinControl::DockOver(TDragDockObject* Source, int X, int Y, TDragState State, bool& Accept) {
  OnDockOver(this, Source, X, Y, State, Accept);
}

void TWinControl::DockDrop(TDragDockObject* Source, int X, int Y) {
  TControl* c = Source ? Source->Control : nullptr;
  // The move is skipped when the site is the control itself or lies inside it, since that would
  // make a loop of parents.
  if (c && c != this && !IsInside(this, c)) {
    c->SetParent(this);
    // Grabbed at (10, 5) and dropped at (200, 80), the control gets its corner at (190, 75) and
    // keeps its size.
    c->SetBounds(X - Source->GrabPos.x, Y - Source->GrabPos.y, c->Width(), c->Height());
  }
  OnDockDrop(this, Source, X, Y);
}

}  // namespace qv
