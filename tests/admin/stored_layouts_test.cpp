// The admin program's three stored layouts against their forms' tables: each component's
// class, place, size, caption, font, colours, skin section and tab order, and the forms'
// own settings; and the created forms built from them.
#include "admin_fixture.h"
#include "forms/provider/skin_provider.h"
#include "gui/statics/image.h"
#include "gui/statics/panel.h"
#include "support/stored_layout_table.h"

namespace {

using layout_table::kAny;
using layout_table::TRow;

// The stored layout is read apart from the form, so the table is compared with the resource itself
// and not with values that the form's code may have changed after loading. The forms are created
// first because the checks also take the live form.
TEST_F(AdminFormsTest, ComposeFormLayoutIsItsTable) {
  CreateForms();
  const qv::TLayoutObject layout = layout_table::StoredLayout("TFORM1");
  layout_table::CheckForm(layout, "TForm1",
                          {{"Caption", "Netzwerknachricht"},
                           {"BorderStyle", "bsSingle"},
                           {"BorderIcons", "[biSystemMenu, biMinimize]"},
                           {"ClientWidth", "321"},
                           {"ClientHeight", "241"},
                           {"Color", "clBtnFace"},
                           {"Font.Name", "MS Sans Serif"},
                           {"Font.Height", "-11"}});
  // A row gives name, class, left, top, width, height, caption and tab order, then further
  // properties by name. kAny and nullptr mark what the table leaves open, for example the size of
  // a label that follows its text. "<not stored>" expects the layout to lack the property. For
  // sLabel2 the stored numbers give 308 + 3 = 311, the right edge that the created form has to
  // keep.
  const TRow rows[] = {
      {"sLabel1", "TsLabel", 8, 220, kAny, kAny, nullptr, kAny, {{"Font.Color", "clBlack"}}},
      // Right-aligned with its right edge at 311.
      {"sLabel2", "TsLabel", 308, 220, 3, kAny, nullptr, kAny, {{"Font.Color", "clBlack"}, {"Alignment", "taRightJustify"}}},
      {"Memo1", "TMemo", 8, 8, 305, 97, nullptr, 0, {{"Alignment", "taCenter"}, {"WordWrap", "True"}}},
      {"sBitBtn1", "TsBitBtn", 216, 112, 97, 33, "Senden", 1,
       {{"SkinData.SkinSection", "BUTTON"}, {"OnClick", "sBitBtn1Click"}}},
      {"sCheckBox1", "TsCheckBox", 8, 112, 65, 20, "An alle ", 2,
       {{"Checked", "True"}, {"SkinData.SkinSection", "CHECKBOX"}, {"OnMouseUp", "sCheckBox1MouseUp"},
        {"ImgChecked", "0"}, {"ImgUnchecked", "0"}}},
      {"sCheckBox2", "TsCheckBox", 8, 136, 106, 20, "An Arbeitspl\xE4tze", 3,
       {{"Checked", "<not stored>"}, {"OnMouseUp", "sCheckBox2MouseUp"}, {"ImgChecked", "0"}, {"ImgUnchecked", "0"}}},
      {"sCheckBox3", "TsCheckBox", 8, 160, 88, 20, "An Benutzer", 4,
       {{"Checked", "<not stored>"}, {"OnMouseUp", "sCheckBox3MouseUp"}, {"ImgChecked", "0"}, {"ImgUnchecked", "0"}}},
      {"sEdit1", "TsEdit", 8, 192, 305, 21, nullptr, 5,
       {{"Color", "clWhite"}, {"Font.Color", "clBlack"}, {"SkinData.SkinSection", "EDIT"}}},
      {"sBitBtn2", "TsBitBtn", 216, 152, 97, 33, "Einstellungen", 6,
       {{"SkinData.SkinSection", "BUTTON"}, {"OnClick", "sBitBtn2Click"}}},
      {"sSkinManager1", "TsSkinManager", kAny, kAny, kAny, kAny, nullptr, kAny,
       {{"SkinDirectory", "c:\\Skins"},
        {"SkinName", "Snow Leopard (internal)"},
        {"SkinInfo", "6.38"},
        {"MenuSupport.IcoLineSkin", "ICOLINE"},
        {"ThirdParty.ThirdEdits", " \r\nTMemo"},
        {"ThirdParty.ThirdButtons", "TButton"},
        {"ThirdParty.ThirdStatusBar", "TStatusBar"}}},
      {"sSkinProvider1", "TsSkinProvider", kAny, kAny, kAny, kAny, nullptr, kAny,
       {{"SkinData.SkinSection", "FORM"}, {"ShowAppIcon", "False"}}},
  };
  for (const TRow& row : rows) layout_table::Check(layout, admin::Form1, row);
  // The created form: the right edge stays at 311 whatever the computer name's width.
  EXPECT_EQ(admin::Form1->sLabel2->Left() + admin::Form1->sLabel2->Width(), 311);
  // The client area is compared, not the outer size, because caption and border widths depend on
  // the system's theme and settings.
  EXPECT_EQ(admin::Form1->ClientWidth(), 321);
  EXPECT_EQ(admin::Form1->ClientHeight(), 241);
}

// The combo box stores the text "120" but no ItemIndex, so the text does not come from a selected
// list item. The edit stores no text at all; the folder is filled in when the form is created.
TEST_F(AdminFormsTest, SettingsFormLayoutIsItsTable) {
  CreateForms();
  const qv::TLayoutObject layout = layout_table::StoredLayout("TFORM2");
  layout_table::CheckForm(layout, "TForm2",
                          {{"Caption", "Einstellungen"},
                           {"BorderStyle", "bsDialog"},
                           {"BorderIcons", "[biSystemMenu, biMinimize]"},
                           {"ClientWidth", "376"},
                           {"ClientHeight", "163"},
                           {"Font.Name", "MS Sans Serif"},
                           {"Font.Height", "-11"}});
  const TRow rows[] = {
      {"sLabel1", "TsLabel", 8, 16, kAny, kAny, "Gemeinsames Verzeichnis", kAny},
      {"sLabel2", "TsLabel", 96, 60, kAny, kAny, "Aktualisierung in Sekunden:", kAny},
      {"sEdit1", "TsEdit", 8, 32, 321, 21, nullptr, 0, {{"Text", "<not stored>"}, {"SkinData.SkinSection", "EDIT"}}},
      {"sButton1", "TsButton", 336, 32, 33, 21, "...", 1,
       {{"SkinData.SkinSection", "BUTTON"}, {"OnClick", "sButton1Click"}}},
      {"sComboBox1", "TsComboBox", 232, 56, 97, 19, nullptr, 2,
       {{"Text", "120"}, {"ItemIndex", "<not stored>"}, {"SkinData.SkinSection", "COMBOBOX"}}},
      {"sButton2", "TsButton", 8, 120, 65, 33, "OK", 3, {{"SkinData.SkinSection", "BUTTON"}, {"OnClick", "sButton2Click"}}},
      {"sButton3", "TsButton", 80, 120, 65, 33, "Abbruch", 4,
       {{"SkinData.SkinSection", "BUTTON"}, {"OnClick", "sButton3Click"}}},
      {"sButton4", "TsButton", 232, 120, 137, 33, "CLIENT.INI erzeugen", 5,
       {{"SkinData.SkinSection", "BUTTON"}, {"OnClick", "sButton4Click"}}},
      {"sButton5", "TsButton", 152, 120, 65, 33, "Info...", 6,
       {{"SkinData.SkinSection", "BUTTON"}, {"OnClick", "sButton5Click"}}},
      {"sCheckBox1", "TsCheckBox", 232, 85, 64, 20, "LogFile", 7,
       {{"Checked", "<not stored>"}, {"SkinData.SkinSection", "CHECKBOX"}, {"OnClick", "sCheckBox1Click"}}},
      {"sCheckBox2", "TsCheckBox", 8, 85, 128, 20, "Client kann beenden", 8,
       {{"Checked", "<not stored>"}, {"SkinData.SkinSection", "CHECKBOX"}}},
      {"sCheckBox3", "TsCheckBox", 152, 85, 61, 20, "Sound", 9,
       {{"Checked", "<not stored>"}, {"SkinData.SkinSection", "CHECKBOX"}}},
      {"sSkinProvider1", "TsSkinProvider", kAny, kAny, kAny, kAny, nullptr, kAny, {{"SkinData.SkinSection", "FORM"}}},
  };
  for (const TRow& row : rows) layout_table::Check(layout, admin::Form2, row);
  // The interval list as stored, in its order.
  std::vector<const qv::TLayoutObject*> path;
  // FindPath collects the objects on the way to the component, and the last entry of the path is
  // the component itself.
  ASSERT_TRUE(layout_table::FindPath(layout, "sComboBox1", path));
  const qv::TLayoutProperty* items = layout_table::Property(*path.back(), "Items.Strings");
  // The pointer is dereferenced below, so an absent list has to end the test here.
  ASSERT_NE(items, nullptr);
  std::vector<std::string> stored;
  for (const qv::TLayoutValue& v : items->Value.List) stored.push_back(v.Str);
  // Order matters as well as content: a choice is made by index, so index 5 has to be "30". The
  // steps of five end at "60", and "120" follows as the thirteenth entry.
  EXPECT_EQ(stored, (std::vector<std::string>{"5", "10", "15", "20", "25", "30", "35", "40", "45", "50", "55", "60",
                                              "120"}));
  EXPECT_EQ(admin::Form2->ClientWidth(), 376);
  EXPECT_EQ(admin::Form2->ClientHeight(), 163);
}

// The layout is stored as "TFORM4" and its form is admin::Form4; the numbering does not follow on
// from Form2.
TEST_F(AdminFormsTest, InfoFormLayoutIsItsTable) {
  CreateForms();
  const qv::TLayoutObject layout = layout_table::StoredLayout("TFORM4");
  // The background is a plain number and not a named colour, so it is compared as decimal text:
  // 0xF2F2F2 gives "15921906".
  layout_table::CheckForm(layout, "TForm4",
                          {{"Caption", "   Info..."},
                           {"BorderStyle", "bsDialog"},
                           {"Position", "poMainFormCenter"},
                           {"ClientWidth", "211"},
                           {"ClientHeight", "239"},
                           {"Color", std::to_string(0xF2F2F2)},
                           {"Font.Name", "MS Sans Serif"},
                           {"Font.Height", "-11"}});
  // Settings shared by the three 3D labels. The font height is left out because the title is
  // larger than the other two.
  const std::vector<std::pair<std::string, std::string>> text3d = {
      {"Font.Color", "clSilver"}, {"Font3D.Style", "tdSunken"}, {"Font3D.LightColor", "clBlack"},
      {"Font3D.ShadowColor", "clNone"}, {"FontSmoothing", "True"}};
  // The list is taken by value, so text3d stays unchanged and each call starts from the same five
  // pairs. with(text3d, -16) returns those five followed by {"Font.Height", "-16"}.
  auto with = [](std::vector<std::pair<std::string, std::string>> v, int height) {
    v.push_back({"Font.Height", std::to_string(height)});
    return v;
  };
  // The picture and the three labels lie inside Panel1, so their places count from the panel's
  // corner and not from the form's. The picture's size is left open here because AutoSize takes it
  // from the bitmap; it is compared with the loaded graphic below.
  const TRow rows[] = {
      {"Panel1", "TPanel", 8, 8, 195, 187, nullptr, 0,
       {{"Color", "clBlack"}, {"BevelInner", "bvLowered"}, {"BevelOuter", "bvNone"}}},
      {"Image1", "TImage", 1, 1, kAny, kAny, nullptr, kAny, {{"AutoSize", "True"}}},
      {"DCRSimpleLabel1", "TDCRSimpleLabel", 60, 28, kAny, kAny, "Quorvel Admin", kAny, with(text3d, -16)},
      {"DCRSimpleLabel2", "TDCRSimpleLabel", 12, 132, kAny, kAny, "by", kAny, with(text3d, -13)},
      {"DCRSimpleLabel3", "TDCRSimpleLabel", 12, 156, kAny, kAny, nullptr, kAny, with(text3d, -13)},
      {"sButton1", "TsButton", 8, 200, 75, 33, "OK", 1, {{"SkinData.SkinSection", "BUTTON"}, {"OnClick", "sButton1Click"}}},
      {"sSkinProvider1", "TsSkinProvider", kAny, kAny, kAny, kAny, nullptr, kAny, {{"SkinData.SkinSection", "FORM"}}},
  };
  for (const TRow& row : rows) layout_table::Check(layout, admin::Form4, row);
  // The panel holds the picture and the three labels; the picture takes its bitmap's size.
  auto* panel = admin::Form4->Find<qv::TPanel>("Panel1");
  // Without this stop, a panel that was not found would be a null pointer, and a control without a
  // parent would then compare equal to it.
  ASSERT_NE(panel, nullptr);
  // The name is added to the failure text because the same expectation runs for four components.
  for (const char* name : {"Image1", "DCRSimpleLabel1", "DCRSimpleLabel2", "DCRSimpleLabel3"})
    EXPECT_EQ(dynamic_cast<qv::TControl*>(admin::Form4->FindComponent(name))->Parent(), panel) << name;
  auto* image = admin::Form4->Find<qv::TImage>("Image1");
  // A graphic has to be loaded before its width and height can be read below.
  ASSERT_NE(image->Picture()->Graphic(), nullptr);
  EXPECT_EQ(image->Width(), image->Picture()->Graphic()->Width());
  EXPECT_EQ(image->Height(), image->Picture()->Graphic()->Height());
  // As with the other two forms, the created window's client area has to match the stored numbers
  // whatever frame the system draws.
  EXPECT_EQ(admin::Form4->ClientWidth(), 211);
  EXPECT_EQ(admin::Form4->ClientHeight(), 239);
}

}  // namespace
