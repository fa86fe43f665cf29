// The 3D text label's drag, dock and size-limit properties and events: read from a stored
// layout with its events bound to the form's methods, the limits kept while the label sizes
// itself to its caption, and a drag begun from the label's OnMouseDown under the real mouse.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../platform/gui_test_support.h"
#include "classes/layout_reader.h"
#include "classes/publish.h"
#include "gui/dcr_simple_label.h"
#include "startup/decor_startup.h"
#include "gui/input/drag_drop.h"
#include "gui/statics/panel.h"
#include "gui/controls/size_constraints.h"

namespace qv::decor {
namespace {

// Its methods are the event handlers the layout binds by name. The drag and dock handlers each log
// a line, so a test can compare the order of a whole drag.
class TDragLabelForm : public TForm {
  QV_CLASS(TDragLabelForm)
 public:
  using TForm::TForm;
  TDCRSimpleLabel* Grip = nullptr;
  TDCRSimpleLabel* Bin = nullptr;
  TDCRSimpleLabel* Dock = nullptr;
  TPanel* Site = nullptr;
  std::vector<std::string> log;
  TObject* dropSource = nullptr;
  // Starts outside the label, so a popup handler that did not run cannot pass for one called at
  // (4, 6).
  POINT popupAt{-1, -1};

  void GripMouseDown(TObject* Sender, TMouseButton, TShiftState, int, int) {
    log.push_back("down");
    // Grip has the manual drag mode, so no drag starts unless this call begins it.
    static_cast<TControl*>(Sender)->BeginDrag(false);
  }
  void GripStartDrag(TObject* Sender, TDragObject*&) { log.push_back("start " + Name(Sender)); }
  void BinDragOver(TObject* Sender, TObject*, int, int, TDragState State, bool& Accept) {
    static const char* kStates[] = {"enter", "leave", "move"};
    std::string line = "over " + Name(Sender) + " " + kStates[State];
    // Moves arrive in varying numbers, so a line equal to the last one is left out. back() needs a
    // non-empty log, which holds because the mouse-down and start-drag lines come first.
    if (log.back() != line) log.push_back(line);
    Accept = true;
  }
  void BinDragDrop(TObject* Sender, TObject* Source, int, int) {
    log.push_back("drop " + Name(Sender));
    dropSource = Source;
  }
  void GripEndDrag(TObject* Sender, TObject* Target, int, int) {
    // Name dereferences its argument, so a null Target is logged as nil instead.
    log.push_back("end " + Name(Sender) + " " + (Target ? Name(Target) : "nil"));
  }
  void DockStartDock(TObject* Sender, TDragDockObject*&) { log.push_back("start dock " + Name(Sender)); }
  void DockEndDock(TObject* Sender, TObject* Target, int, int) {
    log.push_back("end dock " + Name(Sender) + " " + (Target ? Name(Target) : "nil"));
  }
  void GripContextPopup(TObject*, POINT MousePos, bool& Handled) {
    popupAt = MousePos;
    Handled = true;
  }

