/*
 * Keeps the class names of third-party controls in two forms: one multi-line string per category
 * for publishing, and one string list per category for searching. Each published property is bound
 * to its category index, so reading or writing it goes through GetByIndex and SetByIndex.
 * SetThirdPartyDefaults carries the strings into the lists, and StoreThirdPartyLists carries them
 * back.
 */
#include "gdi/manager/adapter_class_lists.h"

#include <iterator>

#include "classes/publish.h"

namespace qv::skin {

namespace {
// Declaration order of the published strings.
constexpr const char* kThirdPartyOrder[] = {
    "ThirdEdits",        "ThirdButtons",     "ThirdBitBtns",    "ThirdCheckBoxes",   "ThirdGroupBoxes",
    "ThirdListViews",    "ThirdPanels",      "ThirdGrids",      "ThirdTreeViews",    "ThirdComboBoxes",
    "ThirdWWEdits",      "ThirdVirtualTrees", "ThirdGridEh",    "ThirdPageControl",  "ThirdTabControl",
    "ThirdToolBar",      "ThirdStatusBar",   "ThirdSpeedButton"};
// Compares the counts only: a misspelt name still compiles, and CategoryIndex then gives -1 for
// it.
static_assert(std::size(kThirdPartyOrder) == kThirdPartyCategories.size());

int CategoryIndex(const std::string& property) {
  for (size_t i = 0; i < kThirdPartyCategories.size(); ++i)
    if (property == kThirdPartyCategories[i].Property) return static_cast<int>(i);
  return -1;
}

// Registers the properties in declaration order while each accessor captures the category's own
// index, so the two orders may differ freely.
void PublishThirdParty(TPublish<ThirdPartyList>& p) {
  for (const char* name : kThirdPartyOrder) {
    int index = CategoryIndex(name);
    TPropInfo info;
    info.Name = name;
    info.Kind = TPropKind::String;
    info.Index = index;
    info.GetStr = [index](TObject* o) { return static_cast<ThirdPartyList*>(o)->GetByIndex(index); };
    info.SetStr = [index](TObject* o, const std::string& v) { static_cast<ThirdPartyList*>(o)->SetByIndex(index, v); };
    p.Info().AddProp(std::move(info));
  }
}
}  // namespace

QV_BEGIN_CLASS(ThirdPartyList, TPersistent)
  PublishThirdParty(p);
QV_END_CLASS

std::string ThirdPartyList::GetByIndex(int Index) const {
  if (Index < 0 || Index >= kThirdPartyCount) return {};
  return strings_[static_cast<size_t>(Index)];
}

void ThirdPartyList::SetByIndex(int Index, const std::string& Value) {
  if (Index < 0 || Index >= kThirdPartyCount) return;
  strings_[static_cast<size_t>(Index)] = Value;
}

TacThirdPartyLists MakeThirdPartyLists() {
  TacThirdPartyLists lists;
  for (auto& l : lists) l.reset(Create<TStringList>());
  return lists;
}

// Without Force a string that already has text keeps it, so repeated calls preserve a stored
// layout's names. The lists are refilled either way, and a missing list is created first.
void SetThirdPartyDefaults(ThirdPartyList& Strings, TacThirdPartyLists& Lists, bool Force) {
  for (int i = 0; i < kThirdPartyCount; ++i) {
    if (Force || Strings.GetByIndex(i).empty()) Strings.SetByIndex(i, kThirdPartyCategories[static_cast<size_t>(i)].Default);
    auto& list = Lists[static_cast<size_t>(i)];
    if (!list) list.reset(Create<TStringList>());
    list->SetText(Strings.GetByIndex(i));
  }
}

// A category whose list is null leaves its string as it was.
void StoreThirdPartyLists(const TacThirdPartyLists& Lists, ThirdPartyList& Strings) {
  for (int i = 0; i < kThirdPartyCount; ++i)
    if (const auto& list = Lists[static_cast<size_t>(i)]) Strings.SetByIndex(i, list->Text());
}

}  // namespace qv::skin
