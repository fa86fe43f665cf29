// The image lists as the controls and fills reach them: the images of any list (the rows of
// images of the decorative lists through IDCRListImages, the image Index of any other list),
// and the list that a stored "Internal" reference names, resolved by the global container.
#pragma once
#include <string>

#include "classes/layout_value.h"
#include "gui/graphics/graphics.h"
#include "gui/graphics/image_list.h"

namespace qv::decor {

// A list of several rows of images ("list" is a row, "index" an image within it), as the
// decorative image lists hold them.
class IDCRListImages {
 public:
  virtual ~IDCRListImages() = default;
  virtual bool IsValidImage(int List, int Index) = 0;
  virtual void CopyImage(int List, int Index, TBitmap* Bitmap) = 0;
};

// The rule every list checks an image index by: an image of a list with Count images (none,
// or a negative count, for a list that does not exist) is named by 0 to Count - 1.
inline bool ImageIndexInCount(int Index, int Count) { return Index >= 0 && Index < Count; }

// Module routines over any image list: the rows of a list with IDCRListImages, the image
// Index of any other list.
bool IsValidListImage(qv::TCustomImageList* List, int ListIndex, int Index);
void CopyListImage(qv::TCustomImageList* List, int ListIndex, int Index, TBitmap* Bitmap);

// The image list that a stored reference names ("DCRBML30", "DCRIML30"), nil for none. The
// global container sets it when it is made; until then no reference names a list.
using TImageListResolver = qv::TCustomImageList* (*)(const std::string& Reference);
void SetImageListResolver(TImageListResolver Resolver);
// The list of a stored "Internal" property (a string or identifier value).
qv::TCustomImageList* ImageListOfReference(const qv::TLayoutValue& Value);

}  // namespace qv::decor
