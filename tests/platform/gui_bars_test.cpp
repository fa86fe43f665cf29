// Tool bars and status bars of the class library on the real system controls: buttons in
// their places, clicks and check buttons, custom drawing through the events, panels laid
// out by width, simple mode, and both read from a stored layout.
#include <windows.h>
// after windows.h
#include <commctrl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "classes/layout_reader.h"
#include "classes/publish.h"
#include "gui/forms/forms.h"
#include "gui/graphics/image_list.h"
#include "gui/forms/menus.h"
#include "gui/bars/status_bar.h"
#include "gui/bars/tool_bar.h"
#include "gui_test_support.h"

namespace qv {
namespace {

// Compares the library's tool bar and status bar objects with what the system controls behind them
// report. The tests set properties on the objects, show the form and then question the window with
// TB_ or SB_ messages; clicks go the other way, as mouse messages to the window that must come out
// as OnClick events. BarsTest and StatusBarTest each build a form with one bar, and the form owns
// what is put on it. The last test reads both kinds of bar from a layout into a form with
// published fields.
class BarsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    form = Create<TForm>(nullptr);
    form->SetBounds(50, 50, 400, 300);
    bar = Create<TToolBar>(form);
    bar->SetParent(form);
    // Without an alignment the bar keeps the bounds set next instead of being placed by the form.
    bar->SetAlign(alNone);
    bar->SetBounds(0, 0, 300, 30);
  }
  void TearDown() override { Free(form); }
  // The form owns the button, while the bar is its parent. The parent is set last, so the button
  // joins the bar with its style and caption already in place.
  TToolButton* AddButton(TToolButtonStyle style, const std::string& caption = "") {
    auto* b = Create<TToolButton>(form);
    b->SetStyle(style);
    b->SetCaption(caption);
    b->SetParent(bar);
    return b;
  }
  // A left click at the middle of button Index, as the mouse would give it.
  void ClickButton(int Index) {
    RECT r{};
    // A failed ASSERT leaves only this helper; the calling test goes on.
    ASSERT_TRUE(SendMessageA(bar->Handle(), TB_GETITEMRECT, Index, reinterpret_cast<LPARAM>(&r)));
    // The rectangle and the mouse messages both use the bar's client coordinates, so no conversion
    // is needed. A button from 23 to 46 is clicked at x = 34.
    const LPARAM at = MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    SendMessageA(bar->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, at);
    SendMessageA(bar->Handle(), WM_LBUTTONUP, 0, at);
    // Handles what the click has posted, so that the caller sees its results at once.
    qv_test::PumpPending();
  }

  qv_test::DialogRecorder dialogs;
  TForm* form = nullptr;
  TToolBar* bar = nullptr;
  std::vector<TObject*> clicks;
};

TEST_F(BarsTest, ButtonsStandWhereTheBarShowsThem) {
  TToolButton* a = AddButton(tbsButton);
  TToolButton* sep = AddButton(tbsSeparator);
  TToolButton* c = AddButton(tbsCheck);
  form->Show();
  ASSERT_EQ(SendMessageA(bar->Handle(), TB_BUTTONCOUNT, 0, 0), 3);
  EXPECT_EQ(a->Index(), 0);
  EXPECT_EQ(sep->Index(), 1);
  EXPECT_EQ(c->Index(), 2);
  for (int i = 0; i < 3; ++i) {
    RECT r{};
    SendMessageA(bar->Handle(), TB_GETITEMRECT, i, reinterpret_cast<LPARAM>(&r));
    TToolButton* b = bar->Buttons(i);
    EXPECT_EQ(b->Left(), r.left) << i;
    EXPECT_EQ(b->Width(), r.right - r.left) << i;
  }
  EXPECT_LT(sep->Width(), a->Width());  // a separator is narrow
  // A button freed leaves the bar and the others move up.
  Free(sep);
  EXPECT_EQ(SendMessageA(bar->Handle(), TB_BUTTONCOUNT, 0, 0), 2);
  EXPECT_EQ(c->Index(), 1);
  // With the separator gone, the check button starts exactly at the right edge of the first one.
  EXPECT_EQ(c->Left(), a->Left() + a->Width());
}

// The hot image list reaches the system control and is forgotten when it is freed.
TEST_F(BarsTest, HotImagesReachTheControlAndGoWithTheirList) {
  // Neither list has an owner, so the test has to free both.
  auto* images = Create<TImageList>(nullptr);
  auto* hot = Create<TImageList>(nullptr);
  bar->SetImages(images);
  bar->SetHotImages(hot);
  EXPECT_EQ(bar->HotImages(), hot);
  EXPECT_EQ(reinterpret_cast<HIMAGELIST>(SendMessageA(bar->Handle(), TB_GETHOTIMAGELIST, 0, 0)), hot->Handle());
  // Freed while still set on the bar, which must then drop it from its own property and from the
  // system control.
  Free(hot);
  EXPECT_EQ(bar->HotImages(), nullptr);
  EXPECT_EQ(SendMessageA(bar->Handle(), TB_GETHOTIMAGELIST, 0, 0), 0);
  bar->SetImages(nullptr);
  Free(images);
}

