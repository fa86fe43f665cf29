#include "windows/adoption/ctrl_adapter.h"

#include "gui/forms/frames.h"

#include <algorithm>

#include "classes/publish.h"
#include "forms/controls/skinned_label.h"
#include "gdi/messages/alpha_message.h"
#include "gdi/manager/skin_manager.h"
#include "gui/forms/forms.h"
#include "gui/messages/reflected_messages.h"
#include "gui/buttons/speed_button.h"
#include "rtl/flag_scope.h"
#include "windows/adoption/listed_adapters.h"
#include "core/skin_section_names.h"

namespace qv::skin {

bool AdapterScanning = false;

namespace {

constexpr intptr_t kNeverSkinned = -98;
// A label with this Tag keeps its colour when found among a form's components.
constexpr intptr_t kKeepLabelColour = 98;
constexpr int kSpeedButtonList = 17;

// The window answers that it is a skin component (or is skinned already).
bool SkinnedItself(TControl* Control) { return AskControl(Control, AC_QUERYSKINNED); }

bool InControlTree(TWinControl* Root, const TControl* Control) {
  if (!Root) return false;
  for (int i = 0; i < Root->ControlCount(); ++i) {
    TControl* c = Root->Controls(i);
    if (c == Control) return true;
    if (auto* w = dynamic_cast<TWinControl*>(c); w && InControlTree(w, Control)) return true;
  }
  return false;
}

TsCommonData* NewItemData(TPersistent* Item, TsSkinManager* Manager) {
  auto* d = new TsCommonData(Item, true);
  d->KindCode = kKindAdapterItem;
  if (Manager) d->SetSkinManager(Manager);
  return d;
}

}  // namespace

// Tells the adapter about labels and controls that go away while it knows them.
class TacCtrlAdapter::TLabelWatch : public TComponent {
 public:
  explicit TLabelWatch(TacCtrlAdapter* Adapter) : TComponent(nullptr), adapter_(Adapter) {}
  void Notification(TComponent* AComponent, TOperation Operation) override {
    TComponent::Notification(AComponent, Operation);
    if (Operation == TOperation::opRemove && adapter_) adapter_->Forget(AComponent);
  }

