// Input that another process sends to our windows, as UI automation and accessibility tools
// do, is handled like the same input from the program itself: a click sent to a skinned
// check box or button on a shown, skinned form returns and clicks, whether the form's
// background is a texture (the project's skin) or a plain colour. Inside the handler of such
// a message the controls still ask the form for their background with pointer-carrying
// commands; those are the program's own and must be answered, while the same commands
// coming from the other process are still refused.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

#include "adapter_fixture.h"
#include "foreign_sender.h"
#include "forms/controls/skinned_button.h"
#include "forms/controls/skinned_check_box.h"
#include "forms/provider/skin_provider.h"
#include "gdi/messages/bg_request.h"
#include "gdi/messages/skinned_forms.h"
#include "support/project_skin.h"
#include "support/temp_dir.h"

namespace qv::skin::test {
namespace {

class TClickCounter : public TObject {
 public:
  int Clicks = 0;
  void Click(TObject*) { ++Clicks; }
};

struct SkinCase {
  const char* name;
  bool texture;  // the project's skin, whose form background is a texture
};
const SkinCase kSkins[] = {{"project skin (texture)", true}, {"plain colour skin", false}};

// A form in one colour, with check box and button sections of their own.
void WritePlainSkin(const qv_test::TempDir& Dir) {
  const std::string folder = Dir.File("Plain");
  CreateDirectoryA(folder.c_str(), nullptr);
  qv_test::TempDir::WriteAll(folder + "\\Options.dat",
                             "[GLOBALINFO]\r\nVERSION=7\r\nBORDERWIDTH=4\r\nTITLEHEIGHT=24\r\n"
                             "[FORM]\r\nCOLOR=14540253\r\nSTATES=1\r\nFONTCOLOR=0\r\n"
                             "[FORMTITLE]\r\nCOLOR=8421504\r\nSTATES=1\r\nFONTCOLOR=0\r\n"
                             "[CHECKBOX]\r\nCOLOR=14540253\r\nHOTCOLOR=12632256\r\nSTATES=2\r\nFONTCOLOR=0\r\n"
                             "[BUTTON]\r\nCOLOR=12632256\r\nHOTCOLOR=10526880\r\nSTATES=3\r\nFONTCOLOR=0\r\n");
}

class ForeignInputTest : public AdapterTest, public ::testing::WithParamInterface<SkinCase> {
 protected:
  void SetUp() override {
    AdapterTest::SetUp();
    manager = Create<TsSkinManager>(nullptr);
    if (GetParam().texture) {
      qv_test::UseProjectSkin(manager);
    } else {
      WritePlainSkin(dir);
      manager->SetSkinDirectory(dir.Path());
      manager->SetSkinName("Plain");
    }
    ASSERT_TRUE(manager->SkinReady());
    form = Create<TForm>(Application);
    form->SetBounds(60, 60, 360, 200);
    form->SetCaption("Nachricht");
    provider = Create<TsSkinProvider>(form);
    check = Create<TsCheckBox>(form);
    check->SetParent(form);
    check->SetBounds(20, 20, 160, 24);
    check->SetCaption("An Benutzer");
    check->OnClick = TNotifyEvent(&checkClicks, &TClickCounter::Click);
    button = Create<TsButton>(form);
    button->SetParent(form);
    button->SetBounds(20, 60, 120, 28);
    button->SetCaption("Einstellungen");
    button->OnClick = TNotifyEvent(&buttonClicks, &TClickCounter::Click);
    form->Show();
    Pump(200);
    ASSERT_TRUE(IsWindowVisible(form->Handle()));
    ASSERT_TRUE(check->SkinData()->Skinned());
    ASSERT_TRUE(button->SkinData()->Skinned());
    std::memset(bait, 0xCD, sizeof bait);
  }
  void TearDown() override {
    if (form) Free(form);
    form = nullptr;
    SkinnedForms().clear();
    AdapterTest::TearDown();
  }
  bool BaitUntouched() const {
    for (unsigned char b : bait)
      if (b != 0xCD) return false;
    return true;
  }

  qv_test::TempDir dir;
  TForm* form = nullptr;
  TsSkinProvider* provider = nullptr;
  TsCheckBox* check = nullptr;
  TsButton* button = nullptr;
  TClickCounter checkClicks, buttonClicks;
  alignas(16) unsigned char bait[1024];
};

TEST_P(ForeignInputTest, ClicksFromAnotherProcessReturnAndClick) {
  const LPARAM at = MAKELPARAM(6, 6);
  struct Case {
    const char* name;
    bool onCheck;
    std::vector<TForeignMessage> messages;
  };
  const Case cases[] = {
      {"BM_CLICK to the check box", true, {{BM_CLICK, 0, 0}}},
      {"button down and up on the check box", true, {{WM_LBUTTONDOWN, MK_LBUTTON, at}, {WM_LBUTTONUP, 0, at}}},
      {"BM_CLICK to the button", false, {{BM_CLICK, 0, 0}}},
      {"button down and up on the button", false, {{WM_LBUTTONDOWN, MK_LBUTTON, at}, {WM_LBUTTONUP, 0, at}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const bool wasChecked = check->Checked();
    const int checkBefore = checkClicks.Clicks, buttonBefore = buttonClicks.Clicks;
    HWND target = c.onCheck ? check->Handle() : button->Handle();
    EXPECT_EQ(SendMessagesFromOtherProcess(target, c.messages), static_cast<int>(c.messages.size()))
        << "not every send was answered";
    Pump(50);
    if (c.onCheck) {
      EXPECT_NE(check->Checked(), wasChecked);
      EXPECT_EQ(checkClicks.Clicks, checkBefore + 1);
    } else {
      EXPECT_EQ(buttonClicks.Clicks, buttonBefore + 1);
    }
    // The program still answers, and the controls still answer as skinned.
    EXPECT_EQ(SendAlphaCmd(check->Handle(), AC_QUERYSKINNED, 0), 1);
    EXPECT_EQ(SendAlphaCmd(form->Handle(), AC_QUERYSKINNED, 0), 1);
  }
}

// The form's background asked from inside the handler of another process's message is
// answered as the program's own request; the same request with a pointer from that process
// is not.
TEST_P(ForeignInputTest, PointerCommandsFromAnotherProcessAreStillRefused) {
  const WPARAM getBg = MAKEWPARAM(0, AC_GETBGINFO);
  for (HWND w : {form->Handle(), check->Handle(), button->Handle()}) {
    EXPECT_EQ(SendMessagesFromOtherProcess(w, {{SM_ALPHACMD, getBg, reinterpret_cast<LPARAM>(bait)}}), 1);
    EXPECT_TRUE(BaitUntouched());
  }
  // The program's own request is answered.
  TacBgRequest own{};
  SendAlphaCmd(form->Handle(), AC_GETBGINFO, reinterpret_cast<LPARAM>(&own));
  EXPECT_NE(own.Kind, bgkNone);
}

INSTANTIATE_TEST_SUITE_P(Skins, ForeignInputTest, ::testing::ValuesIn(kSkins),
                         [](const ::testing::TestParamInfo<SkinCase>& i) { return i.param.texture ? "Texture" : "Plain"; });

}  // namespace
}  // namespace qv::skin::test
