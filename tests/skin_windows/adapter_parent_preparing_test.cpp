// A control of the class library whose parent is still preparing its picture holds its paint
// back (the window is only validated); the parent's "I have painted" request then makes it
// paint, and only once the parent has stopped preparing. The fixture: a panel whose answer to
// "are you preparing?" the test switches, with one control of each kind of adapter on it.
#include <windows.h>
// after windows.h
#include <commctrl.h>

#include <functional>
#include <string>
#include <vector>

#include "gdi/messages/alpha_message.h"
#include "gdi/common_data/common_data.h"
#include "gui/buttons/button.h"
#include "gui/buttons/check_box.h"
#include "gui/edits/edit.h"
#include "gui/statics/panel.h"
#include "skin_windows/adapter_fixture.h"
#include "windows/controls/buttons/button_wnd.h"
#include "windows/controls/buttons/check_box_wnd.h"
#include "windows/controls/edits/edit_wnd.h"
#include "windows/controls/bars/tool_bar_wnd.h"

namespace qv::skin::test {
namespace {

constexpr COLORREF kMark = RGB(255, 0, 255);

// Sits in front of the panel's WindowProc and answers AC_QUERYPREPARING as told.
class PreparingAnswer : public TObject {
 public:
  explicit PreparingAnswer(TControl* Control) : control_(Control), old_(Control->WindowProc) {
    Control->WindowProc = TWndMethod(this, &PreparingAnswer::WndProc);
  }
  ~PreparingAnswer() override { control_->WindowProc = old_; }
  void WndProc(TMessage& m) {
    if (m.Msg == SM_ALPHACMD && AlphaSubCommand(m) == AC_QUERYPREPARING) {
      ++Asked;
      m.Result = Preparing ? 1 : 0;
      return;
    }
    old_(m);
  }
  bool Preparing = false;
  int Asked = 0;

 private:
  TControl* control_;
  TWndMethod old_;
};

struct Made {
  HWND Wnd = nullptr;
  TControl* Control = nullptr;  // nil for a window of the system
  TsCommonData* Data = nullptr;  // nil when the adapter owns its data
  TacMainWnd* Adapter = nullptr;
  POINT Probe{};                 // a client point the adapter's paint covers
};

class ParentPreparingTest : public AdapterTest {
 protected:
  void SetUp() override {
    AdapterTest::SetUp();
    INITCOMMONCONTROLSEX icc{sizeof icc, ICC_WIN95_CLASSES | ICC_BAR_CLASSES};
    InitCommonControlsEx(&icc);
    LoadSkin();
    form = Create<TForm>(Application);
    form->SetBounds(60, 60, 420, 360);
    panel = Create<TPanel>(form);
    panel->SetParent(form);
    panel->SetBounds(10, 10, 380, 300);
    form->Show();
    answer = new PreparingAnswer(panel);
  }
  void TearDown() override {
    delete answer;
    answer = nullptr;
    Free(form);
    AdapterTest::TearDown();
  }

  // A control of the class library on the panel, with skin data of its own and the adapter.
  template <class A>
  Made OnControl(TWinControl* C, const char* Section) {
    C->SetParent(panel);
    C->SetBounds(20, 20, 160, 60);
    Made m;
    m.Control = C;
    m.Wnd = C->Handle();
    m.Data = new TsCommonData(C, true);
    m.Data->SetSkinSection(Section);
    m.Data->UpdateIndexes();
    m.Adapter = Create<A>(m.Wnd, m.Data, manager, std::string(Section), true);
    m.Probe = POINT{60, 30};
    return m;
  }
  void Drop(Made& m) {
    if (m.Adapter) UnsubclassWnd(m.Wnd, true, false, m.Adapter);
    delete m.Data;
    if (m.Control)
      Free(m.Control);
    else
      DestroyWindow(m.Wnd);
  }

