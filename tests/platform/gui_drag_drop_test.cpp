// Dragging and docking under the real mouse: a drag begun with BeginDrag or by DragMode
// dmAutomatic, the drag-over questions to the controls it passes, the drop, the end of the
// drag for the source, cancelling, a click that never became a drag, docking onto a dock
// site; and the context-popup event.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "classes/publish.h"
#include "gui/input/drag_drop.h"
#include "gui/forms/forms.h"
#include "gui/statics/panel.h"
#include "gui_test_support.h"

namespace {

using namespace qv;

// A windowless control that paints nothing.
class TDragBox : public TGraphicControl {
  QV_CLASS(TDragBox)
 public:
  using TGraphicControl::TGraphicControl;
};
QV_SIMPLE_CLASS(TDragBox, TGraphicControl)

// Writes down the drag events of the controls it is attached to.
class TDragLog : public TObject {
 public:
  std::vector<std::string> lines;
  TControl* beginOnPress = nullptr;  // calls BeginDrag(false) from this control's OnMouseDown
  TDragObject* ownObject = nullptr;   // handed over by OnStartDrag
  bool refuse = false;                // OnDragOver says no
  TControl* freeOnOver = nullptr;     // freed by the first drag-over question
  TObject* lastSource = nullptr;
  TObject* lastEndTarget = reinterpret_cast<TObject*>(1);
  POINT lastDrop{-1, -1}, lastEnd{-1, -1}, lastPopup{-1, -1};
  bool handlePopup = false;

  static std::string NameOf(TObject* o) {
    if (!o) return "nil";
    if (auto* c = dynamic_cast<TComponent*>(o)) return c->Name();
    return "object";
  }
  void MouseDown(TObject* Sender, TMouseButton, TShiftState, int, int) {
    lines.push_back("down " + NameOf(Sender));
    if (Sender == beginOnPress) beginOnPress->BeginDrag(false);
  }
  void Click(TObject* Sender) { lines.push_back("click " + NameOf(Sender)); }
  void StartDrag(TObject* Sender, TDragObject*& Object) {
    lines.push_back("start " + NameOf(Sender));
    if (ownObject) Object = ownObject;
  }
  void DragOver(TObject* Sender, TObject* Source, int, int, TDragState State, bool& Accept) {
    static const char* kStates[] = {"enter", "leave", "move"};
    std::string line = std::string("over ") + NameOf(Sender) + " " + kStates[State];
    if (lines.empty() || lines.back() != line) lines.push_back(line);  // moves come in runs
    lastSource = Source;
    if (freeOnOver) {
      TControl* c = freeOnOver;
      freeOnOver = nullptr;
      Free(c);
    }
    Accept = !refuse;
  }
  void DragDrop(TObject* Sender, TObject* Source, int X, int Y) {
    lines.push_back("drop " + NameOf(Sender));
    lastSource = Source;
    lastDrop = POINT{X, Y};
  }
  void EndDrag(TObject* Sender, TObject* Target, int X, int Y) {
    lines.push_back("end " + NameOf(Sender) + " " + NameOf(Target));
    lastEndTarget = Target;
    lastEnd = POINT{X, Y};
  }
  void StartDock(TObject* Sender, TDragDockObject*&) { lines.push_back("start dock " + NameOf(Sender)); }
  void EndDock(TObject* Sender, TObject* Target, int, int) {
    lines.push_back("end dock " + NameOf(Sender) + " " + NameOf(Target));
  }
  void DockOver(TObject* Sender, TDragDockObject*, int, int, TDragState State, bool& Accept) {
    if (State == dsDragEnter) lines.push_back("dock over " + NameOf(Sender));
    Accept = !refuse;
  }
  void DockDrop(TObject* Sender, TDragDockObject*, int X, int Y) {
    lines.push_back("dock drop " + NameOf(Sender));
    lastDrop = POINT{X, Y};
  }
  void ContextPopup(TObject* Sender, POINT MousePos, bool& Handled) {
    lines.push_back("popup " + NameOf(Sender));
    lastPopup = MousePos;
    Handled = handlePopup;
  }