TEST_F(BarsTest, ClicksReachTheButtonAndCheckButtonsStayDown) {
  TToolButton* a = AddButton(tbsButton);
  TToolButton* c = AddButton(tbsCheck);
  struct Sink : TObject {
    // Click writes through this pointer without a check, so it has to be set before the first
    // click.
    std::vector<TObject*>* log;
    void Click(TObject* s) { log->push_back(s); }
  } sink;
  sink.log = &clicks;
  a->OnClick = TNotifyEvent(&sink, &Sink::Click);
  c->OnClick = TNotifyEvent(&sink, &Sink::Click);
  form->Show();
  ClickButton(0);
  ClickButton(1);
  ASSERT_EQ(clicks.size(), 2u);
  EXPECT_EQ(clicks[0], a);
  EXPECT_EQ(clicks[1], c);
  // A plain button comes up again after the click, while a check button keeps its state until it
  // is clicked again.
  EXPECT_FALSE(a->Down());
  EXPECT_TRUE(c->Down());
  ClickButton(1);
  EXPECT_FALSE(c->Down());
  // Down set from the program shows on the bar.
  c->SetDown(true);
  EXPECT_TRUE(SendMessageA(bar->Handle(), TB_ISBUTTONCHECKED, c->Command(), 0));
  // A disabled button does not click.
  a->SetEnabled(false);
  ClickButton(0);
  // One click on the first button and two on the check button make three. Neither SetDown nor the
  // click on the disabled button adds one.
  EXPECT_EQ(clicks.size(), 3u);
}

struct DrawLog : TObject {
  std::vector<std::string> entries;
  bool skipButtons = false;
  void Bar(TToolBar* Sender, const RECT& R, TCustomDrawStage Stage, bool& DefaultDraw) {
    // An entry reads "bar 0 dc": the stage as a number, then whether the canvas has a device
    // context during the event.
    entries.push_back("bar " + std::to_string(Stage) + (Sender->Canvas()->HandleAllocated() ? " dc" : " nodc"));
  }
  void Button(TToolBar* Sender, TToolButton* Button, TCustomDrawState State, TCustomDrawStage Stage,
              TTBCustomDrawFlags& Flags, bool& DefaultDraw) {
    // "button 1 0 checked" stands for the button with index 1 at stage 0, with the checked state
    // set.
    entries.push_back("button " + std::to_string(Button->Index()) + " " + std::to_string(Stage) +
                      ((State & cdsChecked) ? " checked" : ""));
    if (skipButtons) {
      // Keeps the bar from drawing the button over the colour filled in here. In a Windows colour
      // value red is the low byte, so 0x0000FF is pure red.
      DefaultDraw = false;
      Sender->Canvas()->Brush()->SetColor(static_cast<TColor>(0x0000FF));
      // The bounds are relative to the bar, and so is the bar's canvas, so the rectangle can be
      // used as it is.
      RECT r = Button->BoundsRect();
      Sender->Canvas()->FillRect(r);
    }
  }
};