  void Repaint(HWND W) {
    RedrawWindow(W, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_UPDATENOW);
  }
  void Mark(HWND W) {
    HDC dc = GetDC(W);
    RECT r{};
    GetClientRect(W, &r);
    HBRUSH b = CreateSolidBrush(kMark);
    FillRect(dc, &r, b);
    DeleteObject(b);
    ReleaseDC(W, dc);
  }
  COLORREF At(HWND W, POINT P) {
    HDC dc = GetDC(W);
    const COLORREF c = GetPixel(dc, P.x, P.y) & 0xFFFFFF;
    ReleaseDC(W, dc);
    return c;
  }

  // The whole sequence for one control: held back while the parent prepares, still held
  // back when the parent has painted but prepares on, painted once it has stopped.
  void Check(Made m) {
    ASSERT_NE(m.Adapter, nullptr);
    ASSERT_FALSE(m.Adapter->Released);
    answer->Preparing = true;
    answer->Asked = 0;
    Repaint(m.Wnd);
    EXPECT_TRUE(m.Adapter->SkinData->HeldBack()) << "a paint while the parent prepares is held back";
    EXPECT_GT(answer->Asked, 0) << "the parent was asked";
    Mark(m.Wnd);

    SendAlphaCmd(m.Wnd, AC_PARENTPAINTED, 0);
    EXPECT_TRUE(m.Adapter->SkinData->HeldBack()) << "the parent still prepares";
    EXPECT_EQ(At(m.Wnd, m.Probe), kMark) << "nothing painted while the parent prepares";

    answer->Preparing = false;
    SendAlphaCmd(m.Wnd, AC_PARENTPAINTED, 0);
    EXPECT_FALSE(m.Adapter->SkinData->HeldBack()) << "the parent is ready";
    RECT dirty{};
    EXPECT_FALSE(GetUpdateRect(m.Wnd, &dirty, FALSE)) << "painted at once, nothing left to paint";
    EXPECT_NE(At(m.Wnd, m.Probe), kMark) << "the control painted once its parent had painted";
    Drop(m);
  }

  TForm* form = nullptr;
  TPanel* panel = nullptr;
  PreparingAnswer* answer = nullptr;
};

TEST_F(ParentPreparingTest, AMemoPaintsOnceItsParentHasPainted) {
  auto* memo = Create<TMemo>(form);
  memo->SetScrollBars(ssVertical);
  Check(OnControl<TacEditWnd>(memo, "EDIT"));
}

TEST_F(ParentPreparingTest, APushButtonPaintsOnceItsParentHasPainted) {
  auto* button = Create<TButton>(form);
  button->SetCaption("Senden");
  Check(OnControl<TacBtnWnd>(button, "BUTTON"));
}

TEST_F(ParentPreparingTest, ACheckBoxPaintsOnceItsParentHasPainted) {
  auto* box = Create<TCheckBox>(form);
  box->SetCaption("Alle");
  Made m = OnControl<TacCheckBoxWnd>(box, "CHECKBOX");
  m.Probe = POINT{4, 30};  // the glyph's column
  Check(m);
}

// A tool bar of a dialog asks its parent window itself, on every paint and frame paint.
TEST_F(ParentPreparingTest, ADialogToolBarPaintsOnceItsParentHasPainted) {
  Made m;
  m.Wnd = CreateWindowExA(0, TOOLBARCLASSNAMEA, "", WS_CHILD | WS_VISIBLE | CCS_NORESIZE | CCS_NOPARENTALIGN | CCS_NODIVIDER,
                          20, 20, 200, 40, panel->Handle(), nullptr, GetModuleHandleA(nullptr), nullptr);
  ASSERT_TRUE(m.Wnd);
  m.Adapter = Create<TacToolBarWnd>(m.Wnd, nullptr, manager, std::string("TOOLBAR"), true);
  m.Probe = POINT{100, 20};
  Check(m);
}

}  // namespace
}  // namespace qv::skin::test
