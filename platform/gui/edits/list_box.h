// List boxes on the system LISTBOX class: a list of strings, kept over a rebuild of the
// window, with one selected item.
#pragma once
#include <memory>

#include "gui/controls/controls.h"
#include "classes/strings.h"

namespace qv {

class TCustomListBox : public TWinControl {
  QV_CLASS(TCustomListBox)
 public:
  explicit TCustomListBox(TComponent* AOwner);
  ~TCustomListBox() override;

  TStrings* Items() const { return items_.get(); }
  int ItemIndex() const;
  void SetItemIndex(int v);

 protected:
  void CreateParams(TCreateParams& Params) override;
  void InitializeWindow() override;

 private:
  void ItemsChanged(TObject*);
  void SyncItems();
  std::unique_ptr<TStringList> items_;
  int itemIndex_ = -1;
};

class TListBox : public TCustomListBox {
  QV_CLASS(TListBox)
 public:
  using TCustomListBox::TCustomListBox;
};

}  // namespace qv