  void Watch(TControl* c) {
    c->OnMouseDown = TMouseEvent(this, &TDragLog::MouseDown);
    c->OnClick = TNotifyEvent(this, &TDragLog::Click);
    c->OnStartDrag = TStartDragEvent(this, &TDragLog::StartDrag);
    c->OnEndDrag = TEndDragEvent(this, &TDragLog::EndDrag);
    c->OnStartDock = TStartDockEvent(this, &TDragLog::StartDock);
    c->OnEndDock = TEndDragEvent(this, &TDragLog::EndDock);
    c->OnDragDrop = TDragDropEvent(this, &TDragLog::DragDrop);
  }
  void Accepts(TControl* c) { c->OnDragOver = TDragOverEvent(this, &TDragLog::DragOver); }
};

using Lines = std::vector<std::string>;

class DragDropTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetCursorPos(0, 0);
    form = Create<TForm>(nullptr);
    form->SetName("Form");
    form->SetBorderStyle(bsNone);
    form->SetBounds(100, 100, 420, 260);
    source = Add<TDragBox>("Source", 10, 10, 60, 40);
    target = Add<TDragBox>("Target", 100, 10, 80, 60);
    refuser = Add<TDragBox>("Refuser", 200, 10, 80, 60);
    panel = Add<TPanel>("Site", 10, 120, 300, 120);
    for (TControl* c : {static_cast<TControl*>(source), static_cast<TControl*>(target),
                        static_cast<TControl*>(refuser), static_cast<TControl*>(panel)})
      log.Watch(c);
    log.Accepts(target);
    log.Accepts(panel);
  }
  void TearDown() override {
    ReleaseLeft();
    Free(form);
    SetCursorPos(0, 0);
    qv_test::PumpPending();
  }
  template <class T>
  T* Add(const char* name, int x, int y, int w, int h) {
    auto* c = Create<T>(form);
    c->SetName(name);
    c->SetParent(form);
    c->SetBounds(x, y, w, h);
    return c;
  }
  void ShowForm() {
    form->Show();
    SetForegroundWindow(form->Handle());
    qv_test::PumpUntil([&] { return form->Active(); }, 3000);
    qv_test::PumpPending();
  }
  // A point of a control in screen coordinates.
  POINT At(TControl* c, int x, int y) {
    POINT p{x, y};
    if (auto* w = dynamic_cast<TWinControl*>(c)) {
      ::ClientToScreen(w->Handle(), &p);
    } else {
      p.x += c->Left();
      p.y += c->Top();
      ::ClientToScreen(c->Parent()->Handle(), &p);
    }
    return p;
  }
  // Moves the real mouse and lets the move arrive (at the drag, while one runs).
  void MoveTo(POINT to) {
    SetCursorPos(to.x, to.y);
    if (!CurrentDragObject()) {
      qv_test::PumpUntil([] { return false; }, 60);
      return;
    }
    qv_test::PumpUntil([&] {
      TDragObject* o = CurrentDragObject();
      return !o || (o->DragPos.x == to.x && o->DragPos.y == to.y);
    }, 3000);
  }
  void Button(DWORD flags) {
    INPUT in{};
    in.type = INPUT_MOUSE;
    in.mi.dwFlags = flags;
    SendInput(1, &in, sizeof in);
    qv_test::PumpUntil([] { return false; }, 60);
  }
  void PressLeft() { Button(MOUSEEVENTF_LEFTDOWN); }
  void ReleaseLeft() {
    if (GetAsyncKeyState(VK_LBUTTON) < 0 || leftDown) Button(MOUSEEVENTF_LEFTUP);
    leftDown = false;
  }
  // Presses the left button on a control, which begins a drag.
  void Press(TControl* c) {
    MoveTo(At(c, 5, 5));
    PressLeft();
    leftDown = true;
    qv_test::PumpUntil([] { return CurrentDragObject() != nullptr; }, 3000);
  }

  TForm* form = nullptr;
  TDragBox *source = nullptr, *target = nullptr, *refuser = nullptr;
  TPanel* panel = nullptr;
  TDragLog log;
  bool leftDown = false;
};