 private:
  // The cast is unchecked, so the object must be a component.
  static std::string Name(TObject* o) { return static_cast<TComponent*>(o)->Name(); }
};
// Published names tie the stored layout to the class: a field receives the object of its name, and
// an event value such as GripMouseDown is looked up among the methods. Both must match the
// layout's text.
QV_BEGIN_CLASS(TDragLabelForm, TForm)
  p.Field("Grip", &TDragLabelForm::Grip);
  p.Field("Bin", &TDragLabelForm::Bin);
  p.Field("Dock", &TDragLabelForm::Dock);
  p.Field("Site", &TDragLabelForm::Site);
  p.Method("GripMouseDown", &TDragLabelForm::GripMouseDown);
  p.Method("GripStartDrag", &TDragLabelForm::GripStartDrag);
  p.Method("BinDragOver", &TDragLabelForm::BinDragOver);
  p.Method("BinDragDrop", &TDragLabelForm::BinDragDrop);
  p.Method("GripEndDrag", &TDragLabelForm::GripEndDrag);
  p.Method("DockStartDock", &TDragLabelForm::DockStartDock);
  p.Method("DockEndDock", &TDragLabelForm::DockEndDock);
  p.Method("GripContextPopup", &TDragLabelForm::GripContextPopup);
QV_END_CLASS

const char* const kLayout =
    "object DragLabelForm: TDragLabelForm\n"
    "  Left = 100\n"
    "  Top = 100\n"
    "  Width = 400\n"
    "  Height = 260\n"
    "  BorderStyle = bsNone\n"
    "  object Grip: TDCRSimpleLabel\n"
    "    Left = 10\n"
    "    Top = 10\n"
    "    Caption = 'A caption much wider than the limit'\n"
    "    Constraints.MaxWidth = 60\n"
    "    Constraints.MinHeight = 30\n"
    "    DragCursor = crHandPoint\n"
    "    OnMouseDown = GripMouseDown\n"
    "    OnStartDrag = GripStartDrag\n"
    "    OnEndDrag = GripEndDrag\n"
    "    OnContextPopup = GripContextPopup\n"
    "  end\n"
    "  object Bin: TDCRSimpleLabel\n"
    "    Left = 200\n"
    "    Top = 10\n"
    "    AutoSize = False\n"
    "    Width = 100\n"
    "    Height = 50\n"
    "    Caption = 'Bin'\n"
    "    OnDragOver = BinDragOver\n"
    "    OnDragDrop = BinDragDrop\n"
    "  end\n"
    "  object Dock: TDCRSimpleLabel\n"
    "    Left = 10\n"
    "    Top = 80\n"
    "    Caption = 'Dock me'\n"
    "    DragKind = dkDock\n"
    "    DragMode = dmAutomatic\n"
    "    OnStartDock = DockStartDock\n"
    "    OnEndDock = DockEndDock\n"
    "  end\n"
    "  object Site: TPanel\n"
    "    Left = 150\n"
    "    Top = 120\n"
    "    Width = 200\n"
    "    Height = 120\n"
    "    DockSite = True\n"
    "  end\n"
    "end\n";

class LabelDragDockTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Parks the cursor outside the form, which stands at (100, 100), so no label is under it at
    // the start.
    SetCursorPos(0, 0);
    // Both registrations must precede ReadLayout, which finds the classes by name.
    RegisterComponentClass(TDragLabelForm::StaticClass());
    RegisterDecorClasses();
    form = Create<TDragLabelForm>(nullptr);
    ReadLayout(form, ParseLayout(kLayout));
  }
  void TearDown() override {
    // A test that stops at an ASSERT may leave the button down or a drag running, so the button is
    // released while the form still exists.
    Mouse(MOUSEEVENTF_LEFTUP);
    Free(form);
    SetCursorPos(0, 0);
    qv_test::PumpPending();
  }
  void ShowForm() {
    form->Show();
    SetForegroundWindow(form->Handle());
    // The wait has a limit and its result is not checked, so a form that stays inactive shows up
    // only in the later checks.
    qv_test::PumpUntil([&] { return form->Active(); }, 3000);
    qv_test::PumpPending();
  }
  POINT At(TControl* c, int x, int y) {
    // A label's position is relative to its parent, so the parent's window does the conversion:
    // (5, 5) in Grip is (15, 15) in the form and (115, 115) on the screen, as the form has no
    // border.
    POINT p{c->Left() + x, c->Top() + y};
    ::ClientToScreen(c->Parent()->Handle(), &p);
    return p;
  }
  // Moves the real mouse and lets the move arrive (at the drag, while one runs).
  void MoveTo(POINT p) {
    SetCursorPos(p.x, p.y);
    if (!CurrentDragObject()) {
      // Without a drag there is no position to compare, so the false condition just pumps messages
      // until the time limit.
      qv_test::PumpUntil([] { return false; }, 60);
      return;
    }
    qv_test::PumpUntil([&] {
      // The drag object is fetched anew each time because it can vanish while messages run; that
      // ends the wait too.
      TDragObject* o = CurrentDragObject();
      return !o || (o->DragPos.x == p.x && o->DragPos.y == p.y);
    }, 3000);
  }
  // Presses the left button, which begins a drag.
  void PressToDrag() {
    Mouse(MOUSEEVENTF_LEFTDOWN);
    qv_test::PumpUntil([] { return CurrentDragObject() != nullptr; }, 3000);
  }
  // Acts wherever the cursor is, since no coordinates are given, so MoveTo comes first. SendInput
  // only queues the event, hence the pumping afterwards.
  void Mouse(DWORD flags) {
    INPUT in{};
    in.type = INPUT_MOUSE;
    in.mi.dwFlags = flags;
    SendInput(1, &in, sizeof in);
    qv_test::PumpUntil([] { return false; }, 60);
  }

  qv_test::DialogRecorder dialogs;
  TDragLabelForm* form = nullptr;
};

