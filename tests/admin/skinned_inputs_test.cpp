// The admin forms' edits and the poll-interval combo box are the skinned ones, with the
// settings their stored layouts give them, and they still do what the forms' code expects.
#include "admin_fixture.h"
#include "forms/controls/skinned_combo_box.h"
#include "forms/controls/skinned_edit.h"
#include "gdi/manager/skin_engine_startup.h"

namespace {

using qv::skin::TsComboBox;
using qv::skin::TsEdit;

TEST_F(AdminFormsTest, EditsAndComboBoxAreSkinnedWithTheirStoredSettings) {
  qv::skin::InitSkinEngine();
  CreateForms();
  for (qv::TEdit* edit : {admin::Form1->sEdit1, admin::Form2->sEdit1}) {
    auto* e = dynamic_cast<TsEdit*>(edit);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->SkinData()->SkinSection(), "EDIT");
    EXPECT_TRUE(e->SkinData()->Skinned());
    EXPECT_FALSE(e->BoundLabel()->Active());
    EXPECT_EQ(e->BoundLabel()->Layout(), qv::skin::sclLeft);
    EXPECT_EQ(e->BoundLabel()->Font()->Name(), "MS Sans Serif");
  }
  auto* c = dynamic_cast<TsComboBox*>(admin::Form2->sComboBox1);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->SkinData()->SkinSection(), "COMBOBOX");
  EXPECT_TRUE(c->SkinData()->Skinned());
  EXPECT_EQ(c->DropDownCount(), 16);
  EXPECT_EQ(c->Items()->Count(), 13);
  EXPECT_EQ(c->Text(), "120");
  EXPECT_EQ(c->ItemIndex(), -1);
  EXPECT_EQ(c->Style(), qv::csDropDown);

  // A choice in the list becomes the text the send and "OK" write.
  SendMessageA(c->Handle(), CB_SETCURSEL, 5, 0);
  SendMessageA(admin::Form2->Handle(), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(c->Handle()), CBN_SELCHANGE),
               reinterpret_cast<LPARAM>(c->Handle()));
  EXPECT_EQ(c->Text(), "30");
  Click(admin::Form2->sButton2);
  ASSERT_TRUE(messages.empty());
  EXPECT_EQ(e2e::IniValue(StartFile("ADMIN.INI"), "TIME"), "30");
}

}  // namespace
