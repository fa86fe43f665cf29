// Menus read from a stored layout: item nesting, commands reaching the chosen item's
// OnClick through the popup list window, and items leaving their menu when freed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "classes/layout_reader.h"
#include "classes/publish.h"
#include "gui/forms/forms.h"
#include "gui/statics/label.h"
#include "gui/forms/menus.h"
#include "gui_test_support.h"

namespace {

using namespace qv;

class TMtForm : public TForm {
  QV_CLASS(TMtForm)
 public:
  using TForm::TForm;
  TPopupMenu* Popup = nullptr;
  TMenuItem* Open = nullptr;
  TMenuItem* Deep = nullptr;
  TLabel* Title = nullptr;
  std::vector<TObject*> Clicked;
  void ItemClick(TObject* Sender) { Clicked.push_back(Sender); }
};
QV_BEGIN_CLASS(TMtForm, TForm)
  p.Method("ItemClick", &TMtForm::ItemClick);
  p.Field("Popup", &TMtForm::Popup);
  p.Field("Open", &TMtForm::Open);
  p.Field("Deep", &TMtForm::Deep);
  p.Field("Title", &TMtForm::Title);
QV_END_CLASS

TEST(MenuTest, LayoutItemsCommandsAndFreeing) {
  qv_test::DialogRecorder dialogs;
  RegisterComponentClass(TMtForm::StaticClass());
  auto* form = Create<TMtForm>(nullptr);
  ReadLayout(form, ParseLayout(
                       "object MtForm: TMtForm\n"
                       "  object Title: TLabel\n"
                       "    Caption = 'Titel'\n"
                       "    PopupMenu = Popup\n"  // read before the menu it names
                       "  end\n"
                       "  object Popup: TPopupMenu\n"
                       "    object Open: TMenuItem\n"
                       "      Caption = #214'ffnen'\n"
                       "      OnClick = ItemClick\n"
                       "    end\n"
                       "    object Line: TMenuItem\n"
                       "      Caption = '-'\n"
                       "    end\n"
                       "    object More: TMenuItem\n"
                       "      Caption = 'Mehr'\n"
                       "      object Deep: TMenuItem\n"
                       "        Caption = 'Tief'\n"
                       "        OnClick = ItemClick\n"
                       "      end\n"
                       "    end\n"
                       "  end\n"
                       "end\n"));
  ASSERT_TRUE(form->Popup && form->Open && form->Deep && form->Title);
  EXPECT_EQ(form->Title->PopupMenu(), form->Popup);
  TMenuItem* root = form->Popup->Items();
  ASSERT_EQ(root->Count(), 3);
  EXPECT_EQ(root->Items(0), form->Open);
  EXPECT_TRUE(root->Items(1)->IsLine());
  ASSERT_EQ(root->Items(2)->Count(), 1);
  EXPECT_EQ(root->Items(2)->Items(0), form->Deep);
  EXPECT_EQ(form->Deep->GetParentMenu(), form->Popup);
  EXPECT_EQ(form->Open->Caption(), "\xD6" "ffnen");

  // The menu handle lists the visible items; a chosen command runs that item's OnClick.
  HMENU menu = form->Popup->Handle();
  EXPECT_EQ(GetMenuItemCount(menu), 3);
  SendMessageA(PopupListWindow(), WM_COMMAND, form->Deep->Command(), 0);
  SendMessageA(PopupListWindow(), WM_COMMAND, form->Open->Command(), 0);
  EXPECT_EQ(form->Clicked, (std::vector<TObject*>{form->Deep, form->Open}));

  // A freed item leaves its menu and the menu handle.
  Free(form->Open);
  EXPECT_EQ(form->Open, nullptr);  // the published field went with it
  EXPECT_EQ(root->Count(), 2);
  EXPECT_EQ(GetMenuItemCount(menu), 2);
  form->Clicked.clear();
  SendMessageA(PopupListWindow(), WM_COMMAND, form->Deep->Command(), 0);
  EXPECT_EQ(form->Clicked.size(), 1u);
  Free(form);
}

}  // namespace
