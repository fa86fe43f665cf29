// Frames and scrolling: a frame class reads its own stored layout when it is made, also when
// a form's layout places it (twice, under two names); a form with AutoScroll shows scroll
// bars for children beyond its client area and moves them when scrolled.
#include <gtest/gtest.h>

#include "classes/layout_reader.h"
#include "classes/publish.h"
#include "gui/buttons/button.h"
#include "gui/edits/edit.h"
#include "gui/forms/forms.h"
#include "gui/forms/frames.h"
#include "gui/statics/label.h"
#include "gui_test_support.h"

namespace qv_test_frames {

using namespace qv;

// A frame class with its own layout (a program keeps it as a resource named after the class).
class TAddressFrame : public TFrame {
  QV_CLASS(TAddressFrame)
 public:
  using TFrame::TFrame;

 protected:
  // Hands the layout out through Text and returns true to say there is one. Its size of 200 by 60
  // is the frame's default, which the form's layout may override.
  bool GetFrameLayout(std::string& Text) override {
    Text =
        "object AddressFrame: TAddressFrame\n"
        "  Width = 200\n"
        "  Height = 60\n"
        "  object NameLabel: TLabel\n"
        "    Left = 4\n"
        "    Top = 4\n"
        "    Caption = 'Empfänger'\n"
        "  end\n"
        "  object NameEdit: TEdit\n"
        "    Left = 4\n"
        "    Top = 24\n"
        "    Width = 150\n"
        "  end\n"
        "end\n";
    return true;
  }
};
QV_SIMPLE_CLASS(TAddressFrame, TFrame)

class FrameTest : public ::testing::Test {
 protected:
  // Lets a form's layout create the frame from its class name alone.
  void SetUp() override { RegisterComponentClass(TAddressFrame::StaticClass()); }
  qv_test::DialogRecorder dialogs;
};

TEST_F(FrameTest, AFormsLayoutPlacesTheFrameWithItsOwnLayout) {
  // The frame's own layout is applied before the form's values: Sender gives no width and keeps
  // 200, while Receiver's 250 replaces it.
  TForm* form = Create<TForm>(Application);
  ReadLayout(form, ParseLayout("object F: TForm\n"
                               "  Left = -2000\n"
                               "  Top = -2000\n"
                               "  object Sender: TAddressFrame\n"
                               "    Left = 10\n"
                               "    Top = 10\n"
                               "  end\n"
                               "  object Receiver: TAddressFrame\n"
                               "    Left = 10\n"
                               "    Top = 80\n"
                               "    Width = 250\n"
                               "  end\n"
                               "end\n"));
  auto* sender = form->Find<TAddressFrame>("Sender");
  auto* receiver = form->Find<TAddressFrame>("Receiver");
  ASSERT_NE(sender, nullptr);
  ASSERT_NE(receiver, nullptr);
  EXPECT_EQ(sender->Parent(), form);
  // The frame's own size, overridden where the form says so.
  EXPECT_EQ(sender->Width(), 200);
  EXPECT_EQ(sender->Height(), 60);
  EXPECT_EQ(receiver->Width(), 250);
  EXPECT_EQ(receiver->Top(), 80);
  // Each frame holds its own children, named within the frame.
  for (TAddressFrame* f : {sender, receiver}) {
    // Both frames have a child called NameEdit; the names do not clash because each frame owns its
    // own children.
    auto* edit = f->Find<TEdit>("NameEdit");
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->Parent(), f);
    EXPECT_EQ(edit->Owner(), f);
    EXPECT_EQ(edit->Width(), 150);
    EXPECT_EQ(f->Find<TLabel>("NameLabel")->Caption(), "Empfänger");
  }
  EXPECT_NE(sender->Find<TEdit>("NameEdit"), receiver->Find<TEdit>("NameEdit"));
  // The windows must nest as the controls do: edit in frame, frame in form.
  form->HandleNeeded();
  EXPECT_EQ(GetParent(sender->Find<TEdit>("NameEdit")->Handle()), sender->Handle());
  EXPECT_EQ(GetParent(sender->Handle()), form->Handle());
  Free(form);
}

// Without a layout the frame starts with no children, yet it still accepts controls placed on it.
TEST_F(FrameTest, APlainFrameHasNoLayoutOfItsOwn) {
  TForm* form = Create<TForm>(Application);
  auto* f = Create<TFrame>(form);
  f->SetParent(form);
  EXPECT_EQ(f->ControlCount(), 0);
  EXPECT_TRUE(f->ControlStyle() & csAcceptsControls);
  Free(form);
}

