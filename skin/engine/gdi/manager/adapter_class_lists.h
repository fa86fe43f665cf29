// The skin manager's 18 class-name lists of controls that get a window adapter (ThirdParty,
// set by a stored form layout), one per control category, and the manager's split copies of
// those lists that the control adapter and the window-creation hook search.
//
// The object does not know the manager's class: it keeps its manager as a plain component
// (set by the manager after creating it), reported as its owner.
#pragma once
#include <array>
#include <memory>
#include <string>

#include "classes/component.h"
#include "classes/strings.h"
#include "core/skin_records.h"

namespace qv::skin {

inline constexpr int kThirdPartyCount = static_cast<int>(kThirdPartyCategories.size());

// 18 strings of class names, one per line, one per category (indexes of
// kThirdPartyCategories). The published names are in declaration order, which is not the
// index order.
class ThirdPartyList : public TPersistent {
  QV_CLASS(ThirdPartyList)
 public:
  // Empty for an index outside 0..17.
  std::string GetByIndex(int Index) const;
  // Does nothing for an index outside 0..17.
  void SetByIndex(int Index, const std::string& Value);

  TComponent* Manager() const { return manager_; }
  void SetManager(TComponent* m) { manager_ = m; }
  TPersistent* GetOwner() override { return manager_; }

 private:
  std::array<std::string, kThirdPartyCategories.size()> strings_;
  TComponent* manager_ = nullptr;
};

// The manager's split copies of the ThirdParty strings, by category index: what the control
// adapter and the window-creation hook search.
using TacThirdPartyLists = std::array<std::unique_ptr<TStringList>, kThirdPartyCategories.size()>;
TacThirdPartyLists MakeThirdPartyLists();

// For each category: the string gets its default when Force is set or when it is empty;
// then the list is filled from the string, one entry per line.
void SetThirdPartyDefaults(ThirdPartyList& Strings, TacThirdPartyLists& Lists, bool Force);
// Writes each list back into its string, lines joined with line breaks.
void StoreThirdPartyLists(const TacThirdPartyLists& Lists, ThirdPartyList& Strings);

}  // namespace qv::skin
