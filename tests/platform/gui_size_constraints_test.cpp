// Size limits of controls: kept by SetBounds for windowless and windowed controls, applied
// at once when a limit changes, kept when the system sizes a window.
#include <gtest/gtest.h>

#include "classes/publish.h"
#include "gui/forms/forms.h"
#include "gui/statics/panel.h"
#include "gui/controls/size_constraints.h"
#include "gui_test_support.h"

namespace {

using namespace qv;

class TLimitBox : public TGraphicControl {
  QV_CLASS(TLimitBox)
 public:
  using TGraphicControl::TGraphicControl;
};
QV_SIMPLE_CLASS(TLimitBox, TGraphicControl)

TEST(SizeConstraints, SetBoundsKeepsTheLimits) {
  struct Case {
    int minW, maxW, minH, maxH;
    int w, h;          // asked for
    int wantW, wantH;  // got
  };
  const Case cases[] = {
      {0, 0, 0, 0, 5, 500, 5, 500},          // no limits
      {20, 0, 10, 0, 5, 3, 20, 10},          // below the minimum
      {0, 100, 0, 50, 300, 200, 100, 50},    // above the maximum
      {20, 100, 10, 50, 60, 30, 60, 30},     // inside
      {20, 100, 10, 50, 100, 50, 100, 50},   // on the maximum
  };
  qv_test::DialogRecorder dialogs;
  auto* form = Create<TForm>(nullptr);
  auto* box = Create<TLimitBox>(form);
  box->SetParent(form);
  auto* panel = Create<TPanel>(form);
  panel->SetParent(form);
  for (TControl* c : {static_cast<TControl*>(box), static_cast<TControl*>(panel)}) {
    for (const Case& k : cases) {
      c->Constraints()->SetMinWidth(0);
      c->Constraints()->SetMinHeight(0);
      c->Constraints()->SetMaxWidth(k.maxW);
      c->Constraints()->SetMaxHeight(k.maxH);
      c->Constraints()->SetMinWidth(k.minW);
      c->Constraints()->SetMinHeight(k.minH);
      c->SetBounds(3, 4, k.w, k.h);
      EXPECT_EQ(c->Left(), 3);
      EXPECT_EQ(c->Width(), k.wantW) << c->ClassName() << " " << k.w << "x" << k.h;
      EXPECT_EQ(c->Height(), k.wantH) << c->ClassName() << " " << k.w << "x" << k.h;
    }
  }
  // The window follows.
  RECT r;
  GetWindowRect(panel->Handle(), &r);
  EXPECT_EQ(r.right - r.left, panel->Width());
  Free(form);
}

TEST(SizeConstraints, AChangedLimitFitsTheControlAtOnceAndLimitsStayInOrder) {
  qv_test::DialogRecorder dialogs;
  auto* form = Create<TForm>(nullptr);
  auto* box = Create<TLimitBox>(form);
  box->SetParent(form);
  box->SetBounds(0, 0, 80, 60);
  box->Constraints()->SetMaxWidth(50);
  EXPECT_EQ(box->Width(), 50);
  box->Constraints()->SetMinHeight(70);
  EXPECT_EQ(box->Height(), 70);
  // A maximum below the minimum takes the minimum down with it, and the other way round.
  box->Constraints()->SetMaxHeight(40);
  EXPECT_EQ(box->Constraints()->MinHeight(), 40);
  EXPECT_EQ(box->Height(), 40);
  box->Constraints()->SetMinWidth(90);
  EXPECT_EQ(box->Constraints()->MaxWidth(), 90);
  EXPECT_EQ(box->Width(), 90);
  box->Constraints()->SetMinWidth(-5);
  EXPECT_EQ(box->Constraints()->MinWidth(), 0);
  Free(form);
}

TEST(SizeConstraints, AWindowSizedByTheSystemKeepsTheLimits) {
  qv_test::DialogRecorder dialogs;
  auto* form = Create<TForm>(nullptr);
  form->SetBounds(50, 50, 300, 200);
  form->Constraints()->SetMinWidth(200);
  form->Constraints()->SetMaxHeight(250);
  form->Show();
  SetWindowPos(form->Handle(), nullptr, 0, 0, 120, 400, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  RECT r;
  GetWindowRect(form->Handle(), &r);
  EXPECT_EQ(r.right - r.left, 200);
  EXPECT_EQ(r.bottom - r.top, 250);
  EXPECT_EQ(form->Width(), 200);
  EXPECT_EQ(form->Height(), 250);
  // The sizes the user may drag the frame to.
  MINMAXINFO info{};
  info.ptMinTrackSize = POINT{10, 10};
  info.ptMaxTrackSize = POINT{2000, 2000};
  info.ptMaxSize = POINT{2000, 2000};
  form->Perform(WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
  EXPECT_EQ(info.ptMinTrackSize.x, 200);
  EXPECT_EQ(info.ptMaxTrackSize.y, 250);
  EXPECT_EQ(info.ptMaxSize.y, 250);
  Free(form);
}

}  // namespace
