// The global resource container with one list of each kind, and the stored references to its
// image lists.
#pragma once
#include <string>

#include "gui/dcr_component.h"
#include "gui/lists/dcr_bitmap_list.h"
#include "gui/lists/dcr_image_list.h"
#include "gui/lists/dcr_string_list.h"
#include "gui/lists/dcr_wave_list.h"

namespace qv::decor {

// The global resource container: one list of each kind.
class TDCRContainer : public TDCRBaseController {
  QV_CLASS(TDCRContainer)
 public:
  explicit TDCRContainer(TComponent* AOwner);
  ~TDCRContainer() override;
  TDCRBitmapList* BitmapList() const { return bitmapList_; }
  TDCRImageList* ImageList() const { return imageList_; }
  TDCRWaveList* WaveList() const { return waveList_; }
  TDCRStringList* StringList() const { return stringList_; }

 private:
  // While designing, a list of another container that changes is copied into the global
  // container's list of its kind; then the container changes.
  void ListChanged(TObject* Sender);
  TDCRBitmapList* bitmapList_;
  TDCRImageList* imageList_;
  TDCRWaveList* waveList_;
  TDCRStringList* stringList_;
};

// The global container; nil outside the set's start-up and shut-down.
extern TDCRContainer* DCRContainer;

// The stored reference of a list: "DCRBML30" for the global bitmap list, "DCRIML30" for the
// global image list, empty (not stored) for any other list; and back.
std::string ImageListReference(TComponent* List);
// The global container's list of a reference; the container makes it the resolver of the
// stored "Internal" property.
TDCRCustomImageList* ImageListOfReference(const std::string& Reference);

}  // namespace qv::decor
