// Lists stored in a form layout: items are read as children of their list and take their
// whole record from the hidden "Internal" property; waves from "Data".
#include <gtest/gtest.h>

#include <cstdio>

#include "classes/layout_reader.h"
#include "classes/publish.h"
#include "core/list_format.h"
#include "gui/lists/dcr_string_list.h"
#include "gui/lists/dcr_list_classes.h"
#include "platform/gui_test_support.h"

namespace qv::decor {
namespace {

class TDecorLayoutRoot : public TComponent {
  QV_CLASS(TDecorLayoutRoot)
 public:
  using TComponent::TComponent;
};
QV_SIMPLE_CLASS(TDecorLayoutRoot, TComponent)

std::string Hex(const std::vector<uint8_t>& b) {
  std::string s;
  char buf[3];
  for (uint8_t v : b) {
    std::snprintf(buf, sizeof buf, "%02X", v);
    s += buf;
  }
  return s;
}

TEST(ListsInLayouts, ItemsJoinTheirListAndReadTheirRecord) {
  qv_test::DialogRecorder dialogs;
  RegisterComponentClass(TDecorLayoutRoot::StaticClass());
  RegisterListClasses();
  TDCRItemRecord rec;
  rec.Flags = ifHasData | ifCompressed;
  rec.Description = "Gruss";
  rec.Ident = 9;
  const std::string text = "Hallo\r\nWelt\r\n";
  rec.Payload.assign(text.begin(), text.end());
  ByteWriter w;
  WriteItemRecord(w, ikString, rec);
  const std::string layout =
      "object Root: TDecorLayoutRoot\n"
      "  object Texte: TDCRStringList\n"
      "    DefaultCompressed = True\n"
      "    object Text1: TDCRStringListItem\n"
      "      Internal = {" + Hex(w.Bytes()) + "}\n"
      "    end\n"
      "    object Fremd: TDCRWaveListItem\n"  // an item of another kind does not join
      "    end\n"
      "  end\n"
      "end\n";
  TDecorLayoutRoot* root = Create<TDecorLayoutRoot>(nullptr);
  ReadLayout(root, ParseLayout(layout));
  auto* list = root->Find<TDCRStringList>("Texte");
  ASSERT_NE(list, nullptr);
  EXPECT_TRUE(list->DefaultCompressed());
  ASSERT_EQ(list->Count(), 1);
  TDCRStringListItem* item = list->Strings(0);
  EXPECT_EQ(item->Name(), "Text1");
  EXPECT_EQ(item->Description(), "Gruss");
  EXPECT_EQ(item->Ident(), 9);
  EXPECT_TRUE(item->Compressed());
  EXPECT_EQ(item->Items()->Text(), text);
  EXPECT_EQ(item->GetParentComponent(), list);
  Free(root);  // the items go with their owner, whatever the order
}

}  // namespace
}  // namespace qv::decor
