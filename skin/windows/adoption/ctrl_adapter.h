// The control adapter of a skinned form: it finds the form's controls that are no skin
// components themselves but whose class names the skin manager lists in one of its
// class-name lists, and attaches to each the window adapter of that list. Plain labels get
// the skin's font colour (and their own colour back when the skin is removed). Each hooked
// control is an item that owns the control's skin data and its window adapter; speed
// buttons, which have no window, get a graphic item whose handler replaces the control's
// WindowProc instead.
#pragma once
#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "classes/component.h"
#include "forms/provider/skin_provider.h"
#include "gdi/messages/adapter_seams.h"
#include "gdi/common_data/common_data.h"
#include "gui/statics/label.h"
#include "windows/base/adapter_base.h"

namespace qv::skin {

class TacCtrlAdapter;

// A scan is running (it blocks another one from starting).
extern bool AdapterScanning;

// ---- items

// A hooked windowed control: its skin data (kind 227) and its window adapter, both owned.
class TacAdapterItem : public TPersistent {
  QV_CLASS(TacAdapterItem)
 public:
  explicit TacAdapterItem(TacCtrlAdapter* Owner);
  ~TacAdapterItem() override;
  // Makes the window adapter of the first list that names the control's class (none for a
  // class of no list or of a list without window adapter).
  virtual void AttachHandler(TWinControl* Control);
  // No handler, or the handler has let its window go.
  bool Dead() const { return !Handler || Handler->Released; }
  void FreeHandler();

  TWinControl* Control = nullptr;
  std::unique_ptr<TsCommonData> SkinData;
  TacCtrlAdapter* Adapter = nullptr;
  TacMainWnd* Handler = nullptr;
  // The section came from nobody: the window adapter picks its own default.
  bool DefaultSection = true;
};

// A hooked speed button.
class TacGraphItem : public TPersistent {
  QV_CLASS(TacGraphItem)
 public:
  explicit TacGraphItem(TacCtrlAdapter* Owner);
  ~TacGraphItem() override;
  virtual void AttachHandler(TControl* Control);
  bool Dead() const { return !Handler || Handler->Destroyed(); }
  void FreeHandler();

  TControl* Control = nullptr;
  std::unique_ptr<TsCommonData> SkinData;
  TacCtrlAdapter* Adapter = nullptr;
  std::unique_ptr<IacSpeedButtonHandler> Handler;
};

// ---- the adapter

class TacCtrlAdapter : public TPersistent, public IacCtrlAdapter {
  QV_CLASS(TacCtrlAdapter)
 public:
  explicit TacCtrlAdapter(TsSkinProvider* Provider);
  ~TacCtrlAdapter() override;

  // IacCtrlAdapter
  void ScanControls(TWinControl* Parent) override;
  bool CanHook(TWinControl* Control) override { return CanHookControl(Control); }
  void AttachControl(TWinControl* Control) override { AttachControlSection(Control, ItemSection); }
  void BroadcastMessage(TMessage& Message) override;

  // Any control, windowed or not.
  virtual bool CanHookControl(TControl* Control);
  // nil outside 0 .. ItemCount() - 1.
  virtual TacAdapterItem* GetItem(int Index) const;
  // A place kept for descendants; the adapter itself answers 0.
  virtual int32_t Reserved5() { return 0; }
  virtual void AttachGraphControl(TControl* Control);
  virtual void AttachControlSection(TWinControl* Control, const std::string& SkinSection);
  // Frees the item; the last item takes its place.
  virtual void RemoveItem(int Index);
  void CleanDeadItems();
  void FreeAllItems();

  int ItemCount() const { return static_cast<int>(Items.size()); }
  int GraphicItemCount() const { return static_cast<int>(GraphicItems.size()); }
  // Plain labels coloured by the skin whose own colour is kept for the skin's removal.
  int ColouredLabelCount() const { return static_cast<int>(labels_.size()); }
  TacGraphItem* GetGraphicItem(int Index) const;
  // The position (0-based) of the first list naming ClassName exactly; -1 for none.
  int ListOfClass(const std::string& ClassName) const;
  TsSkinManager* Manager() const;

  std::string ItemSection;
  std::vector<TacAdapterItem*> Items;
  std::vector<TacGraphItem*> GraphicItems;
  TsSkinProvider* OwnerProvider = nullptr;

 private:
  class TLabelWatch;
  struct TSavedLabel {
    TCustomLabel* Label;
    TColor Color;
    bool Opaque;
  };
  void ScanLevel(TWinControl* Parent);
  bool AskOnSkinItem(TObject* Item, std::string& Section);
  // Gives a plain label the skin's font colour; its own colour is kept for the skin's removal.
  void ColourLabel(TCustomLabel* Label);
  void RestoreLabels();
  void Forget(TComponent* Component);
  void Watch(TComponent* Component);
  // The item of Control in List; a new one (its control watched) when there is none yet.
  template <class Item, class Ctl>
  Item* ItemOf(std::vector<Item*>& List, Ctl* Control, bool& IsNew);

  TLabelWatch* watch_ = nullptr;
  std::vector<TSavedLabel> labels_;
};

// The factory the skin provider calls (filled by the window adapters' start-up).
IacCtrlAdapter* CreateCtrlAdapter(TsSkinProvider* Provider);

}  // namespace qv::skin
