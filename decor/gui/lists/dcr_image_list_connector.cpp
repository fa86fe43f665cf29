/*
 * Presents class-library image lists as the lists of one multi-list component. Each collection
 * item follows its list through a change link: a change in the list reaches the connector's Change
 * through ListChanged, and an edit of the item reaches it through Changed and the collection's
 * Update. The stretched drawing calls copy the image out and pass the copy to DrawBitmapFlags,
 * while DrawAt lets the class-library list draw it.
 */
#include "gui/lists/dcr_image_list_connector.h"

#include "classes/publish.h"
#include "gui/dcr_graph.h"

namespace qv::decor {

QV_BEGIN_CLASS(TDCRBorImageListItem, qv::TCollectionItem)
  p.Ref("ImageList", &TDCRBorImageListItem::ImageList, &TDCRBorImageListItem::SetImageList);
  p.Str("Name", &TDCRBorImageListItem::Name, &TDCRBorImageListItem::SetName);
QV_END_CLASS
QV_SIMPLE_CLASS(TDCRBorImageListItems, qv::TCollection)
QV_BEGIN_CLASS(TDCRImageListConnector, TDCRCustomImageList)
  p.Str("About", &TDCRImageListConnector::About, &TDCRImageListConnector::SetAbout);
  p.Obj("ImageLists", &TDCRImageListConnector::ImageLists);
QV_END_CLASS

TDCRBorImageListItem::TDCRBorImageListItem(qv::TCollection* Collection)
    : qv::TCollectionItem(Collection), link_(new qv::TChangeLink()) {
  link_->OnChange = TNotifyEvent(this, &TDCRBorImageListItem::ListChanged);
}

TDCRBorImageListItem::~TDCRBorImageListItem() { link_.reset(); }

TDCRImageListConnector* TDCRBorImageListItem::Connector() const {
  // Null when the item is in no collection or the collection's owner is not a connector; callers
  // then skip the connector.
  return Collection() ? dynamic_cast<TDCRImageListConnector*>(Collection()->GetOwner()) : nullptr;
}

void TDCRBorImageListItem::SetImageList(qv::TCustomImageList* Value) {
  // Both tests are needed. While a list is being freed, the link may have lost its sender although
  // shown_ still holds the address; setting null must then go on and clear shown_.
  if (Value == ImageList() && static_cast<const TComponent*>(Value) == shown_) return;
  if (ImageList()) ImageList()->UnRegisterChanges(link_.get());
  shown_ = Value;
  if (Value) {
    Value->RegisterChanges(link_.get());
    // Asks for the connector's Notification to be called when the list is freed, also when the
    // list has another owner.
    if (TDCRImageListConnector* c = Connector()) Value->FreeNotification(c);
  }
  Changed(false);
}

void TDCRBorImageListItem::SetName(const std::string& Value) {
  if (Value == name_) return;
  name_ = Value;
  Changed(false);
}

std::string TDCRBorImageListItem::DisplayName() const {
  if (!name_.empty()) return name_;
  if (ImageList() && !ImageList()->Name().empty()) return ImageList()->Name();
  return qv::TCollectionItem::DisplayName();
}

void TDCRBorImageListItem::Assign(TPersistent* Source) {
  if (auto* s = dynamic_cast<TDCRBorImageListItem*>(Source)) {
    name_ = s->name_;
    SetImageList(s->ImageList());
    // SetImageList returns early when the list stays the same, so a changed name is reported here.
    Changed(false);
    return;
  }
  qv::TCollectionItem::Assign(Source);
}

void TDCRBorImageListItem::ListChanged(TObject*) {
  if (TDCRImageListConnector* c = Connector()) c->Change();
}

static qv::TCollectionItem* NewBorImageListItem(qv::TCollection* c) { return new TDCRBorImageListItem(c); }

TDCRBorImageListItems::TDCRBorImageListItems(TDCRImageListConnector* Connector)
    : qv::TCollection(&NewBorImageListItem, Connector), connector_(Connector) {}

TDCRBorImageListItem* TDCRBorImageListItems::AddList(qv::TCustomImageList* List) {
  // The collection makes its items with NewBorImageListItem, so the cast holds.
  auto* item = static_cast<TDCRBorImageListItem*>(Add());
  item->SetImageList(List);
  return item;
}

void TDCRBorImageListItems::Update(qv::TCollectionItem*) {
  if (connector_) connector_->Change();
}

TDCRImageListConnector::TDCRImageListConnector(TComponent* AOwner)
    : TDCRCustomImageList(AOwner), lists_(new TDCRBorImageListItems(this)), shared_(new TDCRImageListItem(nullptr)) {}

TDCRImageListConnector::~TDCRImageListConnector() {
  // This update is not closed again, so changes reported while the collection is taken down stop
  // in Change.
  BeginUpdate();
  // From here on lists_ is null, which ListCount, BorList and Notification allow for.
  lists_.reset();
  shared_.reset();
}

// The multi-list calls do not reach items made here: ListCount and ListItem answer from the
// collection.
TDCRListItem* TDCRImageListConnector::NewItem() { return qv::Create<TDCRImageListItem>(this); }

qv::TCustomImageList* TDCRImageListConnector::BorList(int List) const {
  if (!lists_ || List < 0 || List >= lists_->Count()) return nullptr;
  return lists_->Item(List)->ImageList();
}

void TDCRImageListConnector::Notification(TComponent* AComponent, qv::TOperation Operation) {
  TDCRCustomImageList::Notification(AComponent, Operation);
  // Opening and freeing of other components does not concern the items unless it is a removal.
  if (Operation != qv::TOperation::opRemove || !lists_) return;
  // The list is told of when its own parts are already gone: it is known by its address.
  for (int i = 0; i < lists_->Count(); ++i)
    if (lists_->Item(i)->Shows(AComponent)) lists_->Item(i)->SetImageList(nullptr);
}

TDCRListItem* TDCRImageListConnector::ListItem(int List) {
  if (!InRange(List)) return nullptr;
  // Each call describes the same object anew, so a result holds good until the next call: after
  // ListItem(0) and ListItem(1), both pointers name list 1.
  shared_->SetDescription(lists_->Item(List)->DisplayName());
  return shared_.get();
}

// Images are handed out one by one as bitmaps, not as places in a strip, so the rectangle starts
// at 0, 0 whatever the index.
RECT TDCRImageListConnector::ImageRect(int List, int) {
  qv::TCustomImageList* l = BorList(List);
  return l ? RECT{0, 0, l->Width(), l->Height()} : RECT{0, 0, 0, 0};
}

int TDCRImageListConnector::ImageDimension(int List, int Which) {
  qv::TCustomImageList* l = BorList(List);
  if (!l) return 0;
  if (Which == 0) return l->Width();
  if (Which == 1) return l->Height();
  return 0;
}

int TDCRImageListConnector::ImageCountOf(int List) {
  if (!InRange(List)) return -1;
  qv::TCustomImageList* l = BorList(List);
  // An item with no list set counts 0 images, so IsValidImage refuses its indexes.
  return l ? l->Count() : 0;
}

void TDCRImageListConnector::CopyImage(int List, int Index, TBitmap* Bitmap) {
  if (qv::TCustomImageList* l = BorList(List)) l->GetBitmap(Index, Bitmap);
}

bool TDCRImageListConnector::IsMasked(int List) {
  qv::TCustomImageList* l = BorList(List);
  return l && l->Masked();
}

TColor TDCRImageListConnector::TransparentColor(int List, int Index) {
  TBitmap copy;
  // The order of the tests matters: a valid image implies a list that is not null, so BorList can
  // be used without a test of its own. TransparentColor, DrawInRect and DrawWithFlags share this
  // pattern.
  if (!IsValidImage(List, Index) || !BorList(List)->GetBitmap(Index, &copy)) return 0xFFFFFF;
  return copy.TransparentColor();
}

void TDCRImageListConnector::DrawAt(TCanvas* Canvas, int X, int Y, int List, int Index) {
  if (qv::TCustomImageList* l = BorList(List)) l->Draw(Canvas, X, Y, Index, true);
}

void TDCRImageListConnector::DrawInRect(TCanvas* Canvas, const RECT& Rect, RECT& Drawn, int List, int Index,
                                        uint32_t Flags) {
  Drawn = Rect;
  TBitmap copy;
  if (!Canvas || !IsValidImage(List, Index) || !BorList(List)->GetBitmap(Index, &copy)) return;
  // No mask is passed; the copy's transparent colour is the key.
  Drawn = DrawBitmapFlags(Canvas, Rect, &copy, nullptr, copy.TransparentColor(), nullptr, 0, Flags);
}

RECT TDCRImageListConnector::DrawWithFlags(TCanvas* Canvas, const RECT& Rect, int List, int Index, HPALETTE Palette,
                                           uint32_t Extra, uint32_t Flags) {
  TBitmap copy;
  // Rect comes back unchanged when nothing is drawn.
  if (!Canvas || !IsValidImage(List, Index) || !BorList(List)->GetBitmap(Index, &copy)) return Rect;
  return DrawBitmapFlags(Canvas, Rect, &copy, nullptr, copy.TransparentColor(), Palette, Extra, Flags);
}

}  // namespace qv::decor