TEST_F(DragDropTest, AManualDragAsksTheControlsItPassesAndDropsOnTheOneThatAccepts) {
  log.beginOnPress = source;
  ShowForm();
  Press(source);
  ASSERT_TRUE(source->Dragging());
  ASSERT_NE(CurrentDragObject(), nullptr);
  MoveTo(At(target, 20, 20));
  MoveTo(At(target, 30, 25));
  MoveTo(At(refuser, 20, 20));  // no OnDragOver: refuses without being asked
  MoveTo(At(target, 40, 30));
  ReleaseLeft();
  ASSERT_TRUE(qv_test::PumpUntil([&] { return CurrentDragObject() == nullptr; }, 3000));
  EXPECT_EQ(log.lines, (Lines{"down Source", "start Source", "over Target enter", "over Target move",
                              "over Target leave", "over Target enter", "drop Target", "end Source Target"}));
  // The target hears of the source control itself, and of the drop point in its own
  // coordinates; the source of the target and the same point.
  EXPECT_EQ(log.lastSource, source);
  EXPECT_EQ(log.lastDrop.x, 40);
  EXPECT_EQ(log.lastDrop.y, 30);
  EXPECT_EQ(log.lastEndTarget, target);
  EXPECT_EQ(log.lastEnd.x, 40);
  EXPECT_EQ(log.lastEnd.y, 30);
  EXPECT_FALSE(source->Dragging());
  EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(DragDropTest, ADropThatNobodyTakesEndsTheDragWithoutATarget) {
  struct Case {
    const char* name;
    bool refuse;       // the target's OnDragOver says no
    bool cancelByKey;  // Escape instead of the release
    Lines expected;
  };
  const Case cases[] = {
      {"refused", true, false, {"start Source", "over Target enter", "over Target leave", "end Source nil"}},
      {"escape", false, true, {"start Source", "over Target enter", "over Target leave", "end Source nil"}},
  };
  ShowForm();
  for (const Case& c : cases) {
    log.lines.clear();
    log.refuse = c.refuse;
    MoveTo(At(source, 5, 5));
    source->BeginDrag(true);
    MoveTo(At(target, 20, 20));
    if (c.cancelByKey) {
      INPUT k[2] = {};
      k[0].type = k[1].type = INPUT_KEYBOARD;
      k[0].ki.wVk = k[1].ki.wVk = VK_ESCAPE;
      k[1].ki.dwFlags = KEYEVENTF_KEYUP;
      SendInput(2, k, sizeof(INPUT));
    } else {
      PressLeft();
      ReleaseLeft();
    }
    ASSERT_TRUE(qv_test::PumpUntil([&] { return CurrentDragObject() == nullptr; }, 3000)) << c.name;
    EXPECT_EQ(log.lines, c.expected) << c.name;
    EXPECT_EQ(log.lastEndTarget, nullptr) << c.name;
  }
}

TEST_F(DragDropTest, AReleaseBeforeTheMouseMovedFarEnoughIsAClick) {
  log.beginOnPress = source;
  ShowForm();
  Press(source);
  ASSERT_TRUE(source->Dragging());
  MoveTo(At(source, 7, 6));  // less than the threshold of 5 pixels
  ReleaseLeft();
  ASSERT_TRUE(qv_test::PumpUntil([&] { return CurrentDragObject() == nullptr; }, 3000));
  EXPECT_EQ(log.lines, (Lines{"down Source", "start Source", "end Source nil", "click Source"}));
}

TEST_F(DragDropTest, ADragObjectOfTheSourcesOwnIsWhatTargetsSee) {
  TDragObject own;
  log.ownObject = &own;
  ShowForm();
  MoveTo(At(source, 5, 5));
  source->BeginDrag(true);
  EXPECT_EQ(CurrentDragObject(), &own);
  MoveTo(At(target, 10, 10));
  EXPECT_EQ(log.lastSource, &own);
  EXPECT_EQ(own.DragTarget, target);
  PressLeft();
  ReleaseLeft();
  ASSERT_TRUE(qv_test::PumpUntil([&] { return CurrentDragObject() == nullptr; }, 3000));
  EXPECT_TRUE(own.Dropped);
  EXPECT_EQ(log.lines.back(), "end Source Target");
}

TEST_F(DragDropTest, AControlOfDragModeAutomaticDragsOnAPressWithoutBeingPressed) {
  source->SetDragMode(dmAutomatic);
  ShowForm();
  Press(source);
  ASSERT_TRUE(source->Dragging());
  MoveTo(At(target, 15, 15));
  ReleaseLeft();
  ASSERT_TRUE(qv_test::PumpUntil([&] { return CurrentDragObject() == nullptr; }, 3000));
  EXPECT_EQ(log.lines, (Lines{"start Source", "over Target enter", "drop Target", "end Source Target"}));
}

TEST_F(DragDropTest, AControlFreedDuringADragIsLeftAlone) {
  ShowForm();
  // The target goes while it is asked: the drop finds nobody.
  log.freeOnOver = target;
  MoveTo(At(source, 5, 5));
  source->BeginDrag(true);
  MoveTo(At(target, 10, 10));
  PressLeft();
  ReleaseLeft();
  ASSERT_TRUE(qv_test::PumpUntil([&] { return CurrentDragObject() == nullptr; }, 3000));
  target = nullptr;
  EXPECT_EQ(log.lines.back(), "end Source nil");
  // The source goes during its drag: the drag ends, and nobody speaks of it any more.
  log.lines.clear();
  MoveTo(At(source, 5, 5));
  source->BeginDrag(true);
  Free(source);
  source = nullptr;
  EXPECT_EQ(CurrentDragObject(), nullptr);
  EXPECT_EQ(GetCapture(), nullptr);
  EXPECT_EQ(log.lines, (Lines{"start Source"}));
}

TEST_F(DragDropTest, ADockingControlMovesOntoTheDockSiteWhereItIsDropped) {
  source->SetDragKind(dkDock);
  panel->OnDockOver = TDockOverEvent(&log, &TDragLog::DockOver);
  panel->OnDockDrop = TDockDropEvent(&log, &TDragLog::DockDrop);
  ShowForm();
  // Not a dock site yet: nothing takes the control.
  MoveTo(At(source, 6, 4));
  source->BeginDrag(true);
  MoveTo(At(panel, 50, 40));
  PressLeft();
  ReleaseLeft();
  ASSERT_TRUE(qv_test::PumpUntil([&] { return CurrentDragObject() == nullptr; }, 3000));
  EXPECT_EQ(source->Parent(), form);
  EXPECT_EQ(log.lines, (Lines{"start dock Source", "end dock Source nil"}));

  panel->SetDockSite(true);
  log.lines.clear();
  MoveTo(At(source, 6, 4));
  source->BeginDrag(true);
  MoveTo(At(panel, 50, 40));
  PressLeft();
  ReleaseLeft();
  ASSERT_TRUE(qv_test::PumpUntil([&] { return CurrentDragObject() == nullptr; }, 3000));
  EXPECT_EQ(log.lines, (Lines{"start dock Source", "dock over Site", "dock drop Site", "end dock Source Site"}));
  // The point where the control was grabbed lies under the drop point.
  EXPECT_EQ(source->Parent(), panel);
  EXPECT_EQ(source->Left(), 50 - 6);
  EXPECT_EQ(source->Top(), 40 - 4);
}

TEST_F(DragDropTest, TheContextPopupEventComesFirstAndMayKeepTheMenuAway) {
  source->OnContextPopup = TContextPopupEvent(&log, &TDragLog::ContextPopup);
  ShowForm();
  const POINT screen = At(source, 12, 7);
  log.handlePopup = true;
  EXPECT_EQ(source->Perform(WM_CONTEXTMENU, 0, MAKELPARAM(screen.x, screen.y)), 1);
  EXPECT_EQ(log.lastPopup.x, 12);
  EXPECT_EQ(log.lastPopup.y, 7);
  // From the keyboard the point stays (-1, -1); unhandled, the message goes on (no menu).
  log.handlePopup = false;
  EXPECT_EQ(source->Perform(WM_CONTEXTMENU, 0, MAKELPARAM(-1, -1)), 0);
  EXPECT_EQ(log.lastPopup.x, -1);
  EXPECT_EQ(log.lastPopup.y, -1);
  EXPECT_EQ(log.lines, (Lines{"popup Source", "popup Source"}));
}

}  // namespace
