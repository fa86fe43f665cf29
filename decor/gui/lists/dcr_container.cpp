/*
 * Owns one list of each kind, passes their changes on as its own, and translates between the
 * global image lists and their stored names. While designing, a changed list of another container
 * is first copied into the global container, which then holds the same content.
 */
#include "gui/lists/dcr_container.h"

#include "classes/publish.h"

namespace qv::decor {

TDCRContainer* DCRContainer = nullptr;

QV_BEGIN_CLASS(TDCRContainer, TDCRBaseController)
QV_END_CLASS

TDCRContainer::TDCRContainer(TComponent* AOwner) : TDCRBaseController(AOwner) {
  // The lists get no owner, so the destructor has to free them itself.
  bitmapList_ = new TDCRBitmapList(nullptr);
  imageList_ = new TDCRImageList(nullptr);
  waveList_ = new TDCRWaveList(nullptr);
  stringList_ = new TDCRStringList(nullptr);
  bitmapList_->OnChange = TNotifyEvent(this, &TDCRContainer::ListChanged);
  imageList_->OnChange = TNotifyEvent(this, &TDCRContainer::ListChanged);
  waveList_->OnChange = TNotifyEvent(this, &TDCRContainer::ListChanged);
  stringList_->OnChange = TNotifyEvent(this, &TDCRContainer::ListChanged);
  // The resolver captures nothing and looks up DCRContainer at each call, so it does not depend on
  // this container staying alive.
  SetImageListResolver([](const std::string& Reference) -> qv::TCustomImageList* {
    return ImageListOfReference(Reference);
  });
}

void TDCRContainer::ListChanged(TObject* Sender) {
  // The global container skips the copy, so changes that the copy causes there do not start
  // another one.
  if (Designing() && DCRContainer && DCRContainer != this && Sender) {
    // An item's change is its list's.
    if (auto* item = dynamic_cast<TDCRListItem*>(Sender))
      if (item->List()) Sender = item->List()->OwnerComponent();
    if (Sender == bitmapList_)
      DCRContainer->BitmapList()->Assign(bitmapList_);
    else if (Sender == imageList_)
      DCRContainer->ImageList()->Assign(imageList_);
    else if (Sender == waveList_)
      DCRContainer->WaveList()->Assign(waveList_);
    else if (Sender == stringList_)
      DCRContainer->StringList()->Assign(stringList_);
  }
  Change();
}

TDCRContainer::~TDCRContainer() {
  Free(stringList_);
  Free(waveList_);
  Free(imageList_);
  Free(bitmapList_);
}

std::string ImageListReference(TComponent* List) {
  if (!List || !DCRContainer) return std::string();
  // These names must match the ones in ImageListOfReference, or a stored reference would not find
  // its list again.
  if (List == DCRContainer->BitmapList()) return "DCRBML30";
  if (List == DCRContainer->ImageList()) return "DCRIML30";
  return std::string();
}

TDCRCustomImageList* ImageListOfReference(const std::string& Reference) {
  if (!DCRContainer) return nullptr;
  if (Reference == "DCRBML30") return DCRContainer->BitmapList();
  if (Reference == "DCRIML30") return DCRContainer->ImageList();
  return nullptr;
}

}  // namespace qv::decor
