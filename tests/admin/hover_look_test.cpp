// The admin forms' skinned edits and poll-interval combo box under the real mouse: with the
// program's own skin they show their hot frame while the cursor is over them and the normal
// one after it left, the combo box also while the cursor is over its edit part.
#include <vector>

#include "admin_fixture.h"
#include "forms/controls/skinned_combo_box.h"
#include "forms/controls/skinned_edit.h"
#include "gdi/manager/skin_engine_startup.h"
#include "gui/input/mouse_tracking.h"
#include "platform/gui_test_support.h"

namespace {

// The top border row of the control as it prints itself.
std::vector<COLORREF> TopBorder(qv::TWinControl* c) {
  const int w = c->Width(), h = c->Height();
  HDC screen = GetDC(nullptr);
  HDC mem = CreateCompatibleDC(screen);
  HBITMAP bmp = CreateCompatibleBitmap(screen, w, h);
  ReleaseDC(nullptr, screen);
  HGDIOBJ old = SelectObject(mem, bmp);
  SendMessageA(c->Handle(), WM_PRINT, reinterpret_cast<WPARAM>(mem), PRF_NONCLIENT | PRF_CLIENT | PRF_ERASEBKGND);
  std::vector<COLORREF> row;
  for (int x = 4; x < w - 4; ++x) row.push_back(GetPixel(mem, x, 0));
  SelectObject(mem, old);
  DeleteObject(bmp);
  DeleteDC(mem);
  return row;
}

bool MoveTo(POINT p, qv::TControl* expected) {
  SetCursorPos(p.x, p.y);
  return qv_test::PumpUntil([&] { return qv::MouseControl() == expected; }, 3000);
}

POINT Inside(HWND h, int dx) {
  RECT r{};
  GetWindowRect(h, &r);
  return POINT{r.left + dx, (r.top + r.bottom) / 2};
}

TEST_F(AdminFormsTest, EditsAndComboBoxShowTheirHotLookUnderTheRealMouse) {
  SetCursorPos(0, 0);
  qv::skin::InitSkinEngine();
  CreateForms();
  admin::Form1->Show();
  admin::Form2->Show();
  qv_test::PumpPending();
  struct Case {
    qv::TWinControl* control;
    qv::skin::TsCommonData* data;
    HWND over;  // where the cursor goes: the control, or the combo box's edit part
  };
  auto* edit1 = dynamic_cast<qv::skin::TsEdit*>(admin::Form1->sEdit1);
  auto* edit2 = dynamic_cast<qv::skin::TsEdit*>(admin::Form2->sEdit1);
  auto* combo = dynamic_cast<qv::skin::TsComboBox*>(admin::Form2->sComboBox1);
  ASSERT_TRUE(edit1 && edit2 && combo);
  HWND part = FindWindowExA(combo->Handle(), nullptr, "Edit", nullptr);
  ASSERT_NE(part, nullptr);
  for (const Case& c : {Case{edit1, edit1->SkinData(), edit1->Handle()}, Case{edit2, edit2->SkinData(), edit2->Handle()},
                        Case{combo, combo->SkinData(), combo->Handle()}, Case{combo, combo->SkinData(), part}}) {
    SCOPED_TRACE(c.control->Name());
    qv::TCustomForm* form = qv::GetParentForm(c.control);
    SetForegroundWindow(form->Handle());
    qv_test::PumpPending();
    ASSERT_TRUE(MoveTo(POINT{5, 5}, nullptr));
    const std::vector<COLORREF> normal = TopBorder(c.control);
    const POINT at = Inside(c.over, 6);
    qv::TControl* found = qv::FindControlAtPos(at);
    ASSERT_TRUE(MoveTo(at, c.control)) << "at " << at.x << "," << at.y << " found "
                                       << (found ? found->Name() : std::string("nothing")) << " enabled "
                                       << IsWindowEnabled(c.over);
    EXPECT_TRUE(c.data->MouseAbove);
    EXPECT_NE(TopBorder(c.control), normal) << "no hot frame";
    ASSERT_TRUE(MoveTo(POINT{5, 5}, nullptr));
    EXPECT_FALSE(c.data->MouseAbove);
    EXPECT_EQ(TopBorder(c.control), normal);
  }
  EXPECT_TRUE(messages.empty());
  SetCursorPos(0, 0);
}

}  // namespace