 private:
  TacCtrlAdapter* adapter_;
};

// ---------------------------------------------------------------- items

TacAdapterItem::TacAdapterItem(TacCtrlAdapter* Owner) : Adapter(Owner) {
  SkinData.reset(NewItemData(this, Owner ? Owner->Manager() : nullptr));
}

TacAdapterItem::~TacAdapterItem() {
  FreeHandler();
  SkinData.reset();
}

void TacAdapterItem::FreeHandler() {
  TacMainWnd* h = Handler;
  Handler = nullptr;
  if (h) Free(h);
}

void TacAdapterItem::AttachHandler(TWinControl* Ctrl) {
  if (!Ctrl || Ctrl->Tag() == kNeverSkinned || !Ctrl->HandleAllocated() || !Ctrl->Parent() || SkinnedItself(Ctrl))
    return;
  Control = Ctrl;
  SkinData->OwnerControl = Ctrl;
  SkinData->OwnerObject = Ctrl;
  TsSkinManager* manager = SkinData->GetSkinManager();
  const int list = Adapter ? Adapter->ListOfClass(Ctrl->ClassName()) : -1;
  if (list < 0 || list == kSpeedButtonList) return;
  // A control attached without a section of its own lets its window adapter choose (the
  // edit adapters take "EDIT"): "UNKNOWN" names no section of any skin.
  const std::string section = DefaultSection ? std::string() : SkinData->SkinSection();
  Handler = CreateListedAdapter(list, Ctrl, SkinData.get(), manager, section);
  // A window adapter that could not take the window over is of no use.
  if (Handler && Handler->Released) FreeHandler();
  // An adapter that chose no section of its own: the item's default.
  if (Handler && DefaultSection && (SkinData->SkinSection().empty() || SkinData->SkinSection() == "UNKNOWN"))
    SkinData->SetDefaultSection();
}

TacGraphItem::TacGraphItem(TacCtrlAdapter* Owner) : Adapter(Owner) {
  SkinData.reset(NewItemData(this, Owner ? Owner->Manager() : nullptr));
}

TacGraphItem::~TacGraphItem() {
  FreeHandler();
  SkinData.reset();
}

void TacGraphItem::FreeHandler() { Handler.reset(); }

void TacGraphItem::AttachHandler(TControl* Ctrl) {
  if (!Ctrl || Ctrl->Tag() == kNeverSkinned) return;
  Control = Ctrl;
  SkinData->OwnerControl = Ctrl;
  SkinData->OwnerObject = Ctrl;
  if (auto make = SpeedButtonSupport().CreateHandler)
    Handler.reset(make(Ctrl, true, SkinData->SkinSection(), SkinData->GetSkinManager(), SkinData.get()));
}

// ---------------------------------------------------------------- the adapter

TacCtrlAdapter::TacCtrlAdapter(TsSkinProvider* Provider) : OwnerProvider(Provider) {
  watch_ = Create<TLabelWatch>(this);
}

TacCtrlAdapter::~TacCtrlAdapter() {
  CleanDeadItems();
  FreeAllItems();
  labels_.clear();
  FreeAndNil(watch_);
}

TsSkinManager* TacCtrlAdapter::Manager() const { return OwnerProvider ? OwnerProvider->SkinManager() : DefaultManager; }

int TacCtrlAdapter::ListOfClass(const std::string& ClassName) const {
  TsSkinManager* m = Manager();
  if (!m) return -1;
  const TacThirdPartyLists& lists = m->ThirdPartyLists();
  for (int i = 0; i < static_cast<int>(lists.size()); ++i) {
    const TStringList* l = lists[static_cast<size_t>(i)].get();
    if (!l) continue;
    for (int j = 0; j < l->Count(); ++j)
      if (l->Get(j) == ClassName) return i;
  }
  return -1;
}

bool TacCtrlAdapter::AskOnSkinItem(TObject* Item, std::string& Section) {
  bool canBeAdded = true;
  if (OwnerProvider && OwnerProvider->OnSkinItem) OwnerProvider->OnSkinItem(OwnerProvider, Item, canBeAdded, Section);
  return canBeAdded;
}

bool TacCtrlAdapter::CanHookControl(TControl* Control) {
  if (!Control || Control->Tag() == kNeverSkinned) return false;
  if (auto* w = dynamic_cast<TWinControl*>(Control)) {
    if (!w->HandleAllocated() || SkinnedItself(w)) return false;
    // A frame is only asked about (its children are scanned as the form's are).
    if (dynamic_cast<TCustomFrame*>(w)) {
      std::string section;
      return AskOnSkinItem(w, section);
    }
    return ListOfClass(w->ClassName()) >= 0;
  }
  std::string section;
  if (dynamic_cast<TCustomLabel*>(Control)) return AskOnSkinItem(Control, section);
  // Of the other windowless controls, a speed button whose class any list names.
  if (dynamic_cast<TSpeedButton*>(Control) && ListOfClass(Control->ClassName()) >= 0)
    return AskOnSkinItem(Control, section);
  return false;
}

TacAdapterItem* TacCtrlAdapter::GetItem(int Index) const {
  return Index >= 0 && Index < ItemCount() ? Items[static_cast<size_t>(Index)] : nullptr;
}

TacGraphItem* TacCtrlAdapter::GetGraphicItem(int Index) const {
  return Index >= 0 && Index < GraphicItemCount() ? GraphicItems[static_cast<size_t>(Index)] : nullptr;
}

void TacCtrlAdapter::Watch(TComponent* Component) {
  if (watch_ && Component) watch_->FreeNotification(Component);
}

void TacCtrlAdapter::Forget(TComponent* Component) {
  labels_.erase(std::remove_if(labels_.begin(), labels_.end(),
                               [&](const TSavedLabel& s) { return s.Label == Component; }),
                labels_.end());
  // The item stays until the next clean-up; it never touches the control again.
  for (TacAdapterItem* i : Items)
    if (i && i->Control == Component) {
      i->Control = nullptr;
      i->SkinData->OwnerControl = nullptr;
      i->SkinData->OwnerObject = nullptr;
    }
  for (TacGraphItem* i : GraphicItems)
    if (i && i->Control == Component) {
      i->Control = nullptr;
      i->SkinData->OwnerControl = nullptr;
      i->SkinData->OwnerObject = nullptr;
    }
}

void TacCtrlAdapter::ScanControls(TWinControl* Parent) {
  TsSkinManager* m = Manager();
  if (AdapterScanning || !m || !(m->SkinningRules() & (1u << srThirdParty))) return;
  FlagScope scanning(AdapterScanning, true);
  TWinControl* form = OwnerProvider ? OwnerProvider->OwnerForm() : nullptr;
  if (!Parent) Parent = form;
  // A control named by a message must be one of the form's (it is compared, never read).
  if (!Parent || (Parent != form && !InControlTree(form, Parent))) return;
  CleanDeadItems();
  ScanLevel(Parent);
}

// One level of the scan and, below it, every windowed control with a window (the flag that
// blocks a second scan stays set all the way down).
void TacCtrlAdapter::ScanLevel(TWinControl* Parent) {
  auto descend = [&](TControl* c) {
    auto* w = dynamic_cast<TWinControl*>(c);
    if (w && w->HandleAllocated() && w->Parent()) ScanLevel(w);
  };
  // The lists may change under the loop (an OnSkinItem handler may make or free
  // components): the count is read again each time and a control is looked up afresh.
  for (int i = 0; i < Parent->ComponentCount(); ++i) {
    auto* c = dynamic_cast<TControl*>(Parent->Components(i));
    if (!c || !CanHookControl(c)) {
      if (c) descend(c);
      continue;
    }
    if (auto* w = dynamic_cast<TWinControl*>(c))
      AttachControlSection(w, std::string());
    else if (auto* l = dynamic_cast<TCustomLabel*>(c);
             l && !dynamic_cast<TsCustomLabel*>(l) && l->Tag() != kKeepLabelColour)
      ColourLabel(l);
    descend(c);
  }
  for (int i = 0; i < Parent->ControlCount(); ++i) {
    TControl* c = Parent->Controls(i);
    if (CanHookControl(c)) {
      if (auto* w = dynamic_cast<TWinControl*>(c))
        AttachControlSection(w, std::string());
      else if (auto* l = dynamic_cast<TLabel*>(c))
        ColourLabel(l);
      else if (dynamic_cast<TSpeedButton*>(c))
        AttachGraphControl(c);
    }
    descend(c);
  }
}

void TacCtrlAdapter::ColourLabel(TCustomLabel* Label) {
  if (!DefaultManager) return;
  auto saved = std::find_if(labels_.begin(), labels_.end(), [&](const TSavedLabel& s) { return s.Label == Label; });
  if (saved == labels_.end()) {
    labels_.push_back(TSavedLabel{Label, Label->Font()->Color(), (Label->ControlStyle() & csOpaque) != 0});
    Watch(Label);
  }
  Label->SetControlStyle(Label->ControlStyle() & ~csOpaque);
  Label->Font()->SetColor(DefaultManager->GetGlobalFontColor());
}

void TacCtrlAdapter::RestoreLabels() {
  std::vector<TSavedLabel> labels;
  labels.swap(labels_);
  for (const TSavedLabel& s : labels) {
    if (s.Label->Destroying()) continue;
    s.Label->SetControlStyle(s.Opaque ? s.Label->ControlStyle() | csOpaque : s.Label->ControlStyle() & ~csOpaque);
    s.Label->Font()->SetColor(s.Color);
    s.Label->Invalidate();
  }
}

template <class Item, class Ctl>
Item* TacCtrlAdapter::ItemOf(std::vector<Item*>& List, Ctl* Control, bool& IsNew) {
  auto found = std::find_if(List.begin(), List.end(), [&](Item* i) { return i && i->Control == Control; });
  IsNew = found == List.end();
  if (!IsNew) return *found;
  Item* item = Create<Item>(this);
  item->Control = Control;
  List.push_back(item);
  Watch(Control);
  return item;
}

void TacCtrlAdapter::AttachControlSection(TWinControl* Control, const std::string& SkinSection) {
  if (!Control || Control->Tag() == kNeverSkinned || !Control->Parent() || SkinnedItself(Control)) return;
  bool canBeAdded = true;
  std::string section = SkinSection;
  canBeAdded = AskOnSkinItem(Control, section);
  if (!canBeAdded || dynamic_cast<TCustomFrame*>(Control)) return;
  bool isNew = false;
  TacAdapterItem* item = ItemOf(Items, Control, isNew);
  item->DefaultSection = section.empty();
  if (!section.empty()) item->SkinData->SetSkinSection(section);
  if (!isNew) {
    if (item->Handler && item->Handler->Released) {
      item->FreeHandler();
      if (Control->Parent()) item->AttachHandler(Control);
    }
    return;
  }
  if (Control->Parent()) item->AttachHandler(Control);
  if (!item->Handler) {
    // The item may have moved if the attachment made the adapter rescan.
    Items.erase(std::remove(Items.begin(), Items.end(), item), Items.end());
    Free(item);
  }
}

void TacCtrlAdapter::AttachGraphControl(TControl* Control) {
  if (!Control || Control->Tag() == kNeverSkinned || !Control->Parent() ||
      SendAlphaCmdToControl(Control, AC_QUERYSKINNED, 0) == 1)
    return;
  std::string section = kSpeedButtonSection;
  if (!AskOnSkinItem(Control, section)) return;
  bool isNew = false;
  TacGraphItem* item = ItemOf(GraphicItems, Control, isNew);
  // The event may refuse a speed button but not choose its section.
  auto flat = SpeedButtonSupport().IsFlat;
  item->SkinData->SetSkinSection(flat && flat(Control) ? kSmallSpeedButtonSection : kSpeedButtonSection);
  if (!isNew) {
    if (item->Handler && item->Handler->Destroyed()) {
      item->FreeHandler();
      item->AttachHandler(Control);
    }
    return;
  }
  if (Control->Parent()) item->AttachHandler(Control);
  if (!item->Handler) {
    GraphicItems.erase(std::remove(GraphicItems.begin(), GraphicItems.end(), item), GraphicItems.end());
    Free(item);
  }
}

void TacCtrlAdapter::CleanDeadItems() {
  // Each removal is taken out of the list before it is freed, so that nothing freed is
  // reached through the list while a window adapter lets its window go.
  auto clean = [this](auto& List) {
    for (size_t i = 0; i < List.size();) {
      auto* item = List[i];
      if (item && item->Control && !item->Dead()) {
        ++i;
        continue;
      }
      List.erase(List.begin() + static_cast<std::ptrdiff_t>(i));
      if (item) Free(item);
    }
  };
  clean(Items);
  clean(GraphicItems);
}

void TacCtrlAdapter::FreeAllItems() {
  if (FreeingAdapterItems) return;
  FlagScope freeing(FreeingAdapterItems, true);
  auto freeAll = [this](auto& List) {
    while (!List.empty()) {
      auto* item = List.back();
      List.pop_back();
      if (item) Free(item);
    }
  };
  freeAll(Items);
  freeAll(GraphicItems);
}

void TacCtrlAdapter::RemoveItem(int Index) {
  if (Index < 0 || Index >= ItemCount()) return;
  TacAdapterItem* item = Items[static_cast<size_t>(Index)];
  Items[static_cast<size_t>(Index)] = Items.back();
  Items.pop_back();
  if (item) Free(item);
}

void TacCtrlAdapter::BroadcastMessage(TMessage& Message) {
  // The windows are collected first: a control's answer may rescan or free items.
  std::vector<HWND> windows;
  for (TacAdapterItem* i : Items)
    if (i && !i->Dead() && i->Control && i->Control->Parent() && i->Control->HandleAllocated())
      windows.push_back(i->Control->Handle());
  for (HWND w : windows)
    if (IsWindow(w)) SendOwnMessage(w, Message.Msg, Message.WParam, Message.LParam);
  // The skin goes: the labels get their own colours back.
  if (Message.Msg == SM_ALPHACMD && AlphaSubCommand(Message) == AC_SKINREMOVED) RestoreLabels();
}

IacCtrlAdapter* CreateCtrlAdapter(TsSkinProvider* Provider) { return Create<TacCtrlAdapter>(Provider); }

QV_SIMPLE_CLASS(TacAdapterItem, TPersistent)
QV_SIMPLE_CLASS(TacGraphItem, TPersistent)
QV_SIMPLE_CLASS(TacCtrlAdapter, TPersistent)

}  // namespace qv::skin
