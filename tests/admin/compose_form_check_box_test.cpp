// The compose form's recipient boxes as skinned boxes: real mouse clicks through the system's
// input queue leave exactly the clicked box checked, and the system buttons agree.
#include "admin_fixture.h"
#include "core/alpha_commands.h"
#include "gdi/messages/alpha_message.h"
#include "gdi/manager/skin_engine_startup.h"
#include "gdi/manager/skin_manager.h"

namespace {

using admin::Form1;
using qv::skin::TsCheckBox;

// Clicks the left button at the centre of the window through the input queue and waits
// until the release has been handled.
void ClickWithMouse(HWND h) {
  RECT r;
  GetWindowRect(h, &r);
  SetCursorPos((r.left + r.right) / 2, (r.top + r.bottom) / 2);
  INPUT in[2] = {};
  in[0].type = in[1].type = INPUT_MOUSE;
  in[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
  in[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
  SendInput(2, in, sizeof(INPUT));
  const DWORD end = GetTickCount() + 2000;
  while (GetTickCount() < end) {
    qv::Application->ProcessMessages();
    if (!(GetAsyncKeyState(VK_LBUTTON) & 0x8000) && GetQueueStatus(QS_MOUSE) == 0) break;
    Sleep(10);
  }
  for (int i = 0; i < 5; ++i) {
    qv::Application->ProcessMessages();
    Sleep(10);
  }
}

TEST_F(AdminFormsTest, RecipientBoxesAreSkinnedAndActLikeRadioButtons) {
  qv::skin::InitSkinEngine();
  CreateForms();
  TsCheckBox* boxes[] = {Form1->sCheckBox1, Form1->sCheckBox2, Form1->sCheckBox3};
  auto* manager = qv::skin::DefaultManager;
  ASSERT_NE(manager, nullptr);
  for (TsCheckBox* b : boxes) {
    EXPECT_EQ(b->SkinData()->SkinSection(), "CHECKBOX");
    EXPECT_EQ(b->ImgChecked(), 0);
    EXPECT_EQ(b->ImgUnchecked(), 0);
    // The form's skin reaches its controls as the manager's broadcast does.
    for (uint16_t cmd : {qv::skin::AC_NEWSKIN, qv::skin::AC_REFRESH})
      b->Perform(qv::skin::SM_ALPHACMD, qv::skin::AlphaWParam(cmd), reinterpret_cast<LPARAM>(manager));
    ASSERT_TRUE(b->SkinData()->Skinned(true));
  }
  Form1->SetBounds(100, 100, Form1->Width(), Form1->Height());
  Form1->Show();
  SetForegroundWindow(Form1->Handle());
  qv::Application->ProcessMessages();

  // The stored state: "An alle " checked, and the system button shows it.
  EXPECT_TRUE(boxes[0]->Checked());
  EXPECT_EQ(SendMessageA(boxes[0]->Handle(), BM_GETCHECK, 0, 0), BST_CHECKED);
  // Each click, also on the box that is checked already, leaves exactly that box checked.
  for (int clicked : {1, 2, 2, 0, 0, 1}) {
    SCOPED_TRACE(clicked + 1);
    ClickWithMouse(boxes[clicked]->Handle());
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(boxes[i]->Checked(), i == clicked) << "box " << i + 1;
      EXPECT_EQ(SendMessageA(boxes[i]->Handle(), BM_GETCHECK, 0, 0), i == clicked ? BST_CHECKED : BST_UNCHECKED);
      EXPECT_FALSE(boxes[i]->Pressed());
    }
    EXPECT_EQ(Form1->sEdit1->Enabled(), clicked != 0);
  }
}

}  // namespace