class ScrollingFormTest : public ::testing::Test {
 protected:
  // The near button ends at 90 across and 35 down, well inside the form, so it calls for no scroll
  // bar by itself.
  void SetUp() override {
    form = Create<TForm>(Application);
    form->SetBounds(-2000, -2000, 300, 200);
    form->SetAutoScroll(true);
    form->HandleNeeded();
    nearBtn = Create<TButton>(form);
    nearBtn->SetParent(form);
    nearBtn->SetBounds(10, 10, 80, 25);
  }
  void TearDown() override { Free(form); }
  // Reads the style of the live window, so it tells whether the bar is really there and not just
  // what the form believes.
  bool HasStyle(DWORD bit) { return (GetWindowLongA(form->Handle(), GWL_STYLE) & bit) != 0; }
  qv_test::DialogRecorder dialogs;
  TForm* form = nullptr;
  TButton* nearBtn = nullptr;
};

TEST_F(ScrollingFormTest, BarsAppearForChildrenBeyondTheClientAreaAndGoAgain) {
  EXPECT_FALSE(HasStyle(WS_VSCROLL));
  EXPECT_FALSE(HasStyle(WS_HSCROLL));
  auto* farBtn = Create<TButton>(form);
  farBtn->SetParent(form);
  farBtn->SetBounds(10, 500, 80, 25);
  EXPECT_TRUE(HasStyle(WS_VSCROLL));
  EXPECT_FALSE(HasStyle(WS_HSCROLL));
  // The range reaches to the lower edge of the farthest child: 500 + 25.
  EXPECT_EQ(form->VertScrollBar()->Range(), 525);
  // The right edge is now at 780, far beyond a form 300 wide.
  farBtn->SetLeft(700);
  EXPECT_TRUE(HasStyle(WS_HSCROLL));
  // Freeing the child must measure the range again; what is left fits, so both bars go.
  Free(farBtn);
  EXPECT_FALSE(HasStyle(WS_VSCROLL));
  EXPECT_FALSE(HasStyle(WS_HSCROLL));
}

TEST_F(ScrollingFormTest, ScrollingMovesTheChildrenAndStopsAtTheEnd) {
  auto* farBtn = Create<TButton>(form);
  farBtn->SetParent(form);
  farBtn->SetBounds(10, 500, 80, 25);
  RECT cr{};
  GetClientRect(form->Handle(), &cr);
  SendMessageA(form->Handle(), WM_VSCROLL, SB_LINEDOWN, 0);
  EXPECT_EQ(form->VertScrollBar()->Position(), form->VertScrollBar()->Increment());
  // Top is relative to the visible client area, so it falls by as much as the position rises.
  EXPECT_EQ(nearBtn->Top(), 10 - form->VertScrollBar()->Increment());
  // The child's window moved with it.
  RECT wr{};
  GetWindowRect(nearBtn->Handle(), &wr);
  POINT origin{0, 0};
  // Turns the client area's corner into screen coordinates, the ones GetWindowRect answers in.
  ClientToScreen(form->Handle(), &origin);
  EXPECT_EQ(wr.top - origin.y, nearBtn->Top());

  SendMessageA(form->Handle(), WM_VSCROLL, SB_BOTTOM, 0);
  // The last position is the range less the visible height. With a client height of 170 it would
  // be 355: the far button then stands at 145 and ends at 170.
  const int limit = 525 - cr.bottom;
  EXPECT_EQ(form->VertScrollBar()->Position(), limit);
  EXPECT_EQ(farBtn->Top() + farBtn->Height(), cr.bottom);  // the last child ends at the bottom
  SCROLLINFO si{sizeof si, SIF_POS};
  // The window's own scroll bar must agree with the position the form keeps.
  GetScrollInfo(form->Handle(), SB_VERT, &si);
  EXPECT_EQ(si.nPos, limit);

  SendMessageA(form->Handle(), WM_VSCROLL, SB_TOP, 0);
  // Back at the top, the children have exactly their first places again, so scrolling leaves no
  // drift.
  EXPECT_EQ(nearBtn->Top(), 10);
  EXPECT_EQ(farBtn->Top(), 500);
}

TEST_F(ScrollingFormTest, SwitchingAutoScrollOffScrollsBackAndTakesTheBarsAway) {
  auto* farBtn = Create<TButton>(form);
  farBtn->SetParent(form);
  farBtn->SetBounds(10, 500, 80, 25);
  // Moves the children as scrolling by message does: 500 - 100 = 400.
  form->VertScrollBar()->SetPosition(100);
  EXPECT_EQ(farBtn->Top(), 400);
  // The offset has to be undone along with the bars, otherwise the children would stay 100 too
  // high with no means of scrolling back.
  form->SetAutoScroll(false);
  EXPECT_EQ(farBtn->Top(), 500);
  EXPECT_FALSE(HasStyle(WS_VSCROLL));
}

}  // namespace qv_test_frames