TEST_F(BarsTest, CustomDrawEventsGetTheBarAndEachButtonWithTheirState) {
  AddButton(tbsButton);
  TToolButton* c = AddButton(tbsCheck);
  c->SetDown(true);
  DrawLog log;
  log.skipButtons = true;
  bar->OnAdvancedCustomDraw = TTBAdvancedCustomDrawEvent(&log, &DrawLog::Bar);
  bar->OnAdvancedCustomDrawButton = TTBAdvancedCustomDrawBtnEvent(&log, &DrawLog::Button);
  form->Show();
  // RDW_UPDATENOW makes the window paint before the call returns, so the log and the pixels can be
  // read straight away.
  RedrawWindow(bar->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
  // Looks for single entries instead of comparing the whole log, since the bar may paint more than
  // once and at more than one stage.
  auto has = [&](const std::string& e) { return std::find(log.entries.begin(), log.entries.end(), e) != log.entries.end(); };
  EXPECT_TRUE(has("bar 0 dc"));
  EXPECT_TRUE(has("button 0 0"));
  EXPECT_TRUE(has("button 1 0 checked"));
  // The canvas holds the paint's DC only while an event runs.
  EXPECT_FALSE(bar->Canvas()->HandleAllocated());
  // What the button event painted stays (the bar skipped its own drawing).
  HDC dc = GetDC(bar->Handle());
  // Reads the pixel in the middle of the check button, well inside the filled area.
  const COLORREF px = GetPixel(dc, c->Left() + c->Width() / 2, c->Top() + c->Height() / 2);
  ReleaseDC(bar->Handle(), dc);
  EXPECT_EQ(px, 0x0000FFu);
}

TEST_F(BarsTest, CaptionsAndLongCaptionsReachTheControl) {
  bar->SetShowCaptions(true);
  // Far longer than a usual caption, so a fixed buffer on the way to the control would cut it
  // short and fail the comparison.
  const std::string longText(5000, 'W');
  TToolButton* b = AddButton(tbsButton, "Senden");
  TToolButton* l = AddButton(tbsButton, longText);
  form->Show();
  auto textOf = [&](TToolButton* x) {
    // The control is asked twice: without a buffer it returns the length alone, then it copies the
    // text. It answers -1 on failure, which counts as an empty text here. The buffer has one
    // character more for the terminating null, so 5000 characters take 5001, and the resize cuts
    // it off again.
    const LRESULT n = SendMessageA(bar->Handle(), TB_GETBUTTONTEXTA, x->Command(), 0);
    std::string s(static_cast<size_t>(n > 0 ? n : 0) + 1, '\0');
    SendMessageA(bar->Handle(), TB_GETBUTTONTEXTA, x->Command(), reinterpret_cast<LPARAM>(s.data()));
    s.resize(static_cast<size_t>(n > 0 ? n : 0));
    return s;
  };
  EXPECT_EQ(textOf(b), "Senden");
  EXPECT_EQ(textOf(l), longText);
  b->SetCaption("Neu");
  EXPECT_EQ(textOf(b), "Neu");
}

// ---------------------------------------------------------------------------------------
// Status bars.

class StatusBarTest : public ::testing::Test {
 protected:
  void SetUp() override {
    form = Create<TForm>(nullptr);
    form->SetBounds(50, 50, 400, 300);
    sb = Create<TStatusBar>(form);
    sb->SetParent(form);
    sb->SetBounds(0, 220, 380, 20);
  }
  void TearDown() override { Free(form); }
  std::vector<int> Parts() {
    // With a count of 0 the control returns just the number of parts. The second call then fills
    // in the right edge of each part, where -1 stands for the right end of the bar.
    const int n = static_cast<int>(SendMessageA(sb->Handle(), SB_GETPARTS, 0, 0));
    std::vector<int> v(static_cast<size_t>(n));
    if (n) SendMessageA(sb->Handle(), SB_GETPARTS, n, reinterpret_cast<LPARAM>(v.data()));
    return v;
  }
  std::string PartText(int i) {
    // The low word of the answer is the length; the high word tells how the part is drawn and must
    // not be counted.
    const LRESULT n = LOWORD(SendMessageA(sb->Handle(), SB_GETTEXTLENGTHA, i, 0));
    std::string s(static_cast<size_t>(n) + 1, '\0');
    SendMessageA(sb->Handle(), SB_GETTEXTA, i, reinterpret_cast<LPARAM>(s.data()));
    s.resize(static_cast<size_t>(n));
    return s;
  }
  qv_test::DialogRecorder dialogs;
  TForm* form = nullptr;
  TStatusBar* sb = nullptr;
};

TEST_F(StatusBarTest, PanelsAreLaidOutByWidthWithTheLastFillingTheBar) {
  sb->Panels()->Add()->SetWidth(60);
  TStatusPanel* second = sb->Panels()->Add();
  second->SetWidth(80);
  second->SetText("Zwei");
  TStatusPanel* last = sb->Panels()->Add();
  last->SetWidth(10);
  last->SetText("Rest");
  form->Show();
  // The bar stands at the bottom without having been told to, although the fixture gave it bounds
  // of its own.
  EXPECT_EQ(sb->Align(), alBottom);
  // Widths become right edges: 60, then 60 + 80 = 140. The last panel gets -1 whatever its width
  // is.
  EXPECT_EQ(Parts(), (std::vector<int>{60, 140, -1}));
  RECT r{};
  SendMessageA(sb->Handle(), SB_GETRECT, 2, reinterpret_cast<LPARAM>(&r));
  EXPECT_GT(r.right - r.left, 100);  // far more than its own width of 10
  EXPECT_EQ(PartText(1), "Zwei");
  EXPECT_EQ(PartText(2), "Rest");
  // Width changes lay the bar out again; centred text is sent the control's way.
  second->SetWidth(100);
  second->SetAlignment(taCenter);
  // The first edge stays at 60 and the second moves to 60 + 100 = 160.
  EXPECT_EQ(Parts(), (std::vector<int>{60, 160, -1}));
  // A leading tab is how the system control is told to centre a part's text, so it comes back with
  // the text.
  EXPECT_EQ(PartText(1), "\tZwei");
}

TEST_F(StatusBarTest, SimplePanelAndBarsWithoutPanelsShowSimpleText) {
  sb->SetSimpleText("Bereit");
  form->Show();
  // Without any panel the bar still has one part, which carries the simple text.
  EXPECT_EQ(Parts().size(), 1u);
  EXPECT_EQ(PartText(0), "Bereit");
  sb->Panels()->Add()->SetText("Eins");
  sb->SetSimplePanel(true);
  EXPECT_TRUE(SendMessageA(sb->Handle(), SB_ISSIMPLE, 0, 0));
  sb->SetSimplePanel(false);
  EXPECT_FALSE(SendMessageA(sb->Handle(), SB_ISSIMPLE, 0, 0));
  // Leaving simple mode brings the panel's text back; the simple text has not overwritten it.
  EXPECT_EQ(PartText(0), "Eins");
}

// ---------------------------------------------------------------------------------------
// Both from a stored layout.

class TBarsForm : public TForm {
  QV_CLASS(TBarsForm)
 public:
  using TForm::TForm;
  TToolBar* Bar = nullptr;
  TToolButton* Drop = nullptr;
  TPopupMenu* Menu = nullptr;
  TStatusBar* Status = nullptr;
};
// Publishes the pointers under the names the components have in the layout, so that reading it
// fills them in. The button called First has no field and is reached through the bar instead.
QV_BEGIN_CLASS(TBarsForm, TForm)
  p.Field("Bar", &TBarsForm::Bar);
  p.Field("Drop", &TBarsForm::Drop);
  p.Field("Menu", &TBarsForm::Menu);
  p.Field("Status", &TBarsForm::Status);
QV_END_CLASS

TEST(BarsLayoutTest, ToolBarButtonsAndPanelsAreReadFromALayout) {
  qv_test::DialogRecorder dialogs;
  RegisterComponentClass(TBarsForm::StaticClass());
  auto* form = Create<TBarsForm>(nullptr);
  // The Drop button refers to Menu before the layout has come to that object, so the reference can
  // only be settled once Menu exists. The panels are written as a collection between angle
  // brackets, not as child objects.
  ReadLayout(form, ParseLayout("object BarsForm: TBarsForm\n"
                               "  object Bar: TToolBar\n"
                               "    Flat = True\n"
                               "    ShowCaptions = True\n"
                               "    EdgeBorders = [ebTop, ebBottom]\n"
                               "    object First: TToolButton\n"
                               "      Caption = 'Eins'\n"
                               "      ImageIndex = 2\n"
                               "    end\n"
                               "    object Drop: TToolButton\n"
                               "      Caption = 'Mehr'\n"
                               "      Style = tbsDropDown\n"
                               "      DropdownMenu = Menu\n"
                               "    end\n"
                               "  end\n"
                               "  object Menu: TPopupMenu\n"
                               "  end\n"
                               "  object Status: TStatusBar\n"
                               "    SimpleText = 'Bereit'\n"
                               "    Panels = <\n"
                               "      item\n"
                               "        Text = 'A'\n"
                               "        Width = 70\n"
                               "      end\n"
                               "      item\n"
                               "        Alignment = taRightJustify\n"
                               "      end>\n"
                               "  end\n"
                               "end\n"));
  // The checks below go through all four pointers, so the test stops here if one was not filled
  // in.
  ASSERT_TRUE(form->Bar && form->Drop && form->Menu && form->Status);
  EXPECT_TRUE(form->Bar->Flat());
  EXPECT_TRUE(form->Bar->ShowCaptions());
  EXPECT_EQ(form->Bar->EdgeBorders(), ebTop | ebBottom);
  ASSERT_EQ(form->Bar->ButtonCount(), 2);
  EXPECT_EQ(form->Bar->Buttons(0)->ImageIndex(), 2);
  EXPECT_EQ(form->Bar->Buttons(1), form->Drop);
  EXPECT_EQ(form->Drop->Style(), tbsDropDown);
  EXPECT_EQ(form->Drop->DropdownMenu(), form->Menu);
  ASSERT_EQ(form->Status->Panels()->Count(), 2);
  EXPECT_EQ(form->Status->Panels()->Items(0)->Width(), 70);
  EXPECT_EQ(form->Status->Panels()->Items(1)->Alignment(), taRightJustify);
  // The edges make the client area smaller than the bar.
  form->Show();
  RECT cr{};
  GetClientRect(form->Bar->Handle(), &cr);
  // A client rectangle starts at 0, so its bottom is the client height. The top and bottom edges
  // together take 4 pixels of the bar.
  EXPECT_EQ(cr.bottom, form->Bar->Height() - 4);
  // A freed menu is forgotten by its button.
  Free(form->Menu);
  EXPECT_EQ(form->Drop->DropdownMenu(), nullptr);
  Free(form);
}

}  // namespace
}  // namespace qv
