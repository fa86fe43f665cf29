// Skins stored in a form's layout: read as binary item data, unpacked and loaded.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "classes/component.h"
#include "classes/layout_reader.h"
#include "classes/publish.h"
#include "core/skin_loader.h"
#include "gdi/loading/stored_skins.h"
#include "gui/forms/forms.h"
#include "skin_core/stand_in_decoder.h"

namespace {

using namespace qv;
using namespace qv::skin;

// A component that publishes a stored-skin collection, as the skin manager does.
class TSkinHolder : public TComponent {
  QV_CLASS(TSkinHolder)
 public:
  // The holder owns the collection and passes itself in as its owner. InternalSkins() returns a
  // raw pointer that is valid only until the holder is freed.
  explicit TSkinHolder(TComponent* Owner) : TComponent(Owner), skins_(new TsStoredSkins(this)) {}
  TsStoredSkins* InternalSkins() const { return skins_.get(); }

 private:
  std::unique_ptr<TsStoredSkins> skins_;
};

// The published name has to match the property name in the layout text below, since ReadLayout is
// given nothing but the holder and that text.
QV_BEGIN_CLASS(TSkinHolder, TComponent)
  p.Obj("InternalSkins", &TSkinHolder::InternalSkins);
QV_END_CLASS

std::vector<uint8_t> ProjectPackedSkin() {
  // Binary mode keeps bytes that look like line ends unchanged. A file that can't be opened gives
  // an empty vector, not an error, so the caller has to check the size.
  std::ifstream f(QUORVEL_SOURCE_DIR "/resources/skins/Snow Leopard.asz", std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(f), {});
}

// Writes two digits per byte, high half first, so 0x4E becomes "4E". The break comes before bytes
// 0, 32, 64 and so on, which puts the first digits on a line of their own after the opening brace.
std::string Hex(const std::vector<uint8_t>& bytes) {
  static const char* digits = "0123456789ABCDEF";
  std::string s;
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (i % 32 == 0) s += "\n      ";
    s += digits[bytes[i] >> 4];
    s += digits[bytes[i] & 15];
  }
  return s;
}

TEST(StoredSkins, TheProjectSkinLoadsFromAStoredLayout) {
  InitializeClassLibrary();
  std::vector<uint8_t> packed = ProjectPackedSkin();
  ASSERT_GT(packed.size(), 1000u);
  std::string layout = "object Holder: TSkinHolder\n  InternalSkins = <\n    item\n      Name = 'Snow Leopard (internal)'\n"
                       "      Shadow1Transparency = 40\n      Data = {" +
                       Hex(packed) + "}\n    end>\nend\n";
  auto* holder = Create<TSkinHolder>(nullptr);
  ReadLayout(holder, ParseLayout(layout));
  TsStoredSkins* skins = holder->InternalSkins();
  ASSERT_EQ(skins->Count(), 1);
  EXPECT_EQ(skins->IndexOf("Snow Leopard (internal)"), 0);
  EXPECT_EQ(skins->IndexOf("snow leopard (internal)"), -1);  // names are compared exactly
  TsStoredSkin* item = skins->Items(0);
  EXPECT_EQ(item->Data(), packed);
  EXPECT_EQ(item->Shadow1Transparency(), 40);
  // The layout sets neither the blur nor the border colour, so these two are the values an item
  // has by itself.
  EXPECT_EQ(item->Shadow1Blur(), -1);
  EXPECT_EQ(item->BorderColor(), 0xFF00FF);

  TacSkinConvertor conv;
  UnpackStoredSkin(*item, conv);
  ASSERT_TRUE(conv.OptionsData.has_value());
  TacSkinFiles files;
  // Only the address of conv is stored, so conv has to outlive the loading of the tables.
  files.Packed = &conv;
  std::string text(conv.OptionsData->begin(), conv.OptionsData->end());
  auto tables = LoadSkinTables(text, files, test::StandInDecoder());
  ASSERT_TRUE(tables);
  for (const char* section : {"FORM", "BUTTON", "CHECKBOX", "EDIT", "COMBOBOX", "MENUITEM", "SELECTION", "HINT"})
    EXPECT_GE(tables->GetSkinIndex(section), 0) << section;
  // The item keeps its bytes.
  EXPECT_EQ(item->Data(), packed);
  Free(holder);
}

TEST(StoredSkins, DamagedStoredDataFailsWithTheTextAndKeepsTheBytes) {
  TsStoredSkins skins(nullptr);
  auto* item = static_cast<TsStoredSkin*>(skins.Add());
  // Eight bytes that don't begin as a packed skin. The item accepts them without complaint, and
  // the error comes only when they are unpacked.
  item->SetData({'N', 'O', 'P', 'E', 1, 0, 0, 0});
  TacSkinConvertor conv;
  try {
    UnpackStoredSkin(*item, conv);
    // Reached only if nothing was thrown. FAIL() also leaves the test, so the checks after the
    // handler are skipped.
    FAIL() << "no error";
  } catch (const std::exception& e) {
    EXPECT_STREQ(e.what(), "Loaded data is not a packed skin file");
  }
  EXPECT_EQ(item->Data().size(), 8u);
  EXPECT_FALSE(conv.OptionsData.has_value());
}

TEST(StoredSkins, ItemAssignCopiesEverythingCollectionAssignNothing) {
  TsStoredSkins a(nullptr), b(nullptr);
  auto* x = static_cast<TsStoredSkin*>(a.Add());
  x->SetName("X");
  x->SetData({1, 2, 3});
  x->SetVersion(6.38);
  x->SetAuthor("wir");
  x->SetBorderColor(0x123456);
  auto* y = static_cast<TsStoredSkin*>(b.Add());
  y->Assign(x);
  EXPECT_EQ(y->Name(), "X");
  EXPECT_EQ(y->Data(), (std::vector<uint8_t>{1, 2, 3}));
  EXPECT_DOUBLE_EQ(y->Version(), 6.38);
  EXPECT_EQ(y->Author(), "wir");
  EXPECT_EQ(y->BorderColor(), 0x123456);
  TsStoredSkins c(nullptr);
  // Collection a holds one item at this point, so a count of 0 shows that Assign between
  // collections copies no items.
  c.Assign(&a);
  EXPECT_EQ(c.Count(), 0);
}

}  // namespace