TEST_F(LabelDragDockTest, TheStoredPropertiesAndEventsAreRead) {
  TDCRSimpleLabel* grip = form->Grip;
  ASSERT_NE(grip, nullptr);
  EXPECT_EQ(grip->DragCursor(), crHandPoint);
  EXPECT_EQ(grip->DragMode(), dmManual);
  EXPECT_EQ(grip->DragKind(), dkDrag);
  EXPECT_EQ(grip->Constraints()->MaxWidth(), 60);
  EXPECT_EQ(grip->Constraints()->MinHeight(), 30);
  EXPECT_TRUE(grip->OnStartDrag.Assigned());
  EXPECT_TRUE(grip->OnEndDrag.Assigned());
  EXPECT_TRUE(grip->OnContextPopup.Assigned());
  EXPECT_TRUE(form->Bin->OnDragOver.Assigned());
  EXPECT_TRUE(form->Bin->OnDragDrop.Assigned());
  EXPECT_EQ(form->Dock->DragKind(), dkDock);
  EXPECT_EQ(form->Dock->DragMode(), dmAutomatic);
  EXPECT_TRUE(form->Dock->OnStartDock.Assigned());
  EXPECT_TRUE(form->Dock->OnEndDock.Assigned());
  EXPECT_TRUE(form->Site->DockSite());
  // A new label has the defaults of the published list.
  TDCRSimpleLabel fresh(nullptr);
  EXPECT_EQ(fresh.DragCursor(), crDrag);
  EXPECT_EQ(fresh.DragMode(), dmManual);
  EXPECT_EQ(fresh.DragKind(), dkDrag);
  EXPECT_TRUE(fresh.Constraints()->Empty());
}

TEST_F(LabelDragDockTest, TheLabelSizesItselfWithinItsLimits) {
  TDCRSimpleLabel* grip = form->Grip;
  // The caption is far wider than 60 pixels and lower than 30.
  EXPECT_EQ(grip->Width(), 60);
  EXPECT_EQ(grip->Height(), 30);
  // A short caption needs less than the maximum width, so the label shrinks, but the minimum
  // height still holds.
  grip->SetCaption("x");
  EXPECT_LT(grip->Width(), 60);
  EXPECT_EQ(grip->Height(), 30);
  // Zero lifts a limit. The caption is set again afterwards to make the label measure itself
  // without them.
  grip->Constraints()->SetMaxWidth(0);
  grip->Constraints()->SetMinHeight(0);
  grip->SetCaption("A caption much wider than the limit");
  EXPECT_GT(grip->Width(), 60);
  EXPECT_LT(grip->Height(), 30);
}

TEST_F(LabelDragDockTest, ADragBegunFromTheLabelsMouseDownReachesTheDropTarget) {
  ShowForm();
  MoveTo(At(form->Grip, 5, 5));
  PressToDrag();
  ASSERT_TRUE(form->Grip->Dragging());
  MoveTo(At(form->Bin, 20, 20));
  // The first position on Bin yields the enter line; the second makes sure a move follows it.
  MoveTo(At(form->Bin, 30, 25));
  Mouse(MOUSEEVENTF_LEFTUP);
  // The drag runs on messages, so the log is complete only once the drag object is gone.
  ASSERT_TRUE(qv_test::PumpUntil([&] { return CurrentDragObject() == nullptr; }, 3000));
  EXPECT_EQ(form->log, (std::vector<std::string>{"down", "start Grip", "over Bin enter", "over Bin move",
                                                 "drop Bin", "end Grip Bin"}));
  EXPECT_EQ(form->dropSource, form->Grip);
}

// Dock drags automatically, so pressing the button is enough and no mouse-down handler is
// involved.
TEST_F(LabelDragDockTest, ALabelOfDragKindDockDocksOntoTheSite) {
  ShowForm();
  MoveTo(At(form->Dock, 3, 3));
  PressToDrag();
  ASSERT_TRUE(form->Dock->Dragging());
  POINT inSite{10, 10};
  ::ClientToScreen(form->Site->Handle(), &inSite);
  MoveTo(inSite);
  Mouse(MOUSEEVENTF_LEFTUP);
  ASSERT_TRUE(qv_test::PumpUntil([&] { return CurrentDragObject() == nullptr; }, 3000));
  EXPECT_EQ(form->log, (std::vector<std::string>{"start dock Dock", "end dock Dock Site"}));
  EXPECT_EQ(form->Dock->Parent(), form->Site);
  // The label keeps its grip point: it was held at (3, 3) and dropped at (10, 10) in the panel, so
  // its corner lands at 10 - 3 = 7.
  EXPECT_EQ(form->Dock->Left(), 7);
  EXPECT_EQ(form->Dock->Top(), 7);
}

TEST_F(LabelDragDockTest, ARightClickAsksTheLabelsContextPopupFirst) {
  ShowForm();
  // The message carries screen coordinates, here (114, 116), while the handler must receive them
  // relative to the label, (4, 6).
  const POINT p = At(form->Grip, 4, 6);
  // Sent to the window under the mouse, which passes it to the label there.
  form->Perform(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(form->Handle()), MAKELPARAM(p.x, p.y));
  EXPECT_EQ(form->popupAt.x, 4);
  EXPECT_EQ(form->popupAt.y, 6);
}

}  // namespace
}  // namespace qv::decor
